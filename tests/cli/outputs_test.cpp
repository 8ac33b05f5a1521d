// The outputs for tools and CI, through the real program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/cli_runner.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_lines.h"

namespace plindo {
namespace {

using Json = nlohmann::json;

const std::string kProgram =
    "; program hierarchy\n list p=16f877a\nmainline call a\n call c\n goto mainline\n"
    "a call b\n goto c\nb return\nc return\n";

// Two and three calls deep on a part with two stack levels.
const std::string kTwoDeep =
    " list p=10f200\nmainline call r1\n goto mainline\nr1 call r2\n retlw 0\nr2 retlw 0\n";
const std::string kThreeDeep =
    " list p=10f200\nmainline call r1\n goto mainline\nr1 call r2\n retlw 0\n"
    "r2 call r3\n retlw 0\nr3 retlw 0\n";

class OutputsTest : public testing::Test {
 protected:
  CliRun Run(const std::string& options) {
    return RunCliBinary(options + " " + (folder / "main.asm"));
  }
  /// The flow analysis's JSON of main.asm holding `source`.
  Json FlowJson(const std::string& source) {
    folder.Write("main.asm", source);
    CliRun run = Run("--flow --format json");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return Json::parse(run.out);
  }
  TempFolder folder;
};

TEST_F(OutputsTest, JsonOfTheFlowAnalysis) {
  // After the last return: code that nothing reaches, and a label of such code.
  folder.Write("main.asm", kProgram + " call gone\nspare call b\n return\n");
  CliRun run = Run("--flow --format json");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with(WithTextLineEnds("{\n  \"file\""))) << run.out;
  const Json json = Json::parse(run.out);
  EXPECT_EQ(json["analysis"], "flow");
  EXPECT_EQ(json["processor"], "PIC16F877A");
  EXPECT_EQ(json["stack_limit"], 8);
  ASSERT_EQ(json["roots"].size(), 1u);
  EXPECT_EQ(json["roots"][0]["kind"], "main");
  EXPECT_EQ(json["roots"][0]["depth"], 2);
  EXPECT_EQ(json["roots"][0]["path"], (Json{"mainline", "a", "b"}));
  EXPECT_EQ(json["worst_case"]["depth"], 2);
  EXPECT_EQ(json["worst_case"]["bounded"], true);
  ASSERT_EQ(json["routines"].size(), 4u);
  const Json& a = json["routines"][1];
  EXPECT_EQ(a["name"], "a");
  EXPECT_EQ(a["line"], 6);
  EXPECT_EQ(a["calls"], (Json{"b"}));
  EXPECT_EQ(a["jumps"], (Json{"c"}));
  EXPECT_EQ(a["depth"], 1);
  EXPECT_EQ(json["hierarchy"][0], (Json{{"name", "mainline"}, {"level", 0}, {"jump", false}}));
  EXPECT_EQ(json["unreached"], Json::array({"spare"}));
  ASSERT_EQ(json["warnings"].size(), 0u);
}

// b's subtree stands in full below a, which runs on into it: the second b is marked, its
// name stays the routine's.
TEST_F(OutputsTest, JsonMarksAnEntryShownAbove) {
  const Json json = FlowJson(
      " list p=18f452\nmainline call a\n call b\n bra mainline\n"
      "a call x\nb call y\n return\nx return\ny return\n");
  ASSERT_EQ(json["hierarchy"].size(), 6u);
  EXPECT_EQ(json["hierarchy"][3], (Json{{"name", "b"}, {"level", 2}, {"jump", true}}));
  EXPECT_EQ(json["hierarchy"][5],
            (Json{{"name", "b"}, {"level", 1}, {"jump", false}, {"see_above", true}}));
  EXPECT_EQ(json["routines"].size(), 5u);
}

// The example of a module read alone: its figure is a lower bound in JSON and at the gate.
TEST_F(OutputsTest, AModuleAloneGivesALowerBound) {
  folder.Write("main.asm", ReadBytes(std::string(PLINDO_EXAMPLES_DIR) + "/one-module/main.asm"));
  CliRun run = Run("--flow --format json --max-stack auto");
  EXPECT_EQ(run.exit_code, 6) << run.err;
  const Json json = Json::parse(run.out);
  EXPECT_EQ(json["worst_case"]["depth"], 2);
  EXPECT_EQ(json["worst_case"]["lower_bound"], true);
  EXPECT_EQ(json["worst_case"]["reasons"],
            (Json{"2 calls of routines defined nowhere (scheduler, uart_put)"}));
  EXPECT_NE(run.err.find("main.asm: the worst case is at least 2, which cannot be shown within "
                         "the stack limit of 31: 2 calls of routines defined nowhere"),
            std::string::npos)
      << run.err;
}

// The same module with the depths of the others stated: a figure given those statements,
// each listed with the calls it was used for.
TEST_F(OutputsTest, AModuleWithItsCalleesStatedPassesTheGate) {
  folder.Write("main.asm", ReadBytes(std::string(PLINDO_EXAMPLES_DIR) + "/one-module/main.asm"));
  CliRun run =
      Run("--flow --format json --max-stack auto --assume scheduler=3 "
          "--assume=uart_put=1 --no-return never");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const Json json = Json::parse(run.out);
  EXPECT_EQ(json["worst_case"]["depth"], 4);
  EXPECT_EQ(json["worst_case"]["lower_bound"], false);
  EXPECT_EQ(json["worst_case"]["given"], true);
  const Json& assumptions = json["worst_case"]["assumptions"];
  ASSERT_EQ(assumptions.size(), 3u);
  EXPECT_EQ(assumptions[0]["name"], "scheduler");
  EXPECT_EQ(assumptions[0]["depth"], 3);
  EXPECT_EQ(assumptions[0]["source"], "--assume");
  ASSERT_EQ(assumptions[0]["uses"].size(), 1u);
  EXPECT_EQ(assumptions[0]["uses"][0]["line"], 14);
  EXPECT_EQ(assumptions[2]["no_return"], true);
  EXPECT_EQ(assumptions[2]["uses"], Json::array());
  CliRun tree = Run("--flow --assume scheduler=3 --assume uart_put=1");
  EXPECT_NE(tree.out.find("worst case 4 of 31 (PIC18F452) given scheduler depth 3 (--assume), "
                          "uart_put depth 1 (--assume)"),
            std::string::npos)
      << tree.out;
  EXPECT_NE(tree.out.find("; Given: uart_put depth 1 (--assume), for 1 call: main.asm:19"),
            std::string::npos)
      << tree.out;
}

TEST_F(OutputsTest, JsonOfTheClassicAnalysisUsesTheDepthsOfTheTree) {
  folder.Write("main.asm", kProgram);
  CliRun run = Run("--format=json");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Json json = Json::parse(run.out);
  EXPECT_EQ(json["analysis"], "classic");
  EXPECT_EQ(json["processor"], "PIC16F877A");
  EXPECT_EQ(json["stack_limit"], 8);
  EXPECT_EQ(json["unreached"], nullptr);
  EXPECT_EQ(json["roots"][0]["depth"], 2);
  // The classic analysis keeps a loop back to the main label inside the main routine.
  EXPECT_EQ(json["routines"][0]["calls"], (Json{"a", "c", "b"}));
}

struct LimitCase {
  const char* name;
  std::string options;
  const std::string* source;
  int depth;
  int exit_code;  // of --max-stack auto
};

class JsonLimitTest : public OutputsTest, public testing::WithParamInterface<LimitCase> {};

// The gate's verdict leaves the JSON whole, with the figures it was taken from.
TEST_P(JsonLimitTest, TheWorstCaseAgainstABaselinePartsTwoLevels) {
  folder.Write("main.asm", *GetParam().source);
  CliRun run = Run(GetParam().options + " --format json --max-stack auto");
  EXPECT_EQ(run.exit_code, GetParam().exit_code) << run.err;
  const Json json = Json::parse(run.out);
  EXPECT_EQ(json["stack_limit"], 2);
  EXPECT_EQ(json["worst_case"]["depth"], GetParam().depth);
  EXPECT_EQ(json["worst_case"]["bounded"], true);
  EXPECT_EQ(json["roots"][0]["path"].size(), static_cast<std::size_t>(GetParam().depth) + 1);
}

INSTANTIATE_TEST_SUITE_P(Limits, JsonLimitTest,
                         testing::Values(LimitCase{"ClassicAtTheLimit", "", &kTwoDeep, 2, 0},
                                         LimitCase{"ClassicOneOver", "", &kThreeDeep, 3, 5},
                                         LimitCase{"FlowAtTheLimit", "--flow", &kTwoDeep, 2, 0},
                                         LimitCase{"FlowOneOver", "--flow", &kThreeDeep, 3, 5}),
                         [](const testing::TestParamInfo<LimitCase>& info) {
                           return info.param.name;
                         });

TEST_F(OutputsTest, DotMarksRootsAndJumpsAndStopsAtTheDepth) {
  folder.Write("main.asm", kProgram);
  CliRun run = Run("--flow --format dot");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with(WithTextLineEnds("digraph program {\n"))) << run.out;
  EXPECT_NE(run.out.find("n0 [label=\"mainline\\n2\", shape=box"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("n1 -> n2 [style=dashed];"), std::string::npos) << run.out;
  CliRun shallow = Run("--flow --format dot --depth 1");
  EXPECT_EQ(shallow.out.find("label=\"b\\n"), std::string::npos) << shallow.out;
}

// A call a pic-as FNCALL line declares, where the code shows none, is an edge of its own kind.
TEST_F(OutputsTest, DeclaredCallsAreMarkedInJsonAndDot) {
  const Json json = FlowJson(
      "#include <xc.inc>\n  PROCESSOR 18F452\npsect code\nmainline:\n  call a\n"
      "  bra mainline\na:\n  return\nb:\n  return\n  FNCALL a,b\n");
  ASSERT_EQ(json["routines"].size(), 3u);
  EXPECT_EQ(json["routines"][1]["name"], "a");
  EXPECT_EQ(json["routines"][1]["calls"], Json::array());
  EXPECT_EQ(json["routines"][1]["declared"], (Json{"b"}));
  EXPECT_FALSE(json["routines"][0].contains("declared"));
  EXPECT_EQ(json["hierarchy"][2],
            (Json{{"name", "b"}, {"level", 2}, {"jump", false}, {"declared", true}}));
  EXPECT_EQ(json["worst_case"]["depth"], 2);
  CliRun dot = Run("--flow --format dot");
  ASSERT_EQ(dot.exit_code, 0) << dot.err;
  EXPECT_NE(dot.out.find("n1 -> n2 [style=dotted];"), std::string::npos) << dot.out;
}

const std::string kMarker = "; program hierarchy\n";
const std::string kChecked =
    " list p=18f452\nmainline call a\n return\na call b\n return\nb return\n";
const std::string kBlock = ";\n; mainline\n;   a\n;     b\n;\n";
const std::string kDiffHead = "--- main.asm\n+++ main.asm (after --update)\n";
const std::string kStale =
    "main.asm: the program hierarchy is stale; --update writes the new one\n";

std::string InCrLines(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = '\r';
  }
  return text;
}

