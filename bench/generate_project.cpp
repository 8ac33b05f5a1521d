// plindo-generate: writes a large, realistic PIC18 project for the benchmarks.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "bench/generator/project_writer.h"

namespace {

constexpr char kUsage[] =
    "usage: plindo-generate --lines N --seed S --out DIR [--macros M] [--labels L]\n"
    "  Writes DIR/main.asm and its include files: about N lines with CR LF line ends,\n"
    "  the same bytes for the same options. --macros and --labels set how many macro\n"
    "  definitions and code labels the project has (default: in proportion to N).\n";

bool ParseNumber(const std::string& text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= 0;
}

/// Fills `options` from the arguments; false on anything it does not understand.
bool ParseArguments(const std::vector<std::string>& args, plindo::gen::GeneratorOptions& options) {
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    const std::string& name = args[i];
    const std::string& text = args[i + 1];
    long long value = 0;
    if (name == "--out") {
      options.out = text;
      continue;
    }
    if (!ParseNumber(text, value)) return false;
    if (name == "--lines") {
      options.lines = static_cast<long>(value);
    } else if (name == "--seed") {
      options.seed = static_cast<uint64_t>(value);
    } else if (name == "--macros") {
      options.macros = static_cast<int>(value);
    } else if (name == "--labels") {
      options.labels = static_cast<int>(value);
    } else {
      return false;
    }
  }
  return args.size() % 2 == 0 && !options.out.empty();
}

void PrintSummary(const plindo::gen::ProjectSummary& summary) {
  std::printf(
      "lines %ld\nfiles %d\nmacros %d\nroutines %d\nlabels %d\nhierarchy %lld\n"
      "program_words %ld\n",
      summary.lines, summary.files, summary.macros, summary.routines, summary.labels,
      static_cast<long long>(summary.hierarchy), summary.program_words);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  plindo::gen::GeneratorOptions options;
  if (!ParseArguments(args, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    PrintSummary(plindo::gen::GenerateProject(options));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "plindo-generate: %s\n", error.what());
    return 1;
  }
  return 0;
}
