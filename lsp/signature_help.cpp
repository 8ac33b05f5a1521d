/*
 * Offers the parameter list of the macro named on the cursor's line once the cursor is past that
 * name, with the active parameter counted from the commas before the cursor.
 */
#include "engine/common/text.h"
#include "engine/flow/flow_line.h"
#include "lsp/features.h"

namespace plindo {

json SignatureHelp(const DocumentPrograms& document, const json& params, OverlayFileSystem& files) {
  const json position = params.value("position", json::object());
  const std::vector<std::string> lines =
      LinesOf(files, document.path, position.value("line", 0) + 1, 1);
  if (lines.empty()) return nullptr;
  const std::string& line = lines.front();
  // The protocol's 0-based character is clamped into the line, so a negative or too large value
  // lands at one end.
  const auto column =
      std::min(static_cast<std::size_t>(std::max(0, position.value("character", 0))), line.size());
  const SourceLine split = SplitLine(line);
  if (split.mnemonic.empty()) return nullptr;
  // Only past the macro's name: its arguments are being written.
  const auto after_name =
      static_cast<std::size_t>(split.mnemonic.data() - line.data()) + split.mnemonic.size();
  if (column <= after_name) return nullptr;
  const MacroSignature macro = MacroAt(document, std::string(split.mnemonic), files);
  if (macro.name.empty()) return nullptr;
  json parameters = json::array();
  for (const std::string_view parameter : SplitOperands(macro.parameters)) {
    parameters.push_back({{"label", std::string(parameter)}});
  }
  int active = 0;
  // Commas between the name and the cursor pick the parameter: in "M a, b", with the cursor after
  // b, one comma gives 1.
  for (std::size_t i = after_name; i < column; ++i) active += line[i] == ',' ? 1 : 0;
  return {
      {"signatures",
       json::array({{{"label", macro.name + " " + macro.parameters}, {"parameters", parameters}}})},
      {"activeSignature", 0},
      {"activeParameter", active}};
}

}  // namespace plindo
