/*
 * Turns pic-as source into the lines the engine reads as MPASM, one line out for each line of the
 * file. Next reads a logical line, joining backslash continuations that later come out as empty
 * lines, strips its comments and lets Preprocess handle # directives against the shared
 * PicAsState. Only while every enclosing condition holds are C macros expanded and the line passed
 * to Statement, which writes psects, ORG, blocks and renamed words as engine words into out_
 * through Emit. Each change to the state is also pushed to every recording list, so
 * ApplyPicAsChanges can replay an include without reading it again.
 */
#include "engine/common/picas_lines.h"

#include <cstdio>

#include "engine/common/expression.h"
#include "engine/common/picas_words.h"
#include "engine/common/text.h"

namespace plindo {
namespace {

// A lone '/' also stops the scan, and the loop below then decides whether it starts a comment.
bool MayStartQuoteOrComment(char c) { return c == '"' || c == '\'' || c == ';' || c == '/'; }

// An empty text counts as blank too.
bool IsBlankText(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

// Goes through the unsigned form, so 255 gives 0xFF; 24 bytes hold "0x", sixteen digits and the
// terminator.
std::string Hex(int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

/// Linker classes of program memory; a psect of another class lies in data memory.
bool IsCodeClass(std::string_view lower) {
  // Compares exactly, so the caller must lower the class first.
  for (std::string_view name :
       {"code", "entry", "strcode", "const", "smallconst", "mediumconst", "farcode", "bigcode"}) {
    if (lower == name) return true;
  }
  return false;
}

/// The psects that <xc.inc> provides hold data unless named "code" or "data" (program
/// memory); so does a psect whose name says it holds variables.
bool CodeByName(std::string_view lower) {
  // Used only when no CLASS= or SPACE= flag decides: "udata_shr" is data, "text" is code.
  return !(lower.starts_with("udata") || lower.starts_with("edata") || lower.starts_with("bss") ||
           lower.starts_with("ram") || lower.starts_with("nv"));
}

/// Where MPLAB X's templates and the assembler's examples place the psects they name for the
/// reset and interrupt vectors, when no linker option says otherwise.
std::optional<int64_t> ConventionalPlace(std::string_view name, ProcessorFamily family) {
  // Underscores are dropped and letters lowered, so "Reset_Vec" and "RESETVEC" both give the key
  // "resetvec".
  std::string key;
  for (char c : name) {
    if (c != '_') key += LowerAscii(c);
  }
  // An unknown family is treated as PIC18, whose high vector is at 0x8; the other families get
  // 0x4.
  const bool pic18 = family == ProcessorFamily::kPic18 || family == ProcessorFamily::kUnknown;
  for (std::string_view reset : {"resetvec", "resetvector", "rstvec", "reset", "rstvect"}) {
    if (key == reset) return 0;
  }
  for (std::string_view high : {"intvec", "isrvec", "intvect", "interruptvec", "intvechi",
                                "intvechigh", "hiintvec", "highintvec", "isrvechi", "isrvechigh",
                                "hivec", "highvec", "hipriisrvec", "hiisrvec", "highisrvec"}) {
    if (key == high) return pic18 ? 0x8 : 0x4;
  }
  for (std::string_view low :
       {"intveclo", "intveclow", "lointvec", "lowintvec", "isrveclo", "isrveclow", "lovec",
        "lowvec", "lopriisrvec", "loisrvec", "lowisrvec"}) {
    // Low vectors exist only for PIC18; on other families the name gets no place.
    if (key == low && pic18) return 0x18;
  }
  return std::nullopt;
}

int64_t BankMask(ProcessorFamily family) {
  switch (family) {
    case ProcessorFamily::kBaseline:
      return 0x1F;
    case ProcessorFamily::kPic16:
    case ProcessorFamily::kEnhancedPic16:
      return 0x7F;
    default:
      return 0xFF;
  }
}

/// The operators the dialect writes as functions, and <xc.inc>'s BANKMASK.
void DefineBuiltIns(PicAsState& state) {
  // Each built-in gets an upper- and a lower-case spelling with the one parameter x_, replacing
  // any older body, so a processor change rebuilds BANKMASK with the new mask.
  const auto define = [&](const std::string& name, const std::string& body) {
    for (const std::string& spelling : {name, ToLowerAscii(name)}) {
      state.defines[spelling] = CMacro{true, {"x_"}, body};
    }
  };
  // For a mid-range family, BANKMASK(0x1A5) expands to ((0x1A5)&0x7F), which is 0x25.
  define("BANKMASK", "((x_)&" + Hex(BankMask(state.family)) + ")");
  define("LOW", "((x_)&0xFF)");
  define("HIGH", "(((x_)>>8)&0xFF)");
  define("HIGHWORD", "(((x_)>>16)&0xFFFF)");
}

PicAsChange ChangeOf(PicAsChange::Kind kind, std::string name) {
  PicAsChange change;
  change.kind = kind;
  change.name = std::move(name);
  return change;
}

// Each list in recordings gets its own copy, so every reading being recorded at the same time
// keeps the change.
void Record(PicAsState& state, const PicAsChange& change) {
  for (std::vector<PicAsChange>* recording : state.recordings) recording->push_back(change);
}

}  // namespace

// Changes are replayed in order and recorded again, so an outer recording also holds what a
// replayed include did.
void ApplyPicAsChanges(const std::vector<PicAsChange>& changes, PicAsState& state) {
  for (const PicAsChange& change : changes) {
    switch (change.kind) {
      case PicAsChange::Kind::kDefine:
        state.defines[change.name] = change.macro;
        break;
      case PicAsChange::Kind::kUndefine:
        state.defines.erase(change.name);
        break;
      case PicAsChange::Kind::kPsect:
        // As on a first reading, a psect already met keeps its settings, whereas a define
        // overwrites.
        state.psects.try_emplace(change.name, change.psect);
        break;
      case PicAsChange::Kind::kProcessor:
        state.family = change.family;
        DefineBuiltIns(state);
        break;
    }
    Record(state, change);
  }
}

std::optional<std::pair<std::string, int64_t>> ParsePlacement(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string name(Trim(text.substr(0, equals)));
  std::string_view address = Trim(text.substr(equals + 1));
  // The load address after "/" and a minimum after "+" do not move the link address.
  address = address.substr(0, address.find_first_of("/+,"));
  // For "reset=8/100" the address text is "8", giving ("reset", 8).
  const std::optional<int64_t> value = ParseNumber(address, 10);
  if (name.empty() || !value) return std::nullopt;
  return std::pair{name, *value};
}

PicAsState StartPicAsState(const Settings& settings) {
  PicAsState state;
  // With no processor set the family stays unknown, and the built-ins then use the 0xFF mask.
  if (!settings.sProcessor.empty()) state.family = ProcessorNamed(settings.sProcessor).family;
  DefineBuiltIns(state);
  for (const std::string& define : settings.defines) {
    // "NAME=VALUE" gives NAME the body VALUE, a bare "NAME" gets "1"; a later setting overwrites
    // an earlier one of the same name.
    const std::size_t equals = define.find('=');
    state.defines[define.substr(0, equals)] =
        CMacro{false, {}, equals == std::string::npos ? "1" : define.substr(equals + 1)};
  }
  for (const std::string& placement : settings.psects) {
    // Placements that do not parse are skipped; insert keeps the first one given for a name.
    if (auto parsed = ParsePlacement(placement)) state.placements.insert(*parsed);
  }
  return state;
}

PicAsLines::PicAsLines(FileSystem& files, const std::string& path, PicAsState& state)
    : reader_(files, path), path_(path), state_(state) {}

PicAsLines::PicAsLines(std::string_view text, PicAsState& state) : reader_(text), state_(state) {}

// Each call gives exactly one line: first any empty lines owed for continuations, then the next
// logical line. The view points into out_ and is valid until the next call; it is empty for a
// directive, an inactive branch or a blank line.
bool PicAsLines::Next(std::string_view& line) {
  out_.clear();
  line = {};
  pending_written_ = false;
  if (pending_empty_ > 0) {
    --pending_empty_;
    return true;
  }
  if (!ReadLogicalLine()) return false;
  pending_written_ = true;
  const std::string& code = WithoutComments(logical_);
  // Preprocess runs even in inactive branches, because #elif, #else and #endif must still be seen
  // there.
  if (!Preprocess(code) && Active() && !IsBlankText(code)) {
    Statement(ExpandCMacros(code, state_.defines));
  }
  line = out_;
  return true;
}

// Lines are read as in Next, but what Statement emits is thrown away and only its changes to the
// state stay; owed empty lines are zeroed because no lines are handed out.
void PicAsLines::ReadDefinitions() {
  while (ReadLogicalLine()) {
    out_.clear();
    const std::string& code = WithoutComments(logical_);
    if (Preprocess(code) || !Active() || IsBlankText(code)) continue;
    const std::string expanded = ExpandCMacros(code, state_.defines);
    // Of the assembler's lines only PSECT and PROCESSOR change the state.
    if (ContainsIgnoringCase(expanded, "psect") || ContainsIgnoringCase(expanded, "processor")) {
      Statement(expanded);
    }
  }
  pending_empty_ = 0;
}

// A line that ends in "\" goes on in the next, as the C preprocessor joins them before
// anything else; the lines joined give empty lines after this one.
bool PicAsLines::ReadLogicalLine() {
  std::string_view piece;
  if (!reader_.Next(piece)) return false;
  offset_ = reader_.LineOffset();
  logical_.assign(piece);
  while (!logical_.empty() && logical_.back() == '\\') {
    logical_.pop_back();
    if (!reader_.Next(piece)) break;
    logical_ += piece;
    ++pending_empty_;
  }
  return true;
}

const std::string& PicAsLines::WithoutComments(std::string_view text) {
  std::string& code = code_;
  code.clear();
  for (std::size_t i = 0; i < text.size();) {
    if (in_comment_) {
      const std::size_t close = text.find("*/", i);
      // The comment goes on past this line, so only the text before it is code.
      if (close == std::string_view::npos) return code;
      in_comment_ = false;
      code += ' ';
      i = close + 2;
      continue;
    }
    // Up to the next character that may start a quote or a comment, all is code.
    std::size_t special = i;
    while (special < text.size() && !MayStartQuoteOrComment(text[special])) ++special;
    code += text.substr(i, special - i);
    i = special;
    if (i == text.size()) break;
    const char c = text[i];
    if (c == '"' || c == '\'') {
      const std::size_t close = text.find(c, i + 1);
      const std::size_t end = close == std::string_view::npos ? i + 1 : close + 1;
      code += text.substr(i, end - i);
      i = end;
      continue;
    }
    if (c == ';' || (c == '/' && i + 1 < text.size() && text[i + 1] == '/')) break;
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      in_comment_ = true;
      i += 2;
      continue;
    }
    code += c;
    ++i;
  }
  return code;
}

// Each condition keeps whether its parent was active, so nested #if blocks need only the innermost
// entry.
bool PicAsLines::Active() const { return conditions_.empty() || conditions_.back().active; }

/// A line of the C preprocessor: true when the line is one, which leaves nothing for the
/// assembler but an #include.
bool PicAsLines::Preprocess(std::string_view code) {
  std::string_view rest = Trim(code);
  if (rest.empty() || rest.front() != '#') return false;
  rest = Trim(rest.substr(1));
  std::size_t end = 0;
  while (end < rest.size() && IsCNameChar(rest[end])) ++end;
  const std::string directive = ToLowerAscii(rest.substr(0, end));
  rest = Trim(rest.substr(end));
  const bool active = Active();
  // Expands the expression's macros and evaluates it in radix 10, with the second lookup telling
  // whether a name is a macro; a failed evaluation counts as false.
  const auto decide = [&](std::string_view expression) {
    const std::string text = ExpandCMacros(expression, state_.defines, true);
    // A name that is no macro stands for 0, as in C.
    const SymbolLookup symbols{[](std::string_view) { return std::optional<int64_t>(0); },
                               [this](std::string_view name) {
                                 return state_.defines.find(name) != state_.defines.end();
                               }};
    return EvaluateExpression(text, symbols, 10).value_or(0) != 0;
  };
  // An #if in an inactive region is still pushed, all false and without being evaluated, so that
  // its #endif pops the right entry.
  if (directive == "if" || directive == "ifdef" || directive == "ifndef") {
    bool value = false;
    if (active) {
      if (directive == "if") {
        value = decide(rest);
      } else {
        std::string_view name = rest;
        const bool defined = state_.defines.find(NextWord(name)) != state_.defines.end();
        value = (directive == "ifdef") == defined;
      }
    }
    // "#ifdef FOO", with FOO defined in an active region, pushes {true, true, true}; a later #else
    // finds taken set and turns the branch off.
    conditions_.push_back({active, active && value, active && value});
    return true;
  }
  if (directive == "elif" || directive == "else" || directive == "endif") {
    // An #elif, #else or #endif with no open #if is swallowed.
    if (conditions_.empty()) return true;
    Condition& condition = conditions_.back();
    if (directive == "endif") {
      conditions_.pop_back();
    } else if (condition.taken || !condition.parent_active) {
      condition.active = false;
    } else {
      condition.active = directive == "else" || decide(rest);
      condition.taken = condition.active;
    }
    return true;
  }
  // Any other directive in an inactive region is swallowed without effect.
  if (!active) return true;
  if (directive == "define") {
    if (auto definition = ParseCMacroDefinition(rest)) {
      // The change is recorded before the move below empties definition->second.
      if (!state_.recordings.empty()) {
        PicAsChange change = ChangeOf(PicAsChange::Kind::kDefine, definition->first);
        change.macro = definition->second;
        Record(state_, change);
      }
      state_.defines[definition->first] = std::move(definition->second);
    }
  } else if (directive == "undef") {
    std::string_view name = rest;
    auto found = state_.defines.find(NextWord(name));
    if (found != state_.defines.end()) {
      if (!state_.recordings.empty()) {
        Record(state_, ChangeOf(PicAsChange::Kind::kUndefine, found->first));
      }
      state_.defines.erase(found);
    }
  } else if (directive == "include") {
    // An operand in neither quotes nor angle brackets is a macro that gives the name.
    std::string expanded;
    // With HDR defined as "p.inc" in quotes, "#include HDR" expands to the quoted name, and that
    // is what gets emitted.
    if (!rest.empty() && rest.front() != '"' && rest.front() != '<') {
      expanded = Trim(ExpandCMacros(rest, state_.defines));
    }
    // <xc.inc> is the assembler's own: what it gives, the dialect knows already.
    const std::string_view operand = expanded.empty() ? rest : std::string_view(expanded);
    // substr(1, 6) skips the opening quote or bracket, so "xc.inc" and <xc.inc> both match in any
    // letter case; the length of 8 makes room for both delimiters.
    const bool assembler_header =
        operand.size() >= 8 && EqualsIgnoringCase(operand.substr(1, 6), "xc.inc");
    if (!assembler_header) {
      Emit("", "#include", operand);
      if (state_.read_include) state_.read_include(operand, path_);
    }
  }
  return true;
}

void PicAsLines::Statement(std::string_view code) {
  std::string_view rest = Trim(code);
  std::string_view label;
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end]) && rest[end] != ':') ++end;
  // A label ends at a colon before any blank; "start:: goto main" gives label start, mnemonic goto
  // and operands main.
  if (end > 0 && end < rest.size() && rest[end] == ':') {
    label = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
  }
  std::string_view mnemonic = NextWord(rest);
  std::string lower = ToLowerAscii(mnemonic);
  // Without a colon label, "LIMIT equ 10" is emitted as label LIMIT, mnemonic equ and operands 10.
  if (label.empty() && !rest.empty()) {
    // "NAME EQU value", "NAME SET value" and "NAME MACRO args" in any column.
    std::string_view after = rest;
    const std::string_view second = NextWord(after);
    for (std::string_view word : {"equ", "set", "macro"}) {
      if (EqualsIgnoringCase(second, word)) {
        label = mnemonic;
        lower = word;
        mnemonic = word;
        rest = after;
        break;
      }
    }
  }
  if (lower == "psect") {
    Psect(rest);
  } else if (lower == "org") {
    Org(rest);
  } else if (lower == "macro") {
    // MACRO and repeat blocks are stacked because both close with ENDM; the innermost open block
    // decides whether endm or endr is written, and an ENDM with nothing open gives endm.
    blocks_.push_back('m');
    Emit(label, lower, rest);
  } else if (lower == "rept" || lower == "irp" || lower == "irpc") {
    blocks_.push_back('r');
    Emit(label, lower, rest);
  } else if (lower == "endm") {
    const char block = blocks_.empty() ? 'm' : blocks_.back();
    if (!blocks_.empty()) blocks_.pop_back();
    Emit(label, block == 'r' ? "endr" : "endm", rest);
  } else if (lower == "processor") {
    state_.family = ProcessorNamed(Trim(rest)).family;
    DefineBuiltIns(state_);
    if (!state_.recordings.empty()) {
      PicAsChange change = ChangeOf(PicAsChange::Kind::kProcessor, "");
      change.family = state_.family;
      Record(state_, change);
    }
    Emit(label, mnemonic, rest);
  } else if (const PicAsWord* rename = PicAsRenameOf(lower)) {
    // A dropped word (empty engine word) loses its operands too, so only its label is emitted,
    // with "res 0" added in a data psect.
    Emit(label, rename->engine_word, rename->engine_word.empty() ? "" : rest);
  } else {
    Emit(label, mnemonic, rest);
  }
}

