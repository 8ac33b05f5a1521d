#include "engine/common/text_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plindo {
namespace {

TEST(TextStoreTest, KeptPiecesStayWhateverIsKeptAfterThem) {
  TextStore store;
  std::vector<std::string> originals;
  std::vector<std::string_view> kept;
  // Short pieces fill several blocks; long ones get blocks of their own in between.
  for (int i = 0; i < 20000; ++i) {
    originals.push_back(i % 1000 == 0 ? std::string(100000, static_cast<char>('a' + i % 26))
                                      : "label" + std::to_string(i));
    kept.push_back(store.Keep(originals.back()));
  }
  for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i], originals[i]) << i;
  EXPECT_TRUE(store.Keep("").empty());
}

}  // namespace
}  // namespace plindo
