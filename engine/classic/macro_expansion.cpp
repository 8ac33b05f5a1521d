#include "engine/classic/macro_expansion.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "engine/classic/call_entries.h"
#include "engine/common/name_index.h"
#include "engine/common/strong_components.h"
#include "engine/common/tokenizer.h"

// Passes rebuild every list from the lists as they stand: a chain of macros that each invoke
// one defined after them takes a pass per doubling of its depth, and with chains that grow with
// the depth that was quadratic. Now the first pass finishes most lists at once, each after the
// lists it invokes, and chains record only the macros that can recur. The lists stay those the
// passes give:
//
// - Recursion. Take the graph with an edge from a macro to every macro its body names in an
//   invocation entry (as the invoked macro or as an argument written "&name"), and from an
//   invoked macro to every macro named by such an argument. Every macro in the chain of an
//   invocation entry reaches, in this graph, every macro the entry names; so an invocation is
//   only ever dropped for naming a macro of its chain when that macro lies on a cycle, and
//   only macros on a cycle need to be recorded in chains.
// - Order. A pass copies an invocation entry as written when the list it copies has not yet
//   expanded it; a parameter reference among its arguments then names a parameter of the list
//   it was copied into, so lists can depend on the order of definition. A macro that reaches
//   no cycle, and below which no body passes a parameter reference as an argument, only copies
//   entries that expand alike wherever and whenever they are expanded: its list is its body
//   with every invocation replaced by the finished list of the invoked macro, arguments put
//   in, first occurrences kept. Its own body may pass one only when no macro invokes it, as
//   then no list copies it half-expanded. The other lists keep the passes, and find finished
//   lists where the passes would have found lists that expand to the same entries.

namespace plindo {
namespace {

using Chain = std::vector<int32_t>;

// The first argument of an invocation entry is token 0 of the text after the macro's name.
constexpr int32_t kFirstArgumentToken = 0;

// Up to this length a list is searched for a repeat entry by entry.
constexpr std::size_t kShortList = 16;

std::string_view InvokedName(std::string_view invocation) {
  std::string_view text = invocation.substr(1);
  return text.substr(0, text.find(' '));
}

/// The macro an invocation entry names, -1 when none; its arguments go to `arguments`.
int32_t ReadInvocation(std::string_view invocation, const FirstIndex& macros,
                       TokenList& arguments) {
  std::string_view text = invocation.substr(1);
  std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) {
    arguments.Clear();
  } else {
    ParseLine(arguments.Hold(text.substr(blank + 1)), arguments);
  }
  return macros.Find(text.substr(0, blank));
}

Chain Union(const Chain& a, const Chain& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  Chain both;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
  return both;
}

/// A list being rebuilt. Only the first occurrence of an entry is kept: every step treats
/// equal entries alike, so this gives the lists duplicate removal gives at the end, and it
/// keeps macros that invoke the one before twice from doubling at every level. Chains are
/// kept only for lists that can meet a recursion.
class ListBuilder {
 public:
  explicit ListBuilder(bool with_chains) : with_chains_(with_chains) {}

  void Add(std::string_view entry, Chain chain = {}) {
    if (entry.empty() || Holds(entry)) return;
    if (!seen_.empty()) seen_.emplace(entry);
    if (IsInvocation(entry)) holds_invocation_ = true;
    entries_.emplace_back(entry);
    if (with_chains_) chains_.push_back(std::move(chain));
  }
  bool HoldsInvocation() const { return holds_invocation_; }
  std::vector<std::string> TakeEntries() { return std::move(entries_); }
  std::vector<Chain> TakeChains() { return std::move(chains_); }

 private:
  bool Holds(std::string_view entry) {
    if (entries_.size() < kShortList) {
      return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
    }
    if (seen_.empty()) seen_.insert(entries_.begin(), entries_.end());
    return seen_.find(entry) != seen_.end();
  }

