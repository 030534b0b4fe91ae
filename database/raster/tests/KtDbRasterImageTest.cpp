// The raster image entity: defaults, placement, clip boundary, display settings, grips, snaps
// and the reactor that ties an image to its definition.

#include "KtDbRasterImage.h"

#include "KtDbBlockReference.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbRasterImageImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "PvRasterTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Lets the case tables write a boundary in place; an empty list gives an empty array.
KtArray<KtGePoint2d> rasterPoints(std::initializer_list<KtGePoint2d> points)
{
    KtArray<KtGePoint2d> array(0, 8);
    for (const KtGePoint2d &p : points)
        array.append(p);
    return array;
}

// Tests of the image alone use one on the stack, without a database. Those about its link to a
// definition build a drawing, because the reactor that makes the link comes with adding the image
// there.
class KtDbRasterImageTest : public ::testing::Test
{
protected:
    void SetUp() override { pvEntityStartRuntime(); }
};

} // namespace

TEST_F(KtDbRasterImageTest, ANewImageHasTheDefaults)
{
    KtDbRasterImage image;
    // Without a definition the picture counts as one pixel by one.
    EXPECT_TRUE(image.imageSize(true).isEqualTo(KtGeVector2d(1, 1)));
    // The options are tested by their bit values: 1, 2 and 4 are on from the start, and
    // transparency is not.
    for (int bit : {1, 2, 4})
        EXPECT_TRUE(image.isSetDisplayOpt(static_cast<KtDbRasterImage::ImageDisplayOpt>(bit)));
    EXPECT_FALSE(image.isSetDisplayOpt(KtDbRasterImage::kTransparent));
    EXPECT_EQ(image.brightness(), 50);
    EXPECT_EQ(image.contrast(), 50);
    EXPECT_EQ(image.fade(), 0);
    EXPECT_FALSE(image.isClipped());
    EXPECT_TRUE(image.clipBoundary().isEmpty());
    EXPECT_FALSE(image.castShadows());
    KtArray<KtGePoint3d> vertices;
    EXPECT_EQ(image.getVertices(vertices), Tavo::eOk);
    // Until it is placed the image has no extent, yet the frame keeps its full form of four
    // corners and the first repeated, here all on the origin.
    ASSERT_EQ(vertices.length(), 5);
    for (const KtGePoint3d &p : vertices)
        EXPECT_TRUE(p.isEqualTo(KtGePoint3d::kOrigin));
    GUID id{};
    EXPECT_EQ(image.getClassID(&id), Tavo::eOk);
    // Only the first field of the class id is compared.
    EXPECT_EQ(id.Data1, 0x3132434Fu);
}

TEST_F(KtDbRasterImageTest, ClipBoundariesAreCheckedBeforeTheyAreStored)
{
    const KtGePoint2d a(0, 0), b(10, 0), c(10, 10), d(0, 10);

    struct Case
    {
        const char *name;
        KtDbRasterImage::ClipBoundaryType type;
        KtArray<KtGePoint2d> points;
        Tavo::ErrorStatus expected;
        int stored;
    };

    // A boundary has to end on its first point: a, b, c is refused and a, b, c, a accepted. The
    // same rule turns down the rectangle a, b, c, d, and an empty list has no first point at all.
    const Case cases[] = {
            {"rectangle of four points", KtDbRasterImage::kRect, rasterPoints({a, b, c, d}),
             Tavo::eInvalidInput, 0},
            {"open polygon", KtDbRasterImage::kPoly, rasterPoints({a, b, c}), Tavo::eInvalidInput,
             0},
            {"no points", KtDbRasterImage::kPoly, rasterPoints({}), Tavo::eInvalidInput, 0},
            {"closed triangle", KtDbRasterImage::kPoly, rasterPoints({a, b, c, a}), Tavo::eOk, 4},
            {"closed points of type 0", KtDbRasterImage::kInvalid, rasterPoints({a, b, c, a}),
             Tavo::eOk, 4},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // A new image per case, so that a stored length of 0 shows that a refused boundary left
        // nothing behind.
        KtDbRasterImage image;
        EXPECT_EQ(image.setClipBoundary(test.type, test.points), test.expected);
        EXPECT_EQ(image.clipBoundary().length(), test.stored);
        // Storing a boundary also switches clipping on; a refused one leaves it off.
        EXPECT_EQ(image.isClipped(), test.expected == Tavo::eOk);
        if (test.expected == Tavo::eOk)
            EXPECT_EQ(image.clipBoundaryType(), test.type);
    }
}

