#include "engine/macro_calls.h"

#include "engine/call_entries.h"
#include "engine/errors.h"
#include "engine/name_index.h"
#include "engine/source_lines.h"
#include "engine/text.h"

namespace plindo {
namespace {

/// Outside macro bodies only these lines matter.
bool IsDefinitionOrEnd(std::string_view mnemonic) {
  return EqualsIgnoringCase(mnemonic, "macro") || EqualsIgnoringCase(mnemonic, "endm");
}

class MacroBodyWalk {
 public:
  explicit MacroBodyWalk(RunContext& ctx)
      : ctx_(ctx), state_(ctx.state), macros_(state_.lstMacros.Entries()) {}

  void ReadFile(const std::string& path) {
    bMacro_ = false;
    // Outside bodies only "macro" (holding "cr") and "endm" (holding "dm") lines count.
    SourceLines lines(ctx_, path, {{'c', 'r'}, {'d', 'm'}});
    while (bMacro_ ? lines.ReadLine() : lines.ReadWatchedLine()) {
      if (!bMacro_ && !MayHaveMnemonic(lines.Raw(), IsDefinitionOrEnd)) continue;
      lines.Tokenize();
      if (state_.lstLine.Count() < 2) continue;
      const LowerWord d(state_.lstLine.Entry(1));
      if (bMacro_) RecordBodyLine(d);
      if (d == "macro") {
        bMacro_ = true;
        // Definitions are met in the order the first pass listed them, unless "endm" lines
        // and definitions fail to pair up.
        if (state_.lstLine.Entry(0) != state_.lstMacros.Entry(iMacro_)) {
          throw MacroOrderError(lines.Where());
        }
      } else if (d == "endm") {
        bMacro_ = false;
        ++iMacro_;
      }
    }
  }

 private:
  /// A parameter name becomes a reference to the parameter's number.
  std::string ParameterOrText(std::string_view token) const {
    const CList& params = state_.MacroParams.Item(iMacro_);
    for (int32_t n = 0; n < params.Count(); ++n) {
      if (params.List(n) == token) return ParameterReference(n);
    }
    return std::string(token);
  }

  void RecordBodyLine(const LowerWord& d) {
    const TokenList& line = state_.lstLine;
    if ((d == "call" || d == "rcall") && line.Count() >= 3) {
      state_.MacroCalls.Item(iMacro_).Add(ParameterOrText(line.Entry(2)));
      return;
    }
    if (macros_.Find(line.Entry(1)) < 0) return;
    std::string entry = "&";
    entry += line.Entry(1);
    for (int32_t k = 2; k < line.Count(); ++k) {
      entry += ' ';
      entry += ParameterOrText(line.Entry(k));
    }
    state_.MacroCalls.Item(iMacro_).Add(std::move(entry));
  }

  RunContext& ctx_;
  AnalysisState& state_;
  FirstIndex macros_;
  int32_t iMacro_ = 0;
  bool bMacro_ = false;
};

}  // namespace

void GetMacroCalls(RunContext& ctx, const std::string& sFName) {
  MacroBodyWalk walk(ctx);
  ForEachQueuedFile(ctx, sFName, ": Getting Macro Calls...",
                    [&](const std::string& path) { walk.ReadFile(path); });
}

}  // namespace plindo
