// The abstract byte stream's defaults and the paged memory stream.
#include "KtMemoryStream.h"

#include "KtMemoryStreamImpl.h"
#include "KtRxClass.h"
#include "PvDbTestHost.h"
#include "PvException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using KtMemoryStreamTestImpl = KtMemoryStreamImpl<KtMemoryStream>;

// Returns the concrete type because the tests need pageCount() and the like. The cast relies on
// createNew building that implementation, and the unique_ptr takes ownership. A page size of 0
// gives an empty pointer.
std::unique_ptr<KtMemoryStreamTestImpl> makeMemoryStream(std::uint32_t pageDataSize)
{
    return std::unique_ptr<KtMemoryStreamTestImpl>(
            static_cast<KtMemoryStreamTestImpl *>(KtMemoryStream::createNew(pageDataSize)));
}

// The status a PvErrorStatus thrown by f carries, or eOk when nothing is thrown.
Tavo::ErrorStatus memoryStreamThrown(const std::function<void()> &f)
{
    // Only PvErrorStatus is turned into a status; any other exception passes through and fails the
    // test.
    try {
        f();
    } catch (const PvErrorStatus &e) {
        return e.errorType();
    }
    return Tavo::eOk;
}

// The product i * 7 alone repeats every 256 bytes, so every 4096-byte page would look the same.
// The i / 251 term breaks that: byte 0 is 0, but byte 4096 is 16, so a mixed-up page is noticed.
std::vector<unsigned char> memoryStreamPattern(std::size_t n)
{
    std::vector<unsigned char> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return bytes;
}

// A stream that provides none of the storage operations.
class KtStreamBufBare : public KtStreamBuf
{};

// A destination that records the size of every piece it is given.
class KtStreamBufRecorder : public KtStreamBuf
{
public:
    void putBytes(const void *buf, std::uint64_t count) override
    {
        // The size is kept apart from the bytes, so a test can check how the data was split as
        // well as what arrived.
        pieces.push_back(count);
        auto *bytes = static_cast<const unsigned char *>(buf);
        // The bytes are copied at once because the buffer belongs to the caller and may be reused
        // for the next piece.
        data.insert(data.end(), bytes, bytes + count);
    }

    std::vector<std::uint64_t> pieces;
    std::vector<unsigned char> data;
};

} // namespace

TEST(KtMemoryStream, ReserveAddsPagesButNoLength)
{
    auto stream = makeMemoryStream(4096);
    ASSERT_NE(stream, nullptr);
    // Three pages of 4096 hold 12288 bytes, the fewest that cover 10000.
    stream->reserve(10000);
    EXPECT_EQ(stream->pageCount(), 3u);
    EXPECT_EQ(stream->length(), 0u);
    EXPECT_EQ(stream->tell(), 0u);
    // The end is measured by length and not by reserved room, so one byte past an empty stream is
    // already out of range.
    EXPECT_EQ(memoryStreamThrown([&] { (void)stream->seek(1, KtDb::kSeekFromEnd); }),
              Tavo::eEndOfFile);

    // 5,000 bytes use the first two pages; the end is then in the second.
    const std::vector<unsigned char> bytes = memoryStreamPattern(5000);
    stream->putBytes(bytes.data(), bytes.size());
    // The write fills pages that were reserved, so the count stays at three.
    EXPECT_EQ(stream->pageCount(), 3u);
    stream->rewind();
    EXPECT_EQ(stream->currentPageStart(), 0u);
    EXPECT_EQ(stream->seek(0, KtDb::kSeekFromEnd), 5000u);
    EXPECT_EQ(stream->currentPageStart(), 4096u);
    stream->putByte(0x5A);
    EXPECT_EQ(stream->length(), 5001u);
    // The length is 5001 after the extra byte, so one step back lands on the byte just written.
    EXPECT_EQ(stream->seek(-1, KtDb::kSeekFromCurrent), 5000u);
    EXPECT_EQ(stream->getByte(), 0x5A);
    EXPECT_EQ(stream->pageCount(), 3u);
}

