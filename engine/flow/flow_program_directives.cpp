// Symbols and the directives that give them values or change how the rest is read.

#include <algorithm>

#include "engine/common/text.h"
#include "engine/flow/define_expansion.h"
#include "engine/flow/flow_program_reader.h"

namespace plindo {

bool ProgramReader::IsDefined(std::string_view name) const {
  return program_.defines.count(name) != 0 || program_.values.count(name) != 0 ||
         undefined_values_.count(std::string(name)) != 0 || macros_.count(name) != 0;
}

SymbolLookup ProgramReader::Symbols() const {
  return {[this](std::string_view name) -> std::optional<int64_t> {
            auto found = program_.values.find(name);
            if (found != program_.values.end()) return found->second;
            auto label = label_addresses_.find(name);
            if (label != label_addresses_.end()) return label->second;
            return std::nullopt;
          },
          [this](std::string_view name) { return IsDefined(name); }};
}

/// The value of an expression, the names of #define put in for as the assembler does; none
/// when it cannot be known, with a warning where the text passes the reader's limits.
std::optional<int64_t> ProgramReader::ValueOf(std::string_view expression, int32_t file,
                                              int32_t number, std::optional<int64_t> here) {
  const auto warn = [&](const std::string& message) {
    WarnOfLine("expression", file, number, message);
  };
  const DefineExpansion expanded = ExpandDefineNames(expression, program_.defines);
  if (!expanded.text) {
    warn("#define " + expanded.too_large + " expands past " +
         std::to_string(kMaxExpandedDefineText) + " bytes; the value is unknown");
    return std::nullopt;
  }
  return EvaluateExpression(*expanded.text, Symbols(), program_.radix, here, warn);
}

void ProgramReader::SetValue(std::string_view name, std::string_view expression, int32_t file,
                             int32_t number) {
  std::optional<int64_t> value = ValueOf(expression, file, number);
  if (value) {
    program_.values[std::string(name)] = *value;
  } else {
    program_.values.erase(std::string(name));
    undefined_values_.insert(std::string(name));
  }
}

/// An address or a count of addresses; none when it cannot be known or lies outside any
/// memory, which would make the places after it pass the range of the numbers.
std::optional<int64_t> ProgramReader::AddressOf(std::string_view expression, const char* what,
                                                int32_t file, int32_t number,
                                                std::optional<int64_t> here) {
  std::optional<int64_t> value = ValueOf(expression, file, number, here);
  if (value && (*value < 0 || *value >= kRelocatableBase)) {
    WarnOfLine("address", file, number,
               std::string(what) + " " + std::string(Trim(expression)) +
                   " lies outside any memory; it is not used");
    return std::nullopt;
  }
  return value;
}

bool ProgramReader::HandleDirective(const SourceLine& split, std::string_view m, int32_t file,
                                    int32_t number) {
  if (in_cblock_) {
    if (m == "endc") {
      in_cblock_ = false;
    } else {
      DefineCblockMembers(split, file, number);
    }
    return true;
  }
  if (m == "define") {
    std::string_view rest = split.operands;
    const std::string_view name = NextWord(rest);
    if (!name.empty()) program_.defines[std::string(name)] = std::string(Trim(rest));
    return true;
  }
  if (m == "undefine") {
    program_.defines.erase(std::string(Trim(split.operands)));
    return true;
  }
  if (m == "include") {
    Include(split.operands, file, number);
    return true;
  }
  if (std::optional<std::string_view> glued = GluedIncludeOperand(split.mnemonic)) {
    Include(*glued, file, number);
    return true;
  }
  if (m == "equ" || m == "set" || m == "=") {
    if (!split.label.empty()) SetValue(split.label, split.operands, file, number);
    return true;
  }
  if (m == "constant" || m == "variable") {
    for (std::string_view item : SplitOperands(split.operands)) {
      const std::size_t equals = item.find('=');
      if (equals == std::string_view::npos) continue;
      SetValue(Trim(item.substr(0, equals)), item.substr(equals + 1), file, number);
    }
    return true;
  }
  if (m == "cblock") {
    in_cblock_ = true;
    cblock_next_ = AddressOf(split.operands, "cblock", file, number).value_or(cblock_next_);
    return true;
  }
  if (m == "list") {
    for (std::string_view item : SplitOperands(split.operands)) {
      const std::string option = ToLowerAscii(item);
      if (option.starts_with("p=")) SetProcessor(option.substr(2), "list p=");
      if (option.starts_with("r=")) SetRadix(option.substr(2));
    }
    return true;
  }
  if (m == "processor") {
    SetProcessor(std::string(Trim(split.operands)), "processor");
    return true;
  }
  if (m == "radix") {
    SetRadix(ToLowerAscii(Trim(split.operands)));
    return true;
  }
  if (m == "org") {
    StartSection(split.operands, true, file, number);
    // A label on the org line names the code placed there.
    if (!split.label.empty()) AddLabel(split.label, file, number);
    return true;
  }
  if (m == "code" || m == "code_pack") {
    StartSection(split.operands, false, file, number);
    return true;
  }
  if (m == "udata" || m == "udata_acs" || m == "udata_ovr" || m == "udata_shr" || m == "idata" ||
      m == "idata_acs" || m == "access_ovr") {
    in_code_ = false;
    return true;
  }
  if (m == "end") {
    // pic-as names the entry point after END.
    if (file_picas_[file] && program_.end_label.empty()) {
      program_.end_label = Trim(split.operands);
    }
    ended_ = true;
    return true;
  }
  if (file_picas_[file] && m == "fncall") {
    const std::vector<std::string_view> names = SplitOperands(split.operands);
    if (names.size() == 2 && !names[0].empty() && !names[1].empty()) {
      program_.declared_calls.push_back(
          {std::string(names[0]), std::string(names[1]), file, number});
    }
    return true;
  }
  if (file_picas_[file] && m == "fnroot") {
    const std::string_view name = Trim(split.operands);
    if (!name.empty()) program_.declared_roots.emplace_back(name);
    return true;
  }
  if (m == "global") {
    for (std::string_view name : SplitOperands(split.operands)) {
      std::vector<int32_t>& modules = program_.globals[std::string(name)];
      if (modules.empty() || modules.back() != module_) modules.push_back(module_);
    }
    return true;
  }
  return false;
}

void ProgramReader::DefineCblockMembers(const SourceLine& split, int32_t file, int32_t number) {
  std::string names(split.label);
  if (!split.mnemonic.empty()) names += " " + std::string(split.mnemonic);
  if (!split.operands.empty()) names += " " + std::string(split.operands);
  for (std::string_view item : SplitOperands(names)) {
    std::string_view rest = item;
    while (!rest.empty()) {
      std::string_view member = NextWord(rest);
      if (member.empty()) break;
      int64_t count = 1;
      if (const std::size_t colon = member.find(':'); colon != std::string_view::npos) {
        count = AddressOf(member.substr(colon + 1), "cblock count", file, number).value_or(1);
        member = member.substr(0, colon);
      }
      if (!member.empty()) program_.values[std::string(member)] = cblock_next_;
      // Both stay below kRelocatableBase, so that the sum cannot pass the range of the numbers.
      cblock_next_ = std::min(cblock_next_ + count, kRelocatableBase);
    }
  }
}

void ProgramReader::SetProcessor(const std::string& name, const std::string& source) {
  if (!program_.processor.name.empty()) return;
  Processor processor = ProcessorNamed(name);
  if (processor.family == ProcessorFamily::kUnknown) return;
  program_.processor = processor;
  program_.processor_source = source + name;
  program_.values[processor.symbol] = 1;
}

void ProgramReader::SetRadix(const std::string& radix) {
  if (radix.starts_with("dec")) program_.radix = 10;
  if (radix.starts_with("hex")) program_.radix = 16;
  if (radix.starts_with("oct")) program_.radix = 8;
}

}  // namespace plindo
