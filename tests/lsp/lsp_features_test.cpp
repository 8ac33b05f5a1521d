// Every feature of the server on the examples and on a program of two modules.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/lsp/lsp_session.h"
#include "tests/support/cli_runner.h"
#include "tests/support/mplab_project_file.h"
#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

// Checks the server's navigation, hierarchy, hover, symbol, lens, action and command answers on
// copies of the examples, on two modules of an MPLAB X project and on pic-as modules without one.
// ExampleTest copies an example, starts a session with the processor headers as include folders
// and opens main.asm; its tests queue requests, call Finish and only then read each result by its
// id. Call hierarchy follow-ups go to a second session on the same folder, since the first has
// ended. ProgramTest checks one table of expectations per program, waiting for each answer, and
// compares the update action's edit with what the command line writes. Range and Location take
// lines from 1 and send them from 0.
json Range(int line, int start, int end) {
  return {{"start", {{"line", line - 1}, {"character", start}}},
          {"end", {{"line", line - 1}, {"character", end}}}};
}

json Location(const std::string& uri, int line, int start, int end) {
  return {{"uri", uri}, {"range", Range(line, start, end)}};
}

/// The whole of line `line` (from 1).
json LineOf(int line) {
  return {{"start", {{"line", line - 1}, {"character", 0}}},
          {"end", {{"line", line}, {"character", 0}}}};
}

/// The ranges of a list of calls, by the name of the routine at the other end.
std::map<std::string, json> RangesByName(const json& calls, const char* end) {
  // Keyed by the name at call[end], so the comparison ignores the order of the calls; a second
  // call with the same name would replace the first.
  std::map<std::string, json> ranges;
  for (const json& call : calls) ranges[call[end]["name"]] = call["fromRanges"];
  return ranges;
}

/// A copy of example files in a temporary folder, main.asm open in the editor and analysed.
class ExampleTest : public testing::Test {
 protected:
  // Must run before any other member is used, as session stays empty until here; each test chooses
  // the options that reach the settings.
  void Open(const std::string& example, const std::vector<std::string>& names,
            const json& options = json::object()) {
    for (const std::string& name : names) {
      folder.Write(name, ReadBytes(std::string(PLINDO_EXAMPLES_DIR) + "/" + example + "/" + name));
    }
    main = folder.Read("main.asm");
    main_uri = Uri(folder / "main.asm");
    // The processor headers are named, as no MPLAB X is installed where the tests run.
    json settings = options;
    // Set after options are copied, so an includeFolders given in options is replaced.
    settings["includeFolders"] = {PLINDO_PROCESSOR_HEADERS};
    session.emplace(folder.Path(), settings);
    session->Notify("textDocument/didOpen",
                    {{"textDocument",
                      {{"uri", main_uri}, {"languageId", "asm"}, {"version", 1}, {"text", main}}}});
    // Waits for main.asm's diagnostics so that the requests are asked about an analysed program.
    session->WaitForDiagnostics(main_uri, 1);
  }

  // nth picks among repeats of word on that line, 0 for the first.
  json At(int line, const std::string& word, int nth = 0) const {
    return {{"textDocument", {{"uri", main_uri}}}, {"position", PositionOf(main, line, word, nth)}};
  }

  json Document() const { return {{"textDocument", {{"uri", main_uri}}}}; }

  /// Runs the session over the requests queued; the results by their ids.
  void Finish() {
    // Only requests sent before this are answered; Result and Diagnostics are read after it.
    session->End();
    session->Run();
  }

  TempFolder folder;
  std::string main;
  std::string main_uri;
  // Optional so that the session is built in Open once the settings are known.
  std::optional<LspSession> session;
};

class StackcheckTest : public ExampleTest {
 protected:
  StackcheckTest() { Open("stackcheck", {"main.asm", "config.inc"}); }
};

