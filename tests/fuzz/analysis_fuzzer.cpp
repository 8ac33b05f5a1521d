// Runs whole analyses, with and without update, on small projects made from the fuzzer's
// bytes, in a file system held in memory, and aborts when a run breaks a promise the program
// makes: about the user's files, that its result does not hang on how files are read, and
// that its JSON parses and reads back the names it holds and its DOT is text Graphviz takes.
//
// The input: a byte of options, a byte for the size of reads, a byte of analysis options,
// then the files of the project, separated by "@@\n":
//   /p/main.asm (the chosen file; its name may vary, below), /p/a.inc, /p/b.inc,
//   /p/sub/c.inc, /p/D.Inc (or /inc/d.inc, in the standard include folder), /p/mod.asm and
//   /p/nbproject/configurations.xml.
// Everything else, the line ends included, is the files' own bytes.
//
// The options byte:
//   bit 0     AutoUpdate
//   bits 1-2  the special labels: the defaults; short ones; all four "mainline"; only a main
//   bit 3     the fifth file is d.inc in the standard include folder "/inc/"
//   bit 4     an earlier backup of the chosen file already stands
//   bits 5-6  the chosen file's name: main.asm, m, abc, main.000
//   bit 7     the folder is given as "/p/", with its separator
// The analysis options byte:
//   bit 0     the flow analysis
//   bit 1     /p/mod.asm is a module
//   bit 2     /p/sub is an include folder
//   bit 3     macros defined as the assembler's command line would: FAST, SIZE=4, TWICE=TWICE TWICE
//   bits 4-5  the processor: none, 18f452, 16f877a, 10f200
//   bit 6     /p is read as an MPLAB X project, with the chosen file given
// The size of reads: 0 has every read take all it asks for, as reads of a disk file do; n
// has each read take at most n + 3 bytes, and the run must end exactly as with whole reads,
// which tries the readers at the edges of their pieces with small files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/common/errors.h"
#include "engine/common/run_context.h"
#include "engine/common/settings.h"
#include "engine/output/call_graph_view.h"
#include "engine/output/dot_output.h"
#include "engine/output/json_output.h"
#include "engine/output/utf8_sequence.h"
#include "engine/project/mplab_project.h"
#include "engine/project/project_run.h"
#include "engine/run/process_file.h"
#include "tests/support/fake_host.h"
#include "tests/support/memory_file_system.h"

namespace plindo {
namespace {

constexpr std::string_view kSeparator = "@@\n";
// Larger inputs are left alone: they find nothing new and slow every run down.
constexpr std::size_t kMaxInputSize = 1 << 16;
constexpr std::string_view kEarlierBackup = "an earlier backup\n";

using Files = std::map<std::string, std::string>;

struct Project {
  Settings settings;
  bool mplab_project = false;  // /p is read as an MPLAB X project
  std::size_t read_size = 0;   // 0: whole reads
  std::string folder;          // as handed to the run
  std::string chosen;          // the bare name of the chosen file
  Files files;                 // by absolute path
};

std::vector<std::string_view> Split(std::string_view bytes) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = bytes.find(kSeparator);
    parts.push_back(bytes.substr(0, at));
    if (at == std::string_view::npos) return parts;
    bytes.remove_prefix(at + kSeparator.size());
  }
}

/// The name of backup `number` of a file in /p, as the program forms it: the path without
/// its last three characters (all of it when the bare name is shorter), and three digits.
std::string BackupPath(const std::string& chosen, int number) {
  const std::string path = "/p/" + chosen;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return (chosen.size() < 3 ? path : path.substr(0, path.size() - 3)) + digits;
}

bool IsBackupOf(const std::string& chosen, const std::string& path) {
  const std::string stem = BackupPath(chosen, 0);
  const std::string base = stem.substr(0, stem.size() - 3);
  if (!path.starts_with(base) || path.size() < stem.size()) return false;
  return path.find_first_not_of("0123456789", base.size()) == std::string::npos;
}

