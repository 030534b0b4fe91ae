/*
 * Checks how the bit-level DWG filers lay out values, texts and object references, and how they
 * take them back. Many tests write through a filer into a PvFlatMemBuf, close it and then compare
 * the bytes or reopen the buffer for reading. The record tests instead read hand-made references
 * twice, from held bytes and through the buffer, and want the same ids, positions and statuses.
 * Where a KtDbFilerController is attached, ownership references must also reach its queue. The
 * database remembers what was queued, so those tests clear its flags between reads.
 */
#include "PvDwgStreamFiler.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFilerController.h"
#include "KtDbIdRefQueue.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbMemoryBlockBuffer.h"
#include "KtDbObjectId.h"
#include "KtDbStubContainer.h"
#include "KtGeScale3d.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "PvBitBinaryData.h"
#include "PvBitFlatMemBuf.h"
#include "PvCharMapper.h"
#include "PvDbDwgClasses.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbTestHost.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgFileStreamFiler.h"
#include "PvDwgStream.h"
#include "PvDwgSurfaceStream.h"
#include "PvDwgTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvFileText.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A line added to db for each of count ids.
void addLines(KtDbDatabase &db, KtDbObjectId *ids, int count)
{
    // A failed ASSERT returns from this function alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE. An added line is still open and has to be closed before a reader
    // can meet it.
    for (int i = 0; i < count; ++i) {
        KtDbLine *line = new KtDbLine;
        ASSERT_EQ(db.addKtDbObject(ids[i], line), Tavo::eOk);
        ASSERT_EQ(line->close(), Tavo::eOk);
    }
}

// Copies from the start of the buffer whatever its position. Callers close the filer first, so
// that the last partial byte and the joined handle stream are in place.
Bytes bytesOf(PvFlatMemBuf &buf)
{
    return Bytes(buf.buffer(), buf.buffer() + buf.length());
}

// Packs a text of 0 and 1 (other characters ignored) into bytes, high bit first, zero-padded.
Bytes bits(const std::string &text)
{
    Bytes out;
    int n = 0;
    for (char c : text) {
        if (c != '0' && c != '1')
            continue;
        // A byte is begun at every eighth bit, and the counter moves only for 0 and 1, so blanks
        // can be used to group fields. "01 01 01" becomes the single byte 0x54, the six bits
        // followed by two zeros.
        if (n % 8 == 0)
            out.push_back(0);
        if (c == '1')
            out.back() |= static_cast<unsigned char>(0x80u >> (n % 8));
        ++n;
    }
    return out;
}

// The reverse of bits, except that the zero padding of the last byte comes back too: "101" packed
// and unpacked is "10100000". Comparisons therefore cut out the part they mean with substr.
std::string bitsOfBytes(const Bytes &bytes)
{
    std::string out;
    for (unsigned char b : bytes)
        for (int i = 7; i >= 0; --i)
            out += (b >> i) & 1 ? '1' : '0';
    return out;
}

} // namespace