TEST_F(StackcheckTest, DefinitionLeadsToLabelDefineAndIncludedFile) {
  const std::string config = Uri(folder / "config.inc");
  // A label from its call, a define from its use, the included file from the include's name, and
  // an instruction, which has no definition and gets null.
  const int label = session->Request("textDocument/definition", At(31, "dispatch"));
  const int define = session->Request("textDocument/definition", At(100, "DEBUG_LOG"));
  const int include = session->Request("textDocument/definition", At(13, "config"));
  const int blank = session->Request("textDocument/definition", At(31, "rcall"));
  Finish();
  EXPECT_EQ(session->Result(label), json::array({Location(main_uri, 55, 0, 8)}));
  EXPECT_EQ(session->Result(define), json::array({Location(config, 2, 8, 17)}));
  // An include leads to the whole first line of config.inc, not to a name.
  EXPECT_EQ(session->Result(include), json::array({{{"uri", config}, {"range", LineOf(1)}}}));
  EXPECT_EQ(session->Result(blank), json());
}

TEST_F(StackcheckTest, ReferencesHonourIncludeDeclarationAcrossFiles) {
  json uses = At(79, "acknowledge");
  // includeDeclaration false leaves out the label itself; the copy below sets it true to get it
  // back.
  uses["context"] = {{"includeDeclaration", false}};
  json all = uses;
  all["context"]["includeDeclaration"] = true;
  json level = At(37, "LOG_LEVEL");
  level["context"] = {{"includeDeclaration", true}};
  const int without = session->Request("textDocument/references", uses);
  const int with = session->Request("textDocument/references", all);
  const int across = session->Request("textDocument/references", level);
  Finish();
  const json calls = {Location(main_uri, 66, 24, 35), Location(main_uri, 70, 24, 35),
                      Location(main_uri, 77, 24, 35), Location(main_uri, 118, 24, 35)};
  EXPECT_EQ(session->Result(without), calls);
  json declared = calls;
  declared.insert(declared.begin() + 3, Location(main_uri, 79, 0, 11));
  EXPECT_EQ(session->Result(with), declared);
  // LOG_LEVEL is used in main.asm and defined in config.inc, so its references span both files.
  EXPECT_EQ(session->Result(across), json::array({Location(main_uri, 37, 11, 20),
                                                  Location(Uri(folder / "config.inc"), 3, 0, 9)}));
}

TEST_F(StackcheckTest, CallHierarchyShowsCallsAndTailJumpsWithTheirSites) {
  const int prepare = session->Request("textDocument/prepareCallHierarchy", At(79, "acknowledge"));
  Finish();
  const json items = session->Result(prepare);
  // Stops here rather than index an item that is not there.
  ASSERT_EQ(items.size(), 1u) << items;
  EXPECT_EQ(items[0]["name"], "acknowledge");
  EXPECT_EQ(items[0]["detail"], "stack 1");
  EXPECT_EQ(items[0]["selectionRange"], Range(79, 0, 11));

  // Finish has ended the first session, so follow-ups go to a new one on the same folder; no
  // document is opened in it, and it waits for main.asm's diagnostics before asking.
  LspSession calls(folder.Path());
  calls.WaitForDiagnostics(main_uri);
  const int incoming = calls.Request("callHierarchy/incomingCalls", {{"item", items[0]}});
  // The item keeps acknowledge's ranges but is renamed; dispatch's calls are expected back, so the
  // routine is found by the item's name.
  json dispatch = items[0];
  dispatch["name"] = "dispatch";
  const int outgoing = calls.Request("callHierarchy/outgoingCalls", {{"item", dispatch}});
  calls.End();
  calls.Run();
  // Each range covers the 11 characters of acknowledge at column 24: three calls from dispatch and
  // one from lopriisr are expected.
  EXPECT_EQ(RangesByName(calls.Result(incoming), "from"),
            (std::map<std::string, json>{
                {"dispatch", {Range(66, 24, 35), Range(70, 24, 35), Range(77, 24, 35)}},
                {"lopriisr", json::array({Range(118, 24, 35)})}}));
  const json out = calls.Result(outgoing);
  EXPECT_EQ(RangesByName(out, "to"),
            (std::map<std::string, json>{
                {"acknowledge", {Range(66, 24, 35), Range(70, 24, 35), Range(77, 24, 35)}},
                {"delay", {Range(74, 24, 29), Range(76, 24, 29)}}}));
  for (const json& call : out) {
    // acknowledge is reached by goto, a tail jump, and delay by call; the target's detail tells
    // which.
    EXPECT_EQ(call["to"]["detail"], call["to"]["name"] == "acknowledge" ? "goto" : "call");
  }
}

