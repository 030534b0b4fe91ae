// The string stream of 2007 object records: its length trailer read backwards from the data
// end, and records whose trailer points outside their data.
#include "PvDwgR21FSplitStreamFiler.h"

#include "KtDbObjectId.h"
#include "KtDbProxyInfo.h"
#include "KtString.h"
#include "PvBitBinaryData.h"
#include "PvBitFlatMemBuf.h"
#include "PvDwgR21StreamFiler.h"
#include "PvDwgSplitFilerTestSupport.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Writes a record: RL data end, fieldBits of fields, the texts (or stringBits of filler when
// texts is empty), the trailer for the string length, then one handle byte. Answers E.
std::uint32_t r21WriteRecord(PvFlatMemBuf &buffer, unsigned fieldBits,
                             const std::vector<const wchar_t *> &texts, std::uint64_t stringBits,
                             std::uint64_t trailerLength)
{
    PvDwgStreamFiler filer;
    filer.openW(&buffer);
    filer.writeRawUInt32(0);
    std::vector<unsigned char> fill(4096, 0xA5);
    (void)filer.writeAnyBits(fill.data(), fieldBits);
    const long long stringsAt = filer.tellBit();
    if (!texts.empty()) {
        for (const wchar_t *text : texts) {
            std::vector<unsigned char> units;
            unsigned short count = 0;
            for (const wchar_t *p = text; *p; ++p, ++count) {
                units.push_back(static_cast<unsigned char>(*p));
                units.push_back(static_cast<unsigned char>(*p >> 8));
            }
            (void)filer.writeUInt16(count);
            if (count != 0)
                (void)filer.writeAnyBits(units.data(), unsigned(units.size() * 8));
        }
        trailerLength = std::uint64_t(filer.tellBit() - stringsAt);
    } else {
        for (std::uint64_t left = stringBits; left > 0;) {
            const unsigned take = unsigned(std::min<std::uint64_t>(left, 4096 * 8));
            (void)filer.writeAnyBits(fill.data(), take);
            left -= take;
        }
    }
    if (trailerLength == 0 && texts.empty() && stringBits == 0) {
        (void)filer.writeBool(false);
    } else {
        if (trailerLength >= 0x8000) {
            filer.writeRawUInt16(static_cast<unsigned short>(trailerLength >> 15));
            filer.writeRawUInt16(static_cast<unsigned short>(0x8000 | (trailerLength & 0x7FFF)));
        } else {
            filer.writeRawUInt16(static_cast<unsigned short>(trailerLength));
        }
        (void)filer.writeBool(true);
    }
    const auto end = std::uint32_t(filer.tellBit());
    filer.writeRawUInt8(0x50);
    filer.close();
    for (int i = 0; i < 4; ++i)
        buffer.buffer()[i] = static_cast<unsigned char>(end >> (8 * i));
    buffer.rewind();
    return end;
}

} // namespace