/// PSECT NAME[,FLAG...]: the flags count where the psect is first met in the module.
void PicAsLines::Psect(std::string_view operands) {
  // parts[0] is the name; the others are flags as written.
  std::vector<std::string_view> parts;
  for (std::size_t comma = operands.find(','); comma != std::string_view::npos;
       comma = operands.find(',')) {
    parts.push_back(Trim(operands.substr(0, comma)));
    operands.remove_prefix(comma + 1);
  }
  parts.push_back(Trim(operands));
  const std::string name(parts[0]);
  if (name.empty()) return;
  // Flags count only when the name is first met; a later PSECT of the same name only switches to
  // that psect.
  auto [entry, first] = state_.psects.try_emplace(name);
  PicAsState::Psect& psect = entry->second;
  if (first) {
    bool absolute = false;
    std::optional<bool> code;
    for (std::size_t k = 1; k < parts.size(); ++k) {
      const std::string flag = ToLowerAscii(parts[k]);
      if (flag == "abs") absolute = true;
      // A SPACE= flag wins over CLASS= at any position: SPACE=0 is program memory and any other
      // space is data.
      if (flag.starts_with("class=") && !code) code = IsCodeClass(Trim(flag.substr(6)));
      if (flag.starts_with("space=")) code = Trim(flag.substr(6)) == "0";
    }
    psect.code = code.value_or(CodeByName(ToLowerAscii(name)));
    auto placed = state_.placements.find(name);
    // ABS gives 0, then a placement from the settings, then for code a conventional vector place;
    // otherwise the base stays empty. On a PIC18 with no placement, "PSECT resetVec,class=CODE"
    // gets base 0.
    if (absolute) {
      psect.base = 0;
    } else if (placed != state_.placements.end()) {
      psect.base = placed->second;
    } else if (psect.code) {
      psect.base = ConventionalPlace(name, state_.family);
    }
    if (!state_.recordings.empty()) {
      PicAsChange change = ChangeOf(PicAsChange::Kind::kPsect, name);
      change.psect = psect;
      Record(state_, change);
    }
  }
  current_psect_ = name;
  // A PSECT line becomes udata for data, or code with its base in hex when known, such as "code
  // 0x8".
  if (!psect.code) {
    Emit("", "udata", "");
  } else {
    Emit("", "code", psect.base ? Hex(*psect.base) : "");
  }
}

