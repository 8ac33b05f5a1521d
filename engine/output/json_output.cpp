#include "engine/output/json_output.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string_view>

#include "engine/output/utf8_sequence.h"

namespace plindo {
namespace {

using Json = nlohmann::ordered_json;

// Source text is bytes; a file name or message that is not UTF-8 is shown with replacement
// characters rather than ending the run.
std::string Dump(const Json& json) {
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

/// A name as a JSON string, one to one: a byte that is not part of UTF-8 becomes \xHH and a
/// backslash \\, so that names that differ only there stay apart and can be read back.
std::string NameText(std::string_view name) {
  std::string text;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = Utf8SequenceLength(name, i);
    if (length == 0) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(name[i]));
      text += escape;
      ++i;
      continue;
    }
    if (name[i] == '\\') text += '\\';
    text.append(name.substr(i, length));
    i += length;
  }
  return text;
}

Json NameList(const std::vector<std::string>& names) {
  Json list = Json::array();
  for (const std::string& name : names) list.push_back(NameText(name));
  return list;
}

Json RoutineJson(const ViewRoutine& routine) {
  Json json;
  json["name"] = NameText(routine.name);
  json["file"] = routine.file.empty() ? Json(nullptr) : Json(routine.file);
  json["line"] = routine.line > 0 ? Json(routine.line) : Json(nullptr);
  json["calls"] = NameList(routine.calls);
  json["jumps"] = NameList(routine.jumps);
  // Only where there are some, so that a program without FNCALL lines reads as before.
  if (!routine.declared.empty()) json["declared"] = NameList(routine.declared);
  json["depth"] = routine.depth;
  json["bounded"] = routine.bounded;
  return json;
}

/// The user's statements, each with the calls it was used for.
Json AssumptionsJson(const std::vector<Assumption>& assumptions) {
  Json list = Json::array();
  for (const Assumption& assumption : assumptions) {
    Json item = {{"name", NameText(assumption.name)}};
    if (assumption.kind == Assumption::Kind::kDepth) {
      item["depth"] = assumption.depth;
    } else {
      item["no_return"] = true;
    }
    item["source"] = assumption.source;
    item["uses"] = Json::array();
    for (const AssumptionUse& use : assumption.uses) {
      item["uses"].push_back({{"file", use.file}, {"line", use.line}});
    }
    list.push_back(std::move(item));
  }
  return list;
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
                             {"name", NameText(root.name)},
                             {"depth", root.depth},
                             {"bounded", root.bounded},
                             {"path", NameList(root.path)}});
  }
  json["worst_case"] = {{"depth", view.worst.depth},
                        {"limit", view.worst.limit},
                        {"terms", view.worst.terms},
                        {"bounded", view.worst.bounded}};
  // The classic tree guesses nothing: its JSON stays as it was.
  if (view.flow) {
    json["worst_case"]["lower_bound"] = view.worst.lower_bound;
    json["worst_case"]["reasons"] = view.worst.reasons;
    json["worst_case"]["given"] = view.worst.assumed;
    json["worst_case"]["assumptions"] = AssumptionsJson(view.worst.assumptions);
  }
  json["routines"] = Json::array();
  for (const ViewRoutine& routine : view.routines) json["routines"].push_back(RoutineJson(routine));
  json["hierarchy"] = Json::array();
  for (const HierarchyEntry& entry : hierarchy.entries) {
    Json item = {{"name", NameText(entry.name)}, {"level", entry.level}, {"jump", entry.jump}};
    // Only where set, so that the classic tree, which has no such entries, reads as before.
    if (entry.shown_above) item["see_above"] = true;
    if (entry.declared) item["declared"] = true;
    json["hierarchy"].push_back(std::move(item));
  }
  json["warnings"] = Json::array();
  for (const Warning& warning : warnings) {
    json["warnings"].push_back({{"kind", warning.kind},
                                {"file", warning.file},
                                {"line", warning.line > 0 ? Json(warning.line) : Json(nullptr)},
                                {"message", warning.message}});
  }
  json["unreached"] = view.flow ? NameList(view.unreached) : Json(nullptr);
  return Dump(json);
}

}  // namespace plindo
