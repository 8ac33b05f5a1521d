#include "engine/common/include_files.h"

#include <algorithm>
#include <vector>

#include "engine/common/text.h"

namespace plindo {
namespace {

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == kPathSeparator) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

/// The name in `folder` equal to `name` without regard to letter case; an exact match wins,
/// and among several others the first in sorted order, so the choice is the same every run.
std::string MatchIgnoringCase(FileSystem& files, FolderListings& listings,
                              const std::string& folder, const std::string& name) {
  std::string path = folder + name;
  if (files.Exists(path)) return name;
  std::vector<std::string> candidates;
  for (const std::string& entry : listings.Of(folder.empty() ? "." : folder)) {
    if (EqualsIgnoringCase(entry, name)) candidates.push_back(entry);
  }
  if (candidates.empty()) return "";
  return *std::min_element(candidates.begin(), candidates.end());
}

/// `relative` below `base` (a folder ending in a separator, or "" for the working folder),
/// each component found without regard to letter case; "" when there is no such file.
std::string FindIgnoringCase(FileSystem& files, FolderListings& listings, std::string base,
                             const std::string& relative) {
  std::vector<std::string> parts = SplitPath(relative);
  if (parts.empty()) return "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string match = MatchIgnoringCase(files, listings, base, parts[i]);
    if (match.empty()) return "";
    base += match;
    if (i + 1 < parts.size()) base += kPathSeparator;
  }
  return files.IsFile(base) ? base : "";
}

std::string WithSeparator(const std::string& folder) {
  return folder.empty() || folder.back() == kPathSeparator ? folder : folder + kPathSeparator;
}

}  // namespace

ResolvedInclude ResolveInclude(const RunContext& ctx, FolderListings& listings,
                               const std::string& name, const std::string& including_file) {
  struct Place {
    std::string exact;  // the path formed as the name is written
    std::string base;   // the folder below which letter case may differ
  };
  const bool absolute = name.front() == kPathSeparator;
  // The places looked in first keep their order; the including file's folder and the
  // user's folders come after them, so they only ever find what was not found before.
  std::vector<Place> places = {
      {JoinPath(ctx.host.CurrentFolder(), name), WithSeparator(ctx.host.CurrentFolder())},
      {ctx.settings.standard_include_folder + name, ctx.settings.standard_include_folder},
      {name, absolute ? std::string(1, kPathSeparator) : ""},
  };
  if (!absolute) {
    const std::string own = FolderOf(including_file);
    if (!own.empty()) places.push_back({JoinPath(own, name), WithSeparator(own)});
    for (const std::string& folder : ctx.settings.include_folders) {
      if (!folder.empty()) places.push_back({JoinPath(folder, name), WithSeparator(folder)});
    }
  }
  ResolvedInclude resolved;
  for (const Place& place : places) {
    if (ctx.files.IsFile(place.exact)) return {place.exact};
    if (kCaseSensitiveFileNames) {
      std::string found = FindIgnoringCase(ctx.files, listings, place.base, name);
      if (!found.empty()) return {found};
    }
    resolved.not_regular =
        resolved.not_regular || (ctx.files.Exists(place.exact) && !ctx.files.IsFolder(place.exact));
  }
  return resolved;
}

std::optional<std::string_view> GluedIncludeOperand(std::string_view word) {
  for (std::string_view directive : {"#include", "include"}) {
    if (word.size() > directive.size() &&
        EqualsIgnoringCase(word.substr(0, directive.size()), directive) &&
        (word[directive.size()] == '<' || word[directive.size()] == '"')) {
      return word.substr(directive.size());
    }
  }
  return std::nullopt;
}

std::string CleanIncludeOperand(const std::string& operand) {
  std::string s = operand;
  for (char& c : s) {
    if (c == '<' || c == '>' || c == '"') c = ' ';
    // Sources carry either separator; one form per file keeps the duplicate test exact.
    if (c == '\\' || c == '/') c = kPathSeparator;
  }
  std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

const std::vector<std::string>& FolderListings::Of(const std::string& folder) {
  auto found = listings_.find(folder);
  if (found == listings_.end()) found = listings_.emplace(folder, files_.ListFolder(folder)).first;
  return found->second;
}

void QueuedFiles::Queue(const std::string& path) {
  if (identities_.insert(files_.FileIdentity(path)).second) paths_.Add(path);
}

IncludeResult AddFile(const RunContext& ctx, FolderListings& listings, QueuedFiles& queued,
                      const std::string& operand, const std::string& including_file) {
  std::string name = CleanIncludeOperand(operand);
  if (name.empty()) return IncludeResult::kNotFound;
  const ResolvedInclude resolved = ResolveInclude(ctx, listings, name, including_file);
  if (resolved.path.empty()) {
    return resolved.not_regular ? IncludeResult::kNotARegularFile : IncludeResult::kNotFound;
  }
  queued.Queue(resolved.path);
  return IncludeResult::kQueued;
}

}  // namespace plindo
