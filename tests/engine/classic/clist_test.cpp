/*
 * Tests CList, CLists and WorkingList: inserting at an index or appending, CRLF joining, error 9
 * from source "CLIST" on a bad index with the list left unchanged, references that stay valid as
 * lists grow, and WorkingList's empty entries out of range, tags that move with their entries and
 * counts past 32767.
 */
#include "engine/classic/clist.h"

#include <gtest/gtest.h>

#include "engine/common/errors.h"
#include "engine/common/working_list.h"

namespace plindo {
namespace {

CList ListOf(std::initializer_list<std::string> items) {
  CList list;
  for (const std::string& item : items) list.Add(item);
  return list;
}

TEST(CListTest, AddAtIndexInsertsAndAtCountAppends) {
  CList list = ListOf({"a", "b"});
  // Inserting at 0 gives three items, so index 3 equals Count and appends: x, a, b, y.
  list.Add("x", 0);
  list.Add("y", 3);
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"x", "a", "b", "y"}));
}

TEST(CListTest, RemovingTheOnlyItemLeavesAnEmptyListThatAddsAtZero) {
  CList list = ListOf({"a"});
  list.Remove(0);
  EXPECT_EQ(list.Count(), 0);
  list.Add("b");
  EXPECT_EQ(list.List(0), "b");
}

TEST(CListTest, GetListEndsEveryItemWithCrLf) {
  EXPECT_EQ(ListOf({"a", "b"}).GetList(), "a\r\nb\r\n");
  EXPECT_EQ(CList().GetList(), "");
}

// With two items, index 2 is out of range for reading and writing; Add accepts at most Count, so 3
// fails too.
TEST(CListTest, BadIndexRaisesError9AndLeavesTheListAlone) {
  CList list = ListOf({"a", "b"});
  try {
    list.List(2);
    FAIL() << "no error";
  } catch (const ListError& error) {
    EXPECT_EQ(error.Number(), 9);
    EXPECT_EQ(error.Source(), "CLIST");
    EXPECT_STREQ(error.what(), "Subscript out of range");
  }
  EXPECT_THROW(list.Remove(-1), ListError);
  EXPECT_THROW(list.SetList(2, "z"), ListError);
  EXPECT_THROW(list.Add("z", 3), ListError);
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"a", "b"}));
}

TEST(CListsTest, ItemIsTheStoredList) {
  CLists lists;
  lists.Add("");
  lists.Item(0).Add("x");
  EXPECT_EQ(lists.Item(0).Count(), 1);
  EXPECT_THROW(lists.Item(1), ListError);
}

// The reference from the first Add must still reach the stored list after 1000 more are added.
TEST(CListsTest, ListsAddedEarlierStayReachableThroughReferences) {
  CLists lists;
  CList& first = lists.Add("");
  for (int i = 0; i < 1000; ++i) lists.Add("");
  first.Add("kept");
  EXPECT_EQ(lists.Item(0).List(0), "kept");
}

TEST(WorkingListTest, EntryPastTheEndIsEmpty) {
  WorkingList list;
  list.Add("a");
  list.Add("b");
  EXPECT_EQ(list.Entry(2), "");
  EXPECT_EQ(list.Entry(-1), "");
}

TEST(WorkingListTest, InsertKeepsTagsWithTheirEntriesAndTracksTheNewIndex) {
  WorkingList list;
  list.Add("a");
  list.SetTag(0, 5);
  list.Add("b", 0);
  EXPECT_EQ(list.NewIndex(), 0);
  EXPECT_EQ(list.Entry(1), "a");
  EXPECT_EQ(list.Tag(1), 5);
  EXPECT_EQ(list.Tag(0), 0);
}

// 40000 is above 32767, the largest signed 16-bit value.
TEST(WorkingListTest, HoldsMoreThan32767Entries) {
  WorkingList list;
  for (int i = 0; i < 40000; ++i) list.Add(std::to_string(i));
  EXPECT_EQ(list.Count(), 40000);
  EXPECT_EQ(list.Entry(39999), "39999");
}

}  // namespace
}  // namespace plindo
