#pragma once

#include <compare>
#include <cstdint>

namespace plindo {

/// A line of the text the user wrote: index into FlowProgram::files, line from 1.
struct FlowSite {
  int32_t file = 0;
  int32_t line = 0;
  friend bool operator==(const FlowSite&, const FlowSite&) = default;
  friend auto operator<=>(const FlowSite&, const FlowSite&) = default;
};

}  // namespace plindo
