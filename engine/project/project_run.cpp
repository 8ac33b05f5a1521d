#include "engine/project/project_run.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "engine/common/errors.h"
#include "engine/common/file_reading.h"
#include "engine/common/marker_line.h"
#include "engine/common/text.h"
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

/// The folder that holds the project file's folder, nbproject.
std::string ProjectFolder(const MplabProject& project) { return FolderOf(FolderOf(project.file)); }

/// The path with every link resolved: a link inside the folder may lead out of it.
std::filesystem::path Real(const std::string& path) {
  std::error_code error;
  const std::filesystem::path real =
      std::filesystem::weakly_canonical(PathFromUtf8(Normal(path)), error);
  return error ? PathFromUtf8(Normal(path)) : real;
}

bool IsInside(const std::string& path, const std::string& folder) {
  const std::filesystem::path real = Real(path), real_folder = Real(folder);
  auto part = real.begin();
  for (const std::filesystem::path& folder_part : real_folder) {
    if (folder_part.empty()) continue;
    if (part == real.end() || *part != folder_part) return false;
    ++part;
  }
  return part != real.end();
}

ProjectChoice ChosenSource(FileSystem& files, const MplabProject& project, bool update) {
  ProjectChoice choice;
  std::vector<std::string> candidates;
  for (const std::string& source : project.sources) {
    if (!update || IsInside(source, ProjectFolder(project))) {
      candidates.push_back(source);
    } else if (HoldsMarker(files, source)) {
      choice.left_alone.push_back(source);
    }
  }
  if (candidates.empty()) {
    const std::string outside =
        choice.left_alone.empty() ? project.sources.front() : choice.left_alone.front();
    throw ProjectError(project.file, 0,
                       outside +
                           " lies outside the project's folder, and an update writes only "
                           "a source inside it unless FILE names it");
  }
  for (const std::string& source : candidates) {
    if (HoldsMarker(files, source)) {
      choice.file = source;
      return choice;
    }
  }
  choice.file = candidates.front();
  return choice;
}

}  // namespace

ProjectChoice UseProject(FileSystem& files, const MplabProject& project, const std::string& chosen,
                         Settings& settings) {
  if (project.sources.empty() && chosen.empty()) {
    throw ProjectError(project.file, 0, "the project lists no assembly source (.asm, .s, .as)");
  }
  ProjectChoice choice = chosen.empty() ? ChosenSource(files, project, settings.auto_update)
                                        : ProjectChoice{chosen, {}};
  const std::string& file = choice.file;
  std::vector<std::string> modules;
  for (const std::string& source : project.sources) {
    if (Normal(source) != Normal(file)) modules.push_back(source);
  }
  modules.insert(modules.end(), settings.modules.begin(), settings.modules.end());
  settings.modules = std::move(modules);
  if (settings.processor.empty()) settings.processor = project.device;
  settings.defines.insert(settings.defines.begin(), project.defines.begin(), project.defines.end());
  // A placement the user gives comes first, and so wins over the project's.
  settings.psects.insert(settings.psects.end(), project.psects.begin(), project.psects.end());
  // The project's own folders come first: they are part of its build.
  settings.include_folders.insert(settings.include_folders.begin(), project.include_folders.begin(),
                                  project.include_folders.end());
  return choice;
}

}  // namespace plindo
