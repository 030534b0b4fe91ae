// The paged section stream: pages stored as they fill, pages loaded when a read reaches them,
// the final flush, and the limits of positions and reads.
#include "PvDwgPageMemBuf.h"

#include "PvDwgR21PagedMemStreamBuf.h"
#include "PvException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Keeps stored pages in a map by index and loads them back from it; pages it does not hold read
// as zeros.
class FakePagedStream : public PvDwgPageMemBuf
{
public:
    explicit FakePagedStream(std::uint32_t pageSize) : PvDwgPageMemBuf(pageSize) {}

    void openW()
    {
        m_length = 0;
        m_curPage = m_pages.length();
        seekNextPage(true, m_pageSize);
    }

    // A stream over the stored pages of another, as a reader would list them.
    void listPages(const FakePagedStream &written, std::uint64_t length)
    {
        stored = written.stored;
        for (std::uint64_t at = 0; at < length; at += m_pageSize) {
            auto *page = new Page;
            page->setDataOffset(at);
            page->setDataSize(m_pageSize);
            page->setPageId(stored.count(int(at / m_pageSize)) ? 1 : 0);
            m_pages.push_back(page);
        }
        m_length = length;
        rewind();
    }

    void putPage() override
    {
        Page *page = currentPage();
        const int index = m_curPage;
        stored[index].assign(page->data(), page->data() + m_pageSize);
        page->setPageId(std::uint64_t(index) + 1);
        page->setComprSize(m_pageSize);
        page->freeData();
        ++m_curPage;
    }

    void getPage() override
    {
        Page *page = currentPage();
        page->allocData(m_pageSize);
        std::memset(page->data(), 0, m_pageSize);
        auto found = stored.find(m_curPage);
        if (found != stored.end())
            std::memcpy(page->data(), found->second.data(), m_pageSize);
        page->setReloadable(reloadable && reloadable(m_curPage));
        ++loads;
    }

    int heldPages() const
    {
        int held = 0;
        for (int i = 0; i < pageCount(); ++i)
            held += page(i)->data() != nullptr;
        return held;
    }

    std::map<int, std::vector<unsigned char>> stored;
    int loads = 0;
    // Which pages load as the file holds them, to be let go and loaded again; none when unset.
    bool (*reloadable)(int index) = nullptr;
};

std::vector<unsigned char> pattern(std::size_t count)
{
    std::vector<unsigned char> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(i * 7 + 3);
    return out;
}

