#include "engine/process_file.h"

#include <exception>
#include <new>

#include "engine/clipboard_output.h"
#include "engine/duplicate_removal.h"
#include "engine/errors.h"
#include "engine/first_pass.h"
#include "engine/hierarchy.h"
#include "engine/hierarchy_block.h"
#include "engine/macro_calls.h"
#include "engine/macro_expansion.h"
#include "engine/subroutine_calls.h"
#include "engine/text.h"

namespace plindo {
namespace {

RunResult RunPasses(RunContext& ctx, Clipboard& clipboard, const std::string& sPath,
                    const std::string& sFName) {
  ctx.state.Reset();
  ctx.state.lstFiles.Add(JoinPath(sPath, sFName));
  AnalyzeCalls(ctx, sFName);
  if (!GenerateHierarchy(ctx, sFName)) {
    return {RunOutcome::kMainNotFound, "  " + sFName + ": Terminated, Main not found!"};
  }
  if (ctx.host.AutoUpdate() && ctx.state.bPHFound) {
    AlterFile(ctx, sPath, sFName);
    return {RunOutcome::kUpdated, "  " + sFName + ": Program Hierarchy Updated in File!"};
  }
  ClipboardPH(ctx, clipboard);
  return {RunOutcome::kCopied, "  " + sFName + ": Program Hierarchy Copied to Clipboard!"};
}

}  // namespace

void AnalyzeCalls(RunContext& ctx, const std::string& sFName) {
  FirstPass(ctx, sFName);
  GetMacroCalls(ctx, sFName);
  MacroChains chains;
  while (ExpandMacros(ctx, chains, sFName)) {
  }
  KillMacroDuplicates(ctx, sFName);
  GetSubCalls(ctx, sFName);
  KillSubDuplicates(ctx, sFName);
}

RunResult ProcessFile(RunContext& ctx, Clipboard& clipboard, const std::string& sPath,
                      const std::string& sFName) {
  ctx.host.SetBusy(true);
  ctx.Status(sFName, ": Processing...");
  RunResult result;
  try {
    result = RunPasses(ctx, clipboard, sPath, sFName);
  } catch (const PlindoError& error) {
    result = {RunOutcome::kFailed, "  " + sFName + ": " + error.what()};
  } catch (const std::bad_alloc&) {
    result = {RunOutcome::kFailed, "  " + sFName + ": Out of memory"};
  } catch (const std::exception& error) {
    result = {RunOutcome::kFailed, "  " + sFName + ": " + error.what()};
  }
  // The final text is shown also where progress texts are not.
  ctx.host.SetStatus(result.status);
  ctx.host.SetBusy(false);
  return result;
}

}  // namespace plindo
