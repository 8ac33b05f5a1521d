#include "engine/project/mplab_project.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <string_view>

#include "engine/common/errors.h"
#include "engine/common/file_reading.h"
#include "engine/common/source_kinds.h"
#include "engine/common/text.h"

namespace plindo {
namespace {

using Node = rapidxml::xml_node<char>;

/// Where each assembler the project may name keeps its options; "" where it has none.
struct AssemblerOptions {
  const char* tool;
  const char* macros;
  const char* include_folders;
};

constexpr AssemblerOptions kAssemblers[] = {
    {"MPASMWIN-AS", "preprocessor.macros", ""},
    {"C18-AS", "preprocessor.macros", ""},
    {"pic-as-assembler", "list-define-symbols", "list-include-directories"},
};

/// The line of `text` that `offset` falls in, counting from 1; a line ends at LF, CR LF or
/// CR, as in sources.
int64_t LineAt(std::string_view text, std::size_t offset) {
  int64_t line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

/// Deeper than this, a project file is refused before it is parsed: the parser descends into
/// an element by recursion, and no project nests more than a few levels.
constexpr int kMaxNesting = 256;

/// The offset in `text` where `end` next begins, else the end of the text.
std::size_t Past(std::string_view text, std::size_t from, std::string_view end) {
  const std::size_t found = text.find(end, from);
  return found == std::string_view::npos ? text.size() : found + end.size();
}

/// The offset of the first element of `text` that lies deeper than kMaxNesting, else npos.
/// Comments, CDATA, processing instructions and declarations open nothing; a quoted
/// attribute value may hold ">".
std::size_t TooDeep(std::string_view text) {
  int depth = 0;
  std::size_t i = text.find('<');
  while (i < text.size()) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("<!--")) {
      i = Past(text, i + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      i = Past(text, i + 9, "]]>");
    } else if (rest.starts_with("<?")) {
      i = Past(text, i + 2, "?>");
    } else if (rest.starts_with("<!") || rest.starts_with("</")) {
      if (rest[1] == '/') depth = std::max(depth - 1, 0);
      i = Past(text, i + 2, ">");
    } else {
      const std::size_t start = i;
      char quote = '\0';
      for (++i; i < text.size() && (quote != '\0' || text[i] != '>'); ++i) {
        if (quote != '\0') {
          if (text[i] == quote) quote = '\0';
        } else if (text[i] == '"' || text[i] == '\'') {
          quote = text[i];
        }
      }
      if (text[i - 1] != '/' && ++depth > kMaxNesting) return start;
      ++i;
    }
    i = text.find('<', i);
  }
  return std::string_view::npos;
}

std::string_view NameOf(const Node* node) { return {node->name(), node->name_size()}; }
std::string_view ValueOf(const Node* node) { return {node->value(), node->value_size()}; }

std::string_view Attribute(const Node* node, const char* name) {
  const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
  return attribute == nullptr ? std::string_view()
                              : std::string_view(attribute->value(), attribute->value_size());
}

/// The first element below `node`, at any depth and in the order of the text, that `wanted`
/// accepts.
template <typename Wanted>
const Node* FindElement(const Node* node, Wanted wanted) {
  for (const Node* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
    if (child->type() != rapidxml::node_element) continue;
    if (wanted(child)) return child;
    if (const Node* found = FindElement(child, wanted)) return found;
  }
  return nullptr;
}

/// Calls `visit` with every element named `name` below `node`, in the order of the text.
template <typename Visit>
void ForEachElement(const Node* node, std::string_view name, Visit visit) {
  for (const Node* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
    if (child->type() != rapidxml::node_element) continue;
    if (NameOf(child) == name) visit(child);
    ForEachElement(child, name, visit);
  }
}

/// A path of the project file as the file system takes it: relative ones below the project
/// folder, where the assembler runs.
std::string ProjectPath(const std::string& folder, std::string_view written) {
  std::string path(written);
  for (char& c : path) {
    if (c == '\\' || c == '/') c = kPathSeparator;
  }
  const bool absolute = path.starts_with(kPathSeparator) ||
                        (kPathSeparator == '\\' && path.size() > 1 && path[1] == ':');
  return absolute ? path : JoinPath(folder, path);
}

/// The parts of a list that the project writes with ";" between them, blanks trimmed.
std::vector<std::string> ListItems(std::string_view text) {
  std::vector<std::string> items;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(';'), text.size());
    std::string_view item = text.substr(0, end);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    if (!item.empty()) items.emplace_back(item);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return items;
}

/// The value of the property `key` of a tool's options ("" when it is not there).
std::string_view Property(const Node* tool, const char* key) {
  if (*key == '\0') return {};
  for (const Node* property = tool->first_node("property"); property != nullptr;
       property = property->next_sibling("property")) {
    if (Attribute(property, "key") == key) return Attribute(property, "value");
  }
  return {};
}

const Node* ChosenConfiguration(const Node* root) {
  const Node* confs = root->first_node("confs");
  if (confs == nullptr) return nullptr;
  for (const Node* conf = confs->first_node("conf"); conf != nullptr;
       conf = conf->next_sibling("conf")) {
    if (Attribute(conf, "name") == "default") return conf;
  }
  return confs->first_node("conf");
}

/// The paths the configuration leaves out of its build.
std::vector<std::string_view> ExcludedItems(const Node* conf) {
  std::vector<std::string_view> excluded;
  if (conf == nullptr) return excluded;
  ForEachElement(conf, "item", [&](const Node* item) {
    if (Attribute(item, "ex") == "true") excluded.push_back(Attribute(item, "path"));
  });
  return excluded;
}

void ReadSources(const Node* root, const Node* conf, const std::string& folder,
                 MplabProject& project) {
  const Node* sources = FindElement(root, [](const Node* node) {
    return NameOf(node) == "logicalFolder" && Attribute(node, "name") == "SourceFiles";
  });
  if (sources == nullptr) return;
  const std::vector<std::string_view> excluded = ExcludedItems(conf);
  ForEachElement(sources, "itemPath", [&](const Node* item) {
    const std::string_view written = ValueOf(item);
    if (!IsAssemblySource(written) ||
        std::find(excluded.begin(), excluded.end(), written) != excluded.end()) {
      return;
    }
    project.sources.push_back(ProjectPath(folder, written));
  });
}

/// The psects that the options of any tool of the configuration place.
void ReadPlacements(const Node* conf, MplabProject& project) {
  for (const Node* tool = conf->first_node(); tool != nullptr; tool = tool->next_sibling()) {
    const bool linker = NameOf(tool).ends_with("-linker");
    // Options stand in properties and, where the user adds them, in "appendMe" elements.
    for (const Node* option = tool->first_node(); option != nullptr;
         option = option->next_sibling()) {
      for (std::string& placement : PsectPlacements(Attribute(option, "value"), linker)) {
        project.psects.push_back(std::move(placement));
      }
    }
  }
}

void ReadConfiguration(const Node* conf, const std::string& folder, MplabProject& project) {
  if (conf == nullptr) return;
  ReadPlacements(conf, project);
  project.configuration = Attribute(conf, "name");
  if (const Node* tools = conf->first_node("toolsSet")) {
    if (const Node* device = tools->first_node("targetDevice")) project.device = ValueOf(device);
  }
  for (const AssemblerOptions& assembler : kAssemblers) {
    const Node* tool = conf->first_node(assembler.tool);
    if (tool == nullptr) continue;
    for (std::string& macro : ListItems(Property(tool, assembler.macros))) {
      project.defines.push_back(std::move(macro));
    }
    for (const std::string& include : ListItems(Property(tool, assembler.include_folders))) {
      project.include_folders.push_back(ProjectPath(folder, include));
    }
  }
}

}  // namespace

