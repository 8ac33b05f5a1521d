#include "bench/generator/call_graph.h"

#include <algorithm>

namespace plindo::gen {
namespace {

constexpr int kIsrChildren = 2;
constexpr int kLeastDepth = 4;
constexpr int kMostDepth = 9;
constexpr double kGrowth = 2.6;  // a task calls about this many tasks of the next layer
constexpr int kVarsPerModule = 3;

/// Tasks a tree of `depth` layers holds when each layer is `growth` times the one above.
double Capacity(int first, int depth, double growth) {
  double sum = 0;
  double layer = first;
  for (int k = 0; k < depth; ++k) {
    sum += layer;
    layer *= growth;
  }
  return sum;
}

/// Tasks per layer: geometric, summing to `tasks`. Only + and * on doubles, so the same on
/// every machine.
std::vector<int> LayerSizes(int tasks, int first) {
  int depth = kLeastDepth;
  while (depth < kMostDepth && Capacity(first, depth, kGrowth) < tasks) ++depth;
  double lo = 0.05;
  double hi = 16;
  for (int step = 0; step < 60; ++step) {
    double mid = (lo + hi) / 2;
    (Capacity(first, depth, mid) < tasks ? lo : hi) = mid;
  }
  std::vector<int> sizes;
  int placed = 0;
  double layer = first;
  for (int k = 0; k + 1 < depth; ++k) {
    int size = std::max(1, static_cast<int>(layer));
    sizes.push_back(size);
    placed += size;
    layer *= lo;
  }
  sizes.push_back(std::max(1, tasks - placed));
  return sizes;
}

int AddRoutine(CallGraph& graph, RoutineKind kind, int layer) {
  Routine routine;
  routine.kind = kind;
  routine.layer = layer;
  graph.routines.push_back(routine);
  return static_cast<int>(graph.routines.size()) - 1;
}

void Own(CallGraph& graph, int parent, int child) {
  graph.routines[static_cast<std::size_t>(parent)].children.push_back(child);
}

/// The first layer's tasks: the mainline's, then two for each interrupt routine.
int FirstLayerParent(const Sizing& sizing, int n) {
  if (n < sizing.main_children) return CallGraph::kMain;
  return n < sizing.main_children + kIsrChildren ? CallGraph::kHighIsr : CallGraph::kLowIsr;
}

/// The first layer hangs under the entry routines; every later task under a random task of
/// the layer above, so some tasks own many and some none.
void GrowTasks(CallGraph& graph, const Sizing& sizing, int tasks, Random& random) {
  int first = sizing.main_children + 2 * kIsrChildren;
  std::vector<int> sizes = LayerSizes(tasks, first);
  graph.depth = static_cast<int>(sizes.size());
  std::vector<int> above;
  for (int k = 0; k < graph.depth; ++k) {
    std::vector<int> layer;
    for (int n = 0; n < sizes[static_cast<std::size_t>(k)]; ++n) {
      int task = AddRoutine(graph, RoutineKind::kTask, k + 1);
      layer.push_back(task);
      Own(graph, k == 0 ? FirstLayerParent(sizing, n) : random.Pick(above), task);
    }
    above = std::move(layer);
  }
}

void AddLibrary(CallGraph& graph, int count, Random& random) {
  int helpers = count * 2 / 5;
  for (int n = 0; n < count; ++n) {
    bool helper = n < helpers;
    RoutineKind kind = helper               ? RoutineKind::kHelper
                       : random.Percent(20) ? RoutineKind::kTable
                                            : RoutineKind::kLeaf;
    int routine = AddRoutine(graph, kind, graph.depth + (helper ? 1 : 2));
    (helper ? graph.helpers : graph.leaves).push_back(routine);
  }
}

void PreOrder(const CallGraph& graph, int routine, std::vector<int>& order) {
  if (graph.routines[static_cast<std::size_t>(routine)].kind == RoutineKind::kTask) {
    order.push_back(routine);
  }
  for (int child : graph.routines[static_cast<std::size_t>(routine)].children) {
    PreOrder(graph, child, order);
  }
}

void AddModules(CallGraph& graph, const Sizing& sizing) {
  for (const std::string& topic : LibraryTopics()) graph.modules.push_back({topic, true, {}, {}});
  for (int n = 0; n < sizing.app_modules; ++n) {
    graph.modules.push_back({AppTopics()[static_cast<std::size_t>(n)], false, {}, {}});
  }
}

/// Tasks go to the application modules in call-tree order, so a task and the first task it
/// owns usually share a file and stand next to each other.
void PlaceRoutines(CallGraph& graph, Random& random) {
  std::vector<int> order;
  for (int entry : {CallGraph::kMain, CallGraph::kHighIsr, CallGraph::kLowIsr}) {
    PreOrder(graph, entry, order);
  }
  int libraries = static_cast<int>(LibraryTopics().size());
  int apps = static_cast<int>(graph.modules.size()) - libraries;
  std::size_t per_module =
      (order.size() + static_cast<std::size_t>(apps) - 1) / static_cast<std::size_t>(apps);
  for (std::size_t n = 0; n < order.size(); ++n) {
    int module = libraries + static_cast<int>(n / per_module);
    graph.routines[static_cast<std::size_t>(order[n])].module = module;
    graph.modules[static_cast<std::size_t>(module)].routines.push_back(order[n]);
  }
  for (const std::vector<int>* library : {&graph.helpers, &graph.leaves}) {
    for (int routine : *library) {
      int module = random.Below(libraries);
      graph.routines[static_cast<std::size_t>(routine)].module = module;
      graph.modules[static_cast<std::size_t>(module)].routines.push_back(routine);
    }
  }
  for (int module = 0; module < libraries; ++module) {
    random.Shuffle(graph.modules[static_cast<std::size_t>(module)].routines);
  }
}

void LinkFileOrder(CallGraph& graph) {
  graph.next_in_file.assign(graph.routines.size(), -1);
  for (const Module& module : graph.modules) {
    for (std::size_t n = 1; n < module.routines.size(); ++n) {
      graph.next_in_file[static_cast<std::size_t>(module.routines[n - 1])] = module.routines[n];
    }
  }
}

std::string RoutineName(const Routine& routine, const std::string& topic, NameBook& names,
                        Random& random) {
  if (routine.kind == RoutineKind::kTable) {
    return names.Claim(topic + "_" + random.Pick(Nouns()) + "_table");
  }
  return names.Claim(topic + "_" + random.Pick(Verbs()) + "_" + random.Pick(Nouns()));
}

void NameEverything(CallGraph& graph, NameBook& names, Random& random) {
  graph.routines[CallGraph::kMain].name = names.Claim("mainline");
  graph.routines[CallGraph::kHighIsr].name = names.Claim("hipriisr");
  graph.routines[CallGraph::kLowIsr].name = names.Claim("lopriisr");
  for (Routine& routine : graph.routines) {
    if (routine.module < 0) continue;
    const std::string& topic = graph.modules[static_cast<std::size_t>(routine.module)].topic;
    routine.name = RoutineName(routine, topic, names, random);
  }
  for (Module& module : graph.modules) {
    std::vector<std::string> nouns = Nouns();
    random.Shuffle(nouns);
    for (int n = 0; n < kVarsPerModule; ++n) {
      module.vars.push_back(names.Claim(module.topic + "_" + nouns[static_cast<std::size_t>(n)]));
    }
  }
}

}  // namespace

CallGraph BuildCallGraph(const Sizing& sizing, NameBook& names, Random& random) {
  CallGraph graph;
  AddRoutine(graph, RoutineKind::kMain, 0);
  AddRoutine(graph, RoutineKind::kHighIsr, 0);
  AddRoutine(graph, RoutineKind::kLowIsr, 0);
  int library = std::max(12, sizing.routines / 10);
  int tasks = std::max(sizing.main_children + 2 * kIsrChildren, sizing.routines - library - 3);
  GrowTasks(graph, sizing, tasks, random);
  AddLibrary(graph, library, random);
  AddModules(graph, sizing);
  PlaceRoutines(graph, random);
  LinkFileOrder(graph);
  NameEverything(graph, names, random);
  return graph;
}

}  // namespace plindo::gen
