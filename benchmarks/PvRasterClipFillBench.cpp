// Scan lines of a raster image clipped by a 1,000-vertex polygon against those of the same
// image unclipped (a plain fill): a 1000 × 1000 PNG delivered whole, one device pixel per
// picture pixel, through the image entity's getScanLines. The clipped fill walks every edge of
// the polygon on each row; the ratio of the two is the price of the clip.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRasterImage.h"
#include "KtDbRasterImageDef.h"
#include "KtGiScanLines.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvRasterBenchPicture.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cpl_error.h>
#include <cstdint>
#include <cstdlib>
#include <gdal.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace PvRasterClipBench {

constexpr int kSide = 1000;
constexpr int kPolygonVertices = 1000;

/// The PNG, written once into the temporary folder.
const std::string &picturePath()
{
    static const std::string path = [] {
        const std::string file = pvRasterBenchWritePng("pvrasterclip", kSide, kSide);
        std::atexit([] { (void)::unlink(picturePath().c_str()); });
        return file;
    }();
    return path;
}

/// A drawing with the picture's definition loaded and two images of it, one clipped by a star
/// of kPolygonVertices vertices (closed) that reaches nearly to the picture's edges.
struct ClipDrawing
{
    ClipDrawing()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        pvRasterBenchBindDecoder();
        db = std::make_unique<KtDbDatabase>(true, true);
        KtDbObjectId dictId;
        (void)KtDbRasterImageDef::createImageDictionary(db.get(), dictId);
        KtDbObject *object = nullptr;
        (void)ktdbOpenKtDbObject(object, dictId, KtDb::kForWrite);
        auto *def = new KtDbRasterImageDef;
        (void)KtDbDictionary::cast(object)->setAt(L"bench", def, defId);
        // The search asks the image dictionary's reactors, so the dictionary must not stay open.
        (void)object->close();
        (void)def->setSourceFileName(pvUtf8ToWide(picturePath().c_str()).c_str());
        loaded = def->load() == Tavo::eOk;
        (void)def->close();
        plain = addImage(nullptr);
        KtArray<KtGePoint2d> star(0, kPolygonVertices + 1);
        const double centre = (kSide - 1) / 2.0;
        for (int i = 0; i < kPolygonVertices; ++i) {
            const double angle = 2.0 * M_PI * i / kPolygonVertices;
            const double radius = centre * (i % 2 == 0 ? 0.98 : 0.8);
            star.append(KtGePoint2d(centre + radius * std::cos(angle),
                                    centre + radius * std::sin(angle)));
        }
        star.append(star[0]);
        clipped = addImage(&star);
    }

    KtDbObjectId addImage(const KtArray<KtGePoint2d> *clip)
    {
        auto *image = new KtDbRasterImage;
        (void)image->setImageDefId(defId);
        (void)image->setOrientation(KtGePoint3d(0, 0, 0), KtGeVector3d(kSide, 0, 0),
                                    KtGeVector3d(0, kSide, 0));
        if (clip)
            (void)image->setClipBoundary(KtDbRasterImage::kPoly, *clip);
        KtDbBlockTable *table = nullptr;
        KtDbBlockTableRecord *space = nullptr;
        KtDbObjectId id;
        if (db->getBlockTable(table, KtDb::kForRead) == Tavo::eOk) {
            if (table->getAt(L"*Model_Space", space, KtDb::kForWrite, false) == Tavo::eOk) {
                (void)space->appendKtDbEntity(id, image);
                (void)space->close();
            }
            (void)table->close();
        }
        if (id.isNull())
            delete image;
        else
            (void)image->close();
        return id;
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDbObjectId defId;
    KtDbObjectId plain;
    KtDbObjectId clipped;
    bool loaded = false;
};

ClipDrawing &drawing()
{
    static ClipDrawing instance;
    return instance;
}

KtGiRequestScanLines request()
{
    KtGiRequestScanLines r;
    r.m_pixelMaxX = kSide - 1;
    r.m_pixelMaxY = kSide - 1;
    r.m_upperRight.set(kSide - 1, kSide - 1);
    r.m_imageOrient = 4;
    r.m_lowerLeftDc[1] = kSide;
    r.m_lowerRightDc[0] = kSide;
    r.m_lowerRightDc[1] = kSide;
    return r;
}

void runScanLines(benchmark::State &state, KtDbObjectId id)
{
    if (!drawing().loaded || id.isNull()) {
        state.SkipWithError("the picture does not load");
        return;
    }
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk) {
        state.SkipWithError("the image does not open");
        return;
    }
    auto *image = KtDbRasterImage::cast(object);
    const KtGiRequestScanLines r = request();
    for (auto _ : state) {
        KtGiSentScanLines *reply = image->getScanLines(r);
        if (!reply->m_pPixelBuffer) {
            (void)image->freeScanLines(reply);
            state.SkipWithError("no scan lines");
            break;
        }
        benchmark::DoNotOptimize(reply->m_pPixelBuffer[kSide * 2000 + 2000]);
        (void)image->freeScanLines(reply);
    }
    (void)object->close();
}

void BM_PlainFill(benchmark::State &state)
{
    runScanLines(state, drawing().plain);
}

BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

void BM_ClippedFillThousandVertexPolygon(benchmark::State &state)
{
    runScanLines(state, drawing().clipped);
}

BENCHMARK(BM_ClippedFillThousandVertexPolygon)->Unit(benchmark::kMillisecond);

} // namespace PvRasterClipBench
