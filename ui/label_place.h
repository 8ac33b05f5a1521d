#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plindo {

/// A line of a source file, counted from 1.
struct SourcePlace {
  std::string file;  // "" where it is not known
  int64_t line = 0;
};

/// Where `label` is defined: the first line of `files`, read in order, that holds it in its
/// label column. The classic analysis keeps no places, so they are looked up when asked for.
SourcePlace FindLabel(const std::vector<std::string>& files, const std::string& label);

}  // namespace plindo
