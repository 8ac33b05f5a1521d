// The registry lookup of the standard include folder, against a registry of the test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/mplab_path.h"

namespace plindo {
namespace {

std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

/// Points HKEY_LOCAL_MACHINE at a fresh key under the user's own, so that a test needs no
/// administrator and leaves the machine's registry (and any installed MPLAB) alone.
class ScratchRegistry {
 public:
  ScratchRegistry() : name_(L"Software\\Plindo-test-" + std::to_wstring(::GetCurrentProcessId())) {
    ::RegCreateKeyExW(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &root_, nullptr);
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, root_);
  }
  ~ScratchRegistry() {
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    ::RegCloseKey(root_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());
  }
  ScratchRegistry(const ScratchRegistry&) = delete;
  ScratchRegistry& operator=(const ScratchRegistry&) = delete;

  void SetUninstallCommand(const std::wstring& command) {
    HKEY key;
    ASSERT_EQ(
        ::RegCreateKeyExW(root_, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\MPLAB",
                          0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const DWORD size = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(::RegSetValueExW(key, L"UninstallString", 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(command.c_str()), size),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
  }

 private:
  std::wstring name_;
  HKEY root_ = nullptr;
};

TEST(GetMplabPathTest, TakesTheFolderFromTheUninstallEntry) {
  ScratchRegistry registry;
  registry.SetUninstallCommand(L"C:\\WINDOWS\\unwise.exe C:\\Program Files\\MPLAB\\install.log");
  EXPECT_EQ(GetMplabPath(), "C:\\Program Files\\MPLAB\\");
}

TEST(GetMplabPathTest, GivesAFolderOutsideTheAnsiCodePageAsUtf8) {
  ScratchRegistry registry;
  registry.SetUninstallCommand(
      L"C:\\unwise.exe D:\\\u041f\u0440\u043e\u0435\u043a\u0442\\install.log");
  EXPECT_EQ(GetMplabPath(), Utf8(u8"D:\\Проект\\"));
}

TEST(GetMplabPathTest, IsEmptyWithoutTheEntry) {
  ScratchRegistry registry;
  EXPECT_EQ(GetMplabPath(), "");
}

}  // namespace
}  // namespace plindo
