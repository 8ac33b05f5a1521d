#include "engine/flow/flow_program.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "engine/common/file_reading.h"
#include "engine/common/include_files.h"
#include "engine/common/marker_line.h"
#include "engine/common/text.h"
#include "engine/flow/flow_expression.h"
#include "engine/flow/flow_line.h"

namespace plindo {
namespace {

// Deeper macro nesting than this is taken for a macro that invokes itself without end.
constexpr int kMaxMacroDepth = 64;

struct MacroDefinition {
  std::vector<std::string> params;
  std::vector<std::string_view> body;
  int32_t file = 0;
  int32_t line = 0;  // of the "macro" line
};

/// One level of conditional assembly.
struct Condition {
  bool parent_active = true;
  bool active = true;
  bool taken = false;          // a branch was chosen already
  bool undecided = false;      // both branches are read
  int32_t open_fork = -1;      // the fork whose other way is the next branch
  std::vector<int32_t> skips;  // ends of branches, to point at the endif
};

class ProgramReader {
 public:
  ProgramReader(RunContext& ctx, FlowProgram& program)
      : ctx_(ctx), program_(program), listings_(ctx.files) {}

  /// Reads a module: the chosen file first, then each further one afresh, as the assembler
  /// reads a module with its own symbols, macros and includes.
  void ReadModule(const std::string& path) {
    if (++module_ > 0) StartAnotherModule();
    for (const std::string& define : ctx_.settings.defines) {
      const std::size_t equals = define.find('=');
      program_.defines[define.substr(0, equals)] =
          equals == std::string::npos ? "1" : define.substr(equals + 1);
    }
    if (!program_.processor.name.empty()) program_.values[program_.processor.symbol] = 1;
    ReadFile(path);
  }

  void Finish() {
    while (!conditions_.empty()) CloseCondition();
    if (module_ == 0) return;
    KeepSymbols();
    program_.values = std::move(kept_values_);
    program_.defines = std::move(kept_defines_);
    program_.radix = first_radix_;
  }

 private:
  void ReadFile(const std::string& path) {
    if (ended_ || open_.count(path) != 0 || read_.count(path) != 0) return;
    read_.insert(path);
    open_.insert(path);
    const int32_t file = static_cast<int32_t>(program_.files.size());
    program_.files.push_back(path);
    program_.file_modules.push_back(module_);
    ctx_.Status(": Reading the Program... (", BareName(path), ")");
    LineReader lines(ctx_.files, path);
    std::string_view line;
    for (int32_t number = 1; lines.Next(line); ++number) {
      // The chosen file is read to its end for the marker, also past an "end".
      if (file == 0 && !program_.holds_marker) program_.holds_marker = IsMarkerLine(line);
      if (!ended_) HandleLine(line, file, number, 0);
    }
    open_.erase(path);
  }

