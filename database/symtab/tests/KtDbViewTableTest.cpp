/*
 * Exercises view table records: the values they keep, their DWG, DXF and xrecord forms, the audit,
 * UCS frames, visual styles and annotation scales. Tests on ViewRecordTest work with a loose
 * record that belongs to no database, while those on ViewTableDbTest add records to a table and
 * must close what they open. Many checks go past the public record to its implementation object,
 * where the change flags, the view mode bits and the stored orthographic type can be read or
 * planted. Two hooks, ktdbViewReadViewport and ktdbViewVisualStyleType, are global, so a test that
 * sets one puts it back to null.
 */
#include "KtDbViewTable.h"

#include "KtDbAnnotationScale.h"
#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbHeaderVar.h"
#include "KtDbIdRefQueue.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbObjectContext.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbScale.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSTable.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewTableRecordImp.h"
#include "KtDbXrecord.h"
#include "KtGiToneOperatorParameters.h"
#include "PvDbDwgClasses.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbSymtabTestSupport.h"
#include "PvDbTestHost.h"
#include "PvDwgFileStreamFiler.h"
#include "PvFlatMemBuf.h"
#include "PvGiToneOperatorTestSupport.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Texts answered by getCategoryName and getLayerState belong to the caller and are released here.
// The pointer is set to null afterwards, so the same variable can take the next text without a
// stale value.
void viewRecordFreeText(wchar_t *&text)
{
    void *buffer = text;
    ktutDelBuffer(buffer);
    text = nullptr;
}

// The fake viewport a test hands to setParametersFromViewport: every object counts as a
// viewport showing these values.
KtDbViewportViewValues gViewRecordFakeViewport;

bool viewRecordFakeReadViewport(const KtDbObject *, KtDbViewportViewValues &values)
{
    values = gViewRecordFakeViewport;
    return true;
}

// Starts the runtime before the first record is made. The record never joins a database, so the
// fixture owns it and deletes it.
class ViewRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbSymtabStartRuntime();
        record = new KtDbViewTableRecord;
    }

    void TearDown() override { delete record; }

    // The cast is unchecked and fits KtDbViewTableRecord alone. A plain
    // KtDbAbstractViewTableRecord, as some tests use, has to go through abstractImpOf.
    static KtDbViewTableRecordImp *impOf(KtDbAbstractViewTableRecord *r)
    {
        return static_cast<KtDbViewTableRecordImp *>(KtDbSystemInternals::getImpObject(r));
    }

    static KtDbAbstractViewTableRecordImp *abstractImpOf(KtDbAbstractViewTableRecord *r)
    {
        return static_cast<KtDbAbstractViewTableRecordImp *>(KtDbSystemInternals::getImpObject(r));
    }

    KtDbViewTableRecord *record = nullptr;
};

using ViewTableDbTest = PvDbSymtabTableTest<KtDbViewTable, KtDbViewTableRecord>;

} // namespace

TEST_F(ViewRecordTest, DefaultsAndPlainValues)
{
    EXPECT_EQ(record->height(), 1.0);
    EXPECT_EQ(record->width(), 1.0);
    EXPECT_EQ(record->lensLength(), 50.0);
    EXPECT_EQ(record->viewDirection(), KtGeVector3d::kZAxis);
    EXPECT_TRUE(record->frontClipAtEye());
    EXPECT_FALSE(record->perspectiveEnabled());
    EXPECT_TRUE(record->isDefaultLightingOn());
    EXPECT_EQ(record->defaultLightingType(), KtGiViewportTraits::kTwoDistantLights);
    EXPECT_FALSE(record->isPaperspaceView());
    EXPECT_FALSE(record->isUcsAssociatedToView());

    record->setPerspectiveEnabled(true);
    record->setFrontClipEnabled(true);
    EXPECT_TRUE(record->perspectiveEnabled());
    EXPECT_TRUE(record->frontClipEnabled());
    // Front clip at eye is on by default and holds bit 0x10. Perspective and front clipping add
    // 0x01 and 0x02, which makes 0x13.
    EXPECT_EQ(impOf(record)->viewInfo().m_viewMode, 0x13);

    // The value 9 is not a known mode. The setter reports nothing, and the record answers 0
    // afterwards.
    record->setRenderMode(static_cast<KtDbAbstractViewTableRecord::RenderMode>(9));
    EXPECT_EQ(record->renderMode(), 0);
    record->setRenderMode(KtDbAbstractViewTableRecord::kGouraudShadedWithWireframe);
    EXPECT_EQ(record->renderMode(), 6);

    record->setIsPaperspaceView(true);
    EXPECT_TRUE(record->isPaperspaceView());
    // Paper space changes what isModelView() answers, but the object remains a view table record.
    EXPECT_FALSE(impOf(record)->isModelView());
    EXPECT_TRUE(impOf(record)->isViewTableRecord());
}

// The DXF value carries bit 0x10 with the opposite sense of the stored one, so setViewMode flips
// it: 0x17 becomes 0x07 and 0 becomes 0x10. Copying the value across unchanged would invert front
// clip at eye.
TEST_F(ViewRecordTest, ViewModeFromDxfValue)
{
    KtDbViewTableRecordImp *imp = impOf(record);
    imp->setViewMode(0x17);
    EXPECT_EQ(imp->viewInfo().m_viewMode, 0x07);
    imp->setViewMode(0);
    EXPECT_EQ(imp->viewInfo().m_viewMode, 0x10);
}

TEST_F(ViewRecordTest, DirectionAndOrthographicViews)
{
    struct Case
    {
        KtGeVector3d direction;
        bool orthographic;
        KtDb::OrthographicView view;
    };

    // Only unit vectors along an axis count as orthographic. (0, 0, 2) points the same way as the
    // top view, yet its length makes it non-orthographic.
    const Case cases[] = {{KtGeVector3d(0, 0, 1), true, KtDb::kTopView},
                          {KtGeVector3d(0, -1, 0), true, KtDb::kFrontView},
                          {KtGeVector3d(-1, 0, 0), true, KtDb::kLeftView},
                          {KtGeVector3d(1, 1, 0), false, KtDb::kNonOrthoView},
                          {KtGeVector3d(0, 0, 2), false, KtDb::kNonOrthoView}};
    for (const Case &c : cases) {
        record->setViewDirection(c.direction);
        // Starts from a view that no case expects, so a call that left the argument untouched
        // would fail the check.
        KtDb::OrthographicView view = KtDb::kBackView;
        EXPECT_EQ(record->isViewOrthographic(view), c.orthographic);
        EXPECT_EQ(view, c.view);
        EXPECT_EQ(impOf(record)->viewInfo().m_ucs.orthoType, c.view);
    }

    // The same vector again: no change flag, but the type is recomputed.
    KtDbAbstractViewTableRecordImp *imp = abstractImpOf(record);
    imp->clearChangeFlags();
    // Plants a wrong type. The stored direction is already (0, 0, 2), so the call below changes no
    // vector, yet it must bring the type back to 0.
    imp->viewInfo().m_ucs.orthoType = 4;
    record->setViewDirection(KtGeVector3d(0, 0, 2));
    EXPECT_EQ(imp->changeFlags(), 0);
    EXPECT_EQ(imp->viewInfo().m_ucs.orthoType, 0);

    ASSERT_EQ(record->setViewDirection(KtDb::kFrontView), Tavo::eOk);
    EXPECT_TRUE(record->viewDirection().isEqualTo(KtGeVector3d(0, -1, 0)));
    // 0x01 marks the view as changed and 0x02 its direction. Setting the same view again must
    // raise neither.
    EXPECT_EQ(imp->changeFlags(), 0x03);
    imp->clearChangeFlags();
    ASSERT_EQ(record->setViewDirection(KtDb::kFrontView), Tavo::eOk);
    EXPECT_EQ(imp->changeFlags(), 0);

    // A view outside top to right has no direction: nothing is stored.
    for (KtDb::OrthographicView bad :
         {KtDb::kNonOrthoView, static_cast<KtDb::OrthographicView>(7)}) {
        // The refused call must leave the direction and the type of the front view set before, so
        // both are checked after each bad value.
        EXPECT_EQ(record->setViewDirection(bad), Tavo::eInvalidInput);
        EXPECT_TRUE(record->viewDirection().isEqualTo(KtGeVector3d(0, -1, 0)));
        EXPECT_EQ(imp->viewInfo().m_ucs.orthoType, KtDb::kFrontView);
    }
}

