// The R13 to 2000 loader's readers over small streams made here: modular numbers, counted texts,
// the file header's locators, the object map, the preview and damaged lengths.
#include "PvDwgFileLoader.h"

#include "KtDbDatabase.h"
#include "KtDbHandle.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectId.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbTestHost.h"
#include "PvDwgTestSupport.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "PvStreamWithCrc.h"
#include "PvThumbnailImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class CaptionMeter : public KtDbHostApplicationProgressMeter
{
public:
    void start(const wchar_t *caption) override { captions.emplace_back(caption ? caption : L""); }

    std::vector<std::wstring> captions;
};

class CrcCheckingHost : public PvDbTestHost
{
public:
    bool doFullCRCCheck() override { return true; }
};

class PvDwgFileLoaderTest : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        pvDwgTestStartRuntime();
    }

    /// Opens the loader on bytes, at position 0.
    void open(const std::string &bytes)
    {
        m_stream = std::make_unique<PvFlatMemBuf>();
        pvDwgFillStream(*m_stream, bytes);
        (void)m_loader.openR(m_stream.get());
        m_loader.setDwgVersion(23);
    }

    static Tavo::ErrorStatus thrown(void (*call)(PvDwgFileLoader &), PvDwgFileLoader &loader)
    {
        try {
            call(loader);
        } catch (const PvErrorStatus &error) {
            return error.errorType();
        }
        return Tavo::eOk;
    }

    static std::string raw32(std::uint32_t value)
    {
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
        return bytes;
    }

    std::unique_ptr<PvFlatMemBuf> m_stream;
    PvDwgFileLoader m_loader;
};

TEST_F(PvDwgFileLoaderTest, ModularNumbersOfTheObjectMap)
{
    struct Case
    {
        std::string bytes;
        std::int32_t value;
        int used;
    };

    const Case signedCases[] = {{"\x41", -1, 1},
                                {std::string("\x81\x00", 2), 1, 2},
                                {"\x05", 5, 1},
                                {"\x82\x41", -130, 2}};
    for (const Case &c : signedCases) {
        open(c.bytes);
        std::int32_t value = 0;
        EXPECT_EQ(m_loader.readMapOffset(value), c.used);
        EXPECT_EQ(value, c.value);
    }
    open("\x81\x01");
    std::uint64_t handle = 0;
    EXPECT_EQ(m_loader.readHandleOffset(handle), 2);
    EXPECT_EQ(handle, 129u);

    // Over-long codes and codes cut by the end of the stream need recovery.
    const auto readHandle = [](PvDwgFileLoader &l) {
        std::uint64_t v = 0;
        (void)l.readHandleOffset(v);
    };
    const auto readMap = [](PvDwgFileLoader &l) {
        std::int32_t v = 0;
        (void)l.readMapOffset(v);
    };
    open(std::string(11, '\x80'));
    EXPECT_EQ(thrown(readHandle, m_loader), Tavo::eDwgNeedsRecovery);
    open(std::string(7, '\x80'));
    EXPECT_EQ(thrown(readMap, m_loader), Tavo::eDwgNeedsRecovery);
    open("\x80");
    EXPECT_EQ(thrown(readMap, m_loader), Tavo::eDwgNeedsRecovery);
}

