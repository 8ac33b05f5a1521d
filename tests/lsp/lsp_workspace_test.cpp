// The workspace as the server sees it: files that go away during an analysis, settings the
// editor sends or is asked for, files that change on disk, files outside any folder, and the
// diagnostics of the programs together.
#include <gtest/gtest.h>

#include "lsp/path_pattern.h"
#include "tests/lsp/lsp_session.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

json Opened(const std::string& uri, const std::string& text, int version = 1) {
  return {{"textDocument",
           {{"uri", uri}, {"languageId", "asm"}, {"version", version}, {"text", text}}}};
}

json Changed(const std::string& uri, int version, const std::string& text) {
  return {{"textDocument", {{"uri", uri}, {"version", version}}},
          {"contentChanges", json::array({{{"text", text}}})}};
}

json At(const std::string& uri, const json& position) {
  return {{"textDocument", {{"uri", uri}}}, {"position", position}};
}

/// The start lines of the diagnostics, with their codes: "4 stack".
std::vector<std::string> Lines(const json& diagnostics) {
  std::vector<std::string> lines;
  for (const json& diagnostic : diagnostics) {
    lines.push_back(std::to_string(diagnostic["range"]["start"]["line"].get<int>() + 1) + " " +
                    diagnostic["code"].get<std::string>());
  }
  return lines;
}

/// A chain of calls deeper than any PIC18's stack, in an include.
std::string DeepInclude() {
  std::string text;
  for (int i = 0; i < 40; ++i) {
    text += "r" + std::to_string(i) + "\n call r" + std::to_string(i + 1) + "\n return\n";
  }
  return text + "r40\n return\n";
}

const std::string kDeepMain =
    " list p=18f452\n"
    " include \"deep.inc\"\n"
    "mainline\n"
    " call r0\n"
    " bra mainline\n";

class IncludeGoneTest : public testing::TestWithParam<int> {};

// The include goes at each of its reads in turn: during the discovery of the programs, the
// run, or the index of names after the run.
TEST_P(IncludeGoneTest, TheServerGoesOnAndPublishes) {
  TempFolder folder;
  folder.Write("main.asm", kDeepMain);
  folder.Write("deep.inc", DeepInclude());
  FailingFileSystem disk;
  disk.FailOn(FailingFileSystem::Operation::kOpen, "deep.inc", GetParam());
  LspSession session(folder.Path(), json::object(), &disk);
  const std::string main = Uri(folder / "main.asm");
  session.WaitForDiagnostics(main);
  const int hover =
      session.Request("textDocument/hover", At(main, {{"line", 3}, {"character", 7}}));
  session.End();
  session.Run();
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_TRUE(session.Response(hover).contains("result")) << session.Response(hover);
}

INSTANTIATE_TEST_SUITE_P(EachRead, IncludeGoneTest, testing::Range(0, 6));

TEST(LspDiagnosticsTest, AStackErrorAndWarningsWithoutALineStandOnTheEntryLabel) {
  TempFolder folder;
  folder.Write("main.asm", kDeepMain);
  folder.Write("deep.inc", DeepInclude());
  folder.Write("loop.asm",
               " list p=18f452\nmainline\n call again\n bra mainline\nagain\n call again\n"
               " return\n");
  LspSession session(folder.Path());
  const std::string main = Uri(folder / "main.asm");
  const std::string loop = Uri(folder / "loop.asm");
  session.WaitForDiagnostics(main);
  session.WaitForDiagnostics(loop);
  session.End();
  session.Run();
  EXPECT_EQ(Lines(session.Diagnostics(main)), std::vector<std::string>{"3 stack"});
  // The recursion passes every limit: an error, as a stack too deep is.
  const json recursion = session.Diagnostics(loop);
  bool error = false;
  for (const json& diagnostic : recursion) {
    EXPECT_GT(diagnostic["range"]["start"]["line"], 0) << diagnostic;
    if (diagnostic["code"] == "stack" && diagnostic["severity"] == 1) error = true;
  }
  EXPECT_TRUE(error) << recursion;
}

TEST(LspDiagnosticsTest, AnIncludeOfSeveralProgramsHasEachWarningOnce) {
  TempFolder folder;
  folder.Write("shared.inc", "helper\n call missing\n return\n");
  for (const char* name : {"a.asm", "b.asm", "c.asm"}) {
    folder.Write(name,
                 " list p=18f452\n include \"shared.inc\"\nmainline\n call helper\n"
                 " bra mainline\n");
  }
  LspSession session(folder.Path());
  const std::string shared = Uri(folder / "shared.inc");
  session.Notify("textDocument/didOpen", Opened(shared, folder.Read("shared.inc")));
  session.WaitForDiagnostics(shared, 1);
  session.End();
  session.Run();
  EXPECT_EQ(Lines(session.Diagnostics(shared)), std::vector<std::string>{"2 target"});
}

