/*
 * Answers completion requests from the text before the cursor. The word being typed is lower-cased
 * and matched as a prefix. Whether the cursor sits in a statement's operands decides what is
 * offered: before the first word, the assembler's words and the macros; among the operands,
 * labels, defines and other symbols. Names come from the document's first analysis only, each
 * shown with the file of its first definition. MacroAt gives signature help the parameter text of
 * a macro.
 */
#include <cctype>

#include "engine/common/instruction_set.h"
#include "engine/common/text.h"
#include "engine/flow/flow_line.h"
#include "lsp/features.h"

namespace plindo {
namespace {

// A long list is cut: the editor asks again as the word grows.
constexpr std::size_t kMaxItems = 500;

// CompletionItemKind numbers from the Language Server Protocol.
constexpr int kMethod = 2;
constexpr int kFunction = 3;
constexpr int kVariable = 6;
constexpr int kKeyword = 14;
constexpr int kConstant = 21;

/// The text of the cursor's line before the cursor.
std::string TextBefore(const DocumentPrograms& document, const json& position,
                       OverlayFileSystem& files) {
  // The editor counts lines from 0; the line is read here counted from 1.
  const int32_t line = position.value("line", 0) + 1;
  const std::vector<std::string> lines = LinesOf(files, document.path, line, 1);
  if (lines.empty()) return "";
  // A negative column counts as 0, and a column past the end of the line keeps the whole line.
  const auto column = static_cast<std::size_t>(std::max(0, position.value("character", 0)));
  return lines.front().substr(0, std::min(column, lines.front().size()));
}

/// "millis" or "port, pin, pause": the parameters on a macro's defining line.
std::string MacroParameters(const ProgramAnalysis& analysis, const NamedThing& macro,
                            OverlayFileSystem& files) {
  if (macro.definitions.empty()) return "";
  const NamePlace& place = analysis.index.occurrences[macro.definitions.front()].place;
  const std::vector<std::string> lines =
      LinesOf(files, analysis.index.files[place.file], place.line, 1);
  // Gives the operand text of the defining line, trimmed, as the macro's parameter list.
  return lines.empty() ? "" : std::string(Trim(SplitLine(lines.front()).operands));
}

bool StartsWith(std::string_view text, std::string_view lower_prefix) {
  // Only the text is lowered; the prefix arrives lowered already. An empty prefix matches every
  // word.
  return text.size() >= lower_prefix.size() &&
         ToLowerAscii(text.substr(0, lower_prefix.size())) == lower_prefix;
}

}  // namespace

MacroSignature MacroAt(const DocumentPrograms& document, const std::string& mnemonic,
                       OverlayFileSystem& files) {
  // The first analysis that knows the word as a macro answers; when none does, the signature is
  // empty.
  for (const ProgramAnalysis* analysis : document.analyses) {
    const int32_t found = analysis->index.Find(mnemonic);
    if (found < 0 || analysis->index.names[found].kind != NameKind::kMacro) continue;
    const NamedThing& macro = analysis->index.names[found];
    return {macro.name, MacroParameters(*analysis, macro, files)};
  }
  return {};
}

json Completion(const DocumentPrograms& document, const json& params, OverlayFileSystem& files) {
  json items = json::array();
  if (document.analyses.empty()) return {{"isIncomplete", false}, {"items", items}};
  const std::string before = TextBefore(document, params.value("position", json::object()), files);
  std::size_t word_start = before.size();
  while (word_start > 0 && IsWordChar(before[word_start - 1])) --word_start;
  const std::string typed = ToLowerAscii(before.substr(word_start));
  // After a statement's first word come its operands: names; before it, the words of the
  // assembler and the macros.
  const SourceLine split = SplitLine(before);
  // Only a line with a non-empty first word reaches before.back(), so the line is not empty there.
  // For "  call " the trailing blank makes this an operand; for "  cal" it does not.
  const bool operand =
      !split.mnemonic.empty() &&
      (!split.operands.empty() || std::isspace(static_cast<unsigned char>(before.back())));
  bool cut = false;
  auto add = [&](json item) {
    // Once the list is full, every further match only marks the answer incomplete.
    if (items.size() >= kMaxItems) {
      cut = true;
      return;
    }
    items.push_back(std::move(item));
  };
  if (!operand) {
    for (const WordInfo& word : InstructionSet()) {
      if (StartsWith(word.word, typed)) {
        add({{"label", std::string(word.word)},
             {"kind", kKeyword},
             {"detail", word.directive == Directive::kNone ? "instruction" : "directive"}});
      }
    }
  }
  const ProgramAnalysis& analysis = *document.analyses.front();
  const CrossReference& index = analysis.index;
  for (const NamedThing& thing : index.names) {
    // A name with no definition is never offered.
    if (thing.definitions.empty() || !StartsWith(thing.name, typed)) continue;
    const NamePlace& place = index.occurrences[thing.definitions.front()].place;
    const std::string where = BareName(index.files[place.file]);
    // Include and psect names are never offered.
    if (thing.kind == NameKind::kMacro && !operand) {
      const std::string parameters = MacroParameters(analysis, thing, files);
      add({{"label", thing.name},
           {"kind", kMethod},
           {"detail", "macro " + parameters + " — " + where}});
    } else if (operand && thing.kind != NameKind::kMacro && thing.kind != NameKind::kInclude &&
               thing.kind != NameKind::kPsect) {
      const int kind = thing.kind == NameKind::kLabel    ? kFunction
                       : thing.kind == NameKind::kDefine ? kConstant
                                                         : kVariable;
      const char* what = thing.kind == NameKind::kLabel    ? "label"
                         : thing.kind == NameKind::kDefine ? "define"
                                                           : "symbol";
      add({{"label", thing.name}, {"kind", kind}, {"detail", std::string(what) + " — " + where}});
    }
  }
  return {{"isIncomplete", cut}, {"items", items}};
}

}  // namespace plindo
