#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/common/c_macros.h"
#include "engine/common/file_reading.h"
#include "engine/common/processor.h"
#include "engine/common/settings.h"

namespace plindo {

struct PicAsChange;

/// What the reading of one pic-as module keeps from file to file: the C preprocessor's
/// macros, the psects met, where the linker places them.
struct PicAsState {
  struct Psect {
    bool code = true;
    std::optional<int64_t> base;  // none: the linker places it where it finds room
  };
  CMacros defines;
  std::unordered_map<std::string, Psect> psects;
  /// Psect addresses the user or the project gives (the linker's -p option).
  std::unordered_map<std::string, int64_t> placements;
  ProcessorFamily family = ProcessorFamily::kUnknown;
  /// Reads what an #include brings to the preprocessor, where the include's lines are not
  /// read in its place (operand as written, path of the including file); may be empty.
  std::function<void(std::string_view, const std::string&)> read_include;
  int include_depth = 0;  // of the includes being read by read_include
  /// Where the changes to this state are written down as they are made (see PicAsChange).
  std::vector<std::vector<PicAsChange>*> recordings;
};

/// A change that reading a file makes to the state: a macro defined or removed, a psect first
/// met, the processor named. Written down so that a file included again in the same reading
/// makes its changes without being read once more.
struct PicAsChange {
  enum class Kind { kDefine, kUndefine, kPsect, kProcessor };
  Kind kind = Kind::kDefine;
  std::string name;
  CMacro macro;
  PicAsState::Psect psect;
  ProcessorFamily family = ProcessorFamily::kUnknown;
};

/// Makes `changes` again, and writes them down where the state records its changes.
void ApplyPicAsChanges(const std::vector<PicAsChange>& changes, PicAsState& state);

/// A fresh state for a module: the settings' symbols defined, their psects placed.
PicAsState StartPicAsState(const Settings& settings);

/// The address a placement ("NAME=ADDRESS", as the linker's -p option takes it) gives, with
/// the psect's name; none when it is not one.
std::optional<std::pair<std::string, int64_t>> ParsePlacement(std::string_view text);

/// Reads a pic-as source line by line and hands out each line as the engine reads an MPASM
/// one: the C preprocessor applied (comments, continued lines, #define, #if), labels in the
/// first column without their colon, and the dialect's own directives written as the
/// engine's (PSECT as CODE or UDATA at its place, FCALL as CALL, LJMP as GOTO, DS as RES,
/// the ENDM of a repeat block as ENDR). Every line of the file gives one line, empty where
/// nothing is left, so that line numbers stay those of the file.
class PicAsLines {
 public:
  PicAsLines(FileSystem& files, const std::string& path, PicAsState& state);
  /// Reads the lines of a text already in memory.
  PicAsLines(std::string_view text, PicAsState& state);
  bool Next(std::string_view& line);
  /// Reads the rest of the file for what it changes in the state alone (macros, psects, the
  /// processor), as an include read for its definitions is.
  void ReadDefinitions();
  /// The line returned last as the file writes it, comments and all ("" for a line joined to
  /// the one before).
  std::string_view Written() const { return pending_written_ ? std::string_view(logical_) : ""; }
  /// Where in the file the line returned last starts.
  uint64_t LineOffset() const { return offset_; }

 private:
  bool ReadLogicalLine();
  /// The line without its comments, valid until the next line is read.
  const std::string& WithoutComments(std::string_view text);
  bool Preprocess(std::string_view code);
  bool Active() const;
  void Statement(std::string_view code);
  void Psect(std::string_view operands);
  void Org(std::string_view operands);
  void Emit(std::string_view label, std::string_view mnemonic, std::string_view operands);

  LineReader reader_;
  std::string path_;  // "" for a text in memory
  PicAsState& state_;
  std::string logical_;    // the line with its continuations
  std::string code_;       // the line without its comments
  int pending_empty_ = 0;  // lines joined to the last one, handed out empty
  bool pending_written_ = false;
  uint64_t offset_ = 0;
  bool in_comment_ = false;  // inside "/* */"
  struct Condition {
    bool parent_active;
    bool active;
    bool taken;  // a branch was chosen already
  };
  std::vector<Condition> conditions_;
  std::vector<char> blocks_;  // open MACRO ('m') and repeat ('r') blocks
  std::string current_psect_;
  std::string out_;
};

}  // namespace plindo