struct CheckCase {
  const char* name;
  const char* options;
  std::string file;  // main.asm
  int exit_code;
  std::string diff;  // standard output, with LF line ends
  std::string err;   // standard error, with LF line ends
};

class CheckTest : public testing::TestWithParam<CheckCase> {};

// --check compares and writes nothing: the file keeps every byte, and no backup is made.
TEST_P(CheckTest, TellsWhetherTheBlockIsCurrentAndChangesNoFile) {
  TempFolder folder;
  folder.Write("main.asm", GetParam().file);
  CliRun run = RunCliBinary(std::string(GetParam().options) + " --check " + (folder / "main.asm"));
  EXPECT_EQ(run.exit_code, GetParam().exit_code);
  EXPECT_EQ(run.out, WithTextLineEnds(GetParam().diff));
  EXPECT_EQ(run.err, WithTextLineEnds(GetParam().err));
  EXPECT_EQ(folder.Read("main.asm"), GetParam().file);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"main.asm"});
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, CheckTest,
    testing::Values(
        CheckCase{"Fresh", "", kMarker + kBlock + kChecked, 0, "", ""},
        CheckCase{"Stale", "", kMarker + ";\n; mainline\n;   a\n;\n" + kChecked, 4,
                  kDiffHead +
                      "@@ -2,6 +2,7 @@\n ;\n ; mainline\n ;   a\n+;     b\n ;\n  list p=18f452\n"
                      " mainline call a\n",
                  kStale},
        // A file of any line end gives the diff in the printed text's own.
        CheckCase{
            "StaleInCrLines", "", InCrLines(kMarker + ";\n; mainline\n;   a\n;\n" + kChecked), 4,
            kDiffHead + "@@ -2,6 +2,7 @@\n ;\n ; mainline\n ;   a\n+;     b\n ;\n  list p=18f452\n"
                        " mainline call a\n",
            kStale},
        CheckCase{"MissingBlock", "", kMarker + kChecked, 4,
                  kDiffHead +
                      "@@ -1,4 +1,9 @@\n ; program hierarchy\n+;\n+; mainline\n+;   a\n+;     b\n"
                      "+;\n  list p=18f452\n mainline call a\n  return\n",
                  kStale},
        CheckCase{"TheClassicBlockIsStaleForTheFlowAnalysis", "--flow", kMarker + kBlock + kChecked,
                  4,
                  kDiffHead +
                      "@@ -3,6 +3,7 @@\n ; mainline\n ;   a\n ;     b\n"
                      "+; Stack: mainline 2; worst case 2 of 31 (PIC18F452)\n ;\n  list p=18f452\n"
                      " mainline call a\n",
                  kStale},
        CheckCase{"NoMarker", "", kChecked, 4, "",
                  "main.asm: no \"program hierarchy\" marker line, so no block to check\n"}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST_F(OutputsTest, MaxStackIsAGate) {
  const std::string deep =  // nine calls deep
      " list p=16f84a\nmainline call a1\n goto mainline\na1 call a2\n return\n"
      "a2 call a3\n return\na3 call a4\n return\na4 call a5\n return\na5 call a6\n return\n"
      "a6 call a7\n return\na7 call a8\n return\na8 call a9\n return\na9 return\n";
  const std::string recursion =
      " list p=18f452\nmainline call r\n goto mainline\nr call r\n return\n";
  const std::string unnamed = "mainline call a\n goto mainline\na return\n";
  const std::string elsewhere = " list p=18f452\nmainline call scheduler\n bra mainline\n";
  struct Case {
    std::string analysis;
    std::string source;
    std::string options;
    int exit_code;
    std::string said;  // on standard error
  };
  for (const Case& c : {
           Case{"--flow", kProgram, "--max-stack 1", 5, "mainline -> a -> b"},
           Case{"--flow", kProgram, "--max-stack 2", 0, ""},
           Case{"--flow", kProgram, "--max-stack auto", 0, ""},
           Case{"--flow", recursion, "--max-stack auto", 5, "unbounded"},
           Case{"", deep, "--max-stack auto", 5, "passes the stack limit of 8"},
           Case{"--flow", deep, "--max-stack auto", 5, "passes the stack limit of 8"},
           Case{"", deep, "--max-stack 9", 0, ""},
           // A baseline part's two levels: reached exactly, and passed by one.
           Case{"", kTwoDeep, "--max-stack auto", 0, ""},
           Case{"--flow", kTwoDeep, "--max-stack auto", 0, ""},
           Case{"", kThreeDeep, "--max-stack auto", 5, "passes the stack limit of 2"},
           Case{"--flow", kThreeDeep, "--max-stack auto", 5, "passes the stack limit of 2"},
           Case{"", unnamed, "--max-stack auto", 2, "--max-stack auto needs the processor"},
           Case{"--flow", unnamed, "--max-stack auto", 2, "--max-stack auto needs the processor"},
           Case{"", unnamed, "--processor 10f200 --max-stack auto", 0, ""},
           // Within the limit only as a lower bound: a callee is defined nowhere.
           Case{"--flow", elsewhere, "--max-stack auto", 6,
                "the worst case is at least 1, which cannot be shown within the stack limit of "
                "31: 1 call of a routine defined nowhere (scheduler)"},
           Case{"--flow", elsewhere, "--max-stack 0", 5, "passes the stack limit of 0"},
       }) {
    folder.Write("main.asm", c.source);
    CliRun run = Run(c.analysis + " " + c.options);
    const std::string what = c.analysis + " " + c.options + " on " + c.source.substr(0, 14);
    EXPECT_EQ(run.exit_code, c.exit_code) << what;
    EXPECT_NE(run.out.find("; mainline"), std::string::npos) << what;  // the tree comes first
    EXPECT_NE(run.err.find(c.said), std::string::npos) << what << ": " << run.err;
  }
}

TEST_F(OutputsTest, RootNamesAnyRoutineInAnyCase) {
  folder.Write("main.asm", kProgram);
  struct Case {
    std::string root;
    int exit_code;
    std::string out;  // found in the picture
    std::string err;
  };
  for (const Case& c : {
           Case{"mainline", 0, "n0 [label=\"mainline\\n2\", shape=box", ""},
           Case{"A", 0, "n0 [label=\"a\\n1\", shape=box", ""},
           Case{"mainloop", 2, "",
                "plindo-cli: --root mainloop: no routine has that name; did you mean mainline?"},
           Case{"zzz", 2, "", "plindo-cli: --root zzz: no routine has that name\n"},
       }) {
    for (const char* analysis : {"", "--flow "}) {
      CliRun run = Run(analysis + std::string("--format dot --root ") + c.root);
      EXPECT_EQ(run.exit_code, c.exit_code) << analysis << c.root << run.err;
      EXPECT_NE(run.out.find(c.out), std::string::npos) << analysis << c.root << run.out;
      EXPECT_NE(run.err.find(WithTextLineEnds(c.err)), std::string::npos) << run.err;
      if (c.root == "A") {
        EXPECT_EQ(run.out.find("mainline"), std::string::npos) << run.out;
      }
    }
  }
}

// Names that differ in letter case only are two routines; --root takes the one written as
// given before any other.
TEST_F(OutputsTest, RootPrefersTheNameWrittenExactly) {
  folder.Write("main.asm",
               "mainline\n\tcall\tdelay\n\tcall\tDelay\n\tgoto\tmainline\n"
               "delay\n\tcall\tinner\n\treturn\nDelay\n\treturn\ninner\n\treturn\n");
  for (const char* analysis : {"", "--flow "}) {
    for (const std::string root : {"delay", "Delay"}) {
      CliRun run = Run(analysis + std::string("--format dot --root ") + root);
      EXPECT_EQ(run.exit_code, 0) << analysis << root << run.err;
      EXPECT_NE(run.out.find("n0 [label=\"" + root + "\\n"), std::string::npos)
          << analysis << root << run.out;
      // Only delay calls inner.
      EXPECT_EQ(run.out.find("inner") != std::string::npos, root == "delay")
          << analysis << root << run.out;
    }
  }
}

// Recursion has no bound in either analysis, however shallow the tree that shows it.
TEST_F(OutputsTest, RecursionPassesNoStackLimit) {
  for (const std::string program :
       {" list p=18f452\nmainline call r\n goto mainline\nr call r\n return\n",
        "mainline call a\n goto mainline\na call b\n return\nb call a\n return\n"}) {
    folder.Write("main.asm", program);
    for (const std::string analysis : {"", "--flow"}) {
      CliRun gate = Run(analysis + " --max-stack 31");
      EXPECT_EQ(gate.exit_code, 5) << analysis << program;
      EXPECT_NE(gate.err.find("unbounded"), std::string::npos) << gate.err;
      CliRun json = Run(analysis + " --format json");
      ASSERT_EQ(json.exit_code, 0) << json.err;
      const Json parsed = Json::parse(json.out);
      EXPECT_EQ(parsed["worst_case"]["bounded"], false) << analysis << program;
      EXPECT_EQ(parsed["roots"][0]["bounded"], false) << analysis << program;
    }
  }
}

// Beside JSON or DOT the diff goes to standard error, so that standard output still parses.
TEST_F(OutputsTest, CheckWithJsonOrDotKeepsTheOutputWhole) {
  folder.Write("main.asm", kMarker + kChecked);
  for (const std::string format : {"json", "dot"}) {
    CliRun run = Run("--check --format " + format);
    EXPECT_EQ(run.exit_code, 4);
    if (format == "json") {
      EXPECT_EQ(Json::parse(run.out)["analysis"], "classic");
    } else {
      EXPECT_TRUE(run.out.ends_with(WithTextLineEnds("}\n"))) << run.out;
    }
    EXPECT_TRUE(run.err.starts_with(WithTextLineEnds(kDiffHead))) << run.err;
    EXPECT_TRUE(run.err.ends_with(WithTextLineEnds(kStale))) << run.err;
  }
}

TEST_F(OutputsTest, MainNotFoundNamesTheLabelAndLikelyEntryPoints) {
  folder.Write("main.asm", "start call a\n call b\n bra start\na return\nb call a\n return\n");
  for (const char* analysis : {"", "--flow"}) {
    CliRun run = Run(analysis);
    EXPECT_EQ(run.exit_code, 1) << analysis;
    EXPECT_NE(
        run.err.find("No label \"mainline\" was found; choose the main label with --main NAME"),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(WithTextLineEnds("Labels that look like entry points: start\n")),
              std::string::npos)
        << run.err;
  }
}

TEST_F(OutputsTest, BadValuesAreUsageErrors) {
  folder.Write("main.asm", kProgram);
  for (const char* options :
       {"--format xml", "--max-stack lots", "--depth -1", "--check --update"}) {
    EXPECT_EQ(Run(options).exit_code, 2) << options;
  }
}

}  // namespace
}  // namespace plindo
