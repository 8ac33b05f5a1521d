#pragma once

#include <string>
#include <string_view>

namespace plindo {

enum class ProcessorFamily { kUnknown, kPic18, kEnhancedPic16, kPic16, kBaseline };

struct Processor {
  std::string name;  // as "PIC18F452"; "" when none was named
  ProcessorFamily family = ProcessorFamily::kUnknown;
  /// Levels of the hardware return stack.
  int stack_levels = 31;
  /// Whether addresses count bytes (PIC18) rather than instruction words.
  bool byte_addresses = true;
  /// The assembler's symbol for it, as "__18F452".
  std::string symbol;
};

/// The processor a name such as "18f452", "p18f452", "PIC16F1829" or "12f675" stands for;
/// family kUnknown (and PIC18's figures) when the name is none the program knows.
Processor ProcessorNamed(std::string_view name);

/// The processor named by an include file such as "p18f452.inc"; family kUnknown when the
/// file is no processor header.
Processor ProcessorOfHeader(std::string_view file_name);

}  // namespace plindo
