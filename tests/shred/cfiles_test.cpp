/*
 * Checks a list of cFile entries kept under their path keys: Add appends an entry and returns it,
 * Item finds one by key or by 1-based position, and both lookups reach the same stored entry. A
 * duplicate key throws DuplicateKeyError and leaves the list as it was, while a missing key, a
 * position of 0 or past Count, and Remove of an absent key throw NotFoundError. Keys match byte
 * for byte, iteration keeps insertion order through removals, and an entry keeps its key after its
 * file is renamed.
 */
#include "shred/list/cfiles.h"
#include "shred/system/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessivane;

namespace {

// Lists File() of each entry in iteration order; it equals the key unless setFile changed it.
std::vector<std::string> keys(const cFiles& list)
{
    std::vector<std::string> out;
    for (const cFile& f : list)
        out.push_back(f.File());
    return out;
}

} // namespace

TEST(cFiles, KeepsInsertionOrderAndSharesEntries)
{
    cFiles list;
    list.Add("/t/c", true, false);
    list.Add("/t/a", true, true);
    list.Add("/t/b", false, false);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(keys(list), (std::vector<std::string>{"/t/c", "/t/a", "/t/b"}));
    // Positions start at 1: position 2 is the second entry added, "/t/a"; equal addresses show
    // both lookups return the one stored entry.
    EXPECT_EQ(&list.Item(2), &list.Item("/t/a"));
    EXPECT_TRUE(list.Item("/t/a").IsFolder());
    EXPECT_FALSE(list.Item(3).Delete());

    list.Item("/t/c").setDelete(false);
    // The change made through Item shows through the iterator, so neither gives a copy.
    EXPECT_FALSE(list.begin()->Delete());
}

TEST(cFiles, DuplicateKeyIsRefusedAndFirstEntryStays)
{
    cFiles list;
    list.Add("/t/a", true, true);
    list.Add("/t/b", true, false);
    // After the refusal the count stays at 2, and the first "/t/a" keeps both of its flags.
    EXPECT_THROW(list.Add("/t/a", false, false), DuplicateKeyError);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Item(1).File(), "/t/a");
    EXPECT_TRUE(list.Item(1).Delete());
    EXPECT_TRUE(list.Item(1).IsFolder());
}

TEST(cFiles, KeysCompareExactly)
{
    // Two files whose names differ only in case are two files here.
    cFiles list;
    list.Add("/t/A.TXT", true, false);
    EXPECT_NO_THROW(list.Add("/t/a.txt", true, false));
    EXPECT_EQ(list.Count(), 2u);
    // A lookup must match exactly: a difference in case or a trailing slash finds nothing.
    EXPECT_THROW(list.Item("/t/a.TXT"), NotFoundError);
    EXPECT_THROW(list.Item("/t/a.txt/"), NotFoundError);
}

TEST(cFiles, MissingKeyOrPositionIsNotFound)
{
    cFiles list;
    list.Add("/t/a", true, false);
    EXPECT_THROW(list.Item("/t/x"), NotFoundError);
    // Position 0 is below the first position, and 2 is past the only entry.
    EXPECT_THROW(list.Item(std::size_t{0}), NotFoundError);
    EXPECT_THROW(list.Item(std::size_t{2}), NotFoundError);
    EXPECT_THROW(list.Remove("/t/x"), NotFoundError);
    EXPECT_FALSE(list.Contains("/t/x"));
}

TEST(cFiles, RemoveKeepsTheRestFindableAndOrdered)
{
    cFiles list;
    std::vector<std::string> expected;
    for (int i = 0; i < 500; ++i) {
        list.Add("/t/" + std::to_string(i), true, false);
        expected.push_back("/t/" + std::to_string(i));
    }
    // Removes every third key, 0, 3 … 498 (167 keys), leaving 333; Remove(1) then takes the first
    // of those, "/t/1".
    for (int i = 0; i < 500; i += 3) {
        list.Remove("/t/" + std::to_string(i));
        std::erase(expected, "/t/" + std::to_string(i));
    }
    list.Remove(std::size_t{1});
    expected.erase(expected.begin());
    EXPECT_EQ(keys(list), expected);
    for (const std::string& k : expected)
        EXPECT_EQ(list.Item(k).File(), k);
    // Removing a key frees it for a new Add.
    EXPECT_NO_THROW(list.Add("/t/0", true, false)); // a removed key can come back
}

TEST(cFiles, ChangedFileKeepsItsKey)
{
    cFiles list;
    cFile& entry = list.Add("/t/a", true, false);
    entry.setFile("/t/renamed");
    // setFile changes only what File returns; the entry stays under "/t/a", and that key is still
    // taken.
    EXPECT_EQ(list.Item("/t/a").File(), "/t/renamed");
    EXPECT_THROW(list.Add("/t/a", true, false), DuplicateKeyError);
}
