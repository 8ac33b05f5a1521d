#include "tests/support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/common/text.h"
#include "platform/utf8_path.h"

namespace plindo {

namespace fs = std::filesystem;

namespace {

std::string Utf8Text(const std::u8string& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace

// A random name created exclusively: mkdir fails on a name that exists, on every platform.
TempFolder::TempFolder() {
  static std::mt19937_64 generator{
      std::random_device{}() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
  const fs::path base = fs::temp_directory_path();
  for (;;) {
    char name[32];
    std::snprintf(name, sizeof name, "plindo-test-%012llx",
                  static_cast<unsigned long long>(generator() & 0xffffffffffffULL));
    if (fs::create_directory(base / name)) {
      path_ = Utf8FromPath(base / name);
      return;
    }
  }
}

TempFolder::~TempFolder() {
  const fs::path root = PathFromUtf8(path_);
  std::error_code error;
  fs::remove_all(root, error);
  if (!error) return;
  // Windows deletes no read-only file, and a test may have left one.
  fs::recursive_directory_iterator it(root, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code ignored;
    fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
  }
  fs::remove_all(root, error);
}

std::string TempFolder::operator/(const std::string& name) const {
  std::string path = path_ + kPathSeparator;
  for (char c : name) path += c == '/' ? kPathSeparator : c;
  return path;
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = *this / name;
  fs::create_directories(PathFromUtf8(path).parent_path());
  std::ofstream out(PathFromUtf8(path), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string TempFolder::Read(const std::string& name) const { return ReadBytes(*this / name); }

bool TempFolder::Has(const std::string& name) const {
  return fs::exists(PathFromUtf8(*this / name));
}

std::vector<std::string> TempFolder::Names() const {
  const fs::path root = PathFromUtf8(path_);
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    names.push_back(Utf8Text(fs::relative(entry.path(), root).generic_u8string()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace plindo
