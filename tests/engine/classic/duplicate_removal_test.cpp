/*
 * RemoveDuplicates keeps the first copy of each item in its place; the comparison is
 * case-sensitive, so "foo" and "FOO" both stay, and an empty string counts as a value like any
 * other.
 */
#include "engine/classic/duplicate_removal.h"

#include <gtest/gtest.h>

namespace plindo {
namespace {

TEST(RemoveDuplicatesTest, KeepsFirstOccurrencesInOrder) {
  struct Case {
    std::vector<std::string> before;
    std::vector<std::string> after;
  };
  for (const Case& c : std::vector<Case>{{{}, {}},
                                         {{"a"}, {"a"}},
                                         {{"a", "b", "a", "c", "b"}, {"a", "b", "c"}},
                                         {{"a", "a", "a"}, {"a"}},
                                         {{"foo", "FOO"}, {"foo", "FOO"}},
                                         {{"", "x", ""}, {"", "x"}}}) {
    CList list;
    list.Assign(c.before);
    RemoveDuplicates(list);
    EXPECT_EQ(list.Items(), c.after);
  }
}

}  // namespace
}  // namespace plindo