  bool with_chains_;
  std::unordered_set<std::string, StringHash, std::equal_to<>> seen_;
  std::vector<std::string> entries_;
  std::vector<Chain> chains_;
  bool holds_invocation_ = false;
};

/// The macros each macro's list can bring into play, as edges grouped by macro.
struct InvocationGraph {
  AdjacencyLists edges;
  std::vector<char> passes_on;  // its body passes a parameter reference as an argument
  std::vector<char> invoked;    // an edge leads to it
  bool has_invocation = false;  // some body holds an invocation entry
};

InvocationGraph BuildGraph(const std::vector<CList*>& lists, const FirstIndex& macros) {
  const int32_t count = static_cast<int32_t>(lists.size());
  InvocationGraph graph;
  graph.passes_on.assign(count, 0);
  graph.invoked.assign(count, 0);
  std::vector<std::pair<int32_t, int32_t>> edges;
  TokenList arguments;
  for (int32_t i = 0; i < count; ++i) {
    for (const std::string& entry : lists[i]->Items()) {
      if (!IsInvocation(entry)) continue;
      graph.has_invocation = true;
      const int32_t k = ReadInvocation(entry, macros, arguments);
      if (k >= 0) edges.emplace_back(i, k);
      for (int32_t a = 0; a < arguments.Count(); ++a) {
        const std::string_view argument = arguments.Entry(a);
        if (IsParameterReference(argument)) graph.passes_on[i] = 1;
        if (!IsInvocation(argument)) continue;
        const int32_t named = macros.Find(InvokedName(argument));
        if (named < 0) continue;
        edges.emplace_back(i, named);
        if (k >= 0) edges.emplace_back(k, named);
      }
    }
  }
  graph.edges.first.assign(count + 1, 0);
  for (const auto& [from, to] : edges) ++graph.edges.first[from + 1];
  for (int32_t i = 0; i < count; ++i) graph.edges.first[i + 1] += graph.edges.first[i];
  graph.edges.to.resize(edges.size());
  std::vector<int32_t> next(graph.edges.first.begin(), graph.edges.first.end() - 1);
  for (const auto& [from, to] : edges) {
    graph.edges.to[next[from]++] = to;
    graph.invoked[to] = 1;
  }
  return graph;
}

class Expansion {
 public:
  Expansion(MacroTable& table, MacroChains& chains)
      : chains_(chains), macros_(table.names.Entries()) {
    lists_.reserve(table.MacroCalls.Count());
    for (int32_t i = 0; i < table.MacroCalls.Count(); ++i) {
      lists_.push_back(&table.MacroCalls.Item(i));
    }
  }

  /// Sorts the macros into those finished now, whose lists it rebuilds, and those expanded
  /// pass by pass, and starts their chains. True when some body held an invocation entry.
  bool Start() {
    const int32_t count = static_cast<int32_t>(lists_.size());
    const InvocationGraph graph = BuildGraph(lists_, macros_);
    const StrongComponents components = FindStrongComponents(graph.edges);
    chains_.pending.assign(count, 0);
    chains_.recursive.assign(count, 0);
    chains_.chained.assign(count, 0);
    chains_.of_list.assign(count, {});
    std::vector<char> passed_on_below(count, 0);
    for (int32_t v : components.order) {
      bool cycle = components.size[components.of[v]] > 1;
      bool reaches_cycle = false;
      bool below = false;
      for (int32_t e = graph.edges.first[v]; e < graph.edges.first[v + 1]; ++e) {
        const int32_t w = graph.edges.to[e];
        if (w == v) cycle = true;
        if (components.of[w] == components.of[v]) continue;
        if (chains_.chained[w]) reaches_cycle = true;
        if (graph.passes_on[w] || passed_on_below[w]) below = true;
      }
      chains_.recursive[v] = cycle;
      chains_.chained[v] = cycle || reaches_cycle;
      passed_on_below[v] = below;
      if (chains_.chained[v] || below || (graph.passes_on[v] && graph.invoked[v])) {
        chains_.pending[v] = 1;
        StartChains(v);
      } else {
        Finish(v);
      }
    }
    chains_.started = true;
    return graph.has_invocation;
  }

