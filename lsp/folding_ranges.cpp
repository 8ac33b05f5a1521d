#include <algorithm>
#include <vector>

#include "engine/common/errors.h"
#include "engine/common/file_reading.h"
#include "engine/common/text.h"
#include "engine/flow/flow_line.h"
#include "lsp/features.h"
#include "lsp/routine_facts.h"

namespace plindo {
namespace {

json Fold(int32_t first, int32_t last, const char* kind = nullptr) {
  json fold = {{"startLine", first - 1}, {"endLine", last - 1}};
  if (kind != nullptr) fold["kind"] = kind;
  return fold;
}

bool OpensCondition(const std::string& word) {
  return word == "if" || word == "ifdef" || word == "ifndef" || word == "#if" || word == "#ifdef" ||
         word == "#ifndef";
}

bool ClosesCondition(const std::string& word) { return word == "endif" || word == "#endif"; }

/// The routines of the file, each from its label to the line before the next one's.
void AddRoutines(const DocumentPrograms& document, int32_t lines, json& folds) {
  const ProgramAnalysis& analysis = *document.analyses.front();
  if (!analysis.flow.flow) return;
  std::vector<int32_t> starts;
  const std::vector<FlowRoutine>& routines = analysis.flow.flow->graph.routines;
  for (int32_t i = 0; i < static_cast<int32_t>(routines.size()); ++i) {
    if (routines[i].start >= 0 && routines[i].file == document.files.front())
      starts.push_back(RoutinePlace(analysis, i).line);
  }
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const int32_t last = i + 1 < starts.size() ? starts[i + 1] - 1 : lines;
    if (last > starts[i]) folds.push_back(Fold(starts[i], last));
  }
}

}  // namespace

json FoldingRanges(const DocumentPrograms& document, OverlayFileSystem& files) {
  json folds = json::array();
  std::vector<int32_t> macros;
  std::vector<int32_t> conditions;
  int32_t number = 0;
  try {
    LineReader reader(files, document.path);
    std::string_view line;
    while (reader.Next(line)) {
      ++number;
      const std::string word = ToLowerAscii(SplitLine(line).mnemonic);
      if (word == "macro") {
        macros.push_back(number);
      } else if (word == "endm" && !macros.empty()) {
        folds.push_back(Fold(macros.back(), number));
        macros.pop_back();
      } else if (OpensCondition(word)) {
        conditions.push_back(number);
      } else if ((word == "else" || word == "#else") && !conditions.empty()) {
        // The branch before the else folds on its own; the next one starts here.
        if (number - 1 > conditions.back()) folds.push_back(Fold(conditions.back(), number - 1));
        conditions.back() = number;
      } else if (ClosesCondition(word) && !conditions.empty()) {
        folds.push_back(Fold(conditions.back(), number));
        conditions.pop_back();
      }
    }
  } catch (const PlindoError&) {
    return folds;  // a file that cannot be read has nothing to fold
  }
  if (!document.analyses.empty()) AddRoutines(document, number, folds);
  return folds;
}

}  // namespace plindo
