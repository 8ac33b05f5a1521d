// The stackcheck program in both dialects, through the real program: the MPASM source and its
// twin for the XC8 PIC Assembler, in two modules, each read as an MPLAB X project, give the
// same routines, calls, jumps and depths in every output and both analyses.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/cli_runner.h"
#include "tests/support/mplab_project_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_lines.h"

namespace plindo {
namespace {

using Json = nlohmann::json;

/// One dialect's copy of the example: its folder below the temporary one and the source
/// that holds the "program hierarchy" marker.
struct Twin {
  const char* folder;
  const char* marked;
};

constexpr Twin kMpasm{"mpasm", "main.asm"};
constexpr Twin kPicAs{"pic-as", "main.S"};

struct AnalysisCase {
  const char* name;
  const char* options;
};

const AnalysisCase kAnalyses[] = {{"Classic", ""}, {"Flow", "--flow"}};

/// Copies of both examples in a temporary folder, so that --update writes no source of the
/// tree. The MPASM example has no project of its own: it gets the one MPLAB X would write for
/// its single source. The standard include folder is an empty one for both, so neither
/// depends on installed processor headers.
class StackcheckTwinsTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string examples = std::string(PLINDO_EXAMPLES_DIR) + "/";
    for (const char* name : {"main.asm", "config.inc"}) {
      folder.Write(std::string("mpasm/") + name, ReadBytes(examples + "stackcheck/" + name));
    }
    folder.Write("mpasm/nbproject/configurations.xml",
                 MplabProjectXml({"main.asm"}, "MPASMWIN", ""));
    for (const char* name : {"main.S", "serial.S", "config.inc", "nbproject/configurations.xml"}) {
      folder.Write(std::string("pic-as/") + name, ReadBytes(examples + "stackcheck-picas/" + name));
    }
  }

  CliRun RunTwin(const Twin& twin, const std::string& options) {
    return RunCliBinary(options + " --include-dir " + standard.Path() + " --project " +
                        (folder / twin.folder));
  }

  std::string Marked(const Twin& twin) const {
    return folder / (std::string(twin.folder) + "/" + twin.marked);
  }

  TempFolder folder;
  TempFolder standard;
};

/// The twins through one analysis.
class StackcheckDialectsTest : public StackcheckTwinsTest,
                               public testing::WithParamInterface<AnalysisCase> {
 protected:
  CliRun Run(const Twin& twin, const std::string& options) {
    return RunTwin(twin, std::string(GetParam().options) + " " + options);
  }
};

TEST_P(StackcheckDialectsTest, TreesAreTheSame) {
  const CliRun mpasm = Run(kMpasm, "");
  const CliRun pic_as = Run(kPicAs, "");
  ASSERT_EQ(mpasm.exit_code, 0) << mpasm.err;
  // An anchor: two dialects that failed alike would agree.
  EXPECT_EQ(mpasm.out.rfind(WithTextLineEnds("; mainline\n;   init\n;     log_start\n"), 0), 0u)
      << mpasm.out;
  EXPECT_EQ(pic_as.exit_code, 0) << pic_as.err;
  EXPECT_EQ(pic_as.out, mpasm.out);
}

TEST_P(StackcheckDialectsTest, DotGraphsAreTheSame) {
  const CliRun mpasm = Run(kMpasm, "--format dot");
  const CliRun pic_as = Run(kPicAs, "--format dot");
  ASSERT_EQ(mpasm.exit_code, 0) << mpasm.err;
  EXPECT_NE(mpasm.out.find("[label=\"mainline\\n4\""), std::string::npos) << mpasm.out;
  EXPECT_EQ(pic_as.exit_code, 0) << pic_as.err;
  EXPECT_EQ(pic_as.out, mpasm.out);
}

/// The labels of pic-as's vector stubs, which MPASM's stubs after "org" do without.
const std::vector<std::string> kVectorLabels = {"resetVec", "hiIsrVec", "loIsrVec"};

/// The fields of a JSON result that do not name a file or a label only one twin has:
/// routines without their place.
Json WithoutPlaces(Json json) {
  for (const char* key : {"file", "warnings", "unreached"}) json.erase(key);
  for (Json& routine : json.at("routines")) {
    routine.erase("file");
    routine.erase("line");
  }
  return json;
}