// Follows the UCS of a view from none, through a refused one, to a stored one, then shows what the
// calls answer without a database and how an abstract record differs.
TEST_F(ViewRecordTest, UcsOfTheView)
{
    KtGePoint3d origin;
    KtGeVector3d x, y;
    EXPECT_EQ(record->getUcs(origin, x, y), Tavo::eBadUCS);
    // The axes (1, 0, 0) and (1, 1, 0) are not perpendicular, so the UCS is refused and the view
    // still has none.
    EXPECT_EQ(record->setUcs(KtGePoint3d(1, 2, 3), KtGeVector3d(1, 0, 0), KtGeVector3d(1, 1, 0)),
              Tavo::eInvalidAxis);
    EXPECT_FALSE(record->isUcsAssociatedToView());
    // The axes are perpendicular but have lengths 2 and 3. They are accepted and come back as unit
    // vectors.
    ASSERT_EQ(record->setUcs(KtGePoint3d(1, 2, 3), KtGeVector3d(2, 0, 0), KtGeVector3d(0, 3, 0)),
              Tavo::eOk);
    ASSERT_EQ(record->getUcs(origin, x, y), Tavo::eOk);
    EXPECT_EQ(origin, KtGePoint3d(1, 2, 3));
    EXPECT_EQ(x, KtGeVector3d::kXAxis);
    EXPECT_EQ(y, KtGeVector3d::kYAxis);
    EXPECT_TRUE(record->isUcsAssociatedToView());
    // 0x04 is the change bit of the UCS. It is masked out because earlier calls may have raised
    // others.
    EXPECT_EQ(abstractImpOf(record)->changeFlags() & 0x04, 0x04);

    // Without database the orthographic UCS cannot be had; a sun cannot be added either, and
    // both report it rather than throw.
    EXPECT_EQ(record->setUcs(KtDb::kTopView), Tavo::eNoDatabase);
    KtDbObjectId sunId;
    EXPECT_EQ(record->setSun(sunId, nullptr), Tavo::eNoDatabase);
    KtDbAbstractViewTableRecord plain;
    EXPECT_EQ(plain.setSun(sunId, nullptr), Tavo::eNoDatabase);
    // Below the interface the missing database is thrown, the status itself.
    EXPECT_THROW((void)abstractImpOf(&plain)->setSun(sunId, nullptr), Tavo::ErrorStatus);

    // A viewport-like record keeps its UCS whatever the present flag; the stored orthographic
    // type is reported as its absolute value.
    abstractImpOf(&plain)->viewInfo().m_ucs.orthoType = -3;
    // Starts from a value other than the expected one. The stored -3 must come back as 3, the
    // front view.
    KtDb::OrthographicView view = KtDb::kNonOrthoView;
    EXPECT_TRUE(plain.isUcsOrthographic(view));
    EXPECT_EQ(view, KtDb::kFrontView);
    EXPECT_EQ(plain.getUcs(origin, x, y), Tavo::eOk);
}

// Without a database the frames are those of the world. In each case x cross y gives the direction
// of the view: for the front view (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
TEST_F(ViewRecordTest, OrthographicBaseFrames)
{
    struct Case
    {
        KtDb::OrthographicView view;
        KtGeVector3d x, y;
    };

    const Case cases[] = {{KtDb::kTopView, KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0)},
                          {KtDb::kBottomView, KtGeVector3d(-1, 0, 0), KtGeVector3d(0, 1, 0)},
                          {KtDb::kFrontView, KtGeVector3d(1, 0, 0), KtGeVector3d(0, 0, 1)},
                          {KtDb::kBackView, KtGeVector3d(-1, 0, 0), KtGeVector3d(0, 0, 1)},
                          {KtDb::kLeftView, KtGeVector3d(0, -1, 0), KtGeVector3d(0, 0, 1)},
                          {KtDb::kRightView, KtGeVector3d(0, 1, 0), KtGeVector3d(0, 0, 1)}};
    for (const Case &c : cases) {
        KtGePoint3d origin(5, 5, 5);
        KtGeVector3d x = KtGeVector3d::kXAxis;
        KtGeVector3d y = KtGeVector3d::kYAxis;
        ktdbUCSBASE(nullptr, c.view, origin, x, y);
        // The origin is passed in and must come back as it was, since there is no database to
        // supply another.
        EXPECT_EQ(origin, KtGePoint3d(5, 5, 5));
        EXPECT_TRUE(x.isEqualTo(c.x)) << c.view;
        EXPECT_TRUE(y.isEqualTo(c.y)) << c.view;
    }
}

TEST_F(ViewRecordTest, SceneFromTheDisplayClearsChangeFlags)
{
    KtDbAbstractViewTableRecordImp *imp = abstractImpOf(record);
    record->setHeight(3.0);
    record->setRenderMode(KtDbAbstractViewTableRecord::kFlatShaded);
    // setHeight raises the view bit 0x01 and setRenderMode raises 0x10, together 0x11. Flags must
    // be set at this point, or the check after setViewportScene would prove nothing.
    EXPECT_EQ(imp->changeFlags(), 0x11);
    // The width comes before the height here: 8.0 is the width and 4.0 the height, followed by the
    // twist. Unlike the single setters, this call leaves no change flags behind.
    imp->setViewportScene(KtGePoint3d(1, 1, 1), KtGeVector3d(0, 1, 0), KtGePoint2d(2, 2), 8.0, 4.0,
                          0.5);
    EXPECT_EQ(imp->changeFlags(), 0);
    EXPECT_EQ(record->width(), 8.0);
    EXPECT_EQ(record->height(), 4.0);
    EXPECT_EQ(record->viewTwist(), 0.5);
}

// Writes one record in three layouts and checks which values each of them keeps. The values set
// first differ from the defaults, so a value the layout drops comes back as the default of the new
// record.
TEST_F(ViewRecordTest, DwgLayoutByVersion)
{
    KtDbViewInfo &info = impOf(record)->viewInfo();
    record->setHeight(7.0);
    record->setRenderMode(KtDbAbstractViewTableRecord::kFlatShaded);
    info.m_brightness = 0.25;
    info.m_defaultLightingOn = false;
    ASSERT_EQ(record->setUcs(KtGePoint3d(1, 2, 3), KtGeVector3d(0, 1, 0), KtGeVector3d(-1, 0, 0)),
              Tavo::eOk);
    record->setIsPaperspaceView(true);
    (void)record->setIsCameraPlottable(true);

    struct Case
    {
        KtDb::KtDbDwgVersion version;
        int renderMode;
        double brightness;
        bool ucs;
        bool plottable;
    };

    // 2007 and later take the render mode from the visual style: none here, so 0.
    const Case cases[] = {{KtDb::kDwgAC1014, 0, 0.0, false, false},
                          {KtDb::kDwgAC1018, 3, 0.0, true, false},
                          {KtDb::kDwgAC1021, 0, 0.25, true, true}};
    for (const Case &c : cases) {
        // The filer carries the version, and both writing and reading choose their layout from it,
        // so the same filer is rewound and used for both.
        PvDbSymtabMemoryFiler filer(KtDb::kFileFiler, c.version);
        ASSERT_EQ(impOf(record)->dwgOutFields(&filer), Tavo::eOk);
        filer.rewind();
        KtDbViewTableRecord copy;
        ASSERT_EQ(impOf(&copy)->dwgInFields(&filer), Tavo::eOk) << c.version;
        EXPECT_EQ(copy.height(), 7.0);
        EXPECT_EQ(copy.renderMode(), c.renderMode) << c.version;
        EXPECT_EQ(copy.brightness(), c.brightness) << c.version;
        EXPECT_TRUE(copy.isPaperspaceView());
        EXPECT_EQ(copy.isUcsAssociatedToView(), c.ucs) << c.version;
        EXPECT_EQ(copy.isCameraPlottable(), c.plottable) << c.version;
        // Reading from a file leaves the view, direction and UCS bits clear, in contrast to the
        // copy filer below.
        EXPECT_EQ(abstractImpOf(&copy)->changeFlags() & 0x07, 0);
        if (c.ucs) {
            KtGePoint3d origin;
            KtGeVector3d x, y;
            ASSERT_EQ(copy.getUcs(origin, x, y), Tavo::eOk);
            EXPECT_EQ(origin, KtGePoint3d(1, 2, 3));
            // The y axis (-1, 0, 0) is not a default axis, so it can only have come through the
            // filer.
            EXPECT_EQ(y, KtGeVector3d(-1, 0, 0));
        }
    }

    // A copy filer marks the view, direction and UCS as changed.
    PvDbSymtabMemoryFiler copier(KtDb::kCopyFiler, KtDb::kDwgCurrent);
    ASSERT_EQ(impOf(record)->dwgOutFields(&copier), Tavo::eOk);
    copier.rewind();
    KtDbViewTableRecord copy;
    ASSERT_EQ(impOf(&copy)->dwgInFields(&copier), Tavo::eOk);
    EXPECT_EQ(abstractImpOf(&copy)->changeFlags(), 0x07);
}