TEST(PvDwgR21FSplitStreamFiler, TrailerGivesTheStringLength)
{
    struct Case
    {
        std::uint64_t bits;
        int words;
    };

    const Case cases[] = {{0, 0}, {40, 1}, {0x7FFF, 1}, {0x8000, 2}, {0x12345, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        PvFlatMemBuf buffer;
        const std::uint32_t end = r21WriteRecord(buffer, 100, {}, c.bits, c.bits);
        PvDwgStreamFiler filer;
        filer.openR(&buffer);
        std::uint64_t p = end;
        std::uint64_t length = 99;
        ASSERT_TRUE(PvDwgR21FSplitStreamFiler::readStrDataLength(filer, p, length, 32));
        EXPECT_EQ(length, c.bits);
        EXPECT_EQ(p, end - 1 - 16u * unsigned(c.words));
        EXPECT_EQ(p - length, 132u); // the fields end where the texts begin
    }
}

TEST(PvDwgR21FSplitStreamFiler, ReadsTextsFromTheEndOfTheData)
{
    PvFlatMemBuf buffer;
    const std::uint32_t end = r21WriteRecord(buffer, 21, {L"Layer", L"", L"\x263A!"}, 0, 0);
    PvDwgR21FSplitStreamFiler filer;
    filer.openR(&buffer, nullptr);
    filer.readInitData();
    EXPECT_EQ(filer.filerStatus(), Tavo::eOk);
    EXPECT_EQ(filer.length(), 53u); // fields end after the RL and 21 bits
    KtString text;
    EXPECT_EQ(filer.readString(text), Tavo::eOk);
    EXPECT_STREQ(text.kwszPtr(), L"Layer");
    EXPECT_EQ(filer.readString(text), Tavo::eOk);
    EXPECT_STREQ(text.kwszPtr(), L"");
    EXPECT_STREQ(filer.readString().kwszPtr(), L"\x263A!");
    EXPECT_EQ(filer.currentHandleFiler()->tellBit(), (long long)end);
}

TEST(PvDwgR21FSplitStreamFiler, TrailerOutsideTheDataLeavesTextsAbsent)
{
    // Trailer lengths that reach before the record's fields, and a data end before any
    // trailer fits.
    for (const std::uint64_t claimed : {std::uint64_t(5000), std::uint64_t(0x7FFF0)}) {
        SCOPED_TRACE(claimed);
        PvFlatMemBuf buffer;
        (void)r21WriteRecord(buffer, 10, {}, 8, claimed);
        PvDwgR21FSplitStreamFiler filer;
        filer.openR(&buffer, nullptr);
        filer.readInitData();
        EXPECT_EQ(filer.filerStatus(), Tavo::eDwgNeedsRecovery);
        KtString text(L"kept?");
        (void)filer.readString(text);
        EXPECT_STREQ(text.kwszPtr(), L"");
    }
    PvFlatMemBuf tiny;
    PvDwgStreamFiler filer;
    filer.openR(&tiny);
    std::uint64_t p = 0;
    std::uint64_t length = 0;
    EXPECT_FALSE(PvDwgR21FSplitStreamFiler::readStrDataLength(filer, p, length));
}

// A record read in place, its bytes held as the loader holds them, is set up as one read through
// its buffer: the same status, data end, texts and handle position, with texts or without, and
// with a damaged trailer.
TEST(PvDwgR21FSplitStreamFiler, HeldRecordsSetUpAsBufferedOnes)
{
    struct Case
    {
        const char *name;
        std::vector<const wchar_t *> texts;
        std::uint64_t stringBits, trailerLength;
    };

    const Case cases[] = {
            {"no texts", {}, 0, 0},
            {"texts", {L"Layer", L"0"}, 0, 0},
            {"trailer before the fields", {}, 8, 5000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFlatMemBuf buffer;
        (void)r21WriteRecord(buffer, 37, c.texts, c.stringBits, c.trailerLength);
        PvDwgR21FSplitStreamFiler buffered;
        buffered.openR(&buffer, nullptr);
        PvDwgR21FSplitStreamFiler held;
        held.openHeldR(&buffer, buffer.buffer(), buffer.length(), nullptr);
        held.stringFiler().openHeldR(&buffer, buffer.buffer(), buffer.length(), nullptr);
        for (PvDwgR21FSplitStreamFiler *filer : {&buffered, &held})
            filer->readInitData();
        expectSetUpAsBuffered(held, buffered);
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_STREQ(held.readString().kwszPtr(), buffered.readString().kwszPtr());
    }
}

TEST(PvDwgR21FSplitStreamFiler, WrittenRecordsReadBack)
{
    // No text, a few texts, and texts over 0x8000 bits (two length words).
    const std::vector<std::vector<std::wstring>> cases = {
            {},
            {L"A", L"", L"Layer \x263A", L"pair \U0001F600."},
            {std::wstring(3000, L'x'), L"end", std::wstring(200, L'y') + L"\U0001F600"}};
    for (const std::vector<std::wstring> &texts : cases) {
        SCOPED_TRACE(texts.size());
        PvFlatMemBuf data;
        PvFlatMemBuf handles;
        PvFlatMemBuf strings;
        PvDwgR21FSplitStreamFiler writer;
        writer.openW(&data, &handles, &strings, nullptr);
        writer.reserveDataSizePos();
        (void)writer.writeInt16(1234);
        for (const std::wstring &text : texts)
            (void)writer.writeString(text.c_str());
        (void)writer.writeBool(true);
        (void)writer.writeHardPointerId(KtDbHardPointerId());
        writer.close();
        data.rewind();

        PvDwgR21FSplitStreamFiler reader;
        reader.openR(&data, nullptr);
        reader.readInitData();
        EXPECT_EQ(reader.filerStatus(), Tavo::eOk);
        short value = 0;
        (void)reader.readInt16(value);
        EXPECT_EQ(value, 1234);
        // Both forms of the read, in turn.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i % 2 == 0) {
                EXPECT_EQ(std::wstring(reader.readString().kwszPtr()), texts[i]);
                continue;
            }
            wchar_t *text = nullptr;
            EXPECT_EQ(reader.readString(&text), Tavo::eOk);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::wstring(text), texts[i]);
            delete[] text;
        }
        EXPECT_TRUE(reader.readBool());
        EXPECT_EQ(reader.tellBit(), (long long)reader.length()); // the fields end at the texts
    }
}

