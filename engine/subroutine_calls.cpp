#include "engine/subroutine_calls.h"

namespace plindo {

void GetSubCalls(RunContext& /*ctx*/, const std::string& /*sFName*/) {}

}  // namespace plindo
