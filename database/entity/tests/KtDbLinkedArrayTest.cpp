/*
 * Checks a paged list of object ids: how pages fill, split, empty and go away, and what remains
 * when the heap refuses a page. The constructor argument is the number of entries a page holds,
 * kept small so that page borders come up after a few entries. Helpers turn small integers into
 * ids and back and copy the list into one vector per page, so an expected layout can be written as
 * a literal.
 */
#include "KtDbLinkedArray.h"

#include "KtDbObjectId.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using IdList = KtDbLinkedArray<KtDbObjectId, KtDbMemoryAllocator>;

// Ids are only compared here, never opened.
KtDbObjectId fakeId(int n)
{
    // The factor 16 spaces the made-up addresses like aligned blocks, and number divides by it
    // again. An n of 0 would give the null id, so the tests count from 1.
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(static_cast<std::uintptr_t>(n) * 16));
}

int number(const KtDbObjectId &id)
{
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(static_cast<KtDbStub *>(id)) / 16);
}

// The entries page by page.
std::vector<std::vector<int>> pages(const IdList &list)
{
    std::vector<std::vector<int>> out;
    // Follows the links from the first page, so a page that is kept but empty appears as an empty
    // vector.
    for (IdList::Page *page = list.firstPage(); page; page = page->m_pNext) {
        std::vector<int> entries;
        for (std::uint32_t i = 0; i < page->m_used; ++i)
            entries.push_back(number(page->entries()[i]));
        out.push_back(entries);
    }
    return out;
}

void fill(IdList &list, int from, int to)
{
    // Both ends are included.
    for (int n = from; n <= to; ++n)
        list.append(fakeId(n));
}

using Pages = std::vector<std::vector<int>>;

} // namespace

TEST(KtDbLinkedArray, AppendAndRemoveLastFreePages)
{
    IdList list(8);
    EXPECT_EQ(list.begin(), IdList::Position());
    // Removing from an empty list gives the null id, whereas remove at a position throws.
    EXPECT_EQ(list.removeLast(), KtDbObjectId());
    fill(list, 1, 9);
    EXPECT_EQ(list.pageCount(), 2);
    EXPECT_EQ(pages(list), (Pages{{1, 2, 3, 4, 5, 6, 7, 8}, {9}}));
    // The 9 was alone on the second page, so that page is freed, and the last page and its forward
    // link must be set back.
    EXPECT_EQ(number(list.removeLast()), 9);
    EXPECT_EQ(list.pageCount(), 1);
    EXPECT_EQ(list.count(), 8);
    EXPECT_EQ(list.lastPage(), list.firstPage());
    EXPECT_EQ(list.lastPage()->m_pNext, nullptr);
}

