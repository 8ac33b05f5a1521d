#include "engine/classic/subroutine_calls.h"

#include <string_view>

#include "engine/classic/label_classification.h"
#include "engine/classic/macro_invocation.h"
#include "engine/classic/source_lines.h"
#include "engine/common/file_dialects.h"
#include "engine/common/instruction_set.h"
#include "engine/common/name_index.h"
#include "engine/common/text.h"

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
  kGoto,    // an unconditional jump
  kBranch,  // a conditional one
  kRetfie,
  kEndloop,
  kSection,  // starts a section of code or data
};

/// What a lower-cased mnemonic means to the walk.
Mnemonic Classify(std::string_view m) {
  const WordInfo* info = FindWord(m);
  if (info == nullptr) return Mnemonic::kOther;
  if (info->directive == Directive::kMacro) return Mnemonic::kMacro;
  if (info->directive == Directive::kEndm) return Mnemonic::kEndm;
  if (info->directive == Directive::kSection) return Mnemonic::kSection;
  switch (info->flow) {
    case Flow::kCall:
      return Mnemonic::kCall;
    case Flow::kReturn:
      return Mnemonic::kReturn;
    case Flow::kSkip:
      return Mnemonic::kSkip;
    case Flow::kJump:
      return Mnemonic::kGoto;
    case Flow::kBranch:
      return Mnemonic::kBranch;
    case Flow::kReturnFromInterrupt:
      return Mnemonic::kRetfie;
    case Flow::kEndsMainLoop:
      return Mnemonic::kEndloop;
    default:
      return info->reserved ? Mnemonic::kReserved : Mnemonic::kOther;
  }
}

/// Unconditional jumps ("bra", "goto") and "endloop_" end the main loop when they jump back
/// into it.
bool ClosesMainFlow(Mnemonic kind) { return kind == Mnemonic::kEndloop || kind == Mnemonic::kGoto; }

class SubroutineWalk {
 public:
  SubroutineWalk(RunContext& ctx, const MacroTable& macros, std::string main_label)
      : ctx_(ctx), table_(macros), macros_(macros.lstMacros.Entries()) {
    walk_.main_label = std::move(main_label);
  }

  void ReadFile(const std::string& path) {
    walk_.ClearLocalTargets();
    walk_.bMacro = false;
    walk_.bSub = false;
    walk_.bSkip = false;
    walk_.sections_end_routines = RulesOf(DialectOf(ctx_, path)).sections_end_routines;
    SourceLines lines(ctx_, path);
    while (lines.Next()) HandleLine(lines.Tokens());
  }

  Subroutines Take() { return std::move(subs_); }

 private:
  void HandleLine(const TokenList& line) {
    if (line.Count() == 0) return;
    CheckLabel(line, ctx_.settings, subs_, walk_);
    if (line.Count() < 2) return;
    const LowerWord m(line.Entry(1));
    const Mnemonic kind = Classify(m.View());
    const std::string_view t = line.Entry(2);
    const bool after_skip = walk_.bSkip;
    walk_.bSkip = false;
    if (!after_skip && walk_.bInMain && ClosesMainFlow(kind)) CloseMainFlow(kind, t);
    if (!after_skip && walk_.bInInt && kind == Mnemonic::kRetfie) {
      walk_.bInInt = false;
      walk_.bSub = false;
      walk_.ClearLocalTargets();
    }
    Dispatch(kind, line);
  }

  /// A jump back to a label of the open subroutine ends the main loop.
  void CloseMainFlow(Mnemonic kind, std::string_view t) {
    if (kind == Mnemonic::kEndloop) {
      walk_.bSub = false;
      walk_.bInMain = false;
    } else if (t == "$") {
      walk_.bInMain = false;
    } else if (walk_.FollowsStart(t)) {
      walk_.bSub = false;
      walk_.bInMain = false;
    }
  }

  void Dispatch(Mnemonic kind, const TokenList& line) {
    const std::string_view t = line.Entry(2);
    switch (kind) {
      case Mnemonic::kCall:
        if (walk_.bSub) AppendCall(subs_, walk_.iSub, t);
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
      case Mnemonic::kGoto:
      case Mnemonic::kBranch:
        if (walk_.bSub) walk_.AddLocalTarget(t);
        break;
      case Mnemonic::kOther:
      case Mnemonic::kEndloop:
        if (walk_.bSub) ExpandMacroNamedOnLine(line);
        break;
      case Mnemonic::kSection:
        // Nor does a jump of the routine before lead on past the section's start.
        if (walk_.sections_end_routines) {
          walk_.bSub = false;
          walk_.ClearLocalTargets();
        }
        break;
      case Mnemonic::kReserved:
      case Mnemonic::kRetfie:
        // A macro defined under a reserved name is read as nameless, so none can match.
        break;
    }
  }

  void ExpandMacroNamedOnLine(const TokenList& line) {
    int32_t iMacro = macros_.Find(line.Entry(1));
    if (iMacro >= 0) ExpandMacro(table_, line, subs_, walk_.iSub, iMacro);
  }

  RunContext& ctx_;
  const MacroTable& table_;
  FirstIndex macros_;
  SubWalk walk_;
  Subroutines subs_;
};

}  // namespace

Subroutines GetSubCalls(RunContext& ctx, const SourceFiles& files, const MacroTable& macros) {
  SubroutineWalk walk(
      ctx, macros,
      files.entry_label.empty() ? ctx.settings.main_label : ToLowerAscii(files.entry_label));
  ForEachQueuedFile(ctx, files.paths, ": Getting Subroutine Calls...",
                    [&](int32_t, const std::string& path) { walk.ReadFile(path); });
  return walk.Take();
}

}  // namespace plindo
