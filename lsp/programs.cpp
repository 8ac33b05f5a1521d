#include "lsp/programs.h"

#include <algorithm>
#include <set>

#include "engine/common/dialect.h"
#include "engine/common/errors.h"
#include "engine/common/file_reading.h"
#include "engine/common/include_files.h"
#include "engine/common/source_kinds.h"
#include "engine/common/text.h"
#include "engine/flow/flow_line.h"
#include "engine/project/mplab_project.h"
#include "engine/project/project_run.h"
#include "lsp/path_pattern.h"
#include "lsp/uri.h"
#include "platform/mplab_path.h"

namespace plindo {
namespace {

// Folders deeper than this below the workspace are not searched for programs; a document
// opened deeper still is analysed on its own.
constexpr int kMaxFolderDepth = 8;

std::string StringOr(const nlohmann::json& section, const char* name, const std::string& other) {
  const auto found = section.find(name);
  return found != section.end() && found->is_string() ? found->get<std::string>() : other;
}

/// The strings of an array member; none when it is missing or no array.
std::vector<std::string> StringsOf(const nlohmann::json& section, const char* name) {
  std::vector<std::string> strings;
  const auto found = section.find(name);
  if (found == section.end() || !found->is_array()) return strings;
  for (const nlohmann::json& item : *found) {
    if (item.is_string()) strings.push_back(item.get<std::string>());
  }
  return strings;
}

struct Listing {
  std::vector<std::string> sources;   // the .asm files, by path
  std::vector<std::string> projects;  // the MPLAB X project folders
};

void ListFolder(FileSystem& files, const std::string& folder, int depth, Listing& listing) {
  if (IsMplabProjectFolder(files, folder)) listing.projects.push_back(folder);
  std::vector<std::string> names = files.ListFolder(folder);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (name.empty() || name.front() == '.') continue;
    const std::string path = JoinPath(folder, name);
    if (IsAssemblySource(name) && files.IsFile(path)) {
      listing.sources.push_back(PlainPath(path));
    } else if (depth < kMaxFolderDepth && files.IsFolder(path)) {
      ListFolder(files, path, depth + 1, listing);
    }
  }
}

/// The names (in lower case, without their folders) that the include directives of a file
/// name.
void AddIncludedNames(FileSystem& files, const std::string& path, std::set<std::string>& names) {
  try {
    LineReader lines(files, path);
    std::string_view line;
    while (lines.Next(line)) {
      const SourceLine split = SplitLine(line);
      const std::string mnemonic = ToLowerAscii(split.mnemonic);
      if (mnemonic != "include" && mnemonic != "#include") continue;
      std::string name = CleanIncludeOperand(std::string(split.operands));
      name = name.substr(name.find_last_of("/\\") + 1);
      names.insert(ToLowerAscii(name));
    }
  } catch (const PlindoError&) {
    // A file that cannot be read includes nothing; its own run says why.
  }
}

/// Whether a file's text has a label `lower_name` (in any letter case).
bool DefinesLabel(FileSystem& files, const std::string& path, const std::string& lower_name) {
  try {
    LineReader lines(files, path);
    std::string_view line;
    while (lines.Next(line)) {
      if (ToLowerAscii(SplitLine(line).label) == lower_name) return true;
    }
  } catch (const PlindoError&) {
    // A module that cannot be read is not where the program starts; its run says why.
  }
  return false;
}

/// The sources the patterns name, in the order of the patterns, each once; a pattern that is
/// a file's path names it, whatever its name ends in.
std::vector<std::string> ModuleSources(FileSystem& files, const std::string& root,
                                       const std::vector<std::string>& patterns,
                                       const std::vector<std::string>& sources) {
  std::vector<std::string> modules;
  auto add = [&modules](const std::string& path) {
    if (std::find(modules.begin(), modules.end(), path) == modules.end()) modules.push_back(path);
  };
  const std::string folder = PlainPath(root) + kPathSeparator;
  for (const std::string& pattern : patterns) {
    const bool absolute =
        !pattern.empty() &&
        (pattern.front() == '/' || pattern.front() == kPathSeparator || pattern.find(':') == 1);
    const std::string full = PlainPath(absolute ? pattern : folder + pattern);
    if (pattern.find_first_of("*?") == std::string::npos) {
      if (files.IsFile(full)) add(full);
      continue;
    }
    for (const std::string& source : sources) {
      if (MatchesPattern(full, source)) add(source);
    }
  }
  return modules;
}

}  // namespace

