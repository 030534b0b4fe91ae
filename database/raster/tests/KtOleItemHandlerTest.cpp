// The OLE item handlers and the item block streams: header fields, kept data, and the 310
// groups of DXF.

#include "KtOleItemHandler.h"

#include "KtOleItemStreams.h"
#include "PvDbDxfFilerStub.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Since 7 is odd, the pattern repeats only after 256 bytes (3, 10, 17, and so on), so a byte that
// is lost, doubled or moved by a chunk of 32 shows up when the vectors are compared.
std::vector<unsigned char> oleTestBytes(std::uint32_t count)
{
    std::vector<unsigned char> bytes(count);
    for (std::uint32_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return bytes;
}

/// The handler part of an item block: the five fields, the data size and the data.
std::vector<unsigned char> oleTestPart(const std::vector<unsigned char> &data,
                                       std::uint32_t declaredSize)
{
    // In the order of the handler's fields, low byte first: version 256 in four bytes, item id 2
    // in four, advise type 1 in four, moniker flag 1 in two, draw aspect 1 in four; 18 bytes in
    // all.
    std::vector<unsigned char> part = {0x00, 0x01, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0};
    // The size goes low byte first, so 1000 becomes E8 03 00 00. It is not taken from data, which
    // lets a test declare more than really follows.
    for (int i = 0; i < 4; ++i)
        part.push_back(static_cast<unsigned char>(declaredSize >> (8 * i)));
    part.insert(part.end(), data.begin(), data.end());
    return part;
}

std::vector<unsigned char> oleTestSaved(const KtOleItemHandler &handler)
{
    PvFlatMemBuf out;
    EXPECT_EQ(handler.save(&out), Tavo::eOk);
    const unsigned char *bytes = out.buffer();
    return std::vector<unsigned char>(bytes, bytes + out.length());
}

/// A DXF filer that hands out a list of groups, then reports the end of the object; it keeps
/// what 310 groups are written.
class OleGroupFiler : public PvDbDxfSinkFiler
{
public:
    OleGroupFiler() : PvDbDxfSinkFiler(KtDb::kDwgAC1027) {}

    std::vector<std::pair<short, std::vector<unsigned char>>> groups;
    // Index of the group to hand out next, so also the number of groups a stream has taken so far.
    std::size_t next = 0;

    // Splits bytes into 310 groups of size bytes with a shorter last one: 40 bytes by 32 give
    // groups of 32 and 8. Empty input adds no group, and size must be above zero or the loop does
    // not end.
    void addChunks(const std::vector<unsigned char> &bytes, std::size_t size)
    {
        for (std::size_t at = 0; at < bytes.size(); at += size)
            groups.push_back({310, std::vector<unsigned char>(
                                           bytes.begin() + at,
                                           bytes.begin() + std::min(bytes.size(), at + size))});
    }

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        if (next >= groups.size())
            return Tavo::eEndOfObject;
        auto &group = groups[next++];
        rb->restype = group.first;
        rb->resval.rbinary.clen = static_cast<short>(group.second.size());
        // Points into groups without a copy, so the reader must not free the buffer, and groups
        // must not change while it is in use.
        rb->resval.rbinary.buf = reinterpret_cast<char *>(group.second.data());
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeBChunk(short code, const hqs_binary &chunk) override
    {
        // Copied at once, so that a caller may reuse its chunk buffer for the next group.
        written.push_back({code, std::vector<unsigned char>(chunk.buf, chunk.buf + chunk.clen)});
        return Tavo::eOk;
    }

    std::vector<std::pair<short, std::vector<unsigned char>>> written;
};

} // namespace

