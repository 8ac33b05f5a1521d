#include "engine/flow/flow_step.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/common/expression.h"
#include "engine/common/text.h"
#include "engine/flow/flow_assumptions.h"
#include "engine/flow/flow_line.h"

namespace plindo {
namespace {

using Kind = FlowStatement::Kind;

bool IsStackRegister(std::string_view operand) {
  const std::string lower = ToLowerAscii(operand);
  return lower == "tosu" || lower == "tosh" || lower == "tosl" || lower == "stkptr";
}

bool IsPcl(std::string_view operand) { return EqualsIgnoringCase(operand, "pcl"); }

/// The destination of a file-register instruction is the register unless it is given as W.
bool WritesRegister(const std::vector<std::string_view>& operands) {
  if (operands.size() < 2) return true;
  const std::string_view destination = operands[1];
  return !(EqualsIgnoringCase(destination, "w") || destination == "0");
}

}  // namespace

std::string HexAddress(int64_t address) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%04llX", static_cast<unsigned long long>(address));
  return text;
}

FlowSteps::FlowSteps(RunContext& ctx, const FlowProgram& program)
    : ctx_(ctx), program_(program), warned_(program.statements.size(), false) {
  std::size_t labels = 0;
  for (int32_t i = 0; i < End(); ++i) labels += Statements()[i].kind == Kind::kLabel;
  std::size_t size = 16;
  while (size < 2 * labels) size *= 2;
  labels_.resize(size);
  label_mask_ = size - 1;
  for (int32_t i = 0; i < End(); ++i) {
    const FlowStatement& statement = Statements()[i];
    if (statement.kind != Kind::kLabel) continue;
    const int32_t module = ModuleOf(statement);
    LabelSlot& slot = labels_[LabelSlotOf(module, statement.Name())];
    if (slot.statement != kNowhere) continue;
    slot = {static_cast<uint32_t>(LabelHash(module, statement.Name())), i};
  }
}

std::size_t FlowSteps::LabelHash(int32_t module, std::string_view name) {
  return std::hash<std::string_view>{}(name) ^
         (static_cast<std::size_t>(module) * 0x9E3779B97F4A7C15);
}

std::size_t FlowSteps::LabelSlotOf(int32_t module, std::string_view name) const {
  const std::size_t hash = LabelHash(module, name);
  for (std::size_t place = hash & label_mask_;; place = (place + 1) & label_mask_) {
    const LabelSlot& slot = labels_[place];
    if (slot.statement == kNowhere) return place;
    if (slot.hash != static_cast<uint32_t>(hash)) continue;
    const FlowStatement& label = Statements()[slot.statement];
    if (ModuleOf(label) == module && label.Name() == name) return place;
  }
}

int32_t FlowSteps::LabelFor(int32_t statement, std::string_view name) const {
  const int32_t own = labels_[LabelSlotOf(ModuleOf(Statements()[statement]), name)].statement;
  if (own != kNowhere) return own;
  auto global = program_.globals.find(name);
  if (global == program_.globals.end()) return kNowhere;
  for (int32_t module : global->second) {
    const int32_t label = labels_[LabelSlotOf(module, name)].statement;
    if (label != kNowhere) return label;
  }
  return kNowhere;
}

void FlowSteps::WarnOnce(const char* kind, int32_t n, std::string message) {
  if (warned_[n]) return;
  warned_[n] = true;
  const FlowStatement& s = Statements()[n];
  ctx_.Warn(kind, program_.files[s.file], s.line, std::move(message));
}

const std::vector<std::pair<int64_t, int32_t>>& FlowSteps::AtAddress() {
  if (!at_address_made_) {
    for (int32_t i = 0; i < End(); ++i) {
      const FlowStatement& statement = Statements()[i];
      if (statement.address >= 0 && statement.kind != Kind::kSection) {
        at_address_.emplace_back(statement.address, i);
      }
    }
    // Of several statements at one place the first in the text comes first.
    std::sort(at_address_.begin(), at_address_.end());
    at_address_made_ = true;
  }
  return at_address_;
}

