// A block drawn once into a shared display object and referenced twice, once moved and once
// moved, rotated and scaled: under a 2D render mode (integer records in the view's limit space)
// and under a 3D one, each reference replays its block where the world-space geometry projects,
// and its box is the block's box under its transform, in world space and in its records' space.

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtGeScale3d.h"
#include "PvDoCommonDisplayObject.h"
#include "PvDoCommonMan.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoDrawingTestSupport.h"
#include "PvGiContextImpl.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGsManagerImpl.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 512;

/// The block's origin and its square's corners, in the block's own coordinates.
const KtGePoint3d kBlockOrigin(1, 1, 0);
// The corners run in loop order, so kSquare[i] to kSquare[(i + 1) % 4] is an edge for each i from
// 0 to 3. Corner 0 is also the block's origin and therefore lands exactly where a reference's
// transform sends the world origin.
const KtGePoint3d kSquare[4] = {KtGePoint3d(1, 1, 0), KtGePoint3d(3, 1, 0), KtGePoint3d(3, 3, 0),
                                KtGePoint3d(1, 3, 0)};

/// A drawing whose block "Square" (four lines, origin off the world origin) is referenced twice
/// from model space; the block stays open for read.
struct SharedBlockDrawing
{
    // Builds the block first, since the references need its id, and then appends them to model
    // space. The fatal ASSERT macros can't be used in a constructor, so failures are recorded and
    // building goes on; a test has to check that block is not null before using it.
    SharedBlockDrawing()
    {
        KtDbBlockTable *blocks = nullptr;
        EXPECT_EQ(drawing.db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbBlockTableRecord;
        EXPECT_EQ(record->setName(L"Square"), Tavo::eOk);
        EXPECT_EQ(record->setOrigin(kBlockOrigin), Tavo::eOk);
        EXPECT_EQ(blocks->add(blockId, record), Tavo::eOk);
        // The index wraps, so the fourth line runs from (1, 3) back to (1, 1) and closes the
        // square.
        for (int i = 0; i < 4; ++i) {
            auto *line = new KtDbLine(kSquare[i], kSquare[(i + 1) % 4]);
            line->setDatabaseDefaults(drawing.db.get());
            EXPECT_EQ(record->appendKtDbEntity(line), Tavo::eOk);
            // An appended line is still open and must be closed here, before its record and the
            // table are closed in turn.
            EXPECT_EQ(line->close(), Tavo::eOk);
        }
        EXPECT_EQ(record->close(), Tavo::eOk);
        KtDbObjectId spaceId;
        EXPECT_EQ(blocks->getAt(L"*Model_Space", spaceId), Tavo::eOk);
        EXPECT_EQ(blocks->close(), Tavo::eOk);

        KtDbObject *opened = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(opened, spaceId, KtDb::kForWrite, false), Tavo::eOk);
        auto *space = KtDbBlockTableRecord::cast(opened);
        // A failed cast leaves space null and skips the loop. The insertion points 0 and 10 along
        // x are not what the tests draw with: they pass their own transforms and take just the ids
        // from here.
        for (int i = 0; space && i < 2; ++i) {
            auto *reference = new KtDbBlockReference(KtGePoint3d(10.0 * i, 0, 0), blockId);
            EXPECT_EQ(space->appendKtDbEntity(referenceIds[i], reference), Tavo::eOk);
            EXPECT_EQ(reference->close(), Tavo::eOk);
        }
        if (space) {
            EXPECT_EQ(space->close(), Tavo::eOk);
        }
        // The record was closed after it was filled, so it is opened again, now for read. This
        // pointer is what the tests hand to createReference and sharedReferenceKey.
        EXPECT_EQ(ktdbOpenKtDbObject(opened, blockId, KtDb::kForRead, false), Tavo::eOk);
        block = KtDbBlockTableRecord::cast(opened);
    }

    // The body runs before the members are destroyed, so the block is closed while the drawing
    // that holds it still exists.
    ~SharedBlockDrawing()
    {
        if (block)
            (void)block->close();
    }

