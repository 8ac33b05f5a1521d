/*
 * Tests SubCallLists, which keeps one call list for each label added. Append adds a name to the
 * list at its start index and to every later list. RemoveDuplicates keeps the first occurrence
 * within one list. An index out of range or a start that moves back throws ListError.
 */
#include "engine/classic/sub_call_lists.h"

#include <gtest/gtest.h>

#include "engine/common/errors.h"

namespace plindo {
namespace {

using Items = std::vector<std::string>;

TEST(SubCallListsTest, CallsGoToTheOpenLabelAndEveryLabelAfterIt) {
  SubCallLists lists;
  lists.Add();  // sub1
  lists.Append(0, "a");
  lists.Add();  // mid
  lists.Append(0, "b");
  lists.Append(0, "a");
  lists.Add();  // sub2 starts a new subroutine
  lists.Append(2, "c");
  EXPECT_EQ(lists.Item(0).Items(), (Items{"a", "b", "a"}));
  EXPECT_EQ(lists.Item(1).Items(), (Items{"b", "a"}));
  // sub2's start of 2 keeps c out of lists 0 and 1.
  EXPECT_EQ(lists.Item(2).Items(), (Items{"c"}));
  lists.RemoveDuplicates(0);
  EXPECT_EQ(lists.Item(0).Items(), (Items{"a", "b"}));
  // Duplicate removal touches only list 0.
  EXPECT_EQ(lists.Item(1).Items(), (Items{"b", "a"}));
}

TEST(SubCallListsTest, AnIndexOutsideTheListsOrAStartMovingBackIsAnError) {
  SubCallLists lists;
  lists.Add();
  lists.Add();
  lists.Append(1, "x");
  EXPECT_THROW(lists.Item(2), ListError);
  EXPECT_THROW(lists.RemoveDuplicates(-1), ListError);
  // The start had already reached 1, so going back to 0 is refused.
  EXPECT_THROW(lists.Append(0, "y"), ListError);
}

TEST(SubCallListsTest, ARoutineWithManyLabelsAndManyCallsAfterThem) {
  SubCallLists lists;
  for (int i = 0; i < 5000; ++i) lists.Add();
  for (int i = 0; i < 5000; ++i) lists.Append(0, "r" + std::to_string(i));
  EXPECT_EQ(lists.Item(0).Count(), 5000);
  // All 5000 appends start at 0, so they reach list 4999 as well. List takes a zero-based
  // position, so position 4999 is the 5000th name.
  EXPECT_EQ(lists.Item(4999).List(4999), "r4999");
}

}  // namespace
}  // namespace plindo