TEST(PvDwgFileStreamFiler, RelativeReferencesTakeTheShorterForm)
{
    struct Case
    {
        const char *name;
        unsigned long long object;
        unsigned long long target;
        Bytes expected;
    };

    // The high half of the first byte is the code, the low half the number of handle bytes that
    // follow. Neighbours need none: 6 is the next handle and 8 the previous. From 0x10 to 0x30 the
    // offset 0x20 is written as A1 20. From 0x1000 to 0x20 the offset 0xFE0 would take two bytes
    // and the handle one, so the absolute 41 20 wins. From 0x10 to 0x2000 both take two bytes, and
    // the offset 0x1FF0 is chosen.
    const Case cases[] = {
            {"next", 0x10, 0x11, {0x60}},
            {"previous", 0x11, 0x10, {0x80}},
            {"itself", 0x10, 0x10, {0xC0}},
            {"no target", 0x10, 0, {0x40}},
            {"offset after", 0x10, 0x30, {0xA1, 0x20}},
            {"absolute is shorter", 0x1000, 0x20, {0x41, 0x20}},
            {"tie goes to the offset", 0x10, 0x2000, {0xA2, 0x1F, 0xF0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler filer;
        filer.openW(&buf, nullptr);
        filer.writeBitRelativeHRef(c.object, c.target);
        filer.close();
        EXPECT_EQ(bytesOf(buf), c.expected);
    }

    PvFlatMemBuf buf;
    PvDwgFileStreamFiler filer;
    filer.openW(&buf, nullptr);
    // Absolute references put the high handle byte first: 0x1A2B follows its code byte 0x52 as 1A
    // 2B. A null handle has no bytes, which leaves 0x20 alone.
    filer.writeBitHRef(KtDb::kSoftOwnershipRef, 0);
    filer.writeBitHRef(KtDb::kHardPointerRef, 0x1A2B);
    filer.close();
    EXPECT_EQ(bytesOf(buf), (Bytes{0x20, 0x52, 0x1A, 0x2B}));
}

TEST(PvDwgStreamFiler, ScalesUseTheR2000Form)
{
    struct Case
    {
        const char *name;
        KtGeScale3d scale;
        std::string leadBits;
    };

    // Two lead bits choose the form. The last case has z equal to x but a different y and still
    // takes 00: the uniform form needs all three to be equal.
    const Case cases[] = {
            {"unit", KtGeScale3d(1, 1, 1), "11"},
            {"uniform", KtGeScale3d(2, 2, 2), "10"},
            {"x is one", KtGeScale3d(1, 2, 3), "01"},
            {"general", KtGeScale3d(2, 3, 2), "00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFlatMemBuf buf;
        PvDwgStreamFiler filer;
        filer.openW(&buf);
        EXPECT_EQ(filer.writeScale3d(c.scale), Tavo::eOk);
        filer.close();
        const std::string written = bitsOfBytes(bytesOf(buf));
        EXPECT_EQ(written.substr(0, 2), c.leadBits);

        filer.openR(&buf);
        // Starts from values that no case uses, so a factor the reader leaves untouched is
        // noticed.
        KtGeScale3d read(9, 9, 9);
        EXPECT_EQ(filer.readScale3d(&read), Tavo::eOk);
        EXPECT_EQ(read.sx, c.scale.sx);
        EXPECT_EQ(read.sy, c.scale.sy);
        EXPECT_EQ(read.sz, c.scale.sz);
    }

    // (2, 2, 2) is the bits 10 and RD 2.0 (00 .. 00 40), nothing more.
    PvFlatMemBuf buf;
    PvDwgStreamFiler filer;
    filer.openW(&buf);
    (void)filer.writeScale3d(KtGeScale3d(2, 2, 2));
    filer.close();
    EXPECT_EQ(bytesOf(buf), bits("10" + std::string(56, '0') + "01000000"));

    // Before R2000 a scale is three BD.
    PvFlatMemBuf old;
    PvDwgSurfaceStream r14;
    // The version is set before the first write, as it decides the form. Unlike the single 11
    // above, the unit scale here spends two bits on each factor.
    r14.setVersion(KtDb::kDwgAC1014);
    r14.openW(&old);
    (void)r14.writeScale3d(KtGeScale3d(1, 1, 1));
    r14.close();
    EXPECT_EQ(bytesOf(old), bits("01 01 01"));
}

TEST(PvDwgStreamFiler, TextsAreCountedBytes)
{
    PvFlatMemBuf buf;
    PvDwgStreamFiler filer;
    filer.openW(&buf);
    EXPECT_EQ(filer.writeString(L"abc"), Tavo::eOk);
    EXPECT_EQ(filer.writeString(static_cast<const wchar_t *>(nullptr)), Tavo::eOk);
    filer.close();
    // The lead bits 01 say that the count fits in the one byte that follows, here 3, then come the
    // characters. The null text is written as an empty one, whose count of zero is the two bits
    // 10.
    EXPECT_EQ(bytesOf(buf), bits("01 00000011 01100001 01100010 01100011 10"));

    // Without a database there is no code page to read in: no text, the bytes still consumed.
    filer.openR(&buf);
    wchar_t *text = nullptr;
    EXPECT_EQ(filer.readString(&text), Tavo::eNoDatabase);
    EXPECT_EQ(text, nullptr);
    // Two lead bits, eight for the count and twenty-four for the characters: the failed read
    // stands at bit 34, where the next field begins.
    EXPECT_EQ(filer.tellBit(), 2 + 8 + 24);

    // A text the signed 16-bit count cannot hold is cut and reported, never miscounted.
    PvFlatMemBuf big;
    PvDwgStreamFiler longFiler;
    longFiler.openW(&big);
    const std::wstring longText(40000, L'x');
    (void)longFiler.writeString(longText.c_str());
    // The write's own result is dropped and the filer's status is looked at instead, as a caller
    // that checks once after many fields would do.
    EXPECT_EQ(longFiler.filerStatus(), Tavo::eStringTooLong);
    longFiler.close();
    longFiler.openR(&big);
    short count = 0;
    (void)longFiler.readInt16(&count);
    // 40,000 stored in a signed 16-bit count would come back as -25,536; the largest count it can
    // hold is written instead.
    EXPECT_EQ(count, 32767);
}

TEST(PvDwgFSplitStreamFiler, JoinsTheHandleStreamAtTheDataEnd)
{
    PvFlatMemBuf data;
    PvFlatMemBuf handles;
    PvDwgFSplitStreamFiler filer;
    filer.openW(&data, &handles, nullptr);
    // Leaves 32 bits at the start of the data, which close fills in with the bit position where
    // the data ends. It has to come before the first field.
    filer.reserveDataSizePos();
    // Fields up to bit 1234: 1202 bits after the RL.
    std::vector<unsigned char> fill(151, 0xA5);
    EXPECT_EQ(filer.writeAnyBits(fill.data(), 1202), Tavo::eOk);
    EXPECT_EQ(filer.tellBit(), 1234);
    // From here ids go to the second buffer instead of between the fields; close appends them
    // right after the last data bit.
    filer.separateIds(true);
    (void)filer.writeHardPointerId(KtDbHardPointerId());
    (void)filer.writeSoftOwnershipId(KtDbSoftOwnershipId());
    filer.close();

    const Bytes record = bytesOf(data);
    // 1,234 data bits and two one-byte references make 1,250 bits, rounded up to 157 bytes. Fatal,
    // because the lines below take fixed parts of the record.
    ASSERT_EQ(record.size(), (1234u + 16 + 7) / 8);
    // 1,234 is 0x4D2, stored low byte first.
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 4), (Bytes{0xD2, 0x04, 0x00, 0x00}));
    const std::string all = bitsOfBytes(record);
    EXPECT_EQ(all.substr(1234, 16), "0101000000100000"); // 50 20, not byte-aligned

    PvDwgFSplitStreamFiler reader;
    reader.openR(&data, nullptr);
    // Takes the size from the front of the record. Until then the reader cannot know where the
    // data ends and the references begin.
    reader.readInitData();
    EXPECT_EQ(reader.length(), 1234u);
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    EXPECT_EQ(reader.readObjectId(id, &type), Tavo::eOk);
    EXPECT_EQ(type, KtDb::kHardPointerRef);
    // The handle filer's positions count from the start of the whole record, so after one null
    // reference it stands 8 bits past the data end.
    EXPECT_EQ(reader.currentHandleFiler()->tellBit(), 1234 + 8);

    // With one stream the references stay inline and close patches nothing.
    PvFlatMemBuf inline_;
    PvDwgFSplitStreamFiler single;
    // Neither a second buffer nor a reserved size: the lone byte 0x50 shows that close adds
    // nothing of its own.
    single.openW(&inline_, nullptr);
    (void)single.writeHardPointerId(KtDbHardPointerId());
    single.close();
    EXPECT_EQ(bytesOf(inline_), (Bytes{0x50}));
}

// The handle stream joins the data from the room its stream holds, or through its buffer where
// that buffer keeps no room: the same record either way, after every bit offset, for a few
// references and for more than eight bytes of them.
TEST(PvDwgFSplitStreamFiler, HandlesJoinAlikeFromTheirRoomAndThroughTheirBuffer)
{
    // Overrides nothing and holds nothing more: to the filer it differs from PvFlatMemBuf by its
    // type alone.
    struct NoRoomBuf : PvFlatMemBuf
    {};

    // Each step moves the data end on by one bit. The 32 bits reserved at the front are whole
    // bytes and do not alter the offset, so eight steps cover all the places within a byte.
    for (int lead = 0; lead < 8; ++lead) {
        // A null relative reference takes one byte, so nine of them are what exceeds eight bytes.
        for (int refs : {1, 3, 9}) {
            SCOPED_TRACE(testing::Message() << "lead " << lead << " refs " << refs);
            const auto record = [lead, refs](PvFlatMemBuf &data, PvFlatMemBuf &handles) {
                PvDwgFSplitStreamFiler filer;
                filer.openW(&data, &handles, nullptr);
                filer.reserveDataSizePos();
                for (int i = 0; i < lead; ++i)
                    (void)filer.writeBool(i % 2 == 0);
                filer.separateIds(true);
                for (int i = 0; i < refs; ++i)
                    filer.writeRelativeSoftPointerId(KtDbObjectId(), KtDbObjectId());
                (void)filer.writeInt16(static_cast<short>(300 + refs));
                filer.close();
                return bytesOf(data);
            };
            PvFlatMemBuf roomData;
            PvFlatMemBuf roomHandles;
            // Room for the record, as the writer reserves it.
            (void)roomData.reserve(256);
            (void)roomHandles.reserve(256);
            PvFlatMemBuf plainData;
            NoRoomBuf plainHandles;
            EXPECT_EQ(record(roomData, roomHandles), record(plainData, plainHandles));
        }
    }
}

// A writer opens and closes one filer for every record: each record comes out as a fresh filer
// writes it, whatever the one before left, and a closed filer has no stream.
TEST(PvDwgFSplitStreamFiler, EachOpenForWriteStartsAfresh)
{
    const auto record = [](PvDwgFSplitStreamFiler &filer, PvFlatMemBuf &data, PvFlatMemBuf &handles,
                           int fields) {
        filer.openW(&data, &handles, nullptr);
        filer.reserveDataSizePos();
        for (int i = 0; i < fields; ++i)
            (void)filer.writeBool(i % 3 == 0);
        (void)filer.writeInt16(static_cast<short>(300 + fields));
        filer.separateIds(true);
        (void)filer.writeHardPointerId(KtDbHardPointerId());
        filer.close();
        return bytesOf(data);
    };
    PvFlatMemBuf data;
    PvFlatMemBuf handles;
    PvDwgFSplitStreamFiler reused;
    // A long record comes first and a short one after it, so bits, lengths or an end left over
    // from the longer one would show in the shorter.
    for (int fields : {45, 3, 20}) {
        PvFlatMemBuf freshData;
        PvFlatMemBuf freshHandles;
        PvDwgFSplitStreamFiler fresh;
        const Bytes expected = record(fresh, freshData, freshHandles, fields);
        // The writer's way: the same buffers emptied, and a buffer of its own.
        data.setlength(0);
        // Length and position are separate: a buffer that is emptied but not rewound would still
        // stand at the end of the previous record.
        data.rewind();
        handles.setlength(0);
        handles.rewind();
        EXPECT_EQ(record(reused, data, handles, fields), expected) << fields;
        // A stream kept after close would leave the filer pointing at a buffer that may be gone
        // before the next open.
        EXPECT_EQ(reused.stream(), nullptr);
        PvFlatMemBuf otherData;
        PvFlatMemBuf otherHandles;
        // Changing buffers checks the other half: the reused filer must write into the pair it was
        // just given and not into the one before.
        EXPECT_EQ(record(reused, otherData, otherHandles, fields), expected) << fields;
    }
}

TEST(PvDwgStreamFiler, EndBitsKeepTheirPlaceInTheLastByte)
{
    PvFlatMemBuf buf;
    PvDwgStreamFiler filer;
    filer.openW(&buf);
    (void)filer.writeInt8(0x12);
    filer.writeBits(0x5, 3); // 101
    filer.close();

    // The buffer is two whole bytes, but only 11 bits were written. The end set below cuts off the
    // five padding bits; without it they would count as data.
    filer.openR(&buf);
    (void)filer.curTailEndBit(11);
    (void)filer.seekBit(8, 0);
    PvBitFlatMemBuf rest;
    // The three bits from bit 8 are moved to the top of the byte, 101 followed by zeros, which is
    // 0xA0. The bit length has to travel with them, since the byte alone cannot say how much of it
    // counts.
    EXPECT_EQ(filer.readEndBits(rest), 3u);
    EXPECT_EQ(rest.bitLength(), 3u);
    ASSERT_EQ(rest.length(), 1u);
    EXPECT_EQ(rest.data()[0], 0xA0);

    PvFlatMemBuf copy;
    PvDwgStreamFiler writer;
    writer.openW(&copy);
    writer.writeEndBits(rest);
    // Three bits go out again and not a whole byte, so further fields could follow directly.
    EXPECT_EQ(writer.tellBit(), 3);
    writer.close();
    EXPECT_EQ(bytesOf(copy), (Bytes{0xA0}));
}

TEST(PvDwgStreamFiler, ObjectDataTakesTheRestOfTheStreamAndWritesItBack)
{
    // A filer that was never opened has to answer without touching a stream: a status from one
    // call, zero bits from the other.
    PvDwgStreamFiler none;
    PvBitBinaryData data;
    EXPECT_EQ(none.getObjectData(data), Tavo::eNullPtr);
    EXPECT_EQ(none.readEndBits(data), 0u);

    PvFlatMemBuf buf;
    PvDwgStreamFiler filer;
    filer.openW(&buf);
    (void)filer.writeInt8(0x12);
    (void)filer.writeInt8(0x34);
    filer.writeBits(0x5, 3); // 101
    filer.close();

    // From bit 5 to the end at bit 19: 14 bits, one whole byte and six bits at the top of the
    // next.
    filer.openR(&buf);
    (void)filer.curTailEndBit(19);
    (void)filer.seekBit(5, 0);
    // Fatal, since the bytes are indexed below.
    ASSERT_EQ(filer.getObjectData(data), Tavo::eOk);
    EXPECT_EQ(data.bitLength(), 14u);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data.data()[0], 0x46); // 010 00110
    EXPECT_EQ(data.data()[1], 0x94); // 100 101, then zeros
    // Taking the object data uses up the stream as far as the end that was set, which is why the
    // seek below is needed before the second read.
    EXPECT_TRUE(filer.isEof());

    // The string form is the same here; a copy keeps its bytes when the original changes.
    (void)filer.seekBit(5, 0);
    PvBitBinaryData strings;
    ASSERT_EQ(filer.getObjectStrData(strings), Tavo::eOk);
    // The original is changed after the copy is made; a copy sharing its storage would show the 0
    // as well.
    PvBitBinaryData copy = strings;
    strings.data()[0] = 0;
    EXPECT_EQ(copy.data()[0], 0x46);

    PvFlatMemBuf out;
    PvDwgStreamFiler writer;
    writer.openW(&out);
    writer.writeBits(0x7, 3);
    EXPECT_EQ(writer.writeObjectData(data), Tavo::eOk);
    // 3 bits and then all 14, starting inside a byte: the data does not have to be aligned to be
    // written.
    EXPECT_EQ(writer.tellBit(), 17);
    // The end-bits form adds only the six bits of the partial last byte.
    EXPECT_EQ(writer.writeEndBits(data), 14u);
    EXPECT_EQ(writer.tellBit(), 23);
    writer.close();
    // 111, then 01000110 100101, then 100101.
    EXPECT_EQ(bytesOf(out), (Bytes{0xE8, 0xD2, 0xCA}));
}

