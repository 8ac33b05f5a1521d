#include "bench/generator/macro_library.h"

#include <algorithm>

namespace plindo::gen {
namespace {

constexpr int kMostDepth = 2;
constexpr int kInnerTries = 8;

std::string ParamName(Role role, Random& random) {
  static const std::vector<std::vector<std::string>> pools = {
      {"reg", "file", "port"},
      {"bitno", "pin", "flag"},
      {"value", "count", "level"},
      {"handler", "target", "action", "dest"}};
  return random.Pick(pools[static_cast<std::size_t>(role)]);
}

std::string AddParam(Macro& macro, Role role, Random& random) {
  macro.params.push_back(ParamName(role, random));
  macro.roles.push_back(role);
  return macro.params.back();
}

int LibraryCallee(const CallGraph& graph, Random& random) {
  return random.Percent(30) ? random.Pick(graph.helpers) : random.Pick(graph.leaves);
}

std::string NameOf(const CallGraph& graph, int routine) {
  return graph.routines[static_cast<std::size_t>(routine)].name;
}

void MakeTestCall(Macro& macro, Random& random) {
  std::string reg = AddParam(macro, Role::kReg, random);
  std::string bit = AddParam(macro, Role::kBit, random);
  std::string handler = AddParam(macro, Role::kHandler, random);
  macro.body = {Op(random.Percent(50) ? "btfsc" : "btfss", reg + ", " + bit),
                Op("call", handler, 2)};
  macro.called_params = {2};
}

void MakeLoadCall(Macro& macro, Random& random) {
  std::string value = AddParam(macro, Role::kValue, random);
  std::string handler = AddParam(macro, Role::kHandler, random);
  macro.body = {Op("movlw", value), Op("movwf", "tmp0"), Op("call", handler, 2)};
  macro.called_params = {1};
}

void MakeLibraryCall(Macro& macro, const CallGraph& graph, Random& random) {
  std::string reg = AddParam(macro, Role::kReg, random);
  std::string value = AddParam(macro, Role::kValue, random);
  int callee = LibraryCallee(graph, random);
  macro.body = {Op("movf", reg + ", W"), Op("addlw", value), Op("call", NameOf(graph, callee), 2),
                Op("movwf", reg)};
  macro.fixed_callees = {callee};
}

void MakeStore(Macro& macro, Random& random) {
  std::string value = AddParam(macro, Role::kValue, random);
  std::string reg = AddParam(macro, Role::kReg, random);
  macro.body = {Op("movlw", value), Op("movwf", reg)};
}

void MakeWaitCall(Macro& macro, NameBook& names, Random& random) {
  std::string reg = AddParam(macro, Role::kReg, random);
  std::string bit = AddParam(macro, Role::kBit, random);
  std::string handler = AddParam(macro, Role::kHandler, random);
  // Declared local: every expansion gets a label of its own.
  std::string spin = names.Claim(macro.name + "_spin");
  macro.body = {Op("local", spin, 0), Label(spin), Op("btfss", reg + ", " + bit), Op("bra", spin),
                Op("call", handler, 2)};
  macro.called_params = {2};
}

void MakeNearCall(Macro& macro, Random& random) {
  std::string value = AddParam(macro, Role::kValue, random);
  std::string handler = AddParam(macro, Role::kHandler, random);
  macro.body = {Op("movlw", value), Op("rcall", handler)};
  macro.called_params = {1};
  macro.near_only = true;
}

std::string FixedArgument(Role role, Random& random) {
  return role == Role::kBit ? std::to_string(random.Below(8)) : ByteLiteral(random);
}

/// Wraps an earlier macro with interrupts off, passing its own parameters on and fixing
/// some bit or value arguments.
void MakeWrapper(Macro& macro, const Macro& inner, const CallGraph& graph, Random& random) {
  std::vector<int> own_index(inner.params.size(), -1);
  std::string args;
  for (std::size_t j = 0; j < inner.params.size(); ++j) {
    Role role = inner.roles[j];
    if (!args.empty()) args += ", ";
    if (role != Role::kHandler && role != Role::kReg && random.Percent(40)) {
      args += FixedArgument(role, random);
      continue;
    }
    own_index[j] = static_cast<int>(macro.params.size());
    macro.params.push_back(inner.params[j]);
    macro.roles.push_back(role);
    args += inner.params[j];
  }
  macro.body = {Op("bcf", "INTCON, GIE"), Op(inner.name, args, inner.words)};
  macro.fixed_callees = inner.fixed_callees;
  if (random.Percent(50)) {
    int callee = LibraryCallee(graph, random);
    macro.body.push_back(Op("call", NameOf(graph, callee), 2));
    macro.fixed_callees.push_back(callee);
  }
  macro.body.push_back(Op("bsf", "INTCON, GIE"));
  for (int param : inner.called_params) {
    macro.called_params.push_back(own_index[static_cast<std::size_t>(param)]);
  }
  macro.depth = inner.depth + 1;
}

int PickInner(const std::vector<Macro>& macros, Random& random) {
  if (macros.empty()) return -1;
  for (int attempt = 0; attempt < kInnerTries; ++attempt) {
    int index = random.Below(static_cast<int>(macros.size()));
    const Macro& inner = macros[static_cast<std::size_t>(index)];
    if (inner.depth < kMostDepth && !inner.near_only) return index;
  }
  return -1;
}

std::string BaseName(int shape, Random& random) {
  switch (shape) {
    case 0:
      return "call_if";
    case 1:
      return "load_call";
    case 2:
      return random.Pick(Verbs()) + "_" + random.Pick(Nouns());
    case 3:
      return "store";
    case 4:
      return "wait_call";
    case 5:
      return "near_call";
    default:
      return "locked_" + random.Pick(Verbs());
  }
}

/// Shapes by weight: conditional call, load and call, library call, store, wait and call,
/// near call, wrapper of an earlier macro.
int PickShape(Random& random) {
  static const int kWeights[] = {22, 16, 14, 16, 10, 6, 16};
  int draw = random.Below(100);
  for (int shape = 0;; ++shape) {
    if (draw < kWeights[shape]) return shape;
    draw -= kWeights[shape];
  }
}

Macro MakeMacro(int shape, const std::vector<Macro>& earlier, const CallGraph& graph,
                NameBook& names, Random& random) {
  int inner = shape == 6 ? PickInner(earlier, random) : -1;
  if (shape == 6 && inner < 0) shape = 0;
  Macro macro;
  macro.name = names.Claim(BaseName(shape, random));
  switch (shape) {
    case 0:
      MakeTestCall(macro, random);
      break;
    case 1:
      MakeLoadCall(macro, random);
      break;
    case 2:
      MakeLibraryCall(macro, graph, random);
      break;
    case 3:
      MakeStore(macro, random);
      break;
    case 4:
      MakeWaitCall(macro, names, random);
      break;
    case 5:
      MakeNearCall(macro, random);
      break;
    default:
      MakeWrapper(macro, earlier[static_cast<std::size_t>(inner)], graph, random);
  }
  macro.words = WordsOf(macro.body);
  return macro;
}

}  // namespace

std::vector<Macro> BuildMacros(int count, int files, const CallGraph& graph, NameBook& names,
                               Random& random) {
  std::vector<Macro> macros;
  for (int n = 0; n < count; ++n) {
    macros.push_back(MakeMacro(PickShape(random), macros, graph, names, random));
    macros.back().file = static_cast<int>(static_cast<long>(n) * files / std::max(count, 1));
  }
  return macros;
}

}  // namespace plindo::gen
