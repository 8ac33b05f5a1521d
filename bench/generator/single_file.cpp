#include "bench/generator/single_file.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace plindo::gen {

void AddLine(std::string& text, const std::string& line, ProjectSummary& summary) {
  text += line;
  text += "\r\n";
  ++summary.lines;
}

void WriteMainFile(const std::string& out, const std::string& text) {
  std::filesystem::create_directories(out);
  std::ofstream stream(std::filesystem::path(out) / "main.asm", std::ios::binary | std::ios::trunc);
  stream << text;
  if (!stream.flush()) throw std::runtime_error("cannot write " + out + "/main.asm");
}

}  // namespace plindo::gen
