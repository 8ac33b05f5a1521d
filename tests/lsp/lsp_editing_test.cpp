// Completion, signature help, rename and semantic tokens on a program with an include of its own
// and a processor header.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/lsp/lsp_session.h"
#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

// Runs one language-server request per table row against main.asm, which includes the processor
// header and defs.inc, and compares the part of the answer that the row picks out. Each row gives
// a method, a line of kMain counted from 1, a word on that line and an offset into the word. The
// fixture writes both files, opens main.asm, waits for its diagnostics and sends that cursor with
// the row's extra parameters merged in. Helpers such as Items and Edits reduce an answer to plain
// strings, so the expected values stay short.
constexpr char kMain[] =
    " list p=18f452\n"
    " include <p18f452.inc>\n"
    " include \"defs.inc\"\n"
    "mainline call work\n"
    " bra mainline\n"
    "work flash LATB, 3\n"
    " movwf COUNT\n"
    " return\n"
    " ifdef DEBUG\n"
    " nop\n"
    " endif\n";

constexpr char kDefs[] =
    "COUNT equ 0x20\n"
    "flash macro port, pin\n"
    " btg port, pin\n"
    " endm\n";

// One request and the answer it must get; name becomes the test's name, so it must be unique and
// contain only letters, digits or underscores.
struct EditingRow {
  std::string name;
  std::string method;
  int line;  // of main.asm, from 1
  std::string word;
  int past;    // characters past the word's start where the cursor is
  json extra;  // further parameters
  std::function<json(const json& answer)> shown;  // what of the answer is compared
  json expected;
};

/// Each item's label and detail, in the order given.
json Items(const json& answer) {
  json items = json::array();
  for (const json& item : answer["result"]["items"]) {
    // Label and detail are joined by one space into a single string per item.
    items.push_back(item["label"].get<std::string>() + " " + item["detail"].get<std::string>());
  }
  return items;
}

json Result(const json& answer) { return answer["result"]; }
json Message(const json& answer) { return answer["error"]["message"]; }

/// The edits by file name: "line:column newText" each.
json Edits(const json& answer) {
  json shown = json::object();
  for (const auto& [uri, edits] : answer["result"]["changes"].items()) {
    for (const json& edit : edits) {
      // Only the part after the last '/' is kept, so a URI ending in /defs.inc is keyed defs.inc;
      // within one file the edits keep the server's order.
      shown[uri.substr(uri.find_last_of('/') + 1)].push_back(
          std::to_string(edit["range"]["start"]["line"].get<int>()) + ":" +
          std::to_string(edit["range"]["start"]["character"].get<int>()) + " " +
          edit["newText"].get<std::string>());
    }
  }
  return shown;
}

// Unlike the rows' lines, this line is already counted from 0: work on the fourth line of
// main.asm, columns 14 to 18, is Range(3, 14, 18).
json Range(int line, int start, int end) {
  return {{"start", {{"line", line}, {"character", start}}},
          {"end", {{"line", line}, {"character", end}}}};
}

class EditingTest : public testing::TestWithParam<EditingRow> {};

TEST_P(EditingTest, AnswersOnTheProgramsNames) {
  TempFolder folder;
  folder.Write("main.asm", kMain);
  folder.Write("defs.inc", kDefs);
  const std::string uri = Uri(folder / "main.asm");
  // The processor headers are given as include folders, so <p18f452.inc> can be found and LATB
  // with its bits can be offered.
  LspSession session(folder.Path(), json{{"includeFolders", {PLINDO_PROCESSOR_HEADERS}}});
  session.Notify(
      "textDocument/didOpen",
      {{"textDocument", {{"uri", uri}, {"languageId", "asm"}, {"version", 1}, {"text", kMain}}}});
  // Asking only after main.asm's first diagnostics keeps requests from racing the analysis of the
  // opened text.
  session.WaitForDiagnostics(uri, 1);
  const EditingRow& row = GetParam();
  json position = PositionOf(kMain, row.line, row.word);
  position["character"] = position["character"].get<int>() + row.past;
  json params = {{"textDocument", {{"uri", uri}}}, {"position", position}};
  // update overwrites keys of the same name, so extra adds newName for a rename and leaves
  // textDocument and position alone.
  params.update(row.extra);
  EXPECT_EQ(row.shown(session.WaitForResponse(session.Request(row.method, params))), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Features, EditingTest,
    testing::Values(
        EditingRow{"CompletionOffersAMacroWithItsParameters", "textDocument/completion", 6, "flash",
                   3, json::object(), Items, json::array({"flash macro port, pin — defs.inc"})},
        EditingRow{"CompletionOffersTheWordsOfTheAssembler", "textDocument/completion", 8, "return",
                   4, json::object(), Items, json::array({"return instruction"})},
        EditingRow{"CompletionOffersARegisterAndItsBits", "textDocument/completion", 6, "LATB", 4,
                   json::object(), Items,
                   json::array({"LATB symbol — p18f452.inc", "LATB0 symbol — p18f452.inc",
                                "LATB1 symbol — p18f452.inc", "LATB2 symbol — p18f452.inc",
                                "LATB3 symbol — p18f452.inc", "LATB4 symbol — p18f452.inc",
                                "LATB5 symbol — p18f452.inc", "LATB6 symbol — p18f452.inc",
                                "LATB7 symbol — p18f452.inc"})},
        EditingRow{"CompletionOffersLabelsAsOperands", "textDocument/completion", 4, "work", 2,
                   json::object(), Items, json::array({"work label — main.asm"})},
        EditingRow{
            "SignatureHelpMarksTheArgumentBeingWritten", "textDocument/signatureHelp", 6, "3", 0,
            json::object(), Result,
            json{{"signatures", json::array({{{"label", "flash port, pin"},
                                              {"parameters", json::array({{{"label", "port"}},
                                                                          {{"label", "pin"}}})}}})},
                 {"activeSignature", 0},
                 {"activeParameter", 1}}},
        EditingRow{"SemanticTokensMarkTheLinesAConditionLeavesOut",
                   "textDocument/semanticTokens/full", 1, "list", 0, json::object(), Result,
                   json{{"data", {9, 0, 4, 0, 0}}}},
        EditingRow{"PrepareRenameGivesTheName", "textDocument/prepareRename", 4, "work", 1,
                   json::object(), Result,
                   json{{"range", Range(3, 14, 18)}, {"placeholder", "work"}}},
        EditingRow{"PrepareRenameRefusesARegisterOfTheProcessorHeader",
                   "textDocument/prepareRename", 6, "LATB", 0, json::object(), Message,
                   "LATB is defined in p18f452.inc, outside the workspace: it cannot be renamed"},
        EditingRow{"RenameRefusesANameTheAssemblerCannotRead", "textDocument/rename", 7, "COUNT", 0,
                   json{{"newName", "2x"}}, Message, "\"2x\" is no name the assembler reads"},
        EditingRow{"RenameChangesTheNameAcrossTheInclude", "textDocument/rename", 7, "COUNT", 0,
                   json{{"newName", "counter"}}, Edits,
                   json{{"defs.inc", {"0:0 counter"}}, {"main.asm", {"6:7 counter"}}}},
        EditingRow{"RenameChangesAMacroAndItsInvocation", "textDocument/rename", 6, "flash", 0,
                   json{{"newName", "blink"}}, Edits,
                   json{{"defs.inc", {"1:0 blink"}}, {"main.asm", {"5:5 blink"}}}}),
    [](const testing::TestParamInfo<EditingRow>& info) { return info.param.name; });

}  // namespace
}  // namespace plindo
