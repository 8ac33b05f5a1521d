#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/common/run_context.h"
#include "engine/common/working_list.h"

namespace plindo {

/// The include operand without its brackets and quotes, trimmed, with "\" and "/" turned
/// into the platform's separator.
std::string CleanIncludeOperand(const std::string& operand);

/// Whether the platform's file names tell letter case apart; where they do, an include name
/// without an exact match is also looked for without regard to letter case.
#if defined(_WIN32)
inline constexpr bool kCaseSensitiveFileNames = false;
#else
inline constexpr bool kCaseSensitiveFileNames = true;
#endif

/// The names in each folder, listed once a run however many includes look there.
class FolderListings {
 public:
  explicit FolderListings(FileSystem& files) : files_(files) {}
  const std::vector<std::string>& Of(const std::string& folder);

 private:
  FileSystem& files_;
  std::unordered_map<std::string, std::vector<std::string>> listings_;
};

struct ResolvedInclude {
  std::string path;          // "" when no regular file was found
  bool not_regular = false;  // something else (a pipe, a device) stands under the name
};

/// The first regular file among the places an include name (cleaned) is looked for: the
/// current folder, the standard include folder, the name as written, the folder of the file
/// that includes it, the user's include folders.
ResolvedInclude ResolveInclude(const RunContext& ctx, FolderListings& listings,
                               const std::string& name, const std::string& including_file);

/// The operand of an include directive written without a blank before it ("#include<x.inc>",
/// include"x.inc"), which the assembler accepts; no value for any other word.
std::optional<std::string_view> GluedIncludeOperand(std::string_view word);

/// The files queued for a run, each once whatever path names it: "x.inc", "./x.inc" and
/// "D/../x.inc" may be one file (its identity on the disk decides, not its spelling).
class QueuedFiles {
 public:
  QueuedFiles(FileSystem& files, WorkingList& paths) : files_(files), paths_(paths) {}
  /// Adds the file to paths unless it is there under this or another name.
  void Queue(const std::string& path);

 private:
  FileSystem& files_;
  WorkingList& paths_;
  std::unordered_set<std::string> identities_;
};

enum class IncludeResult {
  kQueued,           // queued now or before
  kNotFound,         // no file of that name anywhere; dropped
  kNotARegularFile,  // only a pipe, a device or the like under that name; dropped
};

/// Resolves an include operand against the current folder, then the standard include folder,
/// then as written, and queues the file unless it is queued already.
IncludeResult AddFile(const RunContext& ctx, FolderListings& listings, QueuedFiles& queued,
                      const std::string& operand, const std::string& including_file);

}  // namespace plindo