TEST(PvDwgStreamFiler, TextsReadBackThroughTheDrawingCodePage)
{
    pvDbTestStartRuntime();
    // The texts are stored in the code page of this database; without one the read answers
    // eNoDatabase, as the counted-bytes test above shows.
    KtDbDatabase db(false, true);
    PvFlatMemBuf buf;
    PvDwgStreamFiler filer;
    (void)filer.setDatabase(&db);
    filer.openW(&buf);
    (void)filer.writeString(L"abc \u00E9\u20AC");
    (void)filer.writeString(KtString(L"x"));
    filer.close();

    filer.openR(&buf);
    wchar_t *text = nullptr;
    KtString second;
    EXPECT_EQ(filer.readString(&text), Tavo::eOk);
    EXPECT_EQ(filer.readString(second), Tavo::eOk);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(text), L"abc \u00E9\u20AC");
    EXPECT_EQ(std::wstring(second.kwszPtr()), L"x");
    // The pointer form hands the caller an array made with new[]; the KtString form leaves nothing
    // to free.
    delete[] text;
}

TEST(PvDwgStreamFiler, FlagsReadAlikeFromHeldBytesAndThroughTheBuffer)
{
    const std::string pattern = "10110010 01111000 1101";
    // Twenty bits pack into three bytes, more than the nineteen flags taken below, so none of the
    // reads meets the end.
    const Bytes bytes = bits(pattern);
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held);
        PvFlatMemBuf buf;
        buf.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        buf.rewind();
        PvDwgStreamFiler filer;
        filer.openR(&buf);
        // The one difference between the two rounds; the reads and their expected results are the
        // same.
        if (held)
            filer.stream()->holdBytes();
        std::string read;
        for (int i = 0; i < 18; ++i) {
            bool bit = false;
            // Even flags go through the pointer overload and odd ones through the reference
            // overload, so mixing the two must not lose or repeat a bit.
            EXPECT_EQ(i % 2 == 0 ? filer.readBool(&bit) : filer.readBool(bit), Tavo::eOk);
            read += bit ? '1' : '0';
        }
        // Without a place for it the flag is still taken from the stream.
        EXPECT_EQ(filer.readBool(static_cast<bool *>(nullptr)), Tavo::eNullPtr);
        EXPECT_EQ(filer.tellBit(), 19);
        EXPECT_EQ(read, "101100100111100011");
    }
}

