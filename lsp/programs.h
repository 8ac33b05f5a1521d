#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/common/settings.h"
#include "platform/file_system.h"

namespace plindo {

/// The user's choices of the section "plindo": the command line's options under the names
/// main, int, intLow, intHigh, includeFolders, processor, analysis; the modules of a program
/// without an MPLAB X project (modules: files or patterns, below the workspace where they are
/// not absolute), further entry labels (entries) and the statements of routines as --assume
/// and --no-return take them (assume: "NAME=DEPTH" each, noReturn: names).
struct ServerSettings {
  Settings settings;
  bool classic = false;  // analysis "classic": its tree and warnings instead of the flow's
  std::vector<std::string> modules;
};

/// Reads the section; a member that is missing or of the wrong type keeps its default.
ServerSettings ReadServerSettings(const nlohmann::json& section);

/// A program of the workspace: its chosen file and the settings it is run with.
struct Program {
  std::string folder;  // the chosen file's folder
  std::string file;    // the chosen file's name
  Settings settings;
  bool lone = false;  // an open document that no program of the workspace reads
};

/// The program of a document that no program of the workspace reads.
Program LoneProgram(const std::string& path, const ServerSettings& settings);

/// The programs below `root`: each MPLAB X project folder gives one, with its sources as
/// modules; the sources the setting `modules` names give one, the one with the main label
/// (else the first) its chosen file; every other source that no file includes is one of its
/// own.
std::vector<Program> FindPrograms(FileSystem& files, const std::string& root,
                                  const ServerSettings& settings);

}  // namespace plindo
