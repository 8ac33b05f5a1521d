#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/common/expansion_budget.h"
#include "engine/common/expression.h"
#include "engine/common/file_reading.h"
#include "engine/common/include_files.h"
#include "engine/common/instruction_set.h"
#include "engine/common/picas_lines.h"
#include "engine/common/run_context.h"
#include "engine/flow/flow_line.h"
#include "engine/flow/flow_program.h"

namespace plindo {

struct FlowMacro {
  std::string name;
  std::vector<std::string> params;
  std::vector<std::string_view> body;
  int32_t file = 0;
  int32_t line = 0;  // of the "macro" line
};

/// One level of conditional assembly.
struct FlowCondition {
  bool parent_active = true;
  bool active = true;
  bool taken = false;          // a branch was chosen already
  bool undecided = false;      // both branches are read
  int32_t open_fork = -1;      // the fork whose other way is the next branch
  std::vector<int32_t> skips;  // ends of branches, to point at the endif
};

/// A file being read, and where its lines are read at.
struct OpenSource {
  OpenSource(FileSystem& files, const std::string& path, int32_t file, int depth,
             std::string identity)
      : lines(files, path), file(file), depth(depth), identity(std::move(identity)) {}
  LineReader lines;
  int32_t file;
  int depth;  // of the macros that included it: 0 for a file included by a file
  std::string identity;
  int32_t number = 0;
};

/// Reads modules into a FlowProgram as the assembler reads them. Its parts stand in files of
/// their own: the reading of files and lines (flow_program.cpp), conditional assembly,
/// symbols and directives, includes, macros, and the placing of code.
class ProgramReader {
 public:
  ProgramReader(RunContext& ctx, FlowProgram& program)
      : ctx_(ctx), program_(program), listings_(ctx.files) {}

  /// Reads a module: the chosen file first, then each further one afresh, as the assembler
  /// reads a module with its own symbols, macros and includes.
  void ReadModule(const std::string& path);
  void Finish();

 private:
  // Files and lines.
  void ReadFile(const std::string& path, int depth);
  void OpenFile(const std::string& path, int depth);
  void ReadPicAsFile(const std::string& path, int32_t file);
  void StartAnotherModule();
  void KeepSymbols();
  void NoteAssumption(std::string_view line, int32_t file, int32_t number);
  void HandleLine(std::string_view line, int32_t file, int32_t number, int depth);
  bool HandleNonInstruction(const SourceLine& split, std::string_view m, int32_t file,
                            int32_t number, int depth);
  bool ExpandDefinedMnemonic(const SourceLine& split, int32_t file, int32_t number, int depth);
  void WarnUnknownMnemonic(std::string_view mnemonic, int32_t file, int32_t number);

  /// Warns of a line once: a line of a macro is read again at each expansion.
  void WarnOfLine(const char* kind, int32_t file, int32_t number, const std::string& message);

  // Conditional assembly.
  bool Active() const { return conditions_.empty() || conditions_.back().active; }
  bool HandleCondition(std::string_view m, std::string_view operands, int32_t file, int32_t number);
  std::optional<int64_t> Evaluate(std::string_view m, std::string_view operands, int32_t file,
                                  int32_t number);
  void Decide(FlowCondition& condition, std::optional<int64_t> value, int32_t file, int32_t number,
              std::string_view operands);
  void EndBranch(FlowCondition& condition);
  void PointForkHere(FlowCondition& condition);
  void CloseCondition();

  // Symbols and directives.
  bool IsDefined(std::string_view name) const;
  SymbolLookup Symbols() const;
  std::optional<int64_t> ValueOf(std::string_view expression, int32_t file, int32_t number,
                                 std::optional<int64_t> here = std::nullopt);
  void SetValue(std::string_view name, std::string_view expression, int32_t file, int32_t number);
  bool HandleDirective(const SourceLine& split, std::string_view m, int32_t file, int32_t number,
                       int depth);
  std::optional<int64_t> AddressOf(std::string_view expression, const char* what, int32_t file,
                                   int32_t number, std::optional<int64_t> here = std::nullopt);
  void DefineCblockMembers(const SourceLine& split, int32_t file, int32_t number);
  void SetProcessor(const std::string& name, const std::string& source);
  void SetRadix(const std::string& radix);

