#include "engine/classic/label_classification.h"

#include <string_view>

#include "engine/common/instruction_set.h"
#include "engine/common/text.h"

namespace plindo {
namespace {

bool IsIgnoredLabel(const TokenList& line, bool bMacro) {
  const std::string_view label = line.Entry(0);
  if (EqualsIgnoringCase(label, "#include") || EqualsIgnoringCase(label, "#define")) return true;
  if (label.empty() || bMacro) return true;
  // Lines that define data, symbols, sections or macros rather than code.
  const WordInfo* directive = FindWord(LowerWord(line.Entry(1)).View());
  return directive != nullptr && directive->labels_no_code;
}

void ContinueFlow(const Subroutines& subs, SubWalk& walk) {
  if (walk.iSub == subs.iMainSub) {
    walk.bInMain = true;
  } else if (walk.iSub == subs.iIntSub || walk.iSub == subs.iIntHighSub) {
    walk.bInInt = true;
  }
}

void CheckSpecialLabel(const Settings& settings, Subroutines& subs, SubWalk& walk) {
  const int32_t iSub = walk.iSub;
  const std::string label = ToLowerAscii(subs.lstSubs.Entry(iSub));
  if (label == walk.main_label && subs.iMainSub == -1) {
    walk.bInMain = true;
    subs.iMainSub = iSub;
  }
  if ((label == settings.interrupt_low_label || label == settings.interrupt_label) &&
      subs.iIntSub == -1) {
    subs.bIntFound = true;
    subs.iIntSub = iSub;
    walk.bInInt = true;
  }
  if (label == settings.interrupt_high_label && subs.iIntHighSub == -1) {
    subs.bIntHighFound = true;
    subs.iIntHighSub = iSub;
    walk.bInInt = true;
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

void SubWalk::ClearLocalTargets() { ClearKeepingSmall(local_targets); }

bool SubWalk::FollowsStart(std::string_view name) const {
  auto it = labels_since_start.find(name);
  return it != labels_since_start.end() && it->second > iSub;
}

void SubWalk::StartSubroutine(int32_t position) {
  ClearLocalTargets();
  ClearKeepingSmall(labels_since_start);
  iSub = position;
}

void CheckLabel(const TokenList& line, const Settings& settings, Subroutines& subs, SubWalk& walk) {
  if (IsIgnoredLabel(line, walk.bMacro)) return;
  const std::string label(line.Entry(0));
  subs.lstSubs.Add(label);
  subs.SubCalls.Add();
  const int32_t position = subs.lstSubs.Count() - 1;
  walk.labels_since_start[label] = position;
  if (walk.bSub) return;
  walk.bSub = true;
  if (walk.IsLocalTarget(label)) {
    ContinueFlow(subs, walk);
    return;
  }
  if (walk.bSkip) return;
  walk.StartSubroutine(position);
  CheckSpecialLabel(settings, subs, walk);
}

}  // namespace plindo
