#include "engine/classic/call_analysis.h"

#include "engine/classic/duplicate_removal.h"
#include "engine/classic/first_pass.h"
#include "engine/classic/macro_calls.h"
#include "engine/classic/macro_expansion.h"
#include "engine/classic/subroutine_calls.h"

namespace plindo {

CallAnalysis AnalyzeCalls(RunContext& ctx, const std::string& chosen_path,
                          const std::string& sFName) {
  FirstPassResult first = FirstPass(ctx, chosen_path, sFName);
  CallAnalysis analysis{std::move(first.files), std::move(first.macros), {}};
  GetMacroCalls(ctx, analysis.files, analysis.macros, sFName);
  MacroChains chains;
  while (ExpandMacros(ctx, analysis.macros, chains, sFName)) {
  }
  KillMacroDuplicates(ctx, analysis.macros, sFName);
  analysis.subs = GetSubCalls(ctx, analysis.files, analysis.macros, sFName);
  KillSubDuplicates(ctx, analysis.subs, sFName);
  return analysis;
}

}  // namespace plindo
