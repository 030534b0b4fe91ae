// Replays of regen-draw records through a recording world draw.

#include "PvDoRegenDrawRecord.h"

#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtDbObject.h"
#include "KtGiClipBoundary.h"
#include "KtGiDrawable.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoRecordTestSupport.h"
#include "PvGiTestDrawables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A transient drawable that, asked to draw, draws horizontal lines from (10, 10 + i) to
/// (20, 10 + i) through the world draw's geometry.
class RegenTestDrawable : public PvGiTransientTestDrawable
{
public:
    std::uint32_t setAttributes(KtGiDrawableTraits *) override
    {
        ++attributeCalls;
        return attributes;
    }

    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        ++worldDraws;
        for (int i = 0; i < lines; ++i) {
            const KtGePoint3d points[2] = {KtGePoint3d(10, 10.0 + i, 0),
                                           KtGePoint3d(20, 10.0 + i, 0)};
            worldDraw->geometry().polyline(2, points);
        }
        return true;
    }

    std::uint32_t attributes = 0;
    int lines = 2;
    int attributeCalls = 0;
    int worldDraws = 0;
};

/// A display object holding one regen-draw record, replayed in a scene whose world draw
/// regenerates for the scene's view (identity matrices, so records keep world coordinates) and
/// whose context names a database.
struct RegenScene
{
    PvDoTestDrawing drawing;
    PvDoRecordScene scene;
    PvDoLoggingWorldDraw stub;
    PvGiContextImpl &context = *stub.context();
    RegenTestDrawable drawable;
    PvDoComplexDisplayObject object;
    PvDoRegenDrawRecord *record = new PvDoRegenDrawRecord;

    RegenScene()
    {
        context.setDatabase(drawing.db.get());
        stub.setCurrentGsView(&scene.view);
        scene.info.worldDraw = &stub;
        record->setDrawable(&drawable);
        object.addWorldDrawRecord(record);
    }

    void replay() { object.draw(scene.info, nullptr); }

    /// The number of records after the regen-draw record.
    int followers() const
    {
        int n = 0;
        for (PvDoDisplayRecord *r = record->getNext(); r; r = r->getNext())
            ++n;
        return n;
    }
};

KtGeMatrix3d regenTranslation(double x, double y)
{
    KtGeMatrix3d m;
    m.setToTranslation(KtGeVector3d(x, y, 0));
    return m;
}

} // namespace

TEST(PvDoRegenDrawRecord, ReplaysKeepOneCopyOfTheRegeneratedRecords)
{
    RegenScene s;
    s.replay();
    EXPECT_EQ(s.followers(), 3); // a trait record and the two lines
    EXPECT_EQ(s.record->skipCount(), 3u);
    EXPECT_EQ(s.record->getSkipRecord(), s.object.getDisplyRecordTail());
    EXPECT_EQ(s.scene.renderer.outputs().size(), 2u); // drawn once, not again after the move

    s.replay();
    EXPECT_EQ(s.followers(), 3);
    EXPECT_EQ(s.record->skipCount(), 3u);
    EXPECT_EQ(s.scene.renderer.outputs().size(), 4u);
    EXPECT_EQ(s.drawable.worldDraws, 2);
    // The moved records are still the display object's for extents.
    KtGeExtents3d ext;
    EXPECT_TRUE(s.object.calExtents(ext, PvGrMatrix3d()));
    EXPECT_DOUBLE_EQ(ext.minPoint().x, 10.0);
    EXPECT_DOUBLE_EQ(ext.maxPoint().y, 11.0);
}

TEST(PvDoRegenDrawRecord, NoGeometryBitGivesNoRecordsAndNoSkip)
{
    RegenScene s;
    s.replay(); // records of a first replay, which the second must remove
    s.drawable.attributes = 0x10;
    s.stub.ops.clear();
    s.replay();
    EXPECT_EQ(s.followers(), 0);
    EXPECT_EQ(s.record->skipCount(), 0u);
    EXPECT_EQ(s.record->getSkipRecord(), s.record);
    EXPECT_EQ(s.drawable.worldDraws, 1);
    EXPECT_EQ(s.drawable.attributeCalls, 2);
    EXPECT_EQ(s.stub.ops, std::vector<std::string>({"restore"}));
}

