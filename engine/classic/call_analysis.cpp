#include "engine/classic/call_analysis.h"

#include "engine/classic/duplicate_removal.h"
#include "engine/classic/first_pass.h"
#include "engine/classic/macro_calls.h"
#include "engine/classic/macro_expansion.h"
#include "engine/classic/subroutine_calls.h"

namespace plindo {

CallAnalysis AnalyzeCalls(RunContext& ctx, const std::string& chosen_path) {
  FirstPassResult first = FirstPass(ctx, chosen_path);
  CallAnalysis analysis{std::move(first.files), std::move(first.macros), {}};
  GetMacroCalls(ctx, analysis.files, analysis.macros);
  MacroChains chains;
  while (ExpandMacros(ctx, analysis.macros, chains)) {
  }
  RemoveMacroDuplicates(ctx, analysis.macros);
  analysis.subs = GetSubCalls(ctx, analysis.files, analysis.macros);
  RemoveSubDuplicates(ctx, analysis.subs);
  return analysis;
}

}  // namespace plindo
