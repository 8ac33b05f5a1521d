#include "engine/common/processor.h"

#include <cctype>
#include <utility>

#include "engine/common/processor_memory.h"
#include "engine/common/text.h"

namespace plindo {
namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

/// The digits of the part number after the family digits and the letters that follow them
/// ("452" of "18f452", "1829" of "16lf1829lin", "54" of "16cr54a"); "" for a generic name
/// such as "16cxx".
std::string_view PartNumber(std::string_view rest) {
  std::size_t at = 0;
  while (at < rest.size() && !IsDigit(rest[at])) ++at;
  std::size_t end = at;
  while (end < rest.size() && IsDigit(rest[end])) ++end;
  return rest.substr(at, end - at);
}

// Baseline parts of the PIC16 range: 12-bit instructions.
bool IsBaselinePic16(std::string_view number) {
  return number.size() == 2 ? number.front() == '5'
                            : number == "505" || number == "506" || number == "526" ||
                                  number == "527" || number == "540" || number == "570";
}

// The enhanced baseline parts, which have interrupts and four stack levels.
bool IsEnhancedBaseline(std::string_view family, std::string_view number, std::string_view rest) {
  return (family == "16" && (number == "527" || number == "570")) ||
         (family == "12" && number == "529" && rest.find('t') != std::string_view::npos);
}

/// PIC18 parts with a vector table, by the letters and digits after "18f" or "18lf": the K42,
/// K83 and the Q parts from the Q40 on ("18f27k42", "18f47q43").
bool HasVectorTable(std::string_view rest) {
  const std::size_t letter = rest.find_first_of("kq", 1);
  if (letter == std::string_view::npos || letter + 3 > rest.size()) return false;
  const std::string_view series = rest.substr(letter, 3);
  if (series == "k42" || series == "k83") return true;
  return series[0] == 'q' && IsDigit(series[1]) && IsDigit(series[2]) && series != "q10";
}

/// Parts the assembler knows by names outside the PIC numbering, with their family digits.
std::string_view FamilyOfOtherName(std::string_view lower) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"hcs1365", "12"}, {"hcs1370", "12"}, {"mcv08a", "12"},  {"mcv14a", "12"}, {"mcv18a", "12"},
      {"mcv28a", "12"},  {"rf509af", "12"}, {"rf509ag", "12"}, {"14000", "14"},  {"rf675f", "14"},
      {"rf675h", "14"},  {"rf675k", "14"},  {"ps500", "18"},   {"ps810", "18"},
  };
  for (const auto& [name, family] : kNames) {
    if (lower == name) return family;
  }
  return "";
}

}  // namespace

Processor ProcessorNamed(std::string_view name) {
  std::string lower = ToLowerAscii(name);
  if (lower.starts_with("pic")) lower.erase(0, 3);
  if (lower.starts_with("p") && lower.size() > 1 && IsDigit(lower[1])) lower.erase(0, 1);
  Processor processor;
  std::string_view family = FamilyOfOtherName(lower);
  const bool other_name = !family.empty();
  if (!other_name) {
    if (lower.size() < 4 || !IsDigit(lower[0]) || !IsDigit(lower[1])) return processor;
    family = std::string_view(lower).substr(0, 2);
  }
  const std::string_view rest = other_name ? std::string_view() : std::string_view(lower).substr(2);
  const std::string_view number = PartNumber(rest);
  // "16cxx" and "18cxx" stand for a whole family, "16c5x" for its baseline parts.
  const bool generic = !other_name && number.empty() && rest.size() > 1 && rest.front() == 'c';
  if (!other_name && number.empty() && !generic) return processor;
  std::string upper = lower;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  processor.name = (other_name ? "" : "PIC") + upper;
  processor.symbol = "__" + upper;
  if (family == "18") {
    processor.family = ProcessorFamily::kPic18;
    processor.vectors.vector_table = HasVectorTable(rest);
    return processor;
  }
  processor.byte_addresses = false;
  processor.memory = MemoryLayoutOf(lower);
  processor.word_bits = 14;
  processor.vectors.interrupt = 0x0004;
  processor.vectors.interrupt_low.reset();
  const bool enhanced =
      (family == "16" || family == "12") && number.size() >= 4 && number.front() == '1';
  if (enhanced) {
    processor.family = ProcessorFamily::kEnhancedPic16;
    processor.stack_levels = 16;
  } else if (other_name ? family == "12"
                        : rest == "c5x" || (family == "10" && !number.starts_with('3')) ||
                              (family == "12" && number.starts_with('5')) ||
                              (family == "16" && IsBaselinePic16(number))) {
    processor.family = ProcessorFamily::kBaseline;
    processor.word_bits = 12;
    const bool enhanced_baseline = IsEnhancedBaseline(family, number, rest);
    processor.stack_levels = enhanced_baseline ? 4 : 2;
    if (!enhanced_baseline) processor.vectors.interrupt.reset();
  } else if (family == "16" || family == "12" || family == "10" || family == "14") {
    processor.family = ProcessorFamily::kPic16;
    processor.stack_levels = 8;
  } else {
    return Processor();
  }
  return processor;
}

Processor ProcessorOfHeader(std::string_view file_name) {
  const std::string lower = ToLowerAscii(file_name);
  if (!lower.starts_with("p") || !lower.ends_with(".inc")) return Processor();
  return ProcessorNamed(std::string_view(lower).substr(1, lower.size() - 5));
}

}  // namespace plindo