ServerSettings ReadServerSettings(const nlohmann::json& section) {
  ServerSettings read;
  Settings& settings = read.settings;
  settings.bAutoUpdate = false;
  settings.bFlowAnalysis = true;
  settings.sMplabPath = GetMplabPath();
  // The editor shows every routine, whether the entry labels reach it or not.
  settings.every_label_routine = true;
  if (!section.is_object()) return read;
  settings.sMainLabel = ToLowerAscii(StringOr(section, "main", settings.sMainLabel));
  settings.sIntLabel = ToLowerAscii(StringOr(section, "int", settings.sIntLabel));
  settings.sIntLowLabel = ToLowerAscii(StringOr(section, "intLow", settings.sIntLowLabel));
  settings.sIntHighLabel = ToLowerAscii(StringOr(section, "intHigh", settings.sIntHighLabel));
  settings.sProcessor = StringOr(section, "processor", settings.sProcessor);
  // Any other text than a dialect's name guesses it per file, as an empty one does.
  if (const std::optional<Dialect> dialect = DialectNamed(StringOr(section, "dialect", ""))) {
    settings.dialect = RulesOf(*dialect).name;
  }
  read.classic = StringOr(section, "analysis", "flow") == "classic";
  settings.include_folders = StringsOf(section, "includeFolders");
  read.modules = StringsOf(section, "modules");
  for (const std::string& entry : StringsOf(section, "entries"))
    settings.entries.push_back(ToLowerAscii(entry));
  settings.assumed_depths = StringsOf(section, "assume");
  settings.no_return = StringsOf(section, "noReturn");
  return read;
}

Program LoneProgram(const std::string& path, const ServerSettings& settings) {
  const std::string plain = PlainPath(path);
  return {FolderOf(plain), BareName(plain), settings.settings, true};
}

std::vector<Program> FindPrograms(FileSystem& files, const std::string& root,
                                  const ServerSettings& settings) {
  Listing listing;
  ListFolder(files, PlainPath(root), 0, listing);
  std::vector<Program> programs;
  std::set<std::string> in_projects;
  for (const std::string& folder : listing.projects) {
    try {
      const MplabProject project = ReadMplabProject(files, folder);
      Program program{"", "", settings.settings};
      const std::string chosen = PlainPath(UseProject(files, project, "", program.settings).file);
      program.folder = FolderOf(chosen);
      program.file = BareName(chosen);
      in_projects.insert(chosen);
      for (const std::string& module : program.settings.modules)
        in_projects.insert(PlainPath(module));
      programs.push_back(std::move(program));
    } catch (const PlindoError&) {
      // A project that cannot be read leaves its sources to stand as programs of their own.
    }
  }
  const std::vector<std::string> modules =
      ModuleSources(files, root, settings.modules, listing.sources);
  if (!modules.empty()) {
    // The module of the main label is the chosen file: the one the hierarchy block goes in.
    std::vector<std::string> ordered = modules;
    const auto main = std::find_if(ordered.begin(), ordered.end(), [&](const std::string& path) {
      return DefinesLabel(files, path, settings.settings.sMainLabel);
    });
    if (main != ordered.end()) std::rotate(ordered.begin(), main, main + 1);
    Program program{"", BareName(ordered.front()), settings.settings};
    program.folder = FolderOf(ordered.front());
    program.settings.modules.assign(ordered.begin() + 1, ordered.end());
    in_projects.insert(modules.begin(), modules.end());
    programs.push_back(std::move(program));
  }
  std::set<std::string> included;
  for (const std::string& source : listing.sources) AddIncludedNames(files, source, included);
  for (const std::string& source : listing.sources) {
    if (in_projects.count(source) != 0 || included.count(ToLowerAscii(BareName(source))) != 0)
      continue;
    programs.push_back({FolderOf(source), BareName(source), settings.settings});
  }
  return programs;
}

}  // namespace plindo
