// The OLE2 frame: defaults, the item block in DWG and DXF, bad lengths, drawing with the
// OLEFRAME setting, LIST, the older formats, and the outline of the boundary helper.

#include "KtDbOle2Frame.h"

#include "KtDbAuxiFun.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVar.h"
#include "KtDbOle2FrameImp.h"
#include "KtDbPolyline.h"
#include "KtDbSystemInternals.h"
#include "KtOleItemHandler.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbTestHost.h"
#include "PvEntityRecordingFiler.h"
#include "PvEntityTestSupport.h"
#include "PvPlanarTestDraw.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

/// A recording filer whose byte reads may take a written block in pieces.
class OleRecordingFiler : public PvEntityRecordingFiler
{
public:
    using PvEntityRecordingFiler::PvEntityRecordingFiler;

    Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) override
    {
        while (m_pending.size() < count) {
            if (next >= items.size() || items[next].kind != 'y') {
                setFilerStatus(Tavo::eEndOfFile);
                return Tavo::eEndOfFile;
            }
            const auto &more = items[next++].bytes;
            m_pending.insert(m_pending.end(), more.begin(), more.end());
        }
        if (count)
            std::memcpy(bytes, m_pending.data(), count);
        m_pending.erase(m_pending.begin(), m_pending.begin() + count);
        return Tavo::eOk;
    }

private:
    std::vector<unsigned char> m_pending;
};

CRectangle3d oleRectangle(double x, double y, double w, double h)
{
    CRectangle3d c;
    c.upLeft.set(x, y + h, 0);
    c.upRight.set(x + w, y + h, 0);
    c.lowLeft.set(x, y, 0);
    c.lowRight.set(x + w, y, 0);
    return c;
}

KtDbOle2FrameImp *oleImp(KtDbOle2Frame &frame)
{
    return static_cast<KtDbOle2FrameImp *>(KtDbSystemInternals::getImpObject(&frame));
}

/// The items the frame writes after the common entity fields.
std::vector<PvEntityFiledItem> oleOwnItems(KtDbOle2Frame &frame, KtDb::KtDbDwgVersion version,
                                           OleRecordingFiler &filer)
{
    OleRecordingFiler base(KtDb::kFileFiler, version);
    (void)oleImp(frame)->KtDbEntityImp::dwgOutFields(&base);
    EXPECT_EQ(frame.dwgOutFields(&filer), Tavo::eOk);
    return std::vector<PvEntityFiledItem>(filer.items.begin() + base.items.size(),
                                          filer.items.end());
}

class ListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

class KtDbOle2FrameTest : public PvEntityDatabaseTest
{
protected:
    KtDbOle2FrameTest() : PvEntityDatabaseTest(true) {}
};

} // namespace

TEST_F(KtDbOle2FrameTest, ANewFrameInAnAC1015FileWritesTheDefaultItemBlock)
{
    KtDbOle2Frame frame;
    EXPECT_EQ(frame.outputQuality(), 1);
    EXPECT_EQ(frame.getType(), 0);
    EXPECT_NE(frame.getOleObject(), nullptr);
    OleRecordingFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1015);
    const auto own = oleOwnItems(frame, KtDb::kDwgAC1015, filer);
    ASSERT_EQ(own.size(), 5u);
    EXPECT_EQ(own[0].kind, 'i');
    EXPECT_EQ(own[0].number, 2);
    EXPECT_EQ(own[1].kind, 'i');
    EXPECT_EQ(own[1].number, 0);
    EXPECT_EQ(own[2].kind, 'i');
    EXPECT_EQ(own[2].number, 128);
    ASSERT_EQ(own[3].kind, 'y');
    ASSERT_EQ(own[3].bytes.size(), 128u);
    EXPECT_EQ(own[3].bytes[0], 0x80);
    EXPECT_EQ(own[3].bytes[1], 0x55);
    EXPECT_EQ(own[4].kind, 'C');
    EXPECT_EQ(own[4].number, 1);
}