TEST_F(StackcheckTest, HoverTellsDepthChainCallersAndValues) {
  const int routine = session->Request("textDocument/hover", At(28, "init"));
  const int symbol = session->Request("textDocument/hover", At(88, "counter"));
  Finish();
  EXPECT_EQ(session->Result(routine)["contents"]["value"],
            "routine **init** — main.asm:34\n\nstack 3: init → log_start → long_delay → delay\n\n"
            "1 caller");
  EXPECT_EQ(session->Result(routine)["range"], Range(28, 24, 28));
  // A symbol's hover quotes the line that defines it.
  EXPECT_EQ(session->Result(symbol)["contents"]["value"],
            "symbol — main.asm:16\n```asm\ncounter         equ     0x01\n```");
}

TEST_F(StackcheckTest, WorkspaceSymbolsAreFoundByAnyPartOfTheirName) {
  // DELAY finds lower-case names and names that only contain it, so matching ignores case and
  // takes any part of the name; the order is the server's.
  const int id = session->Request("workspace/symbol", {{"query", "DELAY"}});
  Finish();
  std::vector<std::string> found;
  for (const json& symbol : session->Result(id)) found.push_back(symbol["name"]);
  EXPECT_EQ(found, (std::vector<std::string>{"long_delay", "delay", "delay_loop"}));
}

TEST_F(StackcheckTest, StackDepthCommandTellsWorstCaseAndDeepestChains) {
  const int id = session->Request("workspace/executeCommand",
                                  {{"command", "plindo.stackDepth"}, {"arguments", {main_uri}}});
  Finish();
  // The worst case adds the three depths with a 1 between each, 4 + 1 + 2 + 1 + 0 = 8, within the
  // processor's 31 levels.
  EXPECT_EQ(session->Result(id)["text"],
            "Stack: mainline 4, lopriisr 2, hipriisr 0; worst case 4 + 1 + 2 + 1 + 0 = 8 of 31 "
            "(PIC18F452)\n"
            "Deepest chain of mainline: mainline → init → log_start → long_delay → delay\n"
            "Deepest chain of lopriisr: lopriisr → acknowledge → send_byte\n"
            "Deepest chain of hipriisr: hipriisr");
}

TEST_F(StackcheckTest, NoActionIsOfferedForOtherKinds) {
  // Only quickfix actions are asked for; the update action is of kind source, so none is returned.
  const int id =
      session->Request("textDocument/codeAction",
                       {{"textDocument", {{"uri", main_uri}}},
                        {"range", Range(1, 0, 0)},
                        {"context", {{"diagnostics", json::array()}, {"only", {"quickfix"}}}}});
  Finish();
  EXPECT_EQ(session->Result(id), json::array());
}

class BlinkyTest : public ExampleTest {
 protected:
  BlinkyTest() { Open("blinky", {"main.asm", "macros.inc"}); }
};

