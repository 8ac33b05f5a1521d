#include "bench/generator/instruction_mix.h"

#include "bench/generator/names.h"

namespace plindo::gen {

const std::vector<std::string>& SharedRegisters() {
  static const std::vector<std::string> registers = {
      "tmp0",   "tmp1",   "tmp2",   "tmp3", "tmp4", "tmp5", "tmp6",  "tmp7",  "flags0",
      "flags1", "flags2", "flags3", "LATB", "LATC", "LATD", "PORTB", "TMR0L", "ADRESH"};
  return registers;
}

AsmLine InstructionMix::WithRemark(AsmLine line) {
  if (random_.Percent(20)) line.comment = random_.Pick(Remarks());
  return line;
}

AsmLine InstructionMix::Plain() {
  static const std::vector<std::string> to_file = {"incf", "decf",  "comf",  "rlcf",
                                                   "rrcf", "rlncf", "rrncf", "swapf"};
  static const std::vector<std::string> with_w = {"addwf", "subwf", "andwf", "iorwf", "xorwf"};
  static const std::vector<std::string> literal = {"addlw", "andlw", "iorlw", "xorlw", "sublw"};
  static const std::vector<std::string> bits = {"bsf", "bcf", "btg"};
  std::string reg = Register();
  switch (random_.Below(10)) {
    case 0:
      return WithRemark(Op("movlw", ByteLiteral(random_)));
    case 1:
      return WithRemark(Op("movwf", reg));
    case 2:
      return WithRemark(Op("movf", reg + ", W"));
    case 3:
      return WithRemark(Op(random_.Pick(to_file), reg + ", F"));
    case 4:
      return WithRemark(Op(random_.Pick(with_w), reg + (random_.Percent(50) ? ", W" : ", F")));
    case 5:
      return WithRemark(Op(random_.Pick(literal), ByteLiteral(random_)));
    case 6:
      return WithRemark(Op(random_.Pick(bits), reg + ", " + Bit()));
    case 7:
      return WithRemark(Op(random_.Percent(50) ? "clrf" : "setf", reg));
    case 8:
      if (random_.Percent(50)) return WithRemark(Op("movff", reg + ", " + Register(), 2));
      return WithRemark(Op("rlncf", reg + ", W"));
    default:
      return WithRemark(random_.Percent(20) ? Op("nop") : Op("mullw", ByteLiteral(random_)));
  }
}

AsmLine InstructionMix::Skip() {
  static const std::vector<std::string> bit_tests = {"btfss", "btfsc"};
  static const std::vector<std::string> counts = {"decfsz", "incfsz", "dcfsnz", "infsnz"};
  static const std::vector<std::string> compares = {"cpfseq", "cpfsgt", "cpfslt", "tstfsz"};
  std::string reg = Register();
  switch (random_.Below(4)) {
    case 0:
    case 1:
      return WithRemark(Op(random_.Pick(bit_tests), reg + ", " + Bit()));
    case 2:
      return WithRemark(Op(random_.Pick(counts), reg + ", F"));
    default:
      return WithRemark(Op(random_.Pick(compares), reg));
  }
}

AsmLine InstructionMix::Test() {
  switch (random_.Below(4)) {
    case 0:
      return Op("movf", Register() + ", W");
    case 1:
      return Op("xorlw", ByteLiteral(random_));
    case 2:
      return Op("subwf", Register() + ", W");
    default:
      return Op("andlw", ByteLiteral(random_));
  }
}

AsmLine InstructionMix::Branch(const std::string& target) {
  static const std::vector<std::string> branches = {"bz", "bnz", "bc",  "bnc",
                                                    "bn", "bnn", "bov", "bnov"};
  return WithRemark(Op(random_.Pick(branches), target));
}

}  // namespace plindo::gen
