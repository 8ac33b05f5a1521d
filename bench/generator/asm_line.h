#pragma once

#include <string>
#include <vector>

namespace plindo::gen {

/// One line of assembly in fields, so that layout can still change a call's mnemonic and each
/// file can be written in its own indentation style.
struct AsmLine {
  std::string label;     // column 1
  std::string mnemonic;  // or directive, macro name, cblock member
  std::string operands;
  std::string comment;          // without the ';'
  int words = 0;                // program words the line assembles to
  int callee = -1;              // the routine a call on this line reaches
  bool prefer_near = false;     // a "call" that becomes "rcall" when the callee is in range
  bool needs_near = false;      // reaches the callee with a macro's "rcall": must be in range
  bool indent_comment = false;  // a comment line that starts at the mnemonic column
};

AsmLine Blank();
/// A comment line; indented when `indented`, else from column 1.
AsmLine Comment(std::string text, bool indented = false);
AsmLine Label(std::string name);
/// A line written exactly as given.
AsmLine Verbatim(std::string text);
AsmLine Op(std::string mnemonic, std::string operands = "", int words = 1);

/// Whether fields are separated by tabs or padded with blanks to columns 8 and 16.
enum class Indent { kTabs, kSpaces };

std::string Render(const AsmLine& line, Indent indent);

int WordsOf(const std::vector<AsmLine>& lines);

}  // namespace plindo::gen