TEST_F(KtDbOle2FrameTest, TheItemBlockComesBackFromDwgWithTheDocument)
{
    KtDbOle2Frame frame;
    frame.setPosition(oleRectangle(1, 2, 30, 20));
    frame.unhandled_setHimetricSize(3000, 2000);
    frame.setOutputQuality(2);
    std::vector<unsigned char> document(300);
    for (std::size_t i = 0; i < document.size(); ++i)
        document[i] = static_cast<unsigned char>(i);
    frame.setCompoundDocument(document.data(), 300, L"Paint", 2);
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1014}) {
        OleRecordingFiler filer(KtDb::kFileFiler, version);
        ASSERT_EQ(frame.dwgOutFields(&filer), Tavo::eOk);
        KtDbOle2Frame copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk) << version;
        EXPECT_EQ(filer.next, filer.items.size());
        CRectangle3d c;
        copy.position(c);
        EXPECT_TRUE(c.lowLeft.isEqualTo(KtGePoint3d(1, 2, 0)));
        EXPECT_TRUE(c.lowRight.isEqualTo(KtGePoint3d(31, 2, 0)));
        EXPECT_TRUE(c.upLeft.isEqualTo(KtGePoint3d(1, 22, 0)));
        EXPECT_EQ(copy.unhandled_himetricWidth(), 3000);
        EXPECT_EQ(copy.unhandled_himetricHeight(), 2000);
        // An R14 file has neither mode nor quality: they take 0 and 1.
        EXPECT_EQ(copy.outputQuality(), version == KtDb::kDwgAC1015 ? 2 : 1);
        EXPECT_EQ(oleImp(copy)->frameMode(), 0);
        const auto *handler = static_cast<KtOleItemHandler *>(copy.getOleObject());
        EXPECT_EQ(handler->getCompoundDocumentDataSize(), 300u);
        EXPECT_EQ(handler->drawAspect(), KtOleItemHandler::kContent);
    }
}

TEST_F(KtDbOle2FrameTest, ABadBlockLengthFailsTheLoadAndReadsNoBlock)
{
    KtDbOle2Frame frame;
    OleRecordingFiler written(KtDb::kFileFiler, KtDb::kDwgAC1015);
    const auto own = oleOwnItems(frame, KtDb::kDwgAC1015, written);
    const std::size_t lengthAt = written.items.size() - own.size() + 2;
    // Negative, more than the record holds, and shorter than the header.
    for (long long length : {-1LL, 129LL, 10LL}) {
        OleRecordingFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1015);
        filer.items = written.items;
        filer.items[lengthAt].number = length;
        if (length == 10)
            filer.items[lengthAt + 1].bytes.resize(10);
        KtDbOle2Frame copy;
        EXPECT_EQ(copy.dwgInFields(&filer), Tavo::eLoadFailed) << length;
    }
}

TEST_F(KtDbOle2FrameTest, DxfTakesTheCornersFromTheItemBlockAndWritesChunks)
{
    KtDbOle2Frame frame;
    frame.setPosition(oleRectangle(0, 0, 4, 3));
    std::vector<unsigned char> document(70, 0xAB);
    frame.setCompoundDocument(document.data(), 70, L"Sheet", 2);

    struct ChunkFiler : PvDbDxfRecordingOutFiler
    {
        using PvDbDxfRecordingOutFiler::PvDbDxfRecordingOutFiler;
        std::vector<std::vector<unsigned char>> chunks;

        Tavo::ErrorStatus writeBChunk(short, const hqs_binary &chunk) override
        {
            chunks.emplace_back(chunk.buf, chunk.buf + chunk.clen);
            return Tavo::eOk;
        }

        Tavo::ErrorStatus writeInt32(short code, int value) override
        {
            groups.push_back({code, {static_cast<double>(value)}, {}});
            return Tavo::eOk;
        }
    } chunks(KtDb::kDwgAC1027);

    ASSERT_EQ(frame.dxfOutFields(&chunks), Tavo::eOk);
    // 128 + 70 bytes: six whole chunks and one of 6.
    ASSERT_EQ(chunks.chunks.size(), 7u);
    EXPECT_EQ(chunks.chunks.back().size(), 6u);
    std::string text = "100\nAcDbEntity\n100\nAcDbOle2Frame\n70\n2\n3\nSheet\n"
                       "10\n100\n20\n100\n30\n0\n11\n200\n21\n50\n31\n0\n71\n2\n72\n0\n73\n0\n"
                       "90\n198\n";
    static const char hex[] = "0123456789ABCDEF";
    for (const auto &chunk : chunks.chunks) {
        text += "310\n";
        for (unsigned char byte : chunk) {
            text += hex[byte >> 4];
            text += hex[byte & 15];
        }
        text += "\n";
    }
    text += "1\nOLE\n";
    PvEntityDxfGroups groups(db.get(), text, false, "OLE2FRAME");
    groups.filer->haltAtClassBoundries(true);
    KtDbOle2Frame copy;
    ASSERT_EQ(copy.dxfInFields(groups.filer.get()), Tavo::eOk);
    CRectangle3d c;
    copy.position(c);
    EXPECT_TRUE(c.upLeft.isEqualTo(KtGePoint3d(0, 3, 0)));
    EXPECT_TRUE(c.lowRight.isEqualTo(KtGePoint3d(4, 0, 0)));
    EXPECT_EQ(copy.outputQuality(), 0);
    EXPECT_EQ(static_cast<KtOleItemHandler *>(copy.getOleObject())->getCompoundDocumentDataSize(),
              70u);
    wchar_t name[8] = {};
    copy.getUserType(name, 8);
    EXPECT_STREQ(name, L"Sheet");
}