TEST_F(PvDwgFileLoaderTest, CountedTextsAreBoundedByTheStream)
{
    open(std::string("\x04\x00"
                     "abc\0",
                     6));
    EXPECT_STREQ(m_loader.readString().kszPtr(), "abc");
    open(std::string("\x00\x00", 2));
    EXPECT_EQ(thrown([](PvDwgFileLoader &l) { (void)l.readString(); }, m_loader),
              Tavo::eDwgObjectImproperlyRead);
    open(std::string("\x40\x00"
                     "ab",
                     4));
    EXPECT_EQ(thrown([](PvDwgFileLoader &l) { (void)l.readString(); }, m_loader),
              Tavo::eDwgObjectImproperlyRead);

    open(raw32(3) + "xyz");
    EXPECT_STREQ(m_loader.readString32().kszPtr(), "xyz");
    open(raw32(0xFFFFFFFF));
    char *text = nullptr;
    EXPECT_EQ(m_loader.readString32(&text), Tavo::eDwgObjectImproperlyRead);
    EXPECT_EQ(text, nullptr);
    open(raw32(1000) + "xyz");
    EXPECT_EQ(m_loader.readString32(&text), Tavo::eDwgObjectImproperlyRead);

    // What the writer side writes reads back.
    open(std::string());
    m_loader.writeString("plan");
    m_loader.writeString32("view");
    m_loader.writeString(static_cast<const char *>(nullptr));
    m_stream->rewind();
    EXPECT_STREQ(m_loader.readString().kszPtr(), "plan");
    EXPECT_STREQ(m_loader.readString32().kszPtr(), "view");
    EXPECT_STREQ(m_loader.readString().kszPtr(), "");
}

TEST_F(PvDwgFileLoaderTest, SectionLocatorsSkipUnknownRecordsAndRefuseOversizedCounts)
{
    std::string records = raw32(3);
    records += char(0) + raw32(0x100) + raw32(0x20);
    records += char(9) + raw32(0x999) + raw32(0x999);
    records += char(2) + raw32(0x300) + raw32(0x40);
    open(records);
    PvDwgFileSectionsInfo sections;
    EXPECT_EQ(PvDwgFileLoader::loadSectionsMap(&m_loader, sections), Tavo::eOk);
    EXPECT_EQ(sections[kPvDwgRecordHeader].address, 0x100u);
    EXPECT_EQ(sections[kPvDwgRecordObjectMap].size, 0x40u);
    EXPECT_EQ(sections[kPvDwgRecordClasses].address, 0u);
    EXPECT_EQ(m_loader.sectionRecordCount(), 3u);

    open(raw32(0x10000000) + std::string(18, '\0'));
    EXPECT_EQ(thrown(
                      [](PvDwgFileLoader &l) {
                          PvDwgFileSectionsInfo s;
                          (void)PvDwgFileLoader::loadSectionsMap(&l, s);
                      },
                      m_loader),
              Tavo::eDwgNeedsRecovery);

    EXPECT_EQ(pvDwgFileHeaderCrcXor(3), 0xA598);
    EXPECT_EQ(pvDwgFileHeaderCrcXor(6), 0x8461);
    EXPECT_EQ(pvDwgFileHeaderCrcXor(7), 0);
}

TEST_F(PvDwgFileLoaderTest, ObjectMapMakesStubsLeftInTheFile)
{
    KtDbDatabase db(false, true);
    // A page with (1, +100) and (2, +50), then the empty page; the map lies at 0x200.
    std::string bytes(0x200, '\0');
    // 100 needs two bytes: its bit 6 would make a one-byte code negative.
    const std::string pairs = std::string("\x01\xE4\x00\x02\x32", 5);
    bytes += '\0';
    bytes += char(pairs.size() + 2);
    bytes += pairs + std::string(2, '\0');
    bytes += std::string("\x00\x02\x00\x00", 4);
    open(bytes);
    m_loader.sections()[kPvDwgRecordObjectMap].address = 0x200;
    CaptionMeter meter;
    m_loader.setFileName(L"plan.dwg");
    (void)m_loader.KtDbFilerController::startDbLoading(&db, &meter);
    ASSERT_EQ(m_loader.loadHandles(), Tavo::eOk);
    EXPECT_EQ(meter.captions, std::vector<std::wstring>{L"Opening: plan.dwg"});
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&db);
    KtDbObjectId first;
    KtDbObjectId third;
    ASSERT_EQ(imp->getKtDbObjectId(first, false, KtDbHandle(1)), Tavo::eOk);
    ASSERT_EQ(imp->getKtDbObjectId(third, false, KtDbHandle(3)), Tavo::eOk);
    EXPECT_TRUE(first.objectLeftOnDisk());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(static_cast<KtDbStub *>(first)->pointer()), 100u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(static_cast<KtDbStub *>(third)->pointer()), 150u);
    // A location at the object map is no object.
    EXPECT_EQ(m_loader.loadObject(0x200), nullptr);

    // A pair that runs over its page, and a page cut by the end of the file.
    std::string overrun(0x200, '\0');
    overrun += std::string("\x00\x03\x81\x81\x81\x01", 6);
    open(overrun);
    m_loader.sections()[kPvDwgRecordObjectMap].address = 0x200;
    EXPECT_EQ(thrown([](PvDwgFileLoader &l) { (void)l.loadHandles(); }, m_loader),
              Tavo::eDwgNeedsRecovery);
    std::string cut(0x200, '\0');
    cut += std::string("\x00\x40\x01", 3);
    open(cut);
    m_loader.sections()[kPvDwgRecordObjectMap].address = 0x200;
    EXPECT_EQ(thrown([](PvDwgFileLoader &l) { (void)l.loadHandles(); }, m_loader),
              Tavo::eDwgNeedsRecovery);
    (void)m_loader.KtDbFilerController::startDbLoading(nullptr, nullptr);
}