std::vector<std::string> PsectPlacements(std::string_view options, bool linker) {
  std::vector<std::string> placements;
  while (!options.empty()) {
    const std::size_t start = options.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) break;
    options.remove_prefix(start);
    const std::size_t end = std::min(options.find_first_of(" \t\r\n"), options.size());
    std::string_view option = options.substr(0, end);
    options.remove_prefix(end);
    if (option.starts_with("-Wl,")) {
      option.remove_prefix(4);
    } else if (!linker) {
      continue;
    }
    if (option.size() < 3 || option[0] != '-' || (option[1] != 'p' && option[1] != 'P')) continue;
    option.remove_prefix(2);
    // Several placements may follow one -p, separated by commas; after -Wl, each may be a
    // -p option of its own.
    while (!option.empty()) {
      const std::size_t comma = option.find(',');
      std::string_view placement = option.substr(0, comma);
      if (placement.starts_with("-p") || placement.starts_with("-P")) placement.remove_prefix(2);
      if (!placement.starts_with("-") && placement.find('=') != std::string_view::npos) {
        placements.emplace_back(placement);
      }
      if (comma == std::string_view::npos) break;
      option.remove_prefix(comma + 1);
    }
  }
  return placements;
}

std::string MplabProjectFile(const std::string& folder) {
  return JoinPath(JoinPath(folder, "nbproject"), "configurations.xml");
}

bool IsMplabProjectFolder(FileSystem& files, const std::string& folder) {
  return files.IsFile(MplabProjectFile(folder));
}

MplabProject ReadMplabProject(FileSystem& files, const std::string& folder) {
  MplabProject project;
  project.file = MplabProjectFile(folder);
  if (!files.Exists(project.file)) {
    throw ProjectError(
        project.file, 0,
        "no such file: an MPLAB X project folder holds nbproject/configurations.xml");
  }
  const std::string text = ReadAll(files, project.file);
  // The parser writes into the text it reads, which must end in a zero byte.
  if (const std::size_t deep = TooDeep(text); deep != std::string_view::npos) {
    throw ProjectError(project.file, LineAt(text, deep),
                       "elements nested more than " + std::to_string(kMaxNesting) + " deep");
  }
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  rapidxml::xml_document<char> document;
  try {
    document.parse<rapidxml::parse_validate_closing_tags>(buffer.data());
  } catch (const rapidxml::parse_error& error) {
    const auto offset = static_cast<std::size_t>(error.where<char>() - buffer.data());
    throw ProjectError(project.file, LineAt(text, offset),
                       std::string("not well-formed XML: ") + error.what());
  }
  const Node* root = document.first_node("configurationDescriptor");
  if (root == nullptr) {
    throw ProjectError(project.file, 0, "no MPLAB X project: configurationDescriptor is missing");
  }
  const Node* conf = ChosenConfiguration(root);
  ReadSources(root, conf, folder, project);
  ReadConfiguration(conf, folder, project);
  return project;
}

}  // namespace plindo
