// plindo-lsp_bench: the time from a didChange of a generated project's main file to the end
// of the diagnostics it publishes, at 10k and 100k lines; the server runs in process, as
// plindo-lsp runs it, its analysis on its own thread.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/generator/project_writer.h"
#include "engine/common/file_reading.h"
#include "lsp/server.h"
#include "lsp/uri.h"

namespace {

using nlohmann::json;

constexpr int kRuns = 5;

std::string Notification(const std::string& method, const json& params) {
  return json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump();
}

/// The server's output, watched for the diagnostics of one version of the edited document:
/// each message is flushed as it ends.
class DiagnosticsClock : public std::streambuf {
 public:
  /// Waits until the diagnostics of `version` are out; the time they were.
  std::chrono::steady_clock::time_point WaitFor(int64_t version) {
    std::unique_lock lock(mutex_);
    published_.wait(lock, [&] { return version_ == version; });
    return at_;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) text_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    text_.append(bytes, static_cast<std::size_t>(count));
    return count;
  }
  int sync() override {
    const auto now = std::chrono::steady_clock::now();
    const json message = json::parse(text_.substr(text_.find("\r\n\r\n") + 4));
    text_.clear();
    // Only the edited document, open in the editor, has its diagnostics versioned.
    if (message.value("method", "") != "textDocument/publishDiagnostics" ||
        !message["params"].contains("version")) {
      return 0;
    }
    {
      const std::lock_guard lock(mutex_);
      version_ = message["params"]["version"];
      at_ = now;
    }
    published_.notify_all();
    return 0;
  }

 private:
  std::string text_;  // the message being written
  std::mutex mutex_;
  std::condition_variable published_;
  int64_t version_ = -1;
  std::chrono::steady_clock::time_point at_;
};

struct EditTime {
  double wall = 0;  // median, milliseconds
  double cpu = 0;   // mean of the process's CPU time, milliseconds
};

/// The time of kRuns edits of main.asm.
EditTime TimeEdits(const std::string& folder) {
  plindo::RealFileSystem disk;
  DiagnosticsClock clock;
  std::ostream out(&clock);
  plindo::Server server(disk, out);
  const std::string main = folder + "/main.asm";
  const std::string uri = plindo::UriOfPath(main);
  const std::string text = plindo::ReadAll(disk, main);
  server.Handle(json{{"jsonrpc", "2.0"},
                     {"id", 1},
                     {"method", "initialize"},
                     {"params", {{"rootUri", plindo::UriOfPath(folder)}}}}
                    .dump());
  server.Handle(Notification("initialized", json::object()));
  server.Handle(Notification(
      "textDocument/didOpen",
      {{"textDocument", {{"uri", uri}, {"languageId", "asm"}, {"version", 1}, {"text", text}}}}));
  server.Analyze();
  clock.WaitFor(1);
  std::vector<double> times;
  const std::clock_t cpu_start = std::clock();
  for (int run = 0; run < kRuns; ++run) {
    // Each edit adds a comment line, so that every run changes the text.
    const std::string edited = text + "; edit " + std::to_string(run) + "\r\n";
    const std::string change = Notification(
        "textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", run + 2}}},
                                   {"contentChanges", json::array({{{"text", edited}}})}});
    const auto start = std::chrono::steady_clock::now();
    server.Handle(change);
    server.Analyze();
    const auto end = clock.WaitFor(run + 2);
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  const double cpu = (std::clock() - cpu_start) * 1000.0 / CLOCKS_PER_SEC / kRuns;
  std::sort(times.begin(), times.end());
  return {times[kRuns / 2], cpu};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string base = argc > 1 ? argv[1] : "bench/out/lsp";
  std::printf(
      "| lines | didChange to publishDiagnostics: wall, median of %d | CPU, mean |\n"
      "|---|---|---|\n",
      kRuns);
  for (const long lines : {10000L, 100000L}) {
    const std::string folder =
        std::filesystem::absolute(base + "/" + std::to_string(lines)).lexically_normal().string();
    plindo::gen::GeneratorOptions options;
    options.lines = lines;
    options.out = folder;
    const plindo::gen::ProjectSummary summary = plindo::gen::GenerateProject(options);
    const EditTime time = TimeEdits(folder);
    std::printf("| %ld | %.0f ms | %.0f ms |\n", summary.lines, time.wall, time.cpu);
    std::fflush(stdout);
  }
  return 0;
}
