#include "engine/label_classification.h"

#include <array>
#include <string_view>

#include "engine/text.h"

namespace plindo {
namespace {

// Lines that define data or symbols rather than code.
constexpr std::array<std::string_view, 16> kNotCodeLabels = {
    "macro", "equ",       "db",        "dw",        "dt",    "de",   "da",  "data",
    "udata", "udata_acs", "udata_shr", "udata_ovr", "idata", "code", "res", "set"};

bool IsIgnoredLabel(const AnalysisState& state, bool bMacro) {
  const std::string_view label = state.lstLine.Entry(0);
  if (EqualsIgnoringCase(label, "#include") || EqualsIgnoringCase(label, "#define")) return true;
  if (label.empty() || bMacro) return true;
  const LowerWord directive(state.lstLine.Entry(1));
  for (std::string_view word : kNotCodeLabels) {
    if (directive == word) return true;
  }
  return false;
}

void ContinueFlow(AnalysisState& state, int32_t iSub) {
  if (iSub == state.iMainSub) {
    state.bInMain = true;
  } else if (iSub == state.iIntSub || iSub == state.iIntHighSub) {
    state.bInInt = true;
  }
}

void CheckSpecialLabel(AnalysisState& state, int32_t iSub) {
  const std::string label = ToLowerAscii(state.lstSubs.Entry(iSub));
  if (label == state.sMainLabel && state.iMainSub == -1) {
    state.bInMain = true;
    state.iMainSub = iSub;
  }
  if ((label == state.sIntLowLabel || label == state.sIntLabel) && state.iIntSub == -1) {
    state.bIntFound = true;
    state.iIntSub = iSub;
    state.bInInt = true;
  }
  if (label == state.sIntHighLabel && state.iIntHighSub == -1) {
    state.bIntHighFound = true;
    state.iIntHighSub = iSub;
    state.bInInt = true;
  }
}

}  // namespace

void SubWalk::AddLocalTarget(AnalysisState& state, std::string_view target) {
  if (local_targets.emplace(target).second) state.LocalTargets.Add(std::string(target));
}

void SubWalk::ClearLocalTargets(AnalysisState& state) {
  state.LocalTargets.Clear();
  // A fresh set, so that clearing costs nothing for the buckets a large routine left.
  if (!local_targets.empty()) decltype(local_targets)().swap(local_targets);
}

void CheckLabel(AnalysisState& state, SubWalk& walk) {
  if (IsIgnoredLabel(state, walk.bMacro)) return;
  const std::string label(state.lstLine.Entry(0));
  state.lstSubs.Add(label);
  state.SubCalls.Add("");
  const int32_t position = state.lstSubs.Count() - 1;
  walk.last_label[label] = position;
  if (walk.bSub) return;
  walk.bSub = true;
  if (walk.IsLocalTarget(label)) {
    ContinueFlow(state, walk.iSub);
    return;
  }
  if (walk.bSkip) return;
  walk.ClearLocalTargets(state);
  walk.iSub = position;
  CheckSpecialLabel(state, walk.iSub);
}

}  // namespace plindo
