// Values in DWG and DXF: the layouts of both version families, long and wide texts, dates,
// empty values, damaged counts, and the seeds of the value fuzzer.
#include "KtDbDxfBagInFiler.h"
#include "KtDbDxfBagOutFiler.h"
#include "KtValue.h"
#include "KtValueImp.h"
#include "PvDbFuzzRuntime.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbTimeZoneScope.h"
#include "PvDbValueFuzzDriver.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The bytes come out in the host's order; on a little-endian machine 8 gives 08 00 00 00.
std::vector<unsigned char> filingInt32(int v)
{
    std::vector<unsigned char> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

bool filingContains(const std::vector<unsigned char> &bytes,
                    const std::vector<unsigned char> &piece)
{
    return std::search(bytes.begin(), bytes.end(), piece.begin(), piece.end()) != bytes.end();
}

// An in-memory filer that also keeps the plain bytes of the integers, reals and byte runs
// written, as a drawing file lays them out.
class FilingRecordingFiler : public PvDbMemoryTestFiler
{
public:
    // Recorded first and then passed on, because the base filer keeps its own copy for reading
    // back. raw serves only the layout checks.
    Tavo::ErrorStatus writeInt32(int value) override
    {
        append(&value, 4);
        return PvDbMemoryTestFiler::writeInt32(value);
    }

    Tavo::ErrorStatus writeDouble(double value) override
    {
        append(&value, 8);
        return PvDbMemoryTestFiler::writeDouble(value);
    }

    Tavo::ErrorStatus writeBytes(const void *bytes, unsigned int count) override
    {
        append(bytes, count);
        return PvDbMemoryTestFiler::writeBytes(bytes, count);
    }

    std::vector<unsigned char> raw;

private:
    void append(const void *bytes, std::size_t count)
    {
        const auto *p = static_cast<const unsigned char *>(bytes);
        raw.insert(raw.end(), p, p + count);
    }
};

// Writes the value to an in-memory DWG filer of the version and reads it into back.
Tavo::ErrorStatus filingDwgRoundTrip(const KtValue &value, KtDb::KtDbDwgVersion version,
                                     KtValue &back, std::vector<unsigned char> *bytes = nullptr)
{
    FilingRecordingFiler filer;
    // The version selects the layout, so it must be set before writing. The same filer is read
    // afterwards, which keeps both directions on one version.
    filer.m_version = version;
    // A failed write is reported here but does not stop the helper; the returned status is that of
    // the read alone.
    EXPECT_EQ(value.dwgOutFields(&filer), Tavo::eOk);
    if (bytes)
        *bytes = filer.raw;
    filer.rewindForRead();
    return back.dwgInFields(&filer);
}

struct FilingChainDeleter
{
    // Releases the whole chain, not just its first node. unique_ptr skips the call when it holds
    // null.
    void operator()(resbuf *chain) const { (void)ktutRelRb(chain); }
};

using FilingChain = std::unique_ptr<resbuf, FilingChainDeleter>;

FilingChain filingDxfOut(const KtValue &value, KtDb::KtDbDwgVersion version)
{
    KtDbDxfBagOutFiler out;
    out.setDwgVersion(version, KtDb::kMaintenanceReleaseCurrent);
    EXPECT_EQ(value.dxfOutFields(&out), Tavo::eOk);
    // The chain outlives the filer and belongs to the caller from here on.
    return FilingChain(out.getRbChain());
}

// The chain is only lent: callers pass chain.get(), and their FilingChain still frees it
// afterwards.
Tavo::ErrorStatus filingDxfIn(resbuf *chain, KtDb::KtDbDwgVersion version, KtValue &back)
{
    KtDbDxfBagInFiler in(chain, nullptr);
    in.setDwgVersion(version, KtDb::kMaintenanceReleaseCurrent);
    return back.dxfInFields(&in);
}

std::wstring filingText(const KtValue &value)
{
    wchar_t *text = nullptr;
    // A value that is not a text yields a marker string, so a failed comparison prints something
    // readable and no null pointer is copied.
    if (!value.get(text))
        return L"<not a text>";
    std::wstring copy = text;
    void *buffer = text;
    ktutDelBuffer(buffer);
    return copy;
}

} // namespace

