// Paper-space viewports: defaults, status flags, scales, frozen layers, UCS, undo of the status
// word, the annotation scale, and their DWG and DXF fields through filers and whole drawings.

#include "KtDbViewport.h"

#include "KtDbAnnotationScale.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayoutImp.h"
#include "KtDbScale.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSTable.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbViewportImp.h"
#include "KtDbXrecord.h"
#include "KtGiToneOperatorParameters.h"
#include "PvDbDwgClasses.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvGiToneOperatorTestSupport.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Gives access to members the public class lacks, such as changeBits, frozenLayers and readNumber.
// The cast is unchecked and relies on the argument being a viewport.
KtDbViewportImp *vpImp(KtDbViewport *viewport)
{
    return static_cast<KtDbViewportImp *>(KtDbSystemInternals::getImpObject(viewport));
}

// A viewport with a value other than the default in every filed field.
void fillViewport(KtDbViewport &vp)
{
    (void)vp.setCenterPoint(KtGePoint3d(10, 5, 0));
    (void)vp.setWidth(4);
    (void)vp.setHeight(2);
    (void)vp.setViewTarget(KtGePoint3d(1, 2, 3));
    (void)vp.setViewDirection(KtGeVector3d(1, 1, 1));
    (void)vp.setTwistAngle(0.25);
    (void)vp.setViewHeight(8);
    (void)vp.setLensLength(35);
    (void)vp.setFrontClipDistance(1.5);
    (void)vp.setBackClipDistance(-2.5);
    (void)vp.setViewCenter(KtGePoint2d(7, 8));
    (void)vp.setSnapAngle(0.5);
    (void)vp.setSnapBasePoint(KtGePoint2d(1, 1));
    (void)vp.setSnapIncrement(KtGeVector2d(2, 3));
    (void)vp.setGridIncrement(KtGeVector2d(4, 5));
    (void)vp.setCircleSides(500);
    (void)vp.setStatusFlags(0x88060 | 0x1 | 0x200 | 0x4000);
    (void)vp.setPlotStyleSheet(L"monochrome.ctb");
    (void)vp.setRenderMode(KtDbAbstractViewTableRecord::RenderMode(2));
    (void)vp.setUcsPerViewport(false);
    (void)vp.setUcs(KtGePoint3d(3, 4, 5), KtGeVector3d(0, 1, 0), KtGeVector3d(-1, 0, 0));
    (void)vp.setElevation(2.25);
    (void)vpImp(&vp)->setUcsIconAtUcsOrigin(true);
    (void)vp.setShadePlot(KtDbViewport::kHidden);
}

// Every filed field of two viewports, up to the ones a version carries.
void expectSameView(KtDbViewport &a, KtDbViewport &b)
{
    // Centre, width and height are not compared here. Callers check them separately, because an
    // R14 record carries them but not the view fields below.
    EXPECT_EQ(a.viewTarget(), b.viewTarget());
    EXPECT_EQ(a.viewDirection(), b.viewDirection());
    // EXPECT_DOUBLE_EQ allows a difference of 4 units in the last place, which leaves room for
    // rounding when a value passes through the text of a DXF file.
    EXPECT_DOUBLE_EQ(a.twistAngle(), b.twistAngle());
    EXPECT_DOUBLE_EQ(a.viewHeight(), b.viewHeight());
    EXPECT_DOUBLE_EQ(a.lensLength(), b.lensLength());
    EXPECT_DOUBLE_EQ(a.frontClipDistance(), b.frontClipDistance());
    EXPECT_DOUBLE_EQ(a.backClipDistance(), b.backClipDistance());
    EXPECT_EQ(a.viewCenter(), b.viewCenter());
    EXPECT_DOUBLE_EQ(a.snapAngle(), b.snapAngle());
    EXPECT_EQ(a.snapBasePoint(), b.snapBasePoint());
    EXPECT_EQ(a.snapIncrement(), b.snapIncrement());
    EXPECT_EQ(a.gridIncrement(), b.gridIncrement());
    EXPECT_EQ(a.circleSides(), b.circleSides());
    // Comparing the whole word covers each flag at once, including bits that have no query of
    // their own in these tests.
    EXPECT_EQ(a.statusFlags(), b.statusFlags());
    const wchar_t *sheetA = nullptr;
    const wchar_t *sheetB = nullptr;
    (void)a.plotStyleSheet(sheetA);
    (void)b.plotStyleSheet(sheetB);
    // A missing plot style sheet and an empty one count as equal, and a null pointer is kept away
    // from the string comparison.
    EXPECT_STREQ(sheetA ? sheetA : L"", sheetB ? sheetB : L"");
    EXPECT_EQ(a.renderMode(), b.renderMode());
    EXPECT_EQ(a.isUcsSavedWithViewport(), b.isUcsSavedWithViewport());
    EXPECT_EQ(vpImp(&a)->ucsIconAtUcsOrigin(), vpImp(&b)->ucsIconAtUcsOrigin());
    KtGePoint3d originA, originB;
    KtGeVector3d xA, yA, xB, yB;
    (void)a.getUcs(originA, xA, yA);
    (void)b.getUcs(originB, xB, yB);
    EXPECT_EQ(originA, originB);
    EXPECT_EQ(xA, xB);
    EXPECT_EQ(yA, yB);
    EXPECT_DOUBLE_EQ(a.elevation(), b.elevation());
}

} // namespace

// ---- Data model -------------------------------------------------------------------------------

