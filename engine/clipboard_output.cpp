#include "engine/clipboard_output.h"

#include "engine/errors.h"

namespace plindo {

std::string HierarchyText(const AnalysisState& state, LineEnds line_ends) {
  const std::string_view line_end = OutputLineEnd(line_ends);
  std::size_t size = 0;
  for (int32_t i = 0; i < state.lstPH.Count(); ++i) {
    size += 2 + 2 * static_cast<std::size_t>(state.lstPH.Tag(i)) + state.lstPH.Entry(i).size() +
            line_end.size();
  }
  std::string text;
  text.reserve(size);
  for (int32_t i = 0; i < state.lstPH.Count(); ++i) {
    text += "; ";
    text.append(2 * static_cast<std::size_t>(state.lstPH.Tag(i)), ' ');
    text += state.lstPH.Entry(i);
    text += line_end;
  }
  return text;
}

void ClipboardPH(RunContext& ctx, Clipboard& clipboard) {
  if (!clipboard.SetText(HierarchyText(ctx.state, ctx.line_ends))) {
    throw PlindoError(0, "Clipboard", "The clipboard did not take the program hierarchy");
  }
}

}  // namespace plindo
