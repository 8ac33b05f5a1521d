#include "engine/hierarchy_block.h"

namespace plindo {

void AlterFile(RunContext& /*ctx*/, const std::string& /*sPath*/, const std::string& /*sFName*/) {}

}  // namespace plindo