TEST_P(StackcheckDialectsTest, JsonHoldsTheSameRoutinesCallsJumpsAndDepths) {
  const CliRun mpasm = Run(kMpasm, "--format json");
  const CliRun pic_as = Run(kPicAs, "--format json");
  ASSERT_EQ(mpasm.exit_code, 0) << mpasm.err;
  ASSERT_EQ(pic_as.exit_code, 0) << pic_as.err;
  const Json mpasm_json = Json::parse(mpasm.out);
  const Json pic_as_json = Json::parse(pic_as.out);
  EXPECT_EQ(mpasm_json.at("worst_case").at("depth"), 8);
  EXPECT_EQ(mpasm_json.at("processor"), "PIC18F452");
  EXPECT_EQ(WithoutPlaces(pic_as_json), WithoutPlaces(mpasm_json));
  // No directive of the dialect is taken for an unknown instruction, and no call goes to a
  // routine defined nowhere: a warning can only be of a missing processor header.
  for (const Json& warning : pic_as_json.at("warnings")) {
    EXPECT_EQ(warning.at("kind"), "include") << warning.dump();
  }
  // Code that no root reaches can only be a vector's stub, named by its label.
  for (const Json& label : pic_as_json.at("unreached")) {
    EXPECT_NE(std::find(kVectorLabels.begin(), kVectorLabels.end(), label), kVectorLabels.end())
        << label;
  }
}

TEST_F(StackcheckTwinsTest, FlowRoutinesLieInTheModuleThatDefinesThem) {
  const CliRun run = RunTwin(kPicAs, "--flow --format json");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string main = folder / "pic-as/main.S";
  const std::string serial = folder / "pic-as/serial.S";
  const Json json = Json::parse(run.out);
  for (const Json& routine : json.at("routines")) {
    const std::string name = routine.at("name");
    const bool in_serial =
        name == "long_delay" || name == "delay" || name == "send_byte" || name == "log_start";
    EXPECT_EQ(routine.at("file"), in_serial ? serial : main) << name;
    EXPECT_GT(routine.at("line"), 0) << name;
  }
}

TEST_P(StackcheckDialectsTest, UpdateWritesTheSameBlockAndCheckAgrees) {
  std::vector<std::string> blocks;
  for (const Twin& twin : {kMpasm, kPicAs}) {
    SCOPED_TRACE(twin.folder);
    const std::string before = ReadBytes(Marked(twin));
    EXPECT_EQ(Run(twin, "--check").exit_code, 4);
    EXPECT_EQ(ReadBytes(Marked(twin)), before) << "--check wrote the source";
    const CliRun update = Run(twin, "--update");
    ASSERT_EQ(update.exit_code, 0) << update.err;
    const CliRun check = Run(twin, "--check");
    EXPECT_EQ(check.exit_code, 0) << check.out;
    EXPECT_EQ(check.out, "");
    // Both sources open with the marker line: the block follows it, and the rest of the
    // source is kept as it was.
    const std::string after = ReadBytes(Marked(twin));
    const std::size_t marker_end = before.find('\n') + 1;
    ASSERT_GT(after.size(), before.size());
    const std::size_t block_size = after.size() - before.size();
    EXPECT_EQ(after.substr(0, marker_end) + after.substr(marker_end + block_size), before);
    blocks.push_back(after.substr(marker_end, block_size));
  }
  EXPECT_EQ(blocks[1], blocks[0]);
}

struct StackLimitRow {
  const char* limit;
  int exit_code;
};

TEST_P(StackcheckDialectsTest, StackLimitsEndTheSame) {
  for (const StackLimitRow& row : {StackLimitRow{"auto", 0}, StackLimitRow{"7", 5}}) {
    SCOPED_TRACE(row.limit);
    const CliRun mpasm = Run(kMpasm, std::string("--max-stack ") + row.limit);
    const CliRun pic_as = Run(kPicAs, std::string("--max-stack ") + row.limit);
    EXPECT_EQ(mpasm.exit_code, row.exit_code) << mpasm.err;
    EXPECT_EQ(pic_as.exit_code, row.exit_code) << pic_as.err;
    EXPECT_EQ(pic_as.out, mpasm.out);
    // The message names the source, then says the same of both.
    const std::string said = "the worst case 8 passes the stack limit of 7: mainline -> init";
    EXPECT_EQ(mpasm.err.find(said) != std::string::npos, row.exit_code == 5) << mpasm.err;
    EXPECT_EQ(pic_as.err.find(said) != std::string::npos, row.exit_code == 5) << pic_as.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Analyses, StackcheckDialectsTest, testing::ValuesIn(kAnalyses),
                         [](const testing::TestParamInfo<AnalysisCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace plindo