TEST(PvDwgStreamFiler, CodePageTextsReadAsTheCharacterMapperReadsThem)
{
    // Plain ASCII is widened in place; escapes, high bytes and lead bytes go through the mapper.
    const std::string longPlain(300, 'q');
    const std::string longMixed = std::string(280, 'r') + "\xE9" + std::string(20, 's');
    std::vector<std::string> cases = {
            "LINE-1 (0,0)", "",        "a\\U+0041b",       "x\\M+18140y",
            "back\\slash",  "caf\xE9", "\x82\xA0\x82\xA2", std::string("ab\0cd", 5),
            "a\\U+0000b",   longPlain, longMixed,          "50% of 0x7E~ in one run"};
    // The plain run is taken eight bytes at a time: an escape, a high byte, a lead byte or a
    // NUL at each place of the first blocks and of the bytes after them ends it where it lies.
    for (const std::string &stop :
         std::vector<std::string>{"\\", "\xE9", "\x82\xA0", std::string(1, '\0'), "\x7F"})
        for (std::size_t at = 0; at <= 17; ++at)
            cases.push_back(std::string("0123456789abcdefgh").substr(0, at) + stop + "tail~");
    // 864 keeps some bytes below 128 as other characters: its texts take the mapper's way.
    const code_page_id pages[] = {CPID_ANSI_1252, CPID_ANSI_1251, CPID_ANSI_932,
                                  CPID_UTF8,      CPID_UNDEFINED, CPID_DOS864};
    // Twelve texts listed by hand and five kinds of stop at eighteen places make 102 texts for
    // each page.
    for (const code_page_id page : pages) {
        for (const std::string &bytes : cases) {
            PvVector<wchar_t> mapped;
            // The mapper is given a C string and so ends at the first NUL. Its result is also cut
            // at the first zero character, to cover an escape that may produce one.
            PvCharMapper::multiByteToWideChar(page, bytes.c_str(), -1, mapped);
            const std::wstring expected(mapped.begin(),
                                        std::find(mapped.begin(), mapped.end(), L'\0'));
            // One character for each byte plus the terminator is all the room the call gets. The #
            // filling makes a missing terminator visible.
            std::vector<wchar_t> text(bytes.size() + 1, L'#');
            // The size is passed, NULs included: for the five bytes of "ab", NUL, "cd" the
            // function itself has to stop after two characters, as the mapper does.
            const std::size_t n =
                    PvDwgStreamFiler::codePageText(page, bytes.data(), bytes.size(), text.data());
            EXPECT_EQ(std::wstring(text.data(), n), expected) << int(page) << " " << bytes;
            EXPECT_EQ(text[n], L'\0');
        }
    }
}

// Plain ASCII texts take a shorter way than texts to convert: both give the bytes of the
// drawing's code page, at the length where the shorter way ends, with backslashes and escapes.
TEST(PvDwgStreamFiler, TextsWriteTheCodePageBytesOnEveryPath)
{
    // The lengths 255, 256 and 257 stand on both sides of the point where the shorter way ends.
    // The others hold backslashes, an escape, characters outside ASCII, and control characters
    // that are still plain.
    const std::wstring texts[] = {L"a",
                                  std::wstring(255, L'q'),
                                  std::wstring(256, L'q'),
                                  std::wstring(257, L'q'),
                                  L"C:\\dir\\file",
                                  L"\\U+0041 kept",
                                  L"x\u00E9\u20AC",
                                  L"tab\tand~del\x7F"};
    for (const code_page_id page : {CPID_ANSI_1252, CPID_ANSI_932})
        for (const std::wstring &text : texts) {
            SCOPED_TRACE(testing::Message()
                         << int(page) << " " << text.size() << " " << int(text[0]));
            PvVector<char> expected;
            PvFileText::toCodePage(page, text.c_str(), expected);
            // The converted text ends with a NUL that the stream does not store, so the count
            // stops before it.
            const auto count = static_cast<short>(std::find(expected.begin(), expected.end(), '\0')
                                                  - expected.begin());
            PvFlatMemBuf buf;
            PvDwgStreamFiler filer;
            (void)filer.setStrConvertCodePageId(page);
            filer.openW(&buf);
            (void)filer.writeBool(true); // every byte off the byte boundary
            (void)filer.writeString(text.c_str());
            filer.close();
            filer.openR(&buf);
            // The record is taken apart as flag, count and raw bytes instead of through
            // readString: converting back could hide a wrong byte that maps to the same character.
            bool first = false;
            short read = 0;
            (void)filer.readBool(first);
            (void)filer.readInt16(read);
            // Fatal, because the buffer below is sized by the expected count and compared over
            // that length.
            ASSERT_EQ(read, count);
            std::vector<char> bytes(static_cast<std::size_t>(count));
            (void)filer.readBytes(bytes.data(), static_cast<unsigned int>(count));
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.begin()));
        }
}

