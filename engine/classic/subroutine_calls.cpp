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
      : ctx_(ctx), table_(macros), macros_(macros.names.Entries()) {
    walk_.main_label = std::move(main_label);
  }

  void ReadFile(const std::string& path) {
    walk_.ClearLocalTargets();
    walk_.in_macro = false;
    walk_.in_sub = false;
    walk_.after_skip = false;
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
    const bool after_skip = walk_.after_skip;
    walk_.after_skip = false;
    if (!after_skip && walk_.in_main && ClosesMainFlow(kind)) CloseMainFlow(kind, t);
    if (!after_skip && walk_.in_interrupt && kind == Mnemonic::kRetfie) {
      walk_.in_interrupt = false;
      walk_.in_sub = false;
      walk_.ClearLocalTargets();
    }
    Dispatch(kind, line);
  }

  /// A jump back to a label of the open subroutine ends the main loop.
  void CloseMainFlow(Mnemonic kind, std::string_view t) {
    if (kind == Mnemonic::kEndloop) {
      walk_.in_sub = false;
      walk_.in_main = false;
    } else if (t == "$") {
      walk_.in_main = false;
    } else if (walk_.FollowsStart(t)) {
      walk_.in_sub = false;
      walk_.in_main = false;
    }
  }

  void Dispatch(Mnemonic kind, const TokenList& line) {
    const std::string_view t = line.Entry(2);
    switch (kind) {
      case Mnemonic::kCall:
        if (walk_.in_sub) AppendCall(subs_, walk_.sub_start, t);
        break;
      case Mnemonic::kMacro:
        walk_.in_macro = true;
        break;
      case Mnemonic::kEndm:
        walk_.in_macro = false;
        break;
      case Mnemonic::kReturn:
        walk_.in_sub = false;
        break;
      case Mnemonic::kSkip:
        walk_.after_skip = true;
        break;
      case Mnemonic::kGoto:
      case Mnemonic::kBranch:
        if (walk_.in_sub) walk_.AddLocalTarget(t);
        break;
      case Mnemonic::kOther:
      case Mnemonic::kEndloop:
        if (walk_.in_sub) ExpandMacroNamedOnLine(line);
        break;
      case Mnemonic::kSection:
        // Nor does a jump of the routine before lead on past the section's start.
        if (walk_.sections_end_routines) {
          walk_.in_sub = false;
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
    int32_t macro_index = macros_.Find(line.Entry(1));
    if (macro_index >= 0) ExpandMacro(table_, line, subs_, walk_.sub_start, macro_index);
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
