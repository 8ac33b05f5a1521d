// plindo-lsp ends by itself once the editor that started it is gone, although its input stays
// open: an editor that crashes sends no exit. The server waits on the editor's process handle.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/wide_text_win.h"
#include "tests/lsp/lsp_session.h"
#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

/// A started plindo-lsp.exe, its input a pipe held open here, its output a file.
struct Started {
  PROCESS_INFORMATION process{};
  HANDLE input = nullptr;
};

Started StartServer(const std::string& output) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  Started started;
  ::CreatePipe(&read_end, &started.input, &inherited, 0);
  ::SetHandleInformation(started.input, HANDLE_FLAG_INHERIT, 0);
  HANDLE out = ::CreateFileW(WideFromUtf8(output).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                             &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = read_end;
  startup.hStdOutput = out;
  startup.hStdError = out;
  const std::wstring program = WideFromUtf8(PLINDO_LSP_BINARY);
  std::wstring command_line = L"\"" + program + L"\"";
  EXPECT_TRUE(::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                               nullptr, nullptr, &startup, &started.process));
  ::CloseHandle(read_end);
  ::CloseHandle(out);
  return started;
}

void Close(Started& started) {
  ::TerminateProcess(started.process.hProcess, 3);
  ::CloseHandle(started.process.hThread);
  ::CloseHandle(started.process.hProcess);
  ::CloseHandle(started.input);
}

TEST(ClientGoneWinTest, TheServerEndsWithItsEditor) {
  TempFolder folder;
  // Any process serves as the editor; another server waits for its input as long as needed.
  Started editor = StartServer(folder / "editor-out");
  Started server = StartServer(folder / "out");
  const std::string body = json{
      {"jsonrpc", "2.0"},
      {"id", 1},
      {"method", "initialize"},
      {"params",
       {{"processId", editor.process.dwProcessId},
        {"rootUri", Uri(folder.Path())},
        {"capabilities",
         json::object()}}}}.dump();
  const std::string message = Framed(body);
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(server.input, message.data(), static_cast<DWORD>(message.size()),
                          &written, nullptr));
  // The editor goes only once the server has answered, and so is watching it.
  for (int i = 0; i < 300 && folder.Read("out").find("\"serverInfo\"") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_NE(folder.Read("out").find("\"serverInfo\""), std::string::npos);
  ::TerminateProcess(editor.process.hProcess, 3);
  EXPECT_EQ(::WaitForSingleObject(server.process.hProcess, 30000), WAIT_OBJECT_0)
      << "plindo-lsp still runs 30 s after its editor ended";
  Close(editor);
  Close(server);
}

}  // namespace
}  // namespace plindo
