#include "engine/subroutine_calls.h"

#include <array>
#include <string_view>

#include "engine/label_classification.h"
#include "engine/macro_invocation.h"
#include "engine/name_index.h"
#include "engine/source_lines.h"
#include "engine/text.h"

namespace plindo {
namespace {

bool IsOneOf(const std::string& word, std::initializer_list<std::string_view> words) {
  for (std::string_view candidate : words) {
    if (word == candidate) return true;
  }
  return false;
}

bool IsCall(const std::string& m) { return IsOneOf(m, {"call", "rcall"}); }
bool IsReturn(const std::string& m) { return IsOneOf(m, {"return", "retlw", "dt"}); }
bool IsSkip(const std::string& m) {
  return IsOneOf(m, {"cpfseq", "cpfsgt", "cpfslt", "tstfsz", "decfsz", "dcfsnz", "incfsz", "infsnz",
                     "btfss", "btfsc"});
}
bool IsJump(const std::string& m) {
  return IsOneOf(m, {"goto", "bra", "bc", "bnc", "bz", "bnz", "bn", "bnn", "bov", "bnov"});
}
bool IsMainFlowCloser(const std::string& m) { return IsOneOf(m, {"bra", "goto", "endloop_"}); }

class SubroutineWalk {
 public:
  SubroutineWalk(RunContext& ctx)
      : ctx_(ctx), state_(ctx.state), macros_(state_.lstMacros.Entries()) {}

  void ReadFile(const std::string& path) {
    walk_.ClearLocalTargets(state_);
    walk_.bMacro = false;
    walk_.bSub = false;
    walk_.bSkip = false;
    SourceLines lines(ctx_, path);
    while (lines.Next()) HandleLine();
  }

 private:
  void HandleLine() {
    if (state_.lstLine.Count() == 0) return;
    CheckLabel(state_, walk_);
    if (state_.lstLine.Count() < 2) return;
    const std::string m = ToLowerAscii(state_.lstLine.Entry(1));
    const std::string& t = state_.lstLine.Entry(2);
    const bool after_skip = walk_.bSkip;
    walk_.bSkip = false;
    if (!after_skip && IsMainFlowCloser(m) && state_.bInMain) CloseMainFlow(m, t);
    if (!after_skip && state_.bInInt && m == "retfie") {
      state_.bInInt = false;
      walk_.bSub = false;
      walk_.ClearLocalTargets(state_);
    }
    Dispatch(m, t);
  }

  /// A jump back to a label of the open subroutine ends the main loop.
  void CloseMainFlow(const std::string& m, const std::string& t) {
    if (m == "endloop_") {
      walk_.bSub = false;
      state_.bInMain = false;
    } else if (t == "$") {
      state_.bInMain = false;
    } else if (auto it = walk_.last_label.find(t);
               it != walk_.last_label.end() && it->second > walk_.iSub) {
      walk_.bSub = false;
      state_.bInMain = false;
    }
  }

  void Dispatch(const std::string& m, const std::string& t) {
    if (IsCall(m)) {
      if (walk_.bSub) AppendCall(state_, walk_.iSub, t);
    } else if (m == "macro") {
      walk_.bMacro = true;
    } else if (m == "endm") {
      walk_.bMacro = false;
    } else if (IsReturn(m)) {
      walk_.bSub = false;
    } else if (IsSkip(m)) {
      walk_.bSkip = true;
    } else if (IsJump(m)) {
      if (walk_.bSub) walk_.AddLocalTarget(state_, t);
    } else if (walk_.bSub) {
      int32_t iMacro = macros_.Find(state_.lstLine.Entry(1));
      if (iMacro >= 0) ExpandMacro(state_, walk_.iSub, iMacro);
    }
  }

  RunContext& ctx_;
  AnalysisState& state_;
  FirstIndex macros_;
  SubWalk walk_;
};

}  // namespace

void GetSubCalls(RunContext& ctx, const std::string& sFName) {
  SubroutineWalk walk(ctx);
  for (int32_t i = 0; i < ctx.state.lstFiles.Count(); ++i) {
    const std::string path = ctx.state.lstFiles.Entry(i);
    ctx.Status(sFName, ": Getting Subroutine Calls... (" + BareName(path) + ")");
    walk.ReadFile(path);
  }
}

}  // namespace plindo