    PvDoTestDrawing drawing;
    KtDbObjectId blockId;
    KtDbObjectId referenceIds[2];
    KtDbBlockTableRecord *block = nullptr;
};

/// Block coordinates to world under a reference's transform: the shared drawing starts at the
/// block's origin.
KtGePoint3d toWorld(const KtGeMatrix3d &transform, const KtGePoint3d &p)
{
    // Subtracting the block's origin comes before the transform. Corner (3, 1) becomes (2, 0), and
    // a move by (5, 5) puts it at (7, 5).
    return transform * (KtGePoint3d::kOrigin + (p - kBlockOrigin));
}

// Text for failure messages. It leaves z out, although the box checks compare z as well.
std::string boxText(const KtGeExtents3d &box)
{
    std::ostringstream out;
    out << "(" << box.minPoint().x << ", " << box.minPoint().y << ")-(" << box.maxPoint().x << ", "
        << box.maxPoint().y << ")";
    return out.str();
}

/// Whether a pixel within one of device point p differs from the background.
bool drawnNear(const std::uint32_t *bits, int stride, std::uint32_t background,
               const KtGePoint3d &p)
{
    // Rounds to the nearest pixel; the search then covers the 3 by 3 block around it, which
    // absorbs rounding in the records and in the painter.
    const int px = int(std::floor(p.x + 0.5)), py = int(std::floor(p.y + 0.5));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = px + dx, y = py + dy;
            // The bounds are tested before the pixel is read, so a point outside the image counts
            // as not drawn. The stride is in pixels, not bytes, because bits points to 32-bit
            // values.
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && bits[y * stride + x] != background)
                return true;
        }
    return false;
}

} // namespace

