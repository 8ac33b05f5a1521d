#pragma once

#include <stdexcept>
#include <string>

namespace plindo {

/// A failure that ends a run: a number, where it came from, and a text for the user.
class PlindoError : public std::runtime_error {
 public:
  PlindoError(int number, std::string source, const std::string& text)
      : std::runtime_error(text), number_(number), source_(std::move(source)) {}

  int Number() const { return number_; }
  const std::string& Source() const { return source_; }

 private:
  int number_;
  std::string source_;
};

/// An index outside a list: a pass produced a position it never should.
class ListError : public PlindoError {
 public:
  ListError() : PlindoError(9, "CLIST", "Subscript out of range") {}
};

/// Macro definitions and "endm" lines that do not pair up; the source is "file:line".
class MacroOrderError : public PlindoError {
 public:
  explicit MacroOrderError(const std::string& where)
      : PlindoError(1, where, where + ": Incorrect Macro") {}
};

/// A file that could not be read, created, renamed or written; the text names it.
class FileError : public PlindoError {
 public:
  FileError(const std::string& path, const std::string& text) : PlindoError(0, path, text) {}
};

/// A result that would pass one of the program's limits.
class LimitError : public PlindoError {
 public:
  explicit LimitError(const std::string& text) : PlindoError(6, "Plindo", text) {}
};

}  // namespace plindo
