#include "engine/flow/flow_graph.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/common/text.h"
#include "engine/flow/flow_assumptions.h"
#include "engine/flow/flow_depth.h"
#include "engine/flow/flow_line.h"
#include "engine/flow/flow_roots.h"
#include "engine/flow/flow_step.h"

namespace plindo {
namespace {

using Kind = FlowStatement::Kind;

class GraphBuilder {
 public:
  GraphBuilder(RunContext& ctx, const FlowProgram& program)
      : ctx_(ctx), program_(program), flow_steps_(ctx, program) {
    routine_of_.assign(program.statements.size(), kNowhere);
    graph_.assumptions = program.assumptions;
  }

  FlowGraph Build() {
    FindDeclaredLabels();
    AddRoots();
    if (graph_.roots.empty()) {
      FlowGraph none;
      none.entry_candidates = FindEntryCandidates();
      return none;
    }
    MarkReachable();
    ReserveForUnknownTargets();
    WalkEach();
    ListUnreached();
    return std::move(graph_);
  }

 private:
  const ChunkedList<FlowStatement>& Statements() const { return program_.statements; }
  int32_t End() const { return static_cast<int32_t>(program_.statements.size()); }

  /// A name as the user wrote it: a local label of a macro with the macro and the place of
  /// `where`, "again (wait, main.asm:4)".
  std::string ShownName(std::string_view name, int32_t where) const {
    const std::size_t hash = name.find('#');
    if (hash == std::string_view::npos) return std::string(name);
    std::size_t expansion = 0;
    const std::string_view number = name.substr(hash + 1);
    std::from_chars(number.data(), number.data() + number.size(), expansion);
    if (expansion == 0 || expansion > program_.expansion_macros.size()) return std::string(name);
    const FlowStatement& s = Statements()[where];
    return std::string(name.substr(0, hash)) + " (" + program_.expansion_macros[expansion - 1] +
           ", " + BareName(program_.files[s.file]) + ":" + std::to_string(s.line) + ")";
  }

  std::string ShownName(int32_t label) const {
    return ShownName(Statements()[label].Name(), label);
  }

  void AddRoots() {
    for (const RootStatement& root : FindRoots(ctx_, program_, flow_steps_)) {
      graph_.roots.push_back({root.kind, RoutineAt(root.statement)});
    }
  }

  int32_t RoutineAt(int32_t statement) {
    int32_t& routine_here = routine_of_[statement];
    if (routine_here == kNowhere) {
      routine_here = static_cast<int32_t>(graph_.routines.size());
      FlowRoutine routine;
      const FlowStatement& start = Statements()[statement];
      // Code without a label, as at a vector, is named after its place.
      routine.name =
          start.kind == Kind::kLabel ? ShownName(statement) : "@" + HexAddress(start.address);
      routine.start = statement;
      routine.file = Statements()[statement].file;
      routine.line = Statements()[statement].line;
      if (start.kind == Kind::kLabel) State(routine, start.Name());
      graph_.routines.push_back(std::move(routine));
      // Every label of the place names the one routine, whichever of them a jump names.
      if (start.kind == Kind::kLabel) {
        int32_t first = statement;
        while (first > 0 && Statements()[first - 1].kind == Kind::kLabel) --first;
        for (int32_t i = first; i < End() && Statements()[i].kind == Kind::kLabel; ++i) {
          if (routine_of_[i] == kNowhere) routine_of_[i] = routine_here;
        }
      }
    }
    return routine_here;
  }

  /// The routine of a label that exists nowhere, made when it is first named.
  int32_t UnknownRoutine(std::string_view name) {
    if (2 * (unknown_count_ + 1) > unknown_slots_.size()) SizeUnknownSlots(unknown_count_ + 1);
    int32_t& slot = unknown_slots_[UnknownSlotOf(name)];
    if (slot == kNowhere) {
      slot = static_cast<int32_t>(graph_.routines.size());
      ++unknown_count_;
      FlowRoutine routine;
      routine.name = std::string(name);
      // What it calls is not known: its depth of 0 is the least it can be, unless the user
      // states it.
      routine.lower_bound = !State(routine, name);
      graph_.routines.push_back(std::move(routine));
    }
    return slot;
  }

  /// The index of the user's statement of the depth of the routine `name`, else -1.
  int32_t StatedDepth(std::string_view name) const {
    const Assumption* found = FindAssumption(program_.assumptions, Assumption::Kind::kDepth, name);
    return found == nullptr ? -1 : static_cast<int32_t>(found - program_.assumptions.data());
  }