TEST(PvDwgStreamFiler, LongTextsReadWholeInBothForms)
{
    pvDbTestStartRuntime();
    KtDbDatabase db(false, true);
    PvFlatMemBuf buf;
    PvDwgStreamFiler filer;
    (void)filer.setDatabase(&db);
    const std::wstring plain(1000, L'p');
    const std::wstring mixed = std::wstring(500, L'm') + L"\u00E9";
    filer.openW(&buf);
    // Both texts are written twice, so that each form of readString gets the plain one of 1,000
    // characters and the mixed one of 501.
    for (const std::wstring *text : {&plain, &mixed, &plain, &mixed})
        (void)filer.writeString(text->c_str());
    filer.close();

    filer.openR(&buf);
    // The first pair goes into a KtString, the second into arrays the caller frees. A read that
    // left the stream in the wrong place would spoil the texts after it.
    for (const std::wstring *expected : {&plain, &mixed}) {
        KtString text;
        EXPECT_EQ(filer.readString(text), Tavo::eOk);
        EXPECT_EQ(std::wstring(text.kwszPtr()), *expected);
    }
    for (const std::wstring *expected : {&plain, &mixed}) {
        wchar_t *text = nullptr;
        EXPECT_EQ(filer.readString(&text), Tavo::eOk);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::wstring(text), *expected);
        delete[] text;
    }
}

TEST(PvDwgStreamFiler, OnlyStreamFilersCountAsSuch)
{
    // The library's registration of the DWG classes covers the stream filers.
    pvDbTestStartRuntime();
    // The answer depends on registered classes, so both start-up calls come before the filers are
    // asked about.
    ktdbRxInitDwgClasses();
    PvDwgFSplitStreamFiler split;
    PvDwgStreamFiler stream;
    PvDbMemoryTestFiler memory;
    EXPECT_TRUE(PvDbDwgFilerHelper::IsDwgStreamFiler(&split));
    EXPECT_TRUE(PvDbDwgFilerHelper::IsDwgStreamFiler(&stream));
    EXPECT_FALSE(PvDbDwgFilerHelper::IsDwgStreamFiler(&memory));
    EXPECT_FALSE(PvDbDwgFilerHelper::IsDwgStreamFiler(nullptr));
}

TEST(PvDwgStreamFiler, ValueFormsReadLikeTheReferenceForms)
{
    PvFlatMemBuf buf;
    PvDwgFileStreamFiler filer;
    filer.openW(&buf, nullptr);
    (void)filer.writeInt32(70000);
    (void)filer.writeDouble(0.25);
    (void)filer.writeBool(true);
    filer.writeDwgType(0x1F3);
    filer.writeBitHRef(KtDb::kHardOwnershipRef, 0x42);
    filer.close();

    filer.openR(&buf, nullptr);
    EXPECT_EQ(filer.readInt32(), 70000);
    EXPECT_EQ(filer.readDouble(), 0.25);
    EXPECT_EQ(filer.readBOOL(), 1);
    EXPECT_EQ(filer.readDwgType(), 0x1F3);
    unsigned long long handle = 0;
    // The result is the reference's first byte, code 3 with a count of 1; the handle itself comes
    // back through the argument.
    EXPECT_EQ(filer.readHandleParts(handle), 0x31);
    EXPECT_EQ(handle, 0x42u);
    // Fewer than eight bits may remain, the padding that close added to fill the last byte.
    EXPECT_TRUE(filer.isEof() || filer.length() - filer.tellBit() < 8);
    // Reading past the end gives zero from the value form, which has no status of its own to
    // return.
    EXPECT_EQ(filer.readInt32(), 0); // nothing left
}

TEST(PvDwgFSplitStreamFiler, ReferencesResolveAgainstTheObjectsOwnHandle)
{
    pvEntityStartRuntime();
    pvDwgTestStartRuntime();
    KtDbImpDatabaseServices services;
    // The former services are put back at the end. The inner block makes the database go first,
    // while the services it was used with are still installed.
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(true, true);
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        // Five lines in a row, with the middle one as the reading object, give it neighbours and
        // farther lines on both sides.
        KtDbObjectId lines[5];
        for (KtDbObjectId &id : lines) {
            auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
            ASSERT_EQ(model->appendKtDbEntity(id, line), Tavo::eOk);
            (void)line->close();
        }
        (void)model->close();
        const KtDbObjectId own = lines[2];
        const unsigned long long ownHandle = own.handle().value();
        const auto idOf = [&db](unsigned long long handle) {
            KtDbObjectId id;
            (void)db.getKtDbObjectId(id, false, KtDbHandle(handle), 0);
            return id;
        };
        const unsigned long long far = lines[4].handle().value() - ownHandle;
        const unsigned long long back = ownHandle - lines[0].handle().value();
        // The offset cases have room for one offset byte, so larger distances would make the
        // hand-written references wrong.
        ASSERT_LT(far, 256u);
        ASSERT_LT(back, 256u);

        struct Case
        {
            const char *name;
            Bytes reference;
            KtDbObjectId expected;
            KtDb::ReferenceType type;
        };

        // The absolute case uses only the low byte of the object's handle and looks up the
        // expected id from that same byte, so it holds for a larger handle too. Relative codes
        // report a soft pointer whatever their direction. An unknown code is no error: it gives
        // the null id and takes its one byte.
        const Case cases[] = {
                {"absolute",
                 {0x51, static_cast<unsigned char>(ownHandle & 0xFF)},
                 idOf(ownHandle & 0xFF),
                 KtDb::kHardPointerRef},
                {"next", {0x60}, idOf(ownHandle + 1), KtDb::kSoftPointerRef},
                {"previous", {0x80}, idOf(ownHandle - 1), KtDb::kSoftPointerRef},
                {"offset after",
                 {0xA1, static_cast<unsigned char>(far)},
                 lines[4],
                 KtDb::kSoftPointerRef},
                {"offset before",
                 {0xC1, static_cast<unsigned char>(back)},
                 lines[0],
                 KtDb::kSoftPointerRef},
                {"unknown code", {0x70}, KtDbObjectId(), KtDb::kSoftPointerRef},
        };
        // Read as an id of any type and through the hard forms, from a buffer and from held
        // bytes (with room after the record, as the loader holds one).
        for (const Case &c : cases)
            for (const bool held : {false, true})
                for (const int form : {0, 1, 2}) {
                    SCOPED_TRACE(testing::Message()
                                 << c.name << (held ? " held" : " buffer") << " form " << form);
                    Bytes bytes = c.reference;
                    bytes.resize(bytes.size() + 16, 0);
                    PvFlatMemBuf buf;
                    buf.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
                    PvDwgFSplitStreamFiler reader;
                    // No controller is attached in either way of opening, so the reader gets its
                    // database directly below.
                    if (held)
                        reader.openHeldR(&buf, buf.buffer(), buf.length(), nullptr);
                    else
                        reader.openR(&buf, nullptr);
                    (void)reader.setDatabase(&db);
                    // The handle that next, previous and the offsets count from; without it those
                    // codes have no base.
                    reader.setObjectId(own);
                    // Starts out as a live id, so the null expected for the unknown code must
                    // really be written.
                    KtDbObjectId id = lines[1];
                    if (form == 0) {
                        // No case expects this type; a reader that left it alone would be caught.
                        KtDb::ReferenceType type = KtDb::kHardOwnershipRef;
                        EXPECT_EQ(reader.readObjectId(id, &type), Tavo::eOk);
                        EXPECT_EQ(type, c.type);
                    } else if (form == 1) {
                        KtDbHardPointerId read(id);
                        EXPECT_EQ(reader.readHardPointerId(read), Tavo::eOk);
                        id = read;
                    } else {
                        KtDbHardOwnershipId read(id);
                        EXPECT_EQ(reader.readHardOwnershipId(read), Tavo::eOk);
                        id = read;
                    }
                    EXPECT_EQ(id, c.expected);
                    // The position covers the reference alone. The sixteen zero bytes behind it
                    // are room and must not be consumed.
                    EXPECT_EQ(reader.currentHandleFiler()->tellBit(),
                              8 * (long long)c.reference.size());
                }
        // Confirms that the lines have consecutive handles, on which the next case depends for
        // meeting a real line.
        EXPECT_EQ(idOf(ownHandle + 1), lines[3]);
    }
    (void)KtDbImpObject::setDatabaseServices(former);
}

