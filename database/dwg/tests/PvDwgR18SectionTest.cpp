// The sections of the 2004 container as paged streams: the data page header's mask, section-map
// records that list pages sparsely or wrongly, and enciphered pages.
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "PvCrypt.h"
#include "PvDwgR18FileController.h"
#include "PvDwgTestSupport.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "PvSecurityParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Adds a running byte keyed by the password.
class SectionTestCrypt : public PvDwgRunningByteCrypt
{
public:
    KTRX_DECLARE_CLASS(SectionTestCrypt)

    SectionTestCrypt() : PvDwgRunningByteCrypt(0x33, 17) {}
};

KtRxObject *sectionTestCryptCreate()
{
    return new SectionTestCrypt;
}

} // namespace

KTRX_DEFINE_CLASS(SectionTestCrypt, PvCrypt, L"PvDwgR18SectionTestCrypt", L"PvCrypt", 0, 0, 0,
                  sectionTestCryptCreate, nullptr, nullptr)

namespace {

// A container over a file in memory whose page map can be handed to another one.
struct R18SectionContainer : PvDwgR18FileController
{
    PvFlatMemBuf file;

    R18SectionContainer()
    {
        const std::vector<unsigned char> start(256, 0);
        file.writeBytes(start.data(), 256);
        setRawStream(&file);
    }

    void takeFileOf(R18SectionContainer &other)
    {
        setRawStream(&other.file);
        m_pagesMap = other.m_pagesMap;
    }
};

std::vector<unsigned char> r18sPattern(std::size_t count)
{
    std::vector<unsigned char> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(i * 5 + 1);
    return out;
}

void r18sPut(PvFlatMemBuf &out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        const auto b = static_cast<unsigned char>(value >> (8 * i));
        out.writeBytes(&b, 1);
    }
}

std::vector<unsigned char> r18sRead(PvDwgR18FileSection &section)
{
    std::vector<unsigned char> out(section.length(), 0xEE);
    section.rewind();
    if (!out.empty())
        section.readBytes(out.data(), std::uint32_t(out.size()));
    return out;
}

// Writes a section of the given bytes through container; answers it.
PvDwgR18FileSection *r18sWrite(R18SectionContainer &container,
                               const std::vector<unsigned char> &bytes, std::uint32_t pageSize,
                               std::uint32_t compression, std::uint32_t encryption)
{
    std::unique_ptr<PvDwgR18FileSection> section(new PvDwgR18FileSection(&container));
    section->setPageSize(pageSize);
    section->m_compression = compression;
    section->m_encryption = encryption;
    section->m_sectionId = 3;
    section->openW();
    section->writeBytes(bytes.data(), std::uint32_t(bytes.size()));
    section->truncate();
    return section.release();
}

class PvDwgR18Section : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        PvCrypt::rxInit();
        SectionTestCrypt::rxInit();
        ktrxBuildClassHierarchy();
        m_former = ktrxSysRegistry()->at(L"PvCrypt");
        (void)ktrxSysRegistry()->atPut(L"PvCrypt", SectionTestCrypt::desc());
    }

    void TearDown() override
    {
        if (m_former != nullptr)
            (void)ktrxSysRegistry()->atPut(L"PvCrypt", m_former);
        else
            (void)ktrxSysRegistry()->remove(L"PvCrypt");
    }

    static void protect(PvDwgR18FileController &container, const wchar_t *password)
    {
        SecurityParams params;
        params.flags = PvSecurityParamsUtil::kDataFlag;
        params.password = const_cast<wchar_t *>(password);
        ASSERT_EQ(container.prepareWriting(&params), Tavo::eOk);
        ASSERT_NE(container.cipher(), nullptr);
    }

private:
    KtRxObject *m_former = nullptr;
};

TEST_F(PvDwgR18Section, TheFirstPageHeaderIsMaskedWithItsOffset)
{
    R18SectionContainer container;
    const std::vector<unsigned char> bytes = r18sPattern(0x7400);
    std::unique_ptr<PvDwgR18FileSection> section(r18sWrite(container, bytes, 0x7400, 2, 0));
    ASSERT_EQ(section->storedPageCount(), 1);
    const unsigned char *page = container.file.buffer() + 0x100;
    EXPECT_EQ(pvDwgWord32(page) ^ 0x4164526Bu, kPvDwgR18DataPageType);
    EXPECT_EQ(pvDwgWord32(page + 4) ^ 0x4164526Bu, 3u);
}

