#include "bench/generator/asm_line.h"

namespace plindo::gen {
namespace {

void PadTo(std::string& text, std::size_t column, Indent indent) {
  if (indent == Indent::kTabs) {
    text += '\t';
    return;
  }
  if (text.size() >= column) {
    text += ' ';
    return;
  }
  text.append(column - text.size(), ' ');
}

}  // namespace

AsmLine Blank() { return {}; }

AsmLine Comment(std::string text, bool indented) {
  AsmLine line;
  line.comment = std::move(text);
  line.indent_comment = indented;
  return line;
}

AsmLine Label(std::string name) {
  AsmLine line;
  line.label = std::move(name);
  return line;
}

AsmLine Verbatim(std::string text) { return Label(std::move(text)); }

AsmLine Op(std::string mnemonic, std::string operands, int words) {
  AsmLine line;
  line.mnemonic = std::move(mnemonic);
  line.operands = std::move(operands);
  line.words = words;
  return line;
}

std::string Render(const AsmLine& line, Indent indent) {
  std::string text = line.label;
  bool code = !line.mnemonic.empty();
  if (code) {
    PadTo(text, 8, indent);
    text += line.mnemonic;
    if (!line.operands.empty()) {
      PadTo(text, 16, indent);
      text += line.operands;
    }
  }
  if (!line.comment.empty()) {
    bool alone = !code && line.label.empty();
    if (alone && line.indent_comment) PadTo(text, 8, indent);
    if (!alone) PadTo(text, 32, indent);
    text += "; " + line.comment;
  }
  return text;
}

int WordsOf(const std::vector<AsmLine>& lines) {
  int words = 0;
  for (const AsmLine& line : lines) words += line.words;
  return words;
}

}  // namespace plindo::gen
