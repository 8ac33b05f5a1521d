#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/common/chunked_list.h"
#include "engine/common/instruction_set.h"
#include "engine/common/name_index.h"
#include "engine/common/processor.h"
#include "engine/common/run_context.h"
#include "engine/common/text_store.h"
#include "engine/common/worst_case.h"
#include "engine/flow/flow_site.h"

namespace plindo {

/// One step of the program as the assembler reads it, in the order it places them.
struct FlowStatement {
  enum class Kind : uint8_t {
    kLabel,        // a code label: the name of the place where the next statement starts
    kInstruction,  // an instruction
    kData,         // data placed in program memory (db, dw, dt, ...)
    kSection,      // org or a CODE section: what comes before does not run on into it
    kFork,         // a condition that could not be decided: on to the next or to `target`
    kSkipTo,       // the end of an undecided branch: on at `target`
  };
  /// kLabel: the label; kInstruction, kData: the mnemonic.
  std::string_view Name() const { return {text, name_size}; }
  /// The operand text, comment removed.
  std::string_view Operands() const { return {text + name_size, operands_size}; }

  const WordInfo* word = nullptr;  // kInstruction and kData: the row of the mnemonic, if any
  // The name and the operands, one after the other in FlowProgram::text: a statement is
  // small, since a program holds hundreds of thousands.
  const char* text = nullptr;
  int64_t address = -1;  // kInstruction, kData, kSection: where it is placed; -1 unknown
  uint32_t name_size = 0;
  uint32_t operands_size = 0;
  int32_t file = 0;  // index into FlowProgram::files
  int32_t line = 0;
  int32_t target = -1;  // kFork, kSkipTo
  /// Of a statement a macro expansion made: index into FlowProgram::invocations, the line
  /// of the text that invoked the outermost macro; -1 for a statement written as it stands.
  int32_t invocation = -1;
  Kind kind = Kind::kInstruction;
  bool real_address = false;  // false for a place in a section the linker places
  /// A run of instructions that do nothing to the flow of control, one after another:
  /// they stand as one statement, placed where the first is.
  bool plain = false;
};

/// A call that a pic-as FNCALL line declares (the call graph of compiled code): the caller
/// calls the callee, whether or not its code shows the call.
struct DeclaredCall {
  std::string caller;
  std::string callee;
  int32_t file = 0;  // where the FNCALL line is written: index into FlowProgram::files
  int32_t line = 0;
};

/// The program: every file read in place, macros expanded, conditions evaluated.
struct FlowProgram {
  std::vector<std::string> files;  // index 0 is the chosen file
  /// The module each file was read in: 0 for the chosen file and its includes, then one for
  /// each further module, which the assembler reads apart (an include read in two modules
  /// is a file of each).
  std::vector<int32_t> file_modules;
  /// The labels declared GLOBAL, with the module that declares them: another module's
  /// reference to a label it does not hold names these.
  /// A name declared in several modules (pic-as's GLOBAL imports as well as exports) lists
  /// each, in the order read.
  std::unordered_map<std::string, std::vector<int32_t>, StringHash, std::equal_to<>> globals;
  ChunkedList<FlowStatement> statements;
  Processor processor;
  std::string processor_source;  // how the processor was named ("" when it was not)
  int radix = 16;
  /// Symbols with a known value (equ, set, =, constant, variable, cblock); of a symbol that
  /// several modules give a value, the first module's.
  std::unordered_map<std::string, int64_t, StringHash, std::equal_to<>> values;
  /// The macro of each expansion, in order: a local label of expansion n is named "label#n".
  std::vector<std::string> expansion_macros;
  /// Where each expansion of a macro invoked outside any macro body was invoked: the place
  /// in the text the user wrote that the statements of the expansion, and of the expansions
  /// inside it, stand for.
  std::vector<FlowSite> invocations;
  /// The lines of the text that a condition leaves out, outside macros' expansions.
  std::vector<FlowSite> inactive_lines;
  /// Labels that stand on data placed in program memory.
  std::unordered_set<std::string, StringHash, std::equal_to<>> data_labels;
  /// Text names of #define.
  std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> defines;
  /// The text the statements and macro bodies refer to.
  TextStore text;
  bool holds_marker = false;  // whether the chosen file holds a marker line
  /// What the user states of routines, from the settings first, then from the sources'
  /// comments in the order read; of two about one routine the first holds.
  std::vector<Assumption> assumptions;
  /// The label after a pic-as END, the entry point where no main label is found.
  std::string end_label;
  /// The calls FNCALL lines declare, in the order read.
  std::vector<DeclaredCall> declared_calls;
  /// The routines FNROOT lines name: roots of a call graph, entered from outside.
  std::vector<std::string> declared_roots;
};

/// Reads the chosen file at `chosen_path` as the assembler does: each include read in place
/// at its directive (each file once), macros expanded at each invocation, conditional
/// assembly evaluated where it can be (both branches where not, with a warning). The
/// settings' modules follow, each read apart as the assembler reads a module of its own.
FlowProgram ReadFlowProgram(RunContext& ctx, const std::string& chosen_path);

/// The size of an instruction in program memory: bytes on PIC18 (two words for call, goto,
/// lfsr, movff, movsf, movss), words elsewhere.
int InstructionSize(std::string_view lower_mnemonic, const Processor& processor);

}  // namespace plindo
