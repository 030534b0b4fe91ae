// The data-storage section: records written and read back in place and in pages, the segment
// layout, the fixed schemas, damaged images, and the ACDSDATA section of DXF files.
#include "KtDbDatabaseDsDataInfo.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDsRecords.h"
#include "KtDbDsSchema.h"
#include "KtDbDxfBagInFiler.h"
#include "KtDbDxfBagOutFiler.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyInfo.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "PvDbDsDataFuzzDriver.h"
#include "PvDbDxfBagTestSupport.h"
#include "PvDwgTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "PvProxyFlatFiler.h"
#include "PvSpaModelerMgr.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Info = KtDbDatabaseDsDataInfo;

PvBinaryData dsPattern(std::size_t size, unsigned seed)
{
    PvBinaryData bytes(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (unsigned char &b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(x >> 24);
    }
    return bytes;
}

PvBinaryData dsBytesOf(PvStreamBuf *stream)
{
    PvBinaryData bytes(static_cast<std::size_t>(stream->length()));
    if (!bytes.empty())
        stream->readBytes(0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

std::uint32_t dsU32(const PvBinaryData &image, std::size_t at)
{
    return std::uint32_t(image[at]) | (std::uint32_t(image[at + 1]) << 8)
           | (std::uint32_t(image[at + 2]) << 16) | (std::uint32_t(image[at + 3]) << 24);
}

void dsPutU32(PvBinaryData &image, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Writes records (handle, size) and reads the image back into a fresh store.
struct DsRoundTrip
{
    std::map<std::uint64_t, PvBinaryData> written;
    PvBinaryData image;
    Info writer;
    Info reader;
    KtDbDsRecords back;
    Tavo::ErrorStatus readStatus = Tavo::eOk;

    explicit DsRoundTrip(const std::vector<std::pair<std::uint64_t, std::size_t>> &records)
    {
        KtDbDsRecords store;
        unsigned seed = 1;
        for (const auto &record : records) {
            written[record.first] = dsPattern(record.second, seed++);
            const PvBinaryData &bytes = written[record.first];
            EXPECT_TRUE(store.addDsRecord(KtDbHandle(record.first), bytes.data(), bytes.size()));
        }
        EXPECT_EQ(writer.write(store, image), Tavo::eOk);
        readStatus = reader.read(image.data(), image.size(), back);
    }
};

TEST(KtDbDatabaseDsDataInfo, RecordsComeBackEqualInPlaceAndInPages)
{
    // 262,144 bytes stay in the data segment; one more byte goes to a page of its own.
    DsRoundTrip trip({{0x1F, 0}, {0x20, 5}, {0x176, 0x40000}, {0x2E1, 0x40001}, {0x300, 1709}});
    ASSERT_EQ(trip.readStatus, Tavo::eOk);
    ASSERT_EQ(trip.back.records().size(), trip.written.size());
    for (const auto &record : trip.back.records()) {
        SCOPED_TRACE(record.first);
        EXPECT_EQ(record.second->tell(), 0u);
        EXPECT_EQ(dsBytesOf(record.second), trip.written[record.first]);
    }

    // Indices: 2 the page, 3 "_data_", 4 "datidx", 5 "schdat", 6 "schidx", 7 "search", 1
    // "segidx"; entry 0 is (0, 0); every segment starts on 64 bytes, the first at 128.
    const auto &segments = trip.writer.segments();
    ASSERT_EQ(segments.size(), 8u);
    EXPECT_EQ(segments[0].offset, 0u);
    EXPECT_EQ(segments[0].length, 0u);
    EXPECT_EQ(segments[2].offset, 128u);
    const char *names[] = {nullptr,  "segidx", "blob01", "_data_",
                           "datidx", "schdat", "schidx", "search"};
    for (std::size_t i = 1; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(segments[i].offset % 64, 0u);
        EXPECT_EQ(segments[i].length % 64, 0u);
        const PvBinaryData &image = trip.image;
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(&image[segments[i].offset + 2]), 6),
                  names[i]);
        EXPECT_EQ(dsU32(image, segments[i].offset + 8), i);
        // The header of a page says 48; its index entry holds the real length.
        EXPECT_EQ(dsU32(image, segments[i].offset + 16), i == 2 ? 48u : segments[i].length);
    }
    const Info::FileHeader &header = trip.writer.fileHeader();
    EXPECT_EQ(dsU32(trip.image, 0), 0x6472616Au);
    EXPECT_EQ(header.segIdxCount, 8u);
    EXPECT_EQ(header.segIdxOffset, segments[1].offset);
    EXPECT_EQ(header.datIdxIndex, 4u);
    EXPECT_EQ(header.schIdxIndex, 6u);
    EXPECT_EQ(header.searchIndex, 7u);
    EXPECT_EQ(header.sectionSize, trip.image.size());
}

TEST(KtDbDatabaseDsDataInfo, LargeRecordsAreCutIntoPagesOfTheFixedSize)
{
    constexpr std::size_t P = Info::kBlobPageSize;

    struct Case
    {
        std::size_t size;
        std::vector<std::uint32_t> pages;
    };

    const Case cases[] = {
            {P - 1, {P - 1}},   {2 * P - 1, {2 * P - 1}},
            {2 * P, {P, P}},    {3 * P - 1, {P, 2 * P - 1}},
            {3 * P, {P, P, P}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        DsRoundTrip trip({{0x44, c.size}});
        ASSERT_EQ(trip.readStatus, Tavo::eOk);
        ASSERT_EQ(trip.back.records().size(), 1u);
        EXPECT_EQ(dsBytesOf(trip.back.records().begin()->second), trip.written[0x44]);
        const auto &segments = trip.writer.segments();
        ASSERT_EQ(segments.size(), c.pages.size() + 7);
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            // Page i's segment: the page length after the header and 24 bytes of fields.
            const std::size_t at = segments[2 + i].offset;
            EXPECT_EQ(dsU32(trip.image, at + 48 + 24), c.pages[i]);
            EXPECT_EQ(dsU32(trip.image, at + 36), i); // the page's index
        }
    }
}

TEST(KtDbDatabaseDsDataInfo, EmptyStoreStillCarriesTheFixedSchemas)
{
    DsRoundTrip trip({});
    ASSERT_EQ(trip.readStatus, Tavo::eOk);
    EXPECT_TRUE(trip.back.isEmpty());
    // A data segment without records: its header and one block of "b", data offset 4.
    const auto &segments = trip.writer.segments();
    ASSERT_EQ(segments.size(), 7u);
    EXPECT_EQ(segments[2].length, 64u);
    EXPECT_EQ(dsU32(trip.image, segments[2].offset + 36), 4u);
    EXPECT_EQ(trip.image[segments[2].offset + 48], 'b');

    // What the reader finds: five schemas with their names, property names and pairs.
    ASSERT_EQ(trip.reader.schemaData().size(), 1u);
    const Info::SchDatSegment &schemas = trip.reader.schemaData()[0];
    ASSERT_EQ(schemas.schemas.size(), 5u);
    const wchar_t *names[] = {L"AcDb3DSolid_ASM_Data", L"AcDbDs::TreatedAsObjectDataSchema",
                              L"AcDbDs::LegacySchema", L"AcDbDs::IndexedPropertySchema",
                              L"AcDbDs::HandleAttributeSchema"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(schemas.schemas[i].m_name.compare(names[i]), 0) << i;
    const Schema &solid = schemas.schemas[0];
    EXPECT_EQ(solid.m_indexList, (std::vector<std::int64_t>{0, 1}));
    ASSERT_EQ(solid.m_properties.size(), 2u);
    EXPECT_EQ(solid.m_properties[0].m_name.compare(L"AcDbDs::ID"), 0);
    EXPECT_EQ(solid.m_properties[0].m_nameId, -1);
    EXPECT_EQ(solid.m_properties[0].m_values,
              (std::vector<PvBinaryData>{{2, 0, 0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(solid.m_properties[1].m_name.compare(L"ASM_Data"), 0);
    const SchemaProperty &handle = schemas.schemas[4].m_properties.at(0);
    EXPECT_EQ(handle.m_flags, 8u);
    EXPECT_EQ(handle.m_valueB, 1u);
    EXPECT_EQ(handle.m_values, (std::vector<PvBinaryData>{{0}}));
    using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    EXPECT_EQ(schemas.props, (Pairs{{8, 1}, {8, 1}, {8, 1}, {8, 0}}));
    ASSERT_EQ(trip.reader.searchData().size(), 1u);
    EXPECT_TRUE(trip.reader.searchData()[0].records.empty());
    ASSERT_EQ(trip.reader.searchData()[0].idLists.size(), 1u);
    EXPECT_TRUE(trip.reader.searchData()[0].idLists[0].empty());
}

TEST(KtDbDatabaseDsDataInfo, SchemaItemsFileUnderTheirOwnGroupCodes)
{
    struct Case
    {
        std::uint8_t type;
        std::int64_t value;
        short code;
    };

    const Case cases[] = {{1, 1, 292},         {3, -7, 283}, {4, 300, 72}, {5, 70000, 97},
                          {6, 1LL << 40, 162}, {7, 9, 284},  {8, -2, 73},  {9, -70000, 98},
                          {10, 0x2E1, 163},    {11, 2, 43},  {12, -3, 42}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.type));
        SchemaItem item;
        item.m_name = L"value";
        item.m_type = c.type;
        item.m_int = c.value;
        item.m_real = double(c.value);
        KtDbDxfBagOutFiler out;
        item.dxfOut(&out);
        PvBagChain chain(out.getRbChain());
        ASSERT_NE(chain.get(), nullptr);
        ASSERT_NE(chain->rbnext, nullptr);
        ASSERT_NE(chain->rbnext->rbnext, nullptr);
        EXPECT_EQ(chain->rbnext->rbnext->restype, c.code);

        KtDbDxfBagInFiler in(chain.get(), nullptr);
        SchemaItem read;
        read.m_text = L"old";
        read.dxfIn(&in);
        EXPECT_STREQ(read.m_name.kwszPtr(), L"value");
        EXPECT_EQ(read.m_type, c.type);
        EXPECT_EQ(read.m_code, c.code);
        EXPECT_TRUE(read.m_text.isEmpty());
        if (c.type >= 11)
            EXPECT_DOUBLE_EQ(read.m_real, double(c.value));
        else
            EXPECT_EQ(read.m_int, c.value);
    }
    // Bytes go out as a count and chunks; the schema form reads back no value for them.
    SchemaItem bytes;
    bytes.m_type = 15;
    bytes.m_bytes.assign(130, 0x5A);
    KtDbDxfBagOutFiler out;
    bytes.dxfOut(&out);
    PvBagChain chain(out.getRbChain());
    std::vector<short> codes;
    for (const resbuf *rb = chain.get(); rb; rb = rb->rbnext)
        codes.push_back(rb->restype);
    EXPECT_EQ(codes, (std::vector<short>{2, 280, 94, 310, 310}));
    KtDbDxfBagInFiler in(chain.get(), nullptr);
    SchemaItem read;
    read.dxfIn(&in);
    EXPECT_EQ(read.m_code, 0);
    EXPECT_TRUE(read.m_bytes.empty());
}

TEST(KtDbDatabaseDsDataInfo, SearchRecordsReadWhatTheWriterWrites)
{
    // With no id list, the 32-bit 0 after the count is written and read all the same, so the
    // record that follows is read from its own start.
    Info::SchemaSearchData none;
    none.schemaNumber = 7;
    none.records = {1, 2};
    Info::SchemaSearchData some;
    some.schemaNumber = 0;
    some.idLists = {{{0x2E1, {0}}, {0x176, {1, 2}}}};
    PvDsByteWriter out;
    none.write(out);
    some.write(out);
    PvDsByteReader in(out.data().data(), out.size());
    Info::SchemaSearchData first, second;
    first.read(in);
    second.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(first.schemaNumber, 7u);
    EXPECT_EQ(first.records, none.records);
    EXPECT_TRUE(first.idLists.empty());
    ASSERT_EQ(second.idLists.size(), 1u);
    ASSERT_EQ(second.idLists[0].size(), 2u);
    EXPECT_EQ(second.idLists[0][1].handle, 0x176u);
    EXPECT_EQ(second.idLists[0][1].records, (std::vector<std::uint64_t>{1, 2}));
}

TEST(KtDbDatabaseDsDataInfo, DamagedImagesAnswerNeedsRecovery)
{
    DsRoundTrip trip({{0x22, 100}, {0x37D, 0x40001}});
    ASSERT_EQ(trip.readStatus, Tavo::eOk);
    const auto &segments = trip.writer.segments();
    const std::size_t schIdx = segments[trip.writer.fileHeader().schIdxIndex].offset;
    const std::size_t schIdxTable = schIdx + 16 * dsU32(trip.image, schIdx + 32);
    const std::size_t data = segments[3].offset;
    const std::size_t record1 = data + 16 * dsU32(trip.image, data + 36) + 104;

    struct Case
    {
        const char *what;
        std::size_t at;
        std::uint32_t value;
    };

    const Case cases[] = {
            {"segment index count past the section", 32, 0x10000000},
            {"segment index offset past the section", 24, 0x7FFFFFF0},
            {"data index without an entry", 40, 99},
            {"schema index at index 0", 36, 0},
            {"segment offset past the section", 0, 0},
            {"page reference with too many pages", record1 + 12, 0x40000000},
            {"page in a segment without an entry", record1 + 36, 77},
            {"schema name count past the section", schIdxTable, 0x01000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PvBinaryData image = trip.image;
        if (c.at == 0) {
            // The data segment's own offset moved past the end, in the segment index.
            const std::size_t entry = segments[1].offset + 48 + 12 * 3;
            dsPutU32(image, entry, static_cast<std::uint32_t>(image.size() - 8));
        } else {
            dsPutU32(image, c.at, c.value);
        }
        KtDbDsRecords records;
        Info info;
        EXPECT_EQ(info.read(image.data(), image.size(), records), Tavo::eDwgNeedsRecovery);
    }

    // A name longer than the table's room (254 bytes and its zero), and one without its zero.
    std::string name(254, 'x');
    PvBinaryData bytes(name.begin(), name.end());
    bytes.push_back(0);
    PvDsByteReader fits(bytes.data(), bytes.size());
    EXPECT_EQ(fits.readName(Info::kMaxNameBytes), name);
    bytes.insert(bytes.begin(), 'y');
    PvDsByteReader tooLong(bytes.data(), bytes.size());
    EXPECT_THROW(tooLong.readName(Info::kMaxNameBytes), PvErrorStatus);
    PvDsByteReader unterminated(bytes.data(), 10);
    EXPECT_THROW(unterminated.readName(Info::kMaxNameBytes), PvErrorStatus);

    // Every cut of the image answers, and what was handed over stays whole.
    for (std::size_t cut = 0; cut < trip.image.size(); cut += 37) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(pvFuzzDbDsData(trip.image.data(), cut), 0);
    }
}

TEST(KtDbDatabaseDsDataInfo, ValuesOfNoSizeCannotOutnumberTheBytesLeft)
{
    // A property without type (flags 4) whose values take no bytes, followed by a tail.
    const auto property = [](std::uint16_t count, std::size_t tail) {
        PvBinaryData bytes(10 + tail, 0);
        bytes[0] = 4;
        bytes[8] = static_cast<unsigned char>(count);
        bytes[9] = static_cast<unsigned char>(count >> 8);
        return bytes;
    };
    const PvBinaryData few = property(3, 16);
    PvDsByteReader fits(few.data(), few.size());
    SchemaProperty read;
    read.read(fits);
    EXPECT_EQ(read.m_values.size(), 3u);
    EXPECT_EQ(fits.tell(), 10u);

    // A count that only zero-sized values could hold is damage, not a great many values.
    const PvBinaryData many = property(0xFFFF, 16);
    PvDsByteReader past(many.data(), many.size());
    SchemaProperty damaged;
    EXPECT_THROW(damaged.read(past), PvErrorStatus);
    EXPECT_TRUE(damaged.m_values.empty());
}

TEST(KtDbDatabaseDsDataInfo, SegmentsTheWriterNeverMakesAreLeftAlone)
{
    // A segment the index lists but nothing names (as "freesp" or "prvsav" in other files) is
    // not read: append one with a damaged header and an entry for it.
    DsRoundTrip trip({{0x22, 64}});
    PvBinaryData image = trip.image;
    const std::size_t extra = image.size();
    image.resize(extra + 64, 0xEE);
    // The segment index is last; move it past the extra segment with one more entry.
    const auto &segments = trip.writer.segments();
    const std::size_t segIdx = segments[1].offset;
    PvBinaryData index(image.begin() + segIdx, image.begin() + segIdx + 48);
    const std::size_t count = segments.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (int b = 0; b < 12; ++b)
            index.push_back(image[segIdx + 48 + 12 * i + b]);
    }
    for (int b = 0; b < 8; ++b)
        index.push_back(b == 0 ? static_cast<unsigned char>(extra & 0xFF) : 0);
    index[index.size() - 7] = static_cast<unsigned char>((extra >> 8) & 0xFF);
    index[index.size() - 6] = static_cast<unsigned char>((extra >> 16) & 0xFF);
    for (int b = 0; b < 4; ++b)
        index.push_back(b == 0 ? 64 : 0);
    const std::size_t newIdx = image.size();
    image.insert(image.end(), index.begin(), index.end());
    dsPutU32(image, 24, static_cast<std::uint32_t>(newIdx));
    dsPutU32(image, 32, static_cast<std::uint32_t>(count + 1));
    KtDbDsRecords records;
    Info info;
    ASSERT_EQ(info.read(image.data(), image.size(), records), Tavo::eOk);
    ASSERT_EQ(records.records().size(), 1u);
    EXPECT_EQ(dsBytesOf(records.records().begin()->second), trip.written[0x22]);
}

// ---- DXF ----------------------------------------------------------------------------------

class KtDbDsDataDxfTest : public PvEntityDatabaseTest
{
protected:
    explicit KtDbDsDataDxfTest(bool productServices = false)
        : PvEntityDatabaseTest(true, productServices)
    {}

    // The corpus records stand for records kept by placeholders: without the modeler module,
    // which these tests switch off, the solids and regions that own them are placeholders.
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        m_hadModeler = pvSetHasSpaModeler(false);
    }

    void TearDown() override
    {
        (void)pvSetHasSpaModeler(m_hadModeler);
        PvEntityDatabaseTest::TearDown();
    }

    bool m_hadModeler = true;

    KtDbDsRecords &records(KtDbDatabase *database)
    {
        return *KtDbSystemInternals::getImpDatabase(database)->dsRecords();
    }

    std::string tempPath(const std::string &suffix) const
    {
        const char *dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/pvdsdata_" + std::to_string(getpid())
               + "_" + suffix + ".dxf";
    }

    static std::string slurp(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The groups of the ACDSDATA section as (code, value) pairs, values trimmed.
    static std::vector<std::pair<int, std::string>> section(const std::string &text)
    {
        std::vector<std::pair<int, std::string>> groups;
        std::size_t at = text.find("ACDSDATA");
        if (at == std::string::npos)
            return groups;
        at = text.find('\n', at) + 1;
        auto line = [&]() {
            const std::size_t end = text.find('\n', at);
            std::string value = text.substr(at, end - at);
            at = end == std::string::npos ? text.size() : end + 1;
            while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
                value.pop_back();
            while (!value.empty() && value.front() == ' ')
                value.erase(0, 1);
            return value;
        };
        while (at < text.size()) {
            const int code = std::atoi(line().c_str());
            const std::string value = line();
            groups.emplace_back(code, value);
            if (code == 0 && value == "ENDSEC")
                break;
        }
        return groups;
    }
};

TEST_F(KtDbDsDataDxfTest, RecordsGoOutAsAcdsRecordsAndComeBack)
{
    const PvBinaryData small = dsPattern(300, 3);
    const PvBinaryData other = dsPattern(5, 4);
    ASSERT_TRUE(records(db.get()).addDsRecord(KtDbHandle(0x1F), small.data(), small.size()));
    ASSERT_TRUE(records(db.get()).addDsRecord(KtDbHandle(0x2E1), other.data(), other.size()));
    const std::string path = tempPath("out");
    const std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(db->dxfOut(wide.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    const auto groups = section(slurp(path));
    ASSERT_FALSE(groups.empty());

    int schemas = 0, recordsOut = 0;
    std::vector<std::string> handles;
    std::vector<std::size_t> chunks;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i] == std::make_pair(0, std::string("ACDSSCHEMA")))
            ++schemas;
        if (groups[i] == std::make_pair(0, std::string("ACDSRECORD")))
            ++recordsOut;
        if (groups[i].first == 320)
            handles.push_back(groups[i].second);
        if (groups[i].first == 310 && handles.size() == 1)
            chunks.push_back(groups[i].second.size() / 2);
    }
    EXPECT_EQ(schemas, 5);
    EXPECT_EQ(recordsOut, 2);
    EXPECT_EQ(handles, (std::vector<std::string>{"1F", "2E1"}));
    // 300 bytes: 94 300, then chunks of 127, 127 and 46 bytes.
    EXPECT_EQ(chunks, (std::vector<std::size_t>{127, 127, 46}));

    KtDbDatabase read(false, true);
    ASSERT_EQ(read.dxfIn(wide.c_str()), Tavo::eOk);
    std::remove(path.c_str());
    ASSERT_EQ(records(&read).records().size(), 2u);
    EXPECT_EQ(dsBytesOf(records(&read).getDsRecords(KtDbHandle(0x1F))[0]), small);
    EXPECT_EQ(dsBytesOf(records(&read).getDsRecords(KtDbHandle(0x2E1))[0]), other);
}

TEST_F(KtDbDsDataDxfTest, RecordsWithoutAUsableHandleOrAsmDataAreDropped)
{
    const std::string path = tempPath("in");
    const std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(db->dxfOut(wide.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    std::string text = slurp(path);
    // A database without records still writes the five schemas and no record.
    const auto groups = section(text);
    EXPECT_EQ(
            std::count(groups.begin(), groups.end(), std::make_pair(0, std::string("ACDSSCHEMA"))),
            5);
    EXPECT_EQ(
            std::count(groups.begin(), groups.end(), std::make_pair(0, std::string("ACDSRECORD"))),
            0);

    auto record = [](const std::string &idGroup, const std::string &name) {
        return "  0\nACDSRECORD\n 90\n0\n  2\nAcDbDs::ID\n280\n10\n" + idGroup + "  2\n" + name
               + "\n280\n15\n 94\n3\n310\nA1B2C3\n";
    };
    const std::string added = record("320\nAB\n", "ASM_Data") + record("161\n4660\n", "ASM_Data")
                              + record("320\nXYZ\n", "ASM_Data")
                              + record("320\n12345678901234567\n", "ASM_Data")
                              + record("320\n99\n", "Thumbnail_Data");
    const std::size_t end = text.find("ENDSEC", text.find("ACDSDATA"));
    ASSERT_NE(end, std::string::npos);
    const std::size_t lineStart = text.rfind("  0", end);
    text.insert(lineStart, added);
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.dxfIn(wide.c_str()), Tavo::eOk);
    std::remove(path.c_str());
    // A 320 text and a 161 number give handles; bad texts are dropped and counted, and the
    // thumbnail of a handle that is no layout's adds nothing.
    ASSERT_EQ(records(&read).records().size(), 2u);
    EXPECT_EQ(dsBytesOf(records(&read).getDsRecords(KtDbHandle(0xAB))[0]),
              (PvBinaryData{0xA1, 0xB2, 0xC3}));
    EXPECT_EQ(records(&read).getDsRecords(KtDbHandle(4660)).length(), 1);
    EXPECT_EQ(records(&read).getDsRecords(KtDbHandle(std::uint64_t(0))).length(), 0);
    EXPECT_EQ(records(&read).rejectedCount(), 2u);
}

TEST_F(KtDbDsDataDxfTest, CorpusRecordsLoadAndWriteBackEqual)
{
    const char *dir = std::getenv("PV_CORPUS_DIR");
    const std::string source = (dir && *dir ? std::string(dir) : pvCorpusDir())
                               + "/dxf/libredwg/test__test-data__example_2013.dxf";
    if (!std::ifstream(source).good())
        GTEST_SKIP() << "no corpus";
    const std::wstring wideSource(source.begin(), source.end());
    KtDbDatabase first(false, true);
    ASSERT_EQ(first.dxfIn(wideSource.c_str()), Tavo::eOk);
    // The solid data of three objects; the thumbnail records are not solid data.
    const std::map<std::uint64_t, std::size_t> expected = {{0x2E1, 8798}, {0x176, 1709}};
    for (const auto &entry : expected) {
        const KtArray<PvStreamBuf *> found = records(&first).getDsRecords(KtDbHandle(entry.first));
        ASSERT_EQ(found.length(), 1) << entry.first;
        EXPECT_EQ(found[0]->length(), entry.second);
    }
    std::map<std::uint64_t, PvBinaryData> loaded;
    for (const auto &record : records(&first).records())
        loaded[record.first] = dsBytesOf(record.second);
    EXPECT_GE(loaded.size(), 3u);

    // Through a DXF written back, and through a section image, the same records come back.
    const std::string path = tempPath("corpus");
    const std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(first.dxfOut(wide.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    KtDbDatabase second(false, true);
    ASSERT_EQ(second.dxfIn(wide.c_str()), Tavo::eOk);
    std::remove(path.c_str());
    std::map<std::uint64_t, PvBinaryData> reread;
    for (const auto &record : records(&second).records())
        reread[record.first] = dsBytesOf(record.second);
    EXPECT_EQ(reread, loaded);

    // Its solids and regions are kept from DXF and go into a DWG file as proxies, which take no
    // modeler data: a save leaves the records out of the file and in the drawing.
    const std::string dwgPath = tempPath("corpus") + ".dwg";
    const std::wstring dwgWide(dwgPath.begin(), dwgPath.end());
    ASSERT_EQ(first.saveAs(dwgWide.c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);
    std::map<std::uint64_t, PvBinaryData> afterSave;
    for (const auto &record : records(&first).records())
        afterSave[record.first] = dsBytesOf(record.second);
    EXPECT_EQ(afterSave, loaded);
    KtDbDatabase fourth(false, true);
    ASSERT_EQ(pvDwgReadAndClose(fourth, dwgPath, false).read, Tavo::eOk);
    EXPECT_TRUE(records(&fourth).isEmpty());
    std::remove(dwgPath.c_str());
}

// A record is the data of the object its handle names, and a reader gives it to that object:
// the section names only objects the file holds under their own class.
TEST_F(KtDbDsDataDxfTest, DwgSectionNamesOnlyObjectsTheFileHoldsAsThemselves)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    const std::uint64_t layout = model->getLayoutId().handle().value();
    // Placeholders: DWG data of the section's version go out under their class, DXF data and
    // data of another version as proxies.
    const auto addKept = [&](bool dxfData, KtDb::KtDbDwgVersion version) {
        auto *kept = new KtDbUndeadEntity;
        kept->proxyInfo().setDataIsDxf(dxfData);
        kept->proxyInfo().setDrawingFormat(version, KtDb::kMaintenanceReleaseCurrent);
        KtDbObjectId id;
        EXPECT_EQ(model->appendKtDbEntity(id, kept), Tavo::eOk);
        (void)kept->close();
        return id.handle().value();
    };
    const std::uint64_t ownClass = addKept(false, KtDb::kDwgAC1027);
    const std::uint64_t fromDxf = addKept(true, KtDb::kDwgAC1027);
    const std::uint64_t older = addKept(false, KtDb::kDwgAC1024);
    const std::uint64_t erased = addKept(false, KtDb::kDwgAC1027);
    (void)model->close();
    KtDbObjectId erasedId;
    ASSERT_EQ(KtDbSystemInternals::getImpDatabase(db.get())->getKtDbObjectId(erasedId, false,
                                                                             KtDbHandle(erased)),
              Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, erasedId, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(), Tavo::eOk);
    (void)object->close();
    const std::uint64_t noObject = 0xFFFFF;

    std::map<std::uint64_t, PvBinaryData> all;
    unsigned seed = 10;
    for (std::uint64_t handle : {layout, ownClass, fromDxf, older, erased, noObject}) {
        all[handle] = dsPattern(40 + seed, seed);
        ++seed;
        records(db.get()).addDsRecord(KtDbHandle(handle), all[handle]);
    }

    PvFlatMemBuf section;
    Info out;
    out.setDatabase(db.get());
    ASSERT_EQ(out.dwgOut(&section), Tavo::eOk);
    EXPECT_EQ(out.writtenHandles(),
              (std::vector<std::uint64_t>{std::min(layout, ownClass), std::max(layout, ownClass)}));
    section.rewind();
    KtDbDatabase back(false, true);
    Info in;
    in.setDatabase(&back);
    ASSERT_EQ(in.dwgIn(&section), Tavo::eOk);
    std::map<std::uint64_t, PvBinaryData> read;
    for (const auto &record : records(&back).records())
        read[record.first] = dsBytesOf(record.second);
    EXPECT_EQ(read, (std::map<std::uint64_t, PvBinaryData>{{layout, all[layout]},
                                                           {ownClass, all[ownClass]}}));
    // The search index lists what the data segment holds.
    ASSERT_EQ(out.searchData().size(), 1u);
    ASSERT_EQ(out.searchData()[0].idLists.size(), 1u);
    EXPECT_EQ(out.searchData()[0].idLists[0].size(), 2u);
    // Building the section takes nothing from the drawing.
    std::map<std::uint64_t, PvBinaryData> held;
    for (const auto &record : records(db.get()).records())
        held[record.first] = dsBytesOf(record.second);
    EXPECT_EQ(held, all);
}

// A drawing made under the database's own services, which number the classes a file needs.
class KtDbDsDataSaveTest : public KtDbDsDataDxfTest
{
protected:
    KtDbDsDataSaveTest() : KtDbDsDataDxfTest(true) {}
};

bool dsReadAndClose(KtDbDatabase &drawing, const std::string &path)
{
    const PvDwgLoad load = pvDwgReadAndClose(drawing, path);
    return load.read == Tavo::eOk && load.close == Tavo::eOk;
}

// The records a drawing's objects hold, by handle: the layouts' thumbnails, and the records of
// placeholders; then those the store still has.
std::map<std::uint64_t, std::vector<PvBinaryData>> dsHeldRecords(KtDbDatabase &drawing)
{
    std::map<std::uint64_t, std::vector<PvBinaryData>> held;
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&drawing);
    KtDbStubTableIterator walk(imp->handleTable());
    for (walk.start(); !walk.done(); walk.next()) {
        KtDbStub *stub = walk.stub();
        KtDbObject *object = nullptr;
        if (stub == nullptr || stub->isSet(KtDbStub::kErased)
            || ktdbOpenKtDbObject(object, KtDbObjectId(stub), KtDb::kForRead) != Tavo::eOk)
            continue;
        const std::uint64_t handle = object->objectId().handle().value();
        if (const KtDbProxyInfo *info = pvDbProxyInfoOf(object)) {
            for (const PvBinaryData &bytes : info->dsRecords())
                held[handle].push_back(bytes);
        } else if (KtDbLayout::cast(object) != nullptr) {
            const auto *layout =
                    static_cast<const KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(object));
            const KtArray<unsigned char> &thumbnail = layout->dsThumbnail();
            if (!thumbnail.isEmpty())
                held[handle].emplace_back(thumbnail.asArrayPtr(),
                                          thumbnail.asArrayPtr() + thumbnail.length());
        }
        (void)object->close();
    }
    for (const auto &record : imp->dsRecords()->records())
        held[record.first].push_back(dsBytesOf(record.second));
    return held;
}

// A save writes the records of objects the file holds as themselves; the others stay in the
// drawing, and the store is as before the save.
TEST_F(KtDbDsDataSaveTest, DwgSaveKeepsTheRecordsItLeftOut)
{
    KtDbDatabase &drawing = *db;
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(drawing.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForRead), Tavo::eOk);
    (void)table->close();
    const std::uint64_t layout = model->getLayoutId().handle().value();
    (void)model->close();
    const PvBinaryData thumbnail = dsPattern(64, 1);
    const PvBinaryData orphan = dsPattern(32, 2);
    records(&drawing).addDsRecord(KtDbHandle(layout), thumbnail);
    records(&drawing).addDsRecord(KtDbHandle(0xFFFFF), orphan);

    const std::string path = tempPath("owners") + ".dwg";
    const std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(drawing.saveAs(wide.c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);
    // The store is as before the save: the record written stays, as does the one left out.
    ASSERT_EQ(records(&drawing).records().size(), 2u);
    EXPECT_EQ(dsBytesOf(records(&drawing).getDsRecords(KtDbHandle(0xFFFFF))[0]), orphan);
    EXPECT_EQ(dsBytesOf(records(&drawing).getDsRecords(KtDbHandle(layout))[0]), thumbnail);
    KtDbDatabase back(false, true);
    ASSERT_EQ(pvDwgReadAndClose(back, path, false).read, Tavo::eOk);
    std::remove(path.c_str());
    // The layout took its thumbnail as it was read.
    EXPECT_EQ(dsHeldRecords(back),
              (std::map<std::uint64_t, std::vector<PvBinaryData>>{{layout, {thumbnail}}}));
}

// Read from a 2013 file, a layout takes its thumbnail and a placeholder keeps its records: the
// file's close drops none, a save of the format writes them back and one of another keeps them.
TEST_F(KtDbDsDataSaveTest, DwgLoadHandsRecordsToTheirObjects)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForRead), Tavo::eOk);
    (void)table->close();
    const std::uint64_t layout = model->getLayoutId().handle().value();
    (void)model->close();
    const PvBinaryData thumbnail = dsPattern(96, 3);
    records(db.get()).addDsRecord(KtDbHandle(layout), thumbnail);
    const std::string path = tempPath("built") + ".dwg";
    const std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(db->saveAs(wide.c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);

    KtDbDatabase first(false, true);
    ASSERT_TRUE(dsReadAndClose(first, path));
    const std::map<std::uint64_t, std::vector<PvBinaryData>> loaded = dsHeldRecords(first);
    EXPECT_EQ(loaded, (std::map<std::uint64_t, std::vector<PvBinaryData>>{{layout, {thumbnail}}}));
    EXPECT_TRUE(records(&first).isEmpty());
    ASSERT_EQ(first.saveAs(wide.c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);
    EXPECT_EQ(dsHeldRecords(first), loaded);
    EXPECT_TRUE(records(&first).isEmpty());
    KtDbDatabase second(false, true);
    ASSERT_TRUE(dsReadAndClose(second, path));
    std::remove(path.c_str());
    EXPECT_EQ(dsHeldRecords(second), loaded);
}

TEST_F(KtDbDsDataSaveTest, CorpusDwgRecordsSurviveSaves)
{
    const char *dir = std::getenv("PV_CORPUS_DIR");
    const std::string source = (dir && *dir ? std::string(dir) : pvCorpusDir())
                               + "/dwg/libredwg/test__test-data__example_2013.dwg";
    if (!std::ifstream(source).good())
        GTEST_SKIP() << "no corpus";
    KtDbDatabase first(false, true);
    ASSERT_TRUE(dsReadAndClose(first, source));
    const std::map<std::uint64_t, std::vector<PvBinaryData>> loaded = dsHeldRecords(first);
    // Three solid and region records, and the thumbnail of the layout 22.
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_EQ(loaded.count(0x22), 1u);
    EXPECT_TRUE(records(&first).isEmpty());

    const std::string path = tempPath("corpus") + ".dwg";
    const std::wstring wide(path.begin(), path.end());
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1027, KtDb::kDwgAC1024}) {
        SCOPED_TRACE(version);
        ASSERT_EQ(first.saveAs(wide.c_str(), false, version), Tavo::eOk);
        EXPECT_EQ(dsHeldRecords(first), loaded);
    }
    ASSERT_EQ(first.saveAs(wide.c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);
    KtDbDatabase second(false, true);
    ASSERT_TRUE(dsReadAndClose(second, path));
    std::remove(path.c_str());
    EXPECT_EQ(dsHeldRecords(second), loaded);
}

TEST(PvDbDsDataFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("dwg-dsdata");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbDsData(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
}

} // namespace

TEST(KtDbDatabaseDsDataInfoNames, NamesGoThroughAFilerWithTheirZeroByte)
{
    PvProxyFlatFiler filer;
    auto *buf = new PvFlatMemBuf;
    filer.setStreamBuf(buf);
    ASSERT_EQ(FileController_writeName(&filer, "AcDb_Thumbnail"), Tavo::eOk);
    ASSERT_EQ(KtDbDatabaseDsDataInfo::writeName(&filer, L"Schema"), Tavo::eOk);
    ASSERT_EQ(FileController_writeName(&filer, ""), Tavo::eOk);
    ASSERT_EQ(buf->length(), 15u + 7u + 1u);
    EXPECT_EQ(buf->buffer()[14], 0);

    buf->seek(0, PvIO::eSeekBegin);
    // A name longer than the room is cut and read to its end; the next one follows in step.
    std::unique_ptr<char[]> cut(FileController_readName(&filer, 5));
    ASSERT_NE(cut, nullptr);
    EXPECT_STREQ(cut.get(), "AcDb");
    std::unique_ptr<wchar_t[]> wide(KtDbDatabaseDsDataInfo::readName(&filer, 255));
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ(wide.get(), L"Schema");
    std::unique_ptr<char[]> empty(FileController_readName(&filer, 255));
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty.get(), "");
    EXPECT_EQ(FileController_readName(&filer, 0), nullptr);

    // A name cut by the end of the data gives no text.
    buf->seek(0, PvIO::eSeekBegin);
    ASSERT_EQ(filer.writeBytes("abc", 3), Tavo::eOk);
    buf->resize(3);
    buf->seek(0, PvIO::eSeekBegin);
    try {
        EXPECT_EQ(FileController_readName(&filer, 255), nullptr);
    } catch (const PvException &) {
    }
}
