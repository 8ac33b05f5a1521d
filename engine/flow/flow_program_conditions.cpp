// Conditional assembly: a condition that can be decided picks its branch; one that cannot
// is read both ways, with a fork before the branches and a skip after each.

#include "engine/common/text.h"
#include "engine/flow/flow_program_reader.h"

namespace plindo {

bool ProgramReader::HandleCondition(std::string_view m, std::string_view operands, int32_t file,
                                    int32_t number) {
  if (m == "if" || m == "ifdef" || m == "ifndef") {
    FlowCondition condition;
    condition.parent_active = Active();
    if (condition.parent_active) {
      Decide(condition, Evaluate(m, operands, file, number), file, number, operands);
    } else {
      condition.active = false;
    }
    conditions_.push_back(condition);
    return true;
  }
  if (conditions_.empty()) return m == "elif" || m == "else" || m == "endif";
  FlowCondition& condition = conditions_.back();
  if (m == "elif") {
    if (!condition.parent_active) return true;
    if (condition.undecided) EndBranch(condition);
    if (condition.taken && !condition.undecided) {
      condition.active = false;
      return true;
    }
    Decide(condition, Evaluate("if", operands, file, number), file, number, operands);
    return true;
  }
  if (m == "else") {
    if (!condition.parent_active) return true;
    if (condition.undecided) {
      EndBranch(condition);
      condition.active = true;
    } else {
      condition.active = !condition.taken;
      condition.taken = true;
    }
    return true;
  }
  if (m == "endif") {
    CloseCondition();
    return true;
  }
  return false;
}

std::optional<int64_t> ProgramReader::Evaluate(std::string_view m, std::string_view operands,
                                               int32_t file, int32_t number) {
  if (m == "ifdef" || m == "ifndef") {
    const bool defined = IsDefined(Trim(operands));
    return (m == "ifdef") == defined ? 1 : 0;
  }
  return ValueOf(operands, file, number);
}

void ProgramReader::Decide(FlowCondition& condition, std::optional<int64_t> value, int32_t file,
                           int32_t number, std::string_view operands) {
  if (value) {
    condition.active = *value != 0;
    condition.taken = condition.taken || condition.active;
    return;
  }
  if (!condition.undecided) {
    WarnOfLine(
        "condition", file, number,
        "condition " + std::string(Trim(operands)) + " cannot be decided; both branches are read");
  }
  condition.undecided = true;
  condition.active = true;
  condition.open_fork = Emit(FlowStatement::Kind::kFork, file, number);
}

/// The end of a branch that was read although it may not be the one assembled.
void ProgramReader::EndBranch(FlowCondition& condition) {
  if (!condition.active) return;
  condition.skips.push_back(Emit(FlowStatement::Kind::kSkipTo, -1, 0));
  PointForkHere(condition);
}

void ProgramReader::PointForkHere(FlowCondition& condition) {
  if (condition.open_fork < 0) return;
  program_.statements[condition.open_fork].target = Here();
  condition.open_fork = -1;
}

void ProgramReader::CloseCondition() {
  FlowCondition& condition = conditions_.back();
  PointForkHere(condition);
  for (int32_t skip : condition.skips) program_.statements[skip].target = Here();
  conditions_.pop_back();
}

}  // namespace plindo