namespace {
// A file-stream filer that keeps the references handed to it.
class ViewRecordReferenceFiler : public PvDwgFileStreamFiler
{
public:
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override
    {
        KtDbObjectId id;
        KtDb::ReferenceType type = KtDb::kSoftPointerRef;
        // Takes entries until the queue answers something other than eOk, which empties it, and
        // keeps their order.
        while (queue.dequeue(id, type) == Tavo::eOk)
            references.emplace_back(id, type);
        return Tavo::eOk;
    }

    std::vector<std::pair<KtDbObjectId, KtDb::ReferenceType>> references;
};
} // namespace

// A bare KtDbViewInfo with a sun id is written in three layouts, and the filer records what is
// handed to it.
TEST_F(ViewTableDbTest, OlderLayoutsHandTheSunToTheFileReferences)
{
    ktdbRxInitDwgClasses();
    // Any object of the drawing stands for the sun here.
    const KtDbObjectId sun = tableId;
    KtDbViewInfo info;
    info.m_sunId = sun;

    struct Case
    {
        KtDb::KtDbDwgVersion version;
        bool handed;
    };

    // The 2007 layout names the sun in its own field; the older ones only hand it on.
    const Case cases[] = {
            {KtDb::kDwgAC1014, true}, {KtDb::kDwgAC1018, true}, {KtDb::kDwgAC1021, false}};
    for (const Case &c : cases) {
        PvFlatMemBuf buf;
        ViewRecordReferenceFiler filer;
        (void)filer.setDatabase(db);
        (void)filer.setDwgVer(c.version, KtDb::kMaintenanceReleaseCurrent);
        filer.openW(&buf, nullptr);
        (void)info.dwgOutFields(&filer);
        filer.close();
        // The size is asserted before the first entry is used, since references is empty for the
        // layout that names the sun itself.
        ASSERT_EQ(filer.references.size(), c.handed ? 1u : 0u) << c.version;
        if (c.handed) {
            EXPECT_EQ(filer.references[0].first, sun);
            // The sun is handed on as owned by the view, not merely pointed to.
            EXPECT_EQ(filer.references[0].second, KtDb::kHardOwnershipRef);
        }
    }

    // Other filers (undo, copy) are not asked.
    PvDbSymtabMemoryFiler memory(KtDb::kFileFiler, KtDb::kDwgAC1018);
    EXPECT_EQ(info.dwgOutFields(&memory), Tavo::eOk);
}

TEST_F(ViewRecordTest, AuditOfViewValues)
{
    // The setters accept these values without complaint. It is the audit that finds them.
    record->setHeight(-1.0);
    record->setLensLength(-2.0);
    record->setWidth(-0.5);
    impOf(record)->viewInfo().m_viewMode = 0x31;
    PvDbSymtabAudit check;
    // Without permission to fix, the four findings are reported but nothing is changed, as the
    // height still being -1.0 shows further down.
    EXPECT_EQ(impOf(record)->audit(&check), Tavo::eLeftErrorsUnfixed);
    ASSERT_EQ(check.lines.size(), 4u);
    EXPECT_EQ(check.lines[0], L"ViewHeight -1.000000|Not >0|Set to 1.000000");
    // 49 is 0x31. Dropping the bit 0x20 and keeping the rest gives the proposed 0x11.
    EXPECT_EQ(check.lines[2], L"ViewMode 49|Invalid|Set to 0x11");
    EXPECT_EQ(check.lines[3], L"ViewWidth -0.500000|Not >0|Set to 1.000000");
    EXPECT_EQ(record->height(), -1.0);

    PvDbSymtabAudit fix;
    fix.setFixErrors(true);
    // The same four values are now replaced: the sizes by 1.0, the lens length by 50.0, and the
    // mode by 0x11.
    EXPECT_EQ(impOf(record)->audit(&fix), Tavo::eFixedAllErrors);
    EXPECT_EQ(record->height(), 1.0);
    EXPECT_EQ(record->lensLength(), 50.0);
    EXPECT_EQ(record->width(), 1.0);
    EXPECT_EQ(impOf(record)->viewInfo().m_viewMode, 0x11);

    // Directions: too short is invalid, a short but real one passes; height 0 passes.
    struct Case
    {
        KtGeVector3d direction;
        size_t findings;
    };

    // The limit lies between the two lengths: 0.0005 is one finding and 0.01 is none. The earlier
    // fix left the other values valid, so each count comes from the direction alone.
    const Case cases[] = {{KtGeVector3d(0, 0, 0.0005), 1}, {KtGeVector3d(0, 0, 0.01), 0}};
    record->setHeight(0.0);
    for (const Case &c : cases) {
        // Written straight to the view info, so that the audit sees the vector as given.
        impOf(record)->viewInfo().setDirFromTarget(c.direction);
        PvDbSymtabAudit audit;
        (void)impOf(record)->audit(&audit);
        EXPECT_EQ(audit.lines.size(), c.findings);
    }

    // A paper-space view keeps lens 50.
    KtDbViewTableRecord paper;
    // The lens length 35.0 is positive and would pass in model space. Paper space makes it a
    // finding, and the only one, because the other values are defaults.
    paper.setIsPaperspaceView(true);
    paper.setLensLength(35.0);
    PvDbSymtabAudit lens;
    lens.setFixErrors(true);
    EXPECT_EQ(impOf(&paper)->audit(&lens), Tavo::eFixedAllErrors);
    ASSERT_EQ(lens.lines.size(), 1u);
    EXPECT_EQ(lens.lines[0], L"LensLength 35.000000|Not 50.000000|Set to 50.000000");
    EXPECT_EQ(paper.lensLength(), 50.0);
}

// Feeds groups in an order that a writer would not use, such as the width before the height, and
// checks that each value still lands in its own field.
TEST_F(ViewRecordTest, DxfInAcceptsGroupsInAnyOrder)
{
    PvDbSymtabTextDxfFiler filer;
    filer.text(100, L"AcDbSymbolTableRecord");
    filer.text(100, L"AcDbViewTableRecord");
    filer.text(2, L"North");
    // Bit 1 of group 70 marks the view as a paper-space one.
    filer.integer(70, 1);
    filer.real(41, 18.0);
    filer.real(40, 9.0);
    // Bit 0x01 is perspective. Bit 0x10 is absent, which in DXF means front clip at eye, so
    // frontClipAtEye() must be true although the value does not mention it.
    filer.integer(71, 1);
    filer.integer(281, 4);
    // Group 72 says that a UCS goes with the view. The groups after it fill in its orthographic
    // type and its elevation.
    filer.integer(72, 1);
    filer.integer(79, 3);
    filer.real(146, 2.5);
    ASSERT_EQ(impOf(record)->dxfInFields(&filer), Tavo::eOk);
    EXPECT_EQ(record->width(), 18.0);
    EXPECT_EQ(record->height(), 9.0);
    EXPECT_TRUE(record->perspectiveEnabled());
    EXPECT_TRUE(record->frontClipAtEye());
    EXPECT_EQ(record->renderMode(), 4);
    EXPECT_TRUE(record->isPaperspaceView());
    EXPECT_TRUE(record->isUcsAssociatedToView());
    EXPECT_EQ(record->elevation(), 2.5);
    KtString name;
    ASSERT_EQ(record->getName(name), Tavo::eOk);
    EXPECT_STREQ(name.kwszPtr(), L"North");
}

TEST_F(ViewRecordTest, ViewTakenFromAViewport)
{
    // The width follows the shape of the viewport: 5 x 20 / 10 = 10. With a height of 0 or a
    // negative width there is no usable ratio, and the answer is 12 in both cases.
    EXPECT_EQ(ktdbCalcProperViewWidthFromDbVp(5.0, 20.0, 10.0), 10.0);
    EXPECT_EQ(ktdbCalcProperViewWidthFromDbVp(5.0, 20.0, 0.0), 12.0);
    EXPECT_EQ(ktdbCalcProperViewWidthFromDbVp(5.0, -20.0, 10.0), 12.0);
    // A null id is refused before any viewport is looked at, so no hook is needed here.
    EXPECT_EQ(record->setParametersFromViewport(KtDbObjectId()), Tavo::eInvalidObjectId);
}

