#include "tests/lsp/lsp_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <istream>
#include <ostream>

#include "lsp/server.h"
#include "lsp/uri.h"

namespace plindo {
namespace {

constexpr auto kPatience = std::chrono::seconds(30);

bool IsPublication(const json& message, const std::string& uri) {
  return message.value("method", "") == "textDocument/publishDiagnostics" &&
         message["params"]["uri"] == uri;
}

}  // namespace

std::string Framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Uri(const std::string& path) { return UriOfPath(path); }

void PipeInput::Write(const std::string& bytes) {
  {
    const std::lock_guard lock(mutex_);
    queued_ += bytes;
  }
  arrived_.notify_one();
}

void PipeInput::Close() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
  }
  arrived_.notify_one();
}

PipeInput::int_type PipeInput::underflow() {
  std::unique_lock lock(mutex_);
  arrived_.wait(lock, [this] { return closed_ || !queued_.empty(); });
  if (queued_.empty()) return traits_type::eof();
  reading_ = std::move(queued_);
  queued_.clear();
  setg(reading_.data(), reading_.data(), reading_.data() + reading_.size());
  return traits_type::to_int_type(*gptr());
}

std::streamsize PipeInput::showmanyc() {
  const std::lock_guard lock(mutex_);
  if (queued_.empty()) return closed_ ? -1 : 0;
  return static_cast<std::streamsize>(queued_.size());
}

bool WatchedOutput::WaitFor(const std::function<bool(const json&)>& wanted) {
  std::unique_lock lock(mutex_);
  return flushed_.wait_for(lock, kPatience, [&] {
    for (const json& message : messages_) {
      if (wanted(message)) return true;
    }
    return false;
  });
}

std::vector<json> WatchedOutput::Messages() const {
  const std::lock_guard lock(mutex_);
  return messages_;
}

WatchedOutput::int_type WatchedOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const std::lock_guard lock(mutex_);
  written_ += traits_type::to_char_type(c);
  return c;
}

std::streamsize WatchedOutput::xsputn(const char* bytes, std::streamsize count) {
  const std::lock_guard lock(mutex_);
  written_.append(bytes, static_cast<std::size_t>(count));
  return count;
}

int WatchedOutput::sync() {
  {
    const std::lock_guard lock(mutex_);
    for (;;) {
      const std::size_t header_end = written_.find("\r\n\r\n");
      if (header_end == std::string::npos) break;
      const std::size_t length = std::stoul(written_.substr(written_.find(':') + 1));
      const std::size_t body = header_end + 4;
      if (written_.size() < body + length) break;
      messages_.push_back(json::parse(written_.substr(body, length)));
      written_.erase(0, body + length);
    }
  }
  flushed_.notify_all();
  return 0;
}

LspSession::LspSession(const std::string& root, const json& options, FileSystem* disk,
                       const json& capabilities) {
  FileSystem* files = disk != nullptr ? disk : &real_disk_;
  server_ = std::thread([this, files] {
    std::istream in(&input_);
    std::ostream out(&output_);
    exit_code_ = RunServer(in, out, *files, [](int64_t) {});
  });
  Request("initialize", {{"processId", nullptr},
                         {"rootUri", root.empty() ? json() : json(Uri(root))},
                         {"capabilities", capabilities},
                         {"initializationOptions", options}});
  Notify("initialized", json::object());
}

LspSession::~LspSession() {
  if (!server_.joinable()) return;
  input_.Close();
  server_.join();
}

int LspSession::Request(const std::string& method, const json& params) {
  const int id = next_id_++;
  Raw(Framed(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump()));
  return id;
}

void LspSession::Notify(const std::string& method, const json& params) {
  Raw(Framed(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump()));
}

void LspSession::End() {
  Request("shutdown", nullptr);
  Notify("exit", nullptr);
}

void LspSession::Flush() {
  input_.Write(queued_);
  queued_.clear();
}

void LspSession::Wait(const std::string& what, const std::function<bool(const json&)>& wanted) {
  Flush();
  if (!output_.WaitFor(wanted)) ADD_FAILURE() << "the server sent no " << what;
}

void LspSession::WaitForDiagnostics(const std::string& uri, std::optional<int> version) {
  Wait("diagnostics for " + uri, [&](const json& message) {
    return IsPublication(message, uri) &&
           (!version || message["params"].value("version", -1) == *version);
  });
}

json LspSession::WaitForResponse(int id) {
  Wait("answer to request " + std::to_string(id),
       [id](const json& message) { return message.contains("id") && message["id"] == id; });
  return Response(id);
}

json LspSession::WaitForServerRequest(const std::string& method) {
  auto asked = [&method](const json& message) {
    return message.value("method", "") == method && message.contains("id");
  };
  Wait("request " + method, asked);
  for (const json& message : output_.Messages()) {
    if (asked(message)) return message;
  }
  return nullptr;
}

void LspSession::Reply(const json& id, const json& result) {
  Raw(Framed(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}.dump()));
}

void LspSession::Run() {
  Flush();
  input_.Close();
  server_.join();
}

json LspSession::Response(int id) const {
  for (const json& message : output_.Messages()) {
    if (message.contains("id") && message["id"] == id) return message;
  }
  return nullptr;
}

std::vector<json> LspSession::Unnumbered() const {
  std::vector<json> answers;
  for (const json& message : output_.Messages()) {
    if (message.contains("id") && message["id"].is_null()) answers.push_back(message);
  }
  return answers;
}

json LspSession::Diagnostics(const std::string& uri) const {
  json last;
  for (const json& message : output_.Messages()) {
    if (IsPublication(message, uri)) last = message["params"]["diagnostics"];
  }
  return last;
}

std::vector<json> LspSession::PublishedVersions(const std::string& uri) const {
  std::vector<json> versions;
  for (const json& message : output_.Messages()) {
    if (IsPublication(message, uri)) versions.push_back(message["params"].value("version", json()));
  }
  return versions;
}

json PositionOf(const std::string& text, int line, const std::string& word, int nth) {
  std::size_t start = 0;
  for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
  const std::string row = text.substr(start, text.find('\n', start) - start);
  std::size_t at = row.find(word);
  for (int i = 0; i < nth; ++i) at = row.find(word, at + 1);
  return {{"line", line - 1}, {"character", at}};
}

}  // namespace plindo
