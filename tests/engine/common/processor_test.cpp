#include "engine/common/processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace plindo {
namespace {

/// A part's machine: the size of its words and where its code is entered.
struct MachineCase {
  const char* name;
  int word_bits;
  std::optional<int64_t> interrupt;
  std::optional<int64_t> interrupt_low;
  bool vector_table;
};

class ProcessorMachineTest : public testing::TestWithParam<MachineCase> {};

TEST_P(ProcessorMachineTest, ThePartsWordsAndVectors) {
  const Processor processor = ProcessorNamed(GetParam().name);
  EXPECT_EQ(processor.word_bits, GetParam().word_bits);
  EXPECT_EQ(processor.vectors.reset, 0);
  EXPECT_EQ(processor.vectors.interrupt, GetParam().interrupt);
  EXPECT_EQ(processor.vectors.interrupt_low, GetParam().interrupt_low);
  EXPECT_EQ(processor.vectors.vector_table, GetParam().vector_table);
}

INSTANTIATE_TEST_SUITE_P(Parts, ProcessorMachineTest,
                         testing::Values(MachineCase{"18f452", 16, 0x08, 0x18, false},
                                         MachineCase{"18f27k42", 16, 0x08, 0x18, true},
                                         MachineCase{"18lf47q43", 16, 0x08, 0x18, true},
                                         MachineCase{"18f26q10", 16, 0x08, 0x18, false},
                                         MachineCase{"18f25k22", 16, 0x08, 0x18, false},
                                         MachineCase{"unknown part", 16, 0x08, 0x18, false},
                                         MachineCase{"16f877a", 14, 0x04, std::nullopt, false},
                                         MachineCase{"16f1829", 14, 0x04, std::nullopt, false},
                                         MachineCase{"16f527", 12, 0x04, std::nullopt, false},
                                         MachineCase{"10f200", 12, std::nullopt, std::nullopt,
                                                     false}),
                         [](const testing::TestParamInfo<MachineCase>& info) {
                           std::string label;
                           for (const char c : std::string(info.param.name)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) label += c;
                           }
                           return label;
                         });

#ifndef _WIN32
/// The words that a command of gputils' assembler prints (none when it cannot be run).
std::vector<std::string> AssemblerWords(const std::string& options) {
  std::vector<std::string> names;
  FILE* listing = popen(("gpasm " + options + " 2>/dev/null").c_str(), "r");
  if (listing == nullptr) return names;
  std::string name;
  for (int c = std::fgetc(listing); c != EOF; c = std::fgetc(listing)) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (!name.empty()) names.push_back(name);
      name.clear();
    } else {
      name += static_cast<char>(c);
    }
  }
  pclose(listing);
  return names;
}

struct CoreCase {
  const char* core;  // as gpasm's -l option names it
  ProcessorFamily family;
  int stack_levels;
};

class ProcessorCoreTest : public testing::TestWithParam<CoreCase> {};

// Every processor the assembler knows has the stack of its core, whatever its name.
TEST_P(ProcessorCoreTest, EveryProcessorOfTheAssemblerHasItsCoresStack) {
  const std::vector<std::string> names = AssemblerWords("-l" + std::string(GetParam().core));
  if (names.empty()) GTEST_SKIP() << "gpasm is not installed";
  // The mid-range list holds the enhanced parts too.
  const std::vector<std::string> enhanced =
      GetParam().core == std::string("14") ? AssemblerWords("-l14e") : std::vector<std::string>();
  std::string wrong;
  for (const std::string& name : names) {
    if (std::find(enhanced.begin(), enhanced.end(), name) != enhanced.end()) continue;
    int levels = GetParam().stack_levels;
    // The enhanced baseline parts (class PIC12E) have four levels.
    if (GetParam().family == ProcessorFamily::kBaseline) {
      const std::vector<std::string> shown = AssemblerWords("-s -p " + name);
      if (std::find(shown.begin(), shown.end(), "PIC12E") != shown.end()) levels = 4;
    }
    const Processor processor = ProcessorNamed(name);
    if (processor.family != GetParam().family || processor.stack_levels != levels) {
      wrong += name + " ";
    }
  }
  EXPECT_EQ(wrong, "");
}

INSTANTIATE_TEST_SUITE_P(Cores, ProcessorCoreTest,
                         testing::Values(CoreCase{"12", ProcessorFamily::kBaseline, 2},
                                         CoreCase{"14", ProcessorFamily::kPic16, 8},
                                         CoreCase{"14e", ProcessorFamily::kEnhancedPic16, 16},
                                         CoreCase{"16e", ProcessorFamily::kPic18, 31}),
                         [](const testing::TestParamInfo<CoreCase>& info) {
                           return std::string("Core") +
                                  (info.param.core[2] == 'e'
                                       ? std::string(info.param.core, 2) + "Enhanced"
                                       : info.param.core);
                         });
#endif

}  // namespace
}  // namespace plindo
