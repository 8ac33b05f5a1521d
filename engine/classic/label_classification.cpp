#include "engine/classic/label_classification.h"

#include <string_view>

#include "engine/common/instruction_set.h"
#include "engine/common/text.h"

namespace plindo {
namespace {

bool IsIgnoredLabel(const TokenList& line, bool in_macro) {
  const std::string_view label = line.Entry(0);
  if (EqualsIgnoringCase(label, "#include") || EqualsIgnoringCase(label, "#define")) return true;
  if (label.empty() || in_macro) return true;
  // Lines that define data, symbols, sections or macros rather than code.
  const WordInfo* directive = FindWord(LowerWord(line.Entry(1)).View());
  return directive != nullptr && directive->labels_no_code;
}

void ContinueFlow(const Subroutines& subs, SubWalk& walk) {
  if (walk.sub_start == subs.main_sub) {
    walk.in_main = true;
  } else if (walk.sub_start == subs.interrupt_sub || walk.sub_start == subs.interrupt_high_sub) {
    walk.in_interrupt = true;
  }
}

void CheckSpecialLabel(const Settings& settings, Subroutines& subs, SubWalk& walk) {
  const int32_t sub_start = walk.sub_start;
  const std::string label = ToLowerAscii(subs.labels.Entry(sub_start));
  if (label == walk.main_label && subs.main_sub == -1) {
    walk.in_main = true;
    subs.main_sub = sub_start;
  }
  if ((label == settings.interrupt_low_label || label == settings.interrupt_label) &&
      subs.interrupt_sub == -1) {
    subs.interrupt_found = true;
    subs.interrupt_sub = sub_start;
    walk.in_interrupt = true;
  }
  if (label == settings.interrupt_high_label && subs.interrupt_high_sub == -1) {
    subs.interrupt_high_found = true;
    subs.interrupt_high_sub = sub_start;
    walk.in_interrupt = true;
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
  return it != labels_since_start.end() && it->second > sub_start;
}

void SubWalk::StartSubroutine(int32_t position) {
  ClearLocalTargets();
  ClearKeepingSmall(labels_since_start);
  sub_start = position;
}

void CheckLabel(const TokenList& line, const Settings& settings, Subroutines& subs, SubWalk& walk) {
  if (IsIgnoredLabel(line, walk.in_macro)) return;
  const std::string label(line.Entry(0));
  subs.labels.Add(label);
  subs.SubCalls.Add();
  const int32_t position = subs.labels.Count() - 1;
  walk.labels_since_start[label] = position;
  if (walk.in_sub) return;
  walk.in_sub = true;
  if (walk.IsLocalTarget(label)) {
    ContinueFlow(subs, walk);
    return;
  }
  if (walk.after_skip) return;
  walk.StartSubroutine(position);
  CheckSpecialLabel(settings, subs, walk);
}

}  // namespace plindo