TEST_F(ViewTableDbTest, TableLookupAndIteration)
{
    const KtDbObjectId north = addRecord(L"North");
    (void)addRecord(L"South");
    EXPECT_STREQ(table->dxfTableTypeName(), L"VIEW");
    KtDbViewTableRecord *view = nullptr;
    // getAt opens the record it finds, so the caller has to close it.
    ASSERT_EQ(table->getAt(L"North", view, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(view->objectId(), north);
    (void)view->close();
    auto *unnamed = new KtDbViewTableRecord;
    // A record without a name is refused here, while the VX table takes one.
    EXPECT_EQ(table->add(unnamed), Tavo::eInvalidInput);
    // A null id shows that the table did not take the record, so it still belongs to the test.
    // Deleting a record that had joined the database would be wrong.
    if (unnamed->objectId().isNull())
        delete unnamed;

    KtDbViewTableIterator *it = nullptr;
    ASSERT_EQ(table->newIterator(it), Tavo::eOk);
    int count = 0;
    for (; !it->done(); it->step()) {
        ASSERT_EQ(it->getRecord(view), Tavo::eOk);
        (void)view->close();
        ++count;
    }
    delete it;
    // The two named records alone are counted, so the refused one left nothing in the table.
    EXPECT_EQ(count, 2);
}

TEST_F(ViewTableDbTest, ViewInformationXrecord)
{
    const KtDbObjectId id = addRecord(L"Plan");
    const KtDbObjectId other = addRecord(L"Other");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *view = KtDbViewTableRecord::cast(object);
    wchar_t *text = nullptr;
    // No category has been stored yet, so no text is answered and there is nothing to free.
    EXPECT_EQ(view->getCategoryName(text), Tavo::eNullPtr);
    EXPECT_FALSE(view->isViewAssociatedToViewport());

    ASSERT_EQ(view->setCategoryName(L"Floors"), Tavo::eOk);
    ASSERT_EQ(view->getCategoryName(text), Tavo::eOk);
    EXPECT_STREQ(text, L"Floors");
    viewRecordFreeText(text);
    // Storing a category must not make a layer state appear: the two texts are kept apart.
    EXPECT_EQ(view->getLayerState(text), Tavo::eNullPtr);

    ASSERT_EQ(view->setLayerState(L"Walls"), Tavo::eOk);
    ASSERT_EQ(view->getLayerState(text), Tavo::eOk);
    EXPECT_STREQ(text, L"Walls");
    viewRecordFreeText(text);
    EXPECT_EQ(view->setLayerState(L""), Tavo::eNullPtr);
    EXPECT_EQ(view->getLayerState(text), Tavo::eNullPtr);

    ASSERT_EQ(view->setViewAssociatedToViewport(true), Tavo::eOk);
    EXPECT_TRUE(view->isViewAssociatedToViewport());
    // The table's id stands for a layout, as the value is just stored and read back.
    ASSERT_EQ(view->setLayout(tableId), Tavo::eOk);
    KtDbObjectId layout;
    ASSERT_EQ(view->getLayout(layout), Tavo::eOk);
    EXPECT_EQ(layout, tableId);

    // A view from a viewport: width = view height x viewport width / height.
    gViewRecordFakeViewport = KtDbViewportViewValues();
    gViewRecordFakeViewport.viewHeight = 5.0;
    gViewRecordFakeViewport.width = 20.0;
    gViewRecordFakeViewport.height = 10.0;
    gViewRecordFakeViewport.renderMode = 2;
    // With no hook set, the object's own class decides, and a view record is not a viewport.
    EXPECT_EQ(view->setParametersFromViewport(other), Tavo::eNotThatKindOfClass);
    ktdbViewReadViewport = viewRecordFakeReadViewport;
    EXPECT_EQ(view->setParametersFromViewport(other), Tavo::eOk);
    // Put back at once, so that the fake does not answer for later tests.
    ktdbViewReadViewport = nullptr;
    EXPECT_EQ(view->height(), 5.0);
    // 5 x 20 / 10 = 10, the same rule as ktdbCalcProperViewWidthFromDbVp.
    EXPECT_EQ(view->width(), 10.0);
    EXPECT_EQ(view->renderMode(), 2);
    EXPECT_TRUE(view->isUcsAssociatedToView());
    (void)view->close();
}

TEST_F(ViewTableDbTest, ToneOperatorParametersLiveInTheirXrecord)
{
    KtDbViewTableRecord loose;
    // The parameters are kept in an xrecord below the record, so a record outside a database has
    // nowhere to put them.
    EXPECT_EQ(loose.setToneOperatorParameters(pvGiToneOperatorSample(true)), Tavo::eNoDatabase);

    const KtDbObjectId id = addRecord(L"Lit");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *view = KtDbViewTableRecord::cast(object);
    // A record without the xrecord (nor an extension dictionary) leaves the parameters alone.
    KtGiToneOperatorParameters params;
    // A value of its own, so that the check below can tell untouched parameters from reset ones.
    params.setBrightness(7.0);
    EXPECT_EQ(view->toneOperatorParameters(params), Tavo::eNotApplicable);
    EXPECT_EQ(params.brightness(), 7.0);

    // Lists the content of the tone operator xrecord as pairs of group code and number, in file
    // order. A missing xrecord gives an empty list. The chain belongs to the caller of rbChain and
    // is released before returning.
    const auto items = [view, this]() {
        KtDbXrecord *xrecord = KtDbImpXrecord::open(view, KtString(L"ADSK_XREC_TONE_OPERATOR_INFO"),
                                                    0, KtDb::kDrcIgnore);
        std::vector<std::pair<short, double>> found;
        if (xrecord == nullptr)
            return found;
        resbuf *chain = nullptr;
        EXPECT_EQ(xrecord->rbChain(&chain, db), Tavo::eOk);
        (void)xrecord->close();
        for (const resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
            // resval is a union, so the member read has to fit the type of the group code. Reading
            // another member would give a meaningless number.
            const int kind = GetResvalTypeFromDxftype(rb->restype);
            const double number = kind == RB_REAL   ? rb->resval.rreal
                                  : kind == RB_LONG ? rb->resval.rlong
                                                    : rb->resval.rint;
            found.emplace_back(rb->restype, number);
        }
        (void)ktutRelRb(chain);
        return found;
    };

    // The xrecord is made with the dictionary; 420 holds the true colour's red, green and blue.
    const KtGiToneOperatorParameters trueWhite = pvGiToneOperatorSample(true);
    ASSERT_EQ(view->setToneOperatorParameters(trueWhite), Tavo::eOk);
    // The order matters as well as the values, since the vectors are compared element by element.
    // 0xFAF00A stands for red 250, green 240 and blue 10.
    const std::vector<std::pair<short, double>> expected = {
            {70, 1},
            {40, 0.0},
            {71, 0},
            {72, 1},
            {62, trueWhite.whiteColor().colorIndex()},
            {420, 0xFAF00A},
            {291, 0},
            {73, 0},
            {41, 62.5},
            {42, -0.75},
            {43, 1.25},
            {74, 2}};
    EXPECT_EQ(items(), expected);
    ASSERT_EQ(view->toneOperatorParameters(params), Tavo::eOk);
    pvGiExpectSameToneOperator(trueWhite, params);

    // Writing again replaces the content; an index colour comes back as that index, without a
    // 420 that would read as a colour of its own.
    const KtGiToneOperatorParameters indexWhite = pvGiToneOperatorSample(false);
    ASSERT_EQ(ktdbDecomposeToneOperatorsInfoXRecord(view, indexWhite, 2.5), Tavo::eOk);
    const std::vector<std::pair<short, double>> written = items();
    // One entry fewer than before, because the index colour has no 420. The colour index remains
    // at position 4, and 291 moves up from position 6 to 5.
    ASSERT_EQ(written.size(), expected.size() - 1);
    EXPECT_EQ(written[4], (std::pair<short, double>(62, 5)));
    EXPECT_EQ(written[5].first, 291);
    // Starts out with the true-colour sample, so a colour left over from it would be noticed after
    // reading.
    KtGiToneOperatorParameters back = pvGiToneOperatorSample(true);
    double extra = 0.0;
    ASSERT_TRUE(ktdbComposeToneOperatorsInfoXRecord(view, back, &extra));
    // The 2.5 passed when writing comes back through the optional last argument.
    EXPECT_EQ(extra, 2.5);
    pvGiExpectSameToneOperator(indexWhite, back);
    EXPECT_TRUE(back.whiteColor().isByACI());
    (void)view->close();
}

namespace {
// A whole drawing, with the classes a DWG file numbers.
class ViewRecordFileTest : public PvDbSaveLoadDrawingTest
{
protected:
    ViewRecordFileTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        ktdbRxInitDwgClasses();
    }

    PvTempDir m_files{"pvviewfile"};
};
} // namespace

// Saves one view to five files, three DWG and two DXF, and reads each back into a database of its
// own. The parameters must survive in the older formats too.
TEST_F(ViewRecordFileTest, ToneOperatorParametersSurviveTheFiles)
{
    KtDbViewTable *views = nullptr;
    ASSERT_EQ(db->getViewTable(views, KtDb::kForWrite), Tavo::eOk);
    auto *view = new KtDbViewTableRecord;
    ASSERT_EQ(view->setName(L"Lit"), Tavo::eOk);
    ASSERT_EQ(views->add(view), Tavo::eOk);
    (void)views->close();
    const KtGiToneOperatorParameters sample = pvGiToneOperatorSample(true);
    // Comes after the record was added to the table, because a record without a database answers
    // eNoDatabase.
    ASSERT_EQ(view->setToneOperatorParameters(sample), Tavo::eOk);
    // The view is closed before the loop, so that no save meets a record still open for write.
    ASSERT_EQ(view->close(), Tavo::eOk);

    struct Case
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    };

    const Case cases[] = {{"dwg-2013", true, KtDb::kDwgAC1027},
                          {"dwg-2000", true, KtDb::kDwgAC1015},
                          {"dwg-R14", true, KtDb::kDwgAC1014},
                          {"dxf-2013", false, KtDb::kDwgAC1027},
                          {"dxf-2000", false, KtDb::kDwgAC1015}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = m_files.wpath(std::string(c.name) + (c.dwg ? ".dwg" : ".dxf"));
        // The 16 decimal places for DXF keep the real numbers close enough to their stored values
        // for the comparison.
        ASSERT_EQ(c.dwg ? db->saveAs(path.c_str(), false, c.version)
                        : db->dxfOut(path.c_str(), 16, c.version),
                  Tavo::eOk);
        // A new database for each file, so what is found in it came from that file.
        KtDbDatabase read(false, true);
        ASSERT_EQ(c.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str()), Tavo::eOk);
        KtDbViewTable *table = nullptr;
        ASSERT_EQ(read.getViewTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbViewTableRecord *back = nullptr;
        // The status is kept and checked after the table is closed, so a failed lookup does not
        // leave the table open.
        const Tavo::ErrorStatus found = table->getAt(L"Lit", back, KtDb::kForRead);
        (void)table->close();
        ASSERT_EQ(found, Tavo::eOk);
        KtGiToneOperatorParameters params;
        EXPECT_EQ(back->toneOperatorParameters(params), Tavo::eOk);
        pvGiExpectSameToneOperator(sample, params);
        (void)back->close();
    }
}

