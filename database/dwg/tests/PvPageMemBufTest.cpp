// The paged memory stream: page boundaries, the current page, errors, and a model check.
#include "PvPageMemBuf.h"

#include "PvException.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Since 31 is odd, i * 31 takes 256 different values modulo 256 before it repeats, so a byte or
// page that lands in the wrong place shows up in a comparison. Seed 1 gives 1, 32, 63 and so on.
std::string bytes(std::size_t count, unsigned seed = 1)
{
    std::string out(count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    return out;
}

// The form of getBytes with an offset starts at 0, so the whole content comes back even when the
// position stands at the end, as it does after a write.
std::string readAll(PvPageMemBuf &buf)
{
    std::string out(static_cast<std::size_t>(buf.length()), '\0');
    buf.getBytes(0, out.data(), static_cast<std::uint32_t>(out.size()));
    return out;
}

TEST(PvPageMemBuf, WritingExactlyOnePageLeavesNoCurrentPageUntilTheNextWrite)
{
    PvPageMemBuf buf(8);
    const std::string page = bytes(8);
    buf.writeBytes(page.data(), 8);
    EXPECT_EQ(buf.tell(), 8u);
    EXPECT_EQ(buf.pageCount(), 1u);
    // Position 8 equals the length and lies behind the only page, so there is no byte to point at.
    // Code that uses buffer() has to expect null here even though the stream holds data.
    EXPECT_EQ(buf.buffer(), nullptr);
    buf.writeBytes("xy", 2);
    EXPECT_EQ(buf.pageCount(), 2u);
    EXPECT_EQ(buf.length(), 10u);
    EXPECT_EQ(readAll(buf), page + "xy");
}

// 19 bytes in pages of 4 take five pages, the last holding three bytes, so the full read crosses
// four page boundaries.
TEST(PvPageMemBuf, ReadsAcrossPagesAndGetsLeaveThePosition)
{
    PvPageMemBuf buf(4);
    const std::string data = bytes(19);
    buf.writeBytes(data.data(), 19);
    buf.rewind();
    std::string got(19, '\0');
    buf.getBytes(got.data(), 19);
    EXPECT_EQ(got, data);
    EXPECT_EQ(buf.tell(), 0u);
    buf.readBytes(got.data(), 19);
    EXPECT_EQ(buf.tell(), 19u);

    // Reading 6 bytes from offset 3 takes the last byte of the first page, all of the second and
    // the first byte of the third, and ends at offset 9.
    buf.moveTo(3);
    std::string middle(6, '\0');
    buf.readBytes(middle.data(), 6);
    EXPECT_EQ(middle, data.substr(3, 6));
    // buffer() points at the byte under the position, not at the start of its page: offset 9 is
    // the second byte of the third page.
    EXPECT_EQ(*buf.buffer(), static_cast<unsigned char>(data[9]));
    // bufSize() counts whole pages, 5 * 4 = 20, while the length stays 19.
    EXPECT_EQ(buf.bufSize(), 20u);
}

TEST(PvPageMemBuf, PastTheEndThrowsAndChangesNothing)
{
    PvPageMemBuf buf(4);
    buf.writeBytes("abcdef", 6);
    // From position 2 of 6 there are 4 bytes left, so each case below misses by exactly one: 5
    // bytes asked for, offset 7 where 6 is still allowed, 2 - 3 = -1 and 2 + 5 = 7.
    buf.moveTo(2);
    char out[8] = {};

    // The lambdas hold buf by reference, so all cases run on the same stream. A case that moved
    // the position would upset the ones after it, which is why tell() and buffer() are checked
    // after each.
    const struct
    {
        const char *name;
        std::function<void()> call;
        const wchar_t *text;
    } cases[] = {
            {"read", [&] { buf.readBytes(out, 5); }, L"It's end of stream buffer!"},
            {"get", [&] { buf.getBytes(out, 5); }, L"It's end of stream buffer!"},
            {"move", [&] { buf.moveTo(7); }, L"Out of stream buffer!"},
            {"seek back", [&] { (void)buf.seek(3, PvIO::eSeekBackward); },
             L"Out of stream buffer!"},
            {"seek on", [&] { (void)buf.seek(5, PvIO::eSeekForward); }, L"Out of stream buffer!"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const PvException &e) {
            // The message text of the exception is handed out by file().
            EXPECT_STREQ(e.file(), c.text);
        }
        EXPECT_EQ(buf.tell(), 2u);
        EXPECT_EQ(*buf.buffer(), 'c');
    }
    // A null target or a count of zero makes the call do nothing: the 100 bytes asked for exceed
    // the 4 left, yet nothing is thrown.
    buf.readBytes(nullptr, 100);
    buf.writeBytes("zz", 0);
    EXPECT_EQ(buf.tell(), 2u);
    EXPECT_EQ(buf.length(), 6u);
}

TEST(PvPageMemBuf, MovingToAFullLastPageEndAppendsOnTheNextWrite)
{
    PvPageMemBuf buf(4);
    buf.writeBytes("abcdefgh", 8);
    // After the rewind the stream has a current page again, so the null below is the work of
    // moveTo and not left over from the write.
    buf.rewind();
    buf.moveTo(8);
    EXPECT_EQ(buf.buffer(), nullptr);
    buf.writeBytes("ij", 2);
    EXPECT_EQ(buf.pageCount(), 3u);
    EXPECT_EQ(readAll(buf), "abcdefghij");
}

TEST(PvPageMemBuf, SetBytesAtAFullLastPageEndKeepsLaterWritesInOrder)
{
    // The set appends a page but leaves the position at the old end: the next write has to land
    // in that page, not in one more appended after it.
    PvPageMemBuf buf(4);
    buf.writeBytes("abcd", 4);
    buf.setBytes("XY", 2);
    EXPECT_EQ(buf.tell(), 4u);
    EXPECT_EQ(buf.length(), 4u);
    buf.writeBytes("ef", 2);
    // "abcd" fills the first page and the set adds the second. A write that appended once more
    // would give three pages and leave a gap before "ef".
    EXPECT_EQ(buf.pageCount(), 2u);
    EXPECT_EQ(readAll(buf), "abcdef");
}

TEST(PvPageMemBuf, ReserveTruncateAndNextPage)
{
    PvPageMemBuf buf(10);
    // The answer is the capacity in bytes, rounded up to whole pages: 25 bytes need three pages of
    // 10. Reserving does not change the length.
    EXPECT_EQ(buf.reserve(25), 30u);
    EXPECT_EQ(buf.pageCount(), 3u);
    EXPECT_EQ(buf.length(), 0u);

    buf.writeBytes(bytes(25).data(), 25);
    buf.moveTo(12);
    // The cut is made at the position. 12 bytes need two pages of 10, so the third page is
    // released.
    buf.truncate();
    EXPECT_EQ(buf.length(), 12u);
    EXPECT_EQ(buf.pageCount(), 2u);

    buf.moveTo(5);
    // The move goes to the start of the following page, from 5 to 10, not one page length further
    // to 15.
    EXPECT_EQ(buf.seekNextPage(false), 0u);
    EXPECT_EQ(buf.tell(), 10u);
    EXPECT_EQ(buf.seekNextPage(false), 0u) << "no next page: nothing moves";
    EXPECT_EQ(buf.tell(), 10u);
    // With true a missing page is appended. The answer 1 marks that case; 0 stands both for a
    // plain move and for no move at all.
    EXPECT_EQ(buf.seekNextPage(true), 1u);
    EXPECT_EQ(buf.tell(), 20u);
    EXPECT_EQ(buf.pageCount(), 3u);
}

TEST(PvPageMemBuf, RandomOperationsAgreeWithAFlatModel)
{
    // The fixed seed makes the sequence the same in each run, so a failing step can be reproduced.
    std::mt19937 random(7);
    // With size 1 each byte ends a page, 3 seldom divides the run lengths evenly, and with 16 a
    // run of up to 39 bytes touches at most four pages.
    for (std::uint32_t pageSize : {1u, 3u, 16u}) {
        SCOPED_TRACE(pageSize);
        PvPageMemBuf buf(pageSize);
        std::string model;
        std::size_t position = 0;
        for (int step = 0; step < 2000; ++step) {
            const std::size_t count = random() % 40;
            switch (random() % 5) {
            case 0: { // write
                const std::string data = bytes(count, step);
                buf.writeBytes(data.data(), static_cast<std::uint32_t>(count));
                if (count) {
                    // A write replaces what is there and grows the text only by the part past its
                    // end: length 10, position 8 and 5 bytes give length 13.
                    if (model.size() < position + count)
                        model.resize(position + count);
                    model.replace(position, count, data);
                    position += count;
                }
                break;
            }
            case 1: { // read
                std::string got(count, '\0');
                if (position + count > model.size()) {
                    // A refused read must not move the stream. The model's position is left alone
                    // here, and the check at the end of the step compares the two.
                    EXPECT_THROW(buf.readBytes(got.data(), static_cast<std::uint32_t>(count)),
                                 PvException);
                    break;
                }
                buf.readBytes(got.data(), static_cast<std::uint32_t>(count));
                EXPECT_EQ(got, model.substr(position, count));
                position += count;
                break;
            }
            case 2: // move
                // The + 1 lets the end itself be chosen, the place where a full last page leaves
                // no current page.
                position = model.empty() ? 0 : random() % (model.size() + 1);
                buf.moveTo(position);
                break;
            case 3: { // set
                const std::string data = bytes(count, step);
                buf.setBytes(data.data(), static_cast<std::uint32_t>(count));
                // A set never lengthens the stream or moves the position, so the model drops what
                // runs past the end: with length 10, position 8 and 5 bytes only two are replaced.
                if (count && position < model.size())
                    model.replace(position, std::min(count, model.size() - position),
                                  data.substr(0, model.size() - position));
                break;
            }
            default:
                // About one step in forty truncates, which leaves the stream time to grow over
                // many pages in between.
                if (random() % 8 == 0) {
                    buf.truncate();
                    model.resize(position);
                }
                break;
            }
            // The first difference ends the test, because after it the model and the stream would
            // disagree in the later steps as well.
            ASSERT_EQ(buf.tell(), position);
            ASSERT_EQ(buf.length(), model.size());
        }
        EXPECT_EQ(readAll(buf), model);
    }
}

} // namespace
