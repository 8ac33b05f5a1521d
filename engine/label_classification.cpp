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

/// Empties a hash container; a fresh one where a large routine left many buckets, which
/// clearing would have to walk at every later subroutine.
template <typename Container>
void ClearKeepingSmall(Container& container) {
  constexpr std::size_t kSmallBucketCount = 64;
  if (container.bucket_count() > kSmallBucketCount) {
    Container().swap(container);
  } else {
    container.clear();
  }
}

}  // namespace

void SubWalk::AddLocalTarget(AnalysisState& state, std::string_view target) {
  if (local_targets.emplace(target).second) state.LocalTargets.Add(std::string(target));
}

void SubWalk::ClearLocalTargets(AnalysisState& state) {
  state.LocalTargets.Clear();
  ClearKeepingSmall(local_targets);
}

bool SubWalk::FollowsStart(std::string_view name) const {
  auto it = labels_since_start.find(name);
  return it != labels_since_start.end() && it->second > iSub;
}

void SubWalk::StartSubroutine(AnalysisState& state, int32_t position) {
  ClearLocalTargets(state);
  ClearKeepingSmall(labels_since_start);
  iSub = position;
}

void CheckLabel(AnalysisState& state, SubWalk& walk) {
  if (IsIgnoredLabel(state, walk.bMacro)) return;
  const std::string label(state.lstLine.Entry(0));
  state.lstSubs.Add(label);
  state.SubCalls.Add();
  const int32_t position = state.lstSubs.Count() - 1;
  walk.labels_since_start[label] = position;
  if (walk.bSub) return;
  walk.bSub = true;
  if (walk.IsLocalTarget(label)) {
    ContinueFlow(state, walk.iSub);
    return;
  }
  if (walk.bSkip) return;
  walk.StartSubroutine(state, position);
  CheckSpecialLabel(state, walk.iSub);
}

}  // namespace plindo