  /// Ends the module read so far: what it opened is closed, what it defined is kept for the
  /// graph, and the next one starts from nothing, placed apart by the linker.
  void StartAnotherModule() {
    while (!conditions_.empty()) CloseCondition();
    KeepSymbols();
    if (module_ == 1) first_radix_ = program_.radix;
    program_.values.clear();
    program_.defines.clear();
    program_.radix = 16;
    undefined_values_.clear();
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

  /// Code that the linker places: its places are known relative to each other only.
  void PlaceApart() {
    address_ = kRelocatableBase + kRelocatableStep * ++relocatable_sections_;
    real_address_ = false;
  }

  /// The symbols of the modules read so far, the first module's first.
  void KeepSymbols() {
    for (const auto& [name, value] : program_.values) kept_values_.emplace(name, value);
    for (const auto& [name, text] : program_.defines) kept_defines_.emplace(name, text);
  }

  bool Active() const { return conditions_.empty() || conditions_.back().active; }

  void HandleLine(std::string_view line, int32_t file, int32_t number, int depth) {
    const SourceLine split = SplitLine(line);
    if (split.mnemonic.empty() && split.label.empty()) return;
    const LowerWord lower(split.mnemonic);
    std::string_view m = lower.View();
    if (!m.empty() && m.front() == '#') m.remove_prefix(1);
    if (recording_ != nullptr) {
      Record(line, m);
      return;
    }
    const WordInfo* word = m.empty() ? nullptr : FindWord(m);
    // Most lines are instructions, which are neither conditions, directives nor macros.
    const bool instruction = word != nullptr && word->directive == Directive::kNone &&
                             !in_cblock_ && !macro_named_as_word_;
    if (!instruction && HandleCondition(m, split.operands, file, number)) return;
    if (!Active()) return;
    if (!instruction && HandleNonInstruction(split, m, file, number, depth)) return;
    if (word != nullptr && word->directive == Directive::kData) {
      AddData(split, word, file, number);
      return;
    }
    if (word != nullptr && word->directive != Directive::kNone) return;
    if (!split.label.empty() && in_code_) AddLabel(split.label, file, number);
    if (!split.mnemonic.empty() && in_code_) AddInstruction(split, word, m, file, number);
  }

  /// Macro definitions, the directives that change what is read, and macro invocations.
  bool HandleNonInstruction(const SourceLine& split, std::string_view m, int32_t file,
                            int32_t number, int depth) {
    if (m == "macro") {
      StartMacro(split, file, number);
      return true;
    }
    if (HandleDirective(split, m, file, number)) return true;
    auto macro = macros_.find(split.mnemonic);
    if (macro == macros_.end()) return false;
    if (!split.label.empty() && in_code_) AddLabel(split.label, file, number);
    Expand(macro->second, split.operands, file, number, depth);
    return true;
  }

  // --- Conditional assembly -------------------------------------------------------------

  bool HandleCondition(std::string_view m, std::string_view operands, int32_t file,
                       int32_t number) {
    if (m == "if" || m == "ifdef" || m == "ifndef") {
      Condition condition;
      condition.parent_active = Active();
      if (condition.parent_active) {
        Decide(condition, Evaluate(m, operands), file, number, operands);
      } else {
        condition.active = false;
      }
      conditions_.push_back(condition);
      return true;
    }
    if (conditions_.empty()) return m == "elif" || m == "else" || m == "endif";
    Condition& condition = conditions_.back();
    if (m == "elif") {
      if (!condition.parent_active) return true;
      if (condition.undecided) EndBranch(condition);
      if (condition.taken && !condition.undecided) {
        condition.active = false;
        return true;
      }
      Decide(condition, Evaluate("if", operands), file, number, operands);
      return true;
    }
    if (m == "else") {
      if (!condition.parent_active) return true;
      if (condition.undecided) {
        EndBranch(condition);
        condition.active = true;
      } else {
        condition.active = !condition.taken;
        condition.taken = true;
      }
      return true;
    }
    if (m == "endif") {
      CloseCondition();
      return true;
    }
    return false;
  }

  std::optional<int64_t> Evaluate(std::string_view m, std::string_view operands) {
    if (m == "ifdef" || m == "ifndef") {
      const bool defined = IsDefined(Trim(operands));
      return (m == "ifdef") == defined ? 1 : 0;
    }
    return EvaluateExpression(ExpandDefines(operands), Symbols(), program_.radix);
  }

  void Decide(Condition& condition, std::optional<int64_t> value, int32_t file, int32_t number,
              std::string_view operands) {
    if (value) {
      condition.active = *value != 0;
      condition.taken = condition.taken || condition.active;
      return;
    }
    if (!condition.undecided) {
      ctx_.Warn("condition", program_.files[file], number,
                "condition " + std::string(Trim(operands)) +
                    " cannot be decided; both branches are read");
    }
    condition.undecided = true;
    condition.active = true;
    condition.open_fork = Emit(FlowStatement::Kind::kFork, file, number);
  }

  /// The end of a branch that was read although it may not be the one assembled.
  void EndBranch(Condition& condition) {
    if (!condition.active) return;
    condition.skips.push_back(Emit(FlowStatement::Kind::kSkipTo, -1, 0));
    PointForkHere(condition);
  }

  void PointForkHere(Condition& condition) {
    if (condition.open_fork < 0) return;
    program_.statements[condition.open_fork].target = Here();
    condition.open_fork = -1;
  }

  void CloseCondition() {
    Condition& condition = conditions_.back();
    PointForkHere(condition);
    for (int32_t skip : condition.skips) program_.statements[skip].target = Here();
    conditions_.pop_back();
  }

  int32_t Here() const { return static_cast<int32_t>(program_.statements.size()); }

  int32_t Emit(FlowStatement::Kind kind, int32_t file, int32_t number) {
    FlowStatement statement;
    statement.kind = kind;
    statement.file = file < 0 ? 0 : file;
    statement.line = number;
    program_.statements.push_back(statement);
    return Here() - 1;
  }

  /// A statement placed where the code being read is placed now.
  FlowStatement& EmitPlaced(FlowStatement::Kind kind, int32_t file, int32_t number) {
    FlowStatement& statement = program_.statements[Emit(kind, file, number)];
    statement.address = address_;
    statement.real_address = real_address_;
    return statement;
  }

  /// An instruction or data statement, with its mnemonic and operands.
  FlowStatement& EmitCode(FlowStatement::Kind kind, const SourceLine& split, const WordInfo* word,
                          int32_t file, int32_t number) {
    FlowStatement& statement = EmitPlaced(kind, file, number);
    statement.word = word;
    statement.name = program_.text.Keep(split.mnemonic);
    statement.operands = program_.text.Keep(split.operands);
    return statement;
  }

  // --- Symbols ---------------------------------------------------------------------------

  bool IsDefined(std::string_view name) const {
    return program_.defines.count(name) != 0 || program_.values.count(name) != 0 ||
           undefined_values_.count(std::string(name)) != 0 || macros_.count(name) != 0;
  }

  SymbolLookup Symbols() const {
    return {[this](std::string_view name) -> std::optional<int64_t> {
              auto found = program_.values.find(name);
              if (found != program_.values.end()) return found->second;
              return std::nullopt;
            },
            [this](std::string_view name) { return IsDefined(name); }};
  }

  /// The text with the names of #define put in for, as the assembler does.
  std::string ExpandDefines(std::string_view text) const {
    std::string expanded(text);
    for (int round = 0; round < 8 && !program_.defines.empty(); ++round) {
      std::unordered_map<std::string_view, std::string_view> names;
      std::size_t at = 0;
      while (at < expanded.size()) {
        while (at < expanded.size() && !IsWordChar(expanded[at])) ++at;
        std::size_t end = at;
        while (end < expanded.size() && IsWordChar(expanded[end])) ++end;
        auto found = program_.defines.find(std::string_view(expanded).substr(at, end - at));
        if (found != program_.defines.end()) names.emplace(found->first, found->second);
        at = end;
      }
      if (names.empty()) break;
      expanded = SubstituteWords(expanded, names);
    }
    return expanded;
  }

  void SetValue(std::string_view name, std::string_view expression) {
    std::optional<int64_t> value =
        EvaluateExpression(ExpandDefines(expression), Symbols(), program_.radix);
    if (value) {
      program_.values[std::string(name)] = *value;
    } else {
      program_.values.erase(std::string(name));
      undefined_values_.insert(std::string(name));
    }
  }

  // --- Directives ------------------------------------------------------------------------

  bool HandleDirective(const SourceLine& split, std::string_view m, int32_t file, int32_t number) {
    if (in_cblock_) {
      if (m == "endc") {
        in_cblock_ = false;
      } else {
        DefineCblockMembers(split);
      }
      return true;
    }
    if (m == "define") {
      std::string_view rest = split.operands;
      const std::string_view name = NextWord(rest);
      if (!name.empty()) program_.defines[std::string(name)] = std::string(Trim(rest));
      return true;
    }
    if (m == "undefine") {
      program_.defines.erase(std::string(Trim(split.operands)));
      return true;
    }
    if (m == "include") {
      Include(split.operands, file, number);
      return true;
    }
    if (std::optional<std::string_view> glued = GluedIncludeOperand(split.mnemonic)) {
      Include(*glued, file, number);
      return true;
    }
    if (m == "equ" || m == "set" || m == "=") {
      if (!split.label.empty()) SetValue(split.label, split.operands);
      return true;
    }
    if (m == "constant" || m == "variable") {
      for (std::string_view item : SplitOperands(split.operands)) {
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) continue;
        SetValue(Trim(item.substr(0, equals)), item.substr(equals + 1));
      }
      return true;
    }
    if (m == "cblock") {
      in_cblock_ = true;
      cblock_next_ = EvaluateExpression(ExpandDefines(split.operands), Symbols(), program_.radix)
                         .value_or(cblock_next_);
      return true;
    }
    if (m == "list") {
      for (std::string_view item : SplitOperands(split.operands)) {
        const std::string option = ToLowerAscii(item);
        if (option.starts_with("p=")) SetProcessor(option.substr(2), "list p=");
        if (option.starts_with("r=")) SetRadix(option.substr(2));
      }
      return true;
    }
    if (m == "processor") {
      SetProcessor(std::string(Trim(split.operands)), "processor");
      return true;
    }
    if (m == "radix") {
      SetRadix(ToLowerAscii(Trim(split.operands)));
      return true;
    }
    if (m == "org") {
      StartSection(split.operands, true, file, number);
      return true;
    }
    if (m == "code" || m == "code_pack") {
      StartSection(split.operands, false, file, number);
      return true;
    }
    if (m == "udata" || m == "udata_acs" || m == "udata_ovr" || m == "udata_shr" || m == "idata" ||
        m == "idata_acs" || m == "access_ovr") {
      in_code_ = false;
      return true;
    }
    if (m == "end") {
      ended_ = true;
      return true;
    }
    if (m == "global") {
      for (std::string_view name : SplitOperands(split.operands)) {
        program_.globals.emplace(std::string(name), module_);
      }
      return true;
    }
    return false;
  }