// Sets values that the DXF output has to translate or leave out, then compares single groups in
// two versions.
TEST_F(ViewTableDbTest, DxfOutByVersion)
{
    const KtDbObjectId id = addRecord(L"Side");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *record = KtDbViewTableRecord::cast(object);
    auto *imp = static_cast<KtDbViewTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
    record->setIsPaperspaceView(true);
    record->setLensLength(35.0);
    record->setFrontClipAtEye(false);
    record->setBackClipEnabled(true);
    PvDbSymtabTextDxfFiler current(KtDb::kDwgAC1021);
    ASSERT_EQ(imp->dxfOutFields(&current), Tavo::eOk);
    // The record holds 35, but a paper-space view is written with the lens length 50.
    EXPECT_EQ(current.value(42), std::to_wstring(50.0));
    // 20 is 0x14: 0x04 for back clipping and 0x10 because front clip at eye is off, the bit being
    // inverted in DXF.
    EXPECT_EQ(current.value(71), L"20");
    EXPECT_EQ(current.value(72), L"0");
    // The view has neither a sun nor a UCS, so the groups 361 and 110 are not written, and the
    // test filer answers "-" for them.
    EXPECT_EQ(current.value(361), L"-");
    EXPECT_EQ(current.value(110), L"-");

    PvDbSymtabTextDxfFiler r14(KtDb::kDwgAC1014);
    ASSERT_EQ(imp->dxfOutFields(&r14), Tavo::eOk);
    // The older version has no group for the render mode, but its view mode is written in the same
    // way.
    EXPECT_EQ(r14.value(281), L"-");
    EXPECT_EQ(r14.value(71), L"20");
    (void)record->close();
}

// Values that an older layout cannot hold go into an xrecord on saving and come back from it on
// loading. Both steps are called directly, without a file in between.
TEST_F(ViewTableDbTest, RoundTripThroughOlderFormats)
{
    const KtDbObjectId id = addRecord(L"ISO");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *view = KtDbViewTableRecord::cast(object);
    auto *imp = static_cast<KtDbViewTableRecordImp *>(KtDbSystemInternals::getImpObject(view));
    (void)view->setIsCameraPlottable(true);
    ASSERT_EQ(view->setUcs(KtGePoint3d(4, 5, 6), KtGeVector3d(0, 1, 0), KtGeVector3d(-1, 0, 0)),
              Tavo::eOk);
    // Planted directly in the view info, because setUcs with a free frame does not give an
    // orthographic type of its own.
    imp->viewInfo().m_ucs.orthoType = 5;
    view->setRenderMode(KtDbAbstractViewTableRecord::kHiddenLine);

    // Two saves leave one set of entries.
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1014, KtDb::kDwgAC1014}) {
        // Declared inside the loop, so each save starts with no replacement object from the one
        // before.
        KtDbObject *replace = nullptr;
        KtDbObjectId replaceId;
        bool exchange = false;
        ASSERT_EQ(imp->decomposeForSave(version, replace, replaceId, exchange), Tavo::eOk);
    }
    KtDbXrecord *xrecord =
            KtDbImpXrecord::open(view, KtString(L"ACAD_XREC_ROUNDTRIP"), 0, KtDb::kDrcIgnore);
    ASSERT_NE(xrecord, nullptr);
    resbuf *chain = nullptr;
    ASSERT_EQ(xrecord->rbChain(&chain, db), Tavo::eOk);
    (void)xrecord->close();
    std::vector<std::wstring> keys;
    for (resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
        // Each 102 group opens one block of entries, so the list of keys shows a block written
        // twice as a repeated name.
        if (rb->restype == 102)
            keys.emplace_back(rb->resval.rstring);
    }
    (void)ktutRelRb(chain);
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"CAMERAPLOTTABLE", L"UCS", L"VIEW"}));

    // Loading takes everything back and removes the xrecord.
    (void)view->setIsCameraPlottable(false);
    // The values are changed before loading, so the later checks pass only if composeForLoad
    // restores them from the xrecord.
    view->setRenderMode(KtDbAbstractViewTableRecord::k2DOptimized);
    (void)view->disassociateUcsFromView();
    imp->viewInfo().m_ucs = KtDbViewUcsPart();
    ASSERT_EQ(imp->composeForLoad(view, 0, KtDb::kDwgAC1014), Tavo::eOk);
    EXPECT_TRUE(view->isCameraPlottable());
    EXPECT_EQ(view->renderMode(), KtDbAbstractViewTableRecord::kHiddenLine);
    EXPECT_TRUE(view->isUcsAssociatedToView());
    KtGePoint3d origin;
    KtGeVector3d x, y;
    ASSERT_EQ(view->getUcs(origin, x, y), Tavo::eOk);
    EXPECT_EQ(origin, KtGePoint3d(4, 5, 6));
    EXPECT_EQ(imp->viewInfo().m_ucs.orthoType, 5);
    EXPECT_EQ(KtDbImpXrecord::open(view, KtString(L"ACAD_XREC_ROUNDTRIP"), 0, KtDb::kDrcIgnore),
              nullptr);
    (void)view->close();
}