  /// Gives `routine` the depth the user states for `name`; whether there is one.
  bool State(FlowRoutine& routine, std::string_view name) const {
    routine.stated = StatedDepth(name);
    routine.given = routine.stated >= 0;
    return routine.given;
  }

  /// Notes that statement `n` relies on the user's statement `stated` (-1: none), once.
  void NoteUse(int32_t n, int32_t stated) {
    if (stated < 0 || !uses_.emplace(n, stated).second) return;
    const FlowStatement& s = Statements()[n];
    graph_.assumptions[stated].uses.push_back({program_.files[s.file], s.line});
  }

  /// The place of the routine named `name` among those of labels that exist nowhere, else
  /// the free place where it would go.
  std::size_t UnknownSlotOf(std::string_view name) const {
    const std::size_t mask = unknown_slots_.size() - 1;
    for (std::size_t place = std::hash<std::string_view>{}(name)&mask;;
         place = (place + 1) & mask) {
      const int32_t routine = unknown_slots_[place];
      if (routine == kNowhere || graph_.routines[routine].name == name) return place;
    }
  }

  /// Room for `count` routines of labels that exist nowhere, at most half the places taken.
  void SizeUnknownSlots(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (size <= unknown_slots_.size()) return;
    const std::vector<int32_t> old = std::move(unknown_slots_);
    unknown_slots_.assign(size, kNowhere);
    for (int32_t routine : old) {
      if (routine != kNowhere)
        unknown_slots_[UnknownSlotOf(graph_.routines[routine].name)] = routine;
    }
  }

  // --- Reach and bodies ------------------------------------------------------------------

  /// Every statement the roots reach, calls followed; each call target becomes a routine.
  void MarkReachable() {
    reached_.assign(Statements().size(), false);
    steps_.resize(Statements().size());
    std::vector<int32_t> stack;
    for (const FlowRoot& root : graph_.roots) stack.push_back(graph_.routines[root.routine].start);
    for (const std::string& entry : ctx_.settings.entries) {
      const int32_t label = LabelNamed(program_, entry);
      if (label != kNowhere) stack.push_back(graph_.routines[RoutineAt(label)].start);
    }
    // A routine FNROOT names is entered from outside, as an entry label is.
    for (int32_t label : declared_roots_) stack.push_back(graph_.routines[RoutineAt(label)].start);
    for (int32_t start : stack) reached_[start] = true;
    MarkFrom(stack);
    FollowDeclaredCalls();
    if (!ctx_.settings.every_label_routine) return;
    // The labels nothing reaches, each in the order of the text, start routines of their own;
    // what those reach is theirs, not the roots'.
    reached_by_roots_ = reached_;
    for (int32_t i = 0; i < End(); ++i) {
      const FlowStatement& s = Statements()[i];
      if (s.kind != Kind::kLabel || reached_[i] || NamesNoCode(program_, i) ||
          program_.data_labels.count(s.Name()) != 0) {
        continue;
      }
      RoutineAt(i);
      reached_[i] = true;
      // A vector's stub is where the processor enters: reached, not a routine left over.
      if (IsVectorStub(i)) reached_by_roots_[i] = true;
      stack.assign(1, i);
      MarkFrom(stack);
    }
  }

  /// Whether a label stands at a vector: its code is placed at the reset or an interrupt
  /// vector, or is no more than a jump to a root (pic-as places a vector's psect by the
  /// linker's options, which the text does not hold).
  bool IsVectorStub(int32_t label) const {
    int32_t k = label;
    while (k < End() && Statements()[k].kind == Kind::kLabel) ++k;
    if (k == End() || Statements()[k].kind != Kind::kInstruction) return false;
    const FlowStatement& s = Statements()[k];
    const Vectors& vectors = program_.processor.vectors;
    if (s.real_address && (s.address == vectors.reset || s.address == vectors.interrupt ||
                           s.address == vectors.interrupt_low)) {
      return true;
    }
    if (s.word == nullptr || s.word->flow != Flow::kJump) return false;
    const int32_t target = flow_steps_.LabelFor(k, FirstOperand(s.Operands()));
    if (target == kNowhere) return false;
    return std::any_of(graph_.roots.begin(), graph_.roots.end(),
                       [&](const FlowRoot& root) { return routine_of_[target] == root.routine; });
  }