  void DefineCblockMembers(const SourceLine& split) {
    std::string names(split.label);
    if (!split.mnemonic.empty()) names += " " + std::string(split.mnemonic);
    if (!split.operands.empty()) names += " " + std::string(split.operands);
    for (std::string_view item : SplitOperands(names)) {
      std::string_view rest = item;
      while (!rest.empty()) {
        std::string_view member = NextWord(rest);
        if (member.empty()) break;
        int64_t count = 1;
        if (const std::size_t colon = member.find(':'); colon != std::string_view::npos) {
          count =
              EvaluateExpression(member.substr(colon + 1), Symbols(), program_.radix).value_or(1);
          member = member.substr(0, colon);
        }
        if (!member.empty()) program_.values[std::string(member)] = cblock_next_;
        cblock_next_ += count;
      }
    }
  }

  void SetProcessor(const std::string& name, const std::string& source) {
    if (!program_.processor.name.empty()) return;
    Processor processor = ProcessorNamed(name);
    if (processor.family == ProcessorFamily::kUnknown) return;
    program_.processor = processor;
    program_.processor_source = source + name;
    program_.values[processor.symbol] = 1;
  }

  void SetRadix(const std::string& radix) {
    if (radix.starts_with("dec")) program_.radix = 10;
    if (radix.starts_with("hex")) program_.radix = 16;
    if (radix.starts_with("oct")) program_.radix = 8;
  }

