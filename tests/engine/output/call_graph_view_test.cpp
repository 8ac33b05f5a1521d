#include "engine/output/call_graph_view.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/run/run_result.h"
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
  const CallGraphView view =
      ViewOf(result.hierarchy, result.processor, result.flow, fixture.folder / "main.asm");
  EXPECT_EQ(view.stack_line,
            "Stack: mainline 2, lopriisr 1, hipriisr 0; worst case 2 + 1 + 1 + 1 + 0 = 5 of 31 "
            "(no processor named, PIC18 assumed)");
  EXPECT_FALSE(VerdictOf(view.worst).Fails());
  // The classic tree has no stack line of its own.
  EXPECT_TRUE(result.hierarchy.notes.empty());
}

TEST(CallGraphViewTest, TheFlowStackLineIsTheOneAfterTheTree) {
  AnalysisFixture fixture;
  fixture.settings.sProcessor = "10f200";
  const RunResult result = RunOn(fixture, true);
  const CallGraphView view =
      ViewOf(result.hierarchy, result.processor, result.flow, fixture.folder / "main.asm");
  ASSERT_EQ(result.hierarchy.notes.size(), 1u);
  EXPECT_EQ(view.stack_line, result.hierarchy.notes.front());
  EXPECT_NE(view.stack_line.find("of 2 (PIC10F200): over the limit"), std::string::npos)
      << view.stack_line;
  EXPECT_TRUE(VerdictOf(view.worst).Fails());
}

/// A classic tree as the run makes it, entries in pre-order with their levels.
struct TreeRow {
  const char* label;
  std::vector<std::pair<const char*, int32_t>> entries;
  std::vector<std::size_t> roots;
  /// Each routine once, in the order the tree first meets it: name, depth, calls.
  std::vector<std::tuple<const char*, int, std::vector<std::string>>> routines;
  std::vector<std::vector<std::string>> paths;  // each root's deepest chain
};

class ClassicTreeTest : public ::testing::TestWithParam<TreeRow> {};

TEST_P(ClassicTreeTest, DepthsCallsAndChainsComeFromEachRoutinesFirstPlace) {
  const TreeRow& row = GetParam();
  Hierarchy hierarchy;
  for (const auto& [name, level] : row.entries) hierarchy.entries.push_back({name, level});
  for (std::size_t entry : row.roots) hierarchy.roots.push_back({RootKind::kMain, entry});
  const CallGraphView view = ViewOf(hierarchy, Processor(), std::nullopt, "main.asm");
  ASSERT_EQ(view.routines.size(), row.routines.size());
  for (std::size_t i = 0; i < row.routines.size(); ++i) {
    const auto& [name, depth, calls] = row.routines[i];
    EXPECT_EQ(view.routines[i].name, name);
    EXPECT_EQ(view.routines[i].depth, depth) << name;
    EXPECT_EQ(view.routines[i].calls, calls) << name;
  }
  ASSERT_EQ(view.roots.size(), row.paths.size());
  for (std::size_t i = 0; i < row.paths.size(); ++i) {
    EXPECT_EQ(view.roots[i].path, row.paths[i]);
    EXPECT_EQ(view.roots[i].depth, static_cast<int>(row.paths[i].size()) - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, ClassicTreeTest,
    ::testing::Values(
        TreeRow{"lone_root", {{"m", 0}}, {0}, {{"m", 0, {}}}, {{"m"}}},
        // A deep branch ends before a shallow sibling: the sibling is no child of the branch.
        TreeRow{
            "deep_then_shallow",
            {{"m", 0}, {"a", 1}, {"b", 2}, {"c", 3}, {"d", 1}},
            {0},
            {{"m", 3, {"a", "d"}}, {"a", 2, {"b"}}, {"b", 1, {"c"}}, {"c", 0, {}}, {"d", 0, {}}},
            {{"m", "a", "b", "c"}}},
        // Of two equally deep children the first leads the chain.
        TreeRow{
            "equal_depths",
            {{"m", 0}, {"a", 1}, {"x", 2}, {"b", 1}, {"y", 2}},
            {0},
            {{"m", 2, {"a", "b"}}, {"a", 1, {"x"}}, {"x", 0, {}}, {"b", 1, {"y"}}, {"y", 0, {}}},
            {{"m", "a", "x"}}},
        // A routine met again keeps what its first place shows; the second root's chain
        // stays within its own tree.
        TreeRow{"routine_met_again",
                {{"m", 0}, {"a", 1}, {"m2", 0}, {"b", 1}, {"a", 2}, {"c", 3}},
                {0, 2},
                {{"m", 1, {"a"}}, {"a", 0, {}}, {"m2", 3, {"b"}}, {"b", 2, {"a"}}, {"c", 0, {}}},
                {{"m", "a"}, {"m2", "b", "a", "c"}}}),
    [](const ::testing::TestParamInfo<TreeRow>& info) { return info.param.label; });

}  // namespace
}  // namespace plindo