TEST(PvGiSharedReference, AReferenceWhoseByBlockTraitsDifferNeverReplaysAnothersDrawing)
{
    // What an entity drawn by block or on layer 0 takes from its reference is drawn into the
    // shared drawing: a reference that differs in any of it needs a drawing of its own, one
    // that does not replays the first.
    pvGrEnsureQtApp();

    struct Case
    {
        // The change is a plain function pointer, which the lambdas below convert to because they
        // capture nothing; what they need comes in as arguments.
        const char *name;
        void (*change)(PvGiSubEntityTraitsImpl &traits, const KtDbDatabase &db);
    };

    // Each row alters a single trait, so a failure names the one that the shared key does not take
    // into account.
    const Case cases[] = {
            {"lineweight", [](PvGiSubEntityTraitsImpl &t,
                              const KtDbDatabase &) { t.setLineWeight(KtDb::kLnWt050); }},
            {"colour by block",
             [](PvGiSubEntityTraitsImpl &t, const KtDbDatabase &) {
                 KtCmEntityColor red;
                 red.setRGB(255, 0, 0);
                 t.setTrueColor(red);
             }},
            {"linetype by block",
             [](PvGiSubEntityTraitsImpl &t, const KtDbDatabase &db) {
                 t.setLineType(db.byLayerLinetype());
             }},
            {"layer of layer 0", [](PvGiSubEntityTraitsImpl &t,
                                    const KtDbDatabase &db) { t.setLayer(db.layerZero()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SharedBlockDrawing shared;
        ASSERT_NE(shared.block, nullptr);
        // The manager, the device and the view refer to one another by pointer. They are declared
        // in this order so that the manager is destroyed last.
        PvGsManagerImpl gsManager;
        gsManager.setDatabase(shared.drawing.db.get());
        PvFakeGsDevice device;
        device.setManager(&gsManager);
        PvFakeGsView view;
        view.setDevice(&device);
        device.setSize(kWidth, kHeight);
        ASSERT_TRUE(view.lookAtExtents(
                KtGeExtents3d(KtGePoint3d(-10, -10, 0), KtGePoint3d(30, 30, 0)), kWidth, kHeight));
        view.setLayersOf(*shared.drawing.db);
        PvGiWorldDrawImpl worldDraw;
        // The shared drawings are counted through this view's commonMan(), so the view has to be
        // current before the first reference is created.
        worldDraw.setCurrentGsView(&view);
        worldDraw.context()->setDatabase(shared.drawing.db.get());

        PvDoComplexDisplayObject root;
        worldDraw.pushCurrentDisplayObject(&root);
        PvGiSubEntityTraitsImpl &byBlock = worldDraw.getByBlockTraits();
        // Three different places for the same block. The transform is no argument of
        // sharedReferenceKey, so moving a reference must not cost a drawing of its own.
        const KtGeMatrix3d at[] = {KtGeMatrix3d::translation(KtGeVector3d(5, 5, 0)),
                                   KtGeMatrix3d::translation(KtGeVector3d(15, 5, 0)),
                                   KtGeMatrix3d::translation(KtGeVector3d(25, 5, 0))};
        ASSERT_TRUE(worldDraw.createReference(shared.block, {}, {}, {}, 0, KtGeScale3d(), at[0]));
        // Taken while the by-block traits are still those of the first reference. The key depends
        // on them without being given them, so the same call after the change would describe
        // another drawing.
        const BlockInfo firstKey =
                worldDraw.sharedReferenceKey(shared.block, {}, {}, {}, 0, KtGeScale3d());
        ASSERT_TRUE(worldDraw.createReference(shared.block, {}, {}, {}, 0, KtGeScale3d(), at[1]));
        EXPECT_EQ(view.commonMan()->size(), 1u) << "the same traits replay the first drawing";

        c.change(byBlock, *shared.drawing.db);
        // The arguments are the same as for firstKey; whatever differs comes from the changed
        // by-block traits.
        const BlockInfo changedKey =
                worldDraw.sharedReferenceKey(shared.block, {}, {}, {}, 0, KtGeScale3d());
        ASSERT_TRUE(worldDraw.createReference(shared.block, {}, {}, {}, 0, KtGeScale3d(), at[2]));
        worldDraw.popCurrentDisplayObject();
        EXPECT_EQ(view.commonMan()->size(), 2u);
        // The stored keys are const, so the lookups are given copies they may modify.
        BlockInfo lookFirst = firstKey;
        BlockInfo lookChanged = changedKey;
        PvDoCommonDisplayObject *first = view.commonMan()->GetEntityDO(lookFirst);
        PvDoCommonDisplayObject *changed = view.commonMan()->GetEntityDO(lookChanged);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(changed, nullptr);
        EXPECT_NE(first, changed);
        // The difference is compared rather than the counts themselves, so holds that both
        // drawings have alike cancel out: two references less one leaves 1.
        EXPECT_EQ(first->refCount() - changed->refCount(), 1) << "two references against one";
    }
}

TEST(PvGiSharedReference, EachReferenceReplaysItsBlockWhereTheWorldGeometryProjects)
{
    pvGrEnsureQtApp();
    const KtGeMatrix3d moved = KtGeMatrix3d::translation(KtGeVector3d(5, 5, 0));
    // The rightmost factor acts first: scale by 2, turn by 0.5 radians, then move. Corner (3, 1)
    // is (2, 0) from the block's origin, becomes (4, 0), turns to about (3.51, 1.92) and ends near
    // (23.51, 16.92).
    const KtGeMatrix3d turned = KtGeMatrix3d::translation(KtGeVector3d(20, 15, 0))
                                * KtGeMatrix3d::rotation(0.5, KtGeVector3d::kZAxis)
                                * KtGeMatrix3d::scaling(2.0);
    const KtGeMatrix3d transforms[] = {moved, turned};

    // Modes 0 and 1 are checked in the limit space and mode 2 in world space. The drawing, view
    // and world draw are made anew for each mode, so no shared drawing is carried over from the
    // mode before.
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE("render mode " + std::to_string(mode));
        SharedBlockDrawing shared;
        ASSERT_NE(shared.block, nullptr);

        PvGsManagerImpl gsManager;
        gsManager.setDatabase(shared.drawing.db.get());
        PvFakeGsDevice device;
        device.setManager(&gsManager);
        PvFakeGsView view;
        view.setDevice(&device);
        device.setSize(kWidth, kHeight);
        ASSERT_TRUE(view.lookAtExtents(
                KtGeExtents3d(KtGePoint3d(-10, -10, 0), KtGePoint3d(30, 30, 0)), kWidth, kHeight));
        // The mode must be set before any reference is created, because it decides the kind and
        // the space of the records.
        view.setMode(mode);
        view.setLayersOf(*shared.drawing.db);
        PvGiWorldDrawImpl worldDraw;
        worldDraw.setCurrentGsView(&view);
        worldDraw.context()->setDatabase(shared.drawing.db.get());

        // Each block reference regenerates into its own display object under the root; the
        // second finds the shared drawing made for the first. The box of each is the last
        // extents.
        PvDoComplexDisplayObject root;
        worldDraw.pushCurrentDisplayObject(&root);
        for (std::size_t r = 0; r < 2; ++r) {
            SCOPED_TRACE("reference " + std::to_string(r));
            auto *own = new PvDoComplexDisplayObject;
            worldDraw.pushCurrentDisplayObject(own);
            ASSERT_TRUE(worldDraw.createReference(shared.block, {}, {}, {}, 0, KtGeScale3d(),
                                                  transforms[r]));
            // Read directly after createReference, while this reference's box is still the latest
            // one.
            const KtGeExtents3d box = worldDraw.lastExtents();
            worldDraw.popCurrentDisplayObject();
            ASSERT_TRUE(root.addWorldDrawDisplayObject(shared.referenceIds[r], own));
            // The display object's own box is in its records' space, the limit space in 2D.
            KtGeExtents3d recordBox;
            own->getExtents(recordBox, nullptr);

            // Takes world points to the space of the records: unchanged above mode 1, through the
            // view's limit matrix otherwise.
            const KtGeMatrix3d toRecords =
                    mode > 1 ? KtGeMatrix3d::kIdentity : view.wcsTo2dLimitMatrix(false).m_matrix;
            KtGeExtents3d expected, expectedRecords;
            // A box is spanned by all four moved corners, since after a turn no two opposite
            // corners need give it. For the turned reference the box is about (18.08, 15) to
            // (23.51, 20.43), and its four sides come from four different corners.
            for (const KtGePoint3d &corner : kSquare) {
                expected.addPoint(toWorld(transforms[r], corner));
                expectedRecords.addPoint(toRecords * toWorld(transforms[r], corner));
            }
            // Integer records round to a limit unit.
            const double limitPerUnit =
                    (view.wcsTo2dLimitMatrix(false).m_matrix * KtGeVector3d::kXAxis).length();
            // Two limit units expressed in world units: if one world unit were 100 limit units
            // long, the tolerance would be 0.02. Boxes in the limit space are compared with the
            // two units directly.
            const double tol = 2.0 / limitPerUnit;
            const double recordTol = mode > 1 ? tol : 2.0;
            ASSERT_TRUE(box.isValidExtents());
            ASSERT_TRUE(recordBox.isValidExtents());
            // Runs over x, y and z, so a box that leaves the plane of the square fails too.
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(box.minPoint()[a], expected.minPoint()[a], tol)
                        << boxText(box) << " for " << boxText(expected);
                EXPECT_NEAR(box.maxPoint()[a], expected.maxPoint()[a], tol)
                        << boxText(box) << " for " << boxText(expected);
                EXPECT_NEAR(recordBox.minPoint()[a], expectedRecords.minPoint()[a], recordTol)
                        << boxText(recordBox) << " for " << boxText(expectedRecords);
                EXPECT_NEAR(recordBox.maxPoint()[a], expectedRecords.maxPoint()[a], recordTol)
                        << boxText(recordBox) << " for " << boxText(expectedRecords);
            }
        }
        worldDraw.popCurrentDisplayObject();
        // Two references have been drawn, yet a single shared drawing may exist. A second one
        // would mean that the transform or the parent display object had entered the key.
        ASSERT_EQ(view.commonMan()->size(), 1u);
        BlockInfo key = worldDraw.sharedReferenceKey(shared.block, {}, {}, {}, 0, KtGeScale3d());
        PvDoCommonDisplayObject *common = view.commonMan()->GetEntityDO(key);
        ASSERT_NE(common, nullptr);
        // A lower bound, one hold for each reference, because other holders may count as well.
        EXPECT_GE(common->refCount(), 2);

        auto *buffer = new PvGrQtDoubleBufferImage(nullptr);
        PvGrQtPainterBufferRenderer renderer(buffer);
        // The device and the renderer are made known to each other before the surface is created
        // and drawn to.
        device.setRenderer(&renderer);
        renderer.setDevice(&device);
        ASSERT_TRUE(renderer.create(kWidth, kHeight, buffer->getHPalette()));
        PvDoDrawInfo &info = *view.drawInfo();
        info.setGsView(&view, KtGeMatrix3d());
        // The surface has to be cleared before its first pixel is read as the background, and that
        // pixel has to be read before anything is drawn.
        ASSERT_TRUE(renderer.clear());
        const auto *bits = reinterpret_cast<const std::uint32_t *>(renderer.memoryBits());
        // The width serves as the stride, so rows are taken to follow one another without padding.
        const int stride = renderer.width();
        const std::uint32_t background = bits[0];
        renderer.beginDraw(&view);
        // The draw info needs its renderer, view and world draw before root.draw, which replays
        // both references through it.
        info.renderer = &renderer;
        info.view = &view;
        info.worldDraw = &worldDraw;
        EXPECT_TRUE(root.draw(info, nullptr));
        renderer.endDraw();

        // The expected pixels come from world geometry and the view's own matrix, without touching
        // the records, so an error in the records can't hide in the expectation.
        const KtGeMatrix3d toDevice = view.worldToDeviceMatrix();
        for (std::size_t r = 0; r < 2; ++r) {
            SCOPED_TRACE("reference " + std::to_string(r));
            int missing = 0;
            std::string where;
            // Sixteen samples for each reference, four on each edge. They keep away from the
            // corners, where a neighbouring edge could colour the pixel and hide a gap.
            for (int i = 0; i < 4; ++i)
                for (const double t : {0.2, 0.4, 0.6, 0.8}) {
                    const KtGePoint3d a = toWorld(transforms[r], kSquare[i]);
                    const KtGePoint3d b = toWorld(transforms[r], kSquare[(i + 1) % 4]);
                    const KtGePoint3d p = toDevice * (a + t * (b - a));
                    if (!drawnNear(bits, stride, background, p)) {
                        // Gaps are gathered instead of ending the loop, so one failure message
                        // lists them all.
                        ++missing;
                        where += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
                    }
                }
            EXPECT_EQ(missing, 0) << "edge pixels left blank at" << where;
            // The middle of the block's square, (2, 2), is (6, 6) under the first transform. It is
            // far enough from the edges that a coloured pixel there means a fill or a stray line.
            KtGePoint3d centre = toWorld(transforms[r], KtGePoint3d(2, 2, 0));
            EXPECT_FALSE(drawnNear(bits, stride, background, toDevice * centre))
                    << "the square's inside stays blank";
        }
        // Nothing replays untransformed, at the block's own coordinates.
        for (int i = 0; i < 4; ++i) {
            // Takes the block's edge midpoints, (2, 1), (3, 2), (2, 3) and (1, 2), as if they were
            // world points. Both references lie at x and y of 5 or more, so a coloured pixel here
            // can't belong to either.
            const KtGePoint3d mid = kSquare[i] + 0.5 * (kSquare[(i + 1) % 4] - kSquare[i]);
            EXPECT_FALSE(drawnNear(bits, stride, background, toDevice * mid));
        }
    }
}
