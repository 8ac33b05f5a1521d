#include "engine/output/json_output.h"

#include <nlohmann/json.hpp>

namespace plindo {
namespace {

using Json = nlohmann::ordered_json;

// Source text is bytes; a name that is not UTF-8 is shown with replacement characters rather
// than ending the run.
std::string Dump(const Json& json) {
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Json RoutineJson(const ViewRoutine& routine) {
  Json json;
  json["name"] = routine.name;
  json["file"] = routine.file.empty() ? Json(nullptr) : Json(routine.file);
  json["line"] = routine.line > 0 ? Json(routine.line) : Json(nullptr);
  json["calls"] = routine.calls;
  json["jumps"] = routine.jumps;
  json["depth"] = routine.depth;
  json["bounded"] = routine.bounded;
  return json;
}

}  // namespace

std::string JsonOutput(const CallGraphView& view, const Hierarchy& hierarchy,
                       const std::vector<Warning>& warnings) {
  Json json;
  json["file"] = view.file;
  json["analysis"] = view.flow ? "flow" : "classic";
  json["processor"] = view.processor ? Json(*view.processor) : Json(nullptr);
  json["stack_limit"] = view.worst.limit;
  json["roots"] = Json::array();
  for (const ViewRoot& root : view.roots) {
    json["roots"].push_back({{"kind", RootKindName(root.kind)},
                             {"name", root.name},
                             {"depth", root.depth},
                             {"bounded", root.bounded},
                             {"path", root.path}});
  }
  json["worst_case"] = {{"depth", view.worst.depth},
                        {"limit", view.worst.limit},
                        {"terms", view.worst.terms},
                        {"bounded", view.worst.bounded}};
  json["routines"] = Json::array();
  for (const ViewRoutine& routine : view.routines) json["routines"].push_back(RoutineJson(routine));
  json["hierarchy"] = Json::array();
  for (const HierarchyEntry& entry : hierarchy.entries) {
    json["hierarchy"].push_back(
        {{"name", entry.name}, {"level", entry.level}, {"jump", entry.jump}});
  }
  json["warnings"] = Json::array();
  for (const Warning& warning : warnings) {
    json["warnings"].push_back({{"kind", warning.kind},
                                {"file", warning.file},
                                {"line", warning.line > 0 ? Json(warning.line) : Json(nullptr)},
                                {"message", warning.message}});
  }
  json["unreached"] = view.flow ? Json(view.unreached) : Json(nullptr);
  return Dump(json);
}

}  // namespace plindo
