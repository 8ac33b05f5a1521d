#include "engine/tokenizer.h"

namespace plindo {

std::string CleanLine(std::string_view sLine) {
  std::string clean;
  clean.reserve(sLine.size());
  for (char c : sLine) {
    if (c == ';') break;
    if (c == '\t' || c == ',' || c == ':') c = ' ';
    if (c == ' ' && !clean.empty() && clean.back() == ' ') continue;
    clean.push_back(c);
  }
  while (!clean.empty() && clean.back() == ' ') clean.pop_back();
  return clean;
}

void ParseLine(std::string_view sLine, WorkingList& lstLine) {
  lstLine.Clear();
  std::string clean = CleanLine(sLine);
  std::string_view rest = clean;
  while (!rest.empty()) {
    std::size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) {
      lstLine.Add(std::string(rest));
      break;
    }
    lstLine.Add(std::string(rest.substr(0, blank)));
    rest.remove_prefix(blank + 1);
  }
}

}  // namespace plindo