Project Decode(const uint8_t* data, std::size_t size) {
  Project project;
  const uint8_t options = size > 0 ? data[0] : 0;
  Settings& settings = project.settings;
  settings.bAutoUpdate = (options & 0x01) != 0;
  switch ((options >> 1) & 0x03) {
    case 1:
      settings.sMainLabel = "main";
      settings.sIntLabel = "isr";
      settings.sIntLowLabel = "lo";
      settings.sIntHighLabel = "hi";
      break;
    case 2:
      settings.sIntLabel = settings.sIntLowLabel = settings.sIntHighLabel = "mainline";
      break;
    case 3:
      settings.sIntLabel = settings.sIntLowLabel = settings.sIntHighLabel = "";
      break;
  }
  const bool standard_folder = (options & 0x08) != 0;
  if (standard_folder) settings.sMplabPath = "/inc/";
  static const char* const kChosenNames[] = {"main.asm", "m", "abc", "main.000"};
  project.chosen = kChosenNames[(options >> 5) & 0x03];
  project.folder = (options & 0x80) != 0 ? "/p/" : "/p";
  // Never fewer than three bytes: a byte-order mark is only looked for in the first read.
  const uint8_t read_size = size > 1 ? data[1] : 0;
  project.read_size = read_size == 0 ? 0 : read_size + 3u;

  const uint8_t analysis = size > 2 ? data[2] : 0;
  settings.bFlowAnalysis = (analysis & 0x01) != 0;
  if ((analysis & 0x02) != 0) settings.modules = {"/p/mod.asm"};
  if ((analysis & 0x04) != 0) settings.include_folders = {"/p/sub"};
  if ((analysis & 0x08) != 0) settings.defines = {"FAST", "SIZE=4", "TWICE=TWICE TWICE"};
  static const char* const kProcessors[] = {"", "18f452", "16f877a", "10f200"};
  settings.sProcessor = kProcessors[(analysis >> 4) & 0x03];
  project.mplab_project = (analysis & 0x40) != 0;

  const std::string names[] = {"/p/" + project.chosen,
                               "/p/a.inc",
                               "/p/b.inc",
                               "/p/sub/c.inc",
                               standard_folder ? "/inc/d.inc" : "/p/D.Inc",
                               "/p/mod.asm",
                               "/p/nbproject/configurations.xml"};
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> parts = Split(bytes.substr(std::min<std::size_t>(size, 3)));
  for (std::size_t i = 0; i < parts.size() && i < std::size(names); ++i) {
    project.files[names[i]] = std::string(parts[i]);
  }
  const std::string earlier = BackupPath(project.chosen, 0);
  if ((options & 0x10) != 0 && !project.files.contains(earlier)) {
    project.files[earlier] = kEarlierBackup;
  }
  return project;
}

struct Run {
  RunResult result;
  Files after;
  int clipboard_sets = 0;
};

[[noreturn]] void Fail(const Project& project, const Run& run, const std::string& what) {
  std::fprintf(stderr, "\n*** broken: %s\n", what.c_str());
  std::fprintf(stderr, "outcome %d, backup \"%s\", failure \"%s\"\n",
               static_cast<int>(run.result.outcome), run.result.backup.c_str(),
               run.result.failure.reason.c_str());
  for (const auto& [path, bytes] : project.files) {
    const auto found = run.after.find(path);
    const char* state = found == run.after.end() ? "gone"
                        : found->second == bytes ? "same"
                                                 : "changed";
    std::fprintf(stderr, "before: %s (%zu bytes, %s)\n", path.c_str(), bytes.size(), state);
  }
  for (const auto& [path, bytes] : run.after) {
    if (!project.files.contains(path)) {
      std::fprintf(stderr, "new: %s (%zu bytes)\n", path.c_str(), bytes.size());
    }
  }
  std::abort();
}