TEST(KtDbViewportModelTest, NewViewportHasTheDocumentedDefaults)
{
    pvEntityStartRuntime();
    KtDbViewport vp;
    // The word is 0x80000 + 0x8000 + 0x40 + 0x20. The last two show the UCS icon and put it at the
    // origin.
    EXPECT_EQ(vp.statusFlags(), 0x88060);
    // Some flags are stored inverted: the viewport is on because 0x20000 is clear, and the front
    // clip is at the eye because 0x10 is clear. A word of 0 would therefore still mean "on".
    EXPECT_TRUE(vp.isOn());
    EXPECT_TRUE(vp.isUcsIconVisible());
    EXPECT_TRUE(vp.isUcsIconAtOrigin());
    EXPECT_TRUE(vp.isGridAdaptive());
    EXPECT_TRUE(vp.isGridBoundToLimits());
    EXPECT_TRUE(vp.isGridSubdivisionRestricted());
    EXPECT_TRUE(vp.isFrontClipAtEyeOn());
    EXPECT_TRUE(vp.isTransparent());
    // The scale is height over view height. With a view height of 1, a result of 0 means that the
    // paper height starts at 0.
    EXPECT_DOUBLE_EQ(vp.customScale(), 0.0);
    EXPECT_EQ(vp.standardScale(), KtDbViewport::kCustomScale);
    EXPECT_EQ(vp.viewDirection(), KtGeVector3d(0, 0, 1));
    EXPECT_DOUBLE_EQ(vp.viewHeight(), 1.0);
    EXPECT_DOUBLE_EQ(vp.lensLength(), 50.0);
    EXPECT_EQ(vp.snapIncrement(), KtGeVector2d(0.5, 0.5));
    EXPECT_EQ(vp.circleSides(), 1000);
    EXPECT_EQ(vp.gridMajor(), 5);
    EXPECT_TRUE(vp.isUcsSavedWithViewport());
    EXPECT_TRUE(vp.isDefaultLightingOn());
    EXPECT_EQ(vp.defaultLightingType(), KtGiViewportTraits::kTwoDistantLights);
    // A viewport outside a drawing has no place in a layout, hence -1 as its number and 0 as its
    // status field.
    EXPECT_EQ(vp.number(), -1);
    EXPECT_EQ(KtDbViewport::statusField(&vp), 0);
    EXPECT_EQ(vp.setTransparent(), Tavo::eNotImplementedYet);
    EXPECT_EQ(vp.setModelView(KtDbObjectId()), Tavo::eNotImplementedYet);
    GUID id{};
    ASSERT_EQ(vp.getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0x8C0B7420u);
}

// The table pairs a bit with its two setters and its query, all as member pointers, so one loop
// can test them alike. A new flag of this shape needs one more row.
TEST(KtDbViewportModelTest, EachFlagSetterChangesItsOwnBitOnly)
{
    pvEntityStartRuntime();
    using Set = Tavo::ErrorStatus (KtDbViewport::*)();
    using Get = bool (KtDbViewport::*)() const;

    struct Flag
    {
        int bit;
        Set on;  // makes the query true
        Set off; // makes it false
        Get query;
        // False for bits stored inverted, where a set bit makes the query answer false. In the
        // table these are 0x10 and 0x20000.
        bool bitSetWhenTrue;
    };

    const Flag flags[] = {
            {0x1, &KtDbViewport::setPerspectiveOn, &KtDbViewport::setPerspectiveOff,
             &KtDbViewport::isPerspectiveOn, true},
            {0x2, &KtDbViewport::setFrontClipOn, &KtDbViewport::setFrontClipOff,
             &KtDbViewport::isFrontClipOn, true},
            {0x4, &KtDbViewport::setBackClipOn, &KtDbViewport::setBackClipOff,
             &KtDbViewport::isBackClipOn, true},
            {0x8, &KtDbViewport::setUcsFollowModeOn, &KtDbViewport::setUcsFollowModeOff,
             &KtDbViewport::isUcsFollowModeOn, true},
            {0x10, &KtDbViewport::setFrontClipAtEyeOn, &KtDbViewport::setFrontClipAtEyeOff,
             &KtDbViewport::isFrontClipAtEyeOn, false},
            {0x20, &KtDbViewport::setUcsIconVisible, &KtDbViewport::setUcsIconInvisible,
             &KtDbViewport::isUcsIconVisible, true},
            {0x40, &KtDbViewport::setUcsIconAtOrigin, &KtDbViewport::setUcsIconAtCorner,
             &KtDbViewport::isUcsIconAtOrigin, true},
            {0x80, &KtDbViewport::setFastZoomOn, &KtDbViewport::setFastZoomOff,
             &KtDbViewport::isFastZoomOn, true},
            {0x100, &KtDbViewport::setSnapOn, &KtDbViewport::setSnapOff, &KtDbViewport::isSnapOn,
             true},
            {0x200, &KtDbViewport::setGridOn, &KtDbViewport::setGridOff, &KtDbViewport::isGridOn,
             true},
            {0x400, &KtDbViewport::setSnapIsometric, &KtDbViewport::setSnapStandard,
             &KtDbViewport::isSnapIsometric, true},
            {0x800, &KtDbViewport::removeHiddenLines, &KtDbViewport::showHiddenLines,
             &KtDbViewport::hiddenLinesRemoved, true},
            {0x4000, &KtDbViewport::setLocked, &KtDbViewport::setUnlocked, &KtDbViewport::isLocked,
             true},
            {0x10000, &KtDbViewport::setNonRectClipOn, &KtDbViewport::setNonRectClipOff,
             &KtDbViewport::isNonRectClipOn, true},
            {0x20000, &KtDbViewport::setOn, &KtDbViewport::setOff, &KtDbViewport::isOn, false},
    };
    for (const Flag &flag : flags) {
        SCOPED_TRACE(flag.bit);
        // A new viewport per row keeps one flag's change from leaking into the next row.
        KtDbViewport vp;
        const int before = vp.statusFlags();
        // Off comes before on, so that flags which start true, such as 0x20, go through a real
        // change in both directions.
        EXPECT_EQ((vp.*flag.off)(), Tavo::eOk);
        EXPECT_FALSE((vp.*flag.query)());
        // For the grid, bit 0x200 must be clear after the off call. For 0x20000 the same call sets
        // the bit, turning 0x88060 into 0xA8060.
        EXPECT_EQ((vp.statusFlags() & flag.bit) != 0, !flag.bitSetWhenTrue);
        EXPECT_EQ((vp.*flag.on)(), Tavo::eOk);
        EXPECT_TRUE((vp.*flag.query)());
        EXPECT_EQ((vp.statusFlags() & flag.bit) != 0, flag.bitSetWhenTrue);
        // The flag's own bit is masked out on both sides. For the grid the word is now 0x88260,
        // and without 0x200 it must again be 0x88060.
        EXPECT_EQ(vp.statusFlags() & ~flag.bit, before & ~flag.bit);
    }

    KtDbViewport vp;
    (void)vp.setGridAdaptive(false);
    EXPECT_FALSE(vp.isGridAdaptive());
    (void)vp.setGridBoundToLimits(false);
    // Binding to the limits and restricting subdivision are inverted too: passing false sets the
    // bit. Grid follow below is direct, so there true sets it.
    EXPECT_NE(vp.statusFlags() & 0x40000, 0);
    (void)vp.setGridSubdivisionRestricted(false);
    EXPECT_NE(vp.statusFlags() & 0x100000, 0);
    (void)vp.setGridFollow(true);
    EXPECT_NE(vp.statusFlags() & 0x200000, 0);
    (void)vp.setAlways(false);
    EXPECT_FALSE(vp.getAlways());
    // Turning "always" off also makes the viewport answer that it is not transparent, so both
    // queries depend on the same setting.
    EXPECT_FALSE(vp.isTransparent());
}