TEST_F(BlinkyTest, MacrosAreFoundAcrossTheInclude) {
  const std::string macros = Uri(folder / "macros.inc");
  const int definition = session->Request("textDocument/definition", At(68, "wait_ms"));
  const int hover = session->Request("textDocument/hover", At(68, "wait_ms"));
  json uses = At(75, "delay_ms");
  uses["context"] = {{"includeDeclaration", false}};
  const int references = session->Request("textDocument/references", uses);
  const int prepare = session->Request("textDocument/prepareCallHierarchy", At(65, "poll_button"));
  Finish();
  EXPECT_EQ(session->Result(definition), json::array({Location(macros, 5, 0, 7)}));
  // The hover of a macro quotes its whole body down to endm.
  EXPECT_EQ(session->Result(hover)["contents"]["value"],
            "macro — macros.inc:5\n```asm\nwait_ms         macro   millis\n"
            "                movlw   millis\n                call    delay_ms\n"
            "                endm\n```");
  // delay_ms is called in main.asm and inside the body of wait_ms in macros.inc, and both uses are
  // found.
  EXPECT_EQ(session->Result(references),
            json::array({Location(main_uri, 94, 24, 32), Location(macros, 7, 24, 32)}));
  EXPECT_EQ(session->Result(prepare)[0]["detail"], "stack 2");
  // Both files must analyse with no diagnostic at all, warnings included.
  EXPECT_EQ(session->Diagnostics(main_uri), json::array());
  EXPECT_EQ(session->Diagnostics(macros), json::array());
}

// A module read alone calls routines defined nowhere: its main label carries a warning that
// the figure is a lower bound, and why.
class OneModuleTest : public ExampleTest {
 protected:
  OneModuleTest() { Open("one-module", {"main.asm"}); }
};

TEST_F(OneModuleTest, TheMainLabelWarnsOfALowerBound) {
  Finish();
  json stack;
  // The last diagnostic with code stack is kept; with none, stack stays null and every expectation
  // below fails.
  for (const json& diagnostic : session->Diagnostics(main_uri)) {
    if (diagnostic["code"] == "stack") stack = diagnostic;
  }
  EXPECT_EQ(stack["severity"], 2);
  EXPECT_EQ(stack["range"]["start"]["line"], 11);
  EXPECT_EQ(stack["message"],
            "worst case at least 2 of 31 levels, a lower bound only: 2 calls of routines defined "
            "nowhere (scheduler, uart_put)");
}

// The other modules' depths stated in the settings: no lower bound is left, and the stack
// figure names each statement with the calls it was used for.
TEST_F(ExampleTest, StatedDepthsOfTheOtherModulesGiveTheFigure) {
  // Open is called here rather than in a fixture constructor, so these options reach the settings
  // together with the include folders.
  Open("one-module", {"main.asm"}, {{"assume", {"scheduler=3", "uart_put=1"}}});
  const int id = session->Request("workspace/executeCommand",
                                  {{"command", "plindo.stackDepth"}, {"arguments", {main_uri}}});
  Finish();
  for (const json& diagnostic : session->Diagnostics(main_uri)) {
    EXPECT_NE(diagnostic["code"], "stack") << diagnostic;
  }
  const std::string text = session->Result(id)["text"];
  // Only the start of the text is compared, so anything after the two Given lines may vary.
  EXPECT_TRUE(
      text.starts_with("Stack: mainline 4; worst case 4 of 31 (PIC18F452) given "
                       "scheduler depth 3 (--assume), uart_put depth 1 (--assume)\n"
                       "Given: scheduler depth 3 (--assume), for 1 call: main.asm:14\n"
                       "Given: uart_put depth 1 (--assume), for 1 call: main.asm:19\n"))
      << text;
}

TEST_F(BlinkyTest, ACallMadeInAMacroComesFromTheInvocation) {
  const int prepare = session->Request("textDocument/prepareCallHierarchy", At(65, "poll_button"));
  Finish();
  LspSession calls(folder.Path());
  calls.WaitForDiagnostics(main_uri);
  // The item returned by the ended session is passed to the new one unchanged.
  const int outgoing =
      calls.Request("callHierarchy/outgoingCalls", {{"item", session->Result(prepare)[0]}});
  calls.End();
  calls.Run();
  EXPECT_EQ(RangesByName(calls.Result(outgoing), "to"),
            (std::map<std::string, json>{{"delay_ms", json::array({Range(68, 16, 23)})}}));
}

