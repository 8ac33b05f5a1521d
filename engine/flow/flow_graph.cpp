#include "engine/flow/flow_graph.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "engine/common/text.h"
#include "engine/flow/flow_depth.h"
#include "engine/flow/flow_expression.h"
#include "engine/flow/flow_line.h"

namespace plindo {
namespace {

using Kind = FlowStatement::Kind;

constexpr int32_t kNowhere = -1;

/// Where an instruction can go next, and what it calls.
struct Step {
  int32_t next[2] = {kNowhere, kNowhere};
  int32_t call = kNowhere;  // a statement
  bool unknown = false;     // the call or jump names a label that exists nowhere
  bool unknown_is_call = false;
  bool jump_table = false;  // continues into the run of table entries that follows
};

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

class GraphBuilder {
 public:
  GraphBuilder(RunContext& ctx, const FlowProgram& program) : ctx_(ctx), program_(program) {
    const auto& statements = program.statements;
    labels_.resize(program.file_modules.empty() ? 1 : program.file_modules.back() + 1);
    for (int32_t i = 0; i < static_cast<int32_t>(statements.size()); ++i) {
      const FlowStatement& statement = statements[i];
      if (statement.kind == Kind::kLabel) labels_[ModuleOf(statement)].emplace(statement.name, i);
    }
    routine_of_.assign(statements.size(), kNowhere);
  }

  FlowGraph Build() {
    FindRoots();
    if (graph_.roots.empty()) {
      FlowGraph none;
      none.entry_candidates = EntryCandidates();
      return none;
    }
    MarkReachable();
    for (std::size_t r = 0; r < graph_.routines.size(); ++r) {
      if (graph_.routines[r].start >= 0) Walk(static_cast<int32_t>(r));
    }
    ListUnreached();
    return std::move(graph_);
  }

 private:
  const ChunkedList<FlowStatement>& Statements() const { return program_.statements; }
  int32_t End() const { return static_cast<int32_t>(program_.statements.size()); }

  int32_t ModuleOf(const FlowStatement& statement) const {
    return program_.file_modules[statement.file];
  }

  /// The label `name` as the module of `statement` sees it, as the linker does: its own,
  /// else the one another module declares GLOBAL; kNowhere when there is none.
  int32_t LabelFor(int32_t statement, std::string_view name) const {
    const LabelIndex& own = labels_[ModuleOf(Statements()[statement])];
    if (auto found = own.find(name); found != own.end()) return found->second;
    auto global = program_.globals.find(name);
    if (global == program_.globals.end()) return kNowhere;
    const LabelIndex& theirs = labels_[global->second];
    auto found = theirs.find(name);
    return found == theirs.end() ? kNowhere : found->second;
  }

  std::string Where(int32_t statement) const {
    const FlowStatement& s = Statements()[statement];
    return program_.files[s.file];
  }

  void Warn(const char* kind, int32_t statement, const std::string& message) {
    const FlowStatement& s = Statements()[statement];
    ctx_.Warn(kind, program_.files[s.file], s.line, message);
  }

  // --- Roots ---------------------------------------------------------------------------

  /// The first label of a special name, compared as the dialog stores names: lower case.
  int32_t LabelNamed(const std::string& lower_name) const {
    for (int32_t i = 0; i < End(); ++i) {
      const FlowStatement& s = Statements()[i];
      if (s.kind == Kind::kLabel && EqualsIgnoringCase(s.name, lower_name)) return i;
    }
    return kNowhere;
  }

  /// The label that the first goto or bra of the code placed at `address` (by org or a
  /// CODE section) jumps to.
  int32_t VectorTarget(int64_t address) const {
    for (int32_t i = 0; i < End(); ++i) {
      const FlowStatement& section = Statements()[i];
      if (section.kind != Kind::kSection || !section.real_address || section.address != address) {
        continue;
      }
      for (int32_t k = i + 1; k < End(); ++k) {
        const FlowStatement& s = Statements()[k];
        if (s.kind == Kind::kSection) break;
        if (s.kind != Kind::kInstruction || s.word == nullptr || s.word->flow != Flow::kJump) {
          continue;
        }
        return LabelFor(k, FirstOperand(s.operands));
      }
    }
    return kNowhere;
  }