// The viewport here belongs to no drawing. The call must report that, leave the output id null and
// leave the viewport without a sun.
TEST(KtDbViewportModelTest, ASunNeedsTheViewportsDatabase)
{
    KtDbViewport viewport;
    KtDbObjectId sunId;
    EXPECT_EQ(viewport.setSun(sunId, nullptr), Tavo::eNoDatabase);
    EXPECT_TRUE(sunId.isNull());
    EXPECT_TRUE(viewport.sunId().isNull());
}

TEST(KtDbViewportModelTest, StandardAndCustomScalesFollowHeightOverViewHeight)
{
    pvEntityStartRuntime();
    KtDbViewport vp;
    (void)vp.setHeight(10);
    (void)vp.setViewHeight(20);
    // No scale was set: the answer is worked out from the sizes, 10 / 20 = 0.5.
    EXPECT_EQ(vp.standardScale(), KtDbViewport::k1_2);
    // kCustomScale names no ratio, so it can be an answer but not an input. It is refused like the
    // out-of-range numbers 35 and -1, and the view height stays at 20.
    EXPECT_EQ(vp.setStandardScale(KtDbViewport::kCustomScale), Tavo::eInvalidInput);
    EXPECT_EQ(vp.setStandardScale(KtDbViewport::StandardScaleType(35)), Tavo::eInvalidInput);
    EXPECT_EQ(vp.setStandardScale(KtDbViewport::StandardScaleType(-1)), Tavo::eInvalidInput);
    EXPECT_DOUBLE_EQ(vp.viewHeight(), 20.0);

    // Scales that repeat an earlier ratio are answered by the earlier value.
    struct Case
    {
        KtDbViewport::StandardScaleType set;
        // The paper height stays 10 and the view height is adapted to 10 / ratio. For 3/4 inch to
        // a foot the ratio is 0.75 / 12 = 1/16, which gives 160.
        double viewHeight;
        // What standardScale answers afterwards. The viewport keeps sizes and not the chosen name,
        // so 6 inches to a foot, which is also 1/2, comes back as k1_2.
        KtDbViewport::StandardScaleType answered;
    };

    // All cases run on the same viewport, one after the other. The last one, 1:30, leaves a view
    // height of 300, and the checks after the loop depend on that.
    for (const Case c : {Case{KtDbViewport::k6in_1ft, 20, KtDbViewport::k1_2},
                         Case{KtDbViewport::k1ft_1ft, 10, KtDbViewport::k1_1},
                         Case{KtDbViewport::k3_4in_1ft, 160, KtDbViewport::k1_16},
                         Case{KtDbViewport::k1in_1ft, 120, KtDbViewport::k1in_1ft},
                         Case{KtDbViewport::k100_1, 0.1, KtDbViewport::k100_1},
                         Case{KtDbViewport::k1_30, 300, KtDbViewport::k1_30}}) {
        SCOPED_TRACE(static_cast<int>(c.set));
        EXPECT_EQ(vp.setStandardScale(c.set), Tavo::eOk);
        // Ratios such as 1/12 have no exact binary form, so the quotient is compared with a
        // tolerance.
        EXPECT_NEAR(vp.viewHeight(), c.viewHeight, 1e-9);
        EXPECT_EQ(vp.standardScale(), c.answered);
    }
    // Scale to fit leaves the view.
    EXPECT_EQ(vp.setStandardScale(KtDbViewport::kScaleToFit), Tavo::eOk);
    EXPECT_NEAR(vp.viewHeight(), 300, 1e-9);

    // A scale is used as a divisor, so zero and values close to it are refused. With 1e-11 the
    // view height would become 10 / 1e-11 = 1e12.
    EXPECT_EQ(vp.setCustomScale(0), Tavo::eInvalidInput);
    EXPECT_EQ(vp.setCustomScale(1e-11), Tavo::eInvalidInput);
    EXPECT_NEAR(vp.viewHeight(), 300, 1e-9);
    // The new view height is 10 / 0.4 = 25. No standard scale has the ratio 0.4, so the standard
    // scale is answered as custom.
    EXPECT_EQ(vp.setCustomScale(0.4), Tavo::eOk);
    EXPECT_DOUBLE_EQ(vp.viewHeight(), 25.0);
    EXPECT_DOUBLE_EQ(vp.customScale(), 0.4);
    EXPECT_EQ(vp.standardScale(), KtDbViewport::kCustomScale);
}

TEST(KtDbViewportModelTest, UcsNeedsPerpendicularAxesAndStoresThemAsUnitVectors)
{
    pvEntityStartRuntime();
    KtDbViewport vp;
    // The dot product of the axes is 1 * 1 + 0 * 1 = 1, so they are not perpendicular.
    EXPECT_EQ(vp.setUcs(KtGePoint3d(1, 2, 3), KtGeVector3d(1, 0, 0), KtGeVector3d(1, 1, 0)),
              Tavo::eInvalidAxis);
    KtGePoint3d origin;
    KtGeVector3d x, y;
    (void)vp.getUcs(origin, x, y);
    // The origin passed with the bad axes was not stored either: a refused call changes no part of
    // the UCS.
    EXPECT_EQ(origin, KtGePoint3d::kOrigin);
    // Lengths 2 and 3 are accepted because the axes are perpendicular, and they are reduced to
    // length 1 when stored.
    EXPECT_EQ(vp.setUcs(KtGePoint3d(1, 2, 3), KtGeVector3d(2, 0, 0), KtGeVector3d(0, 3, 0)),
              Tavo::eOk);
    (void)vp.getUcs(origin, x, y);
    EXPECT_EQ(origin, KtGePoint3d(1, 2, 3));
    EXPECT_EQ(x, KtGeVector3d(1, 0, 0));
    EXPECT_EQ(y, KtGeVector3d(0, 1, 0));
    // Starts with a wrong value on purpose, to show that the query overwrites its argument even
    // when it answers false.
    KtDb::OrthographicView view = KtDb::kTopView;
    EXPECT_FALSE(vp.isViewOrthographic(view));
    EXPECT_EQ(view, KtDb::kNonOrthoView);
    // A UCS given by bare axes refers to no named record, so there is no id to return.
    EXPECT_TRUE(vp.ucsName().isNull());
}

