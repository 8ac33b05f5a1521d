#include "engine/common/errors.h"
#include "engine/common/file_reading.h"
#include "engine/common/text.h"
#include "engine/flow/flow_line.h"
#include "lsp/features.h"
#include "lsp/routine_facts.h"

namespace plindo {
namespace {

// A macro's hover shows at most this many lines of its body.
constexpr int kMacroLines = 6;

std::string PlaceText(const ProgramAnalysis& analysis, const NamePlace& place) {
  return BareName(analysis.index.files[place.file]) + ":" + std::to_string(place.line);
}

std::string RoutineText(const ProgramAnalysis& analysis, int32_t routine) {
  const FlowRoutine& flow_routine = RoutineOf(analysis, routine);
  const std::size_t callers = Callers(analysis, routine).size();
  return "routine **" + flow_routine.name + "** — " +
         PlaceText(analysis, RoutinePlace(analysis, routine)) + "\n\nstack " +
         DepthText(flow_routine) + ": " + ChainText(analysis, routine) + "\n\n" +
         std::to_string(callers) + (callers == 1 ? " caller" : " callers");
}

/// The macro's first line and its body up to endm.
std::string MacroText(const ProgramAnalysis& analysis, const NamePlace& place,
                      OverlayFileSystem& files) {
  std::string text = "macro — " + PlaceText(analysis, place) + "\n```asm\n";
  for (const std::string& line :
       LinesOf(files, analysis.index.files[place.file], place.line, kMacroLines + 1)) {
    text += line + "\n";
    std::string_view rest = line;
    if (ToLowerAscii(NextWord(rest)) == "endm") break;
  }
  return text + "```";
}

/// The defining line without its comment: a symbol's value as the source gives it.
std::string DefinitionText(const ProgramAnalysis& analysis, const NamedThing& thing,
                           const NamePlace& place, OverlayFileSystem& files) {
  const char* kinds[] = {"label", "macro", "define", "symbol", "include", "psect"};
  std::string text =
      std::string(kinds[static_cast<int>(thing.kind)]) + " — " + PlaceText(analysis, place);
  const std::vector<std::string> lines =
      LinesOf(files, analysis.index.files[place.file], place.line, 1);
  if (!lines.empty()) {
    const std::string_view line = lines.front();
    text += "\n```asm\n" + std::string(Trim(line.substr(0, line.find(';')))) + "\n```";
  }
  return text;
}

}  // namespace

json Hover(const DocumentPrograms& document, const json& params, OverlayFileSystem& files) {
  const NameAt name = FindNameAt(document, params.value("position", json::object()));
  if (name.analysis == nullptr) return nullptr;
  const ProgramAnalysis& analysis = *name.analysis;
  const NameOccurrence& under = analysis.index.occurrences[name.occurrence];
  const NamedThing& thing = analysis.index.names[under.name];
  std::string text;
  const int32_t routine = analysis.Routine(thing.name);
  if (routine >= 0) {
    text = RoutineText(analysis, routine);
  } else if (thing.kind == NameKind::kInclude) {
    text = "include — " + thing.name;
  } else if (!thing.definitions.empty()) {
    const NamePlace& place = analysis.index.occurrences[thing.definitions.front()].place;
    text = thing.kind == NameKind::kMacro ? MacroText(analysis, place, files)
                                          : DefinitionText(analysis, thing, place, files);
  }
  return {{"contents", {{"kind", "markdown"}, {"value", text}}}, {"range", RangeOf(under.place)}};
}

}  // namespace plindo
