#include "engine/flow/flow_roots.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/output/call_graph_view.h"
#include "tests/support/analysis_fixture.h"

namespace plindo {
namespace {

struct RootsRow {
  const char* name;
  const char* processor;
  std::string source;        // main.asm
  std::string roots;         // "main start; interrupt-low low", each by its label or line
  std::string warning = "";  // the first warning's text, "" for none
};

class FlowRootsTest : public testing::TestWithParam<RootsRow> {};

TEST_P(FlowRootsTest, SpecialLabelsElseTheVectorsCode) {
  const RootsRow& row = GetParam();
  AnalysisFixture fixture;
  fixture.settings.sProcessor = row.processor;
  fixture.folder.Write("main.asm", row.source);
  const FlowProgram program = ReadFlowProgram(fixture.ctx, fixture.folder / "main.asm");
  const FlowSteps steps(fixture.ctx, program);
  std::string roots;
  for (const RootStatement& root : FindRoots(fixture.ctx, program, steps)) {
    const FlowStatement& s = program.statements[root.statement];
    roots += (roots.empty() ? "" : "; ") + std::string(RootKindName(root.kind)) + " " +
             (s.kind == FlowStatement::Kind::kLabel ? std::string(s.Name())
                                                    : "line " + std::to_string(s.line));
  }
  EXPECT_EQ(roots, row.roots);
  EXPECT_EQ(fixture.ctx.warnings.empty() ? "" : fixture.ctx.warnings.front().message, row.warning);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FlowRootsTest,
    testing::Values(
        RootsRow{"SpecialLabels", "18f452",
                 "mainline\treturn\nlopriisr\tretfie\nhipriisr\tretfie\n",
                 "main mainline; interrupt-low lopriisr; interrupt-high hipriisr"},
        RootsRow{"UnlabelledCodeAtTheVector", "16f84a",
                 "\torg 0\n\tgoto start\n\torg 4\n\tretfie\nstart\treturn\n",
                 "main start; interrupt line 4",
                 "main label mainline not found; the reset vector's target is used"},
        RootsRow{"ALabelBeforeAnOrgGivesWayToTheVectorsCode", "18f452",
                 "mainline\n\torg 0\n\tgoto start\nstart\treturn\n", "main start",
                 "label mainline names no code (an org follows it); the code at 0x0000 is used"},
        RootsRow{"NoMainRoutine", "18f452", "a\treturn\n", "", "main label mainline not found"}),
    [](const testing::TestParamInfo<RootsRow>& info) { return info.param.name; });

}  // namespace
}  // namespace plindo
