#pragma once

#include <string>
#include <vector>

namespace plindo {

/// A fresh folder under the system's temporary folder, removed with everything in it.
/// Paths are UTF-8, as inside the program.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  /// The path of `name` below the folder; "/" in `name` becomes the platform's separator.
  std::string operator/(const std::string& name) const;
  /// Writes `bytes` to a file below the folder, making subfolders as needed; returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Has(const std::string& name) const;
  /// Every name below the folder, sorted, subfolders written with "/".
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

/// Reads a whole file as bytes; "" when it cannot be read.
std::string ReadBytes(const std::string& path);

}  // namespace plindo