namespace {

KtDbProxyBits r21Bits(std::uint64_t count, unsigned char fill)
{
    KtDbProxyBits bits;
    bits.bytes.assign(static_cast<std::size_t>((count + 7) / 8), fill);
    bits.bitCount = count;
    if (count % 8 != 0)
        bits.bytes.back() &= static_cast<unsigned char>(0xFF00u >> (count % 8));
    return bits;
}

} // namespace

TEST(PvDwgR21FSplitStreamFiler, StringDataCutsOffAndJoinsBackOnBitRuns)
{
    struct Case
    {
        std::uint64_t fieldBits;
        std::uint64_t stringBits;
        std::uint64_t trailerBits;
    };

    // No texts: a single 0 bit; one length word up to 0x7FFF bits, two from 0x8000.
    const Case cases[] = {{11, 0, 1},      {8, 40, 17},      {13, 0x7FFF, 17},
                          {5, 0x8000, 33}, {0, 0x12345, 33}, {70, 37, 17}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stringBits);
        const KtDbProxyBits fields = r21Bits(c.fieldBits, 0xB5);
        const KtDbProxyBits texts = r21Bits(c.stringBits, 0x5A);
        KtDbProxyBits joined = fields;
        PvDwgR21FSplitStreamFiler::appendStrData(joined, texts);
        ASSERT_EQ(joined.bitCount, c.fieldBits + c.stringBits + c.trailerBits);
        ASSERT_EQ(joined.bytes.size(), (joined.bitCount + 7) / 8);

        KtDbProxyBits cut;
        KtDbProxyBits rest = joined;
        ASSERT_TRUE(PvDwgR21FSplitStreamFiler::extractStrData(rest, cut));
        EXPECT_EQ(rest.bitCount, fields.bitCount);
        EXPECT_EQ(rest.bytes, fields.bytes);
        EXPECT_EQ(cut.bitCount, texts.bitCount);
        EXPECT_EQ(cut.bytes, texts.bytes);

        // Joined again, the same bits with a fresh trailer.
        PvDwgR21FSplitStreamFiler::appendStrData(rest, cut);
        EXPECT_EQ(rest.bitCount, joined.bitCount);
        EXPECT_EQ(rest.bytes, joined.bytes);
    }

    // 0x8000 bits: the high word 1, then 0x8000, then the 1 bit.
    KtDbProxyBits data;
    PvDwgR21FSplitStreamFiler::appendStrData(data, r21Bits(0x8000, 0));
    EXPECT_EQ(std::vector<unsigned char>(data.bytes.end() - 5, data.bytes.end()),
              (std::vector<unsigned char>{0x01, 0x00, 0x00, 0x80, 0x80}));
}

TEST(PvDwgR21FSplitStreamFiler, DamagedOrEmptyStringDataIsLeftAlone)
{
    const std::vector<KtDbProxyBits> damaged = {
            {},                                    // no trailer at all
            {{0x40, 0x00, 0x80}, 17},              // 0x40 bits before the data's start
            {{0x00, 0x80}, 9},                     // a 1 bit with no room for its word
            {{0xFF, 0xFF, 0xFF, 0xFF, 0x80}, 33}}; // two words claiming too much
    for (const KtDbProxyBits &bits : damaged) {
        SCOPED_TRACE(bits.bitCount);
        KtDbProxyBits data = bits;
        KtDbProxyBits strings = r21Bits(3, 0xFF);
        EXPECT_FALSE(PvDwgR21FSplitStreamFiler::extractStrData(data, strings));
        EXPECT_EQ(data.bitCount, bits.bitCount);
        EXPECT_EQ(data.bytes, bits.bytes);
    }
    // A byte count shorter than the bit count: only the bytes there are count.
    KtDbProxyBits shortBytes{{0xB5}, 40};
    PvDwgR21FSplitStreamFiler::appendStrData(shortBytes, {});
    EXPECT_EQ(shortBytes.bitCount, 9u);
    EXPECT_EQ(shortBytes.bytes, (std::vector<unsigned char>{0xB5, 0x00}));
}

TEST(PvDwgR21FSplitStreamFiler, StreamFormCutsTheTextsOffTheRecordData)
{
    PvFlatMemBuf buffer;
    const std::uint32_t end = r21WriteRecord(buffer, 21, {L"Layer", L"\x263A!"}, 0, 0);
    PvDwgStreamFiler filer;
    filer.openR(&buffer);
    (void)filer.curTailEndBit(end);
    (void)filer.seekBit(32, 0);
    PvBitFlatMemBuf strings;
    ASSERT_TRUE(PvDwgR21FSplitStreamFiler::extractStrData(filer, strings));
    EXPECT_EQ(filer.length(), 53u);
    EXPECT_EQ(filer.tellBit(), 32);
    // Two BS counts (8 bits after their code) and seven 16-bit units.
    EXPECT_EQ(strings.bitLength(), 2u * 10u + 7u * 16u);

    // Data without texts loses only its final 0 bit.
    PvFlatMemBuf plain;
    const std::uint32_t plainEnd = r21WriteRecord(plain, 21, {}, 0, 0);
    PvDwgStreamFiler bare;
    bare.openR(&plain);
    (void)bare.curTailEndBit(plainEnd);
    ASSERT_TRUE(PvDwgR21FSplitStreamFiler::extractStrData(bare, strings));
    EXPECT_EQ(bare.length(), plainEnd - 1u);
    EXPECT_EQ(strings.bitLength(), 0u);

    PvDwgStreamFiler closed;
    EXPECT_FALSE(PvDwgR21FSplitStreamFiler::extractStrData(closed, strings));
}