TEST(PvDwgPageMemBuf, PagesAreStoredAsTheyFillAndTheLastOneAtTheFlush)
{
    struct Case
    {
        const char *what;
        std::size_t length;
        std::size_t zeroFrom; // bytes from here on are 0
        std::size_t storedPages;
    };

    const Case cases[] = {{"exactly one page", 16, 16, 1},
                          {"one byte more", 17, 17, 2},
                          {"a last page of zeros", 16 + 5, 16, 1},
                          {"nothing", 0, 0, 0},
                          {"many pages in one write", 16 * 5 + 3, 16 * 5 + 3, 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakePagedStream out(16);
        out.openW();
        std::vector<unsigned char> bytes = pattern(c.length);
        std::fill(bytes.begin() + std::ptrdiff_t(c.zeroFrom), bytes.end(), 0);
        // In pieces that cross page boundaries.
        for (std::size_t at = 0; at < bytes.size(); at += 7)
            out.writeBytes(bytes.data() + at,
                           std::uint32_t(std::min<std::size_t>(7, c.length - at)));
        EXPECT_EQ(out.length(), c.length);
        EXPECT_EQ(out.tell(), c.length);
        out.truncate();
        EXPECT_EQ(out.length(), c.length);
        EXPECT_EQ(out.stored.size(), c.storedPages);

        FakePagedStream in(16);
        in.listPages(out, c.length);
        std::vector<unsigned char> back(c.length, 0xEE);
        if (c.length != 0)
            in.readBytes(back.data(), std::uint32_t(c.length));
        EXPECT_EQ(back, bytes);
        EXPECT_EQ(in.tell(), c.length);
    }
}

TEST(PvDwgPageMemBuf, ReadsLoadEachPageOnceAndStopAtTheLength)
{
    FakePagedStream out(16);
    out.openW();
    const std::vector<unsigned char> bytes = pattern(40);
    out.writeBytes(bytes.data(), 40);
    out.truncate();

    FakePagedStream in(16);
    in.listPages(out, 40);
    EXPECT_EQ(in.pageCount(), 3);
    EXPECT_EQ(in.loads, 0);
    // Only the page that a read reaches is loaded.
    EXPECT_EQ(in.getByte(20), bytes[20]);
    EXPECT_EQ(in.loads, 1);
    EXPECT_EQ(in.tell(), 0u);
    in.seek(15, PvIO::eSeekBegin);
    EXPECT_EQ(in.readByte(), bytes[15]);
    EXPECT_EQ(in.readByte(), bytes[16]);
    EXPECT_EQ(in.loads, 2);
    in.seek(2, PvIO::eSeekForward);
    EXPECT_EQ(in.tell(), 19u);
    EXPECT_EQ(in.readByte(), bytes[19]);
    EXPECT_EQ(in.loads, 2);

    // Past the length: nothing is read and the destination stays.
    in.seek(38, PvIO::eSeekBegin);
    unsigned char three[3] = {9, 9, 9};
    in.readBytes(three, 3);
    EXPECT_EQ(three[0], 9);
    EXPECT_EQ(in.tell(), 38u);
    in.readBytes(three, 2);
    EXPECT_EQ(three[1], bytes[39]);
    EXPECT_EQ(in.tell(), 40u);
    EXPECT_EQ(in.readByte(), 0);
    EXPECT_THROW(in.seek(41, PvIO::eSeekBegin), PvException);
    EXPECT_THROW(in.seek(1, PvIO::eSeekForward), PvException);
    EXPECT_EQ(in.seek(5, PvIO::eSeekEnd), 35u);
    EXPECT_EQ(in.readByte(), bytes[35]);
    in.rewind();
    EXPECT_EQ(in.tell(), 0u);
    EXPECT_EQ(in.currentPageIndex(), 0);
}

TEST(PvDwgPageMemBuf, BytesOfThePageBeingWrittenCanBeSetButStoredOnesCannot)
{
    FakePagedStream out(16);
    out.openW();
    const std::vector<unsigned char> bytes = pattern(20);
    out.writeBytes(bytes.data(), 20);
    // The second page is still in memory: a size patched into it reaches the file.
    const unsigned char patch[2] = {0xAB, 0xCD};
    out.setBytes(17, patch, 2);
    EXPECT_EQ(out.tell(), 20u);
    EXPECT_EQ(out.length(), 20u);
    // The first page went to the file when it filled.
    EXPECT_THROW(out.setBytes(3, patch, 2), PvException);
    EXPECT_EQ(out.tell(), 20u);
    out.seek(0, PvIO::eSeekEnd);
    out.truncate();

    std::vector<unsigned char> expected = bytes;
    expected[17] = 0xAB;
    expected[18] = 0xCD;
    FakePagedStream in(16);
    in.listPages(out, 20);
    std::vector<unsigned char> back(20);
    in.readBytes(back.data(), 20);
    EXPECT_EQ(back, expected);
}

// A write inside the page being written grows its data size (and tells the page layout moved)
// only past the bytes it holds, and ends the page's reloadable mark; rewriting bytes inside it
// keeps the size.
TEST(PvDwgPageMemBuf, WritesInsideAPageGrowItsDataOnlyPastItsEnd)
{
    FakePagedStream out(16);
    out.openW();
    const std::vector<unsigned char> bytes = pattern(10);
    out.writeBytes(bytes.data(), 6);
    Page *page = out.page(0);
    page->setReloadable(true);
    std::uint64_t generation = Page::layoutGeneration();
    out.writeBytes(bytes.data() + 6, 4);
    EXPECT_EQ(page->dataSize(), 10u);
    EXPECT_NE(Page::layoutGeneration(), generation);
    EXPECT_FALSE(page->reloadable());
    EXPECT_EQ(out.tell(), 10u);
    EXPECT_EQ(out.length(), 10u);

    const unsigned char patch[3] = {0xA1, 0xA2, 0xA3};
    out.seek(2, PvIO::eSeekBegin);
    generation = Page::layoutGeneration();
    out.writeBytes(patch, 3);
    EXPECT_EQ(page->dataSize(), 10u);
    EXPECT_EQ(Page::layoutGeneration(), generation);
    EXPECT_EQ(out.tell(), 5u);
    EXPECT_EQ(out.length(), 10u);
    std::vector<unsigned char> expected = bytes;
    std::copy(patch, patch + 3, expected.begin() + 2);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), page->data()));
    EXPECT_TRUE(out.stored.empty());
}

