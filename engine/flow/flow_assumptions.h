#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/common/worst_case.h"

namespace plindo {

/// The statement a source line's comment makes, if any, in its one form:
/// "; plindo: assume NAME depth N" or "; plindo: no-return NAME" (the words in any case).
std::optional<Assumption> AssumptionInComment(std::string_view line);

/// "NAME=DEPTH" as --assume takes it; none when it is not of that form or the depth is not a
/// number from 0 to 255.
std::optional<Assumption> AssumptionOfOption(std::string_view text);

/// NAME as --no-return takes it; none when it is not a name.
std::optional<Assumption> NoReturnOfOption(std::string_view text);

/// The first statement of `kind` about the routine `name` (in any letter case), else none.
/// Of two statements of one kind about one routine the first holds.
const Assumption* FindAssumption(const std::vector<Assumption>& assumptions, Assumption::Kind kind,
                                 std::string_view name);

}  // namespace plindo