/// The statement a jump or call operand leads to; kNowhere with `unknown` set for a label
/// that exists nowhere, kNowhere alone for a place that cannot be worked out.
int32_t FlowSteps::Target(int32_t statement, std::string_view operand, Step& step) {
  std::string_view text = operand;
  auto define = program_.defines.find(text);
  if (define != program_.defines.end()) text = define->second;
  if (const int32_t label = LabelFor(statement, text); label != kNowhere) return label;
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '?' || c == '.' ||
           c == '#' || c == '@';
  }) && !std::isdigit(static_cast<unsigned char>(text.front()));
  // A name with a value (equ, set) stands for the code at that address.
  const bool symbol = plain && program_.values.count(text) != 0;
  if (plain && !symbol) {
    (program_.data_labels.count(text) != 0 ? step.calls_data : step.unknown) = true;
    return kNowhere;
  }
  const FlowStatement& s = Statements()[statement];
  bool names_label = false;
  std::optional<int64_t> address = EvaluateExpression(
      text, SymbolsAt(statement, &names_label), program_.radix,
      s.address >= 0 ? std::optional(s.address) : std::nullopt,
      [this, statement](const std::string& message) { WarnOnce("target", statement, message); });
  // A number alone leaves the page to PCLATH; a label or "$" names its page itself.
  if (address && !names_label && text.find('$') == std::string_view::npos) {
    address = PagedTarget(statement, *address, step);
  }
  if (address) {
    // A place inside a run of plain instructions runs on as from the run's start.
    auto found =
        std::upper_bound(AtAddress().begin(), AtAddress().end(), *address,
                         [](int64_t wanted, const auto& entry) { return wanted < entry.first; });
    if (found != AtAddress().begin()) {
      // The greatest place not after the wanted one: its first statement when that place is
      // the wanted one, else its code, which comes after its labels, when that is a run.
      const int64_t place = (found - 1)->first;
      const int32_t code = (found - 1)->second;
      found =
          std::lower_bound(AtAddress().begin(), found, place,
                           [](const auto& entry, int64_t wanted) { return entry.first < wanted; });
      if (place == *address) return found->second;
      if (Statements()[code].plain) return code;
    }
  }
  if (symbol) {
    step.unknown = true;
    WarnOnce("target", statement,
             std::string(text) + " is " + HexAddress(*address) + ", where no code is placed");
    return kNowhere;
  }
  WarnOnce("target", statement, "jump target " + std::string(operand) + " cannot be worked out");
  step.unresolved = true;
  return kNowhere;
}

/// The statement after the instruction that follows `statement`.
int32_t FlowSteps::AfterNextInstruction(int32_t statement) const {
  for (int32_t i = statement + 1; i < End(); ++i) {
    const Kind kind = Statements()[i].kind;
    if (kind == Kind::kInstruction || kind == Kind::kData) return i + 1;
  }
  return End();
}

/// Data that the code runs into. Right after a call it is taken for the call's inline
/// arguments, which the callee returns past; anywhere else the path ends at it.
Step FlowSteps::DataStep(int32_t n) {
  Step step;
  int32_t before = n - 1;
  while (before >= 0 && Statements()[before].kind == Kind::kData) --before;
  const FlowStatement* call = before >= 0 ? &Statements()[before] : nullptr;
  if (call != nullptr && call->kind == Kind::kInstruction && call->word != nullptr &&
      call->word->flow == Flow::kCall) {
    WarnOnce("data", n,
             "data after a call of " + std::string(FirstOperand(call->Operands())) +
                 ": the call is taken to return past it");
    step.next[0] = n + 1;
  } else {
    WarnOnce("data", n,
             "the code runs into data (" + std::string(Statements()[n].Name()) +
                 "); the path ends here");
  }
  return step;
}

/// A computed jump goes on into the table of goto, bra, retlw or return that follows it;
/// without one, where it goes cannot be known and the path ends.
Step FlowSteps::TableStep(int32_t n, Step step) {
  step.next[0] = kNowhere;
  bool entries = false;
  ForEachTableEntry(n, [&entries](int32_t) { entries = true; });
  if (entries) {
    step.jump_table = true;
  } else {
    WarnOnce("target", n,
             "computed jump with no table of goto, bra, retlw or return after it; the path "
             "ends here");
    step.unresolved = true;
  }
  return step;
}