// The body of a macro defined below routine a is no code of a's: its call is made by c,
// which invokes the macro.
TEST(MacroCallSitesTest, AMacroBodyBelowARoutineIsNotItsCode) {
  TempFolder folder;
  const std::string main =
      " list p=18f452\nmainline call a\n call c\n bra mainline\na return\n"
      "work macro\n call b\n endm\nc work\n work\n return\nb return\n";
  folder.Write("main.asm", main);
  const std::string uri = Uri(folder / "main.asm");
  LspSession session(folder.Path());
  session.Notify(
      "textDocument/didOpen",
      {{"textDocument", {{"uri", uri}, {"languageId", "asm"}, {"version", 1}, {"text", main}}}});
  session.WaitForDiagnostics(uri, 1);
  const json item = session.WaitForResponse(session.Request(
      "textDocument/prepareCallHierarchy",
      {{"textDocument", {{"uri", uri}}}, {"position", PositionOf(main, 12, "b")}}))["result"][0];
  const json incoming =
      session.WaitForResponse(session.Request("callHierarchy/incomingCalls", {{"item", item}}));
  // b is called only from c, once per invocation, at the macro's name on each line; a gets no call
  // although the body follows its return.
  EXPECT_EQ(RangesByName(incoming["result"], "from"),
            (std::map<std::string, json>{{"c", {Range(9, 2, 6), Range(10, 1, 5)}}}));
}

/// Applies the edits of one file to its text (each a whole-line range).
std::string Applied(std::string text, const json& edits) {
  for (const json& edit : edits) {
    auto offset = [&text](int line) {
      std::size_t at = 0;
      for (int i = 0; i < line; ++i) at = text.find('\n', at) + 1;
      return at;
    };
    const std::size_t start = offset(edit["range"]["start"]["line"]);
    const std::size_t end = offset(edit["range"]["end"]["line"]);
    text.replace(start, end - start, edit["newText"].get<std::string>());
  }
  return text;
}

/// A program whose document the features are asked about, and what each must answer.
struct ProgramRow {
  std::string name;
  std::function<void(TempFolder&)> write;  // puts the program's files into the folder
  std::string document;                    // the file asked about
  int highlight_line;                      // where the highlights are asked for (from 1)
  std::string highlight_word;
  // kind is the protocol's highlight kind: 2 for a read, 3 for a write.
  std::vector<std::string> highlights;  // "line:start-end kind" of each
  std::map<int, std::string> lenses;    // the title above each routine, by its line
  // kind is the protocol's symbol kind: 12 function, 14 constant, 3 namespace.
  std::vector<std::string> outline;     // "name:kind child..." of each symbol
  // "." names the temporary folder itself.
  std::string project;                  // the MPLAB X project folder; "" for none
};

void CopyExample(TempFolder& folder, const std::string& example,
                 const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    folder.Write(name, ReadBytes(std::string(PLINDO_EXAMPLES_DIR) + "/" + example + "/" + name));
  }
}

/// A project of two modules that share an include.
void WriteModules(TempFolder& folder) {
  // The project makes delay.asm part of the program, which the lens figures need: mainline reaches
  // settle → delay → tick, stack 3, and settle reaches delay → tick, stack 2.
  folder.Write("app.X/nbproject/configurations.xml", kProjectFile);
  folder.Write("app.X/main.asm",
               "; program hierarchy\n"
               " include \"defs.inc\"\n"
               " extern delay\n"
               "mainline\n"
               " call delay\n"
               " call settle\n"
               " bra mainline\n"
               "settle\n"
               " movlw TICKS\n"
               " call delay\n"
               " return\n");
  folder.Write("app.X/defs.inc", "TICKS equ 3\n");
  folder.Write("app.X/delay.asm",
               " include \"defs.inc\"\n"
               " global delay\n"
               "delay\n"
               " call tick\n"
               " return\n"
               "tick\n"
               " movlw TICKS\n"
               " return\n");
}

