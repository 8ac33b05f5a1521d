/*
 * Runs the JSON-RPC side of the language server. Handle guards and parses a body, and Dispatch
 * then sends replies to the server's own requests to Answered, notifications to Notice, and
 * requests to Answer along with the latest finished analyses. Notices only record changed texts in
 * changed_ and rediscover_. Analyze later posts them to the worker as one run, whose callback
 * calls Publish on the worker's thread. Send is locked because both threads write, and RunServer
 * drives the reading loop.
 */
#include "lsp/server.h"

#include <initializer_list>
#include <istream>
#include <ostream>

#include "lsp/features.h"
#include "lsp/message_stream.h"
#include "lsp/request_error.h"
#include "lsp/uri.h"
#include "plindo/version.h"

namespace plindo {
namespace {

// JSON-RPC's codes for an unparsable body, a message that is no request and an unknown method;
// -32002 is the protocol's code for a request sent before initialize.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kServerNotInitialized = -32002;

// The one command the server executes and the one code action kind it offers: both are announced
// in Capabilities and checked again in ExecuteCommand and Wanted.
constexpr char kStackDepthCommand[] = "plindo.stackDepth";
constexpr char kUpdateKind[] = "source.plindo.updateHierarchy";

/// UTF-8 where the editor offers it, as the index counts bytes; else the protocol's default.
std::string PositionEncoding(const json& params) {
  // A missing capabilities or general object reads as empty, so an editor that lists no encodings
  // gets utf-16.
  const json general =
      params.value("capabilities", json::object()).value("general", json::object());
  for (const json& encoding : general.value("positionEncodings", json::array())) {
    if (encoding == "utf-8") return "utf-8";
  }
  return "utf-16";
}

/// The editor's capability at `path` (names of nested objects), false when it is not there.
bool Capable(const json& params, std::initializer_list<const char*> path) {
  // Each step needs an object that holds the next name, and the end must be a boolean true, so a
  // string "true" or a number counts as not capable.
  const json* at = &params;
  for (const char* name : path) {
    if (!at->is_object() || !at->contains(name)) return false;
    at = &(*at)[name];
  }
  return at->is_boolean() && at->get<bool>();
}

json Capabilities(const std::string& encoding) {
  // A change kind of 1 means full sync: each didChange carries the whole text, which Notice relies
  // on when it takes only the last change.
  return {{"positionEncoding", encoding},
          {"textDocumentSync",
           {{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}},
          {"definitionProvider", true},
          {"referencesProvider", true},
          {"documentHighlightProvider", true},
          {"callHierarchyProvider", true},
          {"hoverProvider", true},
          {"documentSymbolProvider", true},
          {"workspaceSymbolProvider", true},
          {"codeLensProvider", {{"resolveProvider", false}}},
          {"foldingRangeProvider", true},
          {"documentLinkProvider", {{"resolveProvider", false}}},
          {"completionProvider", json::object()},
          {"signatureHelpProvider", {{"triggerCharacters", json::array({" ", ","})}}},
          {"renameProvider", {{"prepareProvider", true}}},
          {"semanticTokensProvider", {{"legend", SemanticTokensLegend()}, {"full", true}}},
          {"codeActionProvider", {{"codeActionKinds", json::array({kUpdateKind})}}},
          {"executeCommandProvider", {{"commands", json::array({kStackDepthCommand})}}}};
}

/// Whether the kinds the editor asks for (none: all) take the update action.
bool Wanted(const json& params) {
  const json context = params.value("context", json::object());
  // Kinds are hierarchical: "source" and "source.plindo" match the update kind, but "source.pl"
  // does not because the next character is no dot; an empty only list matches nothing.
  if (!context.contains("only")) return true;
  for (const json& kind : context["only"]) {
    const std::string prefix = kind.get<std::string>();
    const std::string update = kUpdateKind;
    if (update.compare(0, prefix.size(), prefix) == 0 &&
        (prefix.size() == update.size() || update[prefix.size()] == '.')) {
      return true;
    }
  }
  return false;
}

DocumentPrograms ProgramsOfPath(const Analyses& analyses, const std::string& path) {
  // The two vectors run in step: files[i] is the index of path within analyses[i], in the order of
  // analyses.
  DocumentPrograms document{path, {}, {}};
  for (const std::shared_ptr<const ProgramAnalysis>& analysis : analyses) {
    const int32_t file = analysis->FileIndex(path);
    if (file < 0) continue;
    document.analyses.push_back(analysis.get());
    document.files.push_back(file);
  }
  return document;
}

DocumentPrograms ProgramsOf(const Analyses& analyses, const json& params) {
  return ProgramsOfPath(analyses, PathOfUri(params.at("textDocument").at("uri")));
}

json Calls(const Analyses& analyses, const json& params, bool incoming) {
  // data.program picks the analysis by its chosen path; only the first analysis with that path is
  // searched, and a name it does not know gives an empty list.
  const json& item = params.at("item");
  const json& data = item.at("data");
  const std::string program = data.at("program");
  for (const std::shared_ptr<const ProgramAnalysis>& analysis : analyses) {
    if (analysis->chosen_path != program) continue;
    const int32_t routine = analysis->Routine(item.at("name"));
    if (routine < 0) break;
    return incoming ? IncomingCalls(*analysis, routine) : OutgoingCalls(*analysis, routine);
  }
  return json::array();
}

json ExecuteCommand(const Analyses& analyses, const json& params) {
  if (params.at("command") != kStackDepthCommand) {
    throw RequestError{kInvalidParams, "unknown command " + params["command"].dump()};
  }
  // The first argument is a document URI; the text comes from the first program that reads that
  // document.
  const std::string path = PathOfUri(params.at("arguments").at(0));
  const DocumentPrograms document = ProgramsOfPath(analyses, path);
  if (document.analyses.empty()) return {{"text", "No program of the workspace reads " + path}};
  return {{"text", StackDepthText(*document.analyses.front())}};
}

}  // namespace

Server::Server(FileSystem& disk, std::ostream& out)
    : files_(disk),
      out_(out),
      worker_([this](const Analyses& analyses, const OverlayFileSystem& files) {
        Publish(analyses, files);
        if (worker_.Idle()) progress_.Done();
      }) {}

void Server::Handle(const std::string& body) {
  // The parser recurses once per level of nesting; no editor's message nests this deep.
  constexpr int kMaxNesting = 128;
  // The check runs on the raw text before parsing, so a deep body is refused without recursing;
  // the reply has a null id because none could be read.
  if (NestsDeeperThan(body, kMaxNesting)) {
    Fail(nullptr, kParseError,
         "the message nests deeper than " + std::to_string(kMaxNesting) + " levels");
    return;
  }
  json message;
  try {
    message = json::parse(body);
  } catch (const json::exception&) {
    Fail(nullptr, kParseError, "the message is not JSON");
    return;
  }
  Dispatch(message);
}

void Server::RejectHeader() { Fail(nullptr, kParseError, "the header names no Content-Length"); }

void Server::Dispatch(const json& message) {
  if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
    // An object without a method that holds a result or an error is a reply to one of the server's
    // own requests.
    if (message.is_object() && (message.contains("result") || message.contains("error"))) {
      Answered(message);
      return;
    }
    Fail(message.is_object() ? message.value("id", json()) : json(), kInvalidRequest,
         "the message is no request");
    return;
  }
  const std::string method = message["method"];
  const json params = message.value("params", json::object());
  if (!message.contains("id")) {
    try {
      Notice(method, params);
    } catch (const json::exception&) {
      // A notification that cannot be understood gets no answer, as none is expected.
    }
    return;
  }
  const json id = message["id"];
  try {
    if (shut_down_) throw RequestError{kInvalidRequest, "the server is shut down"};
    // Before initialize, only initialize itself is answered; a second initialize passes this check
    // and is refused inside Initialize.
    if (!initialized_ && method != "initialize") {
      throw RequestError{kServerNotInitialized, "initialize comes first"};
    }
    // Waiting comes before taking the analyses, so a request about an edited document is answered
    // from the run that read its latest version.
    WaitForDocument(params);
    // The analyses stay alive while the answer points into them, even when a newer run ends.
    const std::shared_ptr<const Analyses> analyses = worker_.Latest();
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", Answer(method, params, *analyses)}});
  } catch (const RequestError& error) {
    Fail(id, error.code, error.message);
  } catch (const json::exception& error) {
    // Missing or mistyped fields, thrown by at() or a conversion, become invalid params carrying
    // the library's message.
    Fail(id, kInvalidParams, error.what());
  }
}

json Server::Answer(const std::string& method, const json& params, const Analyses& analyses) {
  if (method == "initialize") return Initialize(params);
  if (method == "shutdown") {
    // From here on, Dispatch refuses every request and Notice ignores everything but exit; null is
    // the protocol's result for shutdown.
    shut_down_ = true;
    return nullptr;
  }
  if (method == "textDocument/definition") {
    return Definition(ProgramsOf(analyses, params), params, analyses);
  }
  if (method == "textDocument/references") return References(ProgramsOf(analyses, params), params);
  if (method == "textDocument/documentHighlight")
    return Highlights(ProgramsOf(analyses, params), params);
  if (method == "textDocument/prepareCallHierarchy") {
    return PrepareCallHierarchy(ProgramsOf(analyses, params), params);
  }
  if (method == "callHierarchy/incomingCalls") return Calls(analyses, params, true);
  if (method == "callHierarchy/outgoingCalls") return Calls(analyses, params, false);
  if (method == "textDocument/hover") return Hover(ProgramsOf(analyses, params), params, files_);
  if (method == "textDocument/documentSymbol") return DocumentSymbols(ProgramsOf(analyses, params));
  if (method == "workspace/symbol") return WorkspaceSymbols(analyses, params.value("query", ""));
  if (method == "textDocument/codeLens") return CodeLenses(ProgramsOf(analyses, params));
  if (method == "textDocument/codeAction") {
    return Wanted(params) ? HierarchyActions(ProgramsOf(analyses, params), files_) : json::array();
  }
  if (method == "workspace/executeCommand") return ExecuteCommand(analyses, params);
  if (method == "textDocument/foldingRange") {
    return FoldingRanges(ProgramsOf(analyses, params), files_);
  }
  if (method == "textDocument/documentLink") return DocumentLinks(ProgramsOf(analyses, params));
  if (method == "textDocument/completion") {
    return Completion(ProgramsOf(analyses, params), params, files_);
  }
  if (method == "textDocument/signatureHelp") {
    return SignatureHelp(ProgramsOf(analyses, params), params, files_);
  }
  if (method == "textDocument/semanticTokens/full") {
    return SemanticTokens(ProgramsOf(analyses, params), files_);
  }
  if (method == "textDocument/prepareRename") {
    return PrepareRename(ProgramsOf(analyses, params), params, root_);
  }
  if (method == "textDocument/rename") {
    return Rename(ProgramsOf(analyses, params), params, root_, analyses);
  }
  throw RequestError{kMethodNotFound, "unknown method " + method};
}

void Server::Notice(const std::string& method, const json& params) {
  // exit is honoured in any state, before initialize and after shutdown; ExitCode then tells
  // whether shutdown came first.
  if (method == "exit") {
    exited_ = true;
  } else if (!initialized_ || shut_down_) {
    return;
  } else if (method == "initialized") {
    // The next analysis looks for the workspace's programs; configuration and watchers are asked
    // for only where the editor said in initialize that it takes them.
    rediscover_ = true;
    if (asks_configuration_) AskConfiguration();
    if (registers_watchers_) WatchFiles();
  } else if (method == "workspace/didChangeConfiguration") {
    // Only our own section changes the settings: an empty one, or another server's, is not
    // meant for us. An editor that can be asked may send nothing at all.
    const json settings = params.contains("settings") ? params["settings"] : json();
    if (settings.is_object() && settings.contains("plindo") && settings["plindo"].is_object()) {
      UseSettings(settings["plindo"]);
      rediscover_ = true;
    } else if (asks_configuration_) {
      AskConfiguration();
    }
  } else if (method == "workspace/didChangeWatchedFiles") {
    FilesChanged(params);
  } else if (method == "textDocument/didOpen") {
    const json& document = params.at("textDocument");
    const std::string path = PathOfUri(document.at("uri"));
    // A missing version counts as 0, and the path joins changed_ so that the next Analyze reads
    // the new text.
    files_.Open(path, document.at("text"), document.value("version", int64_t{0}));
    changed_.insert(path);
  } else if (method == "textDocument/didChange") {
    const json& document = params.at("textDocument");
    const std::string path = PathOfUri(document.at("uri"));
    const json& changes = params.at("contentChanges");
    // Changes to a document never opened are dropped; with full sync the last change holds the
    // whole text.
    if (files_.Document(path) == nullptr || changes.empty()) return;
    files_.Open(path, changes.back().at("text"), document.value("version", int64_t{0}));
    changed_.insert(path);
  } else if (method == "textDocument/didClose") {
    // The disk's text replaces the editor's, which may have been left unsaved.
    const std::string path = PathOfUri(params.at("textDocument").at("uri"));
    files_.Close(path);
    changed_.insert(path);
  } else if (method == "textDocument/didSave") {
    // A saved document is open: the analysis has read its text already.
    const std::string path = PathOfUri(params.at("textDocument").at("uri"));
    // A save of a file not open here changed its text on disk, so it is read again.
    if (files_.Document(path) == nullptr) changed_.insert(path);
  }
}

json Server::Initialize(const json& params) {
  if (initialized_) throw RequestError{kInvalidRequest, "initialize came twice"};
  initialized_ = true;
  // A null or missing processId leaves client_process_ at 0, so RunServer never starts watching
  // the editor.
  if (params.contains("processId") && params["processId"].is_number_integer()) {
    client_process_ = params["processId"];
  }
  // The root comes from rootUri, else from the first workspace folder's uri; rootPath is consulted
  // only when these give an empty path.
  std::string root_uri = params.contains("rootUri") && params["rootUri"].is_string()
                             ? params["rootUri"].get<std::string>()
                             : "";
  const json folders = params.value("workspaceFolders", json::array());
  if (root_uri.empty() && folders.is_array() && !folders.empty())
    root_uri = folders[0].value("uri", "");
  root_ = PathOfUri(root_uri);
  if (root_.empty() && params.contains("rootPath") && params["rootPath"].is_string()) {
    root_ = PlainPath(params["rootPath"]);
  }
  // Initialization options are read as the settings section; a later configuration answer or
  // change replaces them.
  UseSettings(params.value("initializationOptions", json::object()));
  asks_configuration_ = Capable(params, {"capabilities", "workspace", "configuration"});
  reports_progress_ = Capable(params, {"capabilities", "window", "workDoneProgress"});
  registers_watchers_ = Capable(
      params, {"capabilities", "workspace", "didChangeWatchedFiles", "dynamicRegistration"});
  const std::string encoding = PositionEncoding(params);
  // Only an editor that offers utf-8 gets byte columns; every other case counts UTF-16 code units.
  utf16_ = encoding == "utf-16";
  return {{"capabilities", Capabilities(encoding)},
          {"serverInfo", {{"name", "plindo-lsp"}, {"version", kVersionText}}}};
}

void Server::UseSettings(const json& section) { settings_ = ReadServerSettings(section); }

void Server::Ask(const std::string& method, const json& params) {
  // Ids of a form the editor's own never take, so that no answer is taken for another.
  const std::string id = "plindo-" + std::to_string(next_request_++);
  // asked_ maps the id to its method so that Answered knows what a reply answers; the entry is
  // erased there.
  asked_[id] = method;
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
}

void Server::WaitForDocument(const json& params) {
  // Only requests that name a document URI wait, and only for a document the overlay holds a
  // version of.
  if (!params.is_object() || !params.contains("textDocument")) return;
  const json& document = params["textDocument"];
  if (!document.is_object() || !document.contains("uri") || !document["uri"].is_string()) return;
  const std::string path = PathOfUri(document["uri"]);
  const std::optional<int64_t> version = files_.Version(path);
  if (!version) return;
  // Pending edits are posted first, so the run that reads this version has been asked for before
  // the wait begins.
  Analyze();
  worker_.WaitForVersion(PlainPath(path), *version);
}

void Server::Answered(const json& message) {
  // Ids the server did not send, numbers among them, and ids already answered are ignored.
  if (!message.contains("id") || !message["id"].is_string()) return;
  const auto found = asked_.find(message["id"].get<std::string>());
  if (found == asked_.end()) return;
  const std::string method = found->second;
  asked_.erase(found);
  // An error reply leaves result null, so a failed configuration request keeps the current
  // settings.
  const json result = message.contains("result") ? message["result"] : json();
  if (method == "window/workDoneProgress/create") {
    if (message.contains("error")) {
      progress_.Refused();
    } else {
      progress_.Created();
    }
  }
  if (method == "workspace/configuration" && result.is_array() && !result.empty() &&
      result[0].is_object()) {
    UseSettings(result[0]);
    rediscover_ = true;
  }
}

void Server::AskConfiguration() {
  Ask("workspace/configuration", {{"items", json::array({{{"section", "plindo"}}})}});
}

void Server::WatchFiles() {
  json watchers = json::array();
  // Files ending in .asm, .inc or .h, in all-lower or all-upper case, and project configuration
  // files, anywhere under the workspace.
  for (const char* pattern : {"**/*.{asm,ASM,inc,INC,h,H}", "**/nbproject/configurations.xml"})
    watchers.push_back({{"globPattern", pattern}});
  Ask("client/registerCapability",
      {{"registrations", json::array({{{"id", "plindo-files"},
                                       {"method", "workspace/didChangeWatchedFiles"},
                                       {"registerOptions", {{"watchers", watchers}}}}})}});
}

void Server::FilesChanged(const json& params) {
  // The protocol's FileChangeType is 1 created, 2 changed, 3 deleted; a change without a type is
  // taken as changed.
  constexpr int kChanged = 2;
  for (const json& change : params.at("changes")) {
    const std::string path = PathOfUri(change.at("uri"));
    // An open document is read from the editor's text, whatever the disk holds.
    if (files_.Document(path) != nullptr) continue;
    if (change.value("type", kChanged) == kChanged) {
      changed_.insert(path);
    } else {
      // A file made or deleted may make a program or take one away.
      rediscover_ = true;
    }
  }
}

void Server::Analyze() {
  // Nothing is posted before initialize or after shutdown, or when no file changed and no
  // rediscovery is pending.
  if (!initialized_ || shut_down_ || (!rediscover_ && changed_.empty())) return;
  // The report opens before the run is posted, so that its end cannot come first.
  if (reports_progress_) {
    // The create request goes out only when progress_ hands back a token.
    const std::string token = progress_.Posted();
    if (!token.empty()) Ask("window/workDoneProgress/create", {{"token", token}});
  }
  // changed_ is moved into the run, and clear() then makes the moved-from set surely empty;
  // rediscover_ is reset because this run does the rediscovery.
  worker_.Post({files_, root_, settings_, utf16_, rediscover_, std::move(changed_)});
  rediscover_ = false;
  changed_.clear();
}

void Server::Publish(const Analyses& analyses, const OverlayFileSystem& files) {
  std::map<std::string, json> by_uri;
  for (const std::shared_ptr<const ProgramAnalysis>& analysis : analyses) {
    CollectDiagnostics(*analysis, by_uri);
  }
  for (auto& [uri, last] : published_) {
    // A file that had diagnostics and has none now gets an empty list, which clears the editor's;
    // files whose last list was already empty are left out.
    if (by_uri.count(uri) == 0 && !last["diagnostics"].empty()) by_uri[uri] = json::array();
  }
  for (auto& [uri, diagnostics] : by_uri) {
    // An include that several programs read has the same warnings in each: each is told once.
    json unique = json::array();
    std::set<json> seen;
    for (json& diagnostic : diagnostics) {
      if (seen.insert(diagnostic).second) unique.push_back(std::move(diagnostic));
    }
    diagnostics = std::move(unique);
    json params = {{"uri", uri}, {"diagnostics", std::move(diagnostics)}};
    // The version tells the editor which of its edits the diagnostics answer.
    if (const std::optional<int64_t> version = files.Version(PathOfUri(uri))) {
      params["version"] = *version;
    }
    // published_ is touched only here, on the worker's thread; an unchanged list and version sends
    // nothing.
    json& last = published_[uri];
    if (last == params) continue;
    Send({{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", params}});
    last = std::move(params);
  }
}

void Server::Send(const json& message) {
  const std::lock_guard lock(sending_);
  WriteMessage(out_, message);
}

void Server::Fail(const json& id, int code, const std::string& message) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

int RunServer(std::istream& in, std::ostream& out, FileSystem& disk,
              const std::function<void(int64_t)>& watch_client) {
  Server server(disk, out);
  std::string body;
  bool watching = false;
  while (!server.Exited()) {
    // The end of input stops the loop without exit, so ExitCode gives 1 unless shutdown came
    // first.
    const ReadStatus status = ReadMessage(in, body);
    if (status == ReadStatus::kEnd) break;
    if (status == ReadStatus::kBadHeader) {
      server.RejectHeader();
      continue;
    }
    server.Handle(body);
    // Edits that come in a burst are analysed once, when the burst is over.
    if (in.rdbuf()->in_avail() <= 0) server.Analyze();
    // Watching starts once, after the first message that set a nonzero process id.
    if (!watching && server.ClientProcess() != 0) {
      watching = true;
      watch_client(server.ClientProcess());
    }
  }
  return server.ExitCode();
}

}  // namespace plindo