namespace {
// Reads every VIEW record of the TABLES section of the corpus file at path through the DXF input
// filer, counting them in records.
void viewRecordReadCorpusFile(const std::string &path, int &records)
{
    // The whole file is read as raw bytes, and the buffer stays alive for as long as the stream
    // and the filer are in use.
    std::ifstream in(pvDbCorpusPath() + "/" + path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    KtDbDatabase db(false, false);
    KtDbDxfInputStreamImp stream;
    stream.openBytes(bytes.data(), bytes.size());
    // A file that the stream cannot set up is passed over without a failure and adds nothing to
    // the count.
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    bool inTables = false;
    bool sectionName = false;
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        // A group 2 names a section only directly after 0 SECTION. Without sectionName, the name
        // of a table or a record inside the section would switch inTables off.
        if (rb.restype == 2 && sectionName && rb.resval.rstring)
            inTables = std::wcscmp(rb.resval.rstring, L"TABLES") == 0;
        // Any group other than a 0 with text ends the wait for a section name, since that name
        // comes immediately after SECTION.
        if (rb.restype != 0 || rb.resval.rstring == nullptr) {
            sectionName = false;
            continue;
        }
        const std::wstring value = rb.resval.rstring;
        sectionName = value == L"SECTION";
        if (inTables && value == L"ENDSEC")
            break;
        // The table header carries VIEW as a group 2 value and so does not get here. A 0 group
        // with VIEW starts a record.
        if (!inTables || value != L"VIEW")
            continue;
        auto *view = new KtDbViewTableRecord;
        KtDbObjectId id;
        // The record joins the database before dxfIn. The assertion leaves this function alone, so
        // the caller has to look for a fatal failure itself.
        ASSERT_EQ(db.addKtDbObject(id, view), Tavo::eOk);
        EXPECT_EQ(view->dxfIn(&filer), Tavo::eOk);
        // Clears the status left by the end of the record, so that the loop can go on reading
        // groups.
        filer.resetFilerStatus();
        const wchar_t *name = nullptr;
        (void)view->getName(name);
        EXPECT_TRUE(name != nullptr && *name != L'\0');
        EXPECT_GT(view->height(), 0.0);
        EXPECT_GT(view->width(), 0.0);
        ++records;
        (void)view->close();
    }
}
} // namespace

TEST_F(ViewRecordTest, RecordsOfRealFilesReadThroughTheDxfFiler)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    int records = 0;
    (void)pvDbForEachCorpusDxf("AC1009", "AC1027",
                               [&records](const std::string &path, const std::string &) {
                                   viewRecordReadCorpusFile(path, records);
                                   // An ASSERT in the helper returns from the helper only, so the
                                   // callback has to ask whether one has failed.
                                   return !::testing::Test::HasFatalFailure();
                               });
    // Without this check the test would pass even if no file had contained a view.
    EXPECT_GT(records, 0);
}

namespace {
// The hook is a free function that gets just the style's id, so the type to answer is passed
// through this variable.
int gViewRecordFakeStyleType = 0;

int viewRecordFakeStyleType(KtDbObjectId)
{
    return gViewRecordFakeStyleType;
}
} // namespace

// Files a view with a visual style and reads it back while the fake hook reports different types.
// The style's type decides the render mode, not the one set on the record.
TEST_F(ViewTableDbTest, RenderModeFollowsTheVisualStyleRead)
{
    const KtDbObjectId id = addRecord(L"Shaded");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *view = KtDbViewTableRecord::cast(object);
    auto *imp = static_cast<KtDbViewTableRecordImp *>(KtDbSystemInternals::getImpObject(view));
    ASSERT_EQ(view->setVisualStyle(tableId), Tavo::eOk);
    view->setRenderMode(KtDbAbstractViewTableRecord::kWireframe);

    // Gouraud (type 2) gives render mode 4 whatever byte was filed; an unknown type keeps it.
    struct Case
    {
        int type;
        int renderMode;
    };

    // Type 2 gives mode 4 and type 0 gives mode 3. Type 9 is unknown, so the wireframe mode 1 that
    // was filed remains.
    const Case cases[] = {{2, 4}, {0, 3}, {9, 1}};
    ktdbViewVisualStyleType = viewRecordFakeStyleType;
    for (const Case &c : cases) {
        gViewRecordFakeStyleType = c.type;
        // This layout takes the render mode from the visual style, which the test needs. The one
        // for kDwgAC1018 reads the mode that was filed.
        PvDbSymtabMemoryFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1021);
        ASSERT_EQ(imp->dwgOutFields(&filer), Tavo::eOk);
        filer.rewind();
        KtDbViewTableRecord copy;
        ASSERT_EQ(static_cast<KtDbViewTableRecordImp *>(KtDbSystemInternals::getImpObject(&copy))
                          ->dwgInFields(&filer),
                  Tavo::eOk);
        EXPECT_EQ(copy.renderMode(), c.renderMode) << c.type;
        EXPECT_EQ(copy.visualStyle(), tableId);
    }
    // The hook is global and would otherwise go on answering in later tests.
    ktdbViewVisualStyleType = nullptr;
    (void)view->close();
}

TEST_F(ViewTableDbTest, LoadedViewsGetTheVisualStyleOfTheirRenderMode)
{
    // A visual-style dictionary with placeholders for two entries.
    auto *styles = new KtDbDictionary;
    KtDbObjectId stylesId;
    ASSERT_EQ(db->addKtDbObject(stylesId, styles), Tavo::eOk);
    KtDbObjectId flatId, wireId;
    auto *flat = new KtDbXrecord;
    auto *wire = new KtDbXrecord;
    // Xrecords are enough as entries, since the test compares nothing but their ids.
    ASSERT_EQ(styles->setAt(L"Flat", flat, flatId), Tavo::eOk);
    ASSERT_EQ(styles->setAt(L"2dWireframe", wire, wireId), Tavo::eOk);
    (void)flat->close();
    (void)wire->close();
    ASSERT_EQ(styles->close(), Tavo::eOk);
    // The header variable is how the drawing names its visual-style dictionary, so it must be set
    // before any view is composed.
    KtDbSystemInternals::getImpDatabase(db)->headerVar()._setvisualStyleDicId(stylesId);

    struct Case
    {
        KtDb::KtDbDwgVersion version;
        int renderModeBefore;
        KtDbObjectId style;
        int renderModeAfter;
    };

    // A view from the older version with mode 3 gets the "Flat" style. Mode 1 has no entry in this
    // dictionary, so the style stays null and the mode is kept. For the newer version the view
    // gets "2dWireframe" whatever its mode was, and mode 0 with it.
    const Case cases[] = {{KtDb::kDwgAC1018, 3, flatId, 3},
                          {KtDb::kDwgAC1018, 1, KtDbObjectId(), 1},
                          {KtDb::kDwgAC1021, 3, wireId, 0}};
    int n = 0;
    for (const Case &c : cases) {
        // Counts up to V1, V2 and V3, so that each case has a record with its own name.
        const KtDbObjectId id = addRecord((L"V" + std::to_wstring(++n)).c_str());
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        auto *view = KtDbViewTableRecord::cast(object);
        auto *imp = static_cast<KtDbViewTableRecordImp *>(KtDbSystemInternals::getImpObject(view));
        view->setRenderMode(
                static_cast<KtDbAbstractViewTableRecord::RenderMode>(c.renderModeBefore));
        // Called directly on the view info, so this step is tested without a file being loaded.
        imp->viewInfo().composeForLoadRenderMode(view, 0, c.version);
        EXPECT_EQ(view->visualStyle(), c.style) << c.version;
        EXPECT_EQ(view->renderMode(), c.renderModeAfter) << c.version;
        (void)view->close();
    }
}