TEST(KtDbLinkedArray, InsertIntoFullPage)
{
    // Inserting at index 3 of a full page moves the three entries before it together with the new
    // one, a group of four. After 4 entries it fits on the previous page, as 4 + 4 = 8; after 5 it
    // would need 9 places, so it gets a page of its own in between.
    struct Case
    {
        const char *name;
        int before; // entries on the page in front of the full one
        int index;
        Pages expected;
    };

    // The full page holds 101..108; the new entry is 50.
    const Case cases[] = {
            {"previous page has room",
             4,
             3,
             {{1, 2, 3, 4, 101, 102, 103, 50}, {104, 105, 106, 107, 108}}},
            {"previous page too full",
             5,
             3,
             {{1, 2, 3, 4, 5}, {101, 102, 103, 50}, {104, 105, 106, 107, 108}}},
            {"no previous page, index 0", 0, 0, {{50}, {101, 102, 103, 104, 105, 106, 107, 108}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IdList list(8);
        fill(list, 1, c.before);
        if (c.before > 0)
            list.insertPage(list.lastPage());
        fill(list, 101, 108);
        // The page inserted above, when there are entries in front, keeps 101 from joining them,
        // so the eight entries fill exactly this page.
        IdList::Page *full = list.lastPage();
        ASSERT_EQ(full->m_used, 8u);
        const IdList::Position at =
                list.insert(IdList::Position{full, std::uint32_t(c.index)}, fakeId(50));
        // The returned position must follow the new entry, even when it ended up on another page
        // than the one asked for.
        EXPECT_EQ(number(list.at(at)), 50);
        EXPECT_EQ(pages(list), c.expected);
        EXPECT_EQ(list.count(), c.before + 9);
        EXPECT_EQ(list.pageCount(), static_cast<int>(c.expected.size()));
    }
}

TEST(KtDbLinkedArray, InsertWithRoomAndPastTheEnd)
{
    IdList list(4);
    fill(list, 1, 3);
    IdList::Position at = list.insert(IdList::Position{list.firstPage(), 1}, fakeId(9));
    EXPECT_EQ(at.index, 1u);
    EXPECT_EQ(pages(list), (Pages{{1, 9, 2, 3}}));
    // The only page is full by now, so inserting at the end opens a new one and returns its index
    // 0.
    at = list.insert(list.end(), fakeId(7));
    EXPECT_EQ(pages(list), (Pages{{1, 9, 2, 3}, {7}}));
    EXPECT_EQ(at, (IdList::Position{list.lastPage(), 0}));
    // A default position names no page and is still accepted by insert, although remove refuses
    // it.
    at = list.insert(IdList::Position{}, fakeId(8));
    EXPECT_EQ(number(list.at(at)), 8);
}

TEST(KtDbLinkedArray, FindAndRemove)
{
    IdList list(2);
    fill(list, 1, 5);
    ASSERT_EQ(pages(list), (Pages{{1, 2}, {3, 4}, {5}}));
    IdList::Position at = list.find(fakeId(4));
    EXPECT_EQ(at, (IdList::Position{list.firstPage()->m_pNext, 1}));
    // An id that is not found gives the end position, so a result must be compared with it before
    // use.
    EXPECT_EQ(list.find(fakeId(99)), list.end());

    // Entry 4 moves up within its page. Nothing is pulled over from the next page, so pages may
    // stay partly filled.
    EXPECT_EQ(number(list.remove(list.find(fakeId(3)))), 3);
    EXPECT_EQ(pages(list), (Pages{{1, 2}, {4}, {5}}));
    // The only entry of a middle page: the page goes and its neighbours are joined.
    EXPECT_EQ(number(list.remove(list.find(fakeId(4)))), 4);
    EXPECT_EQ(pages(list), (Pages{{1, 2}, {5}}));
    // The backward link is checked as well, since pages only follows the forward ones.
    EXPECT_EQ(list.firstPage()->m_pNext->m_pPrev, list.firstPage());
    // The last entry goes as by removeLast.
    EXPECT_EQ(number(list.remove(list.find(fakeId(5)))), 5);
    EXPECT_EQ(list.pageCount(), 1);

    // Errors are thrown as wide string pointers, so they have to be caught by that type.
    EXPECT_THROW(list.remove(list.end()), const wchar_t *);
    EXPECT_THROW(list.remove(IdList::Position{}), const wchar_t *);
    IdList empty(8);
    EXPECT_EQ(empty.find(fakeId(1)), IdList::Position());
    EXPECT_THROW(empty.remove(empty.begin()), const wchar_t *);
    try {
        empty.remove(empty.begin());
    } catch (const wchar_t *text) {
        EXPECT_STREQ(text, L"eInvalidIndex");
    }
}

TEST(KtDbLinkedArray, ResizeKeepsEmptiedPages)
{
    IdList list(8);
    // 20 entries fill pages of 8, 8 and 4.
    list.resize(20);
    EXPECT_EQ(list.count(), 20);
    EXPECT_EQ(list.pageCount(), 3);
    std::vector<std::uint32_t> used;
    for (IdList::Page *page = list.firstPage(); page; page = page->m_pNext)
        used.push_back(page->m_used);
    EXPECT_EQ(used, (std::vector<std::uint32_t>{8, 8, 4}));

    list.resize(5);
    used.clear();
    for (IdList::Page *page = list.firstPage(); page; page = page->m_pNext)
        used.push_back(page->m_used);
    EXPECT_EQ(used, (std::vector<std::uint32_t>{5, 0, 0}));
    EXPECT_EQ(list.pageCount(), 3);
    // The last page is the last one in use, not the end of the chain: two empty pages still hang
    // behind it.
    EXPECT_EQ(list.lastPage(), list.firstPage());

    // Growing again reuses the kept pages before linking new ones.
    list.resize(17);
    // 17 = 8 + 8 + 1 fits on the three pages already there.
    EXPECT_EQ(list.pageCount(), 3);
    EXPECT_EQ(list.lastPage()->m_used, 1u);
    // Removing the last entry frees its page but keeps the chain behind it.
    (void)list.removeLast();
    EXPECT_EQ(list.pageCount(), 2);
    EXPECT_EQ(list.count(), 16);
    // The 16 entries left fill both pages, so this append needs a page again.
    list.append(fakeId(3));
    EXPECT_EQ(list.count(), 17);
    list.clear();
    EXPECT_EQ(list.firstPage(), nullptr);
    EXPECT_EQ(list.pageCount(), 0);
    EXPECT_THROW(list.resize(-1), const wchar_t *);
}

namespace {

// A heap that refuses once its budget is used up.
struct TightAllocator
{
    // Static because the list takes its allocator as a type and has no object to ask. It counts
    // blocks, not bytes.
    static int budget;

    static void *allocate(std::size_t size)
    {
        // Refuses with null and does not throw; the exception the test catches comes from the
        // list.
        if (budget <= 0)
            return nullptr;
        --budget;
        return KtDbMemoryAllocator::allocate(size);
    }

    // Freeing a block gives nothing back to the budget.
    static void deallocate(void *block) { KtDbMemoryAllocator::deallocate(block); }
};

// Starts at 0, so a test has to set a budget before its first append.
int TightAllocator::budget = 0;

} // namespace

TEST(KtDbLinkedArray, RefusedPageLeavesTheListUnchanged)
{
    // Two blocks are two pages of two entries, enough for four appends. The fifth needs a third
    // page and is refused.
    TightAllocator::budget = 2;
    KtDbLinkedArray<KtDbObjectId, TightAllocator> list(2);
    for (int n = 1; n <= 4; ++n)
        list.append(fakeId(n));
    try {
        list.append(fakeId(5));
        FAIL() << "no exception";
    } catch (const wchar_t *text) {
        EXPECT_STREQ(text, L"Tavo::eOutOfMemory");
    }
    EXPECT_EQ(list.count(), 4);
    // Nine entries need five pages, three more than there are. One is granted before the refusal,
    // and the count of 2 below shows that it does not stay in the list.
    TightAllocator::budget = 1;
    EXPECT_THROW(list.resize(9), const wchar_t *);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.pageCount(), 2);
}
