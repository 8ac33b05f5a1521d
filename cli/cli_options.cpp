#include "cli/cli_options.h"

#include <utility>

#include "engine/text.h"

namespace plindo {

std::string CliUsage() {
  const Settings defaults;
  return "Usage: plindo-cli [options] FILE\n"
         "Writes the program hierarchy of the assembly source FILE to standard output.\n"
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
         "  --verbose            show every progress text on standard error\n"
         "  --help               show this text\n"
         "  --version            show the version\n"
         "\n"
         "Exit codes: 0 done, 1 main label not found, 2 usage error, 3 the run failed.\n";
}

namespace {

std::string* TakeValue(CliOptions& options, const std::string& name) {
  if (name == "--main") return &options.settings.sMainLabel;
  if (name == "--int") return &options.settings.sIntLabel;
  if (name == "--int-low") return &options.settings.sIntLowLabel;
  if (name == "--int-high") return &options.settings.sIntHighLabel;
  if (name == "--include-dir") return &options.include_dir.emplace();
  return nullptr;
}

bool* TakeFlag(CliOptions& options, const std::string& name) {
  if (name == "--update") return &options.update;
  if (name == "--verbose") return &options.verbose;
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
      if (!options.file.empty()) return {options, "more than one FILE given"};
      options.file = arg;
      continue;
    }
    if (arg == "--") {
      only_files = true;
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
      *target = arg == "--include-dir" ? value : ToLowerAscii(value);
    } else {
      return {options, "unknown option " + args[i]};
    }
  }
  if (options.file.empty() && !options.help && !options.version) return {options, "no FILE given"};
  return parsed;
}

}  // namespace plindo
