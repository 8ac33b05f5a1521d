#include "engine/hierarchy_block.h"

#include "engine/file_reading.h"
#include "engine/file_rewrite.h"
#include "engine/text.h"

namespace plindo {
namespace {

void WriteBlock(const WorkingList& lstPH, const std::string& line_end, BufferedWriter& out) {
  for (int32_t i = 0; i < lstPH.Count(); ++i) {
    const int32_t level = lstPH.Tag(i);
    if (level == 0) {
      out.Put(';');
      out.Write(line_end);
    }
    out.Write("; ");
    out.Write(std::string(2 * static_cast<std::size_t>(level), ' '));
    out.Write(lstPH.Entry(i));
    out.Write(line_end);
  }
  out.Put(';');
  out.Write(line_end);
}

/// Copies the file line by line, the old blocks replaced by the new one.
class BlockWriter {
 public:
  BlockWriter(RunContext& ctx, const std::string& path, BufferedWriter& out)
      : ctx_(ctx), reader_(ctx.files, path, ctx.line_ends), out_(out) {}

  void Copy() {
    std::string_view line;
    while (reader_.Next(line)) {
      WriteLine(line);
      if (!IsMarkerLine(line)) continue;
      bool more;
      while ((more = reader_.Next(line)) && IsOldBlockLine(line)) {
      }
      WriteBlock(ctx_.state.lstPH, LineEnd(), out_);
      // The line that ended the block is copied and not looked at for the marker again. An
      // old block that runs to the end of the file still gets the whole new block.
      if (more) WriteLine(line);
    }
  }

 private:
  void WriteLine(std::string_view line) {
    out_.Write(line);
    out_.Write(LineEnd());
  }

  /// Every line gets CR LF under the Windows convention; elsewhere the file's own first line
  /// end, or LF when it has none.
  const std::string& LineEnd() {
    if (line_end_.empty()) {
      line_end_ = ctx_.line_ends == LineEnds::kWindows ? "\r\n" : reader_.FirstLineEnd();
      if (line_end_.empty()) line_end_ = "\n";
    }
    return line_end_;
  }

  RunContext& ctx_;
  LineReader reader_;
  BufferedWriter& out_;
  std::string line_end_;
};

}  // namespace

bool IsMarkerLine(std::string_view line) { return ContainsIgnoringCase(line, "program hierarchy"); }

bool IsOldBlockLine(std::string_view line) {
  std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == ';' &&
         line.find(";;") == std::string_view::npos;
}

void AlterFile(RunContext& ctx, const std::string& sPath, const std::string& sFName) {
  const std::string path = JoinPath(sPath, sFName);
  RewriteFile(ctx.files, path, [&](BufferedWriter& out) { BlockWriter(ctx, path, out).Copy(); });
}

}  // namespace plindo
