#pragma once

#include <string>

#include "bench/generator/project_writer.h"

namespace plindo::gen {

/// Appends one line of a single-file project, with the CR LF line end every generated file has.
void AddLine(std::string& text, const std::string& line, ProjectSummary& summary);

/// Writes `text` as out/main.asm, making the folder where it is missing.
void WriteMainFile(const std::string& out, const std::string& text);

}  // namespace plindo::gen
