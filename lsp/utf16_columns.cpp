#include "lsp/utf16_columns.h"

#include <algorithm>
#include <string_view>

#include "engine/common/errors.h"
#include "engine/common/file_reading.h"

namespace plindo {
namespace {

/// UTF-16 code units of UTF-8 text: one per character, two for one past the first plane. A
/// byte that starts no sequence (text in another 8-bit code) counts as a character of its own.
int32_t Utf16Units(std::string_view text) {
  int32_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

void CountColumnsInUtf16(FileSystem& files, CrossReference& index) {
  auto occurrence = index.occurrences.begin();
  for (int32_t file = 0; file < static_cast<int32_t>(index.files.size()); ++file) {
    std::string text;
    try {
      text = ReadAll(files, index.files[file]);
    } catch (const PlindoError&) {
      continue;  // a file gone since the index was built keeps its columns
    }
    if (IsAscii(text)) continue;
    occurrence = std::lower_bound(
        occurrence, index.occurrences.end(), file,
        [](const NameOccurrence& at, int32_t wanted) { return at.place.file < wanted; });
    LineReader lines(text);
    std::string_view line;
    for (int32_t number = 1; lines.Next(line); ++number) {
      for (; occurrence != index.occurrences.end() && occurrence->place.file == file &&
             occurrence->place.line <= number;
           ++occurrence) {
        NamePlace& place = occurrence->place;
        if (place.line != number || IsAscii(line)) continue;
        const std::string_view before = line.substr(0, place.column);
        place.length = Utf16Units(line.substr(before.size(), place.length));
        place.column = Utf16Units(before);
      }
    }
  }
}

}  // namespace plindo
