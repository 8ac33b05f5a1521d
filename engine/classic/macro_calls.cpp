#include "engine/classic/macro_calls.h"

#include "engine/classic/call_entries.h"
#include "engine/classic/source_lines.h"
#include "engine/common/errors.h"
#include "engine/common/instruction_set.h"
#include "engine/common/name_index.h"
#include "engine/common/text.h"

namespace plindo {
namespace {

const WordInfo* InfoOf(std::string_view word) { return FindWord(LowerWord(word).View()); }

/// Outside macro bodies only these lines matter.
bool IsDefinitionOrEnd(const WordInfo& info) {
  return info.directive == Directive::kMacro || info.directive == Directive::kEndm;
}

bool IsDefinitionOrEndWord(std::string_view word) {
  const WordInfo* info = InfoOf(word);
  return info != nullptr && IsDefinitionOrEnd(*info);
}

class MacroBodyWalk {
 public:
  MacroBodyWalk(RunContext& ctx, MacroTable& macros)
      : ctx_(ctx), table_(macros), macros_(macros.names.Entries()) {}

  void ReadFile(const std::string& path) {
    bMacro_ = false;
    static const std::vector<LetterPair> kWatched = WatchedPairs(IsDefinitionOrEnd);
    SourceLines lines(ctx_, path, kWatched);
    while (bMacro_ ? lines.ReadLine() : lines.ReadWatchedLine()) {
      if (!bMacro_ && !MayHaveMnemonic(lines.Raw(), IsDefinitionOrEndWord)) continue;
      lines.Tokenize();
      const TokenList& line = lines.Tokens();
      if (line.Count() < 2) continue;
      const WordInfo* info = InfoOf(line.Entry(1));
      const Directive d = info == nullptr ? Directive::kNone : info->directive;
      if (bMacro_) RecordBodyLine(line, info);
      if (d == Directive::kMacro) {
        bMacro_ = true;
        // Definitions are met in the order the first pass listed them, unless "endm" lines
        // and definitions fail to pair up.
        if (line.Entry(0) != table_.names.Entry(iMacro_)) {
          throw MacroOrderError(lines.Path(), lines.LineNumber());
        }
      } else if (d == Directive::kEndm) {
        bMacro_ = false;
        ++iMacro_;
      }
    }
  }

 private:
  /// A parameter name becomes a reference to the parameter's number.
  std::string ParameterOrText(std::string_view token) const {
    const CList& params = table_.MacroParams.Item(iMacro_);
    for (int32_t n = 0; n < params.Count(); ++n) {
      if (params.List(n) == token) return ParameterReference(n);
    }
    return std::string(token);
  }

  void RecordBodyLine(const TokenList& line, const WordInfo* info) {
    if (info != nullptr && info->flow == Flow::kCall && line.Count() >= 3) {
      table_.MacroCalls.Item(iMacro_).Add(ParameterOrText(line.Entry(2)));
      return;
    }
    if (macros_.Find(line.Entry(1)) < 0) return;
    std::string entry = "&";
    entry += line.Entry(1);
    for (int32_t k = 2; k < line.Count(); ++k) {
      entry += ' ';
      entry += ParameterOrText(line.Entry(k));
    }
    table_.MacroCalls.Item(iMacro_).Add(std::move(entry));
  }

  RunContext& ctx_;
  MacroTable& table_;
  FirstIndex macros_;
  int32_t iMacro_ = 0;
  bool bMacro_ = false;
};

}  // namespace

void GetMacroCalls(RunContext& ctx, const SourceFiles& files, MacroTable& macros) {
  MacroBodyWalk walk(ctx, macros);
  ForEachQueuedFile(ctx, files.paths, ": Getting Macro Calls...",
                    [&](int32_t, const std::string& path) { walk.ReadFile(path); });
}

}  // namespace plindo
