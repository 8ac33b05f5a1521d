#pragma once

#include <string>
#include <vector>

namespace plindo {

/// What the user chooses for a run, kept between runs by the front ends. The defaults are
/// written here and nowhere else.
struct Settings {
  // Special labels, in lower case: they are compared with lower-cased labels.
  std::string sMainLabel = "mainline";
  std::string sIntLabel = "intservice";
  std::string sIntLowLabel = "lopriisr";
  std::string sIntHighLabel = "hipriisr";
  /// The standard include folder, ending in a separator ("" when there is none).
  std::string sMplabPath;
  /// Whether a finished hierarchy is written into a chosen file that holds the marker line.
  bool bAutoUpdate = true;
  /// Whether routines are found from control flow, with the depth of the return stack.
  bool bFlowAnalysis = false;
  /// Folders where includes are looked for after every other place, in order.
  std::vector<std::string> include_folders;
  /// The processor, where the user names it; "" lets the source name it.
  std::string sProcessor;
  /// The program's further modules, read after the chosen file and its includes, in order.
  std::vector<std::string> modules;
  /// Symbols defined as on the assembler's command line: "NAME" (which stands for 1) or
  /// "NAME=VALUE".
  std::vector<std::string> defines;
  /// Further entry labels, in lower case (code reached through a jump table, a library's
  /// interface): their routines count as reached, though the tree starts at the roots alone.
  std::vector<std::string> entries;
  /// Depths the user states for routines the program cannot show (another module, a library,
  /// C code), as "NAME=DEPTH": the levels of the return stack below a call of NAME.
  std::vector<std::string> assumed_depths;
  /// Routines the user states never return to the instruction after their call.
  std::vector<std::string> no_return;
  /// Whether every code label that nothing reaches starts a routine of its own, with its
  /// depth below it, for a front end that shows every routine.
  bool every_label_routine = false;
  /// The dialect every source is read in, as "mpasm" or "pic-as"; "" guesses it per file.
  std::string dialect;
  /// Where psects of pic-as sources are placed, as the linker's -p option: "NAME=ADDRESS".
  std::vector<std::string> psects;
};

}  // namespace plindo