/// Two pic-as modules in a folder without a project: each is a program of its own, and they
/// share names through GLOBAL. serial.S keeps `helper` to itself.
class SharedModulesTest : public testing::Test {
 protected:
  // Writes both modules but opens only main.S.
  SharedModulesTest() {
    main =
        "; program hierarchy\n"
        "        GLOBAL  send_byte, helper\n"
        "        PSECT   resetVec,class=CODE,reloc=2\n"
        "resetVec:\n"
        "        goto    mainline\n"
        "        PSECT   code\n"
        "mainline:\n"
        "        rcall   send_byte\n"
        "        rcall   helper\n"
        "        bra     mainline\n";
    folder.Write("main.S", main);
    folder.Write("serial.S",
                 "        GLOBAL  send_byte\n"
                 "        PSECT   code\n"
                 "send_byte:\n"
                 "        rcall   helper\n"
                 "        return\n"
                 "helper:\n"
                 "        return\n");
    uri = Uri(folder / "main.S");
    session.Notify(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", uri}, {"languageId", "asm"}, {"version", 1}, {"text", main}}}});
    session.WaitForDiagnostics(uri, 1);
  }

  json Ask(const std::string& method, const json& params) {
    const json answer = session.WaitForResponse(session.Request(method, params));
    // value gives null when the answer has no result, as for an error.
    return answer.value("result", json());
  }

  json At(int line, const std::string& word) const {
    return {{"textDocument", {{"uri", uri}}}, {"position", PositionOf(main, line, word)}};
  }

  TempFolder folder;
  std::string main;
  std::string uri;
  // Declared after folder, as members are built in declaration order and the session needs
  // folder.Path().
  LspSession session{folder.Path()};
};

TEST_F(SharedModulesTest, DefinitionLeadsToTheModuleThatSharesTheName) {
  EXPECT_EQ(Ask("textDocument/definition", At(8, "send_byte")),
            json::array({Location(Uri(folder / "serial.S"), 3, 0, 9)}));
  EXPECT_EQ(Ask("textDocument/definition", At(2, "send_byte")),
            json::array({Location(Uri(folder / "serial.S"), 3, 0, 9)}));
  // Defined there, but not shared: another module's helper is not this one's.
  EXPECT_EQ(Ask("textDocument/definition", At(9, "helper")), json());
}

TEST_F(SharedModulesTest, SymbolsNameThePsects) {
  std::vector<std::string> outline;
  for (const json& symbol :
       Ask("textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}})) {
    // Only top-level symbols are listed; resetVec appears both as a psect, kind 3, and as its
    // label, kind 12.
    outline.push_back(symbol["name"].get<std::string>() + ":" + symbol["kind"].dump());
  }
  const std::vector<std::string> expected = {"resetVec:3", "resetVec:12", "code:3", "mainline:12"};
  EXPECT_EQ(outline, expected);
}

class ProgramTest : public testing::TestWithParam<ProgramRow> {
 protected:
  ProgramTest() {
    // The row writes its files before the document is read and opened.
    GetParam().write(folder);
    text = folder.Read(GetParam().document);
    uri = Uri(folder / GetParam().document);
    session.Notify(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", uri}, {"languageId", "asm"}, {"version", 1}, {"text", text}}}});
    session.WaitForDiagnostics(uri, 1);
  }

  json Document() const { return {{"textDocument", {{"uri", uri}}}}; }

  json Ask(const std::string& method, const json& params) {
    const json answer = session.WaitForResponse(session.Request(method, params));
    return answer.value("result", json());
  }

  TempFolder folder;
  std::string text;
  std::string uri;
  LspSession session{folder.Path()};
};

TEST_P(ProgramTest, HighlightsMarkTheDefinitionAndTheUsesInTheFile) {
  json at = Document();
  at["position"] = PositionOf(text, GetParam().highlight_line, GetParam().highlight_word);
  std::vector<std::string> highlights;
  for (const json& highlight : Ask("textDocument/documentHighlight", at)) {
    const json& range = highlight["range"];
    // The line goes back to counting from 1, as in the table; characters stay from 0.
    highlights.push_back(std::to_string(range["start"]["line"].get<int>() + 1) + ":" +
                         range["start"]["character"].dump() + "-" +
                         range["end"]["character"].dump() + " " + highlight["kind"].dump());
  }
  EXPECT_EQ(highlights, GetParam().highlights);
}

TEST_P(ProgramTest, CodeLensesSitAboveEachRoutine) {
  std::map<int, std::string> lenses;
  for (const json& lens : Ask("textDocument/codeLens", Document())) {
    // Keyed by line from 1; two lenses on one line would keep only the last title.
    lenses[lens["range"]["start"]["line"].get<int>() + 1] = lens["command"]["title"];
    EXPECT_EQ(lens["command"]["command"], "plindo.showStackDepth");
    EXPECT_EQ(lens["command"]["arguments"], json::array({uri}));
  }
  EXPECT_EQ(lenses, GetParam().lenses);
}

TEST_P(ProgramTest, SymbolsListRoutinesWithTheirLabelsAndConstants) {
  std::vector<std::string> outline;
  for (const json& symbol : Ask("textDocument/documentSymbol", Document())) {
    std::string entry = symbol["name"].get<std::string>() + ":" + symbol["kind"].dump();
    // Children are appended by name alone, as in "delay:12 delay_loop".
    for (const json& child : symbol["children"]) entry += " " + child["name"].get<std::string>();
    outline.push_back(entry);
  }
  EXPECT_EQ(outline, GetParam().outline);
}

TEST_P(ProgramTest, TheUpdateActionEditsAsTheCommandLineUpdates) {
  json params = Document();
  // An empty range at the start of the first line; only the kind source limits the actions.
  params["range"] = Range(1, 0, 0);
  params["context"] = {{"diagnostics", json::array()}, {"only", {"source"}}};
  const json actions = Ask("textDocument/codeAction", params);
  ASSERT_EQ(actions.size(), 1u) << actions;
  EXPECT_EQ(actions[0]["title"], "Update the program hierarchy");
  EXPECT_EQ(actions[0]["kind"], "source.plindo.updateHierarchy");
  // The edit is applied in memory to the text read when the file was opened.
  const std::string edited = Applied(text, actions[0]["edit"]["changes"][uri]);
  // The action only proposes an edit: the file on disk must still hold the original text.
  EXPECT_EQ(folder.Read(GetParam().document), text);
  const std::string project =
      GetParam().project.empty() ? "" : " --project " + (folder / GetParam().project);
  const CliRun run =
      RunCliBinary("--flow" + project + " --update " + (folder / GetParam().document));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(edited, folder.Read(GetParam().document));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramTest,
    testing::Values(
        ProgramRow{"Stackcheck",
                   [](TempFolder& folder) {
                     CopyExample(folder, "stackcheck", {"main.asm", "config.inc"});
                   },
                   "main.asm",
                   86,
                   "delay",
                   {"74:24-29 2", "76:24-29 2", "86:24-29 2", "87:0-5 3"},
                   {{27, "stack 4 · 0 callers"},
                    {34, "stack 3 · 1 caller"},
                    {45, "stack 0 · 1 caller"},
                    {55, "stack 1 · 1 caller"},
                    {79, "stack 1 · 2 callers"},
                    {85, "stack 1 · 1 caller"},
                    {87, "stack 0 · 2 callers"},
                    {94, "stack 0 · 2 callers"},
                    {101, "stack 2 · 1 caller"},
                    {109, "stack 0 · 0 callers"},
                    {115, "stack 2 · 0 callers"}},
                   {"command:14", "counter:14", "ticks:14", "mainline:12 main_loop", "init:12",
                    "read_command:12", "dispatch:12 cmd_led_on cmd_led_off cmd_blink",
                    "acknowledge:12", "long_delay:12", "delay:12 delay_loop", "send_byte:12",
                    "log_start:12", "hipriisr:12", "lopriisr:12"},
                   ""},
        ProgramRow{
            "Blinky",
            [](TempFolder& folder) {
              CopyExample(folder, "blinky", {"main.asm", "macros.inc"});
            },
            "main.asm",
            76,
            "ms_count",
            {"14:0-8 3", "76:24-32 2", "79:24-32 2"},
            {{27, "stack 3 · 0 callers"},
             {35, "stack 1 · 1 caller"},
             {46, "stack 0 · 1 caller"},
             {53, "stack 0 · 1 caller"},
             {65, "stack 2 · 1 caller"},
             {75, "stack 1 · 3 callers"},
             {83, "stack 0 · 1 caller"},
             {92, "stack 2 · 1 caller"},
             {98, "stack 1 · 0 callers"},
             {103, "stack 0 · 1 caller"},
             {111, "stack 1 · 0 callers"},
             {116, "stack 0 · 1 caller"}},
            {"ms_count:14", "inner_count:14", "presses:14", "last_rx:14", "mainline:12 main_loop",
             "init:12", "init_timer:12", "init_uart:12", "poll_button:12 poll_done",
             "delay_ms:12 delay_ms_next", "delay_1ms:12 delay_1ms_loop", "delay_long:12",
             "hipriisr:12", "reload_timer:12", "lopriisr:12", "echo_byte:12"},
            ""},
        ProgramRow{"Modules",
                   WriteModules,
                   "app.X/main.asm",
                   5,
                   "delay",
                   {"3:8-13 2", "5:6-11 2", "10:6-11 2"},
                   {{4, "stack 3 · 0 callers"}, {8, "stack 2 · 1 caller"}},
                   {"mainline:12", "settle:12"},
                   "app.X"},
        ProgramRow{
            "StackcheckPicAs",
            [](TempFolder& folder) {
              // The project file is copied too; the row's project ".", the folder itself, is
              // passed to the command line.
              CopyExample(folder, "stackcheck-picas",
                          {"main.S", "serial.S", "config.inc", "nbproject/configurations.xml"});
            },
            "main.S",
            92,
            "delay",
            {"24:27-32 2", "92:16-21 2", "94:16-21 2"},
            // The vectors' stubs are code the entry labels do not reach: routines of their own.
            {{31, "stack 4 · 0 callers"},
             {35, "stack 0 · 0 callers"},
             {39, "stack 2 · 0 callers"},
             {45, "stack 4 · 1 caller"},
             {52, "stack 3 · 1 caller"},
             {63, "stack 0 · 1 caller"},
             {73, "stack 1 · 1 caller"},
             {97, "stack 1 · 2 callers"},
             {103, "stack 0 · 1 caller"},
             {109, "stack 2 · 1 caller"}},
            {"udata_acs:3", "command:14", "ticks:14", "resetVec:3", "resetVec:12", "hiIsrVec:3",
             "hiIsrVec:12", "loIsrVec:3", "loIsrVec:12", "code:3", "mainline:12 main_loop",
             "init:12", "read_command:12", "dispatch:12 cmd_led_on cmd_led_off cmd_blink",
             "acknowledge:12", "hipriisr:12", "lopriisr:12"},
            "."}),
    [](const testing::TestParamInfo<ProgramRow>& row) { return row.param.name; });

}  // namespace
}  // namespace plindo