TEST(KtDbViewportModelTest, ChangeBitsFollowRealChangesOnly)
{
    pvEntityStartRuntime();
    KtDbViewport vp;
    KtDbViewportImp *imp = vpImp(&vp);
    (void)vp.setViewDirection(KtGeVector3d(0, 0, 1 + 1e-14));
    (void)vp.setCircleSides(1000);
    (void)vp.setElevation(1e-12);
    (void)vp.setGridOff();
    // None of the four calls counts as a change: 1e-14 and 1e-12 lie within tolerance, 1000 sides
    // is the default, and the grid was already off.
    EXPECT_EQ(imp->changeBits(), 0);
    (void)vp.setViewDirection(KtGeVector3d(1, 0, 0));
    // A new direction is also a change of the view, so one call sets two bits.
    EXPECT_EQ(imp->changeBits(),
              KtDbViewportImp::kViewChanged | KtDbViewportImp::kDirectionChanged);
    // The comparisons are exact, so the bits are cleared to see just those of the next setter.
    imp->clearChangeBits();
    (void)vp.setStatusFlags(vp.statusFlags() ^ 0x20);
    // The exclusive or flips the bit whatever its state, so the call is always a real change. The
    // bits follow from which flags differ: the icon flag 0x20 counts as a UCS change, the grid
    // flag 0x200 below as a grid and snap change.
    EXPECT_EQ(imp->changeBits(), KtDbViewportImp::kUcsChanged);
    imp->clearChangeBits();
    (void)vp.setStatusFlags(vp.statusFlags() ^ 0x200);
    EXPECT_EQ(imp->changeBits(), KtDbViewportImp::kGridSnapChanged);
    imp->clearChangeBits();
    (void)vp.setCircleSides(12);
    EXPECT_EQ(imp->changeBits(), KtDbViewportImp::kCircleSidesChanged);
    (void)vp.setViewportScene(KtGePoint3d(1, 1, 1), KtGeVector3d(0, 1, 0), KtGePoint2d(2, 2), 9, 4,
                              0.5);
    // The bit for the circle sides was still set from the call before and was not cleared by the
    // test. A result of 0 thus shows that setViewportScene drops pending changes as well as adding
    // none.
    EXPECT_EQ(imp->changeBits(), 0);
    EXPECT_DOUBLE_EQ(vp.viewHeight(), 4.0);
}

// The record is a 16-bit op code followed by the 32-bit status word, written by hand here in the
// order in which applyPartialUndo reads it.
TEST(KtDbViewportModelTest, UndoRecordOfTheStatusWordRestoresTheWholeWord)
{
    pvEntityStartRuntime();
    KtDbViewport vp;
    PvDbMemoryTestFiler filer;
    (void)filer.writeInt16(0);
    (void)filer.writeInt32(0x1234 | 0x20);
    filer.rewindForRead();
    ASSERT_EQ(vpImp(&vp)->applyPartialUndo(&filer, KtDbViewport::desc()), Tavo::eOk);
    // The word is replaced and not merged: the default bits 0x80000, 0x8000 and 0x40 are gone
    // afterwards.
    EXPECT_EQ(vp.statusFlags(), 0x1234 | 0x20);
    // Another op code is passed over.
    PvDbMemoryTestFiler other;
    (void)other.writeInt16(7);
    (void)other.writeInt32(0);
    other.rewindForRead();
    // Passing over an unknown op code still returns eOk. The 0 that follows it must not reach the
    // status word.
    ASSERT_EQ(vpImp(&vp)->applyPartialUndo(&other, KtDbViewport::desc()), Tavo::eOk);
    EXPECT_EQ(vp.statusFlags(), 0x1234 | 0x20);
}

// ---- DWG fields ------------------------------------------------------------------------------

TEST(KtDbViewportDwgTest, MemoryFilerRoundTripKeepsEveryFieldOfTheVersion)
{
    pvEntityStartRuntime();

    struct Case
    {
        KtDb::KtDbDwgVersion version;
        // Tells whether the record of this version holds the view fields. For R14 it does not, and
        // reading must then leave them at their defaults.
        bool hasView;
    };

    for (const Case c : {Case{KtDb::kDwgAC1014, false}, Case{KtDb::kDwgAC1015, true},
                         Case{KtDb::kDwgAC1018, true}, Case{KtDb::kDwgCurrent, true}}) {
        SCOPED_TRACE(static_cast<int>(c.version));
        KtDbViewport source;
        fillViewport(source);
        KtArray<KtDbObjectId> layers;
        layers.append(KtDbObjectId::kNull);
        (void)source.freezeLayersInViewport(layers);
        PvDbMemoryTestFiler filer;
        // Must be set before writing, as it selects the fields for both the writing and the
        // reading side.
        filer.m_version = c.version;
        ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbViewport read;
        ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
        // Position and size are in the record of each version tested, so they are compared outside
        // the branch.
        EXPECT_EQ(read.centerPoint(), source.centerPoint());
        EXPECT_DOUBLE_EQ(read.width(), source.width());
        EXPECT_DOUBLE_EQ(read.height(), source.height());
        if (c.hasView) {
            expectSameView(source, read);
            // Null layer ids are dropped on reading.
            EXPECT_EQ(vpImp(&read)->frozenLayers().length(), 0);
        } else {
            // An untouched viewport serves as the expected result, so the defaults need not be
            // listed a second time.
            KtDbViewport defaults;
            expectSameView(defaults, read);
        }
        // Reading from a memory filer marks the view, its direction and the UCS changed.
        EXPECT_EQ(vpImp(&read)->changeBits() & 0x7, 0x7);
    }
}

// ---- Whole drawings ---------------------------------------------------------------------------

class KtDbViewportDrawingTest : public PvEntityDatabaseTest
{
protected:
    KtDbViewportDrawingTest() : PvEntityDatabaseTest(true) {}

