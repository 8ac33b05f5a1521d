#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "bench/generator/random.h"

namespace plindo::gen {

/// Topics of application modules, one file each ("motor" gives motor.inc).
const std::vector<std::string>& AppTopics();
/// Topics of the library modules that hold the shared helper routines.
const std::vector<std::string>& LibraryTopics();
/// Topics of the files that hold the macro definitions.
const std::vector<std::string>& MacroTopics();
const std::vector<std::string>& Verbs();
const std::vector<std::string>& Nouns();
/// Short remarks for comment lines and trailing comments.
const std::vector<std::string>& Remarks();
/// Suffixes of local labels ("_loop", "_done").
const std::vector<std::string>& LocalSuffixes();

/// Hands out names that are unique across the whole project: the assembler rejects a label
/// defined twice, and a repeated name would merge two routines in the hierarchy.
class NameBook {
 public:
  /// `base` if still free, else `base` followed by the first free number from 2.
  std::string Claim(const std::string& base);

 private:
  std::unordered_set<std::string> used_;
};

std::string Upper(std::string text);
/// A literal the assembler reads as a byte: 0x3f, b'00010100' or d'12'.
std::string ByteLiteral(Random& random);

}  // namespace plindo::gen