TEST(PvDwgPageMemBuf, PageBytesStayInsideTheBlock)
{
    Page page;
    EXPECT_EQ(page.data(), nullptr);
    page.allocData(8);
    const unsigned char four[4] = {1, 2, 3, 4};
    page.writeBytes(4, four, 4);
    EXPECT_EQ(page.dataSize(), 8u);
    EXPECT_EQ(page.pageSize(), 8u);
    EXPECT_EQ(page.readByte(7), 4);
    EXPECT_THROW(page.writeBytes(5, four, 4), PvException);
    unsigned char out[4] = {};
    EXPECT_THROW(page.readBytes(6, out, 4), PvException);
    EXPECT_FALSE(page.isFull());
    page.setCrc(5);
    EXPECT_EQ(page.crc(), 0u);
    page.freeData();
    EXPECT_EQ(page.data(), nullptr);
    EXPECT_THROW(page.readByte(0), PvException);
}

// The run a reader takes in place is exactly what readBytes reads without loading or leaving
// the page: short of the page's last byte, of the data block and of the length.
TEST(PvDwgPageMemBuf, HeldRunsEndWhereReadsWouldLoadOrCrossPages)
{
    FakePagedStream out(16);
    out.openW();
    const std::vector<unsigned char> bytes = pattern(40);
    out.writeBytes(bytes.data(), 40);
    out.truncate();
    FakePagedStream in(16);
    in.listPages(out, 40);
    (void)in.getByte(0);
    (void)in.getByte(16);
    // The last page holds a short block of its own: runs end with it.
    in.page(2)->allocData(8);
    std::memcpy(in.page(2)->data(), bytes.data() + 32, 8);

    const struct
    {
        std::uint64_t at;
        std::uint64_t count;
    } cases[] = {{0, 15}, {5, 10}, {15, 0}, {16, 15}, {30, 1}, {31, 0}, {34, 6}, {38, 2}, {40, 0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.at);
        in.seek(c.at, PvIO::eSeekBegin);
        std::uint64_t count = 99;
        const unsigned char *run = in.heldRun(count);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(run == nullptr, c.count == 0);
        if (run == nullptr)
            continue;
        EXPECT_EQ(std::vector<unsigned char>(run, run + count),
                  std::vector<unsigned char>(bytes.begin() + c.at, bytes.begin() + c.at + count));
        // readBytes takes the same bytes in place, on the same page.
        const int loads = in.loads;
        const int index = in.currentPageIndex();
        std::vector<unsigned char> read(count);
        in.readBytes(read.data(), std::uint32_t(count));
        EXPECT_EQ(read, std::vector<unsigned char>(run, run + count));
        EXPECT_EQ(in.loads, loads);
        EXPECT_EQ(in.currentPageIndex(), index);
        in.seek(c.at, PvIO::eSeekBegin);
        in.skipHeld(count);
        EXPECT_EQ(in.tell(), c.at + count);
        EXPECT_EQ(in.heldRun(count), nullptr);
    }
    // A page not loaded has no run.
    FakePagedStream fresh(16);
    fresh.listPages(out, 40);
    std::uint64_t count = 99;
    EXPECT_EQ(fresh.heldRun(count), nullptr);
    EXPECT_EQ(count, 0u);
}

TEST(PvDwgPageMemBuf, AStreamWithoutAPageSizeRefusesWrites)
{
    FakePagedStream out(0);
    const unsigned char byte = 1;
    EXPECT_THROW(out.writeBytes(&byte, 1), PvException);
    EXPECT_EQ(out.length(), 0u);
}

} // namespace