TEST(KtValueFiling, DwgLayoutOfTextAndDates)
{
    const KtValue abc(L"abc");
    std::vector<unsigned char> bytes;
    KtValue back;
    ASSERT_EQ(filingDwgRoundTrip(abc, KtDb::kDwgAC1021, back, &bytes), Tavo::eOk);
    // The length counts bytes and includes the terminator: three letters and a null are four
    // UTF-16 units, so 4 * 2 = 8. The units follow with the low byte first.
    std::vector<unsigned char> expected = filingInt32(8);
    for (unsigned char b : {0x61, 0x00, 0x62, 0x00, 0x63, 0x00, 0x00, 0x00})
        expected.push_back(b);
    EXPECT_TRUE(filingContains(bytes, expected));
    EXPECT_EQ(filingText(back), L"abc");
    EXPECT_STREQ(back.format(), L"abc");

    PvBinaryData record;
    // 946684800 is midnight UTC on 1 January 2000, hence the year 2000, a one each for month and
    // day, and zeros in the other words.
    KtValueImp::setDateTimeToBuffer(946684800, record);
    ASSERT_EQ(record.size(), 16u);
    const unsigned short words[8] = {2000, 1, 0, 1, 0, 0, 0, 0};
    // Each word is put together from two bytes, low byte first (2000 is D0 07), so the check does
    // not depend on the host's byte order.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(record[2 * i] | (record[2 * i + 1] << 8), words[i]) << "word " << i;
    // In POSIX notation XST-9 lies nine hours east of UTC. A conversion that went through local
    // time would be off by 32400 seconds in that zone and still pass in UTC.
    for (const char *zone : {"UTC", "XST-9"}) {
        SCOPED_TRACE(zone);
        const PvDbTimeZoneScope scope(zone);
        EXPECT_EQ(KtValueImp::getDateTimeFromBuffer(record), 946684800);
        // The cast to long selects the date constructor; a plain int would make an integer value.
        // The moment is 10:20:30 UTC on 5 March 2024, so a lost hour, minute or second would show.
        const KtValue date(static_cast<long>(1709634030));
        for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
            KtValue dateBack;
            ASSERT_EQ(filingDwgRoundTrip(date, version, dateBack), Tavo::eOk);
            long seconds = 0;
            ASSERT_TRUE(dateBack.get(seconds));
            EXPECT_EQ(seconds, 1709634030L);
        }
    }
}