  void FindRoots() {
    const Settings& settings = ctx_.settings;
    const Settings defaults;
    const bool pic18 = program_.processor.family == ProcessorFamily::kPic18 ||
                       program_.processor.family == ProcessorFamily::kUnknown;
    int32_t main = LabelNamed(settings.sMainLabel);
    if (main == kNowhere) {
      main = VectorTarget(0);
      ctx_.Warn("label", program_.files[0], 0,
                "main label " + settings.sMainLabel + " not found" +
                    (main == kNowhere ? "" : "; the reset vector's target is used"));
    }
    if (main == kNowhere) return;
    AddRoot(RootKind::kMain, main);
    // The single-level or low-priority routine, whichever comes first, then the high one.
    int32_t low = LabelNamed(settings.sIntLowLabel);
    int32_t single = LabelNamed(settings.sIntLabel);
    int32_t high = LabelNamed(settings.sIntHighLabel);
    WarnIfGivenButMissing(settings.sIntLabel, defaults.sIntLabel, single);
    WarnIfGivenButMissing(settings.sIntLowLabel, defaults.sIntLowLabel, low);
    WarnIfGivenButMissing(settings.sIntHighLabel, defaults.sIntHighLabel, high);
    if (low == kNowhere && single == kNowhere && high == kNowhere) {
      if (pic18) {
        high = VectorTarget(0x0008);
        low = VectorTarget(0x0018);
        if (low == kNowhere) std::swap(low, single);
      } else {
        single = VectorTarget(0x0004);
      }
    }
    if (single != kNowhere && (low == kNowhere || single < low)) {
      AddRoot(RootKind::kInterrupt, single);
    } else if (low != kNowhere) {
      AddRoot(RootKind::kInterruptLow, low);
    }
    if (high != kNowhere) AddRoot(RootKind::kInterruptHigh, high);
  }

  void WarnIfGivenButMissing(const std::string& name, const std::string& default_name,
                             int32_t found) {
    if (found == kNowhere && name != default_name) {
      ctx_.Warn("label", program_.files[0], 0, "special label " + name + " not found");
    }
  }

  void AddRoot(RootKind kind, int32_t statement) {
    graph_.roots.push_back({kind, RoutineAt(statement)});
  }

  int32_t RoutineAt(int32_t statement) {
    int32_t& routine_here = routine_of_[statement];
    if (routine_here == kNowhere) {
      routine_here = static_cast<int32_t>(graph_.routines.size());
      FlowRoutine routine;
      routine.name = std::string(Statements()[statement].name);
      routine.start = statement;
      routine.file = Statements()[statement].file;
      routine.line = Statements()[statement].line;
      graph_.routines.push_back(std::move(routine));
    }
    return routine_here;
  }

  int32_t UnknownRoutine(std::string_view name) {
    auto [it, added] =
        unknown_of_.emplace(std::string(name), static_cast<int32_t>(graph_.routines.size()));
    if (added) {
      FlowRoutine routine;
      routine.name = std::string(name);
      graph_.routines.push_back(std::move(routine));
    }
    return it->second;
  }

  // --- Steps ---------------------------------------------------------------------------

  const std::vector<std::pair<int64_t, int32_t>>& AtAddress() {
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
  int32_t Target(int32_t statement, std::string_view operand, bool& unknown) {
    std::string_view text = operand;
    auto define = program_.defines.find(text);
    if (define != program_.defines.end()) text = define->second;
    if (const int32_t label = LabelFor(statement, text); label != kNowhere) return label;
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '?' || c == '.' ||
             c == '#' || c == '@';
    }) && !std::isdigit(static_cast<unsigned char>(text.front()));
    if (plain) {
      unknown = true;
      return kNowhere;
    }
    const FlowStatement& s = Statements()[statement];
    SymbolLookup symbols{[this, statement](std::string_view name) -> std::optional<int64_t> {
                           const int32_t label = LabelFor(statement, name);
                           if (label != kNowhere) return Statements()[label].address;
                           auto value = program_.values.find(name);
                           if (value != program_.values.end()) return value->second;
                           return std::nullopt;
                         },
                         [](std::string_view) { return false; }};
    std::optional<int64_t> address = EvaluateExpression(
        text, symbols, program_.radix, s.address >= 0 ? std::optional(s.address) : std::nullopt,
        [this, statement](const std::string& message) { Warn("target", statement, message); });
    if (address) {
      // A place inside a run of plain instructions runs on as from the run's start.
      auto found =
          std::upper_bound(AtAddress().begin(), AtAddress().end(), *address,
                           [](int64_t wanted, const auto& entry) { return wanted < entry.first; });
      if (found != AtAddress().begin()) {
        // The first statement at the greatest place not after the wanted one.
        const int64_t place = (found - 1)->first;
        found = std::lower_bound(
            AtAddress().begin(), found, place,
            [](const auto& entry, int64_t wanted) { return entry.first < wanted; });
        const FlowStatement& there = Statements()[found->second];
        if (place == *address || there.plain) return found->second;
      }
    }
    if (warned_.insert(statement).second) {
      Warn("target", statement, "jump target " + std::string(operand) + " cannot be worked out");
    }
    return kNowhere;
  }

  /// The statement after the instruction that follows `statement`.
  int32_t AfterNextInstruction(int32_t statement) const {
    for (int32_t i = statement + 1; i < End(); ++i) {
      const Kind kind = Statements()[i].kind;
      if (kind == Kind::kInstruction || kind == Kind::kData) return i + 1;
    }
    return End();
  }

