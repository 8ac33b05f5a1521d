#include "engine/output/call_graph_view.h"

#include <gtest/gtest.h>

#include "tests/support/analysis_fixture.h"

namespace plindo {
namespace {

const char kProgram[] =
    "mainline\tcall\ta\n\tbra\tmainline\na\tcall\tb\n\treturn\nb\treturn\n"
    "lopriisr\tcall\tb\n\tretfie\nhipriisr\tretfie\n";

RunResult RunOn(AnalysisFixture& fixture, bool flow) {
  fixture.settings.bFlowAnalysis = flow;
  fixture.settings.bAutoUpdate = false;
  fixture.folder.Write("main.asm", kProgram);
  return fixture.Run("main.asm");
}

TEST(CallGraphViewTest, TheClassicStackLineTakesTheDepthsOfTheTree) {
  AnalysisFixture fixture;
  const RunResult result = RunOn(fixture, false);
  const CallGraphView view = ViewOf(result, fixture.folder / "main.asm");
  EXPECT_EQ(view.stack_line,
            "Stack: mainline 2, lopriisr 1, hipriisr 0; worst case 2 + 1 + 1 + 1 + 0 = 5 of 31 "
            "(no processor named, PIC18 assumed)");
  EXPECT_FALSE(view.worst.OverLimit());
  // The classic tree has no stack line of its own.
  EXPECT_TRUE(result.hierarchy.notes.empty());
}

TEST(CallGraphViewTest, TheFlowStackLineIsTheOneAfterTheTree) {
  AnalysisFixture fixture;
  fixture.settings.sProcessor = "10f200";
  const RunResult result = RunOn(fixture, true);
  const CallGraphView view = ViewOf(result, fixture.folder / "main.asm");
  ASSERT_EQ(result.hierarchy.notes.size(), 1u);
  EXPECT_EQ(view.stack_line, result.hierarchy.notes.front());
  EXPECT_NE(view.stack_line.find("of 2 (PIC10F200): over the limit"), std::string::npos)
      << view.stack_line;
  EXPECT_TRUE(view.worst.OverLimit());
}

}  // namespace
}  // namespace plindo