TEST(KtMemoryStream, PagesAreAddedAtTheBoundaryOnlyWhenWritten)
{
    auto stream = makeMemoryStream(4096);
    const std::vector<unsigned char> bytes = memoryStreamPattern(4096);
    // Fills the first page exactly. The position is then 4096, but no second page exists until a
    // byte is written there.
    stream->putBytes(bytes.data(), bytes.size());
    EXPECT_EQ(stream->pageCount(), 1u);
    EXPECT_EQ(stream->currentPageStart(), ~std::uint64_t(0)); // the position starts no page
    stream->putByte(1);
    EXPECT_EQ(stream->pageCount(), 2u);
    EXPECT_EQ(stream->currentPageStart(), 4096u);
    EXPECT_EQ(stream->length(), 4097u);

    // Reading up to the boundary leaves no current page either; seeking back finds one.
    std::vector<unsigned char> back(4096);
    stream->rewind();
    stream->getBytes(back.data(), back.size());
    EXPECT_EQ(back, bytes);
    // The second page exists by now, so position 4096 belongs to it and its start is reported.
    EXPECT_EQ(stream->currentPageStart(), 4096u);
    EXPECT_EQ(stream->getByte(), 1);
    EXPECT_TRUE(stream->isEof());
}

TEST(KtMemoryStream, FailedSeeksAndReadsChangeNothing)
{
    auto stream = makeMemoryStream(16);
    const std::vector<unsigned char> bytes = memoryStreamPattern(40);
    // Forty bytes in pages of 16 take three pages, the last one partly filled.
    stream->putBytes(bytes.data(), bytes.size());
    ASSERT_EQ(stream->seek(10, KtDb::kSeekFromStart), 10u);

    struct Case
    {
        const char *name;
        std::function<void()> op;
        Tavo::ErrorStatus status;
    };

    unsigned char out[16] = {};
    // The offsets are taken from position 10 and length 40, so -11 from the current position would
    // land on -1. Seek types run from 0 to 2, which makes 3 the first unknown one.
    const Case cases[] = {
            {"one past the end", [&] { (void)stream->seek(1, KtDb::kSeekFromEnd); },
             Tavo::eEndOfFile},
            {"before the start", [&] { (void)stream->seek(-11, KtDb::kSeekFromCurrent); },
             Tavo::eEndOfFile},
            {"negative from the start", [&] { (void)stream->seek(-1, KtDb::kSeekFromStart); },
             Tavo::eEndOfFile},
            {"unknown seek type",
             [&] { (void)stream->seek(0, static_cast<KtDb::FilerSeekType>(3)); },
             Tavo::eInvalidInput},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(memoryStreamThrown(c.op), c.status);
        // Checked after every case, since a failed seek must leave both the position and the
        // current page as they were.
        EXPECT_EQ(stream->tell(), 10u);
        EXPECT_EQ(stream->currentPageStart(), 0u);
    }
    // Shows that the stream still works from the old position after the failures: 10 - 1 = 9.
    EXPECT_EQ(stream->seek(-1, KtDb::kSeekFromCurrent), 9u);

    ASSERT_EQ(stream->seek(-5, KtDb::kSeekFromEnd), 35u);
    // Ten bytes are asked for with only five left. The read fails as a whole and does not consume
    // the five, which the next read then gets.
    EXPECT_EQ(memoryStreamThrown([&] { stream->getBytes(out, 10); }), Tavo::eEndOfFile);
    EXPECT_EQ(stream->tell(), 35u);
    stream->getBytes(out, 5);
    EXPECT_EQ(memoryStreamThrown([&] { (void)stream->getByte(); }), Tavo::eEndOfFile);
    EXPECT_EQ(stream->length(), 40u);
    EXPECT_EQ(stream->pageCount(), 3u);
}

TEST(KtMemoryStream, TruncateFreesThePagesAfterThePosition)
{
    auto stream = makeMemoryStream(4096);
    const std::vector<unsigned char> bytes = memoryStreamPattern(10000);
    stream->putBytes(bytes.data(), bytes.size());
    EXPECT_EQ(stream->pageCount(), 3u);
    (void)stream->seek(100, KtDb::kSeekFromStart);
    // The position decides the cut: everything from byte 100 on is dropped, and only the page
    // holding the bytes before it remains.
    stream->truncate();
    EXPECT_EQ(stream->pageCount(), 1u);
    EXPECT_EQ(stream->length(), 100u);
    EXPECT_TRUE(stream->isEof());

    // The stream grows again from the cut, keeping the bytes before it.
    stream->putBytes(bytes.data(), 5000);
    // 100 + 5000 = 5100 bytes need a second page but not a third.
    EXPECT_EQ(stream->pageCount(), 2u);
    EXPECT_EQ(stream->length(), 5100u);
    std::vector<unsigned char> head(100);
    stream->rewind();
    stream->getBytes(head.data(), head.size());
    EXPECT_EQ(head, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 100));
}