TEST_F(PvDwgFileLoaderTest, ObjectMapReadsEveryPairCoding)
{
    // Handle steps of one and two bytes, location steps of one to three bytes of either sign,
    // and a short pair last on the page: each lands where the sums say.
    auto handleStep = [](std::uint64_t v) {
        std::string out;
        for (; v >= 0x80; v >>= 7)
            out += char((v & 0x7F) | 0x80);
        return out + char(v);
    };
    auto locationStep = [](std::int32_t v) {
        std::uint32_t magnitude = std::uint32_t(v < 0 ? -v : v);
        std::string out;
        for (; magnitude >= 0x40; magnitude >>= 7)
            out += char((magnitude & 0x7F) | 0x80);
        return out + char(magnitude | (v < 0 ? 0x40 : 0));
    };

    const struct
    {
        std::uint64_t handleDelta;
        std::int32_t locationDelta;
        std::uint64_t handle;
        std::uintptr_t location;
    } pairs[] = {{1, 100, 1, 100},       {1, 20, 2, 120},        {1, -10, 3, 110},
                 {1, 300, 4, 410},       {1, -200, 5, 210},      {200, 1000, 205, 1210},
                 {1, 20000, 206, 21210}, {1, -20000, 207, 1210}, {127, 63, 334, 1273},
                 {1, -63, 335, 1210},    {1, 8191, 336, 9401},   {1, 5, 337, 9406}};

    std::string page;
    for (const auto &pair : pairs)
        page += handleStep(pair.handleDelta) + locationStep(pair.locationDelta);
    const std::size_t mapAt = 0x6000;
    std::string bytes(mapAt, '\0');
    bytes += char((page.size() + 2) >> 8);
    bytes += char((page.size() + 2) & 0xFF);
    bytes += page + std::string(2, '\0');
    bytes += std::string("\x00\x02\x00\x00", 4);
    open(bytes);
    KtDbDatabase db(false, true);
    m_loader.sections()[kPvDwgRecordObjectMap].address = mapAt;
    (void)m_loader.KtDbFilerController::startDbLoading(&db, nullptr);
    ASSERT_EQ(m_loader.loadHandles(), Tavo::eOk);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&db);
    for (const auto &pair : pairs) {
        SCOPED_TRACE(pair.handle);
        KtDbObjectId id;
        ASSERT_EQ(imp->getKtDbObjectId(id, false, KtDbHandle(pair.handle)), Tavo::eOk);
        EXPECT_TRUE(id.objectLeftOnDisk());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(static_cast<KtDbStub *>(id)->pointer()),
                  pair.location);
    }
    (void)m_loader.KtDbFilerController::startDbLoading(nullptr, nullptr);
}

