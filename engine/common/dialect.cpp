#include "engine/common/dialect.h"

#include "engine/common/errors.h"
#include "engine/common/file_reading.h"
#include "engine/common/source_kinds.h"
#include "engine/common/text.h"

namespace plindo {
namespace {

// The first lines are enough: a pic-as source includes <xc.inc> and opens a psect before its
// first instruction.
constexpr int kLinesLooked = 400;

constexpr DialectRules kMpasm{"mpasm", 16, false, false, false};
constexpr DialectRules kPicAs{"pic-as", 10, true, true, true};

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

bool StartsWithWord(std::string_view text, std::string_view lower_word) {
  return text.size() >= lower_word.size() &&
         EqualsIgnoringCase(text.substr(0, lower_word.size()), lower_word) &&
         (text.size() == lower_word.size() || text[lower_word.size()] == ' ' ||
          text[lower_word.size()] == '\t' || text[lower_word.size()] == '<' ||
          text[lower_word.size()] == '"');
}

}  // namespace

const DialectRules& RulesOf(Dialect dialect) {
  return dialect == Dialect::kPicAs ? kPicAs : kMpasm;
}

std::optional<Dialect> DialectNamed(std::string_view name) {
  if (EqualsIgnoringCase(name, kMpasm.name)) return Dialect::kMpasm;
  if (EqualsIgnoringCase(name, kPicAs.name) || EqualsIgnoringCase(name, "picas")) {
    return Dialect::kPicAs;
  }
  return std::nullopt;
}

bool IsPicAsLine(std::string_view line) {
  line = SkipBlanks(line);
  if (StartsWithWord(line, "psect")) return true;
  if (!StartsWithWord(line, "#include")) return false;
  const std::string_view operand = SkipBlanks(line.substr(8));
  return operand.size() >= 8 && EqualsIgnoringCase(operand.substr(1, 6), "xc.inc") &&
         (operand[0] == '<' || operand[0] == '"');
}

std::optional<Dialect> GuessDialect(FileSystem& files, const std::string& path) {
  if (const std::optional<Dialect> named = DialectOfName(path)) return named;
  try {
    LineReader lines(files, path);
    std::string_view line;
    for (int count = 0; count < kLinesLooked && lines.Next(line); ++count) {
      if (IsPicAsLine(line)) return Dialect::kPicAs;
    }
  } catch (const PlindoError&) {
    // The reading of the file itself tells what is wrong with it.
  }
  return std::nullopt;
}

}  // namespace plindo
