#include "cli/cli_options.h"

#include <utility>

#include "engine/common/dialect.h"
#include "engine/common/picas_lines.h"
#include "engine/common/text.h"
#include "engine/flow/flow_assumptions.h"

namespace plindo {

std::string CliUsage() {
  const Settings defaults;
  return "Usage: plindo-cli [options] FILE [MODULE ...]\n"
         "       plindo-cli [options] --project DIR [FILE] [MODULE ...]\n"
         "Writes the program hierarchy of the assembly source FILE to standard output. The\n"
         "MODULEs, further sources of the same program, are read after FILE and its includes.\n"
         "\n"
         "  --update             write it into FILE after its \"program hierarchy\" marker line\n"
         "                       (FILE is backed up first); without a marker line, print it\n"
         "  --main NAME          label of the mainline code (default " +
         defaults.sMainLabel +
         ")\n"
         "  --int NAME           label of the single-level interrupt code (default " +
         defaults.sIntLabel +
         ")\n"
         "  --int-low NAME       label of the low-priority interrupt code (default " +
         defaults.sIntLowLabel +
         ")\n"
         "  --int-high NAME      label of the high-priority interrupt code (default " +
         defaults.sIntHighLabel +
         ")\n"
         "  --include-dir DIR    standard include folder (default: the processor headers found)\n"
         "  -I DIR               also look for includes in DIR (after the chosen file's folder,\n"
         "                       the standard include folder and the including file's folder);\n"
         "                       repeatable\n"
         "  --project DIR        read the MPLAB X project in DIR: its source files (FILE\n"
         "                       is the one that --update writes; without it the first that\n"
         "                       holds the marker line), device, macros and include folders\n"
         "  --flow               find routines from control flow and add the depth of the\n"
         "                       return stack (worst case with interrupts on top)\n"
         "  --processor NAME     the processor, as 18f452 (default: as the source names it)\n"
         "  --dialect NAME       read every source as mpasm or pic-as (default: each file as\n"
         "                       it tells: .S/.s, #include <xc.inc> or PSECT mean pic-as)\n"
         "  --psect NAME=ADDR    place the pic-as psect NAME at ADDR, as the linker's -p\n"
         "                       option does; repeatable, and wins over the project's\n"
         "  --assume NAME=DEPTH  --flow: the routine NAME (another module's, a library's)\n"
         "                       uses DEPTH levels of the return stack below its call;\n"
         "                       repeatable, and listed with the calls it is used for\n"
         "  --no-return NAME     --flow: the routine NAME never returns to the instruction\n"
         "                       after its call; repeatable\n"
         "  --format FORMAT      tree (the default), json or dot (a Graphviz graph)\n"
         "  --depth N            dot: only routines at most N calls below a root\n"
         "  --root NAME          dot: only the routine NAME (in any letter case) and those\n"
         "                       below it\n"
         "  --check              exit 4 when FILE's block differs from what --update would\n"
         "                       write (a diff of it on standard output); writes nothing\n"
         "  --max-stack N|auto   exit 5 when the worst case passes N (auto: the processor's\n"
         "                       limit; a usage error when none is named) or has no bound\n"
         "  --verbose            show every progress text on standard error\n"
         "  --help               show this text\n"
         "  --version            show the version\n"
         "\n"
         "Exit codes: 0 done, 1 main label not found, 2 usage error, 3 the run failed,\n"
         "4 the block is stale (--check), 5 the stack limit is passed (--max-stack).\n";
}

namespace {

/// A whole number from 0 to a million, written in decimal digits.
std::optional<int> Count(const std::string& text) {
  if (text.empty() || text.size() > 7) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 1000000) return std::nullopt;
  return value;
}

std::string* TakeValue(CliOptions& options, const std::string& name) {
  if (name == "--main") return &options.settings.sMainLabel;
  if (name == "--int") return &options.settings.sIntLabel;
  if (name == "--int-low") return &options.settings.sIntLowLabel;
  if (name == "--int-high") return &options.settings.sIntHighLabel;
  if (name == "--include-dir") return &options.include_dir.emplace();
  if (name == "--processor") return &options.settings.sProcessor;
  if (name == "--dialect") return &options.settings.dialect;
  if (name == "--project") return &options.project.emplace();
  if (name == "--format") return &options.format;
  if (name == "--root") return &options.root;
  if (name == "--max-stack") return &options.max_stack.emplace();
  return nullptr;
}

bool* TakeFlag(CliOptions& options, const std::string& name) {
  if (name == "--update") return &options.update;
  if (name == "--verbose") return &options.verbose;
  if (name == "--flow") return &options.settings.bFlowAnalysis;
  if (name == "--check") return &options.check;
  if (name == "--help" || name == "-h") return &options.help;
  if (name == "--version") return &options.version;
  return nullptr;
}

}  // namespace

