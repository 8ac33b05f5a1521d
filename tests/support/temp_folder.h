#pragma once

#include <string>
#include <vector>

namespace plindo {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  /// Writes `bytes` to a file below the folder, making subfolders as needed.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Has(const std::string& name) const;
  /// Every name below the folder, sorted, subfolders written with "/".
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

/// Reads a whole file as bytes.
std::string ReadBytes(const std::string& path);

}  // namespace plindo
