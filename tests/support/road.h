#pragma once

#include <string>

namespace plindo {

/// The chosen file of one typical run, its lines ended by `eol`: a marker line, a row of
/// semicolons, the processor header include, a main loop and three routines.
inline std::string RoadSource(const std::string& eol, const std::string& include_indent = "\t") {
  return "; Program Hierarchy" + eol + ";;;;;;;;;;;;;;;;;;;;" + eol + include_indent +
         "include <p18f452.inc>" + eol + "mainline\tcall\tinit" + eol + "loop\tcall\ttask" + eol +
         "\tbra\tloop" + eol + "init\treturn" + eol + "task\trcall\tdelay" + eol + "\treturn" +
         eol + "delay\treturn" + eol;
}

/// The same file after its hierarchy block was written.
inline std::string RoadUpdated(const std::string& eol) {
  return "; Program Hierarchy" + eol + ";" + eol + "; mainline" + eol + ";   init" + eol +
         ";   task" + eol + ";     delay" + eol + ";" + eol + ";;;;;;;;;;;;;;;;;;;;" + eol +
         "\tinclude <p18f452.inc>" + eol + "mainline\tcall\tinit" + eol + "loop\tcall\ttask" + eol +
         "\tbra\tloop" + eol + "init\treturn" + eol + "task\trcall\tdelay" + eol + "\treturn" +
         eol + "delay\treturn" + eol;
}

/// The hierarchy as it goes to the clipboard or standard output.
inline std::string RoadHierarchy(const std::string& eol) {
  return "; mainline" + eol + ";   init" + eol + ";   task" + eol + ";     delay" + eol;
}

}  // namespace plindo