// Random seeks, reads and writes over small pages, checked against a plain byte vector.
TEST(KtMemoryStream, MatchesAFlatModelAcrossPageBoundaries)
{
    // A page size of 1 makes every byte a boundary, 7 is no power of two, and 64 lets several
    // operations fall inside one page.
    for (std::uint32_t pageSize : {1u, 7u, 64u}) {
        SCOPED_TRACE(pageSize);
        auto stream = makeMemoryStream(pageSize);
        std::vector<unsigned char> model;
        std::uint64_t position = 0;
        std::mt19937 random(pageSize);
        for (int step = 0; step < 2000; ++step) {
            const unsigned op = random() % 5;
            // Ranges from 0 to three pages plus one byte, so empty transfers and transfers over
            // several page boundaries both occur.
            const std::size_t n = random() % (3 * pageSize + 2);
            if (op == 0) {
                std::vector<unsigned char> bytes(n);
                for (unsigned char &b : bytes)
                    b = static_cast<unsigned char>(random());
                stream->putBytes(bytes.data(), n);
                // The model grows only when the write runs past its end; a write inside overwrites
                // and leaves the length alone.
                if (model.size() < position + n)
                    model.resize(position + n);
                std::copy(bytes.begin(), bytes.end(), model.begin() + position);
                position += n;
            } else if (op == 1) {
                // The + 1 includes the end itself, which is a valid position to seek to.
                const std::uint64_t target = random() % (model.size() + 1);
                const auto type = static_cast<KtDb::FilerSeekType>(random() % 3);
                // Signed arithmetic is needed, as the offset may be negative. With length 10,
                // position 4 and target 7 it is 7 from the start, 3 from the current position and
                // -3 from the end.
                const std::int64_t offset =
                        type == KtDb::kSeekFromStart
                                ? static_cast<std::int64_t>(target)
                                : static_cast<std::int64_t>(target)
                                          - static_cast<std::int64_t>(type == KtDb::kSeekFromCurrent
                                                                              ? position
                                                                              : model.size());
                ASSERT_EQ(stream->seek(offset, type), target);
                // A read that would pass the end matches no branch, so the step does nothing but
                // the checks below. Failing reads have their own test.
                position = target;
            } else if (op == 2 && position + n <= model.size()) {
                std::vector<unsigned char> bytes(n);
                stream->getBytes(bytes.data(), n);
                ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), model.begin() + position));
                position += n;
            } else if (op == 3 && position < model.size()) {
                ASSERT_EQ(stream->getByte(), model[position]);
                ++position;
            } else if (op == 4) {
                const auto byte = static_cast<unsigned char>(random());
                stream->putByte(byte);
                if (position == model.size())
                    model.push_back(byte);
                else
                    model[position] = byte;
                ++position;
            }
            ASSERT_EQ(stream->tell(), position);
            ASSERT_EQ(stream->length(), model.size());
            // A reported page must start at the position rounded down to a page: with pages of 7,
            // position 16 gives 14. The marker for no page is accepted only when the position is
            // exactly at the end of the allocated pages.
            const std::uint64_t start = stream->currentPageStart();
            if (start != ~std::uint64_t(0))
                ASSERT_EQ(start, position / pageSize * pageSize);
            else
                ASSERT_EQ(position, stream->pageCount() * pageSize);
        }
        EXPECT_LE(model.size(), stream->pageCount() * pageSize);
    }
}

TEST(KtMemoryStream, FileNameIsMadeOfTheAddress)
{
    auto stream = makeMemoryStream(8);
    const std::wstring name = stream->fileName().kwszPtr();
    const std::wstring head = L"MemoryStream0x";
    // The name is the prefix, sixteen hexadecimal digits and the four characters of the suffix.
    ASSERT_EQ(name.size(), head.size() + 16 + 4) << name;
    EXPECT_EQ(name.substr(0, head.size()), head);
    EXPECT_EQ(name.substr(name.size() - 4), L".TMP");
    // The digits must be upper case, which the numeric comparison below would not notice.
    EXPECT_EQ(name.substr(head.size(), 16).find_first_of(L"abcdef"), std::wstring::npos) << name;
    EXPECT_EQ(std::stoull(name.substr(head.size(), 16), nullptr, 16),
              reinterpret_cast<std::uintptr_t>(stream.get()));
    KtStreamBufBare bare;
    EXPECT_TRUE(bare.fileName().isEmpty());
}

