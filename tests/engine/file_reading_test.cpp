#include "engine/file_reading.h"

#include <gtest/gtest.h>

#include "engine/errors.h"
#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

std::vector<std::string> ReadLines(const std::string& bytes, LineEnds line_ends) {
  TempFolder folder;
  std::string path = folder.Write("f.asm", bytes);
  RealFileSystem files;
  LineReader reader(files, path, line_ends);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> windows;
  std::vector<std::string> posix;
};

class LineReaderTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineReaderTest, SplitsLinesUnderBothConventions) {
  EXPECT_EQ(ReadLines(GetParam().bytes, LineEnds::kWindows), GetParam().windows);
  EXPECT_EQ(ReadLines(GetParam().bytes, LineEnds::kPosix), GetParam().posix);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, LineReaderTest,
    testing::Values(LineCase{"Empty", "", {}, {}}, LineCase{"NoLineEnd", "a", {"a"}, {"a"}},
                    LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
                    LineCase{"LastLineWithoutEnd", "a\r\nb", {"a", "b"}, {"a", "b"}},
                    LineCase{"CrOnly", "a\rb\r", {"a", "b"}, {"a", "b"}},
                    LineCase{"BareLf", "a\nb\n", {"a\nb\n"}, {"a", "b"}},
                    LineCase{"TwoCrsGiveAnEmptyLine", "a\r\rb", {"a", "", "b"}, {"a", "", "b"}},
                    LineCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}, {"a", "", "b"}},
                    LineCase{"LfInsideCrLfFile", "a\r\nb\nc\r\n", {"a", "b\nc"}, {"a", "b", "c"}},
                    LineCase{"EmptyLines", "\r\n\r\n", {"", ""}, {"", ""}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(LineReaderTest, ALineEndingAtTheEdgeOfAReadBufferIsKeptWhole) {
  const std::string first(65535, 'x');
  for (LineEnds line_ends : {LineEnds::kWindows, LineEnds::kPosix}) {
    for (const std::string ending : {"\r\n", "\r"}) {
      EXPECT_EQ(ReadLines(first + ending + "next", line_ends),
                (std::vector<std::string>{first, "next"}));
    }
  }
}

TEST(LineReaderTest, ReadsLinesLongerThanTheBuffer) {
  std::string long_line(3 << 20, 'y');
  EXPECT_EQ(ReadLines(long_line + "\nz", LineEnds::kPosix),
            (std::vector<std::string>{long_line, "z"}));
}

TEST(LineReaderTest, RemembersTheFirstLineEndAndCountsLines) {
  TempFolder folder;
  RealFileSystem files;
  LineReader reader(files, folder.Write("f", "a\r\nb\nc"), LineEnds::kPosix);
  std::string_view line;
  while (reader.Next(line)) {
  }
  EXPECT_EQ(reader.FirstLineEnd(), "\r\n");
  EXPECT_EQ(reader.LineNumber(), 3);
}

TEST(LineReaderTest, AMissingFileRaisesAnErrorNamingIt) {
  TempFolder folder;
  RealFileSystem files;
  try {
    LineReader reader(files, folder / "gone.asm", LineEnds::kPosix);
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("gone.asm"), std::string::npos);
  }
}

}  // namespace
}  // namespace plindo