  void StartSection(std::string_view operands, bool org, int32_t file, int32_t number) {
    in_code_ = true;
    const std::string expression(Trim(operands));
    std::optional<int64_t> address;
    if (!expression.empty()) {
      address = EvaluateExpression(ExpandDefines(expression), Symbols(), program_.radix);
    }
    if (address) {
      address_ = *address;
      real_address_ = true;
    } else {
      PlaceApart();
      if (org) {
        ctx_.Warn("address", program_.files[file], number,
                  "org address " + expression + " is not known");
      }
    }
    EmitPlaced(FlowStatement::Kind::kSection, file, number);
  }

  void Include(std::string_view operands, int32_t file, int32_t number) {
    std::string_view rest = operands;
    const std::string written(NextWord(rest));
    const std::string name = CleanIncludeOperand(written);
    if (name.empty()) return;
    const ResolvedInclude resolved = ResolveInclude(ctx_, listings_, name, program_.files[file]);
    if (resolved.path.empty()) {
      ctx_.Warn("include", program_.files[file], number,
                "include " + written +
                    (resolved.not_regular ? " is not a regular file; skipped"
                                          : " was found nowhere; skipped"));
      return;
    }
    Processor header = ProcessorOfHeader(BareName(resolved.path));
    if (header.family != ProcessorFamily::kUnknown && program_.processor.name.empty()) {
      program_.processor = header;
      program_.processor_source = "include " + BareName(resolved.path);
      program_.values[header.symbol] = 1;
    }
    ReadFile(resolved.path);
  }

