// The outputs for tools on the example projects, through the real program: the JSON read
// back field by field, and the DOT picture rendered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/cli_runner.h"
#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

using Json = nlohmann::json;

struct RoutineRow {
  const char* name;
  int line;  // 0 where the analysis does not know it
  std::vector<std::string> calls;
  std::vector<std::string> jumps;
  int depth;
};

struct EntryRow {
  const char* name;
  int level;
  bool jump;
};

struct ExampleCase {
  const char* name;
  const char* example;  // its folder in examples/
  std::vector<std::string> files;
  const char* options;
  Json expected;  // every field but those that name the temporary folder
  std::vector<RoutineRow> routines;
  std::vector<EntryRow> hierarchy;
  int include_line;  // where the processor header is included
};

// blinky, classic analysis: the depths are those of the tree, and the routines have no file
// or line. mainline calls delay_long and delay_ms through the macro slow_flash.
const ExampleCase kBlinky{
    "BlinkyClassic",
    "blinky",
    {"main.asm", "macros.inc"},
    "",
    {{"analysis", "classic"},
     {"processor", "PIC18F452"},
     {"stack_limit", 31},
     {"roots",
      {{{"kind", "main"},
        {"name", "mainline"},
        {"depth", 3},
        {"bounded", true},
        {"path", {"mainline", "poll_button", "delay_ms", "delay_1ms"}}},
       {{"kind", "interrupt-low"},
        {"name", "lopriisr"},
        {"depth", 1},
        {"bounded", true},
        {"path", {"lopriisr", "echo_byte"}}},
       {{"kind", "interrupt-high"},
        {"name", "hipriisr"},
        {"depth", 1},
        {"bounded", true},
        {"path", {"hipriisr", "reload_timer"}}}}},
     {"worst_case", {{"depth", 7}, {"limit", 31}, {"terms", {3, 1, 1, 1, 1}}, {"bounded", true}}},
     {"unreached", nullptr}},
    {
        {"mainline", 0, {"init", "poll_button", "delay_long", "delay_ms"}, {}, 3},
        {"init", 0, {"init_timer", "init_uart"}, {}, 1},
        {"init_timer", 0, {}, {}, 0},
        {"init_uart", 0, {}, {}, 0},
        {"poll_button", 0, {"delay_ms"}, {}, 2},
        {"delay_ms", 0, {"delay_1ms"}, {}, 1},
        {"delay_1ms", 0, {}, {}, 0},
        {"delay_long", 0, {"delay_ms"}, {}, 2},
        {"lopriisr", 0, {"echo_byte"}, {}, 1},
        {"echo_byte", 0, {}, {}, 0},
        {"hipriisr", 0, {"reload_timer"}, {}, 1},
        {"reload_timer", 0, {}, {}, 0},
    },
    {{"mainline", 0, false},
     {"init", 1, false},
     {"init_timer", 2, false},
     {"init_uart", 2, false},
     {"poll_button", 1, false},
     {"delay_ms", 2, false},
     {"delay_1ms", 3, false},
     {"delay_long", 1, false},
     {"delay_ms", 2, false},
     {"delay_1ms", 3, false},
     {"delay_ms", 1, false},
     {"delay_1ms", 2, false},
     {"lopriisr", 0, false},
     {"echo_byte", 1, false},
     {"hipriisr", 0, false},
     {"reload_timer", 1, false}},
    10};

// stackcheck, flow analysis, worked out by hand from main.asm and config.inc. DEBUG_LOG is
// defined and LOG_LEVEL is 1, so init calls log_start. A routine starts at each root and
// each call target. cmd_led_on, cmd_led_off and cmd_blink are only jumped to, through the
// table after `addwf PCL`, so their code is dispatch's: the delay calls of cmd_blink are
// its calls, their `goto acknowledge` its tail jump. long_delay calls delay and then runs
// on into it. The loops of read_command, delay and send_byte stay inside them. Depth: the
// largest of 1 + each callee's depth and each jump target's depth.
const ExampleCase kStackcheck{
    "StackcheckFlow",
    "stackcheck",
    {"main.asm", "config.inc"},
    "--flow",
    {{"analysis", "flow"},
     {"processor", "PIC18F452"},
     {"stack_limit", 31},
     {"roots",
      {{{"kind", "main"},
        {"name", "mainline"},
        {"depth", 4},
        {"bounded", true},
        {"path", {"mainline", "init", "log_start", "long_delay", "delay"}}},
       {{"kind", "interrupt-low"},
        {"name", "lopriisr"},
        {"depth", 2},
        {"bounded", true},
        {"path", {"lopriisr", "acknowledge", "send_byte"}}},
       {{"kind", "interrupt-high"},
        {"name", "hipriisr"},
        {"depth", 0},
        {"bounded", true},
        {"path", {"hipriisr"}}}}},
     // 4 + (1 + 2) + (1 + 0): both interrupt levels on top of the mainline.
     {"worst_case", {{"depth", 8}, {"limit", 31}, {"terms", {4, 1, 2, 1, 0}}, {"bounded", true}}},
     {"unreached", Json::array()}},
    {
        // In the order the tree meets them; the depth as worked out beside each.
        {"mainline", 27, {"init", "read_command", "dispatch"}, {}, 4},  // 1 + init
        {"init", 34, {"log_start"}, {}, 3},                             // 1 + log_start
        {"log_start", 101, {"send_byte", "long_delay"}, {}, 2},         // 1 + long_delay
        {"send_byte", 94, {}, {}, 0},
        {"long_delay", 85, {"delay"}, {"delay"}, 1},  // 1 + delay, then delay itself
        {"delay", 87, {}, {}, 0},
        {"read_command", 45, {}, {}, 0},
        {"dispatch", 55, {"delay"}, {"acknowledge"}, 1},  // 1 + delay; acknowledge's 1
        {"acknowledge", 79, {"send_byte"}, {}, 1},        // 1 + send_byte
        {"lopriisr", 115, {"acknowledge"}, {}, 2},        // 1 + acknowledge
        {"hipriisr", 109, {}, {}, 0},
    },
    {{"mainline", 0, false},
     {"init", 1, false},
     {"log_start", 2, false},
     {"send_byte", 3, false},
     {"long_delay", 3, false},
     {"delay", 4, false},
     {"delay", 4, true},
     {"read_command", 1, false},
     {"dispatch", 1, false},
     {"acknowledge", 2, true},
     {"send_byte", 3, false},
     {"delay", 2, false},
     {"lopriisr", 0, false},
     {"acknowledge", 1, false},
     {"send_byte", 2, false},
     {"hipriisr", 0, false}},
    12};