const std::string kStart =
    " list p=18f452\n"
    "start\n"
    " call missing\n"
    " bra start\n";

struct ConfigurationRow {
  std::string name;
  json settings;       // of didChangeConfiguration
  bool asks;           // the editor answers workspace/configuration
  bool start_is_main;  // after the change
};

class ConfigurationTest : public testing::TestWithParam<ConfigurationRow> {};

// The main label "start" comes with initialize; what comes after keeps it or asks again.
TEST_P(ConfigurationTest, OnlyTheServersOwnSectionChangesTheSettings) {
  TempFolder folder;
  folder.Write("start.asm", kStart);
  const json capabilities = {{"workspace", {{"configuration", GetParam().asks}}}};
  LspSession session(folder.Path(), {{"main", "start"}}, nullptr, capabilities);
  const std::string uri = Uri(folder / "start.asm");
  session.Notify("textDocument/didOpen", Opened(uri, kStart));
  session.WaitForDiagnostics(uri, 1);
  if (GetParam().asks) {
    const json asked = session.WaitForServerRequest("workspace/configuration");
    EXPECT_EQ(asked["params"]["items"][0]["section"], "plindo");
    session.Reply(asked["id"], json::array({{{"main", "start"}}}));
  }
  session.Notify("workspace/didChangeConfiguration", {{"settings", GetParam().settings}});
  session.Notify("textDocument/didChange", Changed(uri, 2, kStart + "\n"));
  session.WaitForDiagnostics(uri, 2);
  const int hover = session.Request("textDocument/hover", At(uri, {{"line", 1}, {"character", 1}}));
  session.End();
  session.Run();
  const std::string text = session.Result(hover)["contents"]["value"];
  EXPECT_EQ(text.find("routine **start**") != std::string::npos, GetParam().start_is_main) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, ConfigurationTest,
    testing::Values(ConfigurationRow{"Empty", json::object(), false, true},
                    ConfigurationRow{"Null", nullptr, false, true},
                    ConfigurationRow{"AnotherServers", {{"pylsp", {{"x", 1}}}}, false, true},
                    ConfigurationRow{"Ours", {{"plindo", {{"main", "other"}}}}, false, false},
                    ConfigurationRow{"AskedAgain", nullptr, true, true}),
    [](const testing::TestParamInfo<ConfigurationRow>& row) { return row.param.name; });

struct LoneRow {
  std::string name;
  bool root;          // a folder is open
  std::string where;  // the file's place below the temporary folder
};

class LoneFileTest : public testing::TestWithParam<LoneRow> {};

TEST_P(LoneFileTest, AFileThatNoProgramReadsIsAnalysedOnItsOwn) {
  TempFolder folder;
  folder.Write("root/empty.txt", "");
  const std::string path = folder.Write(GetParam().where, kStart);
  LspSession session(GetParam().root ? folder / "root" : "", {{"main", "start"}});
  const std::string uri = Uri(path);
  session.Notify("textDocument/didOpen", Opened(uri, kStart));
  session.WaitForDiagnostics(uri, 1);
  const int hover = session.Request("textDocument/hover", At(uri, {{"line", 1}, {"character", 1}}));
  session.End();
  session.Run();
  // The call of a label defined nowhere makes the stack's figure a lower bound only.
  const std::vector<std::string> expected = {"3 target", "2 stack"};
  EXPECT_EQ(Lines(session.Diagnostics(uri)), expected);
  EXPECT_NE(session.Result(hover)["contents"]["value"].get<std::string>().find("routine"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Places, LoneFileTest,
                         testing::Values(LoneRow{"NoFolder", false, "start.asm"},
                                         LoneRow{"OutsideTheFolder", true, "elsewhere/start.asm"},
                                         LoneRow{"DeepInTheFolder", true,
                                                 "root/a/b/c/d/e/f/g/h/i/start.asm"}),
                         [](const testing::TestParamInfo<LoneRow>& row) { return row.param.name; });

TEST(LspWorkspaceTest, FilesChangedOnDiskAreAnalysedAgain) {
  TempFolder folder;
  folder.Write("main.asm", kDeepMain);
  folder.Write("deep.inc", "r0\n return\n");
  const json capabilities = {
      {"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", true}}}}}};
  LspSession session(folder.Path(), json::object(), nullptr, capabilities);
  const std::string main = Uri(folder / "main.asm");
  session.WaitForDiagnostics(main);
  const json registration = session.WaitForServerRequest("client/registerCapability");
  EXPECT_EQ(registration["params"]["registrations"][0]["method"],
            "workspace/didChangeWatchedFiles");
  session.Reply(registration["id"], nullptr);
  folder.Write("deep.inc", DeepInclude());
  session.Notify("workspace/didChangeWatchedFiles",
                 {{"changes", json::array({{{"uri", Uri(folder / "deep.inc")}, {"type", 2}}})}});
  session.Wait("the stack error", [&main](const json& message) {
    return message.value("method", "") == "textDocument/publishDiagnostics" &&
           message["params"]["uri"] == main && !message["params"]["diagnostics"].empty();
  });
  session.End();
  session.Run();
  EXPECT_EQ(Lines(session.Diagnostics(main)), std::vector<std::string>{"3 stack"});
}

