// Pages of program memory on the mid-range cores: call and goto carry 11 bits of their
// target, the rest comes from PCLATH, which the code sets before them.

#include "engine/common/expression.h"
#include "engine/common/text.h"
#include "engine/flow/flow_line.h"
#include "engine/flow/flow_step.h"

namespace plindo {
namespace {

using Kind = FlowStatement::Kind;

constexpr int64_t kPageWords = 0x800;  // what the 11 bits of a call or goto reach

/// The bits of PCLATH that choose the page: <4:3> on the mid-range core, <6:3> on the
/// enhanced one; none on the others, whose call and goto reach all of program memory.
int PageBitsOf(const Processor& processor) {
  switch (processor.family) {
    case ProcessorFamily::kPic16:
      return 0x18;
    case ProcessorFamily::kEnhancedPic16:
      return 0x78;
    default:
      return 0;
  }
}

bool IsPclath(std::string_view operand) { return EqualsIgnoringCase(operand, "pclath"); }

}  // namespace

SymbolLookup FlowSteps::SymbolsAt(int32_t statement, bool* names_label) const {
  return {[this, statement, names_label](std::string_view name) -> std::optional<int64_t> {
            const int32_t label = LabelFor(statement, name);
            if (label != kNowhere) {
              if (names_label != nullptr) *names_label = true;
              return Statements()[label].address;
            }
            auto value = program_.values.find(name);
            if (value != program_.values.end()) return value->second;
            return std::nullopt;
          },
          [](std::string_view) { return false; }};
}

/// The bits of PCLATH that choose a page among those the program places code in.
int FlowSteps::NeededPageBits() {
  if (needed_page_bits_ < 0) {
    int64_t last = 0;
    for (int32_t i = 0; i < End(); ++i) {
      const FlowStatement& s = Statements()[i];
      if (s.real_address && s.kind != Kind::kSection) last = std::max(last, s.address);
    }
    int bits = 0;
    for (int64_t pages = last / kPageWords; pages > 0; pages >>= 1) bits = (bits << 1) | 0x08;
    needed_page_bits_ = bits & PageBitsOf(program_.processor);
  }
  return needed_page_bits_;
}

/// The page bits of PCLATH as the straight code before `statement` sets them (movlp, clrf,
/// bsf and bcf of PCLATH), back to the last label; none when they are not all set there.
/// A call on the way leaves PCLATH as it was: the return does not restore it.
std::optional<int> FlowSteps::PageSetBefore(int32_t statement, int needed) const {
  int known = 0, value = 0;
  for (int32_t i = statement - 1; i >= 0 && (known & needed) != needed; --i) {
    const FlowStatement& s = Statements()[i];
    if (s.kind != Kind::kInstruction || s.word == nullptr) break;
    const Flow flow = s.word->flow;
    if (flow != Flow::kNone && flow != Flow::kSkip && flow != Flow::kCall) break;
    const std::vector<std::string_view> operands = SplitOperands(s.Operands());
    const std::string_view word = s.word->word;
    const bool moves_literal = word == "movlp";
    if (!moves_literal && (operands.empty() || !IsPclath(operands[0]))) continue;
    // A write that a skip may pass over leaves the page open.
    const FlowStatement* before = i > 0 ? &Statements()[i - 1] : nullptr;
    if (before != nullptr && before->kind == Kind::kInstruction && before->word != nullptr &&
        before->word->flow == Flow::kSkip) {
      break;
    }
    std::optional<int64_t> literal;
    if (moves_literal || word == "bsf" || word == "bcf") {
      const std::string_view text =
          moves_literal ? FirstOperand(s.Operands()) : (operands.size() > 1 ? operands[1] : "");
      literal = EvaluateExpression(text, SymbolsAt(i, nullptr), program_.radix);
      if (!literal) break;
    }
    if (moves_literal || word == "clrf") {
      value |= static_cast<int>(moves_literal ? *literal : 0) & ~known;
      known = ~0;
    } else if (word == "bsf" || word == "bcf") {
      const int bit = 1 << (*literal & 7);
      if ((known & bit) == 0 && word == "bsf") value |= bit;
      known |= bit;
    } else {
      break;  // PCLATH written from W or worked on: its value is not known here
    }
  }
  if ((known & needed) != needed) return std::nullopt;
  return value & needed;
}

int64_t FlowSteps::PagedTarget(int32_t statement, int64_t target, Step& step) {
  const int needed = NeededPageBits();
  if (needed == 0 || target < 0 || target >= kPageWords) return target;
  if (const std::optional<int> page = PageSetBefore(statement, needed)) {
    return (static_cast<int64_t>(*page) << 8) | target;
  }
  const FlowStatement& s = Statements()[statement];
  const int64_t own = (s.address >= 0 ? s.address : 0) & ~(kPageWords - 1);
  const int64_t address = own | target;
  step.page_guessed = true;
  WarnOnce("target", statement,
           "the page of " + std::string(s.Name()) + " " + HexAddress(target) +
               " is not known (nothing before it here sets PCLATH); its own page is taken: " +
               HexAddress(address));
  return address;
}

}  // namespace plindo
