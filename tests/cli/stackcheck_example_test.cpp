// The example written for the flow analysis, through the real program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/cli_runner.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_lines.h"

namespace plindo {
namespace {

// Mainline's 4 traces init -> log_start -> long_delay -> delay; a goto is listed at the depth of
// the routine it leaves, and the worst case adds up the parts shown to 8 of 31.
const char kFlowHierarchy[] =
    "; mainline\n;   init\n;     log_start\n;       send_byte\n;       long_delay\n"
    ";         delay\n;         goto delay\n;   read_command\n;   dispatch\n;     goto "
    "acknowledge\n"
    ";       send_byte\n;     delay\n; lopriisr\n;   acknowledge\n;     send_byte\n; hipriisr\n"
    "; Stack: mainline 4, lopriisr 2, hipriisr 0; worst case 4 + 1 + 2 + 1 + 0 = 8 of 31 "
    "(PIC18F452)\n";

class StackcheckTest : public testing::Test {
 protected:
  // The test is skipped unless gputils' p18f452.inc exists, and the example files are copied so
  // that nothing writes into the source tree.
  void SetUp() override {
    if (!std::filesystem::exists(std::string(kHeaders) + "p18f452.inc")) {
      GTEST_SKIP() << "gputils' processor headers are not installed";
    }
    for (const char* name : {"main.asm", "config.inc"}) {
      folder.Write(name, ReadBytes(std::string(PLINDO_EXAMPLES_DIR) + "/stackcheck/" + name));
    }
  }

  static constexpr const char* kHeaders = "/usr/share/gputils/header/";
  TempFolder folder;
};

TEST_F(StackcheckTest, FlowAnalysisGivesTheTreeAndTheStackLine) {
  CliRun run =
      RunCliBinary(std::string("--flow --include-dir ") + kHeaders + " " + (folder / "main.asm"));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, WithTextLineEnds(kFlowHierarchy));
  EXPECT_EQ(run.err, "");
}

// Runs gpasm inside the copy, keeps its output in gpasm.log for the failure message, and expects
// main.hex.
TEST_F(StackcheckTest, AssemblesWithGpasm) {
  if (std::system("command -v gpasm >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "gpasm is not installed; the example was not assembled";
  }
  const std::string command = "cd " + folder.Path() + " && gpasm -q main.asm >gpasm.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << folder.Read("gpasm.log");
  EXPECT_TRUE(folder.Has("main.hex"));
}

}  // namespace
}  // namespace plindo