Run RunOn(const Project& project, const Files& files, std::size_t read_size) {
  MemoryFileSystem memory;
  memory.SetReadSize(read_size);
  for (const auto& [path, bytes] : files) memory.Put(path, bytes);
  FakeHost host;
  host.folder = project.folder;
  MemoryClipboard clipboard;
  Settings settings = project.settings;
  if (project.mplab_project) {
    // A project that cannot be read ends with a message naming it; the run goes on without.
    try {
      UseProject(memory, ReadMplabProject(memory, "/p"), "/p/" + project.chosen, settings);
    } catch (const PlindoError&) {
    }
  }
  RunContext ctx(settings, memory, host);
  Run run;
  try {
    run.result = ProcessFile(ctx, clipboard, project.folder, project.chosen);
  } catch (...) {
    run.after = memory.Files();
    Fail(project, run, "ProcessFile threw");
  }
  run.after = memory.Files();
  run.clipboard_sets = clipboard.times_set;
  if (host.busy) Fail(project, run, "the busy pointer stayed on");
  if (host.outcomes_shown != 1) Fail(project, run, "the outcome was not shown once");
  return run;
}

void CheckRun(const Project& project, const Run& run) {
  const std::string chosen = "/p/" + project.chosen;
  const RunResult& result = run.result;
  const bool updated = result.outcome == RunOutcome::kUpdated;
  if (updated && !project.settings.bAutoUpdate) Fail(project, run, "updated without AutoUpdate");
  if (result.outcome == RunOutcome::kTextOut && run.clipboard_sets != 1) {
    Fail(project, run, "text out, but not once to the clipboard");
  }
  if (updated && run.clipboard_sets != 0) Fail(project, run, "updated and copied as well");
  if (!updated) {
    if (run.after != project.files) Fail(project, run, "a run that updated nothing changed files");
    return;
  }
  for (const auto& [path, bytes] : project.files) {
    const auto found = run.after.find(path);
    if (found == run.after.end()) Fail(project, run, "a file is gone: " + path);
    if (path != chosen && found->second != bytes) Fail(project, run, "changed: " + path);
  }
  for (const auto& [path, bytes] : run.after) {
    if (!project.files.contains(path) && !IsBackupOf(project.chosen, path)) {
      Fail(project, run, "a new file that is no backup: " + path);
    }
  }
  const std::string backup = MemoryFileSystem().PlainPath(result.backup);
  const auto found = run.after.find(backup);
  if (found == run.after.end()) Fail(project, run, "the backup named is missing");
  if (!IsBackupOf(project.chosen, backup)) {
    Fail(project, run, "the backup named is no numbered backup");
  }
  if (project.files.contains(backup)) Fail(project, run, "the backup named stood before the run");
  if (found->second != project.files.at(chosen)) {
    Fail(project, run, "the backup does not hold the earlier content");
  }
}

bool SameHierarchy(const Hierarchy& a, const Hierarchy& b) {
  if (a.entries.size() != b.entries.size() || a.roots.size() != b.roots.size()) return false;
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    if (a.entries[i].name != b.entries[i].name || a.entries[i].level != b.entries[i].level) {
      return false;
    }
  }
  for (std::size_t i = 0; i < a.roots.size(); ++i) {
    if (a.roots[i].kind != b.roots[i].kind || a.roots[i].entry != b.roots[i].entry) return false;
  }
  return true;
}

/// An updated file, analysed again among the same other files, gives the same hierarchy,
/// and a second update leaves it as it is: the block holds only comments, and the old block
/// is replaced whole.
void CheckUpdateIsStable(const Project& project, const Run& first) {
  const std::string chosen = "/p/" + project.chosen;
  Files files = project.files;
  files[chosen] = first.after.at(chosen);
  const Run second = RunOn(project, files, 0);
  if (second.result.outcome != RunOutcome::kUpdated) {
    Fail(project, second, "an updated file was not updated again");
  }
  if (!SameHierarchy(first.result.hierarchy, second.result.hierarchy)) {
    Fail(project, second, "an updated file gives another hierarchy");
  }
  if (second.after.at(chosen) != first.after.at(chosen)) {
    Fail(project, second, "a second update changed the file again");
  }
}

/// Reads of a few bytes at a time give the run that whole reads give.
void CheckShortReads(const Project& project, const Run& whole) {
  const Run run = RunOn(project, project.files, project.read_size);
  if (run.result.outcome != whole.result.outcome) {
    Fail(project, run, "short reads change the outcome");
  }
  if (run.result.failure.reason != whole.result.failure.reason) {
    Fail(project, run, "short reads change the failure: " + whole.result.failure.reason);
  }
  if (!SameHierarchy(run.result.hierarchy, whole.result.hierarchy)) {
    Fail(project, run, "short reads change the hierarchy");
  }
  if (run.after != whole.after) Fail(project, run, "short reads change the files written");
}

