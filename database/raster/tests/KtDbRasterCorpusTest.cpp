// The IMAGE, IMAGEDEF and WIPEOUT records of the corpus's text DXF files load as images,
// definitions and wipeouts and keep their clip boundaries, sizes, source names and options
// through a DXF save.

#include "KtDbRasterImage.h"
#include "KtDbRasterImageDef.h"
#include "KtDbWipeout.h"
#include "KtGiScanLines.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvRasterGdalSupport.h"
#include "PvRasterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

/// What a load and a save keep of an image or a definition, as text.
std::string rasterCorpusValues(const KtDbObject *object)
{
    std::ostringstream out;
    out.precision(12);
    if (const KtDbRasterImage *image = KtDbRasterImage::cast(object)) {
        const KtGeVector2d size = image->imageSize(true);
        // DXF labels the clip by its vertex count: a five-vertex rectangle goes as 71 = 2 and
        // comes back a polygon of the same vertices.
        const int type = image->clipBoundaryType() == KtDbRasterImage::kRect
                                 ? KtDbRasterImage::kPoly
                                 : image->clipBoundaryType();
        out << (KtDbWipeout::cast(object) ? "wipeout " : "image ") << size.x << "x" << size.y
            << " type " << type << " clipped " << image->isClipped() << " inverted "
            << image->isClipInverted();
        for (int bit : {1, 2, 4, 8})
            out << image->isSetDisplayOpt(static_cast<KtDbRasterImage::ImageDisplayOpt>(bit));
        out << " b" << int(image->brightness()) << " c" << int(image->contrast()) << " f"
            << int(image->fade()) << " clip";
        for (const KtGePoint2d &p : image->clipBoundary())
            out << " " << p.x << "," << p.y;
        KtGePoint3d origin;
        KtGeVector3d u, v;
        image->getOrientation(origin, u, v);
        out << " at " << origin.x << "," << origin.y << " def " << !image->imageDefId().isNull();
    } else if (const KtDbRasterImageDef *def = KtDbRasterImageDef::cast(object)) {
        const KtGeVector2d size = def->size();
        out << "def " << pvWideToUtf8(def->sourceFileName()) << " " << size.x << "x" << size.y
            << " units " << def->resolutionUnits();
    }
    return out.str();
}

std::map<std::uint64_t, std::string> rasterCorpusObjects(KtDbDatabase &db, int &images, int &defs,
                                                         int &wipeouts)
{
    std::map<std::uint64_t, std::string> values;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t handle = 1; handle < seed; ++handle) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk || id.isNull()
            || id.isErased())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (KtDbRasterImage::cast(object) || KtDbRasterImageDef::cast(object)) {
            const bool wipeout = KtDbWipeout::cast(object) != nullptr;
            wipeouts += wipeout ? 1 : 0;
            images += KtDbRasterImage::cast(object) && !wipeout ? 1 : 0;
            defs += KtDbRasterImageDef::cast(object) ? 1 : 0;
            values[handle] = rasterCorpusValues(object);
        }
        (void)object->close();
    }
    return values;
}

class KtDbRasterCorpusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        if (!pvDbHasCorpus())
            GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
        ASSERT_TRUE(m_temp.isValid());
    }

    std::string corpus(const std::string &path) const { return pvDbCorpusPath() + "/" + path; }

    PvTempDir m_temp{"pvrastercorpus"};
};

} // namespace

TEST_F(KtDbRasterCorpusTest, ImagesAndDefinitionsKeepTheirValuesThroughADxfSave)
{
    int images = 0;
    int defs = 0;
    int wipeouts = 0;
    (void)pvDbForEachCorpusDxf(
            "AC1012", "AC1027", [&](const std::string &path, const std::string &) {
                KtDbDatabase db(false, true);
                if (db.dxfIn(pvUtf8ToWide(corpus(path).c_str()).c_str()) != Tavo::eOk)
                    return true;
                int fileImages = 0;
                int fileDefs = 0;
                int fileWipeouts = 0;
                const auto before = rasterCorpusObjects(db, fileImages, fileDefs, fileWipeouts);
                if (before.empty())
                    return true;
                images += fileImages;
                defs += fileDefs;
                wipeouts += fileWipeouts;
                SCOPED_TRACE(path);
                const std::string saved = m_temp.path("saved.dxf");
                EXPECT_EQ(db.dxfOut(pvUtf8ToWide(saved.c_str()).c_str(), 16, KtDb::kDwgAC1027),
                          Tavo::eOk);
                KtDbDatabase reread(false, true);
                EXPECT_EQ(reread.dxfIn(pvUtf8ToWide(saved.c_str()).c_str()), Tavo::eOk);
                int againImages = 0;
                int againDefs = 0;
                int againWipeouts = 0;
                EXPECT_EQ(rasterCorpusObjects(reread, againImages, againDefs, againWipeouts),
                          before);
                return !::testing::Test::HasFatalFailure();
            });
    std::printf("IMAGE %d, IMAGEDEF %d, WIPEOUT %d\n", images, defs, wipeouts);
    EXPECT_EQ(images, 103);
    EXPECT_EQ(defs, 19);
    EXPECT_EQ(wipeouts, 15);
}