  void MarkFrom(std::vector<int32_t>& stack) {
    while (!stack.empty()) {
      const int32_t n = stack.back();
      stack.pop_back();
      // A routine whose depth the user states is not followed: what it calls is not ours.
      if (Statements()[n].kind == Kind::kLabel && StatedDepth(Statements()[n].Name()) >= 0) {
        RoutineAt(n);
        continue;
      }
      steps_[n] = flow_steps_.StepOf(n);
      const Step& step = steps_[n];
      if (step.call != kNowhere) RoutineAt(step.call);
      auto push = [&](int32_t next) {
        if (!reached_[next]) {
          reached_[next] = true;
          stack.push_back(next);
        }
      };
      if (step.call != kNowhere) push(step.call);
      flow_steps_.ForEachSuccessor(n, step, push);
    }
  }

  /// Each jump or call to a label that exists nowhere adds a routine and a warning: room for
  /// them all at once, since a program can hold tens of thousands.
  void ReserveForUnknownTargets() {
    std::size_t unknown = 0;
    for (int32_t n = 0; n < End(); ++n) unknown += reached_[n] && steps_[n].unknown;
    graph_.routines.reserve(graph_.routines.size() + unknown);
    SizeUnknownSlots(unknown);
    ctx_.warnings.reserve(ctx_.warnings.size() + unknown);
  }

  void AddEdge(int32_t routine, EdgeKind kind, int32_t target, int32_t position) {
    const FlowStatement& statement = Statements()[position];
    const FlowSite site = statement.invocation >= 0 ? program_.invocations[statement.invocation]
                                                    : FlowSite{statement.file, statement.line};
    NoteUse(position, graph_.routines[target].stated);
    std::vector<FlowEdge>& edges = graph_.routines[routine].edges;
    for (FlowEdge& edge : edges) {
      if (edge.kind == kind && edge.target == target) {
        edge.position = std::min(edge.position, position);
        edge.sites.push_back(site);
        return;
      }
    }
    edges.push_back({kind, target, position, 0, 0, {site}});
  }

  void Walk(int32_t routine) {
    const int32_t start = graph_.routines[routine].start;
    ++stamp_;
    if (visited_.size() != Statements().size()) visited_.assign(Statements().size(), 0);
    std::vector<int32_t> stack{start};
    visited_[start] = stamp_;
    bool guessed = false;
    bool calls_data = false;
    bool reads_pc = false;
    bool given = false;
    std::vector<std::pair<std::size_t, int32_t>> declared;
    while (!stack.empty()) {
      const int32_t n = stack.back();
      stack.pop_back();
      if (auto found = declared_at_.find(n); found != declared_at_.end()) {
        for (std::size_t index : found->second) declared.emplace_back(index, n);
      }
      const Step& step = steps_[n];
      guessed = NoteGuess(n, step) || guessed;
      if (step.call != kNowhere) AddEdge(routine, EdgeKind::kCall, RoutineAt(step.call), n);
      calls_data = calls_data || step.calls_data;
      reads_pc = reads_pc || step.reads_pc;
      if (step.no_return >= 0) {
        given = true;
        NoteUse(n, step.no_return);
      }
      if (step.unknown) {
        const std::string name = ShownName(FirstOperand(Statements()[n].Operands()), n);
        const int32_t target = UnknownRoutine(name);
        AddEdge(routine, step.unknown_is_call ? EdgeKind::kCall : EdgeKind::kJump, target, n);
        std::string message = step.unknown_is_call ? "call of " : "jump to ";
        message.reserve(message.size() + name.size() + 32);
        (message += name) += ", which is defined nowhere";
        flow_steps_.WarnOnce("target", n, std::move(message));
      }
      flow_steps_.ForEachSuccessor(n, step, [&](int32_t next) {
        if (routine_of_[next] != kNowhere && routine_of_[next] != routine) {
          AddEdge(routine, EdgeKind::kJump, routine_of_[next], n);
        } else if (visited_[next] != stamp_) {
          visited_[next] = stamp_;
          stack.push_back(next);
        }
      });
    }
    graph_.routines[routine].lower_bound = guessed;
    graph_.routines[routine].calls_data = calls_data;
    graph_.routines[routine].reads_pc = reads_pc;
    graph_.routines[routine].given = given;
    std::vector<FlowEdge>& edges = graph_.routines[routine].edges;
    std::sort(edges.begin(), edges.end(),
              [this](const FlowEdge& a, const FlowEdge& b) { return TextOrder(a) < TextOrder(b); });
    for (FlowEdge& edge : edges) {
      edge.file = Statements()[edge.position].file;
      edge.line = Statements()[edge.position].line;
      std::sort(edge.sites.begin(), edge.sites.end());
      edge.sites.erase(std::unique(edge.sites.begin(), edge.sites.end()), edge.sites.end());
    }
    AddDeclaredEdges(routine, declared);
  }

