#include "engine/flow/flow_program.h"

#include "engine/common/file_dialects.h"
#include "engine/common/marker_line.h"
#include "engine/common/text.h"
#include "engine/flow/flow_assumptions.h"
#include "engine/flow/flow_program_reader.h"
#include "engine/flow/flow_pseudo_instructions.h"

namespace plindo {
namespace {

/// Whether a label before the word names the code that follows, as the assembler places it:
/// so for every directive but those whose label names what they make (a symbol, a macro,
/// data, a section) and org, which places its label at its own address.
bool LabelsCodeAfter(const WordInfo* word) {
  return word != nullptr && word->directive != Directive::kNone && !word->labels_no_code &&
         word->directive != Directive::kData && word->word != "org";
}

}  // namespace

void ProgramReader::ReadModule(const std::string& path) {
  if (++module_ > 0) StartAnotherModule();
  for (const std::string& define : ctx_.settings.defines) {
    const std::size_t equals = define.find('=');
    program_.defines[define.substr(0, equals)] =
        equals == std::string::npos ? "1" : define.substr(equals + 1);
  }
  if (!program_.processor.name.empty()) program_.values[program_.processor.symbol] = 1;
  ReadFile(path, 0);
}

void ProgramReader::Finish() {
  while (!conditions_.empty()) CloseCondition();
  if (module_ == 0) return;
  KeepSymbols();
  program_.values = std::move(kept_values_);
  program_.defines = std::move(kept_defines_);
  program_.radix = first_radix_;
}

/// Reads a file and, in their places, the files it includes. An include on a line of a file
/// opens the next file on a stack that this loop reads from, rather than a call per level, so
/// a chain of includes thousands deep takes no more of the native stack than one file.
void ProgramReader::ReadFile(const std::string& path, int depth) {
  const std::size_t base = reading_.size();
  OpenFile(path, depth);
  std::string_view line;
  while (reading_.size() > base) {
    OpenSource& top = *reading_.back();
    if (!top.lines.Next(line)) {
      open_.erase(top.identity);
      reading_.pop_back();
      continue;
    }
    const int32_t file = top.file;
    const int32_t number = ++top.number;
    // The chosen file is read to its end for the marker, also past an "end".
    if (file == 0 && !program_.holds_marker) program_.holds_marker = IsMarkerLine(line);
    if (!ended_) {
      NoteAssumption(line, file, number);
      HandleLine(line, file, number, top.depth);
    }
  }
}

/// Opens a file for ReadFile's loop unless it is open or read already: the same file under
/// any name (its identity on the disk), so that "x.inc", "./x.inc" and "D/../x.inc" are read
/// once and cannot include one another without end.
void ProgramReader::OpenFile(const std::string& path, int depth) {
  if (ended_) return;
  std::string identity = ctx_.files.FileIdentity(path);
  if (open_.count(identity) != 0 || !read_.insert(identity).second) return;
  open_.insert(identity);
  const int32_t file = static_cast<int32_t>(program_.files.size());
  program_.files.push_back(path);
  program_.file_modules.push_back(module_);
  ctx_.Status(": Reading the Program... (", BareName(path), ")");
  const bool picas = DialectOf(ctx_, path) == Dialect::kPicAs;
  file_picas_.push_back(picas);
  if (picas) {
    // Its preprocessor reads its includes; what it leaves to the engine comes after it.
    ReadPicAsFile(path, file);
    open_.erase(identity);
    return;
  }
  reading_.push_back(std::make_unique<OpenSource>(ctx_.files, path, file, depth, identity));
}

/// A pic-as file's lines, as the engine reads them; the first file of a module starts the
/// preprocessor afresh and reads numbers in the dialect's radix.
void ProgramReader::ReadPicAsFile(const std::string& path, int32_t file) {
  if (!picas_state_) {
    picas_state_ = std::make_unique<PicAsState>(StartPicAsState(ctx_.settings));
    program_.radix = RulesOf(Dialect::kPicAs).default_radix;
  }
  PicAsLines lines(ctx_.files, path, *picas_state_);
  std::string_view line;
  for (int32_t number = 1; lines.Next(line); ++number) {
    if (file == 0 && !program_.holds_marker) program_.holds_marker = IsMarkerLine(lines.Written());
    if (!ended_) {
      NoteAssumption(lines.Written(), file, number);
      HandleLine(line, file, number, 0);
    }
  }
}

/// A statement the line's comment makes, known by its place.
void ProgramReader::NoteAssumption(std::string_view line, int32_t file, int32_t number) {
  if (line.find(';') == std::string_view::npos) return;
  std::optional<Assumption> assumption = AssumptionInComment(line);
  if (!assumption) return;
  assumption->source = BareName(program_.files[file]) + ":" + std::to_string(number);
  program_.assumptions.push_back(std::move(*assumption));
}

/// Ends the module read so far: what it opened is closed, what it defined is kept for the
/// graph, and the next one starts from nothing, placed apart by the linker.
void ProgramReader::StartAnotherModule() {
  while (!conditions_.empty()) CloseCondition();
  KeepSymbols();
  if (module_ == 1) first_radix_ = program_.radix;
  program_.values.clear();
  program_.defines.clear();
  program_.radix = 16;
  undefined_values_.clear();
  picas_state_.reset();
  label_addresses_.clear();
  macros_.clear();
  macro_named_as_word_ = false;
  recording_ = nullptr;
  read_.clear();
  in_code_ = true;
  in_cblock_ = false;
  cblock_next_ = 0;
  ended_ = false;
  last_was_skip_ = false;
  extendable_ = -1;
  PlaceApart();
  EmitPlaced(FlowStatement::Kind::kSection, -1, 0);
}

/// The symbols of the modules read so far, the first module's first.
void ProgramReader::KeepSymbols() {
  for (const auto& [name, value] : program_.values) kept_values_.emplace(name, value);
  for (const auto& [name, text] : program_.defines) kept_defines_.emplace(name, text);
}

void ProgramReader::HandleLine(std::string_view line, int32_t file, int32_t number, int depth) {
  const SourceLine split = SplitLine(line);
  if (split.mnemonic.empty() && split.label.empty()) return;
  const LowerWord lower(split.mnemonic);
  std::string_view m = lower.View();
  if (!m.empty() && m.front() == '#') m.remove_prefix(1);
  if (recording_ != nullptr) {
    if (Record(line, m)) ExpandRepeat(file, number, depth);
    return;
  }
  const WordInfo* word = m.empty() ? nullptr : FindWord(m);
  if (word == nullptr && !m.empty() && !in_cblock_ &&
      ExpandDefinedMnemonic(split, file, number, depth)) {
    return;
  }
  const PseudoInstruction* pseudo = nullptr;
  if (!m.empty() && (word == nullptr || !program_.processor.byte_addresses)) {
    pseudo = FindPseudoInstruction(m, program_.processor);
    if (pseudo != nullptr) word = &pseudo->word;
  }
  // Most lines are instructions, which are neither conditions, directives nor macros.
  const bool instruction = word != nullptr && word->directive == Directive::kNone && !in_cblock_ &&
                           !macro_named_as_word_;
  if (!instruction && !split.label.empty() && LabelsCodeAfter(word) && Active() && in_code_ &&
      !in_cblock_) {
    AddLabel(split.label, file, number);
  }
  if (!instruction && HandleCondition(m, split.operands, file, number)) return;
  if (!Active()) {
    if (invocation_ < 0) program_.inactive_lines.push_back({file, number});
    return;
  }
  if (!instruction && HandleNonInstruction(split, m, file, number, depth)) return;
  if (word != nullptr && word->directive == Directive::kData) {
    AddData(split, word, file, number);
    return;
  }
  if (word != nullptr && word->directive != Directive::kNone) {
    PlaceSelection(m);
    return;
  }
  if (!split.label.empty() && in_code_) AddLabel(split.label, file, number);
  if (split.mnemonic.empty() || !in_code_) return;
  if (word == nullptr) WarnUnknownMnemonic(split.mnemonic, file, number);
  const int size = pseudo == nullptr ? InstructionSize(m, program_.processor)
                                     : pseudo->words * program_.processor.AddressesPerWord();
  AddInstruction(split, word, size, file, number);
}

/// A mnemonic that a #define names stands for the define's text, as the assembler puts it in
/// before it reads the line.
bool ProgramReader::ExpandDefinedMnemonic(const SourceLine& split, int32_t file, int32_t number,
                                          int depth) {
  auto define = program_.defines.find(split.mnemonic);
  if (define == program_.defines.end() || macros_.count(split.mnemonic) != 0 ||
      depth >= kMaxNesting) {
    return false;
  }
  std::string line = std::string(split.label) + " " + define->second;
  if (!split.operands.empty()) line += " " + std::string(split.operands);
  HandleLine(line, file, number, depth + 1);
  return true;
}

/// What is neither an instruction, a macro nor a define is most often a macro of an include
/// that was not found: the user is told once per name and file.
void ProgramReader::WarnUnknownMnemonic(std::string_view mnemonic, int32_t file, int32_t number) {
  if (!unknown_mnemonics_.emplace(std::string(mnemonic), file).second) return;
  ctx_.Warn("instruction", program_.files[file], number,
            "unknown instruction or macro '" + std::string(mnemonic) +
                "'; read as one that does not change the flow");
}

void ProgramReader::WarnOfLine(const char* kind, int32_t file, int32_t number,
                               const std::string& message) {
  if (warned_lines_.emplace(kind, file, number).second) {
    ctx_.Warn(kind, program_.files[file], number, message);
  }
}

/// Macro definitions, the directives that change what is read, and macro invocations.
bool ProgramReader::HandleNonInstruction(const SourceLine& split, std::string_view m, int32_t file,
                                         int32_t number, int depth) {
  if (m == "macro") {
    StartMacro(split, file, number);
    return true;
  }
  if (HandleRepeat(split, m, file, number)) return true;
  if (HandleDirective(split, m, file, number, depth)) return true;
  auto macro = macros_.find(split.mnemonic);
  if (macro == macros_.end()) return false;
  if (!split.label.empty() && in_code_) AddLabel(split.label, file, number);
  // A repeated block stands where it is written; a macro's body for the line that names it.
  const int32_t outer_invocation = invocation_;
  if (invocation_ < 0) {
    invocation_ = static_cast<int32_t>(program_.invocations.size());
    program_.invocations.push_back({file, number});
  }
  Expand(macro->second, split.operands, file, number, depth);
  invocation_ = outer_invocation;
  return true;
}

FlowProgram ReadFlowProgram(RunContext& ctx, const std::string& chosen_path) {
  ChooseProgramDialect(ctx, chosen_path);
  FlowProgram program;
  if (!ctx.settings.processor.empty()) {
    program.processor = ProcessorNamed(ctx.settings.processor);
    if (program.processor.family != ProcessorFamily::kUnknown) {
      program.processor_source = "--processor " + ctx.settings.processor;
    } else {
      ctx.Warn("processor", "", 0, "processor " + ctx.settings.processor + " is not known");
    }
  }
  for (const std::string& text : ctx.settings.assumed_depths) {
    if (std::optional<Assumption> assumption = AssumptionOfOption(text)) {
      program.assumptions.push_back(std::move(*assumption));
    } else {
      ctx.Warn("assume", "", 0, "--assume takes NAME=DEPTH (0 to 255), not " + text);
    }
  }
  for (const std::string& name : ctx.settings.no_return) {
    if (std::optional<Assumption> assumption = NoReturnOfOption(name)) {
      program.assumptions.push_back(std::move(*assumption));
    } else {
      ctx.Warn("assume", "", 0, "--no-return takes a routine's name, not " + name);
    }
  }
  ProgramReader reader(ctx, program);
  reader.ReadModule(chosen_path);
  for (const std::string& module : ctx.settings.modules) reader.ReadModule(module);
  reader.Finish();
  return program;
}

}  // namespace plindo
