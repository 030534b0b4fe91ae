// The record form of 2010-and-later object records: the two-bit-prefixed type code, the data end
// taken from the record frame, the texts before it and the handle stream after it.
#include "PvDwgR24FSplitStreamFiler.h"

#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDwgSplitFilerTestSupport.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct R24Record
{
    PvFlatMemBuf data;
    std::uint32_t end = 0;
    std::uint64_t size = 0;
};

// Writes a record of the given type with one short, the texts and, when asked, one reference.
void r24WriteRecord(R24Record &record, unsigned short type, const std::vector<std::wstring> &texts,
                    bool reference)
{
    PvFlatMemBuf handles;
    PvFlatMemBuf strings;
    PvDwgR24FSplitStreamFiler writer;
    writer.openW(&record.data, &handles, &strings, nullptr);
    writer.writeDwgType(type);
    (void)writer.writeInt16(1234);
    for (const std::wstring &text : texts)
        (void)writer.writeString(text.c_str());
    (void)writer.writeBool(true);
    if (reference)
        (void)writer.writeHardPointerId(KtDbHardPointerId());
    writer.close();
    record.end = writer.dataEnd();
    record.size = record.data.length();
    record.data.rewind();
}

} // namespace

TEST(PvDwgR24FSplitStreamFiler, TypeCodes)
{
    struct Case
    {
        unsigned short type;
        std::vector<unsigned char> bytes; // the code, padded with zero bits
    };

    // 01 then the byte 3; 01 then 4; 01 then 0xFF; 10 then F0 02; 00 then 0x52; 10 then 2C 01.
    const Case cases[] = {{0x1F3, {0x40, 0xC0}}, {500, {0x41, 0x00}},
                          {751, {0x7F, 0xC0}},   {752, {0xBC, 0x00, 0x80}},
                          {0x52, {0x14, 0x80}},  {300, {0x8B, 0x00, 0x40}},
                          {0, {0x00, 0x00}},     {0xFFFF, {0xBF, 0xFF, 0xC0}},
                          {0x1F0, {0x40, 0x00}}, {0x1EF, {0xBB, 0xC0, 0x40}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        PvFlatMemBuf data;
        PvFlatMemBuf handles;
        PvFlatMemBuf strings;
        PvDwgR24FSplitStreamFiler writer;
        writer.openW(&data, &handles, &strings, nullptr);
        writer.writeDwgType(c.type);
        EXPECT_EQ(writer.tellBit(), (long long)(c.bytes.size() == 2 ? 10 : 18));
        writer.separateIds(false);
        writer.close();
        ASSERT_GE(data.length(), c.bytes.size());
        EXPECT_EQ(std::vector<unsigned char>(data.buffer(), data.buffer() + c.bytes.size()),
                  c.bytes);

        data.rewind();
        PvDwgR24FSplitStreamFiler reader;
        reader.openR(&data, nullptr);
        EXPECT_EQ(reader.readDwgType(), c.type);

        // Followed by more bytes, as inside a record, the code is read in one look alike.
        PvFlatMemBuf longer;
        longer.writeBytes(c.bytes.data(), std::uint32_t(c.bytes.size()));
        const unsigned char ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        longer.writeBytes(ones, sizeof ones);
        longer.rewind();
        PvDwgR24FSplitStreamFiler inside;
        inside.openR(&longer, nullptr);
        EXPECT_EQ(inside.readDwgType(), c.type);
        EXPECT_EQ(inside.tellBit(), (long long)(c.bytes.size() == 2 ? 10 : 18));
    }
    // The prefix 11 reads as 10: a raw short follows.
    PvFlatMemBuf data;
    const unsigned char eleven[] = {0xCB, 0x00, 0x40};
    data.writeBytes(eleven, sizeof eleven);
    data.rewind();
    PvDwgR24FSplitStreamFiler reader;
    reader.openR(&data, nullptr);
    EXPECT_EQ(reader.readDwgType(), 300);
}

TEST(PvDwgR24FSplitStreamFiler, WrittenRecordsReadBack)
{
    // Texts or none, a reference or an empty handle stream, short and long type codes.
    struct Case
    {
        unsigned short type;
        std::vector<std::wstring> texts;
        bool reference;
    };

    const Case cases[] = {{0x13, {}, false},
                          {0x1F3, {L"A", L"", L"Layer \x263A"}, true},
                          {752, {std::wstring(3000, L'x'), L"end"}, false},
                          {0x52, {L"only"}, false},
                          {300, {}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        R24Record record;
        r24WriteRecord(record, c.type, c.texts, c.reference);
        ASSERT_GT(record.end, 0u);
        if (c.reference) {
            EXPECT_EQ(record.size, record.end / 8 + (record.end % 8 ? 2 : 1));
        } else {
            // The record ends at E: the handle-stream size of the frame is the last byte's
            // padding.
            EXPECT_EQ(record.size, (record.end + 7) / 8);
            EXPECT_LE(record.size * 8 - record.end, 7u);
        }

        PvDwgR24FSplitStreamFiler reader;
        reader.openR(&record.data, nullptr);
        // The frame's handle-stream size h gives E = 8 x size - h.
        const std::uint64_t h = record.size * 8 - record.end;
        reader.setDataEnd(std::uint32_t(record.size * 8 - h));
        reader.readInitData();
        EXPECT_EQ(reader.filerStatus(), Tavo::eOk);
        EXPECT_EQ(reader.readDwgType(), c.type);
        short value = 0;
        (void)reader.readInt16(value);
        EXPECT_EQ(value, 1234);
        for (const std::wstring &text : c.texts)
            EXPECT_EQ(std::wstring(reader.readString().kwszPtr()), text);
        EXPECT_TRUE(reader.readBool());
        EXPECT_EQ(reader.tellBit(), (long long)reader.length()); // the fields end at the texts
        EXPECT_EQ(reader.currentHandleFiler()->tellBit(), (long long)record.end);
        if (c.reference) {
            KtDbObjectId id;
            KtDb::ReferenceType kind = KtDb::kSoftPointerRef;
            (void)reader.currentHandleFiler()->readObjectId(id, &kind);
            EXPECT_TRUE(id.isNull());
            EXPECT_EQ(kind, KtDb::kHardPointerRef);
        }
        reader.close();

        if (c.texts.empty()) {
            // An object without text ends its data with one clear bit just before E.
            PvDwgStreamFiler bits;
            bits.openR(&record.data);
            (void)bits.seekBit((long long)record.end - 1, 0);
            EXPECT_FALSE(bits.readBool());
        }
    }
}

// A record read in place, its bytes held as the loader holds them, is set up as one read through
// its buffer: the same status, data end, texts and handle position, with texts or without, and
// with a data end at the start or past the bytes.
TEST(PvDwgR24FSplitStreamFiler, HeldRecordsSetUpAsBufferedOnes)
{
    struct Case
    {
        const char *name;
        std::vector<std::wstring> texts;
        bool reference;
        int end; // 0: the record's own, -1: at the start, 1: past its bytes
    };

    const Case cases[] = {
            {"no texts", {}, false, 0},
            {"no texts, a reference", {}, true, 0},
            {"texts", {L"A", L"Bc"}, true, 0},
            {"data end at the start", {}, false, -1},
            {"data end past the bytes", {}, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        R24Record record;
        r24WriteRecord(record, 0x13, c.texts, c.reference);
        const std::uint32_t end = c.end < 0   ? 0
                                  : c.end > 0 ? std::uint32_t(record.size * 8 + 1)
                                              : record.end;
        PvDwgR24FSplitStreamFiler buffered;
        buffered.openR(&record.data, nullptr);
        PvDwgR24FSplitStreamFiler held;
        held.openHeldR(&record.data, record.data.buffer(), record.size, nullptr);
        held.stringFiler().openHeldR(&record.data, record.data.buffer(), record.size, nullptr);
        for (PvDwgR24FSplitStreamFiler *filer : {&buffered, &held}) {
            filer->setDataEnd(end);
            filer->readInitData();
        }
        expectSetUpAsBuffered(held, buffered);
        EXPECT_EQ(held.readDwgType(), buffered.readDwgType());
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_STREQ(held.readString().kwszPtr(), buffered.readString().kwszPtr());
    }
}

TEST(PvDwgR24FSplitStreamFiler, DamagedFrameOrTrailerIsReported)
{
    R24Record record;
    r24WriteRecord(record, 0x1F3, {L"Layer"}, true);

    // A data end past the record's bytes.
    {
        PvDwgR24FSplitStreamFiler reader;
        reader.openR(&record.data, nullptr);
        reader.setDataEnd(std::uint32_t(record.size * 8 + 1));
        reader.readInitData();
        EXPECT_EQ(reader.filerStatus(), Tavo::eDwgObjectImproperlyRead);
        EXPECT_STREQ(reader.readString().kwszPtr(), L"");
        reader.close();
    }
    // A trailer claiming more bits than lie before it (its length word all ones), and a data
    // end of 0.
    for (int i = int(record.end) - 17; i < int(record.end) - 1; ++i)
        record.data.buffer()[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
    for (const std::uint32_t end : {record.end, std::uint32_t(0)}) {
        SCOPED_TRACE(end);
        record.data.rewind();
        PvDwgR24FSplitStreamFiler reader;
        reader.openR(&record.data, nullptr);
        reader.setDataEnd(end);
        reader.readInitData();
        EXPECT_EQ(reader.filerStatus(), Tavo::eDwgNeedsRecovery);
        // The fields stay readable up to the data end.
        EXPECT_EQ(reader.readDwgType(), end == 0 ? 0 : 0x1F3);
        KtString text(L"kept?");
        (void)reader.readString(text);
        EXPECT_STREQ(text.kwszPtr(), L"");
        reader.close();
    }
    PvFlatMemBuf empty;
    PvDwgR24FSplitStreamFiler reader;
    reader.openR(&empty, nullptr);
    reader.setDataEnd(0);
    reader.readInitData();
    EXPECT_NE(reader.filerStatus(), Tavo::eOk);
    EXPECT_EQ(reader.readDwgType(), 0);
}

TEST(PvDwgR24FSplitStreamFiler, AFilerReusedAfterADamagedRecordReadsTheNextAsANewOne)
{
    // The loaders keep one filer for the records of a nesting level: the failure of one record
    // does not reach the next.
    R24Record good;
    r24WriteRecord(good, 0x1F3, {L"Layer", L"Two"}, true);
    R24Record damaged;
    r24WriteRecord(damaged, 0x1F4, {L"Gone"}, false);

    PvDwgR24FSplitStreamFiler reader;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        reader.prepareReuse();
        damaged.data.rewind();
        reader.openR(&damaged.data, nullptr);
        reader.setDataEnd(std::uint32_t(damaged.size * 8 + 1));
        reader.readInitData();
        ASSERT_EQ(reader.filerStatus(), Tavo::eDwgObjectImproperlyRead);
        reader.close();

        reader.prepareReuse();
        EXPECT_EQ(reader.filerStatus(), Tavo::eOk);
        good.data.rewind();
        reader.openR(&good.data, nullptr);
        reader.setDataEnd(good.end);
        reader.readInitData();
        EXPECT_EQ(reader.filerStatus(), Tavo::eOk);
        EXPECT_EQ(reader.readDwgType(), 0x1F3);
        short value = 0;
        (void)reader.readInt16(value);
        EXPECT_EQ(value, 1234);
        EXPECT_STREQ(reader.readString().kwszPtr(), L"Layer");
        EXPECT_STREQ(reader.readString().kwszPtr(), L"Two");
        bool flag = false;
        (void)reader.readBool(flag);
        EXPECT_TRUE(flag);
        EXPECT_EQ(reader.filerStatus(), Tavo::eOk);
        reader.close();
    }
}

namespace {

// The record a writer's object filer makes; each record of a pass is written by one filer,
// ended by finishW and started over by restartW, or by a filer of its own opened and closed.
struct R24Buffers
{
    PvFlatMemBuf data;
    PvFlatMemBuf handles;
    PvFlatMemBuf strings;
};

template <typename Filer> void r24OpenRecordFiler(Filer &filer, R24Buffers &buffers)
{
    if constexpr (std::is_same_v<Filer, PvDwgFSplitStreamFiler>)
        filer.openW(&buffers.data, &buffers.handles, nullptr);
    else
        filer.openW(&buffers.data, &buffers.handles, &buffers.strings, nullptr);
}

template <typename Filer> void r24WriteFields(Filer &filer, int record, bool dataSize)
{
    filer.writeDwgType(static_cast<unsigned short>(record == 0 ? 0x1F3 : 0x14));
    if (dataSize)
        filer.reserveDataSizePos();
    // The first record is the longer, in every stream.
    const int values = record == 0 ? 9 : 2;
    for (int i = 0; i < values; ++i) {
        (void)filer.writeInt16(static_cast<short>(1000 * i + record));
        (void)filer.writeBool(i % 2 == 0);
        (void)filer.writeDouble(0.5 * i + record);
        (void)filer.writeHardPointerId(KtDbHardPointerId());
    }
    // The third kind of record writes no text: its string stream stays untouched.
    if (record != 2)
        (void)filer.writeString(record == 0 ? L"a longer text of the first record" : L"b");
    // Set bits that a record started over on the first one's bytes would show after its end.
    if (record == 0) {
        const std::vector<unsigned char> ones(48, 0xFF);
        (void)filer.writeBytes(ones.data(), static_cast<unsigned>(ones.size()));
        (void)filer.currentHandleFiler()->writeBytes(ones.data(),
                                                     static_cast<unsigned>(ones.size()));
    }
}

struct R24Written
{
    std::vector<unsigned char> bytes;
    std::uint32_t end = 0;
};

R24Written r24Taken(PvFlatMemBuf &data, std::uint32_t end)
{
    const auto *bytes = static_cast<const unsigned char *>(data.buffer());
    return {std::vector<unsigned char>(bytes, bytes + data.length()), end};
}

template <typename Filer> void r24CheckRestartedRecords(bool dataSize)
{
    std::vector<R24Written> alone;
    for (int record = 0; record < 3; ++record) {
        R24Buffers buffers;
        Filer filer;
        r24OpenRecordFiler(filer, buffers);
        r24WriteFields(filer, record, dataSize);
        filer.close();
        alone.push_back(r24Taken(buffers.data, filer.dataEnd()));
    }

    R24Buffers buffers;
    Filer filer;
    r24OpenRecordFiler(filer, buffers);
    // Records without texts after one with them, after one another and before one with them.
    bool first = true;
    for (const int record : {0, 2, 2, 1, 2}) {
        if (!first)
            ASSERT_TRUE(filer.restartW());
        first = false;
        r24WriteFields(filer, record, dataSize);
        filer.finishW();
        const R24Written kept = r24Taken(buffers.data, filer.dataEnd());
        EXPECT_EQ(kept.bytes, alone[record].bytes) << "record " << record;
        EXPECT_EQ(kept.end, alone[record].end) << "record " << record;
    }
    // A closed filer, or one whose references stayed inline, is opened again instead.
    filer.close();
    EXPECT_FALSE(filer.restartW());
    r24OpenRecordFiler(filer, buffers);
    filer.separateIds(false);
    filer.finishW();
    EXPECT_FALSE(filer.restartW());
}

} // namespace

TEST(PvDwgR24FSplitStreamFiler, RecordStartedOverMatchesOneOfItsOwn)
{
    r24CheckRestartedRecords<PvDwgFSplitStreamFiler>(true);
    r24CheckRestartedRecords<PvDwgR21FSplitStreamFiler>(true);
    r24CheckRestartedRecords<PvDwgR24FSplitStreamFiler>(false);
}
