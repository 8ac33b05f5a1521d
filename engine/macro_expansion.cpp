#include "engine/macro_expansion.h"

namespace plindo {

bool ExpandMacros(RunContext& /*ctx*/, const std::string& /*sFName*/) { return false; }

}  // namespace plindo
