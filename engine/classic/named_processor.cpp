#include "engine/classic/named_processor.h"

#include "engine/classic/source_lines.h"
#include "engine/common/text.h"

namespace plindo {
namespace {

/// The processor a "list p=..." or "processor ..." line names; kUnknown for any other line.
Processor ProcessorOfLine(const TokenList& line) {
  const std::string directive = ToLowerAscii(line.Entry(1));
  if (directive == "processor") return ProcessorNamed(line.Entry(2));
  if (directive != "list") return Processor();
  for (int32_t k = 2; k < line.Count(); ++k) {
    const std::string option = ToLowerAscii(line.Entry(k));
    if (option.starts_with("p=")) return ProcessorNamed(std::string_view(option).substr(2));
  }
  return Processor();
}

Processor ProcessorOfFile(RunContext& ctx, const std::string& path) {
  // Both directives hold one of these pairs; most lines hold neither.
  SourceLines lines(ctx, path, {{'l', 'i'}, {'p', 'r'}});
  while (lines.ReadWatchedLine()) {
    lines.Tokenize();
    Processor processor = ProcessorOfLine(lines.Tokens());
    if (processor.family != ProcessorFamily::kUnknown) return processor;
  }
  return Processor();
}

}  // namespace

Processor NamedProcessor(RunContext& ctx, const SourceFiles& files) {
  if (!ctx.settings.processor.empty()) {
    Processor processor = ProcessorNamed(ctx.settings.processor);
    if (processor.family != ProcessorFamily::kUnknown) return processor;
  }
  for (const std::string& path : files.paths.Entries()) {
    Processor processor = ProcessorOfHeader(BareName(path));
    if (processor.family == ProcessorFamily::kUnknown) processor = ProcessorOfFile(ctx, path);
    if (processor.family != ProcessorFamily::kUnknown) return processor;
  }
  return Processor();
}

}  // namespace plindo