/// The pop that the code at `target` meets on its straight way, when `target` lies a little
/// after `call` (past at most a short table): the call then only reads the program counter,
/// as errata work-arounds and position-independent tables do. Else kNowhere.
int32_t FlowSteps::PopAfter(int32_t call, int32_t target) const {
  constexpr int32_t kNearby = 64;    // statements between the call and its target
  constexpr int32_t kStraight = 16;  // statements from the target to its pop
  if (target <= call || target - call > kNearby) return kNowhere;
  for (int32_t i = target; i < End() && i < target + kStraight; ++i) {
    const FlowStatement& s = Statements()[i];
    if (s.kind == Kind::kLabel) continue;
    if (s.kind != Kind::kInstruction) return kNowhere;
    const Flow flow = s.word == nullptr ? Flow::kNone : s.word->flow;
    if (flow == Flow::kStackChange && s.word->word == "pop") return i;
    if (flow != Flow::kNone ||
        (s.word != nullptr && s.word->may_write_pcl && IsPcl(FirstOperand(s.Operands())))) {
      return kNowhere;
    }
  }
  return kNowhere;
}

void FlowSteps::NoteManualStack(int32_t n, const std::string& message) {
  if (matched_pops_.count(n) != 0) return;
  manual_stack_.insert(n);
  WarnOnce("stack", n, message);
}

Step FlowSteps::StepOf(int32_t n) {
  const FlowStatement& s = Statements()[n];
  Step step;
  switch (s.kind) {
    case Kind::kLabel:
      step.next[0] = n + 1;
      return step;
    case Kind::kFork:
      step.next[0] = n + 1;
      step.next[1] = s.target;
      return step;
    case Kind::kSkipTo:
      step.next[0] = s.target;
      return step;
    case Kind::kSection:
      return step;
    case Kind::kData:
    case Kind::kInstruction:
      break;
  }
  const Flow flow = s.word == nullptr ? Flow::kNone : s.word->flow;
  if (s.kind == Kind::kData && flow != Flow::kReturn) return DataStep(n);
  // A plain run neither jumps nor writes PCL or the stack registers.
  if (s.plain) {
    step.next[0] = n + 1;
    return step;
  }
  const std::string_view first = FirstOperand(s.Operands());
  switch (flow) {
    case Flow::kCall: {
      step.next[0] = n + 1;
      step.call = Target(n, first, step);
      step.unknown_is_call = true;
      if (const int32_t pop = PopAfter(n, step.call); pop != kNowhere) {
        matched_pops_.insert(pop);
        manual_stack_.erase(pop);
        step.next[0] = step.call;
        step.call = kNowhere;
        step.reads_pc = true;
        return step;
      }
      if (step.calls_data) {
        WarnOnce("data", n,
                 "call of data " + std::string(first) + ": one level counted, nothing below it");
      }
      const std::string_view callee =
          step.call != kNowhere && Statements()[step.call].kind == Kind::kLabel
              ? Statements()[step.call].Name()
              : first;
      const Assumption* stated =
          FindAssumption(program_.assumptions, Assumption::Kind::kNoReturn, callee);
      if (stated != nullptr) {
        step.next[0] = kNowhere;
        step.no_return = static_cast<int32_t>(stated - program_.assumptions.data());
      }
      return step;
    }
    case Flow::kJump:
      step.next[0] = Target(n, first, step);
      return step;
    case Flow::kBranch:
      step.next[0] = n + 1;
      step.next[1] = Target(n, first, step);
      return step;
    case Flow::kSkip:
      step.next[0] = n + 1;
      step.next[1] = AfterNextInstruction(n);
      return step;
    case Flow::kReturn:
    case Flow::kReturnFromInterrupt:
    case Flow::kReset:
      return step;
    case Flow::kComputedJump:
      return TableStep(n, step);
    case Flow::kComputedCall:
    case Flow::kStackChange:
      NoteManualStack(n, std::string(s.Name()) + " changes the return stack at run time");
      step.next[0] = n + 1;
      return step;
    case Flow::kNone:
    case Flow::kEndsMainLoop:
      break;
  }
  step.next[0] = n + 1;
  const std::vector<std::string_view> operands = SplitOperands(s.Operands());
  if (s.word != nullptr && !operands.empty()) {
    const std::string_view written =
        s.word->word == "movff" && operands.size() > 1 ? operands[1] : operands[0];
    const bool writes = s.word->word == "movff" || WritesRegister(operands);
    if (writes && s.word->may_write_pcl && IsPcl(written)) return TableStep(n, step);
    if (writes && IsStackRegister(written)) {
      NoteManualStack(n, "a write to " + std::string(written) + " changes the return stack");
    }
  }
  return step;
}

}  // namespace plindo