  /// Rebuilds list i; true when it held an invocation entry.
  bool ExpandList(int32_t i) {
    const std::vector<std::string>& entries = lists_[i]->Items();
    const std::vector<Chain>& chains = chains_.of_list[i];
    ListBuilder builder(chains_.chained[i]);
    bool met = false;
    for (std::size_t j = 0; j < entries.size(); ++j) {
      if (IsInvocation(entries[j])) {
        met = true;
        Replace(entries[j], chains.empty() ? kNoChain : chains[j], builder);
      } else {
        builder.Add(entries[j]);
      }
    }
    lists_[i]->Assign(builder.TakeEntries());
    chains_.of_list[i] = builder.TakeChains();
    if (!builder.HoldsInvocation()) {
      // A list without invocation entries is rebuilt as it is.
      chains_.pending[i] = 0;
      chains_.of_list[i].clear();
    }
    return met;
  }

 private:
  void StartChains(int32_t i) {
    if (!chains_.chained[i]) return;
    for (const std::string& entry : lists_[i]->Items()) {
      chains_.of_list[i].push_back(IsInvocation(entry) && chains_.recursive[i] ? Chain{i}
                                                                               : Chain{});
    }
  }

  /// Builds the finished list of macro v from the finished lists of the macros it invokes.
  void Finish(int32_t v) {
    ListBuilder builder(false);
    TokenList arguments;
    for (const std::string& entry : lists_[v]->Items()) {
      if (IsInvocation(entry)) {
        AddFinished(entry, arguments, builder);
      } else {
        builder.Add(entry);
      }
    }
    lists_[v]->Assign(builder.TakeEntries());
  }

  void AddFinished(std::string_view invocation, TokenList& arguments, ListBuilder& builder) {
    const int32_t k = ReadInvocation(invocation, macros_, arguments);
    if (k < 0) return;
    for (const std::string& copied : lists_[k]->Items()) {
      const std::string_view value = IsParameterReference(copied)
                                         ? ParameterValue(copied, arguments, kFirstArgumentToken)
                                         : copied;
      if (IsInvocation(value)) {
        // An argument written as an invocation; arguments are single words, so it has none.
        TokenList none;
        AddFinished(value, none, builder);
      } else {
        builder.Add(value);
      }
    }
  }

  // Recursive macros: an invocation of a macro that the entry was already copied through
  // (its own list included) is dropped, so expansion always ends. A macro that takes part in
  // no recursion never meets such an entry and is expanded exactly as without this rule.
  // An invocation entry that names no macro is dropped as well.
  void Replace(const std::string& invocation, const Chain& chain, ListBuilder& builder) {
    const int32_t k = ReadInvocation(invocation, macros_, arguments_);
    if (k < 0 || (chains_.recursive[k] && std::binary_search(chain.begin(), chain.end(), k))) {
      return;
    }
    const std::vector<std::string>& copied = lists_[k]->Items();
    const std::vector<Chain>& copied_chains = chains_.of_list[k];
    const Chain through_k = chains_.recursive[k] ? Chain{k} : Chain{};
    for (std::size_t m = 0; m < copied.size(); ++m) {
      const std::string_view value =
          IsParameterReference(copied[m])
              ? ParameterValue(copied[m], arguments_, kFirstArgumentToken)
              : copied[m];
      if (!IsInvocation(value)) {
        builder.Add(value);
      } else if (!IsInvocation(copied[m])) {
        builder.Add(value, Union(chain, through_k));
      } else {
        builder.Add(value, Union(chain, copied_chains.empty() ? kNoChain : copied_chains[m]));
      }
    }
  }

  static inline const Chain kNoChain;

  MacroChains& chains_;
  std::vector<CList*> lists_;  // MacroCalls, looked up once
  FirstIndex macros_;
  TokenList arguments_;  // the arguments of the invocation being replaced
};

}  // namespace

bool ExpandMacros(RunContext& ctx, MacroTable& macros, MacroChains& chains) {
  Expansion expansion(macros, chains);
  bool met = false;
  if (!chains.started) met = expansion.Start();
  for (int32_t i = 0; i < macros.names.Count(); ++i) {
    ctx.Status(": Expanding Macros... (", macros.names.Entry(i), ")");
    if (chains.pending[i] && expansion.ExpandList(i)) met = true;
  }
  return met;
}

}  // namespace plindo
