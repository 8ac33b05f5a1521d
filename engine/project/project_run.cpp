#include "engine/project/project_run.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "engine/common/errors.h"
#include "engine/common/file_reading.h"
#include "engine/common/marker_line.h"
#include "platform/utf8_path.h"

namespace plindo {
namespace {

/// The path made absolute and without "." and "..", so that two ways of writing it compare
/// equal.
std::string Normal(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), error);
  return Utf8FromPath((error ? PathFromUtf8(path) : absolute).lexically_normal());
}

bool HoldsMarker(FileSystem& files, const std::string& path) {
  LineReader lines(files, path);
  std::string_view line;
  while (lines.Next(line)) {
    if (IsMarkerLine(line)) return true;
  }
  return false;
}

std::string ChosenSource(FileSystem& files, const MplabProject& project) {
  for (const std::string& source : project.sources) {
    if (HoldsMarker(files, source)) return source;
  }
  return project.sources.front();
}

}  // namespace

std::string UseProject(FileSystem& files, const MplabProject& project, const std::string& chosen,
                       Settings& settings) {
  if (project.sources.empty() && chosen.empty()) {
    throw ProjectError(project.file, 0, "the project lists no assembly source (.asm, .s, .as)");
  }
  const std::string file = chosen.empty() ? ChosenSource(files, project) : chosen;
  std::vector<std::string> modules;
  for (const std::string& source : project.sources) {
    if (Normal(source) != Normal(file)) modules.push_back(source);
  }
  modules.insert(modules.end(), settings.modules.begin(), settings.modules.end());
  settings.modules = std::move(modules);
  if (settings.sProcessor.empty()) settings.sProcessor = project.device;
  settings.defines.insert(settings.defines.begin(), project.defines.begin(), project.defines.end());
  // The project's own folders come first: they are part of its build.
  settings.include_folders.insert(settings.include_folders.begin(), project.include_folders.begin(),
                                  project.include_folders.end());
  return file;
}

}  // namespace plindo