  /// Notes what statement `n` leaves unknown that might hide a call, once for the statement;
  /// whether there is such a thing. A label defined nowhere is noted where it is named.
  bool NoteGuess(int32_t n, const Step& step) {
    const FlowStatement& s = Statements()[n];
    FlowGuess guess;
    if (flow_steps_.ChangesStack(n)) {
      guess = {GuessKind::kStackChange, std::string(s.Name())};
    } else if (step.page_guessed) {
      guess = {GuessKind::kUnknownPage, std::string(FirstOperand(s.Operands()))};
    } else if (step.unresolved) {
      guess = {GuessKind::kUnresolvedJump, std::string(FirstOperand(s.Operands()))};
    } else if (s.kind == Kind::kInstruction && s.word == nullptr) {
      guess = {GuessKind::kUnknownWord, std::string(s.Name())};
    } else if (step.unknown) {
      // A routine defined nowhere whose depth the user states is no guess.
      if (StatedDepth(FirstOperand(s.Operands())) >= 0) return false;
      guess = {step.unknown_is_call ? GuessKind::kCallOfUnknown : GuessKind::kJumpToUnknown,
               ShownName(FirstOperand(s.Operands()), n)};
    } else {
      return false;
    }
    // The routine defined nowhere is itself a lower bound, which its callers take on.
    const bool here =
        guess.kind != GuessKind::kCallOfUnknown && guess.kind != GuessKind::kJumpToUnknown;
    if (guessed_.size() != Statements().size()) guessed_.assign(Statements().size(), false);
    if (!guessed_[n]) {
      guessed_[n] = true;
      graph_.guesses.push_back(std::move(guess));
    }
    return here;
  }

  /// Walks every routine of the program's code but those whose depth the user states.
  void WalkEach() {
    for (std::size_t r = 0; r < graph_.routines.size(); ++r) {
      if (graph_.routines[r].start >= 0 && graph_.routines[r].stated < 0) {
        Walk(static_cast<int32_t>(r));
      }
    }
  }

  /// Where an edge stands in the text. One statement can make two: a call comes before the
  /// fall-through after it, and two jumps go in the order of their targets.
  std::tuple<int32_t, EdgeKind, int32_t> TextOrder(const FlowEdge& edge) const {
    return {edge.position, edge.kind, graph_.routines[edge.target].start};
  }

  // --- Declared calls (pic-as FNCALL and FNROOT) ---------------------------------------

  /// The labels the declarations name, found once: a program can declare hundreds.
  void FindDeclaredLabels() {
    if (program_.declared_calls.empty() && program_.declared_roots.empty()) return;
    std::unordered_map<std::string, int32_t> labels;
    for (int32_t i = 0; i < End(); ++i) {
      const FlowStatement& s = Statements()[i];
      if (s.kind == Kind::kLabel) labels.try_emplace(ToLowerAscii(s.Name()), i);
    }
    const auto label = [&labels](const std::string& name) {
      auto found = labels.find(ToLowerAscii(name));
      return found == labels.end() ? kNowhere : found->second;
    };
    for (std::size_t i = 0; i < program_.declared_calls.size(); ++i) {
      const DeclaredCall& call = program_.declared_calls[i];
      declared_callee_.push_back(label(call.callee));
      declared_caller_.push_back(label(call.caller));
      if (declared_caller_.back() != kNowhere) declared_at_[declared_caller_.back()].push_back(i);
    }
    declared_noted_.assign(program_.declared_calls.size(), false);
    for (const std::string& root : program_.declared_roots) {
      if (const int32_t found = label(root); found != kNowhere) declared_roots_.push_back(found);
    }
  }

  /// The callees of declared calls whose callers are reached are reached too.
  void FollowDeclaredCalls() {
    for (bool more = true; more;) {
      more = false;
      for (std::size_t i = 0; i < declared_callee_.size(); ++i) {
        const int32_t caller = declared_caller_[i];
        const int32_t callee = declared_callee_[i];
        if (caller == kNowhere || !reached_[caller] || callee == kNowhere || reached_[callee]) {
          continue;
        }
        RoutineAt(callee);
        reached_[callee] = true;
        std::vector<int32_t> stack{callee};
        MarkFrom(stack);
        more = true;
      }
    }
  }