TEST(KtMemoryStream, PageSizeIsFixedOnceThereArePages)
{
    // A page without room for data is refused with null.
    EXPECT_EQ(KtMemoryStream::createNew(0), nullptr);
    auto stream = makeMemoryStream(16);
    // No page exists yet, so the new size is taken. The write below creates the first page, and
    // from then on the calls with 8 and 0 are both ignored.
    stream->setPageDataSize(32);
    EXPECT_EQ(stream->pageDataSize(), 32u);
    stream->putByte(1);
    stream->setPageDataSize(8);
    stream->setPageDataSize(0);
    EXPECT_EQ(stream->pageDataSize(), 32u);
}

TEST(KtStreamBuf, StorageOperationsAreNotApplicableByDefault)
{
    KtStreamBufBare bare;
    unsigned char byte = 0;
    // Each operation is wrapped in a lambda so that one loop can run them all and expect the same
    // status.
    const std::function<void()> ops[] = {
            [&] { (void)bare.length(); },
            [&] { bare.truncate(); },
            [&] { (void)bare.seek(0, KtDb::kSeekFromStart); },
            [&] { bare.getBytes(&byte, 1); },
            [&] { bare.putBytes(&byte, 1); },
            [&] { (void)bare.tell(); },
            [&] { bare.rewind(); },
            [&] { (void)bare.getByte(); },
            [&] { bare.putByte(1); },
            [&] { (void)bare.isEof(); },
    };
    for (std::size_t i = 0; i < std::size(ops); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(memoryStreamThrown(ops[i]), Tavo::eNotApplicable);
    }
    // The share mode is not a storage operation: its default returns 0 and does not throw.
    EXPECT_EQ(bare.getShareMode(), 0u);
}

TEST(KtStreamBuf, CopyDataToGoesInPiecesOf4096)
{
    auto stream = makeMemoryStream(4096);
    const std::vector<unsigned char> bytes = memoryStreamPattern(10000);
    stream->putBytes(bytes.data(), bytes.size());
    stream->rewind();

    KtStreamBufRecorder all;
    // With both bounds 0 the copy runs from the current position to the end, which is why the
    // stream is rewound first.
    stream->copyDataTo(&all, 0, 0);
    // 4096 + 4096 + 1808 = 10000, so only the last piece is short.
    EXPECT_EQ(all.pieces, (std::vector<std::uint64_t>{4096, 4096, 1808}));
    EXPECT_EQ(all.data, bytes);
    EXPECT_TRUE(stream->isEof());

    KtStreamBufRecorder range;
    stream->copyDataTo(&range, 4000, 4200); // moves to the start first
    // The end bound is excluded: bytes 4000 to 4199 arrive, across the page boundary at 4096, and
    // the position stops at 4200.
    EXPECT_EQ(range.data, std::vector<unsigned char>(bytes.begin() + 4000, bytes.begin() + 4200));
    EXPECT_EQ(stream->tell(), 4200u);

    KtStreamBufRecorder rest;
    (void)stream->seek(9990, KtDb::kSeekFromStart);
    stream->copyDataTo(&rest, 0, 0); // from the position
    EXPECT_EQ(rest.pieces, (std::vector<std::uint64_t>{10}));
    stream->copyDataTo(&rest, 0, 0); // at the end: nothing
    // A null destination is accepted and nothing is copied. The count below stays at 1, so the
    // empty copy before it added no zero-sized piece either.
    stream->copyDataTo(nullptr, 0, 0);
    EXPECT_EQ(rest.pieces.size(), 1u);
}

TEST(KtMemoryStream, RegistersBelowTheStreamBuffer)
{
    pvDbTestStartRuntime();
    // The base class is registered before the class derived from it, and the hierarchy is built
    // once both are there.
    KtRxClass *base = KtStreamBuf::rxInit();
    KtRxClass *memory = KtMemoryStream::rxInit();
    ktrxBuildClassHierarchy();
    ASSERT_NE(base, nullptr);
    ASSERT_NE(memory, nullptr);
    EXPECT_STREQ(memory->name(), L"KtMemoryStream");
    EXPECT_EQ(memory->myParent(), base);
    EXPECT_TRUE(base->isDerivedFrom(KtRxObject::desc()));

    auto stream = makeMemoryStream(8);
    // The implementation has no runtime class of its own, so a created stream reports
    // KtMemoryStream.
    EXPECT_EQ(stream->isA(), memory);
    EXPECT_EQ(KtStreamBuf::cast(stream.get()), stream.get());
    KtStreamBufBare bare;
    // A cast checks the runtime class, so a plain stream buffer is not taken for a memory stream.
    EXPECT_EQ(KtMemoryStream::cast(&bare), nullptr);
}