TEST(PvDoRegenDrawRecord, PlainReplayLeavesTheStacksAsFound)
{
    RegenScene s;
    EXPECT_FALSE(s.record->draw(s.scene.info)); // no current display object: nothing happens
    EXPECT_TRUE(s.stub.ops.empty());

    s.replay();
    EXPECT_EQ(s.stub.ops, std::vector<std::string>({"pushDo", "popDo", "restore"}));
    EXPECT_TRUE(s.stub.modelIsIdentity());
    EXPECT_TRUE(s.stub.clips.empty());
    EXPECT_EQ(s.stub.getCurrentDisplayObject(), nullptr);
    EXPECT_EQ(s.scene.info.topModelTransform(), nullptr);
    // Extents are not tracked while the drawable replays, and tracking is on again after it.
    EXPECT_TRUE(s.stub.trackExtents());
    EXPECT_FALSE(s.stub.lastExtents().isValidExtents());
    EXPECT_FALSE(s.stub.totalExtents().isValidExtents());
}

TEST(PvDoRegenDrawRecord, ClipsFinalMatrixAndReferenceAreNestedAndUndone)
{
    RegenScene s;
    // A rectangle around everything drawn, so that the records stay whole; the second boundary
    // has no points, which the world draw refuses.
    KtGiClipBoundary first;
    first.m_points.append(KtGePoint2d(-1000, -1000));
    first.m_points.append(KtGePoint2d(1000, 1000));
    first.m_frontClipZ = 2.0;
    KtGiClipBoundary second;
    s.record->setClipBoundaryArray({first, second});
    // Only the first boundary has a transform: the missing entry counts as none.
    s.record->setFinalModelTransMatrixArray({regenTranslation(1, 0)});
    s.record->setFinalModelToWorldMatrix(regenTranslation(0, 7));
    EXPECT_NE(s.record->finalModelToWorld().classBits(), 0u);

    // Replayed inside a shared reference: the renderer and the draw info step out of it.
    const KtGeMatrix3d reference = regenTranslation(3, 0);
    s.scene.info.referenceTransform = PvGrMatrix3d(reference);
    s.scene.renderer.pushModelTransform(reference);
    s.scene.info.pushModelTransform(reference);
    s.replay();

    EXPECT_EQ(s.stub.ops,
              std::vector<std::string>({"pushDo", "pushModel", "pushModel", "pushClip", "pushClip",
                                        "pushModel", "popDo", "popModel", "popModel", "popModel",
                                        "popClip", "popClip", "restore"}));
    ASSERT_EQ(s.stub.pushedModels.size(), 3u);
    EXPECT_TRUE(s.stub.pushedModels[0].isEqualTo(reference));
    EXPECT_TRUE(s.stub.pushedModels[1].isEqualTo(regenTranslation(1, 0)));
    EXPECT_TRUE(s.stub.pushedModels[2].isEqualTo(regenTranslation(0, 7)));
    ASSERT_EQ(s.stub.pushedClips.size(), 2u);
    EXPECT_EQ(s.stub.pushedClips[0].m_points.length(), 2);
    EXPECT_DOUBLE_EQ(s.stub.pushedClips[0].m_frontClipZ, 2.0);
    EXPECT_TRUE(s.stub.modelIsIdentity());
    EXPECT_TRUE(s.stub.clips.empty());

    // The reference is back in force for the records that follow.
    ASSERT_NE(s.scene.info.topModelTransform(), nullptr);
    EXPECT_TRUE(s.scene.info.topModelTransform()->m_matrix.isEqualTo(reference));
    EXPECT_TRUE(s.scene.renderer.getModelTransform().isEqualTo(reference));
    // The fresh records carry the reference, the boundary's and the final transform once, and
    // are replayed outside the reference: the first line starts at (10 + 3 + 1, 10 + 7).
    ASSERT_FALSE(s.scene.renderer.outputs().empty());
    EXPECT_EQ(s.scene.renderer.outputs()[0].points[0].x, 14);
    EXPECT_EQ(s.scene.renderer.outputs()[0].points[0].y, 17);
}

