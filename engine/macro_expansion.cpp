#include "engine/macro_expansion.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "engine/call_entries.h"
#include "engine/name_index.h"
#include "engine/tokenizer.h"

namespace plindo {
namespace {

using Chain = std::vector<int32_t>;

// The first argument of an invocation entry is token 0 of the text after the macro's name.
constexpr int32_t kFirstArgumentToken = 0;

Chain Union(const Chain& a, const Chain& b) {
  Chain both;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
  return both;
}

void StartChains(const MacroTable& macros, MacroChains& chains) {
  chains.of_list.resize(macros.MacroCalls.Count());
  for (int32_t i = 0; i < macros.MacroCalls.Count(); ++i) {
    for (const std::string& entry : macros.MacroCalls.Item(i).Items()) {
      chains.of_list[i].push_back(IsInvocation(entry) ? Chain{i} : Chain{});
    }
  }
}

/// A list being rebuilt. Only the first occurrence of an entry is kept: every step treats
/// equal entries alike, so this gives the lists duplicate removal gives at the end, and it
/// keeps macros that invoke the one before twice from doubling at every level.
class ListBuilder {
 public:
  void Add(std::string_view entry, Chain chain) {
    if (entry.empty() || !seen_.emplace(entry).second) return;
    entries_.emplace_back(entry);
    chains_.push_back(std::move(chain));
  }
  std::vector<std::string> TakeEntries() { return std::move(entries_); }
  std::vector<Chain> TakeChains() { return std::move(chains_); }

 private:
  std::unordered_set<std::string> seen_;
  std::vector<std::string> entries_;
  std::vector<Chain> chains_;
};

class Expansion {
 public:
  Expansion(MacroTable& table, MacroChains& chains)
      : table_(table), chains_(chains), macros_(table.lstMacros.Entries()) {}

  /// Rebuilds list i; true when it held an invocation entry.
  bool ExpandList(int32_t i) {
    const std::vector<std::string>& entries = table_.MacroCalls.Item(i).Items();
    const std::vector<Chain>& chains = chains_.of_list[i];
    ListBuilder builder;
    bool met = false;
    for (std::size_t j = 0; j < entries.size(); ++j) {
      if (IsInvocation(entries[j])) {
        met = true;
        Replace(entries[j], chains[j], builder);
      } else {
        builder.Add(entries[j], chains[j]);
      }
    }
    table_.MacroCalls.Item(i).Assign(builder.TakeEntries());
    chains_.of_list[i] = builder.TakeChains();
    return met;
  }

 private:
  // Recursive macros: an invocation of a macro that the entry was already copied through
  // (its own list included) is dropped, so expansion always ends. A macro that takes part in
  // no recursion never meets such an entry and is expanded exactly as without this rule.
  // An invocation entry that names no macro is dropped as well.
  void Replace(const std::string& invocation, const Chain& chain, ListBuilder& builder) {
    std::string_view text = std::string_view(invocation).substr(1);
    std::size_t blank = text.find(' ');
    std::string name(text.substr(0, blank));
    if (blank == std::string_view::npos) {
      arguments_.Clear();
    } else {
      ParseLine(arguments_.Hold(text.substr(blank + 1)), arguments_);
    }
    const int32_t k = macros_.Find(name);
    if (k < 0 || std::binary_search(chain.begin(), chain.end(), k)) return;
    const std::vector<std::string>& copied = table_.MacroCalls.Item(k).Items();
    const std::vector<Chain>& copied_chains = chains_.of_list[k];
    for (std::size_t m = 0; m < copied.size(); ++m) {
      const std::string_view value =
          IsParameterReference(copied[m])
              ? ParameterValue(copied[m], arguments_, kFirstArgumentToken)
              : copied[m];
      if (!IsInvocation(value)) {
        builder.Add(value, {});
      } else {
        builder.Add(value, Union(chain, IsInvocation(copied[m]) ? copied_chains[m] : Chain{k}));
      }
    }
  }

  MacroTable& table_;
  MacroChains& chains_;
  FirstIndex macros_;
  TokenList arguments_;  // the arguments of the invocation being replaced
};

}  // namespace

bool ExpandMacros(RunContext& ctx, MacroTable& macros, MacroChains& chains,
                  const std::string& sFName) {
  if (chains.of_list.empty()) StartChains(macros, chains);
  Expansion expansion(macros, chains);
  bool met = false;
  for (int32_t i = 0; i < macros.lstMacros.Count(); ++i) {
    ctx.Status(sFName, ": Expanding Macros... (", macros.lstMacros.Entry(i), ")");
    if (expansion.ExpandList(i)) met = true;
  }
  return met;
}

}  // namespace plindo