TEST_F(KtDbRasterImageTest, BrightnessContrastAndFadeStayWithin100)
{
    KtDbRasterImage image;
    EXPECT_EQ(image.setBrightness(100), Tavo::eOk);
    EXPECT_EQ(image.setBrightness(101), Tavo::eInvalidInput);
    // Where char is signed this is 200 - 256 = -56, and elsewhere 200. Both lie outside 0 to 100,
    // so the result does not depend on the platform; the same goes for -1 below.
    EXPECT_EQ(image.setBrightness(static_cast<char>(200)), Tavo::eInvalidInput);
    // Still the value of the one accepted call, as the two refused ones changed nothing.
    EXPECT_EQ(image.brightness(), 100);
    EXPECT_EQ(image.setContrast(static_cast<char>(-1)), Tavo::eInvalidInput);
    EXPECT_EQ(image.setFade(101), Tavo::eInvalidInput);
    // Contrast and fade were only ever given refused values here and keep their defaults.
    EXPECT_EQ(image.contrast(), 50);
    EXPECT_EQ(image.fade(), 0);
}

// A 100 × 50 image at the origin: dragging grip 2 scales it uniformly about the opposite corner
// and never mirrors it.
TEST_F(KtDbRasterImageTest, AFrameGripScalesTheImageUniformlyWithoutMirroring)
{
    struct Case
    {
        const char *name;
        KtGePoint3d target;
        double width;
        double height;
    };

    // The expected sizes fit a factor of the larger of |x| / 100 and |y| / 50, measured from the
    // fixed corner at the origin. (300,60) gives 3 against 1.2, so 300 × 150; (-100,100) gives 1
    // against 2, so 200 × 100. Taking absolute values is what rules out a mirror image. At (0,0)
    // the factor would be 0, and the image keeps its size.
    const Case cases[] = {
            {"outwards", KtGePoint3d(300, 60, 0), 300, 150},
            {"across the fixed corner", KtGePoint3d(-100, 100, 0), 200, 100},
            {"the same distance inside", KtGePoint3d(100, 100, 0), 200, 100},
            {"onto the fixed corner", KtGePoint3d(0, 0, 0), 100, 50},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        KtDbRasterImage image;
        ASSERT_TRUE(image.setOrientation(KtGePoint3d(0, 0, 0), KtGeVector3d(100, 0, 0),
                                         KtGeVector3d(0, 50, 0)));
        KtArray<KtGePoint3d> grips;
        KtArray<int> modes, ids;
        ASSERT_EQ(image.getGripPoints(grips, modes, ids), Tavo::eOk);
        ASSERT_EQ(grips.length(), 4);
        // Grip 2 is the upper right corner; the one opposite, which stays fixed, is the insertion
        // point.
        EXPECT_TRUE(grips[2].isEqualTo(KtGePoint3d(100, 50, 0)));
        KtArray<int> index;
        index.append(2);
        // The call takes an offset and not a target: for "outwards" it is (300,60) - (100,50) =
        // (200,10).
        EXPECT_EQ(image.moveGripPointsAt(index, test.target - grips[2]), Tavo::eOk);
        KtGePoint3d origin;
        KtGeVector3d u, v;
        image.getOrientation(origin, u, v);
        EXPECT_TRUE(origin.isEqualTo(KtGePoint3d(0, 0, 0)));
        EXPECT_TRUE(u.isEqualTo(KtGeVector3d(test.width, 0, 0))) << u.x;
        EXPECT_TRUE(v.isEqualTo(KtGeVector3d(0, test.height, 0))) << v.y;
    }
    KtDbRasterImage image;
    // An empty list of grips is refused rather than taken as nothing to move.
    KtArray<int> none;
    EXPECT_EQ(image.moveGripPointsAt(none, KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
}

TEST_F(KtDbRasterImageTest, SnapsAreTheCornersMidpointsCentreAndInsertionPoint)
{
    KtDbRasterImage image;
    ASSERT_TRUE(image.setOrientation(KtGePoint3d(0, 0, 0), KtGeVector3d(100, 0, 0),
                                     KtGeVector3d(0, 50, 0)));
    const KtGeMatrix3d view;
    // The modes are passed as plain numbers: 1 asks for the corners, 2 for the midpoints, 3 for
    // the centre and 7 for the insertion point.
    auto snaps = [&](int mode) {
        KtArray<KtGePoint3d> points;
        EXPECT_EQ(image.getOsnapPoints(static_cast<KtDb::OsnapMode>(mode), 0, KtGePoint3d(),
                                       KtGePoint3d(), view, points),
                  Tavo::eOk);
        return points;
    };
    EXPECT_EQ(snaps(1).length(), 4);
    const KtArray<KtGePoint3d> mid = snaps(2);
    ASSERT_EQ(mid.length(), 4);
    // The midpoints follow the order of the edges, from the bottom edge first to the left edge
    // last.
    EXPECT_TRUE(mid[0].isEqualTo(KtGePoint3d(50, 0, 0)));
    EXPECT_TRUE(mid[3].isEqualTo(KtGePoint3d(0, 25, 0)));
    const KtArray<KtGePoint3d> centre = snaps(3);
    // With w = h = 1 the point is (0.5,0.5). Pixel coordinates start half a pixel before the first
    // centre, so x is (0.5 + 0.5) × 100 = 100, and y, which runs downwards, is (0.5 - 0.5) × 50 =
    // 0.
    ASSERT_EQ(centre.length(), 1);
    // The centre of pixel point (w / 2, h / 2) of a one-pixel picture: (100, 0) in the model.
    EXPECT_TRUE(centre[0].isEqualTo(KtGePoint3d(100, 0, 0)));
    EXPECT_TRUE(snaps(7)[0].isEqualTo(KtGePoint3d::kOrigin));
    // A mode the image has no point for still returns eOk, with an empty list.
    EXPECT_EQ(snaps(5).length(), 0);
}

TEST_F(KtDbRasterImageTest, ThePixelToModelTransformPlacesPixelCentres)
{
    KtDbRasterImage image;
    auto *imp = static_cast<RasterImageImp *>(KtDbSystemInternals::getImpObject(&image));
    // Sets the picture size on the implementation object, since this image has no definition to
    // take it from. Ten by five pixels on a frame of 10 × 5 makes a pixel one unit, so the offsets
    // below can be read off directly.
    imp->setImageSize(KtGeVector2d(10, 5));
    ASSERT_TRUE(image.setOrientation(KtGePoint3d(1, 2, 0), KtGeVector3d(10, 0, 0),
                                     KtGeVector3d(0, 5, 0)));
    KtGeMatrix3d xform;
    EXPECT_EQ(image.getPixelToModelTransform(xform), Tavo::eOk);
    // Pixel point (−0.5, h − 0.5) is the insertion point, (w − 0.5, −0.5) the upper right.
    EXPECT_TRUE(KtGePoint3d(-0.5, 4.5, 0).transformBy(xform).isEqualTo(KtGePoint3d(1, 2, 0)));
    // x is 1 + 9.5 + 0.5 = 11. Pixel rows run downwards, so y is 2 + (4.5 + 0.5) = 7.
    EXPECT_TRUE(KtGePoint3d(9.5, -0.5, 0).transformBy(xform).isEqualTo(KtGePoint3d(11, 7, 0)));
}

// The definition's erasure takes its images with it; switched off, nothing happens.
TEST_F(KtDbRasterImageTest, ErasingADefinitionErasesItsImages)
{
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        KtDbDatabase db(true, true);
        const KtDbObjectId def = pvRasterAddDefinition(db, L"pic", nullptr);
        const KtDbObjectId image =
                pvRasterAddImage(db, def, KtGeVector3d(1024, 0, 0), KtGeVector3d(0, 768, 0));
        ASSERT_FALSE(image.isNull());
        {
            PvRasterOpen<KtDbRasterImage> opened(image, KtDb::kForRead);
            ASSERT_TRUE(opened.get());
            // Adding the image to the drawing has already given it its reactor, and the definition
            // counts it as one entity. Without that link the erasure below would have nothing to
            // travel along.
            EXPECT_FALSE(opened->reactorId().isNull());
            PvRasterOpen<KtDbRasterImageDef> definition(def, KtDb::kForRead);
            EXPECT_EQ(definition->entityCount(), 1);
        }
        // The switch is static and holds for the whole process, not for one image.
        KtDbRasterImageDefReactor::setEnable(enabled);
        {
            PvRasterOpen<KtDbRasterImageDef> definition(def, KtDb::kForWrite);
            // EXPECT and not ASSERT, so that a failure cannot skip the line that switches the
            // reactors on again for the tests that follow.
            EXPECT_EQ(definition->erase(true), Tavo::eOk);
        }
        KtDbRasterImageDefReactor::setEnable(true);
        EXPECT_EQ(image.isErased(), enabled);
    }
}

// A definition whose size changes resets the clip boundary of its model-space image.
TEST_F(KtDbRasterImageTest, AChangedDefinitionResetsTheClipOfItsImage)
{
    // Declared before the drawing, so it is destroyed after it and is in place whenever the
    // definition loads a picture.
    PvFakeRasterLibraries libraries;
    PvTempDir temp("pvraster");
    const std::string png = temp.path("a.png");
    pvRasterWritePng(png, 640, 480);
    KtDbDatabase db(true, true);
    // Without a file name the definition has its default size of 1024 × 768, which differs from
    // the 640 × 480 of the PNG and so makes the change visible.
    const KtDbObjectId def = pvRasterAddDefinition(db, L"pic", nullptr);
    const KtDbObjectId image =
            pvRasterAddImage(db, def, KtGeVector3d(1024, 0, 0), KtGeVector3d(0, 768, 0));
    {
        PvRasterOpen<KtDbRasterImage> opened(image, KtDb::kForRead);
        EXPECT_TRUE(opened->imageSize(true).isEqualTo(KtGeVector2d(1024, 768)));
        // A full clip reaches half a pixel beyond the outer pixel centres, from -0.5 to w - 0.5:
        // 1024 - 0.5 = 1023.5 and 768 - 0.5 = 767.5.
        EXPECT_TRUE(opened->clipBoundary()[2].isEqualTo(KtGePoint2d(1023.5, 767.5)));
    }
    {
        PvRasterOpen<KtDbRasterImageDef> definition(def, KtDb::kForWrite);
        EXPECT_EQ(definition->setActiveFileName(pvUtf8ToWide(png.c_str()).c_str()), Tavo::eOk);
        EXPECT_TRUE(definition->size().isEqualTo(KtGeVector2d(640, 480)));
        // The new file changes only the definition; this call passes the change on to the images.
        definition->updateEntities();
    }
    PvRasterOpen<KtDbRasterImage> opened(image, KtDb::kForRead);
    ASSERT_EQ(opened->clipBoundary().length(), 5);
    // The clip is that of the new picture; the stored size follows on the next query.
    KtArray<KtGePoint3d> vertices;
    // Called for its effect on the stored size, so it has to come before imageSize; the vertices
    // themselves are not looked at.
    EXPECT_EQ(opened->getVertices(vertices), Tavo::eOk);
    EXPECT_TRUE(opened->imageSize(true).isEqualTo(KtGeVector2d(640, 480)));
    // Again half a pixel beyond the last centre: 640 - 0.5 = 639.5 and 480 - 0.5 = 479.5.
    EXPECT_TRUE(opened->clipBoundary()[2].isEqualTo(KtGePoint2d(639.5, 479.5)));
}

namespace {

/// Records the objects a drawing hears of as closed after a write.
struct PvRasterWrittenObjects : public KtDbDatabaseReactor
{
    void objectModified(const KtDbDatabase *, const KtDbObject *object) override
    {
        // Keeps the id and not the pointer, so the list stays usable after the objects are closed.
        ids.append(object->objectId());
    }

    KtDbObjectIdArray ids;
};

} // namespace

// A changed definition whose image lies in a block definition redraws the references of that
// block; the image itself keeps its clip.
TEST_F(KtDbRasterImageTest, AChangedDefinitionRedrawsTheReferencesOfItsBlock)
{
    KtDbDatabase db(true, true);
    const KtDbObjectId def = pvRasterAddDefinition(db, L"pic", nullptr);
    KtDbObjectId blockId;
    KtDbObjectId image;
    {
        // The block is made by hand because the image has to lie in it and not in model space,
        // where the helper for adding images is used elsewhere.
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *block = new KtDbBlockTableRecord;
        ASSERT_EQ(block->setName(L"framed"), Tavo::eOk);
        // Adding the block to the table gives it its id, which the references below are made with.
        ASSERT_EQ(table->add(blockId, block), Tavo::eOk);
        (void)table->close();
        auto *picture = new KtDbRasterImage;
        (void)picture->setImageDefId(def);
        (void)picture->setOrientation(KtGePoint3d(0, 0, 0), KtGeVector3d(1024, 0, 0),
                                      KtGeVector3d(0, 768, 0));
        // The image gets its id on entering the block. The picture and the block are closed
        // afterwards, since an object left open for write could not be opened for read later in
        // the test.
        ASSERT_EQ(block->appendKtDbEntity(image, picture), Tavo::eOk);
        (void)picture->close();
        (void)block->close();
    }
    KtDbObjectIdArray references;
    // Two references, so that redrawing only the first one found would fail the test.
    for (double x : {0.0, 2000.0})
        references.append(
                pvRasterAddToModelSpace(db, new KtDbBlockReference(KtGePoint3d(x, 0, 0), blockId)));
    ASSERT_FALSE(references[0].isNull());
    ASSERT_FALSE(references[1].isNull());

    PvRasterWrittenObjects written;
    // Added only now, so that the writes made while building the drawing are not recorded.
    db.addReactor(&written);
    {
        PvRasterOpen<KtDbRasterImageDef> definition(def, KtDb::kForRead);
        ASSERT_EQ(definition->entityCount(), 1);
        // Called directly, without a change of file: the size is the same, and only the notice to
        // the references is under test.
        definition->updateEntities();
    }
    // The drawing is given a plain pointer to written, which is destroyed before db, so the
    // reactor has to be taken out first.
    db.removeReactor(&written);
    // Other objects may be in the list as well; only the presence of both references matters.
    for (const KtDbObjectId &reference : references)
        EXPECT_TRUE(written.ids.contains(reference));
    PvRasterOpen<KtDbRasterImage> opened(image, KtDb::kForRead);
    // The clip is still the full 1024 × 768 picture, ending half a pixel beyond the last centres.
    ASSERT_EQ(opened->clipBoundary().length(), 5);
    EXPECT_TRUE(opened->clipBoundary()[2].isEqualTo(KtGePoint2d(1023.5, 767.5)));
}
