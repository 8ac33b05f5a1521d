#include "engine/classic/macro_invocation.h"

#include <vector>

#include "engine/classic/call_entries.h"

namespace plindo {
namespace {

// The first argument of an invocation line is token 2: after the label column and the name.
constexpr int32_t kFirstArgumentToken = 2;

}  // namespace

void AppendCall(Subroutines& subs, int32_t sub_start, std::string_view callee) {
  subs.SubCalls.Append(sub_start, callee);
}

void ExpandMacro(const MacroTable& macros, const TokenList& line, Subroutines& subs,
                 int32_t sub_start, int32_t macro_index) {
  std::vector<std::string> callees;
  for (const std::string& entry : macros.MacroCalls.Item(macro_index).Items()) {
    const std::string_view callee = IsParameterReference(entry)
                                        ? ParameterValue(entry, line, kFirstArgumentToken)
                                        : std::string_view(entry);
    // A parameter the invocation gives no argument for names nothing to call.
    if (!callee.empty()) callees.emplace_back(callee);
  }
  for (const std::string& callee : callees) AppendCall(subs, sub_start, callee);
}

}  // namespace plindo