TEST(PvDwgFSplitStreamFiler, CollectsTheReferencesLeftInTheHandleStream)
{
    PvFlatMemBuf buf;
    const unsigned char refs[] = {0x50, 0x31, 0x42, 0x00};
    buf.writeBytes(refs, sizeof refs);
    PvDwgFSplitStreamFiler filer;
    filer.separateIds(false);
    filer.openR(&buf, nullptr);
    (void)filer.curTailEndBit(8 * 3 + 5); // the last 5 bits are padding, not a reference
    KtDbMemoryBlockBuffer block;
    // Three bytes hold two references, a null one and 31 42; the end set above is bit 29. The five
    // bits after them are too few for another.
    EXPECT_EQ(filer.getObjectRefs(block), nullptr);
    // Each reference becomes nine bytes, one for the code and eight for the id, so the second
    // entry begins at index 9.
    ASSERT_EQ(block.length(), 2 * 9);
    EXPECT_EQ(block.data()[0], 0x50);
    EXPECT_EQ(block.data()[9], 0x30); // the code without its count; no database: the null id
    EXPECT_TRUE(filer.isEof());
}

TEST(PvDwgFileStreamFiler, ReferencesResolveAndQueueThroughTheController)
{
    pvDbTestStartRuntime();
    pvDwgTestStartRuntime();
    KtDbDatabase db(false, true);
    KtDbObjectId owned;
    KtDbLine *line = new KtDbLine;
    ASSERT_EQ(db.addKtDbObject(owned, line), Tavo::eOk);
    ASSERT_EQ(line->close(), Tavo::eOk);

    KtDbFilerController controller;
    // The filer has no database or version of its own here and asks the controller for both.
    controller.setDatabase(&db);
    controller.setDwgVersion(KtDb::kDwgAC1015);
    controller.setMaintenanceRelease(8);
    PvFlatMemBuf buf;
    PvDwgFileStreamFiler filer;
    filer.openW(&buf, &controller);
    // The same handle is written once as an owner's reference and once as a pointer, so the two
    // reads must give one id but a single queue entry.
    filer.writeBitHRef(KtDb::kHardOwnershipRef, owned.handle().value());
    filer.writeBitHRef(KtDb::kSoftPointerRef, owned.handle().value());
    filer.close();

    filer.openR(&buf, &controller);
    // Both start out zeroed, so the values checked can only have come from the controller.
    KtDb::KtDbDwgVersion version{};
    KtDb::MaintenanceReleaseVersion release{};
    ASSERT_EQ(filer.dwgVersion(version, release), Tavo::eOk);
    EXPECT_EQ(version, KtDb::kDwgAC1015);
    EXPECT_EQ(static_cast<int>(release), 8);
    KtDbHardOwnershipId hard;
    KtDbSoftPointerId soft;
    EXPECT_EQ(filer.readHardOwnershipId(&hard), Tavo::eOk);
    EXPECT_EQ(filer.readSoftPointerId(&soft), Tavo::eOk);
    EXPECT_EQ(static_cast<KtDbObjectId>(hard), owned);
    EXPECT_EQ(static_cast<KtDbObjectId>(soft), owned);
    EXPECT_EQ(controller.pendingCount(), 1u) << "only the owned object waits to be read in";
    filer.close();
}

// References handed over as a queue reach the controller as the filer's own ownership reads do:
// owned objects only, and the queue is taken empty.
TEST(PvDwgFileStreamFiler, QueuedReferencesReachTheController)
{
    pvDbTestStartRuntime();
    pvDwgTestStartRuntime();
    KtDbDatabase db(false, true);
    KtDbObjectId ids[3];
    ASSERT_NO_FATAL_FAILURE(addLines(db, ids, int(std::size(ids))));
    KtDbFilerController controller;
    controller.setDatabase(&db);
    controller.setDwgVersion(KtDb::kDwgAC1015);
    PvFlatMemBuf buf;
    PvDwgFileStreamFiler filer;
    filer.openW(&buf, &controller);

    KtDbIdRefQueue queue;
    ASSERT_EQ(queue.enqueue(ids[0], KtDb::kHardOwnershipRef), Tavo::eOk);
    // The pointer sits between the two ownership kinds, to show that leaving it out does not
    // disturb the order of the others.
    ASSERT_EQ(queue.enqueue(ids[1], KtDb::kHardPointerRef), Tavo::eOk);
    ASSERT_EQ(queue.enqueue(ids[2], KtDb::kSoftOwnershipRef), Tavo::eOk);
    EXPECT_EQ(filer.addReferences(queue), Tavo::eOk);
    // The filer takes the entries out of the queue, the one it does not pass on included.
    EXPECT_TRUE(queue.isEmpty());
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    // Fatal, as id and type mean nothing when the controller has no entry to give. The last call
    // answers false because the pointer was dropped.
    ASSERT_TRUE(controller.takeReference(id, type));
    EXPECT_EQ(id, ids[0]);
    EXPECT_EQ(type, KtDb::kHardOwnershipRef);
    ASSERT_TRUE(controller.takeReference(id, type));
    EXPECT_EQ(id, ids[2]);
    EXPECT_FALSE(controller.takeReference(id, type));
    filer.close();
}