/// Each field of `expected` in `actual`, objects and lists of objects field by field; a field
/// added to the output later changes nothing.
void ExpectFields(const Json& actual, const Json& expected, const std::string& where) {
  for (const auto& [key, value] : expected.items()) {
    const std::string at = where + "." + key;
    ASSERT_TRUE(actual.contains(key)) << at;
    const Json& found = actual.at(key);
    if (value.is_object()) {
      ExpectFields(found, value, at);
    } else if (value.is_array() && !value.empty() && value.front().is_object()) {
      ASSERT_EQ(found.size(), value.size()) << at;
      for (std::size_t i = 0; i < value.size(); ++i) {
        ExpectFields(found[i], value[i], at + "[" + std::to_string(i) + "]");
      }
    } else {
      EXPECT_EQ(found, value) << at;
    }
  }
}

/// The example copied to a temporary folder, so that no test can change the source tree. The
/// standard include folder is an empty one: the processor header is missing, which gives
/// the run a warning to read back and needs no gputils.
class ExampleOutputsTest : public testing::TestWithParam<ExampleCase> {
 protected:
  void SetUp() override {
    const std::string source = std::string(PLINDO_EXAMPLES_DIR) + "/" + GetParam().example + "/";
    for (const std::string& name : GetParam().files) folder.Write(name, ReadBytes(source + name));
  }

  CliRun Run(const std::string& options) {
    return RunCliBinary(std::string(GetParam().options) + " " + options + " --include-dir " +
                        standard.Path() + " " + (folder / "main.asm"));
  }

  /// What the JSON holds beside the fields of the case: the names of the temporary folder.
  Json Expected() const {
    const ExampleCase& example = GetParam();
    const std::string file = folder / "main.asm";
    Json expected = example.expected;
    expected["file"] = file;
    expected["routines"] = Json::array();
    for (const RoutineRow& row : example.routines) {
      expected["routines"].push_back({{"name", row.name},
                                      {"file", row.line > 0 ? Json(file) : Json(nullptr)},
                                      {"line", row.line > 0 ? Json(row.line) : Json(nullptr)},
                                      {"calls", row.calls},
                                      {"jumps", row.jumps},
                                      {"depth", row.depth},
                                      {"bounded", true}});
    }
    expected["hierarchy"] = Json::array();
    for (const EntryRow& row : example.hierarchy) {
      expected["hierarchy"].push_back(
          {{"name", row.name}, {"level", row.level}, {"jump", row.jump}});
    }
    expected["warnings"] = {{{"kind", "include"},
                             {"file", file},
                             {"line", example.include_line},
                             {"message", "include <p18f452.inc> was found nowhere; skipped"}}};
    return expected;
  }

  TempFolder folder;
  TempFolder standard;
};

TEST_P(ExampleOutputsTest, JsonHoldsEveryFieldAsWorkedOutByHand) {
  const CliRun run = Run("--format json");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Json json = Json::parse(run.out);
  ExpectFields(json, Expected(), GetParam().name);
}

TEST_P(ExampleOutputsTest, DotRendersTheGraph) {
  const CliRun run = Run("--format dot");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find(" [label=\"lopriisr\\n"), std::string::npos) << run.out;
  if (std::system("command -v dot >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dot";
  folder.Write("graph.dot", run.out);
  const std::string command = "dot -Tsvg " + (folder / "graph.dot") + " -o " + (folder / "g.svg");
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(folder.Read("g.svg").find("<svg"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleOutputsTest, testing::Values(kBlinky, kStackcheck),
                         [](const testing::TestParamInfo<ExampleCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace plindo