TEST_F(PvDwgFileLoaderTest, PreviewReadsOneToFourEntries)
{
    // Preview at 0: sentinel, size, count, entries, then the parts.
    auto preview = [this](int count, int firstCode) {
        std::string bytes(16, '\0');
        bytes += raw32(0);
        bytes += char(count);
        const int codes[] = {firstCode, 2, 3, 6, 2};
        const std::uint32_t partsAt = 21 + 9 * std::uint32_t(count);
        for (int i = 0; i < count; ++i)
            bytes += char(codes[i]) + raw32(partsAt + 2 * std::uint32_t(i)) + raw32(2);
        for (int i = 0; i < count; ++i)
            bytes += std::string(2, char('a' + i));
        open(bytes);
        m_loader.sections().previewAddress = 0;
        PvThumbnailImage image;
        EXPECT_EQ(m_loader.loadPreviewImg(&image), Tavo::eOk);
        return image;
    };
    const PvThumbnailImage four = preview(4, 1);
    EXPECT_EQ(four.data[PvThumbnailImage::kHeader].size(), 2u);
    EXPECT_EQ(four.data[PvThumbnailImage::kPng].size(), 2u);
    EXPECT_EQ(four.data[PvThumbnailImage::kPng][0], 'd');
    const PvThumbnailImage unknown = preview(2, 5);
    EXPECT_TRUE(unknown.data[PvThumbnailImage::kBitmap].empty());
    const PvThumbnailImage five = preview(5, 1);
    EXPECT_TRUE(five.data[PvThumbnailImage::kHeader].empty());
}

TEST_F(PvDwgFileLoaderTest, AuxHeaderGivesTheDatabaseItsSaveCount)
{
    KtDbDatabase db(false, true);
    // Mark, version and release; 41 saves; 72 bytes up to the kept value 7; 36 bytes more.
    std::string bytes = std::string("\xFF\x77\x01", 3) + std::string(4, '\0') + raw32(41);
    bytes += std::string(72, '\0') + raw32(7) + std::string(36, '\0');
    open(bytes);
    (void)m_loader.KtDbFilerController::startDbLoading(&db, nullptr);
    ASSERT_EQ(m_loader.loadAuxHeader(), Tavo::eOk);
    EXPECT_EQ(db.numberOfSaves(), 41);
    EXPECT_EQ(KtDbSystemInternals::getImpDatabase(&db)->auxHeaderValue(), 7u);
    EXPECT_EQ(m_stream->tell(), bytes.size());
    (void)m_loader.KtDbFilerController::startDbLoading(nullptr, nullptr);
}

TEST_F(PvDwgFileLoaderTest, DamagedFileHeaderAnswersAStatus)
{
    KtDbDatabase db(false, true);
    // The header is cut inside the locator records.
    std::string bytes = "AC1015" + std::string(15, '\0') + raw32(6) + std::string(10, '\0');
    open(bytes);
    EXPECT_EQ(thrown([](PvDwgFileLoader &l) { (void)l.loadMetadata(); }, m_loader),
              Tavo::eDwgNeedsRecovery);
    EXPECT_EQ(
            thrown([](PvDwgFileLoader &l) { (void)l.startDbLoading(nullptr, nullptr); }, m_loader),
            Tavo::eOk);
    (void)m_loader.KtDbFilerController::startDbLoading(nullptr, nullptr);
}

TEST_F(PvDwgFileLoaderTest, HostAskingForFullCrcCheckWrapsTheStream)
{
    KtDbDatabase db(false, true);
    std::string bytes = "AC1015" + std::string(15, '\0') + raw32(0) + std::string(8, '\0');
    open(bytes);
    PvStreamBuf *file = m_loader.stream();
    CrcCheckingHost host;
    (void)ktdbSetHostApplicationServices(&host);
    try {
        (void)m_loader.startDbLoading(&db, nullptr);
    } catch (const PvException &) {
    }
    (void)ktdbSetHostApplicationServices(nullptr);
    auto *crc = dynamic_cast<PvStreamWithCrc16 *>(m_loader.stream());
    ASSERT_NE(crc, nullptr);
    EXPECT_EQ(crc->stream(), file);
    (void)m_loader.KtDbFilerController::startDbLoading(nullptr, nullptr);
}

} // namespace