// A record's references read through the loader's controller: each kind in its reference and
// its pointer form, from held bytes and through the buffer, gives the id of its handle (null for
// the null handle and one no object has), and the ownership kinds queue their live object once.
// A null target still takes its reference from the stream.
TEST(PvDwgFSplitStreamFiler, ReferenceFormsReadAlikeThroughTheController)
{
    pvDbTestStartRuntime();
    pvDwgTestStartRuntime();
    KtDbDatabase db(false, true);
    KtDbObjectId ids[2];
    ASSERT_NO_FATAL_FAILURE(addLines(db, ids, int(std::size(ids))));
    // An erased object keeps its handle and still resolves to its id, but an ownership reference
    // to it must not be queued for reading.
    KtDbObjectId erased;
    {
        KtDbLine *line = new KtDbLine;
        ASSERT_EQ(db.addKtDbObject(erased, line), Tavo::eOk);
        ASSERT_EQ(line->erase(), Tavo::eOk);
        ASSERT_EQ(line->close(), Tavo::eOk);
    }
    // Five beyond the next handle the database would give out, so no object has it.
    const unsigned long long unused = db.handseed().value() + 5;
    ASSERT_LT(unused, 256u);

    enum Form { kHardOwner, kSoftOwner, kHardPointer, kSoftPointer };

    struct Case
    {
        const char *name;
        unsigned long long handle;
        KtDbObjectId expected;
        bool queued; // by the ownership forms
    };

    // The last two cases both give the null id, one because nothing is referred to and one because
    // nothing is found. In neither is there an object to queue.
    const Case cases[] = {
            {"live", ids[0].handle().value(), ids[0], true},
            {"erased", erased.handle().value(), erased, false},
            {"null handle", 0, KtDbObjectId(), false},
            {"no object", unused, KtDbObjectId(), false},
    };
    for (const bool held : {true, false}) {
        for (const bool pointer : {true, false}) {
            for (const bool target : {true, false}) {
                // A C++ reference is bound to a target, so that combination does not exist.
                if (!pointer && !target)
                    continue;
                for (const Form form : {kHardOwner, kSoftOwner, kHardPointer, kSoftPointer}) {
                    for (const Case &c : cases) {
                        SCOPED_TRACE(std::string(c.name) + (held ? " held" : " buffer")
                                     + (pointer ? " pointer" : " reference")
                                     + (target ? "" : " no target") + " form "
                                     + std::to_string(int(form)));
                        // A new controller for each combination, so the pending count starts from
                        // zero.
                        KtDbFilerController controller;
                        controller.setDatabase(&db);
                        controller.setDwgVersion(KtDb::kDwgAC1015);
                        // Code 3 is used for all four forms: the kind of read is chosen by the
                        // method that is called, not by the code. The low half is the count of
                        // handle bytes, 0 for the null handle and otherwise 1.
                        Bytes bytes = {static_cast<unsigned char>(c.handle == 0 ? 0x30 : 0x31)};
                        if (c.handle != 0)
                            bytes.push_back(static_cast<unsigned char>(c.handle));
                        // Measured before the zero room is added, so the position check below
                        // covers the reference alone.
                        const long long length = 8 * (long long)bytes.size();
                        bytes.resize(bytes.size() + 16, 0);
                        PvFlatMemBuf buf;
                        buf.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
                        PvDwgFSplitStreamFiler reader;
                        if (held)
                            reader.openHeldR(&buf, buf.buffer(), buf.length(), &controller);
                        else
                            reader.openR(&buf, &controller);
                        reader.setObjectId(ids[1]);
                        // Serves as a mark: with no target the id must still be ids[1] afterwards,
                        // while the other reads have to replace it, with null where that is
                        // expected.
                        KtDbObjectId id = ids[1];
                        Tavo::ErrorStatus es = Tavo::eOk;
                        if (form == kHardOwner) {
                            KtDbHardOwnershipId read(id);
                            es = !pointer ? reader.readHardOwnershipId(read)
                                 : target ? reader.readHardOwnershipId(&read)
                                          : reader.readHardOwnershipId(nullptr);
                            id = read;
                        } else if (form == kSoftOwner) {
                            KtDbSoftOwnershipId read(id);
                            es = !pointer ? reader.readSoftOwnershipId(read)
                                 : target ? reader.readSoftOwnershipId(&read)
                                          : reader.readSoftOwnershipId(nullptr);
                            id = read;
                        } else if (form == kHardPointer) {
                            KtDbHardPointerId read(id);
                            es = !pointer ? reader.readHardPointerId(read)
                                 : target ? reader.readHardPointerId(&read)
                                          : reader.readHardPointerId(nullptr);
                            id = read;
                        } else {
                            KtDbSoftPointerId read(id);
                            es = !pointer ? reader.readSoftPointerId(read)
                                 : target ? reader.readSoftPointerId(&read)
                                          : reader.readSoftPointerId(nullptr);
                            id = read;
                        }
                        EXPECT_EQ(es, target ? Tavo::eOk : Tavo::eNullPtr);
                        EXPECT_EQ(id, target ? c.expected : ids[1]);
                        EXPECT_EQ(reader.currentHandleFiler()->tellBit(), length);
                        const bool owner = form == kHardOwner || form == kSoftOwner;
                        // Counts the live object for both ownership forms even where the target is
                        // null: the reference was in the record, whether or not the caller wanted
                        // the id.
                        EXPECT_EQ(controller.pendingCount(), owner && c.queued ? 1u : 0u);
                        KtDbObjectId taken;
                        KtDb::ReferenceType type = KtDb::kSoftPointerRef;
                        while (controller.takeReference(taken, type)) {
                            EXPECT_EQ(taken, c.expected);
                            // Both ownership forms queue under hard ownership.
                            EXPECT_EQ(type, KtDb::kHardOwnershipRef);
                        }
                        // The mark that an object was already queued is kept with the database and
                        // outlives the controller. Left in place, it would keep the next
                        // combination from queuing the same object.
                        KtDbFilerController::clearOwnershipCheckFlags(&db);
                    }
                }
            }
        }
    }
}