/// A name as JSON writes it, read back: \xHH is a byte, \\ a backslash.
std::string NameRead(const std::string& written) {
  std::string name;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] == '\\' && i + 1 < written.size() && written[i + 1] == '\\') {
      name += '\\';
      ++i;
    } else if (written[i] == '\\' && i + 3 < written.size() && written[i + 1] == 'x') {
      name += static_cast<char>(std::stoi(written.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      name += written[i];
    }
  }
  return name;
}

/// The JSON of a run parses and gives back every name of its view; its DOT is UTF-8 without a
/// control byte but the line ends.
void CheckOutputs(const Project& project, const Run& run) {
  if (run.result.outcome != RunOutcome::kTextOut && run.result.outcome != RunOutcome::kUpdated) {
    return;
  }
  const CallGraphView view =
      ViewOf(run.result.hierarchy, run.result.processor, run.result.flow, "/p/" + project.chosen);
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(JsonOutput(view, run.result.hierarchy, run.result.warnings));
  } catch (const nlohmann::json::exception& error) {
    Fail(project, run, std::string("the JSON does not parse: ") + error.what());
  }
  const nlohmann::json& routines = json["routines"];
  if (routines.size() != view.routines.size()) Fail(project, run, "the JSON lost routines");
  for (std::size_t i = 0; i < routines.size(); ++i) {
    if (NameRead(routines[i]["name"].get<std::string>()) != view.routines[i].name) {
      Fail(project, run, "a name in the JSON does not read back: " + view.routines[i].name);
    }
  }
  const std::string dot = DotOutput(view, {});
  for (std::size_t i = 0; i < dot.size();) {
    const std::size_t length = Utf8SequenceLength(dot, i);
    if (length == 0) Fail(project, run, "the DOT is not UTF-8");
    if (static_cast<unsigned char>(dot[i]) < 0x20 && dot[i] != '\n') {
      Fail(project, run, "the DOT holds a control byte");
    }
    i += length;
  }
}

/// With PLINDO_FUZZ_STOP_AT set, a run that fails with that text in its message counts as a
/// finding, so that libFuzzer can minimise an input that leads to one such failure.
void StopAtFailure(const Project& project, const Run& run) {
  static const char* const text = std::getenv("PLINDO_FUZZ_STOP_AT");
  if (text != nullptr && run.result.outcome == RunOutcome::kFailed &&
      run.result.failure.reason.find(text) != std::string::npos) {
    Fail(project, run, std::string("the run failed with \"") + text + "\"");
  }
}

/// With PLINDO_FUZZ_SHOW set, what a run made of an input, to read a finding by.
void Show(const Project& project, const Run& run) {
  static const bool show = std::getenv("PLINDO_FUZZ_SHOW") != nullptr;
  if (!show) return;
  std::fprintf(stderr, "outcome %d, %zu entries, backup \"%s\", failure \"%s\"\n",
               static_cast<int>(run.result.outcome), run.result.hierarchy.entries.size(),
               run.result.backup.c_str(), run.result.failure.reason.c_str());
  for (const auto& [path, bytes] : run.after) {
    const auto before = project.files.find(path);
    const char* state = before == project.files.end() ? "new"
                        : before->second == bytes     ? "same"
                                                      : "changed";
    std::fprintf(stderr, "  %s (%s): \"%s\"\n", path.c_str(), state, bytes.c_str());
  }
}

}  // namespace
}  // namespace plindo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace plindo;
  if (size > kMaxInputSize) return 0;
  const Project project = Decode(data, size);
  const Run run = RunOn(project, project.files, 0);
  Show(project, run);
  StopAtFailure(project, run);
  CheckRun(project, run);
  CheckOutputs(project, run);
  if (run.result.outcome == RunOutcome::kUpdated) CheckUpdateIsStable(project, run);
  if (project.read_size > 0) CheckShortReads(project, run);
  return 0;
}
