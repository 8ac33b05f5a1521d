#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plindo {

enum class ProcessorFamily { kUnknown, kPic18, kEnhancedPic16, kPic16, kBaseline };

/// Levels of a PIC18's return stack, and what is assumed when no processor is named.
inline constexpr int kPic18StackLevels = 31;

/// Where a core starts and where its interrupts enter, as program addresses.
struct Vectors {
  int64_t reset = 0;
  /// The one interrupt of a mid-range core, or a PIC18's high-priority one; none on a baseline
  /// core without interrupts.
  std::optional<int64_t> interrupt = 0x0008;
  /// A PIC18's low-priority interrupt.
  std::optional<int64_t> interrupt_low = 0x0018;
  /// Whether the part has a vector table (PIC18 K42, K83 and most Q parts): with it enabled
  /// each interrupt source has its own entry; the two vectors above hold in its legacy mode,
  /// which is what the analyses assume.
  bool vector_table = false;
};

/// Banks of data memory and pages of program memory: what banksel and pagesel choose among.
struct MemoryLayout {
  int banks = 1;
  int pages = 1;
  bool movlb = false;  // an enhanced core, which chooses a bank with movlb
};

struct Processor {
  std::string name;  // as "PIC18F452"; "" when none was named
  ProcessorFamily family = ProcessorFamily::kUnknown;
  /// Levels of the hardware return stack.
  int stack_levels = kPic18StackLevels;
  /// Whether addresses count bytes (PIC18) rather than instruction words.
  bool byte_addresses = true;
  /// Bits of one program word: 16, 14 or 12.
  int word_bits = 16;
  Vectors vectors;
  /// The assembler's symbol for it, as "__18F452".
  std::string symbol;
  /// Of a 12- or 14-bit part the assembler knows; none for the others.
  std::optional<MemoryLayout> memory;

  /// Program addresses one program word takes.
  int AddressesPerWord() const { return byte_addresses ? 2 : 1; }
};

/// The processor a name such as "18f452", "p18f452", "PIC16F1829" or "12f675" stands for;
/// family kUnknown (and PIC18's figures) when the name is none the program knows.
Processor ProcessorNamed(std::string_view name);

/// The processor named by an include file such as "p18f452.inc"; family kUnknown when the
/// file is no processor header.
Processor ProcessorOfHeader(std::string_view file_name);

}  // namespace plindo