  Step StepOf(int32_t n) {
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
    if (s.kind == Kind::kData && flow != Flow::kReturn) return step;
    // A plain run neither jumps nor writes PCL or the stack registers.
    if (s.plain) {
      step.next[0] = n + 1;
      return step;
    }
    const std::string_view first = FirstOperand(s.operands);
    switch (flow) {
      case Flow::kCall: {
        step.next[0] = n + 1;
        step.call = Target(n, first, step.unknown);
        step.unknown_is_call = true;
        return step;
      }
      case Flow::kJump:
        step.next[0] = Target(n, first, step.unknown);
        return step;
      case Flow::kBranch:
        step.next[0] = n + 1;
        step.next[1] = Target(n, first, step.unknown);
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
        step.jump_table = true;
        return step;
      case Flow::kComputedCall:
      case Flow::kStackChange:
        NoteManualStack(n, std::string(s.name) + " changes the return stack at run time");
        step.next[0] = n + 1;
        return step;
      case Flow::kNone:
      case Flow::kEndsMainLoop:
        break;
    }
    step.next[0] = n + 1;
    const std::vector<std::string_view> operands = SplitOperands(s.operands);
    if (s.word != nullptr && !operands.empty()) {
      const std::string_view written =
          s.word->word == "movff" && operands.size() > 1 ? operands[1] : operands[0];
      const bool writes = s.word->word == "movff" || WritesRegister(operands);
      if (writes && s.word->may_write_pcl && IsPcl(written)) step.jump_table = true;
      if (writes && IsStackRegister(written)) {
        NoteManualStack(n, "a write to " + std::string(written) + " changes the return stack");
      }
    }
    return step;
  }

  void NoteManualStack(int32_t n, const std::string& message) {
    manual_stack_.insert(n);
    if (warned_.insert(n).second) Warn("stack", n, message);
  }

  /// The entries of the jump table after `n`: each goto, bra, retlw or dt that follows.
  template <typename Visit>
  void ForEachTableEntry(int32_t n, Visit visit) const {
    for (int32_t i = n + 1; i < End(); ++i) {
      const FlowStatement& s = Statements()[i];
      if (s.kind == Kind::kLabel) continue;
      if (s.kind != Kind::kInstruction && s.kind != Kind::kData) return;
      const Flow flow = s.word == nullptr ? Flow::kNone : s.word->flow;
      if (flow != Flow::kJump && flow != Flow::kReturn) return;
      visit(i);
    }
  }

  template <typename Visit>
  void ForEachSuccessor(int32_t n, const Step& step, Visit visit) const {
    for (int32_t next : step.next) {
      if (next != kNowhere && next < End()) visit(next);
    }
    if (step.jump_table) ForEachTableEntry(n, visit);
  }

  // --- Reach and bodies ------------------------------------------------------------------

  /// Every statement the roots reach, calls followed; each call target becomes a routine.
  void MarkReachable() {
    reached_.assign(Statements().size(), false);
    steps_.resize(Statements().size());
    std::vector<int32_t> stack;
    for (const FlowRoot& root : graph_.roots) stack.push_back(graph_.routines[root.routine].start);
    for (int32_t start : stack) reached_[start] = true;
    while (!stack.empty()) {
      const int32_t n = stack.back();
      stack.pop_back();
      steps_[n] = StepOf(n);
      const Step& step = steps_[n];
      if (step.call != kNowhere) RoutineAt(step.call);
      auto push = [&](int32_t next) {
        if (!reached_[next]) {
          reached_[next] = true;
          stack.push_back(next);
        }
      };
      if (step.call != kNowhere) push(step.call);
      ForEachSuccessor(n, step, push);
    }
  }

  void AddEdge(int32_t routine, EdgeKind kind, int32_t target, int32_t position) {
    std::vector<FlowEdge>& edges = graph_.routines[routine].edges;
    for (FlowEdge& edge : edges) {
      if (edge.kind == kind && edge.target == target) {
        edge.position = std::min(edge.position, position);
        return;
      }
    }
    edges.push_back({kind, target, position});
  }