TEST_F(KtDbOle2FrameTest, ANegativeOrTooLongDxfLengthKeepsTheFrame)
{
    for (const char *length : {"-5", "4000"}) {
        const std::string text = std::string("100\nAcDbEntity\n100\nAcDbOle2Frame\n70\n2\n"
                                             "3\nPaint\n90\n")
                                 + length + "\n310\n8055\n1\nOLE\n";
        PvEntityDxfGroups groups(db.get(), text, false, "OLE2FRAME");
        groups.filer->haltAtClassBoundries(true);
        KtDbOle2Frame copy;
        EXPECT_EQ(copy.dxfInFields(groups.filer.get()), Tavo::eOk) << length;
        EXPECT_EQ(oleImp(copy)->frameVersion(), 2);
        EXPECT_STREQ(oleImp(copy)->userType().kwszPtr(), L"Paint");
    }
}

TEST_F(KtDbOle2FrameTest, TheOutlineFollowsTheOleFrameSettingAndTheRecordPaintsNothing)
{
    struct OwnerDrawRecorder : PvPlanarViewportDraw
    {
        mutable std::vector<OwnerDraw> records;

        bool ownerDrawDc(int, int, int, int, int, const OwnerDraw *record) const override
        {
            records.push_back(*record);
            return true;
        }
    };

    struct PlotContext : KtGiContextBase
    {
        bool plot = false;

        bool isPlotGeneration() const override { return plot; }
    };

    KtDbOle2Frame frame;
    frame.setPosition(oleRectangle(0, 0, 4, 3));

    struct Case
    {
        const wchar_t *setting; // null: no variable yet
        bool plot;
        bool outline;
    };

    for (const Case &c : {Case{nullptr, false, true}, Case{nullptr, true, false},
                          Case{L"0", false, false}, Case{L"1", true, true}}) {
        if (c.setting) {
            KtDbDictionary *named = nullptr;
            ASSERT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForRead), Tavo::eOk);
            KtDbObjectId varsId;
            ASSERT_EQ(named->getAt(L"AcDbVariableDictionary", varsId), Tavo::eOk);
            (void)named->close();
            KtDbDictionary *vars = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(reinterpret_cast<KtDbObject *&>(vars), varsId,
                                         KtDb::kForRead),
                      Tavo::eOk);
            KtDbObjectId varId;
            ASSERT_EQ(vars->getAt(L"OLEFRAME", varId), Tavo::eOk);
            (void)vars->close();
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, varId, KtDb::kForWrite), Tavo::eOk);
            KtDbDictionaryVar::cast(object)->setValue(KtString(c.setting));
            (void)object->close();
        }
        OwnerDrawRecorder draw;
        PlotContext context;
        context.setDatabase(db.get());
        context.plot = c.plot;

        struct ContextDraw : OwnerDrawRecorder
        {
            KtGiContext *use = nullptr;

            KtGiContext *context() override { return use; }
        } viewport;

        viewport.use = &context;
        frame.viewportDraw(&viewport);
        ASSERT_EQ(viewport.records.size(), 1u);
        EXPECT_TRUE(viewport.records[0].origin.isEqualTo(KtGePoint3d(0, 0, 0)));
        EXPECT_TRUE(viewport.records[0].u.isEqualTo(KtGeVector3d(4, 0, 0)));
        EXPECT_TRUE(viewport.records[0].v.isEqualTo(KtGeVector3d(0, 3, 0)));
        EXPECT_EQ(viewport.records[0].item, frame.getOleObject());
        ASSERT_EQ(viewport.log.polylines.size(), c.outline ? 1u : 0u)
                << (c.setting ? "set" : "new") << c.plot;
        if (c.outline) {
            EXPECT_EQ(viewport.log.polylines[0].size(), 5u);
            EXPECT_TRUE(viewport.log.polylines[0][1].isEqualTo(KtGePoint3d(0, 3, 0)));
        }
    }
}