// Beside the drawing, ".\image2.png" names the picture in the drawing's folder.
TEST_F(KtDbRasterCorpusTest, ADefinitionFindsItsPictureBesideTheDrawing)
{
    PvFakeRasterLibraries libraries;
    const std::string drawing = m_temp.path("images.dxf");
    std::filesystem::copy_file(corpus("dxf/ezdxf/examples_dxf__image__images.dxf"), drawing);
    pvRasterWritePng(m_temp.path("image2.png"), 1000, 700);
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvUtf8ToWide(drawing.c_str()).c_str()), Tavo::eOk);
    int found = 0;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t handle = 1; handle < seed; ++handle) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk || id.isNull())
            continue;
        PvRasterOpen<KtDbRasterImageDef> def(id, KtDb::kForWrite);
        if (!def.get() || std::wstring(def->sourceFileName()) != L".\\image2.png")
            continue;
        ++found;
        ASSERT_NE(def->searchForActivePath(), nullptr);
        EXPECT_EQ(def->load(), Tavo::eOk);
        EXPECT_TRUE(def->size().isEqualTo(KtGeVector2d(1000, 700)));
    }
    EXPECT_EQ(found, 1);
}

// Its wipeouts come as 71 = 1 with two corners: each reads as the closed five-point rectangle
// and hides the area of its four corners.
TEST_F(KtDbRasterCorpusTest, TwoCornerWipeoutsReadAsRectangles)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvUtf8ToWide(corpus("dxf/ezdxf/examples_dxf__wipeout_random.dxf").c_str())
                               .c_str()),
              Tavo::eOk);
    int wipeouts = 0;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t handle = 1; handle < seed; ++handle) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk || id.isNull())
            continue;
        PvRasterOpen<KtDbWipeout> wipeout(id, KtDb::kForRead);
        if (!wipeout.get())
            continue;
        ++wipeouts;
        EXPECT_EQ(wipeout->clipBoundaryType(), KtDbRasterImage::kRect);
        const KtArray<KtGePoint2d> &clip = wipeout->clipBoundary();
        ASSERT_EQ(clip.length(), 5);
        EXPECT_TRUE(clip[0].isEqualTo(clip[4]));
        KtArray<KtGePoint3d> vertices;
        ASSERT_EQ(wipeout->getVertices(vertices), Tavo::eOk);
        EXPECT_EQ(vertices.length(), 5);
    }
    EXPECT_GT(wipeouts, 0);
}

// The same drawing with a real picture of known pixels, read through the image modules.
TEST_F(KtDbRasterCorpusTest, ADefinitionBesideTheDrawingLoadsItsRealPixels)
{
    PvStandInRasterLibraries libraries;
    const std::string drawing = m_temp.path("images.dxf");
    std::filesystem::copy_file(corpus("dxf/ezdxf/examples_dxf__image__images.dxf"), drawing);
    ASSERT_TRUE(pvRasterWriteKnownPng(m_temp.path("image2.png"), 1000, 700));
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvUtf8ToWide(drawing.c_str()).c_str()), Tavo::eOk);
    int found = 0;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t handle = 1; handle < seed; ++handle) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk || id.isNull())
            continue;
        PvRasterOpen<KtDbRasterImageDef> def(id, KtDb::kForWrite);
        if (!def.get() || std::wstring(def->sourceFileName()) != L".\\image2.png")
            continue;
        ++found;
        ASSERT_NE(def->searchForActivePath(), nullptr);
        ASSERT_EQ(def->load(), Tavo::eOk);
        EXPECT_TRUE(def->size().isEqualTo(KtGeVector2d(1000, 700)));
        // Pixels 990 … 999 of rows 690 … 692, one device pixel a picture pixel, top down.
        KtGiRequestScanLines request;
        request.m_pixelMinX = 990;
        request.m_pixelMaxX = 999;
        request.m_pixelMinY = 690;
        request.m_pixelMaxY = 692;
        request.m_lowerLeft.set(990, 690);
        request.m_upperRight.set(999, 692);
        request.m_imageOrient = 4;
        request.m_lowerLeftDc[1] = 700;
        request.m_lowerRightDc[0] = 1000;
        request.m_lowerRightDc[1] = 700;
        std::unique_ptr<KtGiSentScanLines> reply(
                def->makeScanLines(&request, KtGeMatrix2d(), nullptr, false, false, 50, 50, 0));
        ASSERT_TRUE(reply && reply->m_pPixelBuffer);
        EXPECT_EQ(reply->m_status, 0);
        for (long r = 0; r < 3; ++r) {
            for (long c = 0; c < 10; ++c) {
                std::uint32_t value = 0;
                std::memcpy(&value, reply->m_pPixelBuffer + (r * 10 + c) * 4, 4);
                EXPECT_EQ(value, pvRasterKnownPixel(990 + c, 690 + r, false) & 0x00FFFFFFu);
            }
        }
        std::free(reply->m_pPixelBuffer);
        reply->m_pPixelBuffer = nullptr;
    }
    EXPECT_EQ(found, 1);
}