// The call that fails with eNoDatabase on a loose record works here, because the record belongs to
// a drawing. The origin comes from that drawing, and the axes are those of the front frame, X and
// Z.
TEST_F(ViewTableDbTest, OrthographicUcsOfAViewInADrawing)
{
    const KtDbObjectId id = addRecord(L"Front");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *view = KtDbViewTableRecord::cast(object);
    ASSERT_EQ(view->setUcs(KtDb::kFrontView), Tavo::eOk);
    KtGePoint3d origin;
    KtGeVector3d x, y;
    ASSERT_EQ(view->getUcs(origin, x, y), Tavo::eOk);
    EXPECT_EQ(origin, db->worldUcsBaseOrigin(KtDb::kFrontView));
    EXPECT_TRUE(x.isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_TRUE(y.isEqualTo(KtGeVector3d::kZAxis));
    // Starts from the non-orthographic value, so the front view must have been written by the
    // call.
    KtDb::OrthographicView ortho = KtDb::kNonOrthoView;
    EXPECT_TRUE(view->isUcsOrthographic(ortho));
    EXPECT_EQ(ortho, KtDb::kFrontView);

    // A UCS of its own is no longer orthographic; without one the view answers no UCS.
    ASSERT_EQ(view->setUcsToWorld(), Tavo::eOk);
    EXPECT_FALSE(view->isUcsOrthographic(ortho));
    (void)view->disassociateUcsFromView();
    EXPECT_EQ(view->getUcs(origin, x, y), Tavo::eBadUCS);
    EXPECT_TRUE(view->ucsName().isNull());
    (void)view->close();
}

TEST_F(ViewTableDbTest, ViewInformationAsAWhole)
{
    const KtDbObjectId id = addRecord(L"Whole");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *view = KtDbViewTableRecord::cast(object);
    auto *imp = static_cast<KtDbViewTableRecordImp *>(KtDbSystemInternals::getImpObject(view));
    KtDbViewDataEx data;
    // Puts a text into the data first. Reading a view without stored information must clear it,
    // not leave it standing.
    ASSERT_EQ(data.setCategoryName(L"stale"), Tavo::eOk);
    ASSERT_EQ(imp->getViewDataEx(data), Tavo::eOk);
    EXPECT_EQ(data.categoryName, nullptr);

    ASSERT_EQ(imp->setViewDataEx(data), Tavo::eOk);
    KtDbXrecord *xrecord =
            KtDbImpXrecord::open(view, KtString(L"ADSK_XREC_VTRVIEWINFO"), 0, KtDb::kDrcIgnore);
    ASSERT_NE(xrecord, nullptr);
    resbuf *chain = nullptr;
    ASSERT_EQ(xrecord->rbChain(&chain, db), Tavo::eOk);
    (void)xrecord->close();
    std::vector<short> codes;
    for (resbuf *rb = chain; rb != nullptr; rb = rb->rbnext)
        codes.push_back(rb->restype);
    (void)ktutRelRb(chain);
    // With no category, layer state or layout set, just these four groups are written, in this
    // order.
    EXPECT_EQ(codes, (std::vector<short>{290, 292, 293, 294}));

    // Texts, layout and flag come back; a damaged sequence is refused.
    ASSERT_EQ(data.setCategoryName(L"Floors"), Tavo::eOk);
    ASSERT_EQ(data.setLayerStateName(L"Walls"), Tavo::eOk);
    data.layoutId = tableId;
    data.associatedToViewport = true;
    ASSERT_EQ(imp->setViewDataEx(data), Tavo::eOk);
    KtDbViewDataEx back;
    ASSERT_EQ(imp->getViewDataEx(back), Tavo::eOk);
    EXPECT_STREQ(back.categoryName, L"Floors");
    EXPECT_STREQ(back.layerStateName, L"Walls");
    EXPECT_EQ(back.layoutId, tableId);
    EXPECT_TRUE(back.associatedToViewport);

    // The argument false asks for the existing xrecord without making a new one. The earlier
    // setViewDataEx has already created it.
    xrecord = imp->viewInfoXrecord(false);
    ASSERT_NE(xrecord, nullptr);
    // A chain that starts with 294 lacks the groups that should come before it.
    resbuf *damaged = ktutNewRb(294);
    ASSERT_EQ(xrecord->setFromRbChain(*damaged, db), Tavo::eOk);
    (void)ktutRelRb(damaged);
    (void)xrecord->close();
    EXPECT_EQ(imp->getViewDataEx(back), Tavo::eBadDxfSequence);
    // back still held "Floors" from the earlier read, so the refused read has to clear it as well.
    EXPECT_EQ(back.categoryName, nullptr);

    // Without the request to create, a missing thumbnail is null. With it, an opened xrecord comes
    // back and has to be closed.
    EXPECT_EQ(imp->thumbnail(false), nullptr);
    KtDbXrecord *thumb = imp->thumbnail(true);
    ASSERT_NE(thumb, nullptr);
    (void)thumb->close();
    (void)view->close();
}

// A named UCS gives the view its frame; a base UCS record gives the orthographic frames its
// absolute origin for the view and its axes.
TEST_F(ViewTableDbTest, UcsRecordsGiveTheirFrames)
{
    auto *ucsTable = new KtDbUCSTable;
    KtDbObjectId ucsTableId;
    ASSERT_EQ(db->addKtDbObject(ucsTableId, ucsTable), Tavo::eOk);
    // The header has to name the new table before the database can be asked about its UCS records.
    KtDbSystemInternals::getImpDatabase(db)->headerVar()._setucsTable(ucsTableId);
    auto *site = new KtDbUCSTableRecord;
    ASSERT_EQ(site->setName(L"Site"), Tavo::eOk);
    // The frame of Site is the world turned by 90 degrees about Z and moved to x = 10, so its axes
    // cannot be mistaken for the world's.
    site->setOrigin(KtGePoint3d(10, 0, 0));
    site->setXAxis(KtGeVector3d(0, 1, 0));
    site->setYAxis(KtGeVector3d(-1, 0, 0));
    KtDbObjectId siteId;
    ASSERT_EQ(ucsTable->add(siteId, site), Tavo::eOk);
    ASSERT_EQ(site->setUcsBaseOrigin(KtGePoint3d(1, 2, 3), KtDb::kFrontView), Tavo::eOk);
    ASSERT_EQ(site->close(), Tavo::eOk);
    ASSERT_EQ(ucsTable->close(), Tavo::eOk);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, addRecord(L"Plan"), KtDb::kForWrite), Tavo::eOk);
    auto *view = KtDbViewTableRecord::cast(object);
    ASSERT_EQ(view->setUcs(siteId), Tavo::eOk);
    KtGePoint3d origin;
    KtGeVector3d x, y;
    ASSERT_EQ(view->getUcs(origin, x, y), Tavo::eOk);
    // Naming the UCS gives the view the record's own origin. The base origin (1, 2, 3) stored for
    // the front view plays no part here.
    EXPECT_EQ(origin, KtGePoint3d(10, 0, 0));
    EXPECT_TRUE(x.isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_TRUE(y.isEqualTo(KtGeVector3d(-1, 0, 0)));
    (void)view->close();

    // From here on the orthographic frames of this drawing are measured in Site instead of the
    // world.
    ASSERT_EQ(db->setUcsBase(siteId), Tavo::eOk);
    ktdbUCSBASE(db, KtDb::kFrontView, origin, x, y);
    // The origin for the front view is taken as stored, without being turned or moved by Site,
    // while the axes are turned: the world's X becomes (0, 1, 0) and Z stays.
    EXPECT_EQ(origin, KtGePoint3d(1, 2, 3));
    EXPECT_TRUE(x.isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_TRUE(y.isEqualTo(KtGeVector3d(0, 0, 1)));

    // An orthographic view direction looks along the axes of the working drawing's base UCS.
    PvDbTestHostScope scope;
    // The plain record belongs to no database, so the direction is worked out from the host's
    // working one.
    scope.host.setWorkingDatabase(db);
    KtDbAbstractViewTableRecord plain;

    const struct
    {
        KtDb::OrthographicView view;
        KtGeVector3d direction;
    } cases[] = {{KtDb::kTopView, KtGeVector3d(0, 0, 1)},
                 {KtDb::kFrontView, KtGeVector3d(1, 0, 0)},
                 {KtDb::kRightView, KtGeVector3d(0, 1, 0)}};

    // In the world the front direction is (0, -1, 0). Site's y axis is (-1, 0, 0), so the result
    // is its opposite, (1, 0, 0). The type is stored from the view asked for, even though the
    // direction no longer lies along the world axis of that view.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.view);
        ASSERT_EQ(plain.setViewDirection(c.view), Tavo::eOk);
        EXPECT_TRUE(plain.viewDirection().isEqualTo(c.direction));
        KtDb::OrthographicView view = KtDb::kNonOrthoView;
        (void)plain.isUcsOrthographic(view);
        EXPECT_EQ(view, c.view);
    }
    // Reset while the database still exists, so that the host is not left with a pointer to it.
    scope.host.setWorkingDatabase(nullptr);
}

namespace {
// The walk over a list of scales; it answers copies.
class ViewRecordScaleWalk : public KtDbObjectContextCollectionIterator
{
public:
    // Keeps a reference to the list, not a copy, so the collection has to outlive the walk.
    explicit ViewRecordScaleWalk(const std::vector<KtDbAnnotationScale *> &scales)
        : m_scales(scales)
    {}

    Tavo::ErrorStatus start() override
    {
        m_at = 0;
        return Tavo::eOk;
    }

    bool next() override { return !done() && ++m_at <= m_scales.size(); }