  /// The calls declared for the labels a walk met (index of the call, label), each where the
  /// code shows no call or jump to the callee: after the edges the code shows, in the order
  /// the declarations are read.
  void AddDeclaredEdges(int32_t routine, std::vector<std::pair<std::size_t, int32_t>>& met) {
    std::sort(met.begin(), met.end());
    for (const auto& [index, label] : met) {
      const DeclaredCall& call = program_.declared_calls[index];
      const int32_t callee = declared_callee_[index];
      int32_t target = kNowhere;
      if (callee == kNowhere) {
        target = UnknownRoutine(call.callee);
        NoteUnknownDeclared(index);
      } else if (reached_.empty() || reached_[callee]) {
        target = RoutineAt(callee);
      } else {
        continue;
      }
      std::vector<FlowEdge>& edges = graph_.routines[routine].edges;
      const bool shown = std::any_of(edges.begin(), edges.end(),
                                     [&](const FlowEdge& edge) { return edge.target == target; });
      if (!shown) {
        edges.push_back({EdgeKind::kDeclared,
                         target,
                         label,
                         call.file,
                         call.line,
                         {FlowSite{call.file, call.line}}});
      }
    }
  }

  /// A declared call of a label that exists nowhere, told once, as a call of one is.
  void NoteUnknownDeclared(std::size_t index) {
    if (declared_noted_[index]) return;
    declared_noted_[index] = true;
    const DeclaredCall& call = program_.declared_calls[index];
    graph_.guesses.push_back({GuessKind::kCallOfUnknown, call.callee});
    ctx_.Warn("target", program_.files[call.file], call.line,
              "declared call of " + call.callee + ", which is defined nowhere");
  }

  // --- Without a main routine --------------------------------------------------------

  /// Every code label starts a routine here; some of them look like entry points.
  std::vector<std::string> FindEntryCandidates() {
    WalkFromEveryLabel();
    ComputeDepths(graph_);
    return EntryCandidates(program_, graph_, routine_of_);
  }

  /// The routines of every label and call target, with their edges. This reads code that no
  /// run follows, so what it meets is not warned of.
  void WalkFromEveryLabel() {
    const std::size_t warnings = ctx_.warnings.size();
    steps_.resize(Statements().size());
    for (int32_t n = 0; n < End(); ++n) {
      steps_[n] = flow_steps_.StepOf(n);
      if (Statements()[n].kind == Kind::kLabel) RoutineAt(n);
      if (steps_[n].call != kNowhere) RoutineAt(steps_[n].call);
    }
    WalkEach();
    ctx_.warnings.resize(warnings);
  }

  void ListUnreached() {
    const std::vector<bool>& reached = reached_by_roots_.empty() ? reached_ : reached_by_roots_;
    for (int32_t i = 0; i < End(); ++i) {
      const FlowStatement& s = Statements()[i];
      if (s.kind == Kind::kLabel && !reached[i]) graph_.unreached.push_back(ShownName(i));
    }
    // A routine an unreached one calls, which no root reaches either, is unreached too.
    if (reached_by_roots_.empty()) return;
    for (FlowRoutine& routine : graph_.routines) {
      if (routine.start >= 0 && !reached[routine.start]) routine.reached = false;
    }
  }

  RunContext& ctx_;
  const FlowProgram& program_;
  FlowSteps flow_steps_;
  FlowGraph graph_;
  std::vector<int32_t> routine_of_;  // per statement: the routine that starts there
  // The routines of labels that exist nowhere, by open addressing on their names: a program
  // can jump to tens of thousands.
  std::vector<int32_t> unknown_slots_;
  std::size_t unknown_count_ = 0;
  std::vector<bool> reached_;
  std::vector<bool> reached_by_roots_;  // with every label a routine: what the roots reach
  std::vector<Step> steps_;             // of every statement the roots reach
  std::vector<uint32_t> visited_;
  std::vector<bool> guessed_;                   // per statement: its guess is noted
  std::set<std::pair<int32_t, int32_t>> uses_;  // statement, user's statement: use noted
  // Of each declared call (FlowProgram::declared_calls): the labels of its caller and callee
  // (kNowhere where none is), whether a callee defined nowhere was noted.
  std::vector<int32_t> declared_caller_;
  std::vector<int32_t> declared_callee_;
  std::vector<bool> declared_noted_;
  std::unordered_map<int32_t, std::vector<std::size_t>> declared_at_;  // by the caller's label
  std::vector<int32_t> declared_roots_;                                // the labels FNROOT names
  uint32_t stamp_ = 0;
};

}  // namespace

FlowGraph BuildFlowGraph(RunContext& ctx, const FlowProgram& program) {
  return GraphBuilder(ctx, program).Build();
}

}  // namespace plindo
