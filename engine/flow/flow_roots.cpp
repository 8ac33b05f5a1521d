#include "engine/flow/flow_roots.h"

#include <optional>
#include <utility>

#include "engine/common/text.h"
#include "engine/flow/flow_line.h"

namespace plindo {
namespace {

using Kind = FlowStatement::Kind;

class RootFinder {
 public:
  RootFinder(RunContext& ctx, const FlowProgram& program, const FlowSteps& steps)
      : ctx_(ctx), program_(program), steps_(steps) {}

  std::vector<RootStatement> Find() {
    const Settings& settings = ctx_.settings;
    const Settings defaults;
    const Vectors& vectors = program_.processor.vectors;
    int32_t main = SpecialLabel(settings.sMainLabel, vectors.reset);
    if (main == kNowhere && !program_.end_label.empty()) {
      main = SpecialLabel(ToLowerAscii(program_.end_label), vectors.reset);
    }
    if (main == kNowhere) {
      main = VectorCode(vectors.reset);
      ctx_.Warn("label", program_.files[0], 0,
                "main label " + settings.sMainLabel + " not found" +
                    (main == kNowhere ? "" : "; the reset vector's target is used"));
    }
    if (main == kNowhere) return {};
    std::vector<RootStatement> roots{{RootKind::kMain, main}};
    // The single-level or low-priority routine, whichever comes first, then the high one.
    const bool two_levels = vectors.interrupt_low.has_value();
    int32_t low =
        SpecialLabel(settings.sIntLowLabel, two_levels ? vectors.interrupt_low : vectors.interrupt);
    int32_t single = SpecialLabel(settings.sIntLabel, vectors.interrupt);
    int32_t high = SpecialLabel(settings.sIntHighLabel, vectors.interrupt);
    WarnIfGivenButMissing(settings.sIntLabel, defaults.sIntLabel, single);
    WarnIfGivenButMissing(settings.sIntLowLabel, defaults.sIntLowLabel, low);
    WarnIfGivenButMissing(settings.sIntHighLabel, defaults.sIntHighLabel, high);
    if (low == kNowhere && single == kNowhere && high == kNowhere) {
      if (two_levels) {
        high = VectorCode(vectors.interrupt);
        low = VectorCode(vectors.interrupt_low);
        if (low == kNowhere) std::swap(low, single);
      } else {
        single = VectorCode(vectors.interrupt);
      }
    }
    if (single != kNowhere && (low == kNowhere || single < low)) {
      roots.push_back({RootKind::kInterrupt, single});
    } else if (low != kNowhere) {
      roots.push_back({RootKind::kInterruptLow, low});
    }
    if (high != kNowhere) roots.push_back({RootKind::kInterruptHigh, high});
    return roots;
  }

 private:
  int32_t End() const { return static_cast<int32_t>(program_.statements.size()); }

  /// The start of a vector's routine: the target of the first instruction that org or a
  /// CODE section places at `address` when that is a goto or bra, else that code itself,
  /// from its label if it has one. Code further on, past a retfie, is not the vector's.
  int32_t VectorCode(std::optional<int64_t> vector) const {
    if (!vector) return kNowhere;
    const int64_t address = *vector;
    const ChunkedList<FlowStatement>& statements = program_.statements;
    int32_t first = kNowhere;
    for (int32_t i = 0; i + 1 < End() && first == kNowhere; ++i) {
      const FlowStatement& s = statements[i];
      if (s.kind == Kind::kSection && s.real_address && s.address == address) first = i + 1;
    }
    if (first == kNowhere) return kNowhere;
    int32_t k = first;
    while (k < End() && statements[k].kind == Kind::kLabel) ++k;
    if (k == End() || statements[k].kind != Kind::kInstruction) return kNowhere;
    const FlowStatement& s = statements[k];
    if (s.word != nullptr && s.word->flow == Flow::kJump) {
      return steps_.LabelFor(k, FirstOperand(s.Operands()));
    }
    return first;
  }

  /// The special label `lower_name`, else kNowhere; a label that names no code gives way to
  /// the code at its vector, with a warning.
  int32_t SpecialLabel(const std::string& lower_name, std::optional<int64_t> vector) {
    const int32_t label = LabelNamed(program_, lower_name);
    if (label == kNowhere || !NamesNoCode(program_, label)) return label;
    const int32_t code = VectorCode(vector);
    const FlowStatement& s = program_.statements[label];
    ctx_.Warn("label", program_.files[s.file], s.line,
              "label " + std::string(s.Name()) + " names no code (an org follows it); " +
                  (code == kNowhere ? "it is left out"
                                    : "the code at " + HexAddress(*vector) + " is used"));
    return code;
  }

  void WarnIfGivenButMissing(const std::string& name, const std::string& default_name,
                             int32_t found) {
    if (found == kNowhere && name != default_name) {
      ctx_.Warn("label", program_.files[0], 0, "special label " + name + " not found");
    }
  }

  RunContext& ctx_;
  const FlowProgram& program_;
  const FlowSteps& steps_;
};

/// For each routine, whether another one calls it or jumps or runs on into it.
std::vector<bool> ReachedByOthers(const FlowGraph& graph) {
  std::vector<bool> reached(graph.routines.size(), false);
  for (std::size_t r = 0; r < graph.routines.size(); ++r) {
    for (const FlowEdge& edge : graph.routines[r].edges) {
      if (edge.target != static_cast<int32_t>(r)) reached[edge.target] = true;
    }
  }
  return reached;
}

}  // namespace

std::vector<RootStatement> FindRoots(RunContext& ctx, const FlowProgram& program,
                                     const FlowSteps& steps) {
  return RootFinder(ctx, program, steps).Find();
}

int32_t LabelNamed(const FlowProgram& program, std::string_view lower_name) {
  const auto end = static_cast<int32_t>(program.statements.size());
  for (int32_t i = 0; i < end; ++i) {
    const FlowStatement& s = program.statements[i];
    if (s.kind == Kind::kLabel && EqualsIgnoringCase(s.Name(), lower_name)) return i;
  }
  return kNowhere;
}

bool NamesNoCode(const FlowProgram& program, int32_t label) {
  const auto end = static_cast<int32_t>(program.statements.size());
  for (int32_t i = label + 1; i < end; ++i) {
    const Kind kind = program.statements[i].kind;
    if (kind != Kind::kLabel) return kind == Kind::kSection;
  }
  return true;
}

std::vector<std::string> EntryCandidates(const FlowProgram& program, const FlowGraph& graph,
                                         const std::vector<int32_t>& routine_of) {
  const std::vector<bool> reached = ReachedByOthers(graph);
  std::vector<std::string> candidates;
  const auto end = static_cast<int32_t>(program.statements.size());
  for (int32_t n = 0; n < end && candidates.size() < 5; ++n) {
    if (program.statements[n].kind != Kind::kLabel) continue;
    const FlowRoutine& routine = graph.routines[routine_of[n]];
    if (!reached[routine_of[n]] && (routine.depth > 0 || !routine.bounded)) {
      candidates.push_back(routine.name);
    }
  }
  return candidates;
}

}  // namespace plindo