TEST(PvDoRegenDrawRecord, MissingWorldDrawOrViewRemovesTheOldRecordsOnly)
{
    RegenScene s;
    s.replay();
    ASSERT_EQ(s.followers(), 3);
    s.scene.info.worldDraw = nullptr;
    s.replay();
    EXPECT_EQ(s.followers(), 0);
    EXPECT_EQ(s.drawable.worldDraws, 1);

    s.scene.info.worldDraw = &s.stub;
    s.context.setDatabase(nullptr); // neither the context nor the drawable has a database
    s.replay();
    EXPECT_EQ(s.drawable.worldDraws, 1);
    EXPECT_EQ(s.drawable.attributeCalls, 1);
}

TEST(PvDoRegenDrawRecord, CopyCarriesEverythingButLinetypeAndSkip)
{
    RegenScene s;
    s.record->setColor(KtCmEntityColor(0xC3000005u));
    s.record->setLineType(s.drawing.db->continuousLinetype());
    s.record->setLineWeight(25);
    KtGiClipBoundary boundary;
    boundary.m_points.append(KtGePoint2d(1, 2));
    s.record->setClipBoundaryArray({boundary});
    s.record->setFinalModelTransMatrixArray({regenTranslation(4, 0)});
    s.record->setFinalModelToWorldMatrix(regenTranslation(0, 2));
    s.replay();
    ASSERT_EQ(s.record->skipCount(), 3u);

    std::unique_ptr<PvDoDisplayRecord> copied(s.record->copy());
    auto *copy = dynamic_cast<PvDoRegenDrawRecord *>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->color(), s.record->color());
    EXPECT_EQ(copy->lineWeight(), 25);
    EXPECT_TRUE(copy->lineType().isNull());
    EXPECT_EQ(copy->transientDrawable(), &s.drawable);
    EXPECT_EQ(copy->finalModelToWorld().classBits(), s.record->finalModelToWorld().classBits());
    EXPECT_EQ(copy->clipBoundaryCount(), 1u);
    EXPECT_EQ(copy->skipCount(), 0u);
    EXPECT_EQ(copy->getNext(), nullptr);
}

// The record used to keep the entity by pointer, which dangled once the entity was closed or
// erased: it now reopens the entity by id for each replay and closes it again.
TEST(PvDoRegenDrawRecord, DatabaseDrawableIsReopenedByIdAndClosedAgain)
{
    RegenScene s;
    const KtDbObjectId id = s.drawing.addLine(KtGePoint3d(2, 3, 0), KtGePoint3d(8, 9, 0));
    KtDbObject *line = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(line, id, KtDb::kForRead, false), Tavo::eOk);
    s.record->setDrawable(line);
    ASSERT_EQ(line->close(), Tavo::eOk);
    EXPECT_EQ(s.record->drawableId(), id);
    EXPECT_EQ(s.record->transientDrawable(), nullptr);

    s.replay();
    KtGeExtents3d drawn;
    ASSERT_EQ(s.followers(), 2); // its trait and its line
    EXPECT_TRUE(s.object.calExtents(drawn, PvGrMatrix3d()));
    EXPECT_DOUBLE_EQ(drawn.minPoint().x, 2.0);
    EXPECT_DOUBLE_EQ(drawn.maxPoint().y, 9.0);
    EXPECT_NE(std::find(s.stub.ops.begin(), s.stub.ops.end(), "pushDo"), s.stub.ops.end());

    // Closed after the replay: it opens for write, and is erased.
    ASSERT_EQ(ktdbOpenKtDbObject(line, id, KtDb::kForWrite, false), Tavo::eOk);
    ASSERT_EQ(line->erase(true), Tavo::eOk);
    ASSERT_EQ(line->close(), Tavo::eOk);

    s.stub.ops.clear();
    s.scene.info.currentDisplayObject = &s.object;
    EXPECT_FALSE(s.record->draw(s.scene.info));
    s.scene.info.currentDisplayObject = nullptr;
    s.replay();
    EXPECT_TRUE(s.stub.ops.empty());
}
