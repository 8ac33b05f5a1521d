#include "engine/common/worst_case.h"

#include "engine/common/text.h"

namespace plindo {

std::string AssumptionText(const Assumption& assumption) {
  return assumption.name +
         (assumption.kind == Assumption::Kind::kDepth ? " depth " + std::to_string(assumption.depth)
                                                      : std::string(" never returns")) +
         " (" + assumption.source + ")";
}

std::string AssumptionLine(const Assumption& assumption) {
  const std::size_t count = assumption.uses.size();
  std::string line = "Given: " + AssumptionText(assumption) + ", for ";
  if (count == 0) return line + "no call";
  line += std::to_string(count) + (count == 1 ? " call: " : " calls: ");
  for (std::size_t i = 0; i < count; ++i) {
    const AssumptionUse& use = assumption.uses[i];
    line += (i > 0 ? ", " : "") + BareName(use.file) + ":" + std::to_string(use.line);
  }
  return line;
}

WorstCase WorstCaseOf(const std::vector<RootDepth>& roots, int limit) {
  WorstCase worst;
  worst.limit = limit;
  for (const RootDepth& root : roots) {
    if (root.kind != RootKind::kMain) worst.terms.push_back(1);
    worst.terms.push_back(root.depth);
    worst.bounded = worst.bounded && root.bounded;
    worst.lower_bound = worst.lower_bound || root.lower_bound;
  }
  for (int term : worst.terms) worst.depth += term;
  return worst;
}

StackVerdict VerdictOf(const WorstCase& worst, int limit) {
  StackVerdict verdict;
  verdict.limit = limit;
  if (!worst.bounded) {
    verdict.state = StackState::kUnbounded;
  } else if (worst.depth > limit) {
    verdict.state = StackState::kOverLimit;
  } else if (worst.lower_bound) {
    verdict.state = StackState::kLowerBound;
  }
  return verdict;
}

std::string ReasonsText(const WorstCase& worst) {
  std::string text;
  for (const std::string& reason : worst.reasons) text += (text.empty() ? "" : "; ") + reason;
  return text;
}

StackVerdict VerdictOf(const WorstCase& worst) { return VerdictOf(worst, worst.limit); }

std::string StackLine(const std::vector<RootDepth>& roots, const WorstCase& worst,
                      const std::string& processor, const std::vector<std::string>& recursion) {
  std::string line = "Stack: ";
  for (std::size_t i = 0; i < roots.size(); ++i) {
    const RootDepth& root = roots[i];
    if (i > 0) line += ", ";
    line += root.name + " ";
    line += root.bounded ? (root.lower_bound ? "at least " : "") + std::to_string(root.depth)
                         : "unbounded";
  }
  line += "; worst case ";
  if (!worst.bounded) {
    line += "unbounded (recursion";
    if (!recursion.empty()) {
      line += " through ";
      for (std::size_t i = 0; i < recursion.size(); ++i) {
        line += (i > 0 ? ", " : "") + recursion[i];
      }
    }
    line += ")";
  } else {
    const std::string total = (worst.lower_bound ? "at least " : "") + std::to_string(worst.depth);
    if (worst.terms.size() == 1) {
      line += total;
    } else {
      for (std::size_t i = 0; i < worst.terms.size(); ++i) {
        line += (i > 0 ? " + " : "") + std::to_string(worst.terms[i]);
      }
      line += " = " + total;
    }
  }
  line += " of " + std::to_string(worst.limit) + " (" +
          (processor.empty() ? std::string("no processor named, PIC18 assumed") : processor) + ")";
  if (worst.assumed) {
    std::string given;
    for (const Assumption& assumption : worst.assumptions) {
      if (!assumption.uses.empty())
        given += (given.empty() ? "" : ", ") + AssumptionText(assumption);
    }
    line += " given " + given;
  }
  std::string after = VerdictOf(worst).Fails() ? "over the limit" : "";
  const std::string reasons = ReasonsText(worst);
  if (!after.empty() && !reasons.empty()) after += "; ";
  after += reasons;
  if (!after.empty()) line += ": " + after;
  return line;
}

}  // namespace plindo