TEST(PvDwgPageMemBuf, PagesLoadedByReadsAreHeldUpToALimitAndLoadedAgainAlike)
{
    constexpr std::uint32_t kPage = 64;
    constexpr int kPages = 3 * PvDwgPageMemBuf::kHeldReadPages + 5;
    const std::vector<unsigned char> bytes = pattern(kPage * kPages);
    FakePagedStream written(kPage);
    written.openW();
    written.writeBytes(bytes.data(), std::uint32_t(bytes.size()));

    struct Case
    {
        const char *name;
        bool (*reloadable)(int);
        int heldAtMost;
    };

    const Case cases[] = {
            {"every page loads alike", [](int) { return true; }, PvDwgPageMemBuf::kHeldReadPages},
            // Pages that did not load as stored (damaged ones) keep what they read.
            {"odd pages do not", [](int index) { return index % 2 == 0; },
             PvDwgPageMemBuf::kHeldReadPages + kPages / 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakePagedStream reader(kPage);
        reader.reloadable = c.reloadable;
        reader.listPages(written, bytes.size());
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<unsigned char> back(bytes.size());
            reader.rewind();
            // In pieces that end inside pages, so that a read spans two.
            for (std::size_t at = 0; at < back.size(); at += 40)
                reader.readBytes(back.data() + at,
                                 std::uint32_t(std::min<std::size_t>(40, back.size() - at)));
            EXPECT_TRUE(back == bytes) << "pass " << pass;
            EXPECT_LE(reader.heldPages(), c.heldAtMost) << "pass " << pass;
        }
        for (int i = 0; i < reader.pageCount(); ++i)
            if (!c.reloadable(i))
                EXPECT_NE(reader.page(i)->data(), nullptr) << "page " << i;
        // Reads back and forth over a few pages load each of them once.
        const int loads = reader.loads;
        unsigned char one = 0;
        for (int round = 0; round < 3; ++round)
            for (int p = 0; p < PvDwgPageMemBuf::kHeldReadPages; ++p)
                reader.getBytes(std::uint64_t(p) * kPage + 5, &one, 1);
        EXPECT_LE(reader.loads - loads, PvDwgPageMemBuf::kHeldReadPages);
        // Letting the held pages go at once keeps only those that would not load alike; the
        // next reads load the rest again, with the same bytes.
        reader.releaseReadPages();
        EXPECT_EQ(reader.heldPages(), c.heldAtMost - PvDwgPageMemBuf::kHeldReadPages);
        std::vector<unsigned char> again(bytes.size());
        reader.rewind();
        reader.readBytes(again.data(), std::uint32_t(again.size()));
        EXPECT_TRUE(again == bytes);
        EXPECT_LE(reader.heldPages(), c.heldAtMost);
    }
}

TEST(PvDwgPageMemBuf, AStreamOfLargerPagesHoldsFewerOfThem)
{
    struct Case
    {
        std::uint32_t pageSize;
        int held;
    };

    const Case cases[] = {
            {0x7400, PvDwgPageMemBuf::kHeldReadPages},
            {0xF800, int(PvDwgPageMemBuf::kHeldReadBytes / 0xF800)},
            {0x100000, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pageSize);
        const int pages = c.held + 3;
        const std::vector<unsigned char> bytes = pattern(std::size_t(c.pageSize) * pages);
        FakePagedStream written(c.pageSize);
        written.openW();
        written.writeBytes(bytes.data(), std::uint32_t(bytes.size()));
        FakePagedStream reader(c.pageSize);
        reader.reloadable = [](int) { return true; };
        reader.listPages(written, bytes.size());
        EXPECT_EQ(reader.heldReadLimit(), c.held);
        std::vector<unsigned char> back(bytes.size());
        reader.readBytes(back.data(), std::uint32_t(back.size()));
        EXPECT_TRUE(back == bytes);
        EXPECT_EQ(reader.heldPages(), c.held);
        EXPECT_EQ(reader.loads, pages);
        // The pages held last are the pages read last: reading them again loads nothing.
        unsigned char one = 0;
        for (int p = pages - c.held; p < pages; ++p)
            reader.getBytes(std::uint64_t(p) * c.pageSize + 7, &one, 1);
        EXPECT_EQ(reader.loads, pages);
    }
}

namespace {

// A 2007-generation page list whose pages are set by hand, as a file's page map would list them.
class ListedR21Pages : public PvdwgR21PageMemBuf
{
public:
    ListedR21Pages() : PvdwgR21PageMemBuf(16) {}

    ~ListedR21Pages() override = default;

    void add(std::uint64_t offset, std::uint64_t size)
    {
        auto *page = new R21Page;
        m_pages.push_back(page);
        page->setDataOffset(offset);
        page->setDataSize(size);
        m_length = std::max(m_length, offset + size);
    }

    void setLength(std::uint64_t length) { m_length = length; }

