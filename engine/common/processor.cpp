#include "engine/common/processor.h"

#include <cctype>

#include "engine/common/text.h"

namespace plindo {
namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

/// The part number after the family digits and the letters that follow them ("452" of
/// "18f452", "1829" of "16lf1829").
std::string_view PartNumber(std::string_view rest) {
  std::size_t at = 0;
  while (at < rest.size() && !IsDigit(rest[at])) ++at;
  return rest.substr(at);
}

// Baseline parts of the PIC16 range: 12-bit instructions and two stack levels.
bool IsBaselinePic16(std::string_view number) {
  return number.size() == 2 ? number.front() == '5'
                            : number == "505" || number == "506" || number == "526" ||
                                  number == "527" || number == "570";
}

}  // namespace

Processor ProcessorNamed(std::string_view name) {
  std::string lower = ToLowerAscii(name);
  if (lower.starts_with("pic")) lower.erase(0, 3);
  if (lower.starts_with("p") && lower.size() > 1 && IsDigit(lower[1])) lower.erase(0, 1);
  Processor processor;
  if (lower.size() < 4 || !IsDigit(lower[0]) || !IsDigit(lower[1])) return processor;
  const std::string_view family = std::string_view(lower).substr(0, 2);
  const std::string_view number = PartNumber(std::string_view(lower).substr(2));
  if (number.empty()) return processor;
  std::string upper = lower;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  processor.name = "PIC" + upper;
  processor.symbol = "__" + upper;
  if (family == "18") {
    processor.family = ProcessorFamily::kPic18;
    processor.stack_levels = 31;
    return processor;
  }
  processor.byte_addresses = false;
  const bool enhanced =
      (family == "16" || family == "12") && number.size() == 4 && number.front() == '1';
  if (enhanced) {
    processor.family = ProcessorFamily::kEnhancedPic16;
    processor.stack_levels = 16;
  } else if (family == "10" || (family == "12" && number.front() == '5') ||
             (family == "16" && IsBaselinePic16(number))) {
    processor.family = ProcessorFamily::kBaseline;
    processor.stack_levels = 2;
  } else if (family == "16" || family == "12") {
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
