#include "engine/analysis_state.h"

namespace plindo {

void AnalysisState::Reset() {
  MacroCalls.Clear();
  MacroParams.Clear();
  SubCalls.Clear();
  LocalTargets.Clear();
  lstMacros.Clear();
  lstSubs.Clear();
  lstFiles.Clear();
  lstPH.Clear();
  iMainSub = -1;
  iIntSub = -1;
  iIntHighSub = -1;
  bInMain = false;
  bInInt = false;
  bIntFound = false;
  bIntHighFound = false;
  bPHFound = false;
}

}  // namespace plindo