    // Adds vp to the paper-space block and closes it; its id.
    KtDbObjectId addToPaperSpace(KtDbViewport *vp)
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *paper = nullptr;
        EXPECT_EQ(table->getAt(L"*Paper_Space", paper, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        EXPECT_EQ(paper->appendKtDbEntity(vp), Tavo::eOk);
        // The id exists once the viewport has been appended. It is taken before the close, after
        // which the pointer is no longer used.
        const KtDbObjectId id = vp->objectId();
        (void)paper->close();
        // The status is checked because closing is more than a release: it is the point at which a
        // new viewport gets its record and its place in the layout.
        EXPECT_EQ(vp->close(), Tavo::eOk);
        return id;
    }

    // The viewports of the paper-space block of database, in entity order, opened for read.
    static std::vector<KtDbViewport *> paperViewports(KtDbDatabase *database)
    {
        // The viewports are returned open, so the caller has to pass the list to closeAll before
        // opening one for write or letting the database go.
        std::vector<KtDbViewport *> found;
        KtDbBlockTable *table = nullptr;
        if (database->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return found;
        KtDbBlockTableRecord *paper = nullptr;
        (void)table->getAt(L"*Paper_Space", paper, KtDb::kForRead);
        (void)table->close();
        // If the block cannot be opened, the pointer stays null and the list comes back empty.
        if (!paper)
            return found;
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)paper->newIterator(it);
        for (; it && !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            // Viewports stay open in the list, while entities of another kind are closed at once
            // because nobody else would close them.
            if (auto *vp = KtDbViewport::cast(entity))
                found.push_back(vp);
            else
                (void)entity->close();
        }
        // The iterator belongs to the caller of newIterator, and it is deleted while the block it
        // walks is still open.
        delete it;
        (void)paper->close();
        return found;
    }

    static void closeAll(std::vector<KtDbViewport *> &viewports)
    {
        for (KtDbViewport *vp : viewports)
            (void)vp->close();
        // Empties the list so that the closed pointers cannot be used by mistake.
        viewports.clear();
    }

    std::wstring tempPath(const std::string &suffix) const
    {
        const char *dir = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. The process id keeps test runs side by side
        // apart: process 4711 with suffix "23" gives /tmp/pvviewport_4711_23.dxf.
        const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/pvviewport_"
                                 + std::to_string(getpid()) + "_" + suffix + ".dxf";
        return std::wstring(path.begin(), path.end());
    }

    KtDbObjectId addLayer(const wchar_t *name)
    {
        KtDbLayerTable *layers = nullptr;
        EXPECT_EQ(db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
        // The layer gets its name before it is added, since a symbol table finds its records by
        // name.
        auto *layer = new KtDbLayerTableRecord;
        (void)layer->setName(name);
        KtDbObjectId id;
        EXPECT_EQ(layers->add(id, layer), Tavo::eOk);
        (void)layer->close();
        (void)layers->close();
        return id;
    }
};

TEST_F(KtDbViewportDrawingTest, ClosingANewViewportGivesItAVxRecordAndAPlaceInTheLayout)
{
    // The first viewport added to the paper space becomes the overall one with number 1. The
    // second is an ordinary floating viewport with number 2.
    auto *overall = new KtDbViewport;
    (void)overall->setWidth(20);
    (void)overall->setHeight(10);
    const KtDbObjectId overallId = addToPaperSpace(overall);
    auto *floating = new KtDbViewport;
    (void)floating->setHeight(10);
    (void)floating->setViewHeight(20);
    const KtDbObjectId floatingId = addToPaperSpace(floating);

    std::vector<KtDbViewport *> vps = paperViewports(db.get());
    ASSERT_EQ(vps.size(), 2u);
    EXPECT_EQ(vps[0]->objectId(), overallId);
    EXPECT_FALSE(vps[0]->vxTableRecordId().isNull());
    EXPECT_FALSE(vps[1]->vxTableRecordId().isNull());
    // The two must not share a record, so the ids are compared with each other as well as with
    // null.
    EXPECT_NE(vps[0]->vxTableRecordId(), vps[1]->vxTableRecordId());
    EXPECT_EQ(vps[0]->number(), 1);
    EXPECT_EQ(vps[1]->number(), 2);
    EXPECT_TRUE(KtDbViewport::isOverallVport(vps[0]));
    EXPECT_FALSE(KtDbViewport::isOverallVport(vps[1]));
    EXPECT_FALSE(KtDbViewport::layoutId(vps[1]).isNull());
    EXPECT_EQ(KtDbViewport::statusField(vps[1]), 2);
    // The floating viewport has height 10 and view height 20, which gives 10 / 20 = 1/2.
    EXPECT_EQ(vps[1]->standardScale(), KtDbViewport::k1_2);
    closeAll(vps);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, floatingId, KtDb::kForWrite), Tavo::eOk);
    (void)KtDbViewport::cast(object)->setOff();
    // The status field changes as soon as the viewport is off, while it is still open for write.
    EXPECT_EQ(KtDbViewport::statusField(KtDbViewport::cast(object)), 0);
    (void)object->close();

    // A viewport whose block leads to no layout has no place either.
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *block = new KtDbBlockTableRecord;
    (void)block->setName(L"NoLayout");
    // Adding the block leaves it open for write, so an entity can be appended directly. It must be
    // in the drawing first for the viewport to have a database.
    ASSERT_EQ(table->add(block), Tavo::eOk);
    (void)table->close();
    auto *loose = new KtDbViewport;
    ASSERT_EQ(block->appendKtDbEntity(loose), Tavo::eOk);
    EXPECT_EQ(KtDbViewport::statusField(loose), 0);
    (void)loose->close();
    (void)block->close();
}

TEST_F(KtDbViewportDrawingTest, StatusFieldCountsAtMostMaxactvpViewportsThatAreOn)
{
    std::vector<KtDbObjectId> ids;
    for (int i = 0; i < 4; ++i) {
        auto *vp = new KtDbViewport;
        (void)vp->setWidth(10 + i);
        (void)vp->setHeight(10);
        ids.push_back(addToPaperSpace(vp));
    }
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, ids[1], KtDb::kForWrite), Tavo::eOk);
    (void)KtDbViewport::cast(object)->setOff();
    (void)object->close();
    // The limit is lowered below the three viewports that are on, so that one of them has to fall
    // outside it.
    ASSERT_EQ(db->setMaxactvp(2), Tavo::eOk);

    // The off viewport is skipped uncounted; the third that is on lies past MAXACTVP.
    std::vector<KtDbViewport *> vps = paperViewports(db.get());
    ASSERT_EQ(vps.size(), 4u);
    // The first is on and gets 1. The second is off and gets 0 without using up a place, so the
    // third gets 2. The fourth would be number 3, above the limit of 2, and gets -1.
    const int expected[] = {1, 0, 2, -1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(KtDbLayoutImp::vpStatusField(vps[i]), expected[i]) << i;
    // A null viewport is a valid argument and answers 0, the same as one that is off.
    EXPECT_EQ(KtDbLayoutImp::vpStatusField(nullptr), 0);
    closeAll(vps);
}