    // The page a scan from the first page picks: the first that holds offset.
    int firstHolding(std::uint64_t offset) const
    {
        for (int i = 0; i < pageCount(); ++i) {
            const Page *p = page(i);
            if (offset >= p->dataOffset() && offset - p->dataOffset() < p->dataSize())
                return i;
        }
        return pageCount();
    }

    void putPage() override { ++m_curPage; }

    void getPage() override {}
};

} // namespace

// Seeks pick the first listed page that holds the position, in order or not: pages in order,
// overlapping pages of a damaged file, gaps, empty pages, pages moved after earlier seeks.
TEST(PvdwgR21PageMemBuf, SeeksPickTheFirstListedPageHoldingThePosition)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> pages; // offset, size
    };

    const Case cases[] = {
            {"in order", {{0, 16}, {16, 16}, {32, 16}, {48, 5}}},
            {"gap and empty page", {{0, 16}, {16, 0}, {16, 8}, {40, 16}}},
            {"overlap", {{0, 16}, {8, 16}, {24, 16}, {20, 30}}},
            {"listed backwards", {{48, 16}, {32, 16}, {16, 16}, {0, 16}}},
            {"one page inside another", {{0, 64}, {16, 8}, {64, 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ListedR21Pages pages;
        for (const auto &[offset, size] : c.pages)
            pages.add(offset, size);
        pages.setLength(80);
        // Forwards, backwards and in jumps, so that the page found last is near and far.
        std::vector<std::uint64_t> targets;
        for (std::uint64_t at = 0; at <= 80; ++at)
            targets.push_back(at);
        for (std::uint64_t at = 80; at-- > 0;)
            targets.push_back(at);
        for (std::uint64_t at = 0; at <= 80; at += 37)
            targets.push_back((at * 7) % 81);
        for (std::uint64_t at : targets) {
            pages.moveTo(at);
            ASSERT_EQ(pages.currentPageIndex(), pages.firstHolding(at)) << "offset " << at;
        }
    }

    // A page moved, resized or added after seeks is seen by the next seek.
    ListedR21Pages pages;
    pages.add(0, 16);
    pages.add(16, 16);
    pages.add(32, 16);
    pages.moveTo(20);
    EXPECT_EQ(pages.currentPageIndex(), 1);
    pages.page(0)->setDataSize(24); // now overlaps the second page
    pages.moveTo(20);
    EXPECT_EQ(pages.currentPageIndex(), 0);
    pages.page(0)->setDataSize(16);
    pages.page(2)->setDataOffset(8); // the last page now overlaps both before it
    pages.moveTo(40);
    EXPECT_EQ(pages.currentPageIndex(), 3);
    pages.moveTo(20);
    EXPECT_EQ(pages.currentPageIndex(), 1);
    pages.add(20, 4);
    pages.page(1)->setDataSize(2);
    pages.moveTo(21);
    EXPECT_EQ(pages.currentPageIndex(), 2);
    pages.page(1)->allocData(16);
    pages.page(1)->writeBytes(4, "abcdefgh", 8); // the data grows over the offset again
    pages.moveTo(21);
    EXPECT_EQ(pages.currentPageIndex(), 1);
}

namespace {

// 2007-generation pages that load their bytes from one flat image, each in a block larger than
// its data, so that a read running past a page's data would show bytes of the wrong page.
class ImagedR21Pages : public PvdwgR21PageMemBuf
{
public:
    explicit ImagedR21Pages(const std::vector<unsigned char> &image)
        : PvdwgR21PageMemBuf(16), m_image(image)
    {}

    void add(std::uint64_t offset, std::uint64_t size)
    {
        auto *page = new R21Page;
        m_pages.push_back(page);
        page->setDataOffset(offset);
        page->setDataSize(size);
        page->setPageSize(size);
        m_length = std::max(m_length, offset + size);
    }

    void putPage() override { ++m_curPage; }

    void getPage() override
    {
        Page *page = currentPage();
        page->allocData(page->dataSize() + 8);
        std::memset(page->data(), 0xEE, page->dataSize() + 8);
        std::memcpy(page->data(), m_image.data() + page->dataOffset(), page->dataSize());
        page->setReloadable(true);
    }

private:
    std::vector<unsigned char> m_image;
};

} // namespace

// Reads of each length from each position give the bytes in order across short, long and empty
// pages, whether the read ends inside a page, at its end or in a later one; past the length
// nothing is read.
TEST(PvdwgR21PageMemBuf, ReadsGiveTheBytesInOrderAcrossPagesOfAnySize)
{
    const std::vector<unsigned char> image = pattern(60);
    const std::pair<std::uint64_t, std::uint64_t> layout[] = {{0, 5},  {5, 16},  {21, 0},
                                                              {21, 1}, {22, 30}, {52, 8}};
    for (std::uint64_t from = 0; from <= 60; ++from) {
        for (std::uint32_t count = 1; from + count <= 60; ++count) {
            ImagedR21Pages pages(image);
            for (const auto &[offset, size] : layout)
                pages.add(offset, size);
            pages.seek(from, PvIO::eSeekBegin);
            std::vector<unsigned char> back(count, 0);
            pages.readBytes(back.data(), count);
            ASSERT_TRUE(std::equal(back.begin(), back.end(), image.begin() + from))
                    << "from " << from << " count " << count;
            ASSERT_EQ(pages.tell(), from + count) << "from " << from << " count " << count;
            if (from + count < 60) {
                unsigned char next = 0;
                pages.readBytes(&next, 1);
                ASSERT_EQ(next, image[from + count]) << "from " << from << " count " << count;
            }
        }
    }

    ImagedR21Pages pages(image);
    for (const auto &[offset, size] : layout)
        pages.add(offset, size);
    // Seeks of every kind land where they say, reading the page there.
    EXPECT_EQ(pages.seek(10, PvIO::eSeekEnd), 50u);
    EXPECT_EQ(pages.seek(3, PvIO::eSeekBackward), 47u);
    EXPECT_EQ(pages.seek(6, PvIO::eSeekForward), 53u);
    unsigned char at = 0;
    pages.readBytes(&at, 1);
    EXPECT_EQ(at, image[53]);
    EXPECT_THROW(pages.seek(61, PvIO::eSeekBegin), PvException);
    pages.seek(58, PvIO::eSeekBegin);
    unsigned char past[4] = {1, 1, 1, 1};
    pages.readBytes(past, 4);
    EXPECT_EQ(pages.tell(), 58u);
    EXPECT_EQ(past[0], 1);
}

// The run a record reader takes in place from 2007-generation pages is what readBytes reads
// without loading or leaving the page: short of the page's valid bytes, of its block and of the
// length; none on a page not loaded.
TEST(PvdwgR21PageMemBuf, HeldValidRunsEndWhereReadsWouldLoadOrCrossPages)
{
    const std::vector<unsigned char> image = pattern(60);
    ImagedR21Pages pages(image);
    for (const auto &[offset, size] : {std::pair<std::uint64_t, std::uint64_t>{0, 5},
                                       {5, 16},
                                       {21, 0},
                                       {21, 1},
                                       {22, 30},
                                       {52, 8}})
        pages.add(offset, size);
    std::vector<unsigned char> all(60);
    pages.readBytes(all.data(), 60); // every page loaded
    // The long page's block ends before its data does.
    pages.page(4)->freeData();
    pages.page(4)->allocData(12);
    std::memcpy(pages.page(4)->data(), image.data() + 22, 12);

    const struct
    {
        std::uint64_t at;
        std::uint64_t count;
    } cases[] = {{0, 4},  {4, 0},  {5, 15}, {20, 0}, {21, 0}, {22, 12},
                 {30, 4}, {34, 0}, {52, 7}, {58, 1}, {59, 0}, {60, 0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.at);
        pages.seek(c.at, PvIO::eSeekBegin);
        const int index = pages.currentPageIndex();
        std::uint64_t count = 99;
        const unsigned char *run = pages.heldValidRun(count);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(run == nullptr, c.count == 0);
        if (run == nullptr)
            continue;
        std::vector<unsigned char> read(count);
        pages.readBytes(read.data(), std::uint32_t(count));
        EXPECT_EQ(read, std::vector<unsigned char>(run, run + count));
        EXPECT_EQ(pages.currentPageIndex(), index);
        pages.seek(c.at, PvIO::eSeekBegin);
        pages.skipHeld(count);
        EXPECT_EQ(pages.tell(), c.at + count);
    }

    ImagedR21Pages fresh(image);
    fresh.add(0, 60);
    std::uint64_t count = 99;
    EXPECT_EQ(fresh.heldValidRun(count), nullptr);
    EXPECT_EQ(count, 0u);
}