TEST_F(KtDbOle2FrameTest, TheWorldDrawGivesTheExtentsAndLeavesTheRestToTheViewport)
{
    KtDbOle2Frame frame;
    frame.setPosition(oleRectangle(-1, 2, 4, 3));
    PvPlanarWorldDraw draw;
    EXPECT_FALSE(frame.worldDraw(&draw));
    ASSERT_EQ(draw.log.extents.size(), 2u);
    EXPECT_TRUE(draw.log.extents[0].isEqualTo(KtGePoint3d(-1, 2, 0)));
    EXPECT_TRUE(draw.log.extents[1].isEqualTo(KtGePoint3d(3, 5, 0)));
    draw.regen = kKtGiForExplode;
    EXPECT_TRUE(frame.worldDraw(&draw));
}

TEST_F(KtDbOle2FrameTest, SizesResizeAndTheListShowsTheSettings)
{
    KtDbOle2Frame frame;
    frame.setPosition(oleRectangle(0, 0, 4, 3));
    EXPECT_EQ(frame.setWcsWidth(8), Tavo::eOk);
    EXPECT_EQ(frame.setWcsHeight(6), Tavo::eOk);
    EXPECT_DOUBLE_EQ(frame.wcsWidth(), 8.0);
    EXPECT_DOUBLE_EQ(frame.wcsHeight(), 6.0);
    EXPECT_EQ(frame.scaleWidth(), 0.0);
    EXPECT_EQ(frame.setRotation(1.0), Tavo::eNotImplementedYet);
    ListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    frame.list();
    (void)ktdbSetHostApplicationServices(nullptr);
    for (const wchar_t *text : {L"OLE Object Type:", L"UNKNOWN", L"Application name:", L"Width:",
                                L"Height:", L"Rotation Angle:", L"Plot Quality:",
                                L"Low Graphics (e.g. color text & pie charts)", L"Plot Frame:"})
        EXPECT_NE(host.shown.find(text), std::wstring::npos) << text;
}

TEST_F(KtDbOle2FrameTest, TheBoundaryHelperPullsTheCornersAlongTheDiagonals)
{
    KtDbOle2Frame frame;
    frame.setPosition(oleRectangle(0, 0, 4, 2));
    KtArray<KtDbCurve *> curves;
    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(frame, curves, false, 0.0), 0);
    ASSERT_EQ(curves.length(), 1);
    auto *outline = KtDbPolyline::cast(curves[0]);
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->numVerts(), 4u);
    const KtGePoint3d want[4] = {{4, 0, 0}, {0, 0, 0}, {0, 2, 0}, {4, 2, 0}};
    for (unsigned i = 0; i < 4; ++i) {
        KtGePoint3d p;
        ASSERT_EQ(outline->getPointAt(i, p), Tavo::eOk);
        EXPECT_TRUE(p.isEqualTo(want[i])) << i;
    }
    delete curves[0];
    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(frame, curves, true, 0.5), 0);
    // All four corners meet at the center: no plane through them, no outline.
    for (int i = 0; i < curves.length(); ++i)
        delete curves[i];
}

TEST_F(KtDbOle2FrameTest, ReleaseTwelveFilesGetNoFrameAndTheOlderFrameIsNotFiled)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    auto *frame = new KtDbOle2Frame;
    ASSERT_EQ(model->appendKtDbEntity(frame), Tavo::eOk);
    (void)model->close();
    EXPECT_TRUE(oleImp(*frame)->inModelSpace());
    KtDbObject *replace = nullptr;
    KtDbObjectId replaceId;
    bool exchange = false;
    EXPECT_EQ(frame->decomposeForSave(KtDb::kDwgAC1015, replace, replaceId, exchange), Tavo::eOk);
    EXPECT_FALSE(frame->isErased());
    EXPECT_EQ(frame->decomposeForSave(KtDb::kDwgAC1009, replace, replaceId, exchange), Tavo::eOk);
    EXPECT_TRUE(frame->isErased());
    (void)frame->close();

    KtDbOleFrame older;
    OleRecordingFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1015);
    EXPECT_EQ(older.dwgOutFields(&filer), Tavo::eNotImplementedYet);
    EXPECT_TRUE(filer.items.empty());
    EXPECT_EQ(older.getOleObject(), nullptr);
}
