#include "engine/hierarchy.h"

namespace plindo {

bool GenerateHierarchy(RunContext& ctx, const std::string& sFName) {
  if (ctx.state.iMainSub == -1) {
    ctx.Status(sFName, ": Terminated, Main not found!");
    return false;
  }
  return true;
}

}  // namespace plindo