TEST_F(KtDbViewportDrawingTest, ViewportsSurviveADxfSaveAndLoadFieldForField)
{
    // This one takes the role of the overall viewport, so the viewport with the filled fields is
    // an ordinary second one.
    auto *overall = new KtDbViewport;
    (void)overall->setCenterPoint(KtGePoint3d(5, 4, 0));
    (void)overall->setWidth(12);
    (void)overall->setHeight(9);
    addToPaperSpace(overall);
    const KtDbObjectId frozen = addLayer(L"Hidden walls");
    auto *vp = new KtDbViewport;
    fillViewport(*vp);
    KtArray<KtDbObjectId> layers;
    layers.append(frozen);
    (void)vp->freezeLayersInViewport(layers);
    addToPaperSpace(vp);

    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1018}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::wstring path = tempPath(std::to_string(static_cast<int>(version)));
        ASSERT_EQ(db->dxfOut(path.c_str(), 16, version), Tavo::eOk);
        // Built without default contents, since the file brings its own tables and blocks.
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus es = read.dxfIn(path.c_str());
        const std::string narrow(path.begin(), path.end());
        // The file is removed before the status is asserted, so a failed load leaves nothing
        // behind in the temporary directory.
        std::remove(narrow.c_str());
        ASSERT_EQ(es, Tavo::eOk);

        std::vector<KtDbViewport *> before = paperViewports(db.get());
        std::vector<KtDbViewport *> after = paperViewports(&read);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(i);
            // Handles are stored in the file and stay the same, whereas object ids differ between
            // the two databases.
            EXPECT_EQ(after[i]->objectId().handle(), before[i]->objectId().handle());
            EXPECT_EQ(after[i]->centerPoint(), before[i]->centerPoint());
            EXPECT_DOUBLE_EQ(after[i]->width(), before[i]->width());
            EXPECT_DOUBLE_EQ(after[i]->height(), before[i]->height());
            expectSameView(*before[i], *after[i]);
            // These are the values as they stood in the file. Both viewports are on and within the
            // limit, so number and status are equal: 1 for the first and 2 for the second.
            EXPECT_EQ(vpImp(after[i])->readNumber(), static_cast<short>(i + 1));
            EXPECT_EQ(vpImp(after[i])->readStatus(), static_cast<short>(i + 1));
        }
        ASSERT_EQ(vpImp(after[1])->frozenLayers().length(), 1);
        // The layer id belongs to the drawing just read, so it is compared with the original layer
        // by handle.
        EXPECT_EQ(KtDbObjectId(vpImp(after[1])->frozenLayers()[0]).handle(), frozen.handle());
        // Both lists are closed within the loop: the next pass opens the first drawing's viewports
        // again, and the second database ends with this pass.
        closeAll(before);
        closeAll(after);
    }
}

TEST_F(KtDbViewportDrawingTest, DxfGroupsFollowTheVersionAndLeaveOutNullReferences)
{
    auto *vp = new KtDbViewport;
    const KtDbObjectId id = addToPaperSpace(vp);
    const KtDbObjectId layer = addLayer(L"Gone");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *open = KtDbViewport::cast(object);
    KtArray<KtDbObjectId> layers;
    layers.append(layer);
    (void)open->freezeLayersInViewport(layers);
    {
        // The layer is erased after being frozen, so the viewport still lists it but the DXF
        // output has no live layer to refer to.
        KtDbObject *layerObject = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(layerObject, layer, KtDb::kForWrite), Tavo::eOk);
        (void)layerObject->erase();
        (void)layerObject->close();
    }

    // has() tells whether a code occurs at all. Counting is needed for 68, which may occur twice.
    const auto countOf = [](const PvDbDxfRecordingOutFiler &filer, short code) {
        int n = 0;
        for (const PvDbDxfGroup &group : filer.groups)
            n += group.code == code ? 1 : 0;
        return n;
    };
    {
        PvDbDxfRecordingOutFiler r13(KtDb::kDwgAC1012);
        ASSERT_EQ(open->dxfOutFields(&r13), Tavo::eOk);
        // The number of 68 groups depends on the version: two for R13, one for R14.
        EXPECT_EQ(countOf(r13, 68), 2);
        EXPECT_FALSE(r13.has(12));
        PvDbDxfRecordingOutFiler r14(KtDb::kDwgAC1014);
        ASSERT_EQ(open->dxfOutFields(&r14), Tavo::eOk);
        EXPECT_EQ(countOf(r14, 68), 1);
    }
    {
        PvDbDxfRecordingOutFiler out(KtDb::kDwgAC1015);
        ASSERT_EQ(open->dxfOutFields(&out), Tavo::eOk);
        EXPECT_EQ(countOf(out, 68), 1);
        // The sole frozen layer is erased and no other reference was set, so no pointer group may
        // appear. Codes 170 and 61 are absent because of the version, as the AC1021 output below
        // has them.
        for (const short absent : {340, 345, 346, 341, 331, 332, 333, 348, 361, 170, 61})
            EXPECT_FALSE(out.has(absent)) << absent;
        EXPECT_TRUE(out.has(72));
    }
    // Paper space viewports that are off have no status field from 2000 on.
    (void)open->setOff();
    PvDbDxfRecordingOutFiler off(KtDb::kDwgAC1015);
    ASSERT_EQ(open->dxfOutFields(&off), Tavo::eOk);
    EXPECT_EQ(countOf(off, 68), 0);
    PvDbDxfRecordingOutFiler later(KtDb::kDwgAC1021);
    ASSERT_EQ(open->dxfOutFields(&later), Tavo::eOk);
    EXPECT_TRUE(later.has(61));
    EXPECT_TRUE(later.has(170));
    (void)object->close();
}

namespace {
// A whole drawing, with the classes a DWG file numbers.
class KtDbViewportFileTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbViewportFileTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        // The base class sets up the drawing first, and the DWG classes are registered after it
        // and before a test saves a file.
        PvDbSaveLoadDrawingTest::SetUp();
        ktdbRxInitDwgClasses();
    }

    PvTempDir m_files{"pvviewportfile"};
};
} // namespace