  // --- Macros ----------------------------------------------------------------------------

  void StartMacro(const SourceLine& split, int32_t file, int32_t number) {
    if (split.label.empty()) return;
    macro_named_as_word_ = macro_named_as_word_ || FindWord(ToLowerAscii(split.label)) != nullptr;
    MacroDefinition& definition = macros_[std::string(split.label)];
    definition = MacroDefinition();
    for (std::string_view param : SplitOperands(split.operands)) {
      definition.params.emplace_back(param);
    }
    definition.file = file;
    definition.line = number;
    recording_ = &definition;
    recording_depth_ = 0;
  }

  void Record(std::string_view line, std::string_view m) {
    if (m == "macro") ++recording_depth_;
    if (m == "endm") {
      if (recording_depth_ == 0) {
        recording_ = nullptr;
        return;
      }
      --recording_depth_;
    }
    recording_->body.push_back(program_.text.Keep(line));
  }

  void Expand(const MacroDefinition& definition, std::string_view arguments, int32_t file,
              int32_t number, int depth) {
    if (depth >= kMaxMacroDepth) {
      ctx_.Warn("macro", program_.files[file], number,
                "macros nested deeper than " + std::to_string(kMaxMacroDepth) + "; not expanded");
      return;
    }
    const int expansion = ++expansions_;
    const std::vector<std::string_view> values = SplitOperands(arguments);
    std::unordered_map<std::string_view, std::string_view> names;
    for (std::size_t k = 0; k < definition.params.size(); ++k) {
      names[definition.params[k]] = k < values.size() ? values[k] : std::string_view();
    }
    // Labels declared local get a name of their own in each expansion.
    std::deque<std::string> local_names;
    for (std::string_view body_line : definition.body) {
      const SourceLine split = SplitLine(body_line);
      if (!EqualsIgnoringCase(split.mnemonic, "local")) continue;
      for (std::string_view local : SplitOperands(split.operands)) {
        const std::string_view name = Trim(local.substr(0, local.find('=')));
        local_names.push_back(std::string(name) + "#" + std::to_string(expansion));
        names[name] = local_names.back();
      }
    }
    const std::size_t conditions = conditions_.size();
    for (std::size_t k = 0; k < definition.body.size() && !ended_; ++k) {
      const std::string line = SubstituteWords(definition.body[k], names);
      const SourceLine split = SplitLine(line);
      if (Active() && recording_ == nullptr && EqualsIgnoringCase(split.mnemonic, "exitm")) break;
      if (EqualsIgnoringCase(split.mnemonic, "local")) continue;
      HandleLine(line, definition.file, definition.line + static_cast<int32_t>(k) + 1, depth + 1);
    }
    while (conditions_.size() > conditions) CloseCondition();
  }

  // --- Code ------------------------------------------------------------------------------

  void AddLabel(std::string_view label, int32_t file, int32_t number) {
    EmitPlaced(FlowStatement::Kind::kLabel, file, number).name = program_.text.Keep(label);
  }

  /// An instruction that only runs on to the next; one that may write the program counter or
  /// the return stack is never plain.
  static bool IsPlain(const WordInfo* word, std::string_view operands) {
    if (word != nullptr && word->flow != Flow::kNone && word->flow != Flow::kEndsMainLoop) {
      return false;
    }
    return !NamesFlowRegister(operands);
  }

