// The real server over pipes, under a burst of edits of a shared include, cancellations and
// requests while its analysis thread publishes: every frame it writes must be whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/lsp/lsp_session.h"
#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

using nlohmann::json;

constexpr int kPrograms = 12;
// The sanitizer build runs the server several times slower: fewer edits keep the test within
// its time limit there, while the release build keeps the burst that broke the stream.
#ifdef PLINDO_SANITIZED
constexpr int kEdits = 8;
#else
constexpr int kEdits = 100;
#endif
constexpr int kCancels = 20;

/// A running plindo-lsp with its standard input and output on pipes.
struct Child {
  pid_t pid = -1;
  int in = -1;   // the server's input
  int out = -1;  // the server's output
};

Child Start(const std::string& binary) {
  int to_server[2];
  int from_server[2];
  if (pipe(to_server) != 0 || pipe(from_server) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(to_server[0], 0);
    dup2(from_server[1], 1);
    close(to_server[1]);
    close(from_server[0]);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_server[0]);
  close(from_server[1]);
  return {pid, to_server[1], from_server[0]};
}

/// Writes each message with a write of its own, so that the server's reads run dry often.
void Send(int fd, const json& message) {
  const std::string bytes = Framed(message.dump());
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count <= 0) return;
    done += static_cast<std::size_t>(count);
  }
}

/// The server's output, split into frames as it comes.
class FrameReader {
 public:
  /// Reads until the end of the output; false at the first frame that is not whole.
  /// Goes on reading after a broken frame, so that the server is never held up writing.
  bool Read(int fd) {
    std::string data;
    char buffer[65536];
    bool whole = true;
    for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) {
      if (!whole) continue;
      data.append(buffer, static_cast<std::size_t>(count));
      whole = Split(data);
    }
    if (whole && !data.empty()) problem_ = "a frame cut off at the end: " + data.substr(0, 80);
    ended_ = true;
    return whole && data.empty();
  }
  /// Whether the output is over, or broken: then waiting for more is no use.
  bool Over() const { return ended_ || broken_; }
  /// The highest document version of the diagnostics published so far.
  int LastVersion() const { return last_version_; }
  const std::vector<json>& Messages() const { return messages_; }
  const std::string& Problem() const { return problem_; }

 private:
  bool Split(std::string& data) {
    static const std::string kPrefix = "Content-Length: ";
    for (;;) {
      const std::size_t end = data.find("\r\n\r\n");
      if (data.size() >= kPrefix.size() && data.compare(0, kPrefix.size(), kPrefix) != 0) {
        problem_ = "no header: " + data.substr(0, 80);
        broken_ = true;
        return false;
      }
      if (end == std::string::npos) return true;
      const std::size_t length = std::stoul(data.substr(kPrefix.size(), end));
      if (data.size() < end + 4 + length) return true;
      const std::string body = data.substr(end + 4, length);
      if (!json::accept(body)) {
        problem_ = "a broken body: " + body.substr(0, 80);
        broken_ = true;
        return false;
      }
      const json message = json::parse(body);
      if (message.value("method", "") == "textDocument/publishDiagnostics")
        last_version_ = std::max(last_version_.load(), message["params"].value("version", 0));
      messages_.push_back(message);
      data.erase(0, end + 4 + length);
    }
  }

  std::vector<json> messages_;
  std::atomic<int> last_version_ = 0;
  std::atomic<bool> ended_ = false;
  std::atomic<bool> broken_ = false;
  std::string problem_;
};

TEST(LspStreamStressTest, EveryFrameIsWholeUnderABurstOfEditsAndCancellations) {
  TempFolder folder;
  // Many warnings: each analysis publishes a large message while the input is read.
  std::string shared = "helper\n";
  for (int i = 0; i < 200; ++i) shared += " call missing" + std::to_string(i) + "\n";
  shared += " return\n";
  folder.Write("shared.inc", shared);
  for (int i = 0; i < kPrograms; ++i) {
    folder.Write("p" + std::to_string(i) + ".asm",
                 " list p=18f452\n include \"shared.inc\"\nmainline\n call helper\n"
                 " call absent\n bra mainline\n");
  }
  signal(SIGPIPE, SIG_IGN);
  const Child server = Start(PLINDO_LSP_BINARY);
  ASSERT_GT(server.pid, 0);
  FrameReader frames;
  bool whole = false;
  std::thread reader([&] { whole = frames.Read(server.out); });

  const std::string uri = Uri(folder / "shared.inc");
  Send(server.in,
       {{"jsonrpc", "2.0"},
        {"id", -1},
        {"method", "initialize"},
        {"params", {{"rootUri", Uri(folder.Path())}, {"capabilities", json::object()}}}});
  Send(server.in, {{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
  const json opened = {
      {"textDocument", {{"uri", uri}, {"languageId", "asm"}, {"version", 1}, {"text", shared}}}};
  Send(server.in, {{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"}, {"params", opened}});
  // While each analysis runs and publishes, the input keeps the reading thread busy.
  int requests = 0;
  for (int edit = 1; edit <= kEdits && !frames.Over(); ++edit) {
    shared.insert(0, "; edit\n");
    Send(server.in, {{"jsonrpc", "2.0"},
                     {"method", "textDocument/didChange"},
                     {"params",
                      {{"textDocument", {{"uri", uri}, {"version", edit + 1}}},
                       {"contentChanges", json::array({{{"text", shared}}})}}}});
    while (frames.LastVersion() < edit + 1 && !frames.Over()) {
      for (int cancel = 0; cancel < kCancels; ++cancel) {
        Send(server.in,
             {{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", {{"id", requests}}}});
      }
      Send(server.in, {{"jsonrpc", "2.0"},
                       {"id", ++requests},
                       {"method", "workspace/symbol"},
                       {"params", {{"query", "helper"}}}});
    }
  }
  Send(server.in, {{"jsonrpc", "2.0"}, {"id", 0}, {"method", "shutdown"}});
  Send(server.in, {{"jsonrpc", "2.0"}, {"method", "exit"}});
  close(server.in);
  reader.join();
  int status = 0;
  waitpid(server.pid, &status, 0);
  close(server.out);

  ASSERT_TRUE(whole) << frames.Problem();
  std::set<int> answered;
  for (const json& message : frames.Messages()) {
    if (message.contains("id") && message["id"].is_number_integer())
      answered.insert(message["id"].get<int>());
  }
  EXPECT_EQ(answered.size(), static_cast<std::size_t>(requests + 2));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace plindo