TEST_F(KtDbViewportFileTest, ToneOperatorParametersSurviveTheFiles)
{
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *paper = nullptr;
    ASSERT_EQ(blocks->getAt(L"*Paper_Space", paper, KtDb::kForWrite), Tavo::eOk);
    (void)blocks->close();
    auto *viewport = new KtDbViewport;
    (void)viewport->setWidth(12);
    (void)viewport->setHeight(9);
    KtGiToneOperatorParameters params;
    params.setBrightness(7.0);
    // With nothing stored, the query reports eNotApplicable and leaves its argument alone, so the
    // brightness of 7 set above survives.
    EXPECT_EQ(viewport->toneOperatorParameters(params), Tavo::eNotApplicable);
    EXPECT_EQ(params.brightness(), 7.0);
    // Storing the parameters needs a database, so the same kind of call succeeds once the viewport
    // has been appended to the block.
    EXPECT_EQ(viewport->setToneOperatorParameters(params), Tavo::eNoDatabase);
    ASSERT_EQ(paper->appendKtDbEntity(viewport), Tavo::eOk);
    (void)paper->close();
    // The index colour: only a true colour writes its red, green and blue.
    const KtGiToneOperatorParameters sample = pvGiToneOperatorSample(false);
    ASSERT_EQ(viewport->setToneOperatorParameters(sample), Tavo::eOk);
    ASSERT_EQ(viewport->toneOperatorParameters(params), Tavo::eOk);
    pvGiExpectSameToneOperator(sample, params);
    // The handle is kept to find the viewport again in each drawing read, where its object id is a
    // different one.
    const KtDbHandle handle = viewport->objectId().handle();
    ASSERT_EQ(viewport->close(), Tavo::eOk);

    struct Case
    {
        const char *name;
        // Selects the pair of calls: saveAs with readDwgFile, or dxfOut with dxfIn.
        bool dwg;
        KtDb::KtDbDwgVersion version;
    };

    // The older versions are listed on purpose: the parameters have to come back from R14 and 2000
    // files too, not just from 2013 ones.
    const Case cases[] = {{"dwg-2013", true, KtDb::kDwgAC1027},
                          {"dwg-2000", true, KtDb::kDwgAC1015},
                          {"dwg-R14", true, KtDb::kDwgAC1014},
                          {"dxf-2013", false, KtDb::kDwgAC1027},
                          {"dxf-2000", false, KtDb::kDwgAC1015}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = m_files.wpath(std::string(c.name) + (c.dwg ? ".dwg" : ".dxf"));
        ASSERT_EQ(c.dwg ? db->saveAs(path.c_str(), false, c.version)
                        : db->dxfOut(path.c_str(), 16, c.version),
                  Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(c.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str()), Tavo::eOk);
        KtDbObjectId id;
        // The false asks for an existing object, so a viewport lost in the file shows up as an
        // error and not as a new empty id.
        ASSERT_EQ(read.getKtDbObjectId(id, false, handle), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        const KtDbViewport *back = KtDbViewport::cast(object);
        ASSERT_NE(back, nullptr);
        // Starts from the other sample, not the one that was written, so a query that filled in
        // nothing would not pass the comparison.
        KtGiToneOperatorParameters backParams = pvGiToneOperatorSample(true);
        EXPECT_EQ(back->toneOperatorParameters(backParams), Tavo::eOk);
        pvGiExpectSameToneOperator(sample, backParams);
        (void)object->close();
    }
}

TEST_F(KtDbViewportDrawingTest, AnnotationScaleIsWrittenUnderTheKeyItIsReadFrom)
{
    // The drawing's scale list.
    const KtDbObjectId listId =
            KtDbSystemInternals::getImpDatabase(db.get())->scaleListDictionaryId(true);
    ASSERT_FALSE(listId.isNull());
    KtDbObject *listObject = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(listObject, listId, KtDb::kForWrite), Tavo::eOk);
    auto *list = KtDbDictionary::cast(listObject);
    auto *half = new KtDbScale;
    // The name, the dictionary key below and the ratio of 1:2 deliberately do not match one
    // another. The scale can then be found by its name alone, not by its key or by numbers read
    // from "3:7".
    half->setScaleName(L"Viewport test 3:7");
    (void)half->setPaperUnits(1);
    (void)half->setDrawingUnits(2);
    KtDbObjectId halfId;
    ASSERT_EQ(list->setAt(L"A_VIEWPORT_TEST_HALF", half, halfId), Tavo::eOk);
    (void)half->close();
    (void)listObject->close();

    auto *vp = new KtDbViewport;
    const KtDbObjectId id = addToPaperSpace(vp);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *open = KtDbViewport::cast(object);
    KtDbAnnotationScale wanted;
    // Names match without regard to case.
    wanted.setName(L"VIEWPORT TEST 3:7");
    ASSERT_EQ(open->setAnnotationScale(&wanted), Tavo::eOk);
    KtDbAnnotationScale unknown;
    unknown.setName(L"7:13 nowhere");
    // An unknown name is refused and the scale set before stays in force, as the next query shows.
    EXPECT_EQ(open->setAnnotationScale(&unknown), Tavo::eInvalidInput);
    KtDbAnnotationScale *got = open->annotationScale();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->scaleId(), halfId);
    // Each call of annotationScale returns an object that the caller has to delete.
    delete got;

    // A drawing that kept the scale under the older key is read too.
    KtDbObjectId dictId = open->extensionDictionary();
    // The viewport was new, so a dictionary that exists now was made to hold the scale.
    ASSERT_FALSE(dictId.isNull());
    KtDbObject *dictObject = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(dictObject, dictId, KtDb::kForWrite), Tavo::eOk);
    // Removing the entry checks two things: eOk shows that the scale was stored under this key,
    // and its absence makes the next read depend on the older one.
    EXPECT_EQ(KtDbDictionary::cast(dictObject)->remove(L"ADSK_XREC_VTR_ANNOSCALE_DATA"), Tavo::eOk);
    (void)dictObject->close();
    KtDbXrecord *old = createXrecord(open, L"ASDK_XREC_ANNOTATION_SCALE_INFO");
    ASSERT_NE(old, nullptr);
    // The older record has two items: the number 1 under 90 and the reference to the scale under
    // 340. A result chain holds an entity name and not an id, so the id is converted before it is
    // stored.
    resbuf *chain = ktutNewRb(90);
    chain->resval.rlong = 1;
    chain->rbnext = ktutNewRb(340);
    (void)ktdbGetHqsName(chain->rbnext->resval.rlname, halfId);
    (void)old->setFromRbChain(*chain, db.get());
    (void)ktutRelRb(chain);
    (void)old->close();
    got = open->annotationScale();
    EXPECT_EQ(got->scaleId(), halfId);
    delete got;
    (void)object->close();
}

