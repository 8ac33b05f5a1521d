#include "engine/common/file_reading.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "engine/common/errors.h"
#include "tests/support/temp_folder.h"

namespace plindo {
namespace {

std::vector<std::string> ReadLines(const std::string& bytes) {
  TempFolder folder;
  std::string path = folder.Write("f.asm", bytes);
  RealFileSystem files;
  LineReader reader(files, path);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

class LineReaderTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineReaderTest, SplitsLinesAtLfCrLfAndCr) {
  EXPECT_EQ(ReadLines(GetParam().bytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, LineReaderTest,
    testing::Values(LineCase{"Empty", "", {}}, LineCase{"NoLineEnd", "a", {"a"}},
                    LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                    LineCase{"LastLineWithoutEnd", "a\r\nb", {"a", "b"}},
                    LineCase{"CrOnly", "a\rb\r", {"a", "b"}},
                    LineCase{"BareLf", "a\nb\n", {"a", "b"}},
                    LineCase{"TwoCrsGiveAnEmptyLine", "a\r\rb", {"a", "", "b"}},
                    LineCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
                    LineCase{"LfInsideCrLfFile", "a\r\nb\nc\r\n", {"a", "b", "c"}},
                    LineCase{"EmptyLines", "\r\n\r\n", {"", ""}},
                    // A byte-order mark is not part of the first line; elsewhere it is text.
                    LineCase{"ByteOrderMark", "\xEF\xBB\xBFmainline\n", {"mainline"}},
                    LineCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", {}},
                    LineCase{"ByteOrderMarkLater", "a\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(LineReaderTest, ALineEndingAtTheEdgeOfAReadBufferIsKeptWhole) {
  const std::string first(65535, 'x');
  for (const std::string ending : {"\r\n", "\r", "\n"}) {
    EXPECT_EQ(ReadLines(first + ending + "next"), (std::vector<std::string>{first, "next"}));
  }
}

TEST(LineReaderTest, ReadsLinesLongerThanTheBuffer) {
  std::string long_line(3 << 20, 'y');
  EXPECT_EQ(ReadLines(long_line + "\nz"), (std::vector<std::string>{long_line, "z"}));
}

TEST(LineReaderTest, RemembersTheFirstLineEndAndWhereTheLineStarts) {
  TempFolder folder;
  RealFileSystem files;
  LineReader reader(files, folder.Write("f", "a\r\nb\nc"));
  std::string_view line;
  while (reader.Next(line)) {
  }
  EXPECT_EQ(reader.FirstLineEnd(), "\r\n");
  EXPECT_EQ(reader.LineOffset(), 5u);
}

TEST(LineReaderTest, AMissingFileRaisesAnErrorNamingIt) {
  TempFolder folder;
  RealFileSystem files;
  try {
    LineReader reader(files, folder / "gone.asm");
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("gone.asm"), std::string::npos);
  }
}

bool HoldsPair(std::string_view line) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const char a = static_cast<char>(line[i] | 0x20), b = static_cast<char>(line[i + 1] | 0x20);
    if ((a == 'c' && b == 'r') || (a == 'd' && b == 'm')) return true;
  }
  return false;
}

// Lines of every length and line end, watched words in any case, some across the edges of
// the read pieces: NextWatched gives the lines Next gives, in order, passing over only lines
// without a watched pair.
TEST(LineReaderTest, NextWatchedPassesOverOnlyLinesWithoutAWatchedPair) {
  const char* const words[] = {"movlw", "MACRO", "endm", "EnDm", "call", "cr", "x"};
  const char* const ends[] = {"\r\n", "\n", "\r", "\r\r\n"};
  std::string bytes;
  uint32_t seed = 7;
  auto random = [&seed](uint32_t n) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 16) % n;
  };
  while (bytes.size() < 300000) {
    std::string line(random(90), ' ');
    for (int k = random(4); k > 0; --k) line += words[random(7)] + std::string(" ");
    bytes += line + ends[random(4)];
  }
  TempFolder folder;
  const std::string path = folder.Write("f.asm", bytes);
  RealFileSystem files;
  {
    LineReader all(files, path);
    LineReader watched(files, path, {{'c', 'r'}, {'d', 'm'}});
    std::string_view line, seen;
    bool more = watched.NextWatched(seen);
    while (all.Next(line)) {
      if (more && all.LineOffset() == watched.LineOffset()) {
        EXPECT_EQ(line, seen);
        more = watched.NextWatched(seen);
      } else {
        ASSERT_FALSE(HoldsPair(line)) << "passed over at " << all.LineOffset();
      }
    }
    EXPECT_FALSE(more);
  }
}

}  // namespace
}  // namespace plindo
