// The outputs for tools and CI, through the real program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

class OutputsTest : public testing::Test {
 protected:
  CliRun Run(const std::string& options) {
    return RunCliBinary(options + " " + (folder / "main.asm"));
  }
  TempFolder folder;
};

TEST_F(OutputsTest, JsonOfTheFlowAnalysis) {
  folder.Write("main.asm", kProgram + " call gone\n");
  CliRun run = Run("--flow --format json");
  ASSERT_EQ(run.exit_code, 0) << run.err;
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
  EXPECT_EQ(json["unreached"], Json::array());
  ASSERT_EQ(json["warnings"].size(), 0u);
}

TEST_F(OutputsTest, JsonOfTheClassicAnalysisUsesTheDepthsOfTheTree) {
  folder.Write("main.asm", kProgram);
  CliRun run = Run("--format=json");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Json json = Json::parse(run.out);
  EXPECT_EQ(json["analysis"], "classic");
  EXPECT_EQ(json["processor"], nullptr);
  EXPECT_EQ(json["unreached"], nullptr);
  EXPECT_EQ(json["roots"][0]["depth"], 2);
  // The classic analysis keeps a loop back to the main label inside the main routine.
  EXPECT_EQ(json["routines"][0]["calls"], (Json{"a", "c", "b"}));
}

TEST_F(OutputsTest, DotMarksRootsAndJumpsAndStopsAtTheDepth) {
  folder.Write("main.asm", kProgram);
  CliRun run = Run("--flow --format dot");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("\"mainline\" [label=\"mainline\\n2\", shape=box"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"a\" -> \"c\" [style=dashed];"), std::string::npos) << run.out;
  CliRun shallow = Run("--flow --format dot --depth 1");
  EXPECT_EQ(shallow.out.find("\"b\""), std::string::npos) << shallow.out;
}

// --check compares and writes nothing: no file changed, no backup.
TEST_F(OutputsTest, CheckTellsAFreshAStaleAndAMissingBlock) {
  folder.Write("main.asm", kProgram);
  CliRun stale = Run("--check");
  EXPECT_EQ(stale.exit_code, 4);
  EXPECT_NE(stale.out.find("+;   a\n"), std::string::npos) << stale.out;
  EXPECT_EQ(folder.Read("main.asm"), kProgram);
  EXPECT_EQ(Run("--update").exit_code, 0);
  const std::string updated = folder.Read("main.asm");
  CliRun fresh = Run("--check");
  EXPECT_EQ(fresh.exit_code, 0) << fresh.err;
  EXPECT_EQ(fresh.out, "");
  folder.Write("main.asm", kProgram.substr(20));
  CliRun missing = Run("--check");
  EXPECT_EQ(missing.exit_code, 4);
  EXPECT_NE(missing.err.find("marker"), std::string::npos);
  EXPECT_EQ(folder.Read("main.000"), kProgram);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"main.000", "main.asm"}));
}

TEST_F(OutputsTest, MaxStackIsAGate) {
  folder.Write("main.asm", kProgram);
  struct Case {
    std::string limit;
    int exit_code;
  };
  for (const Case& c : {Case{"1", 5}, Case{"2", 0}, Case{"3", 0}, Case{"auto", 0}}) {
    CliRun run = Run("--flow --max-stack " + c.limit);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.limit;
    EXPECT_NE(run.out.find("; Stack:"), std::string::npos);  // the normal output comes first
    if (c.exit_code == 5) {
      EXPECT_NE(run.err.find("mainline -> a -> b"), std::string::npos) << run.err;
    }
  }
  folder.Write("main.asm", " list p=18f452\nmainline call r\n goto mainline\nr call r\n return\n");
  CliRun recursion = Run("--flow --max-stack auto");
  EXPECT_EQ(recursion.exit_code, 5);
  EXPECT_NE(recursion.err.find("unbounded"), std::string::npos) << recursion.err;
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
