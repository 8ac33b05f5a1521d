#include "engine/output/json_output.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace plindo {
namespace {

// Names that are not UTF-8 must neither merge nor lose bytes: each reads back to its own.
TEST(JsonOutputTest, NamesReadBackOneToOne) {
  const std::vector<std::string> names = {"main",   "a\x80", "a\x81", "a\\x80", "\xC3\xA9t\xC3\xA9",
                                          "cut\xC3"};
  CallGraphView view;
  for (const std::string& name : names) {
    ViewRoutine routine;
    routine.name = name;
    view.routines.push_back(routine);
  }
  view.roots.push_back({RootKind::kMain, "main", 0, true, {"main"}});
  const nlohmann::json json = nlohmann::json::parse(JsonOutput(view, Hierarchy(), {}));
  std::vector<std::string> written;
  for (const auto& routine : json["routines"]) written.push_back(routine["name"]);
  EXPECT_EQ(written, (std::vector<std::string>{"main", "a\\x80", "a\\x81", "a\\\\x80",
                                               "\xC3\xA9t\xC3\xA9", "cut\\xC3"}));
}

}  // namespace
}  // namespace plindo
