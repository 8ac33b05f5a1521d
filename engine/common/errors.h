#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace plindo {

/// A failure that ends a run: a number, where it came from, and a text for the user; the
/// file and line concerned where they are known ("" and 0 where not).
class PlindoError : public std::runtime_error {
 public:
  PlindoError(int number, std::string source, const std::string& text, std::string file = "",
              int64_t line = 0)
      : std::runtime_error(text),
        number_(number),
        source_(std::move(source)),
        file_(std::move(file)),
        line_(line) {}

  int Number() const { return number_; }
  const std::string& Source() const { return source_; }
  const std::string& File() const { return file_; }
  int64_t Line() const { return line_; }

 private:
  int number_;
  std::string source_;
  std::string file_;
  int64_t line_;
};

/// An index outside a list: a pass produced a position it never should.
class ListError : public PlindoError {
 public:
  ListError() : PlindoError(9, "CLIST", "Subscript out of range") {}
};

/// Macro definitions and "endm" lines that do not pair up; the source is "file:line".
class MacroOrderError : public PlindoError {
 public:
  MacroOrderError(const std::string& file, int64_t line)
      : PlindoError(1, Where(file, line), Where(file, line) + ": Incorrect Macro", file, line) {}

 private:
  static std::string Where(const std::string& file, int64_t line) {
    return file + ":" + std::to_string(line);
  }
};

/// A file that could not be read, created, renamed or written; the text names it.
class FileError : public PlindoError {
 public:
  FileError(const std::string& path, const std::string& text) : PlindoError(0, path, text, path) {}
};

/// A project file that cannot be understood; the text names the file and, where known, the
/// line.
class ProjectError : public PlindoError {
 public:
  ProjectError(const std::string& file, int64_t line, const std::string& text)
      : PlindoError(7, file, Where(file, line) + ": " + text, file, line) {}

 private:
  static std::string Where(const std::string& file, int64_t line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
  }
};

/// A result that would pass one of the program's limits.
class LimitError : public PlindoError {
 public:
  explicit LimitError(const std::string& text) : PlindoError(6, "Plindo", text) {}
};

}  // namespace plindo