// A run of owned ids read in one call gives, from held bytes and through the buffer, the ids,
// the stream position, the references queued and the append's failure that reading them one at
// a time gives: each form of reference, an id owned twice, and a count past the data.
TEST(PvDwgFSplitStreamFiler, OwnedIdsReadInOneCallAsOneAtATime)
{
    pvDbTestStartRuntime();
    pvDwgTestStartRuntime();
    KtDbDatabase db(false, true);
    KtDbObjectId ids[3];
    ASSERT_NO_FATAL_FAILURE(addLines(db, ids, int(std::size(ids))));
    // The third line is erased so that one listed reference, and the relative ones that land on
    // it, lead to an object that must not be queued.
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, ids[2], KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(opened->erase(), Tavo::eOk);
    ASSERT_EQ(opened->close(), Tavo::eOk);
    const auto handle = [](KtDbObjectId id) {
        return static_cast<unsigned char>(id.handle().value());
    };
    // The handles are written with a count of one byte, the highest of them included.
    ASSERT_LT(db.handseed().value() + 5, 256u);
    // The object's own handle is ids[1]'s: live, null, no object, erased, the next and the
    // previous, offsets up and down, and the first id again.
    const Bytes references = {
            0x31, handle(ids[0]), 0x30, 0x31, static_cast<unsigned char>(db.handseed().value() + 5),
            0x31, handle(ids[2]), 0x60, 0x80, 0xA1,
            1,    0xC1,           1,    0x21, handle(ids[0])};
    // Nine references in fifteen bytes: three take a single byte and six carry one handle or
    // offset byte.
    const unsigned listed = 9;

    // Everything the two ways of reading are compared by: the ids kept, the position, the order
    // queued and the result of the append.
    struct Read
    {
        std::vector<KtDbObjectId> ids;
        long long bit = 0;
        std::vector<KtDbObjectId> queued;
        Tavo::ErrorStatus es = Tavo::eOk;
    };

    // The references and 16 zero bytes after them, read from held bytes or through the buffer.
    struct Reader
    {
        // Declared first so that the controller and the buffer outlive the filer that points to
        // them.
        KtDbFilerController controller;
        PvFlatMemBuf buf;
        PvDwgFSplitStreamFiler reader;
    };

    const auto open = [&](Reader &r, bool held) {
        r.controller.setDatabase(&db);
        r.controller.setDwgVersion(KtDb::kDwgAC1018);
        Bytes bytes = references;
        bytes.resize(bytes.size() + 16, 0);
        r.buf.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        // Held bytes end with the fifteen of the references, the zeros lying past that end;
        // through the buffer the zeros belong to the stream. Positions are therefore compared
        // within one source and not between the two.
        if (held)
            r.reader.openHeldR(&r.buf, r.buf.buffer(), references.size(), &r.controller);
        else
            r.reader.openR(&r.buf, &r.controller);
        r.reader.setObjectId(ids[1]);
    };

    for (const bool held : {true, false}) {
        for (const unsigned count : {listed, listed + 3}) {
            // A capacity of 0 makes the first append fail, which checks that both ways stop at the
            // same point.
            for (const int capacity : {2, 0}) {
                SCOPED_TRACE(std::string(held ? "held" : "buffer") + " count "
                             + std::to_string(count) + " capacity " + std::to_string(capacity));
                // Indexed by the bool below: element 0 is read one id at a time, element 1 in one
                // call.
                Read reads[2];
                for (const bool batch : {false, true}) {
                    Reader opened;
                    open(opened, held);
                    KtDbFilerController &controller = opened.controller;
                    PvDwgFSplitStreamFiler &reader = opened.reader;
                    KtDbStubContainer list(2);
                    Read &read = reads[batch];
                    if (batch) {
                        read.es = reader.readHardOwnershipIds(count, list, capacity);
                    } else {
                        // An append that fails ends the loop after its reference was read. With
                        // capacity 0 the first reference is therefore consumed, 16 bits, and
                        // ids[0] is queued although nothing is stored; the single call has to
                        // match that.
                        for (unsigned i = 0; i < count && read.es == Tavo::eOk; ++i) {
                            KtDbHardOwnershipId id;
                            EXPECT_EQ(reader.readHardOwnershipId(&id), Tavo::eOk);
                            read.es = list.append(id, capacity);
                        }
                    }
                    // The container keeps its ids in linked blocks, so they are gathered into one
                    // vector, whose comparison does not depend on how the blocks were filled.
                    for (KtDbStubContainerBlock *block = list.firstBlock(); block;
                         block = block->m_pNext)
                        for (int i = 0; i < block->m_count; ++i)
                            read.ids.push_back(KtDbObjectId(block->entries()[i]));
                    read.bit = reader.currentHandleFiler()->tellBit();
                    KtDbObjectId taken;
                    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
                    while (controller.takeReference(taken, type)) {
                        EXPECT_EQ(type, KtDb::kHardOwnershipRef);
                        read.queued.push_back(taken);
                    }
                    // Must come before the other way reads the same references: with the flags
                    // still set it would queue nothing, and the two queues would differ.
                    KtDbFilerController::clearOwnershipCheckFlags(&db);
                }
                EXPECT_EQ(reads[1].ids, reads[0].ids);
                EXPECT_EQ(reads[1].bit, reads[0].bit);
                EXPECT_EQ(reads[1].queued, reads[0].queued);
                EXPECT_EQ(reads[1].es, reads[0].es);
                if (capacity == 0) {
                    EXPECT_EQ(reads[1].es, Tavo::eInvalidInput);
                    EXPECT_TRUE(reads[1].ids.empty());
                    continue;
                }
                // What the ids are, so that both reads cannot agree on a wrong answer.
                const std::vector<KtDbObjectId> expected = {ids[0], KtDbObjectId(), KtDbObjectId(),
                                                            ids[2], ids[2],         ids[0],
                                                            ids[2], ids[0],         ids[0]};
                // Fatal, because the iterator ranges below reach past the listed ids.
                ASSERT_EQ(reads[1].ids.size(), count);
                EXPECT_EQ(std::vector<KtDbObjectId>(reads[1].ids.begin(),
                                                    reads[1].ids.begin() + listed),
                          expected);
                // With a count of 12 the last three ids have no reference behind them and must be
                // null; with 9 the range is empty.
                EXPECT_EQ(std::count(reads[1].ids.begin() + listed, reads[1].ids.end(),
                                     KtDbObjectId()),
                          count - listed);
                // ids[0] occurs four times in the list but waits once. The erased line, met three
                // times, does not wait at all.
                EXPECT_EQ(reads[1].queued, std::vector<KtDbObjectId>{ids[0]});
            }
        }
        // A count the data cannot hold, a byte a reference, is a damaged record: nothing read.
        for (const std::uint32_t count : {32u, 0x7FFFFFFFu}) {
            Reader opened;
            open(opened, held);
            KtDbStubContainer list(2);
            EXPECT_EQ(opened.reader.readHardOwnershipIds(count, list, 2),
                      Tavo::eDwgObjectImproperlyRead);
            EXPECT_EQ(list.firstBlock(), nullptr);
            // The refusal comes before the first reference is taken, so neither the list nor the
            // position has changed.
            EXPECT_EQ(opened.reader.currentHandleFiler()->tellBit(), 0);
        }
    }
}