  /// Whether the operands name PCL or a stack register (TOSU, TOSH, TOSL, STKPTR), in any
  /// case: one look at each letter, since nearly every instruction line is asked.
  static bool NamesFlowRegister(std::string_view operands) {
    for (std::size_t i = 0; i < operands.size(); ++i) {
      const char c = LowerAscii(operands[i]);
      if (c != 'p' && c != 't' && c != 's') continue;
      const std::string_view rest = operands.substr(i);
      if (EqualsIgnoringCase(rest.substr(0, 3), "pcl") ||
          EqualsIgnoringCase(rest.substr(0, 3), "tos") ||
          EqualsIgnoringCase(rest.substr(0, 6), "stkptr")) {
        return true;
      }
    }
    return false;
  }

  void AddInstruction(const SourceLine& split, const WordInfo* word, std::string_view lower,
                      int32_t file, int32_t number) {
    const bool plain = IsPlain(word, split.operands);
    const bool after_skip = last_was_skip_;
    last_was_skip_ = word != nullptr && word->flow == Flow::kSkip;
    // The instruction a skip may pass over stands alone, so that the skip lands after it.
    if (plain && !after_skip && extendable_ == Here() - 1) {
      address_ += InstructionSize(lower, program_.processor);
      return;
    }
    FlowStatement& statement =
        EmitCode(FlowStatement::Kind::kInstruction, split, word, file, number);
    extendable_ = plain && !after_skip ? Here() - 1 : -1;
    statement.plain = plain;
    address_ += InstructionSize(lower, program_.processor);
  }

  void AddData(const SourceLine& split, const WordInfo* word, int32_t file, int32_t number) {
    if (!in_code_) return;
    EmitCode(FlowStatement::Kind::kData, split, word, file, number);
    // Only the size of a table of returns matters for the places after it.
    const int64_t entries = static_cast<int64_t>(SplitOperands(split.operands).size());
    address_ += entries * InstructionSize("retlw", program_.processor);
  }

  static constexpr int64_t kRelocatableBase = int64_t{1} << 40;
  static constexpr int64_t kRelocatableStep = int64_t{1} << 24;

  RunContext& ctx_;
  FlowProgram& program_;
  FolderListings listings_;
  std::unordered_set<std::string> open_;
  std::unordered_set<std::string> read_;
  std::unordered_map<std::string, MacroDefinition, StringHash, std::equal_to<>> macros_;
  std::unordered_set<std::string> undefined_values_;
  std::vector<Condition> conditions_;
  bool macro_named_as_word_ = false;  // a macro takes the name of an instruction
  MacroDefinition* recording_ = nullptr;
  int recording_depth_ = 0;
  int expansions_ = 0;
  bool in_code_ = true;
  bool in_cblock_ = false;
  int64_t cblock_next_ = 0;
  bool ended_ = false;
  int64_t address_ = 0;
  bool real_address_ = true;
  int64_t relocatable_sections_ = 0;
  bool last_was_skip_ = false;
  int32_t extendable_ = -1;  // the plain run the next plain instruction may join
  int32_t module_ = -1;      // the module being read
  int first_radix_ = 16;     // the chosen file's radix, which the graph reads numbers in
  std::unordered_map<std::string, int64_t, StringHash, std::equal_to<>> kept_values_;
  std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> kept_defines_;
};

}  // namespace

int InstructionSize(std::string_view lower_mnemonic, const Processor& processor) {
  if (!processor.byte_addresses) return 1;
  static constexpr std::string_view kTwoWords[] = {"call",  "goto",  "lfsr",
                                                   "movff", "movsf", "movss"};
  for (std::string_view word : kTwoWords) {
    if (lower_mnemonic == word) return 4;
  }
  return 2;
}

FlowProgram ReadFlowProgram(RunContext& ctx, const std::string& chosen_path) {
  FlowProgram program;
  if (!ctx.settings.sProcessor.empty()) {
    program.processor = ProcessorNamed(ctx.settings.sProcessor);
    if (program.processor.family != ProcessorFamily::kUnknown) {
      program.processor_source = "--processor " + ctx.settings.sProcessor;
    } else {
      ctx.Warn("processor", "", 0, "processor " + ctx.settings.sProcessor + " is not known");
    }
  }
  ProgramReader reader(ctx, program);
  reader.ReadModule(chosen_path);
  for (const std::string& module : ctx.settings.modules) reader.ReadModule(module);
  reader.Finish();
  return program;
}

}  // namespace plindo
