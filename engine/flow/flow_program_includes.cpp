// Includes: each file read in place at its directive, as the assembler finds it.

#include "engine/common/text.h"
#include "engine/flow/flow_program_reader.h"

namespace plindo {

void ProgramReader::Include(std::string_view operands, int32_t file, int32_t number) {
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

}  // namespace plindo
