#include "engine/macro_calls.h"

namespace plindo {

void GetMacroCalls(RunContext& /*ctx*/, const std::string& /*sFName*/) {}

}  // namespace plindo
