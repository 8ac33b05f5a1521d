#pragma once

#include <string>
#include <vector>

#include "bench/generator/asm_line.h"
#include "bench/generator/random.h"

namespace plindo::gen {

/// Draws the everyday instructions of a routine over the registers it may touch.
class InstructionMix {
 public:
  InstructionMix(std::vector<std::string> registers, Random& random)
      : registers_(std::move(registers)), random_(random) {}

  /// A data or bit instruction that never changes the flow, sometimes with a remark.
  AsmLine Plain();
  /// A skip instruction (btfss, decfsz, cpfseq ...): the next instruction may be skipped.
  AsmLine Skip();
  /// An instruction that sets the status flags for the conditional branch after it.
  AsmLine Test();
  /// A conditional branch (bz, bnc ...) to `target`.
  AsmLine Branch(const std::string& target);
  std::string Register() { return random_.Pick(registers_); }
  std::string Bit() { return std::to_string(random_.Below(8)); }

 private:
  AsmLine WithRemark(AsmLine line);

  std::vector<std::string> registers_;
  Random& random_;
};

/// Registers every routine may use: the shared work registers and a few ports.
const std::vector<std::string>& SharedRegisters();

}  // namespace plindo::gen