TEST(KtOleItemHandler, ANewHandlerSavesTheDefaultFieldsAndNoData)
{
    KtOleItemHandlerImp handler;
    EXPECT_EQ(handler.oleVersion(), 256u);
    EXPECT_EQ(handler.itemId(), 1u);
    EXPECT_EQ(handler.adviseType(), KtOleItemHandler::kContent);
    EXPECT_FALSE(handler.monikerAssigned());
    EXPECT_EQ(handler.drawAspect(), KtOleItemHandler::kIcon);
    EXPECT_EQ(handler.type(), 0);
    EXPECT_TRUE(handler.userType().isEmpty());
    // The fields in stored order: version 256, item id 1, advise type 1, a two-byte moniker flag
    // of 0, draw aspect 4, then a data size of 0 with nothing behind it; 22 bytes.
    const std::vector<unsigned char> expected = {0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0,
                                                 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(oleTestSaved(handler), expected);
}

TEST(KtOleItemHandler, BothHandlersKeepTheDataTheyLoadAndWriteItBack)
{
    // The default handler keeps the data too, so that no embedded object is lost on a save.
    const std::vector<unsigned char> part = oleTestPart(oleTestBytes(1000), 1000);
    KtOleItemHandlerImp standard;
    KtOleItemSimplestHandler simplest;
    // The casts give both list entries one type, which the braced list of the loop needs.
    for (KtOleItemHandlerBase *handler : {static_cast<KtOleItemHandlerBase *>(&standard),
                                          static_cast<KtOleItemHandlerBase *>(&simplest)}) {
        PvFlatMemBuf in;
        in.writeBytes(part.data(), static_cast<std::uint32_t>(part.size()));
        in.rewind();
        ASSERT_EQ(handler->load(&in), Tavo::eOk);
        EXPECT_EQ(handler->oleVersion(), 256u);
        EXPECT_EQ(handler->itemId(), 2u);
        EXPECT_TRUE(handler->monikerAssigned());
        EXPECT_EQ(handler->drawAspect(), KtOleItemHandler::kContent);
        EXPECT_EQ(handler->getCompoundDocumentDataSize(), 1000u);
        // Compares the whole block of 18 + 4 + 1000 bytes, so fields without a check of their own
        // above, such as the advise type, are covered too.
        EXPECT_EQ(oleTestSaved(*handler), part);
    }
}

TEST(KtOleItemHandler, ADataSizeBeyondTheStreamIsRefusedWhole)
{
    // 0xFFFFFFFF is a negative size read as signed; 1001 is one more than the stream holds.
    for (std::uint32_t declared : {1001u, 0xFFFFFFFFu, 0x80000000u}) {
        const std::vector<unsigned char> part = oleTestPart(oleTestBytes(1000), declared);
        PvFlatMemBuf in;
        in.writeBytes(part.data(), static_cast<std::uint32_t>(part.size()));
        in.rewind();
        KtOleItemHandlerImp handler;
        EXPECT_EQ(handler.load(&in), Tavo::eInvalidInput) << declared;
        // A refused load must not leave the declared size behind in the handler.
        EXPECT_EQ(handler.getCompoundDocumentDataSize(), 0u);
    }
}

TEST(KtOleItemStreams, DxfBytesComeBackInRequestsThatCrossChunks)
{
    const std::vector<unsigned char> bytes = oleTestBytes(200);
    // With chunks of 32, a request of 24 crosses a border on the second read (bytes 24 to 47),
    // while 1, 2 and 4 divide 32 and end exactly on the borders.
    for (std::uint32_t request : {1u, 2u, 4u, 24u}) {
        OleGroupFiler filer;
        filer.addChunks(bytes, 32);
        DXF_OLE_In_Stream stream(&filer, 200, KtDbObjectId());
        std::vector<unsigned char> got;
        // Stops before a request would pass the declared length. For 24 that is after eight reads,
        // at 192, as 192 + 24 is more than 200; the last 8 bytes stay unread and whole leaves them
        // out as well.
        while (stream.tell() + request <= stream.length()) {
            unsigned char buffer[24] = {};
            stream.getBytes(buffer, request);
            got.insert(got.end(), buffer, buffer + request);
        }
        const std::size_t whole = 200 / request * request;
        EXPECT_EQ(got, std::vector<unsigned char>(bytes.begin(), bytes.begin() + whole)) << request;
    }
}

TEST(KtOleItemStreams, ARequestBeyondTheDeclaredLengthReadsNothing)
{
    OleGroupFiler filer;
    filer.addChunks(oleTestBytes(40), 32);
    // A group that is not 310 follows the data, to show whether the stream reads past its own
    // block.
    filer.groups.push_back({1, {}});
    DXF_OLE_In_Stream stream(&filer, 40, KtDbObjectId());
    unsigned char buffer[64] = {};
    // 41 bytes would fit the buffer, so only the declared length of 40 can stop this read. It must
    // fail before a group is taken, and buffer[0] would be 3 had data been copied.
    stream.getBytes(buffer, 41);
    EXPECT_EQ(stream.tell(), 0u);
    EXPECT_EQ(filer.next, 0u);
    EXPECT_EQ(buffer[0], 0);
    stream.getBytes(buffer, 40);
    EXPECT_EQ(stream.tell(), 40u);
    // The group after the block stays for the frame's reader.
    EXPECT_EQ(filer.next, 2u);
}

TEST(KtOleItemStreams, GroupsThatEndEarlyStopTheReadWithWhatCame)
{
    OleGroupFiler filer;
    filer.addChunks(oleTestBytes(40), 32);
    // Declared 100, but only 40 bytes follow: the read stops at the end of the object.
    DXF_OLE_In_Stream stream(&filer, 100, KtDbObjectId());
    unsigned char buffer[64] = {};
    // 64 is within the declared 100, so the request is let through; the groups of 32 and 8 are
    // used up and the third readResBuf reports the end of the object, which surfaces as the
    // exception.
    EXPECT_THROW(stream.getBytes(buffer, 64), PvErrorStatus);
    EXPECT_EQ(stream.tell(), 40u);
}

TEST(KtOleItemStreams, TheOutStreamWritesWholeChunksAndTheRestLast)
{
    struct Case
    {
        std::uint32_t size;
        std::size_t groups;
        std::size_t last;
    };

    // Exact chunks, one byte over, less than one chunk, and nothing at all, where not even an
    // empty group may be written.
    for (const Case &c : {Case{64, 2, 32}, Case{65, 3, 1}, Case{31, 1, 31}, Case{0, 0, 0}}) {
        const std::vector<unsigned char> bytes = oleTestBytes(c.size);
        OleGroupFiler filer;
        DXF_OLE_Out_Stream out(&filer);
        // In pieces that do not line up with the chunks.
        std::uint32_t at = 0;
        // The pieces add up to 146, more than the largest case, so every byte is handed over. For
        // 65 they become 5, 40, 1 and 19; for 31 they are 5, 26, 0 and 0, which tries empty writes
        // too.
        for (std::uint32_t piece : {5u, 40u, 1u, 100u}) {
            const std::uint32_t n = std::min(piece, c.size - at);
            out.putBytes(bytes.data() + at, n);
            at += n;
        }
        // Must come before the groups are counted, so that a rest shorter than 32 bytes, like the
        // single byte of 65, is among them.
        out.flush();
        ASSERT_EQ(filer.written.size(), c.groups) << c.size;
        std::vector<unsigned char> joined;
        for (const auto &group : filer.written) {
            EXPECT_EQ(group.first, 310);
            joined.insert(joined.end(), group.second.begin(), group.second.end());
        }
        EXPECT_EQ(joined, bytes);
        // For size 0 there is no last group, and back() on an empty vector is undefined.
        if (c.groups > 0) {
            EXPECT_EQ(filer.written.back().second.size(), c.last);
        }
    }
}