TEST_F(PvDwgR18Section, RecordsListingPagesSparselyOrWronglyReadAsZerosOrFail)
{
    R18SectionContainer writer;
    const std::vector<unsigned char> bytes = r18sPattern(96);
    std::unique_ptr<PvDwgR18FileSection> written(r18sWrite(writer, bytes, 32, 1, 0));
    ASSERT_EQ(written->storedPageCount(), 3);
    const std::uint64_t ids[3] = {written->page(0)->pageId(), written->page(1)->pageId(),
                                  written->page(2)->pageId()};

    struct PageRecord
    {
        std::uint64_t id;
        std::uint64_t offset;
    };

    struct Case
    {
        const char *what;
        std::uint64_t size;
        std::vector<PageRecord> records;
        bool fails;
        int damaged;
        std::vector<unsigned char> expected;
    };

    std::vector<unsigned char> firstZero = bytes;
    std::fill(firstZero.begin(), firstZero.begin() + 32, 0);
    const std::vector<unsigned char> head32(bytes.begin(), bytes.begin() + 32);
    const Case cases[] = {
            {"all pages", 96, {{ids[0], 0}, {ids[1], 32}, {ids[2], 64}}, false, 0, bytes},
            {"first record at a later offset",
             96,
             {{ids[1], 32}, {ids[2], 64}},
             false,
             0,
             firstZero},
            {"a page the page map lacks",
             96,
             {{999, 0}, {ids[1], 32}, {ids[2], 64}},
             false,
             1,
             firstZero},
            {"a record beyond the size", 32, {{ids[0], 0}, {ids[1], 32}}, false, 1, head32},
            {"nothing listed", 20, {}, false, 0, std::vector<unsigned char>(20, 0)},
            {"records out of order", 96, {{ids[1], 32}, {ids[0], 0}}, true, 0, {}},
            {"a record off a page boundary", 96, {{ids[0], 5}}, true, 0, {}},
            {"a size beyond its records", 200, {{ids[0], 0}}, true, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PvFlatMemBuf record;
        r18sPut(record, c.size, 8);
        r18sPut(record, c.records.size(), 4);
        for (std::uint64_t word : {32, 1, 1, 3, 0})
            r18sPut(record, word, 4);
        const char name[64] = "AcDb:Test";
        record.writeBytes(name, 64);
        for (const PageRecord &r : c.records) {
            r18sPut(record, r.id, 4);
            r18sPut(record, 32, 4);
            r18sPut(record, r.offset, 8);
        }
        record.rewind();
        R18SectionContainer reader;
        reader.takeFileOf(writer);
        PvDwgR18FileSection section(&reader);
        if (c.fails) {
            EXPECT_THROW(section.read(&record), PvErrorStatus);
            continue;
        }
        ASSERT_NO_THROW(section.read(&record));
        EXPECT_STREQ(section.m_name.kszPtr(), "AcDb:Test");
        EXPECT_EQ(r18sRead(section), c.expected);
        EXPECT_EQ(section.m_damagedPages, c.damaged);
        EXPECT_EQ(reader.damagedPages(), c.damaged);
    }
}

TEST_F(PvDwgR18Section, EncipheredPagesReadBackOnlyWithTheCipher)
{
    const std::vector<unsigned char> bytes = r18sPattern(100);
    for (std::uint32_t compression : {1u, 2u}) {
        SCOPED_TRACE(compression);
        R18SectionContainer writer;
        protect(writer, L"secret");
        std::unique_ptr<PvDwgR18FileSection> written(
                r18sWrite(writer, bytes, compression == 2 ? 0x7400 : 64, compression, 1));
        ASSERT_EQ(written->storedPageCount(), 2 - int(compression - 1));
        PvFlatMemBuf record;
        written->write(&record);

        // Stored pages are not in clear in the file.
        const std::vector<unsigned char> file(writer.file.buffer(),
                                              writer.file.buffer() + writer.file.length());
        EXPECT_EQ(std::search(file.begin(), file.end(), bytes.begin(), bytes.begin() + 16),
                  file.end());

        struct Reader
        {
            const char *what;
            const wchar_t *password;
            bool same;
        };

        for (const Reader &r :
             {Reader{"the right password", L"secret", true},
              Reader{"a wrong password", L"other", false}, Reader{"no cipher", nullptr, false}}) {
            SCOPED_TRACE(r.what);
            R18SectionContainer reader;
            reader.takeFileOf(writer);
            if (r.password != nullptr)
                protect(reader, r.password);
            record.rewind();
            PvDwgR18FileSection section(&reader);
            section.read(&record);
            const std::vector<unsigned char> back = r18sRead(section);
            if (r.same) {
                EXPECT_EQ(back, bytes);
                EXPECT_EQ(reader.damagedPages(), 0);
            } else {
                EXPECT_EQ(back, std::vector<unsigned char>(bytes.size(), 0));
                EXPECT_GT(reader.damagedPages(), 0);
            }
        }
    }
    // A section listed as enciphered is never stored in clear.
    R18SectionContainer plain;
    EXPECT_THROW(
            { std::unique_ptr<PvDwgR18FileSection> section(r18sWrite(plain, bytes, 64, 1, 1)); },
            PvErrorStatus);
}

} // namespace
