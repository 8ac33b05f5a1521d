/*
 * Runs the whole analysis on a call chain three deep under mainline, then checks the stack line of
 * the resulting CallGraphView for each way of naming a processor. In the expected lines the name
 * comes from a list p= or processor directive in either case, from an included header, from a line
 * in an included file, or from the processor setting, which wins over the source. Within the
 * source, the first name given wins over a later one. An unknown name, a name inside a comment, or
 * no name gives a line that assumes PIC18 with a limit of 31.
 */
#include "engine/classic/named_processor.h"

#include <gtest/gtest.h>

#include "engine/output/call_graph_view.h"
#include "tests/support/analysis_fixture.h"

namespace plindo {
namespace {

// Three calls deep: over the two levels of a baseline part, within any other's.
const char kProgram[] =
    "mainline\tcall\ta\n\tgoto\tmainline\na\tcall\tb\n\treturn\nb\tcall\tc\n\treturn\n"
    "c\treturn\n";

struct NamingCase {
  const char* how;
  std::string head;       // lines before the program in main.asm
  std::string include;    // the text of config.inc, which the head may include
  std::string processor;  // --processor or the project's device
  std::string expected_line;
};

class NamedProcessorTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(NamedProcessorTest, TheClassicStackLineNamesIt) {
  const NamingCase& c = GetParam();
  AnalysisFixture fixture;
  fixture.settings.bAutoUpdate = false;
  fixture.settings.sProcessor = c.processor;
  // p10f200.inc exists so that the header case has a file to include. config.inc is written in
  // every case and is empty when unused.
  fixture.folder.Write("p10f200.inc", "\tnolist\n");
  fixture.folder.Write("config.inc", c.include);
  fixture.folder.Write("main.asm", c.head + kProgram);
  const RunResult result = fixture.Run("main.asm");
  ASSERT_EQ(result.outcome, RunOutcome::kTextOut);
  const CallGraphView view =
      ViewOf(result.hierarchy, result.processor, result.flow, fixture.folder / "main.asm");
  EXPECT_EQ(view.stack_line, c.expected_line);
  // The view holds a processor exactly when the line does not say that no processor was named.
  EXPECT_EQ(view.processor.has_value(), c.expected_line.find("no processor") == std::string::npos);
}

// mainline reaches c through a and b, which is three calls, beyond the limit of 2 shown for
// PIC10F200.
const std::string kBaseline = "Stack: mainline 3; worst case 3 of 2 (PIC10F200): over the limit";
const std::string kNone =
    "Stack: mainline 3; worst case 3 of 31 (no processor named, PIC18 assumed)";

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedProcessorTest,
    ::testing::Values(NamingCase{"list", "\tlist\tp=10f200, r=dec\n", "", "", kBaseline},
                      NamingCase{"upper case", "\tLIST\tP=10F200\n", "", "", kBaseline},
                      NamingCase{"processor", "\tprocessor\t10f200\n", "", "", kBaseline},
                      NamingCase{"header", "\t#include <p10f200.inc>\n", "", "", kBaseline},
                      NamingCase{"in an include", "\tinclude \"config.inc\"\n", "\tlist p=10f200\n",
                                 "", kBaseline},
                      NamingCase{"option", "", "", "10f200", kBaseline},
                      NamingCase{"option first", "\tlist p=18f452\n", "", "10f200", kBaseline},
                      NamingCase{"first named", "\tlist p=10f200\n\tprocessor 16f84a\n", "", "",
                                 kBaseline},
                      NamingCase{"PIC16", "\tlist p=16f84a\n", "", "",
                                 "Stack: mainline 3; worst case 3 of 8 (PIC16F84A)"},
                      NamingCase{"unknown name", "\tlist p=99z1\n", "", "", kNone},
                      NamingCase{"in a comment", "; list p=10f200\n", "", "", kNone},
                      NamingCase{"none", "", "", "", kNone}),
    [](const ::testing::TestParamInfo<NamingCase>& info) {
      // Test names may hold only letters, digits and underscores, so the blanks in how are
      // replaced.
      std::string name = info.param.how;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace plindo
