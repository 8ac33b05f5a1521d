#include "tests/lsp/lsp_session.h"

#include <sstream>

#include "lsp/server.h"
#include "lsp/uri.h"
#include "platform/file_system.h"

namespace plindo {

std::string Framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Uri(const std::string& path) { return UriOfPath(path); }

LspSession::LspSession(const std::string& root, const json& options) {
  Request("initialize", {{"processId", nullptr},
                         {"rootUri", Uri(root)},
                         {"capabilities", json::object()},
                         {"initializationOptions", options}});
  Notify("initialized", json::object());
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

void LspSession::Run() {
  std::istringstream in(input_);
  std::ostringstream out;
  RealFileSystem disk;
  exit_code_ = RunServer(in, out, disk, [](int64_t) {});
  std::istringstream answers(out.str());
  std::string header;
  while (std::getline(answers, header)) {
    const std::size_t length = std::stoul(header.substr(header.find(':') + 1));
    std::getline(answers, header);  // the empty line
    std::string body(length, '\0');
    answers.read(body.data(), static_cast<std::streamsize>(length));
    output_.push_back(json::parse(body));
  }
}

json LspSession::Response(int id) const {
  for (const json& message : output_) {
    if (message.contains("id") && message["id"] == id) return message;
  }
  return nullptr;
}

std::vector<json> LspSession::Unnumbered() const {
  std::vector<json> answers;
  for (const json& message : output_) {
    if (message.contains("id") && message["id"].is_null()) answers.push_back(message);
  }
  return answers;
}

json LspSession::Diagnostics(const std::string& uri) const {
  json last;
  for (const json& message : output_) {
    if (message.value("method", "") == "textDocument/publishDiagnostics" &&
        message["params"]["uri"] == uri) {
      last = message["params"]["diagnostics"];
    }
  }
  return last;
}

int LspSession::Publications(const std::string& uri) const {
  int count = 0;
  for (const json& message : output_) {
    if (message.value("method", "") == "textDocument/publishDiagnostics" &&
        message["params"]["uri"] == uri) {
      ++count;
    }
  }
  return count;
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