TEST(KtValueFiling, EveryKindThroughDwgAndDxf)
{
    pvDbFuzzStartRuntime();
    // U+1F600 lies outside the 16-bit range, so it takes two UTF-16 units in the file.
    KtValue text(L"wide \U0001F600 text");
    text.setFormat(L"%tc1");
    text.setUnitType(KtValue::kCurrency);
    const KtValue values[] = {KtValue(-7),
                              KtValue(2.5),
                              text,
                              KtValue(static_cast<long>(1709634030)),
                              KtValue(1.0, 2.0),
                              KtValue(1.0, 2.0, 3.0),
                              KtValue(KtValue::kUnknown)};
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        for (const KtValue &value : values) {
            SCOPED_TRACE(testing::Message()
                         << "version " << version << " type " << value.dataType());
            KtValue fromDwg;
            ASSERT_EQ(filingDwgRoundTrip(value, version, fromDwg), Tavo::eOk);
            FilingChain chain = filingDxfOut(value, version);
            KtValue fromDxf;
            (void)filingDxfIn(chain.get(), version, fromDxf);
            // The DXF read status is dropped above, so these comparisons alone decide whether that
            // route worked.
            for (const KtValue *back : {&fromDwg, &fromDxf}) {
                EXPECT_EQ(back->dataType(), value.dataType());
                resbuf *a = nullptr;
                resbuf *b = nullptr;
                ASSERT_TRUE(value.get(&a));
                ASSERT_TRUE(back->get(&b));
                // get hands over a newly built chain, which is owned from here so that the
                // continue below does not leak it.
                FilingChain ca(a);
                FilingChain cb(b);
                // The value groups agree (the texts of version 26 on too); an empty value has
                // none to compare.
                if (value.flags() & KtValue::kValueEmpty)
                    continue;
                // The value group is the third node. The empty value had to be skipped first,
                // because it has no such node to read.
                const resbuf *pa = a->rbnext->rbnext;
                const resbuf *pb = b->rbnext->rbnext;
                ASSERT_EQ(pa->restype, pb->restype);
                if (pa->restype == 1) {
                    EXPECT_STREQ(pa->resval.rstring, pb->resval.rstring);
                } else if (pa->restype == 140 || pa->restype == 11) {
                    // 24 bytes are the three doubles of a point. A real in group 140 fills only
                    // the first eight, but the whole span is compared for it as well. For group
                    // codes outside these branches only the code itself is checked.
                    EXPECT_EQ(std::memcmp(pa->resval.rpoint, pb->resval.rpoint, 24), 0);
                } else if (pa->restype == 91) {
                    EXPECT_EQ(pa->resval.rlong, pb->resval.rlong);
                }
                // The older layout carries no texts, so a format cannot survive kDwgAC1018 and is
                // compared only from kDwgAC1021 on.
                if (version >= KtDb::kDwgAC1021) {
                    EXPECT_EQ(back->unitType(), value.unitType());
                    EXPECT_STREQ(back->getFormat(), value.getFormat());
                }
                if (value.dataType() == KtValue::kString) {
                    EXPECT_STREQ(back->format(), value.format());
                }
            }
        }
    }
    // The wide character is one surrogate pair in the DWG bytes.
    std::vector<unsigned char> bytes;
    KtValue back;
    ASSERT_EQ(filingDwgRoundTrip(text, KtDb::kDwgAC1027, back, &bytes), Tavo::eOk);
    // 0x1F600 - 0x10000 = 0xF600; its upper ten bits give D83D and its lower ten DE00, each stored
    // low byte first.
    EXPECT_TRUE(filingContains(bytes, {0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(filingText(back), L"wide \U0001F600 text");
}

TEST(KtValueFiling, LongTextsGoToDxfInPieces)
{
    // Two different halves, so pieces joined in the wrong order would not compare equal.
    const std::wstring long600 = std::wstring(300, L'a') + std::wstring(300, L'b');
    const KtValue value(long600.c_str());
    FilingChain chain = filingDxfOut(value, KtDb::kDwgAC1027);
    std::vector<std::pair<short, std::size_t>> texts;
    for (const resbuf *rb = chain.get(); rb; rb = rb->rbnext)
        if (rb->restype == 1 || rb->restype == 2)
            texts.push_back({rb->restype, std::wcslen(rb->resval.rstring)});
    // 600 characters split into 250 + 250 + 100. Full pieces go out as group 2, and the closing
    // piece as group 1 marks the end of the text.
    EXPECT_EQ(texts, (std::vector<std::pair<short, std::size_t>>{{2, 250}, {2, 250}, {1, 100}}));
    KtValue back;
    EXPECT_EQ(filingDxfIn(chain.get(), KtDb::kDwgAC1027, back), Tavo::eOk);
    EXPECT_EQ(filingText(back), long600);
    EXPECT_EQ(std::wstring(back.format()), long600);

    // An escape is never split: the piece runs on past it.
    const std::wstring escaped = std::wstring(248, L'x') + L"\\U+00E9" + std::wstring(10, L'y');
    FilingChain pieces = filingDxfOut(KtValue(escaped.c_str()), KtDb::kDwgAC1027);
    std::size_t firstPiece = 0;
    for (const resbuf *rb = pieces.get(); rb; rb = rb->rbnext)
        if (rb->restype == 2 && firstPiece == 0)
            firstPiece = std::wcslen(rb->resval.rstring);
    // The limit of 250 falls two characters into the seven-character escape that starts after 248,
    // so the piece grows to 248 + 7 = 255.
    EXPECT_EQ(firstPiece, 255u);
}

TEST(KtValueFiling, EmptyValuesAndOlderVersions)
{
    KtValue empty(KtValue::kDouble); // flags 3: empty
    empty.setFormat(L"%.2f");
    std::vector<unsigned char> bytes;
    // Starts with 4.5, so the 0.0 expected below can only come from the read.
    KtValue back(4.5);
    ASSERT_EQ(filingDwgRoundTrip(empty, KtDb::kDwgAC1027, back, &bytes), Tavo::eOk);
    double real = -1.0;
    ASSERT_TRUE(back.get(real));
    EXPECT_EQ(real, 0.0); // the zero of the type
    EXPECT_STREQ(back.getFormat(), L"%.2f");
    // A real 0.0 that is not empty, for comparison. Its record should be longer by just the eight
    // bytes of the double; the differing format text does not disturb this, since raw holds
    // integers, reals and byte runs.
    FilingRecordingFiler full;
    full.m_version = KtDb::kDwgAC1027;
    (void)KtValue(0.0).dwgOutFields(&full);
    EXPECT_EQ(full.raw.size(), bytes.size() + sizeof(double)); // no payload written

    // Version 25: a date is its 8 seconds bytes, a general value an integer 0, no texts.
    FilingRecordingFiler old;
    old.m_version = KtDb::kDwgAC1018;
    (void)KtValue(static_cast<long>(1709634030)).dwgOutFields(&old);
    // This layout starts with the type. The newer records built by hand further down have one more
    // integer in front of it.
    std::vector<unsigned char> date = filingInt32(KtValue::kDate);
    for (unsigned char b : filingInt32(8))
        date.push_back(b);
    // long long keeps the seconds at eight bytes on platforms where long has four.
    const long long seconds = 1709634030;
    const auto *secondsBytes = reinterpret_cast<const unsigned char *>(&seconds);
    date.insert(date.end(), secondsBytes, secondsBytes + 8);
    EXPECT_EQ(old.raw, date);
    // The closing 0 ends the argument list, so the chain holds the type group and no value.
    FilingChain generalChain(ktutBuildList(90, static_cast<int>(KtValue::kGeneral), 0));
    const KtValue generalType(*generalChain);
    ASSERT_EQ(generalType.dataType(), KtValue::kGeneral);
    FilingRecordingFiler general;
    general.m_version = KtDb::kDwgAC1018;
    (void)generalType.dwgOutFields(&general);
    // Eight zero bytes stand for two integers, so the general type itself does not reach a file of
    // this version.
    std::vector<unsigned char> zeros = filingInt32(0);
    zeros.resize(8, 0);
    EXPECT_EQ(general.raw, zeros); // type 0 and an integer 0
    KtValue generalValue;
    {
        // The record is built by hand in the order dwgInFields reads it: an integer, the type, the
        // byte count, four bytes holding "x" and its terminator in UTF-16, then an integer and two
        // texts. Changing the order would shift every later item.
        FilingRecordingFiler in; // a general value comes only from a file of version 26 on
        in.m_version = KtDb::kDwgAC1027;
        (void)in.writeInt32(0);
        (void)in.writeInt32(KtValue::kGeneral);
        (void)in.writeInt32(4);
        (void)in.writeBytes("x\0\0\0", 4);
        (void)in.writeInt32(0);
        (void)in.writeString(KtString());
        (void)in.writeString(KtString());
        in.rewindForRead();
        ASSERT_EQ(generalValue.dwgInFields(&in), Tavo::eOk);
        EXPECT_EQ(filingText(generalValue), L"x"); // read as a text
    }

    // A 2D point written to DXF as group 11 comes back as a 2D point.
    FilingChain chain = filingDxfOut(KtValue(3.0, 4.0), KtDb::kDwgAC1027);
    KtValue point;
    ASSERT_EQ(filingDxfIn(chain.get(), KtDb::kDwgAC1027, point), Tavo::eOk);
    KtGePoint2d p;
    ASSERT_TRUE(point.get(p));
    EXPECT_EQ(p, KtGePoint2d(3.0, 4.0));
}

// Counts from a damaged record are checked against what the stream still holds: a negative or
// oversized count marks the read as improper, allocates nothing and keeps the value readable.
TEST(KtValueFiling, DamagedCountsAreRefused)
{
    struct Damaged
    {
        const char *name;
        int type;
        int count;
    };

    // Only four bytes follow each count, so 1000 is already too many. The two huge counts sit
    // close to the largest int, where adding even a small amount for rounding or a terminator
    // could overflow.
    const Damaged cases[] = {
            {"negative text", KtValue::kString, -5},
            {"huge text", KtValue::kString, 0x7FFFFFFF},
            {"huge point", KtValue::kPoint3d, 0x7FFFFFF0},
            {"negative date", KtValue::kDate, -1},
            {"general beyond the data", KtValue::kGeneral, 1000},
    };
    for (const Damaged &c : cases) {
        SCOPED_TRACE(c.name);
        PvDbMemoryTestFiler filer;
        filer.m_version = KtDb::kDwgAC1027;
        (void)filer.writeInt32(0);
        (void)filer.writeInt32(c.type);
        (void)filer.writeInt32(c.count);
        (void)filer.writeInt32(0x12345678);
        filer.rewindForRead();
        KtValue value;
        // Any status but eOk will do; the test does not fix which error is reported.
        EXPECT_NE(value.dwgInFields(&filer), Tavo::eOk);
        // After a refused read, format still returns an empty string and not null.
        EXPECT_STREQ(value.format(), L"");
    }
    // A short payload count reads only the bytes it names.
    PvDbMemoryTestFiler shortPoint;
    // The older version is chosen because its record is just type, count and bytes.
    shortPoint.m_version = KtDb::kDwgAC1018;
    (void)shortPoint.writeInt32(KtValue::kPoint3d);
    (void)shortPoint.writeInt32(8);
    const double x = 6.0;
    (void)shortPoint.writeBytes(&x, 8);
    shortPoint.rewindForRead();
    KtValue value;
    EXPECT_EQ(value.dwgInFields(&shortPoint), Tavo::eOk);
    KtGePoint3d p;
    ASSERT_TRUE(value.get(p));
    // Eight bytes hold one double, so x is read as 6.0 while y and z stay zero.
    EXPECT_EQ(p, KtGePoint3d(6.0, 0.0, 0.0));
}

TEST(PvDbValueFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("db-value");
    // Each seed runs in the ordinary test suite, so an input kept for the fuzzer is also checked
    // without a fuzzing build.
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbValue(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // Without this check an empty or unfound seed set would pass, because the loop would simply
    // not run.
    EXPECT_FALSE(seeds.empty());
}
