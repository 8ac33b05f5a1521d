// After the block update, the lines a run reports are those of the file as written.
#include "engine/run/written_lines.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/output/call_graph_view.h"
#include "tests/support/analysis_fixture.h"

namespace plindo {
namespace {

/// The number of the first line of `text` that starts with `start`; 0 when none does.
int64_t LineStarting(const std::string& text, const std::string& start) {
  // Lines are split on LF only, so callers turn CR and CR LF into LF first; numbering starts at 1.
  std::istringstream lines(text);
  std::string line;
  for (int64_t number = 1; std::getline(lines, line); ++number) {
    if (line.starts_with(start)) return number;
  }
  return 0;
}

// old_block goes between the marker and the code, so the update must replace it; line_end takes
// the place of every LF of the source.
struct WrittenCase {
  const char* name;
  bool flow;
  std::string old_block;  // what an earlier run left after the marker
  std::string line_end;
};

class WrittenLinesTest : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenLinesTest, RoutinesAndWarningsNameTheLinesAsWritten) {
  const WrittenCase& c = GetParam();
  AnalysisFixture fixture;
  fixture.settings.bFlowAnalysis = c.flow;
  fixture.settings.bAutoUpdate = true;
  std::string source = "; program hierarchy\n" + c.old_block +
                       "\tlist p=18f452\nmainline\tcall\ta\n\tbra\tmainline\n"
                       "\tinclude\tmissing.inc\na\treturn\n";
  // Each LF is replaced by line_end and the search goes on past it, so the LF inside CR LF is not
  // found again: for CR LF written at 10, the next search starts at 12.
  for (std::size_t at = 0; (at = source.find('\n', at)) != std::string::npos;
       at += c.line_end.size()) {
    source.replace(at, 1, c.line_end);
  }
  fixture.folder.Write("main.asm", source);

  const RunResult result = fixture.Run("main.asm");

  ASSERT_EQ(result.outcome, RunOutcome::kUpdated);
  ASSERT_FALSE(result.unchanged);
  std::string written = fixture.folder.Read("main.asm");
  // Each CR becomes LF and a following LF is dropped, so CR, LF and CR LF files all count lines
  // alike.
  for (std::size_t at = 0; (at = written.find('\r', at)) != std::string::npos;) {
    written[at] = '\n';
    if (at + 1 < written.size() && written[at + 1] == '\n') written.erase(at + 1, 1);
  }
  const std::string chosen = fixture.folder / "main.asm";
  bool warned = false;
  for (const Warning& warning : result.warnings) {
    if (warning.kind != "include") continue;
    warned = true;
    // The include warning must name the line where the include sits after the block was rewritten,
    // not where it sat before.
    EXPECT_EQ(warning.line, LineStarting(written, "\tinclude\tmissing.inc"));
  }
  EXPECT_TRUE(warned);
  // Routine lines are checked only in the flow analysis, through the view built for the chosen
  // file.
  if (!c.flow) return;
  const CallGraphView view = ViewOf(result.hierarchy, result.processor, result.flow, chosen);
  for (const ViewRoutine& routine : view.routines) {
    // A routine's line is the one that starts with its name and a tab, as mainline and a are
    // written.
    EXPECT_EQ(routine.line, LineStarting(written, routine.name + "\t")) << routine.name;
  }
}

// Old blocks longer than, or starting like, the new one, and files with CR LF and CR line ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenLinesTest,
    ::testing::Values(WrittenCase{"ClassicNewBlock", false, "", "\n"},
                      WrittenCase{"FlowNewBlock", true, "", "\n"},
                      WrittenCase{"FlowLongerOldBlock", true,
                                  "; old\n;   one\n;   two\n;   three\n;   four\n;   five\n", "\n"},
                      WrittenCase{"FlowSameFirstLine", true, "; mainline\n;   b\n", "\n"},
                      WrittenCase{"FlowCrLf", true, "; x\n", "\r\n"},
                      WrittenCase{"FlowCr", true, "", "\r"}),
    [](const ::testing::TestParamInfo<WrittenCase>& info) { return info.param.name; });

}  // namespace
}  // namespace plindo