/// ORG in a psect counts from the psect's start; in one the linker places, the place after
/// it is known relative to nothing.
void PicAsLines::Org(std::string_view operands) {
  // Outside a known psect ORG stays as it is, in a data psect it is dropped, in a psect without a
  // base it becomes a bare code and at base 0 it stays; otherwise ORG 4 in a psect at 0x8 becomes
  // "org 0x8+(4)".
  auto psect = state_.psects.find(current_psect_);
  if (psect == state_.psects.end()) {
    Emit("", "org", operands);
  } else if (!psect->second.code) {
    return;
  } else if (!psect->second.base) {
    Emit("", "code", "");
  } else if (*psect->second.base == 0) {
    Emit("", "org", operands);
  } else {
    Emit("", "org", Hex(*psect->second.base) + "+(" + std::string(operands) + ")");
  }
}

void PicAsLines::Emit(std::string_view label, std::string_view mnemonic,
                      std::string_view operands) {
  // The label stays in the first column; tab, mnemonic, space and operands follow, and a line with
  // neither label nor mnemonic stays empty.
  out_ += label;
  if (!label.empty() && mnemonic.empty()) {
    // A label in data memory names a variable, which the engine knows by its "res".
    auto psect = state_.psects.find(current_psect_);
    if (psect != state_.psects.end() && !psect->second.code) out_ += "\tres 0";
    return;
  }
  if (mnemonic.empty()) return;
  out_ += '\t';
  out_ += mnemonic;
  if (!operands.empty()) {
    out_ += ' ';
    out_ += operands;
  }
}

}  // namespace plindo
