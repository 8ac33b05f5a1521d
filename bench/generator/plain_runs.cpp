#include "bench/generator/plain_runs.h"

#include <stdexcept>

#include "bench/generator/single_file.h"

namespace plindo::gen {
namespace {

constexpr long kRoutineLines = 1000;  // of each routine, its label and return included
constexpr long kRunLength = 24;       // plain instructions between two branches

constexpr const char* kPlain[] = {"\tmovlw\t0x2A",       "\tmovwf\t0x20, A",
                                  "\taddwf\t0x21, F, A", "\tiorwf\t0x22, W, A",
                                  "\txorwf\t0x23, F, A", "\tincf\t0x24, F, A"};

}  // namespace

ProjectSummary GeneratePlainRuns(const PlainRunsOptions& options) {
  const long routines = options.lines / kRoutineLines;
  if (routines < 1) throw std::invalid_argument("plain runs need at least 1000 lines");
  ProjectSummary summary;
  std::string text;
  text.reserve(static_cast<std::size_t>(options.lines) * 24);
  AddLine(text, "\tlist\tp=18f452", summary);
  AddLine(text, "\torg\t0", summary);
  AddLine(text, "mainline", summary);
  for (long r = 0; r < routines; ++r) AddLine(text, "\tcall\tr" + std::to_string(r), summary);
  AddLine(text, "\tbra\tmainline", summary);
  long missing = 0;
  for (long r = 0; r < routines; ++r) {
    AddLine(text, "r" + std::to_string(r), summary);
    for (long k = 0; k < kRoutineLines - 2; ++k) {
      if (k % (kRunLength + 1) == kRunLength) {
        AddLine(text, "\tbnz\tmissing" + std::to_string(missing++), summary);
      } else {
        AddLine(text, kPlain[k % std::size(kPlain)], summary);
      }
    }
    AddLine(text, "\treturn", summary);
  }
  AddLine(text, "\tend", summary);
  WriteMainFile(options.out, text);
  summary.files = 1;
  summary.routines = static_cast<int>(routines) + 1;
  summary.labels = summary.routines;
  summary.hierarchy = routines + 1;  // mainline and each routine it calls
  return summary;
}

}  // namespace plindo::gen