TEST_F(KtDbViewportDrawingTest, OrthographicViewsLookAlongTheBaseUcsOfTheSpace)
{
    // The model base turns the world a quarter about Z, the paper base half a turn.
    const auto addUcs = [this](const wchar_t *name, const KtGeVector3d &x, const KtGeVector3d &y) {
        KtDbUCSTable *table = nullptr;
        EXPECT_EQ(db->getSymbolTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbUCSTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        record->setXAxis(x);
        record->setYAxis(y);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    };
    ASSERT_EQ(db->setUcsBase(addUcs(L"ModelBase", KtGeVector3d(0, 1, 0), KtGeVector3d(-1, 0, 0))),
              Tavo::eOk);
    ASSERT_EQ(db->setPucsBase(addUcs(L"PaperBase", KtGeVector3d(-1, 0, 0), KtGeVector3d(0, -1, 0))),
              Tavo::eOk);
    // The viewport lies in paper space for all cases, so a different result can come from TILEMODE
    // alone and not from where the viewport is.
    const KtDbObjectId id = addToPaperSpace(new KtDbViewport);

    // The front view looks from -Y of the base. The model base has Y = (-1, 0, 0), which gives (1,
    // 0, 0), and the paper base has Y = (0, -1, 0), which gives (0, 1, 0). The right view is the
    // base's X. The top view is X x Y, still (0, 0, 1) after a turn about Z.
    const struct
    {
        bool tilemode;
        KtDb::OrthographicView view;
        KtGeVector3d direction;
    } cases[] = {{true, KtDb::kFrontView, KtGeVector3d(1, 0, 0)},
                 {true, KtDb::kRightView, KtGeVector3d(0, 1, 0)},
                 {false, KtDb::kFrontView, KtGeVector3d(0, 1, 0)},
                 {false, KtDb::kTopView, KtGeVector3d(0, 0, 1)}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.tilemode);
        SCOPED_TRACE(c.view);
        // TILEMODE picks the base: on takes the one from setUcsBase, off the one from setPucsBase.
        // It is set before the viewport is opened and its direction asked for.
        ASSERT_EQ(db->setTilemode(c.tilemode), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        auto *vp = KtDbViewport::cast(object);
        ASSERT_EQ(vp->setViewDirection(c.view), Tavo::eOk);
        EXPECT_TRUE(vp->viewDirection().isEqualTo(c.direction));
        // Starts as "not orthographic", so the expected view can come from the query alone.
        KtDb::OrthographicView view = KtDb::kNonOrthoView;
        EXPECT_TRUE(vp->isViewOrthographic(view));
        EXPECT_EQ(view, c.view);
        // A view that has no direction changes nothing.
        EXPECT_EQ(vp->setViewDirection(KtDb::kNonOrthoView), Tavo::eInvalidInput);
        EXPECT_TRUE(vp->viewDirection().isEqualTo(c.direction));
        EXPECT_EQ(vp->close(), Tavo::eOk);
    }
}

TEST_F(KtDbViewportDrawingTest, FrozenLayersKeepOneEntryEachInOrder)
{
    // The list needs no drawing of its own: the viewport is on the stack, and just the layers live
    // in the database.
    KtDbViewport vp;
    const KtDbObjectId a = addLayer(L"A");
    const KtDbObjectId b = addLayer(L"B");
    const KtDbObjectId c = addLayer(L"C");
    const KtDbObjectId erased = addLayer(L"Erased");
    KtArray<KtDbObjectId> ids;
    ids.append(a);
    ids.append(b);
    // The repeat within one call must be dropped, as must b, which comes again in the second call.
    ids.append(a);
    EXPECT_EQ(vp.freezeLayersInViewport(ids), Tavo::eOk);
    ids.removeAll();
    ids.append(b);
    ids.append(c);
    ids.append(erased);
    EXPECT_EQ(vp.freezeLayersInViewport(ids), Tavo::eOk);
    // Six ids were passed in two calls, a, b, a and b, c, erased. Without the repeats that leaves
    // a, b, c, erased, in order of first appearance.
    EXPECT_EQ(vpImp(&vp)->frozenLayers().length(), 4);
    KtDbObject *layer = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(layer, erased, KtDb::kForWrite), Tavo::eOk);
    (void)layer->erase();
    (void)layer->close();
    EXPECT_TRUE(vp.isLayerFrozenInViewport(c));

    KtArray<KtDbObjectId> list;
    // The entry already in the list shows that getFrozenLayerList appends and does not clear: 1 +
    // 3 live layers = 4, with a at index 1.
    list.append(KtDbObjectId::kNull);
    ASSERT_EQ(vp.getFrozenLayerList(list), Tavo::eOk);
    ASSERT_EQ(list.length(), 4);
    EXPECT_EQ(list[1], a);
    EXPECT_EQ(list[2], b);
    EXPECT_EQ(list[3], c);
    // The erased layer is left out of the list but stays in the viewport.
    EXPECT_TRUE(vp.isLayerFrozenInViewport(erased));

    ids.removeAll();
    // A layer that is not frozen is passed over without an error, and the ids after it are still
    // handled, so a is thawed.
    ids.append(addLayer(L"Never frozen"));
    ids.append(a);
    EXPECT_EQ(vp.thawLayersInViewport(ids), Tavo::eOk);
    EXPECT_FALSE(vp.isLayerFrozenInViewport(a));
    EXPECT_EQ(vp.removeFrozenLayerFormLayerList(KtDbObjectId::kNull), Tavo::eNullObjectId);
    // Unlike thawLayersInViewport, this call reports a layer that is not in the list. Here a was
    // thawed just before.
    EXPECT_EQ(vp.removeFrozenLayerFormLayerList(a), Tavo::eKeyNotFound);
    EXPECT_EQ(vp.removeFrozenLayerFormLayerList(b), Tavo::eOk);
    EXPECT_EQ(vp.thawAllLayersInViewport(), Tavo::eOk);
    EXPECT_FALSE(vp.isLayerFrozenInViewport(c));
}