ParsedOptions ParseCliOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  CliOptions& options = parsed.options;
  bool only_files = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (only_files || arg.size() < 2 || arg[0] != '-') {
      if (!options.file.empty()) {
        options.settings.modules.push_back(arg);
      } else {
        options.file = arg;
      }
      continue;
    }
    if (arg == "--") {
      only_files = true;
      continue;
    }
    // -I DIR or -IDIR, as the assembler takes them; repeatable.
    if (arg.starts_with("-I")) {
      std::string folder = arg.substr(2);
      if (folder.empty()) {
        if (i + 1 == args.size()) return {options, "-I needs a folder"};
        folder = args[++i];
      }
      options.settings.include_folders.push_back(folder);
      continue;
    }
    std::string value;
    bool inline_value = false;
    if (std::size_t equals = arg.find('='); equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
      inline_value = true;
    }
    if (bool* flag = TakeFlag(options, arg); flag != nullptr && !inline_value) {
      *flag = true;
    } else if (std::string* target = TakeValue(options, arg); target != nullptr) {
      if (!inline_value) {
        if (i + 1 == args.size()) return {options, arg + " needs a value"};
        value = args[++i];
      }
      // Label names are lower-cased as the special labels dialog does.
      const bool label =
          arg == "--main" || arg == "--int" || arg == "--int-low" || arg == "--int-high";
      *target = label ? ToLowerAscii(value) : value;
    } else if (arg == "--psect") {
      if (!inline_value) {
        if (i + 1 == args.size()) return {options, arg + " needs a value"};
        value = args[++i];
      }
      if (!ParsePlacement(value)) return {options, "--psect takes NAME=ADDRESS, not " + value};
      options.settings.psects.push_back(value);
    } else if (arg == "--assume" || arg == "--no-return") {
      if (!inline_value) {
        if (i + 1 == args.size()) return {options, arg + " needs a value"};
        value = args[++i];
      }
      if (arg == "--assume") {
        if (!AssumptionOfOption(value)) {
          return {options, "--assume takes NAME=DEPTH (a depth of 0 to 255), not " + value};
        }
        options.settings.assumed_depths.push_back(value);
      } else {
        if (!NoReturnOfOption(value)) return {options, "--no-return takes a name, not " + value};
        options.settings.no_return.push_back(value);
      }
    } else if (arg == "--depth") {
      if (!inline_value) {
        if (i + 1 == args.size()) return {options, arg + " needs a value"};
        value = args[++i];
      }
      std::optional<int> depth = Count(value);
      if (!depth) return {options, "--depth needs a number, not " + value};
      options.depth = depth;
    } else {
      return {options, "unknown option " + args[i]};
    }
  }
  if (options.file.empty() && !options.project && !options.help && !options.version) {
    return {options, "no FILE given"};
  }
  if (options.format != "tree" && options.format != "json" && options.format != "dot") {
    return {options, "--format takes tree, json or dot, not " + options.format};
  }
  if (options.max_stack && *options.max_stack != "auto" && !Count(*options.max_stack)) {
    return {options, "--max-stack takes a number or auto, not " + *options.max_stack};
  }
  if (!options.settings.dialect.empty() && !DialectNamed(options.settings.dialect)) {
    return {options, "--dialect takes mpasm or pic-as, not " + options.settings.dialect};
  }
  if (options.check && options.update) return {options, "--check and --update exclude each other"};
  return parsed;
}

}  // namespace plindo
