#include "engine/files/left_overs.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/common/text.h"

namespace plindo {

namespace {

bool AllOf(std::string_view text, int (*is)(int)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [is](char c) {
    return is(static_cast<unsigned char>(c)) != 0;
  });
}

/// Whether `name` is the file's own bare name or one of its backups' (see BackupName).
bool IsFileOrBackup(std::string_view name, const std::string& bare) {
  if (name == bare) return true;
  const std::size_t base = bare.size() < 3 ? bare.size() : bare.size() - 3;
  return name.size() >= base + 3 && name.starts_with(std::string_view(bare).substr(0, base)) &&
         AllOf(name.substr(base), isdigit);
}

}  // namespace

std::vector<std::string> LeftOverReplacements(FileSystem& files, const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string bare = BareName(path);
  const std::string_view mark = kReplacementMark;
  constexpr std::size_t kDigits = 16;
  std::vector<std::string> found;
  for (const std::string& name : files.ListFolder(folder)) {
    if (name.size() < mark.size() + kDigits) continue;
    const std::string_view view = name;
    const std::size_t at = name.size() - kDigits - mark.size();
    if (view.substr(at, mark.size()) == mark && AllOf(view.substr(at + mark.size()), isxdigit) &&
        IsFileOrBackup(view.substr(0, at), bare)) {
      found.push_back(folder.empty() ? name : JoinPath(folder, name));
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace plindo
