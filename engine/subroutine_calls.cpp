/*
 * Walks each queued source file line by line and records, for the subroutine that is open, the
 * calls it makes and the macros it expands. GetSubCalls builds one SubroutineWalk and hands it
 * every file. For each line, HandleLine lower-cases token 1, classifies it through a table built
 * once, runs the checks that end the main loop or the interrupt routine, then dispatches on the
 * kind. Flags for the main loop and the interrupt routine live in the shared AnalysisState. The
 * per-file flags, jump targets and open subroutine live in the walk's SubWalk.
 */
#include "engine/subroutine_calls.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/label_classification.h"
#include "engine/macro_invocation.h"
#include "engine/name_index.h"
#include "engine/reserved_words.h"
#include "engine/source_lines.h"
#include "engine/text.h"

namespace plindo {
namespace {

// kReserved: any other directive or mnemonic, which can never name a macro.
enum class Mnemonic {
  kOther,
  kReserved,
  kCall,
  kMacro,
  kEndm,
  kReturn,
  kSkip,
  kJump,
  kRetfie,
  kEndloop
};

using MnemonicKinds = std::unordered_map<std::string_view, Mnemonic, StringHash>;

// Reserved words go in first, so the groups below overwrite any of them that those words share.
MnemonicKinds MnemonicTable() {
  MnemonicKinds kinds;
  for (std::string_view word : ReservedWords()) kinds[word] = Mnemonic::kReserved;
  const std::pair<Mnemonic, std::vector<std::string_view>> groups[] = {
      {Mnemonic::kCall, {"call", "rcall"}},
      {Mnemonic::kMacro, {"macro"}},
      {Mnemonic::kEndm, {"endm"}},
      {Mnemonic::kReturn, {"return", "retlw", "dt"}},
      {Mnemonic::kSkip,
       {"cpfseq", "cpfsgt", "cpfslt", "tstfsz", "decfsz", "dcfsnz", "incfsz", "infsnz", "btfss",
        "btfsc"}},
      {Mnemonic::kJump, {"goto", "bra", "bc", "bnc", "bz", "bnz", "bn", "bnn", "bov", "bnov"}},
      {Mnemonic::kRetfie, {"retfie"}},
      {Mnemonic::kEndloop, {"endloop_"}}};
  for (const auto& [kind, words] : groups) {
    for (std::string_view word : words) kinds[word] = kind;
  }
  return kinds;
}

/// What a lower-cased mnemonic means to the walk.
Mnemonic Classify(std::string_view m) {
  static const MnemonicKinds kinds = MnemonicTable();
  auto it = kinds.find(m);
  return it == kinds.end() ? Mnemonic::kOther : it->second;
}

/// "bra", "goto" and "endloop_" end the main loop when they jump back into it.
bool ClosesMainFlow(Mnemonic kind, std::string_view m) {
  // The word check matters because kJump also holds the conditional branches: "bz loop" leaves the
  // main loop open, while "bra loop" may close it.
  return kind == Mnemonic::kEndloop || (kind == Mnemonic::kJump && (m == "bra" || m == "goto"));
}

class SubroutineWalk {
 public:
  SubroutineWalk(RunContext& ctx)
      : ctx_(ctx), state_(ctx.state), macros_(state_.lstMacros.Entries()) {}

  void ReadFile(const std::string& path) {
    walk_.ClearLocalTargets(state_);
    // Only these flags and the local targets are reset per file; bInMain and bInInt in the shared
    // state carry over into the next file.
    walk_.bMacro = false;
    walk_.bSub = false;
    walk_.bSkip = false;
    SourceLines lines(ctx_, path);
    while (lines.Next()) HandleLine();
  }

 private:
  void HandleLine() {
    if (state_.lstLine.Count() == 0) return;
    // Runs before the count test, so a label standing alone on its line is still seen.
    CheckLabel(state_, walk_);
    if (state_.lstLine.Count() < 2) return;
    const LowerWord m(state_.lstLine.Entry(1));
    const Mnemonic kind = Classify(m.View());
    const std::string_view t = state_.lstLine.Entry(2);
    // The skip flag covers exactly one line: it is read and cleared at once. The line after a skip
    // instruction may not run, so it cannot end the main loop or the interrupt routine, but it is
    // still dispatched; a call after "btfss" is recorded.
    const bool after_skip = walk_.bSkip;
    walk_.bSkip = false;
    if (!after_skip && state_.bInMain && ClosesMainFlow(kind, m.View())) CloseMainFlow(kind, t);
    if (!after_skip && state_.bInInt && kind == Mnemonic::kRetfie) {
      state_.bInInt = false;
      walk_.bSub = false;
      walk_.ClearLocalTargets(state_);
    }
    Dispatch(kind, t);
  }

  /// A jump back to a label of the open subroutine ends the main loop.
  void CloseMainFlow(Mnemonic kind, std::string_view t) {
    if (kind == Mnemonic::kEndloop) {
      walk_.bSub = false;
      state_.bInMain = false;
    } else if (t == "$") {
      state_.bInMain = false;
    } else if (walk_.FollowsStart(t)) {
      walk_.bSub = false;
      state_.bInMain = false;
    }
  }

  void Dispatch(Mnemonic kind, std::string_view t) {
    switch (kind) {
      case Mnemonic::kCall:
        // Calls made outside an open subroutine are not recorded.
        if (walk_.bSub) AppendCall(state_, walk_.iSub, t);
        break;
      case Mnemonic::kMacro:
        walk_.bMacro = true;
        break;
      case Mnemonic::kEndm:
        walk_.bMacro = false;
        break;
      case Mnemonic::kReturn:
        walk_.bSub = false;
        break;
      case Mnemonic::kSkip:
        walk_.bSkip = true;
        break;
      case Mnemonic::kJump:
        if (walk_.bSub) walk_.AddLocalTarget(state_, t);
        break;
      case Mnemonic::kOther:
      // kEndloop falls through to the macro lookup, so a macro named "endloop_" is still expanded
      // after the line closes the main loop.
      case Mnemonic::kEndloop:
        if (walk_.bSub) ExpandMacroNamedOnLine();
        break;
      case Mnemonic::kReserved:
      case Mnemonic::kRetfie:
        // A macro defined under a reserved name is read as nameless, so none can match.
        break;
    }
  }

  void ExpandMacroNamedOnLine() {
    // Looks up token 1 as written, not lower-cased; a negative index means that no macro has that
    // name.
    int32_t iMacro = macros_.Find(state_.lstLine.Entry(1));
    if (iMacro >= 0) ExpandMacro(state_, walk_.iSub, iMacro);
  }

  RunContext& ctx_;
  AnalysisState& state_;
  // Indexes a copy of the macro list taken when the walk is built, so macros added to lstMacros
  // later are not found.
  FirstIndex macros_;
  SubWalk walk_;
};

}  // namespace

void GetSubCalls(RunContext& ctx, const std::string& sFName) {
  SubroutineWalk walk(ctx);
  ForEachQueuedFile(ctx, sFName, ": Getting Subroutine Calls...",
                    [&](const std::string& path) { walk.ReadFile(path); });
}

}  // namespace plindo
