#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/common/expression.h"
#include "engine/common/name_index.h"
#include "engine/common/run_context.h"
#include "engine/flow/flow_program.h"

namespace plindo {

/// No statement: a way that leads nowhere the program can be followed.
constexpr int32_t kNowhere = -1;

/// "0x0008": an address as the warnings and the names of unlabelled code show it.
std::string HexAddress(int64_t address);

/// Where a statement can go next, and what it calls.
struct Step {
  int32_t next[2] = {kNowhere, kNowhere};
  int32_t call = kNowhere;  // a statement
  bool unknown = false;     // the call or jump names a label that exists nowhere
  bool unknown_is_call = false;
  bool jump_table = false;  // continues into the run of table entries that follows
  bool unresolved = false;  // a jump or computed jump whose target cannot be worked out
  bool calls_data = false;  // calls a label that stands on data
  /// A call that only pushes its own address for the code at its target to read and pop:
  /// it goes on there (next[0]), holding one level of the stack meanwhile.
  bool reads_pc = false;
  /// A call of a routine the user states never returns, what follows it not run from here:
  /// the index of that statement in FlowProgram::assumptions; -1 for any other step.
  int32_t no_return = -1;
  /// A numeric call or goto whose page nothing before it sets: its own page is taken.
  bool page_guessed = false;
};

/// What each statement of a program does to the flow of control, as a disassembler tells an
/// instruction's effect apart from the walk through a routine.
class FlowSteps {
 public:
  FlowSteps(RunContext& ctx, const FlowProgram& program);

  /// The step of statement `n`; what cannot be worked out is warned of once.
  Step StepOf(int32_t n);

  /// Calls `visit` with each statement the step of `n` goes on to (a call's target aside).
  template <typename Visit>
  void ForEachSuccessor(int32_t n, const Step& step, Visit visit) const {
    for (int32_t next : step.next) {
      if (next != kNowhere && next < End()) visit(next);
    }
    if (step.jump_table) ForEachTableEntry(n, visit);
  }

  /// The label `name` as the module of `statement` sees it, as the linker does: its own,
  /// else the one another module declares GLOBAL; kNowhere when there is none.
  int32_t LabelFor(int32_t statement, std::string_view name) const;

  /// Whether statement `n` changes the return stack by hand.
  bool ChangesStack(int32_t n) const { return manual_stack_.count(n) != 0; }

  /// Warns of statement `n`, unless a warning was given for it already.
  void WarnOnce(const char* kind, int32_t n, std::string message);

 private:
  const ChunkedList<FlowStatement>& Statements() const { return program_.statements; }
  int32_t End() const { return static_cast<int32_t>(program_.statements.size()); }
  int32_t ModuleOf(const FlowStatement& statement) const {
    return program_.file_modules[statement.file];
  }

  int32_t Target(int32_t statement, std::string_view operand, Step& step);
  /// The names of the program as an expression of `statement` sees them; `names_label`, when
  /// given, is set once a label is looked up.
  SymbolLookup SymbolsAt(int32_t statement, bool* names_label) const;
  int NeededPageBits();
  std::optional<int> PageSetBefore(int32_t statement, int needed) const;
  /// The address a numeric target of a call or goto stands for with the page PCLATH chooses.
  int64_t PagedTarget(int32_t statement, int64_t target, Step& step);
  Step DataStep(int32_t n);
  Step TableStep(int32_t n, Step step);
  int32_t PopAfter(int32_t call, int32_t target) const;
  const std::vector<std::pair<int64_t, int32_t>>& AtAddress();
  int32_t AfterNextInstruction(int32_t statement) const;
  void NoteManualStack(int32_t n, const std::string& message);

  /// The entries of the jump table after `n`: each goto, bra, retlw or dt that follows.
  template <typename Visit>
  void ForEachTableEntry(int32_t n, Visit visit) const {
    for (int32_t i = n + 1; i < End(); ++i) {
      const FlowStatement& s = Statements()[i];
      if (s.kind == FlowStatement::Kind::kLabel) continue;
      if (s.kind != FlowStatement::Kind::kInstruction && s.kind != FlowStatement::Kind::kData) {
        return;
      }
      const Flow flow = s.word == nullptr ? Flow::kNone : s.word->flow;
      if (flow != Flow::kJump && flow != Flow::kReturn) return;
      visit(i);
    }
  }

  RunContext& ctx_;
  const FlowProgram& program_;
  /// A place of the label index: part of the hash of its label's module and name, and the
  /// statement of the label, kNowhere for a free place.
  struct LabelSlot {
    uint32_t hash = 0;
    int32_t statement = kNowhere;
  };
  static std::size_t LabelHash(int32_t module, std::string_view name);
  /// The place of the first label `name` of `module`, else the free place where it would go.
  std::size_t LabelSlotOf(int32_t module, std::string_view name) const;

  // The first label of each name in each module, by open addressing: one look at memory
  // for most labels, where a map of nodes takes several, and the graph asks for every jump.
  std::vector<LabelSlot> labels_;
  std::size_t label_mask_ = 0;
  // The statements placed at a known address, by address; made when an address is first
  // looked up, since most programs jump to labels only.
  std::vector<std::pair<int64_t, int32_t>> at_address_;
  bool at_address_made_ = false;
  int needed_page_bits_ = -1;  // made when first asked
  std::vector<bool> warned_;   // per statement
  std::unordered_set<int32_t> manual_stack_;
  std::unordered_set<int32_t> matched_pops_;  // the pops that end a read of the PC
};

}  // namespace plindo
