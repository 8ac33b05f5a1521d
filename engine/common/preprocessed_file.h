#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plindo {

/// The lines one reading of a preprocessed (pic-as) file handed out, from its first line to
/// its last, kept so that a later reading of the same file in the same run hands them out
/// again without preprocessing the file and its includes anew.
class PreprocessedFile {
 public:
  struct Line {
    std::size_t start = 0;  // the line as read, in text_
    std::size_t size = 0;
    std::size_t written_start = 0;  // the line as the file writes it, in text_
    std::size_t written_size = 0;
    uint64_t offset = 0;  // where in the file the line starts
  };

  void Add(std::string_view line, std::string_view written, uint64_t offset) {
    lines_.push_back(
        {text_.size(), line.size(), text_.size() + line.size(), written.size(), offset});
    text_ += line;
    text_ += written;
  }
  std::size_t Count() const { return lines_.size(); }
  const Line& At(std::size_t index) const { return lines_[index]; }
  std::string_view Text(const Line& line) const {
    return std::string_view(text_).substr(line.start, line.size);
  }
  std::string_view Written(const Line& line) const {
    return std::string_view(text_).substr(line.written_start, line.written_size);
  }

 private:
  std::string text_;
  std::vector<Line> lines_;
};

}  // namespace plindo