TEST(PvDwgR21FSplitStreamFiler, ToldPositionsTakeTheTextsBackToo)
{
    PvFlatMemBuf buffer;
    (void)r21WriteRecord(buffer, 21, {L"Layer", L"Dash"}, 0, 0);
    PvDwgR21FSplitStreamFiler filer;
    filer.openR(&buffer, nullptr);
    filer.readInitData();
    const PvDwgFSplitStreamFiler::Pos start = filer.tellPos();
    EXPECT_STREQ(filer.readString().kwszPtr(), L"Layer");
    // A record read again from the start meets its first text again.
    filer.seekPos(start);
    EXPECT_STREQ(filer.readString().kwszPtr(), L"Layer");

    // The texts left: the count of "Dash" (a bit short of 2 + 8 bits) and its four units.
    PvBitBinaryData rest;
    ASSERT_EQ(filer.getObjectStrData(rest), Tavo::eOk);
    EXPECT_EQ(rest.bitLength(), 10u + 4 * 16);
    EXPECT_EQ(filer.writeObjectStrData(rest), Tavo::eNotImplementedYet);
}

TEST(PvDwgR21FSplitStreamFiler, CodePageReachesTheStringStream)
{
    PvDwgR21FSplitStreamFiler filer;
    EXPECT_EQ(filer.setStrConvertCodePageId(CPID_ANSI_1251), Tavo::eOk);
    EXPECT_EQ(filer.strConvertCodePageId(), CPID_ANSI_1251);
    EXPECT_EQ(filer.stringFiler().strConvertCodePageId(), CPID_ANSI_1251);
}

// Units below 0x8000 are taken four at a time from held bytes, the rest through the bytes: texts
// with a unit from 0x8000 on or a pair at each place of the first blocks, at every bit offset,
// read from held bytes (with and without slack) as from the buffer.
TEST(PvDwgR21StreamFiler, HeldTextsReadAsBufferedOnes)
{
    std::vector<std::wstring> texts = {
            L"", L"a", L"abc", L"abcd", L"Layer", L"LINE-12 (0,0)", std::wstring(300, L'q')};
    for (const wchar_t *other : {L"\x9000", L"\U0001F600", L"\x7FFF"})
        for (std::size_t at = 0; at <= 9; ++at)
            texts.push_back(std::wstring(L"012345678").substr(0, at) + other + L"xyz");
    for (const std::wstring &text : texts) {
        for (unsigned offset = 0; offset < 8; ++offset) {
            SCOPED_TRACE(testing::Message()
                         << text.size() << " " << int(text.back()) << " @" << offset);
            PvFlatMemBuf buffer;
            PvDwgR21StreamFiler writer;
            writer.openW(&buffer, nullptr);
            for (unsigned i = 0; i < offset; ++i)
                (void)writer.writeBool(true);
            (void)writer.writeString(text.c_str());
            (void)writer.writeInt16(0x1234);
            writer.close();
            for (const std::uint64_t slack :
                 {std::uint64_t(0), std::uint64_t(16), ~std::uint64_t(0)}) {
                // Held bytes with just the slack they are said to have.
                const auto *bytes = static_cast<const unsigned char *>(buffer.buffer());
                std::vector<unsigned char> held(bytes, bytes + buffer.length());
                PvDwgR21StreamFiler reader;
                if (slack == ~std::uint64_t(0)) {
                    reader.openR(&buffer, nullptr);
                } else {
                    held.resize(held.size() + slack);
                    reader.openHeldR(&buffer, held.data(), buffer.length(), nullptr, slack);
                }
                for (unsigned i = 0; i < offset; ++i)
                    EXPECT_TRUE(reader.readBool());
                KtString back;
                EXPECT_EQ(reader.readString(back), Tavo::eOk);
                EXPECT_EQ(std::wstring(back.kwszPtr()), text) << "slack " << slack;
                short after = 0;
                (void)reader.readInt16(after);
                EXPECT_EQ(after, 0x1234) << "slack " << slack;
            }
        }
    }
}