/// A session on a folder that holds main.asm, open in the editor and analysed.
struct OpenedMain {
  explicit OpenedMain(const std::string& text) {
    folder.Write("main.asm", text);
    session.Notify("textDocument/didOpen", Opened(uri, text));
    session.WaitForDiagnostics(uri, 1);
  }
  TempFolder folder;
  std::string uri = Uri(folder / "main.asm");
  LspSession session{folder.Path()};
};

TEST(LspWorkspaceTest, AnAnalysisReportsItsProgress) {
  TempFolder folder;
  folder.Write("main.asm", kStart);
  const json capabilities = {{"window", {{"workDoneProgress", true}}}};
  LspSession session(folder.Path(), json::object(), nullptr, capabilities);
  const std::string uri = Uri(folder / "main.asm");
  session.Notify("textDocument/didOpen", Opened(uri, kStart));
  const json create = session.WaitForServerRequest("window/workDoneProgress/create");
  session.Reply(create["id"], nullptr);
  const json token = create["params"]["token"];
  session.Wait("the end of the report", [&token](const json& message) {
    return message.value("method", "") == "$/progress" && message["params"]["token"] == token &&
           message["params"]["value"]["kind"] == "end";
  });
  session.End();
  session.Run();
  std::vector<std::string> kinds;
  for (const json& message : session.Messages()) {
    if (message.value("method", "") == "$/progress")
      kinds.push_back(message["params"]["value"]["kind"]);
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"begin", "end"}));
}

TEST(LspWorkspaceTest, AnswersAfterAnEditAreForTheEditedText) {
  const std::string text =
      " list p=18f452\nmainline\n call first\n bra mainline\nfirst\n return\nsecond\n return\n";
  OpenedMain opened(text);
  LspSession& session = opened.session;
  const std::string& uri = opened.uri;
  // Lines inserted above the call: the old analysis has "second" where the call now is.
  const std::string edited = std::string(" nop\n nop\n nop\n nop\n") + text;
  session.Notify("textDocument/didChange", Changed(uri, 2, edited));
  const int hover = session.Request("textDocument/hover", At(uri, PositionOf(edited, 7, "first")));
  session.End();
  session.Run();
  EXPECT_NE(session.Result(hover)["contents"]["value"].get<std::string>().find("**first**"),
            std::string::npos)
      << session.Result(hover);
}

TEST(LspWorkspaceTest, ColumnsCountUtf16CodeUnits) {
  // "é" is two bytes and one unit, "𝄞" four bytes and two units.
  const std::string text =
      " list p=18f452\nmainline\n movlw 'é𝄞' + first\n call first\n bra mainline\nfirst\n"
      " return\n";
  OpenedMain opened(text);
  LspSession& session = opened.session;
  const std::string& uri = opened.uri;
  // " movlw '" is 8 units, "é𝄞" 3, "' + " 4: "first" starts at unit 15 (byte 18).
  const int highlight =
      session.Request("textDocument/documentHighlight", At(uri, {{"line", 2}, {"character", 16}}));
  session.End();
  session.Run();
  const json highlights = session.Result(highlight);
  ASSERT_FALSE(highlights.empty()) << highlights;
  EXPECT_EQ(highlights[0]["range"]["start"]["character"], 15) << highlights;
  EXPECT_EQ(highlights[0]["range"]["end"]["character"], 20) << highlights;
}

