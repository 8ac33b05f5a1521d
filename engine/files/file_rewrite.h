#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace plindo {

/// Collects output in a buffer and writes it in large pieces; raises FileError.
class BufferedWriter {
 public:
  BufferedWriter(OutputFile& file, std::string path) : file_(file), path_(std::move(path)) {}
  void Write(std::string_view bytes);
  void Put(char byte);
  void Flush();

 private:
  OutputFile& file_;
  std::string path_;
  std::string buffer_;
};

/// Replaces the content of `path` by what `produce` writes, keeping the earlier content under
/// a numbered backup name, which is returned. The new content goes to a temporary file in
/// the same folder first and synced; the file under the user's name is replaced by one rename,
/// and the folder is synced before this returns. On any failure the earlier content stands,
/// whole, under its own name or its backup name, no temporary file remains, and the FileError
/// raised says which.
std::string RewriteFile(FileSystem& files, const std::string& path,
                        const std::function<void(BufferedWriter&)>& produce);

}  // namespace plindo