  // Includes.
  void Include(std::string_view operands, int32_t file, int32_t number, int depth);

  // Macros.
  void StartMacro(const SourceLine& split, int32_t file, int32_t number);
  bool HandleRepeat(const SourceLine& split, std::string_view m, int32_t file, int32_t number);
  void ExpandRepeat(int32_t file, int32_t number, int depth);
  /// Records a line of the macro or repeat block being read; true when it ends a repeat block.
  bool Record(std::string_view line, std::string_view m);
  void Expand(const FlowMacro& definition, std::string_view arguments, int32_t file, int32_t number,
              int depth);

  // Placement of code.
  void PlaceApart();
  void StartSection(std::string_view operands, bool org, int32_t file, int32_t number);
  int32_t Here() const { return static_cast<int32_t>(program_.statements.size()); }
  int32_t Emit(FlowStatement::Kind kind, int32_t file, int32_t number);
  FlowStatement& EmitPlaced(FlowStatement::Kind kind, int32_t file, int32_t number);
  FlowStatement& EmitCode(FlowStatement::Kind kind, const SourceLine& split, const WordInfo* word,
                          int32_t file, int32_t number);
  void KeepText(FlowStatement& statement, std::string_view name, std::string_view operands);
  void AddLabel(std::string_view label, int32_t file, int32_t number);
  void PlaceSelection(std::string_view m);
  void AddInstruction(const SourceLine& split, const WordInfo* word, int size, int32_t file,
                      int32_t number);
  void AddData(const SourceLine& split, const WordInfo* word, int32_t file, int32_t number);

  // Deeper nesting of macros or defines than this is taken for one that invokes itself
  // without end.
  static constexpr int kMaxNesting = 64;
  static constexpr int64_t kRelocatableBase = int64_t{1} << 40;
  static constexpr int64_t kRelocatableStep = int64_t{1} << 24;

  RunContext& ctx_;
  FlowProgram& program_;
  std::vector<char> file_picas_;             // whether each file is read as pic-as
  std::unique_ptr<PicAsState> picas_state_;  // the module's, once a pic-as file is read
  std::unique_ptr<FlowMacro> repeat_;        // a repeat block being recorded
  std::string repeat_kind_;                  // its directive: rept, irp or irpc
  std::string repeat_operands_;
  FolderListings listings_;
  std::vector<std::unique_ptr<OpenSource>> reading_;  // the files open, the innermost last
  std::unordered_set<std::string> open_;              // their identities
  std::unordered_set<std::string> read_;              // of every file of the module read
  std::unordered_map<std::string, FlowMacro, StringHash, std::equal_to<>> macros_;
  std::unordered_set<std::string> undefined_values_;
  std::set<std::tuple<std::string, int32_t, int32_t>> warned_lines_;  // kind, file, line
  std::set<std::pair<std::string, int32_t>> unknown_mnemonics_;       // warned of, with their file
  std::vector<FlowCondition> conditions_;
  bool macro_named_as_word_ = false;  // a macro takes the name of an instruction
  FlowMacro* recording_ = nullptr;
  int recording_depth_ = 0;
  int64_t expanded_lines_ = 0;     // by every expansion of the run, against one limit
  ExpansionBudget budget_;         // the work of macros and defines together
  bool expansion_warned_ = false;  // a macro was left unexpanded, and the user told
  int32_t invocation_ = -1;        // of the outermost expansion being read, -1 outside one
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
  /// The labels of the module read so far at a known address, which later expressions (an
  /// org after a table) may name as the assembler allows.
  std::unordered_map<std::string, int64_t, StringHash, std::equal_to<>> label_addresses_;
  std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> kept_defines_;
};

}  // namespace plindo