TEST(LspWorkspaceTest, WorkspaceSymbolsAreCapped) {
  TempFolder folder;
  std::string text = " list p=18f452\nmainline\n bra mainline\n";
  for (int i = 0; i < 1000; ++i) text += "label" + std::to_string(i) + "\n return\n";
  folder.Write("main.asm", text);
  LspSession session(folder.Path());
  session.WaitForDiagnostics(Uri(folder / "main.asm"));
  const int all = session.Request("workspace/symbol", {{"query", "label"}});
  const int one = session.Request("workspace/symbol", {{"query", "label999"}});
  session.End();
  session.Run();
  EXPECT_EQ(session.Result(all).size(), 200u);
  ASSERT_EQ(session.Result(one).size(), 1u);
  EXPECT_EQ(session.Result(one)[0]["name"], "label999");
}

const std::string kModuleMain =
    " list p=18f452\n"
    " extern helper\n"
    " code\n"
    "mainline\n"
    " call helper\n"
    " bra mainline\n"
    " end\n";
const std::string kModuleLibrary =
    " list p=18f452\n"
    " global helper, unused\n"
    " code\n"
    "helper\n"
    " rcall inner\n"
    " return\n"
    "inner\n"
    " return\n"
    "unused\n"
    " rcall helper\n"
    " return\n"
    "handler\n"
    " return\n"
    " end\n";

struct ModulesRow {
  std::string name;
  json modules;
};

class ModulesTest : public testing::TestWithParam<ModulesRow> {};

TEST_P(ModulesTest, ModulesMakeOneProgramAndEveryRoutineHasItsDepth) {
  TempFolder folder;
  folder.Write("src/main.asm", kModuleMain);
  folder.Write("src/lib.asm", kModuleLibrary);
  LspSession session(folder.Path(), {{"modules", GetParam().modules}, {"entries", {"Handler"}}});
  const std::string main = Uri(folder / "src/main.asm");
  const std::string library = Uri(folder / "src/lib.asm");
  session.WaitForDiagnostics(main);
  auto hover = [&](const std::string& uri, const std::string& text, int line,
                   const std::string& word) {
    return session.Request("textDocument/hover", At(uri, PositionOf(text, line, word)));
  };
  const int definition =
      session.Request("textDocument/definition", At(main, PositionOf(kModuleMain, 5, "helper")));
  const int unused = hover(library, kModuleLibrary, 9, "unused");
  const int handler = hover(library, kModuleLibrary, 12, "handler");
  const int helper = hover(library, kModuleLibrary, 4, "helper");
  const int lenses =
      session.Request("textDocument/codeLens", {{"textDocument", {{"uri", library}}}});
  session.End();
  session.Run();
  EXPECT_EQ(session.Diagnostics(main), json::array());
  EXPECT_EQ(session.Result(definition)[0]["uri"], library) << session.Result(definition);
  auto text = [&session](int id) {
    return session.Result(id)["contents"]["value"].get<std::string>();
  };
  EXPECT_NE(text(unused).find("stack 2 (unreached)"), std::string::npos) << text(unused);
  EXPECT_NE(text(handler).find("stack 0:"), std::string::npos) << text(handler);
  EXPECT_NE(text(helper).find("stack 1:"), std::string::npos) << text(helper);
  EXPECT_EQ(session.Result(lenses).size(), 4u) << session.Result(lenses);
}

INSTANTIATE_TEST_SUITE_P(Names, ModulesTest,
                         testing::Values(ModulesRow{"Files", {"src/lib.asm", "src/main.asm"}},
                                         ModulesRow{"Pattern", {"**/*.asm"}},
                                         ModulesRow{"FolderPattern", {"src/*.asm"}}),
                         [](const testing::TestParamInfo<ModulesRow>& row) {
                           return row.param.name;
                         });

TEST(LspPathPatternTest, PatternsMatchAsAShellWould) {
  EXPECT_TRUE(MatchesPattern("src/*.asm", "src/main.asm"));
  EXPECT_FALSE(MatchesPattern("src/*.asm", "src/sub/main.asm"));
  EXPECT_TRUE(MatchesPattern("**/*.asm", "main.asm"));
  EXPECT_TRUE(MatchesPattern("**/*.asm", "a/b/main.asm"));
  EXPECT_TRUE(MatchesPattern("a/**", "a/b/c"));
  EXPECT_TRUE(MatchesPattern("m?in.asm", "main.asm"));
  EXPECT_FALSE(MatchesPattern("m?in.asm", "m/in.asm"));
  EXPECT_FALSE(MatchesPattern("*.asm", "main.inc"));
}

}  // namespace
}  // namespace plindo