  void Walk(int32_t routine) {
    const int32_t start = graph_.routines[routine].start;
    ++stamp_;
    if (visited_.size() != Statements().size()) visited_.assign(Statements().size(), 0);
    std::vector<int32_t> stack{start};
    visited_[start] = stamp_;
    bool manual = false;
    while (!stack.empty()) {
      const int32_t n = stack.back();
      stack.pop_back();
      const Step& step = steps_[n];
      manual = manual || manual_stack_.count(n) != 0;
      if (step.call != kNowhere) AddEdge(routine, EdgeKind::kCall, RoutineAt(step.call), n);
      if (step.unknown) {
        const std::string_view name = FirstOperand(Statements()[n].operands);
        const int32_t target = UnknownRoutine(name);
        AddEdge(routine, step.unknown_is_call ? EdgeKind::kCall : EdgeKind::kJump, target, n);
        if (warned_.insert(n).second) {
          Warn("target", n,
               (step.unknown_is_call ? "call of " : "jump to ") + std::string(name) +
                   ", which is defined nowhere");
        }
      }
      ForEachSuccessor(n, step, [&](int32_t next) {
        if (next != start && routine_of_[next] != kNowhere) {
          AddEdge(routine, EdgeKind::kJump, routine_of_[next], n);
        } else if (visited_[next] != stamp_) {
          visited_[next] = stamp_;
          stack.push_back(next);
        }
      });
    }
    graph_.routines[routine].lower_bound = manual;
    std::vector<FlowEdge>& edges = graph_.routines[routine].edges;
    std::sort(edges.begin(), edges.end(),
              [this](const FlowEdge& a, const FlowEdge& b) { return TextOrder(a) < TextOrder(b); });
  }

  /// Where an edge stands in the text. One statement can make two: a call comes before the
  /// fall-through after it, and two jumps go in the order of their targets.
  std::tuple<int32_t, EdgeKind, int32_t> TextOrder(const FlowEdge& edge) const {
    return {edge.position, edge.kind, graph_.routines[edge.target].start};
  }

  // --- Without a main routine --------------------------------------------------------

  /// Every code label starts a routine here. Those that no other routine calls, jumps or
  /// runs on into and whose code calls others (also through the routines it jumps to) look
  /// like entry points: up to five, in the order of the text.
  std::vector<std::string> EntryCandidates() {
    WalkFromEveryLabel();
    ComputeDepths(graph_);
    const std::vector<bool> reached = ReachedByOthers();
    std::vector<std::string> candidates;
    for (int32_t n = 0; n < End() && candidates.size() < 5; ++n) {
      if (Statements()[n].kind != Kind::kLabel) continue;
      const int32_t r = routine_of_[n];
      const FlowRoutine& routine = graph_.routines[r];
      if (!reached[r] && (routine.depth > 0 || !routine.bounded)) {
        candidates.push_back(routine.name);
      }
    }
    return candidates;
  }

  /// The routines of every label and call target, with their edges. This reads code that no
  /// run follows, so what it meets is not warned of.
  void WalkFromEveryLabel() {
    const std::size_t warnings = ctx_.warnings.size();
    steps_.resize(Statements().size());
    for (int32_t n = 0; n < End(); ++n) {
      steps_[n] = StepOf(n);
      if (Statements()[n].kind == Kind::kLabel) RoutineAt(n);
      if (steps_[n].call != kNowhere) RoutineAt(steps_[n].call);
    }
    for (std::size_t r = 0; r < graph_.routines.size(); ++r) {
      if (graph_.routines[r].start >= 0) Walk(static_cast<int32_t>(r));
    }
    ctx_.warnings.resize(warnings);
  }

  /// For each routine, whether another one calls it or jumps or runs on into it.
  std::vector<bool> ReachedByOthers() const {
    std::vector<bool> reached(graph_.routines.size(), false);
    for (std::size_t r = 0; r < graph_.routines.size(); ++r) {
      for (const FlowEdge& edge : graph_.routines[r].edges) {
        if (edge.target != static_cast<int32_t>(r)) reached[edge.target] = true;
      }
    }
    return reached;
  }

  void ListUnreached() {
    for (int32_t i = 0; i < End(); ++i) {
      const FlowStatement& s = Statements()[i];
      if (s.kind == Kind::kLabel && !reached_[i]) graph_.unreached.emplace_back(s.name);
    }
  }

  RunContext& ctx_;
  const FlowProgram& program_;
  FlowGraph graph_;
  using LabelIndex = std::unordered_map<std::string_view, int32_t, StringHash, std::equal_to<>>;
  std::vector<LabelIndex> labels_;  // of each module: the first label of each name
  // The statements placed at a known address, by address; made when an address is first
  // looked up, since most programs jump to labels only.
  std::vector<std::pair<int64_t, int32_t>> at_address_;
  bool at_address_made_ = false;
  std::vector<int32_t> routine_of_;  // per statement: the routine that starts there
  std::unordered_map<std::string, int32_t> unknown_of_;
  std::unordered_set<int32_t> warned_;
  std::unordered_set<int32_t> manual_stack_;
  std::vector<bool> reached_;
  std::vector<Step> steps_;  // of every statement the roots reach
  std::vector<uint32_t> visited_;
  uint32_t stamp_ = 0;
};

}  // namespace

FlowGraph BuildFlowGraph(RunContext& ctx, const FlowProgram& program) {
  return GraphBuilder(ctx, program).Build();
}

}  // namespace plindo