    bool done() const override { return m_at >= m_scales.size(); }

    Tavo::ErrorStatus getContext(KtDbObjectContext *&context) const override
    {
        // Each call allocates a new scale that the caller has to delete. The collection's own
        // scales are never handed out here.
        auto *copy = new KtDbAnnotationScale;
        if (!done())
            (void)copy->copyFrom(m_scales[m_at]);
        context = copy;
        return Tavo::eOk;
    }

private:
    const std::vector<KtDbAnnotationScale *> &m_scales;
    std::size_t m_at = 0;
};

// An annotation-scale collection of its own contexts, with a settable current one.
class ViewRecordScaleCollection : public KtDbObjectContextCollection
{
public:
    // The collection owns its scales. A test that deletes them itself must also clear the list, or
    // they would be deleted twice.
    ~ViewRecordScaleCollection() override
    {
        for (KtDbAnnotationScale *scale : scales)
            delete scale;
    }

    void add(const wchar_t *name, const KtDbObjectId &scaleId)
    {
        auto *scale = new KtDbAnnotationScale;
        scale->setName(name);
        scale->setScaleId(scaleId);
        scales.push_back(scale);
    }

    KtString name() const override { return KtString(L"ACDB_ANNOTATIONSCALES"); }

    // Answers the kept pointer, not a copy. It must be null or point to one of the scales.
    KtDbObjectContext *currentContext(const KtDbObject *) const override { return current; }

    Tavo::ErrorStatus setCurrentContext(const KtDbObjectContext *) override { return Tavo::eOk; }

    Tavo::ErrorStatus addContext(const KtDbObjectContext *) override { return Tavo::eOk; }

    Tavo::ErrorStatus removeContext(const KtString &) override { return Tavo::eOk; }

    Tavo::ErrorStatus lockContext(const KtDbObjectContext *) override { return Tavo::eOk; }

    Tavo::ErrorStatus unlockContext() override { return Tavo::eOk; }

    bool locked() const override { return false; }

    // Looks scales up by name and never by scale id. The result stays owned by the collection.
    KtDbObjectContext *getContext(const KtString &wanted) const override
    {
        for (KtDbAnnotationScale *scale : scales) {
            KtString own;
            (void)scale->getName(own);
            if (own.compare(wanted) == 0)
                return scale;
        }
        return nullptr;
    }

    bool hasContext(const KtString &wanted) const override { return getContext(wanted) != nullptr; }

    KtDbObjectContextCollectionIterator *newIterator() const override
    {
        return new ViewRecordScaleWalk(scales);
    }

    std::vector<KtDbAnnotationScale *> scales;
    KtDbAnnotationScale *current = nullptr;
};

// A scale of the drawing's scale list; its id.
KtDbObjectId viewRecordAddScale(KtDbDatabase *db, const wchar_t *key, const wchar_t *name,
                                bool unit)
{
    const KtDbObjectId listId =
            KtDbSystemInternals::getImpDatabase(db)->scaleListDictionaryId(true);
    KtDbObject *object = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(object, listId, KtDb::kForWrite), Tavo::eOk);
    auto *scale = new KtDbScale;
    // The name is separate from the dictionary key: the test below stores "View test 3:7" under
    // "A_VIEW_TEST".
    scale->setScaleName(name);
    (void)scale->setIsUnitScale(unit);
    KtDbObjectId id;
    EXPECT_EQ(KtDbDictionary::cast(object)->setAt(key, scale, id), Tavo::eOk);
    (void)scale->close();
    (void)object->close();
    return id;
}

// Takes over the scale and deletes it, so it may be given the result of annotationScale() but not
// a scale of the collection. A null scale gives "?", which makes a comparison fail instead of
// crashing.
std::wstring viewRecordScaleName(KtDbAnnotationScale *scale)
{
    KtString name;
    if (scale == nullptr || scale->getName(name) != Tavo::eOk)
        name = L"?";
    delete scale;
    return name.kwszPtr();
}
} // namespace

TEST_F(ViewRecordTest, AnnotationScaleWithoutDatabase)
{
    // Without a database the answer is a new, empty scale that the caller deletes. In a drawing
    // that lacks the collection it is null instead.
    KtDbAnnotationScale *empty = record->annotationScale();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->uniqueIdentifier(), 0);
    delete empty;
    KtDbAnnotationScale unnamed;
    EXPECT_EQ(record->setAnnotationScale(&unnamed), Tavo::eInvalidInput);
}

// Walks through the sources of a view's annotation scale in turn: the kept scale, the unit scale,
// the current context, the first context of the walk, and at last nothing. Both views stay open
// throughout, and other never has a scale set, so it shows the fallbacks.
TEST(ViewRecordDrawingTest, AnnotationScaleIsKeptByItsScaleListEntry)
{
    pvDbSymtabStartRuntime();
    // A drawing with its default contents: the standard scale list holds "1:1".
    std::unique_ptr<KtDbDatabase> db(new KtDbDatabase(true, false));
    // This entry is not the unit scale, so it can be answered only when the view keeps it.
    const KtDbObjectId mine = viewRecordAddScale(db.get(), L"A_VIEW_TEST", L"View test 3:7", false);
    KtDbViewTable *table = nullptr;
    ASSERT_EQ(db->getViewTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *view = new KtDbViewTableRecord;
    ASSERT_EQ(view->setName(L"North"), Tavo::eOk);
    ASSERT_EQ(table->add(view), Tavo::eOk);
    auto *other = new KtDbViewTableRecord;
    ASSERT_EQ(other->setName(L"South"), Tavo::eOk);
    ASSERT_EQ(table->add(other), Tavo::eOk);
    (void)table->close();

    // Without the drawing's annotation scales there is nothing to answer.
    delete db->objectContextManager()->contextCollection(L"ACDB_ANNOTATIONSCALES");
    (void)db->objectContextManager()->unregisterContextCollection(L"ACDB_ANNOTATIONSCALES");
    EXPECT_EQ(view->annotationScale(), nullptr);
    auto *collection = new ViewRecordScaleCollection;
    collection->add(L"1:1", KtDbObjectId());
    collection->add(L"View test 3:7", mine);
    ASSERT_EQ(db->objectContextManager()->registerContextCollection(L"ACDB_ANNOTATIONSCALES",
                                                                    collection),
              Tavo::eOk);
    // Nothing kept: the unit scale.
    EXPECT_EQ(viewRecordScaleName(view->annotationScale()), L"1:1");

    KtDbAnnotationScale wanted;
    // Differs from the list's name in case alone. It is accepted, and the answer has the original
    // spelling.
    wanted.setName(L"VIEW TEST 3:7");
    wanted.setScaleId(mine);
    ASSERT_EQ(view->setAnnotationScale(&wanted), Tavo::eOk);
    EXPECT_EQ(viewRecordScaleName(view->annotationScale()), L"View test 3:7");
    KtDbAnnotationScale unknown;
    // The scale id is a real one, but no entry has this name, so the scale is refused and the one
    // kept before remains.
    unknown.setName(L"7:13 nowhere");
    unknown.setScaleId(mine);
    EXPECT_EQ(view->setAnnotationScale(&unknown), Tavo::eInvalidInput);
    EXPECT_EQ(viewRecordScaleName(view->annotationScale()), L"View test 3:7");

    // A kept scale the collection does not know answers nothing.
    collection->scales[1]->setName(L"renamed");
    EXPECT_EQ(view->annotationScale(), nullptr);
    // Nothing kept and no context of the unit scale: the current context.
    collection->scales[0]->setName(L"1:1 renamed");
    collection->current = collection->scales[1];
    EXPECT_EQ(viewRecordScaleName(other->annotationScale()), L"renamed");
    // No current context either: the first context of the collection's walk.
    collection->current = nullptr;
    EXPECT_EQ(viewRecordScaleName(other->annotationScale()), L"1:1 renamed");
    // An empty collection: nothing.
    for (KtDbAnnotationScale *scale : collection->scales)
        delete scale;
    // The scales were deleted just above. Clearing the list keeps the collection's destructor from
    // deleting them again.
    collection->scales.clear();
    EXPECT_EQ(other->annotationScale(), nullptr);
    (void)view->close();
    (void)other->close();
    // The collection is unregistered before it is deleted, so that the manager, which lives on
    // until the database goes, holds no pointer to it.
    ASSERT_EQ(db->objectContextManager()->unregisterContextCollection(L"ACDB_ANNOTATIONSCALES"),
              Tavo::eOk);
    delete collection;
}
