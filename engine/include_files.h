#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/run_context.h"
#include "engine/working_list.h"

namespace plindo {

/// The include operand without its brackets and quotes, trimmed, with "\" turned into the
/// platform's separator.
std::string CleanIncludeOperand(const std::string& sFile);

/// The names in each folder, listed once a run however many includes look there.
class FolderListings {
 public:
  explicit FolderListings(FileSystem& files) : files_(files) {}
  const std::vector<std::string>& Of(const std::string& folder);

 private:
  FileSystem& files_;
  std::unordered_map<std::string, std::vector<std::string>> listings_;
};

enum class IncludeResult {
  kQueued,           // queued now or before
  kNotFound,         // no file of that name anywhere; dropped
  kNotARegularFile,  // only a pipe, a device or the like under that name; dropped
};

/// Resolves an include operand against the current folder, then the standard include folder,
/// then as written, and queues the file in lstFiles unless that path is queued already.
IncludeResult AddFile(const RunContext& ctx, FolderListings& listings, WorkingList& lstFiles,
                      const std::string& sFile);

}  // namespace plindo
