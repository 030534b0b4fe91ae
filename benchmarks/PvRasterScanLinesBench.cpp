// Scan lines of a 4000 × 3000 PNG delivered at 1920 × 1080 by an image definition (the picture
// decoded once through the image module, then resampled for the request) against GDAL's own
// decimated read of the same file into a 1920 × 1080 buffer.
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRasterImageDef.h"
#include "KtGiScanLines.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvRasterBenchPicture.h"

#include <benchmark/benchmark.h>
#include <cpl_error.h>
#include <cstdint>
#include <cstdlib>
#include <gdal.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace PvRasterBench {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kOutWidth = 1920;
constexpr int kOutHeight = 1080;

/// The PNG, written once into the temporary folder.
const std::string &picturePath()
{
    static const std::string path = [] {
        const std::string file = pvRasterBenchWritePng("pvrasterbench", kWidth, kHeight);
        std::atexit([] { (void)::unlink(picturePath().c_str()); });
        return file;
    }();
    return path;
}

KtGiRequestScanLines request()
{
    KtGiRequestScanLines r;
    r.m_pixelMaxX = kOutWidth - 1;
    r.m_pixelMaxY = kOutHeight - 1;
    r.m_upperRight.set(kOutWidth - 1, kOutHeight - 1);
    r.m_imageOrient = 4;
    r.m_lowerLeftDc[1] = kOutHeight;
    r.m_lowerRightDc[0] = kOutWidth;
    r.m_lowerRightDc[1] = kOutHeight;
    return r;
}

void BM_DefinitionScanLines(benchmark::State &state)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    pvRasterBenchBindDecoder();
    KtDbDatabase db(true, true);
    KtDbObjectId dictId;
    (void)KtDbRasterImageDef::createImageDictionary(&db, dictId);
    KtDbObject *object = nullptr;
    (void)ktdbOpenKtDbObject(object, dictId, KtDb::kForWrite);
    auto *def = new KtDbRasterImageDef;
    KtDbObjectId id;
    (void)KtDbDictionary::cast(object)->setAt(L"bench", def, id);
    // The search asks the image dictionary's reactors, so the dictionary must not stay open.
    (void)object->close();
    (void)def->setSourceFileName(pvUtf8ToWide(picturePath().c_str()).c_str());
    if (def->load() != Tavo::eOk) {
        state.SkipWithError(("the picture does not load: "
                             + pvWideToUtf8(def->activeFileName() ? def->activeFileName() : L"-"))
                                    .c_str());
        return;
    }
    const KtGiRequestScanLines r = request();
    for (auto _ : state) {
        KtGiSentScanLines *reply =
                def->makeScanLines(&r, KtGeMatrix2d(), nullptr, false, false, 50, 50, 0);
        if (!reply || !reply->m_pPixelBuffer) {
            state.SkipWithError("no scan lines");
            break;
        }
        benchmark::DoNotOptimize(reply->m_pPixelBuffer[1000]);
        std::free(reply->m_pPixelBuffer);
        delete reply;
    }
    (void)def->close();
}

BENCHMARK(BM_DefinitionScanLines)->Unit(benchmark::kMillisecond);

void BM_GdalDecimatedRead(benchmark::State &state)
{
    GDALAllRegister();
    GDALDatasetH ds = GDALOpen(picturePath().c_str(), GA_ReadOnly);
    if (!ds) {
        state.SkipWithError("the picture does not open");
        return;
    }
    std::vector<std::uint8_t> buffer(std::size_t(kOutWidth) * kOutHeight * 4);
    int bands[3] = {1, 2, 3};
    for (auto _ : state) {
        // Interleaved 4 bytes a pixel, as the scan lines are.
        (void)GDALDatasetRasterIO(ds, GF_Read, 0, 0, kWidth, kHeight, buffer.data(), kOutWidth,
                                  kOutHeight, GDT_Byte, 3, bands, 4, 4 * kOutWidth, 1);
        benchmark::DoNotOptimize(buffer[1000]);
    }
    GDALClose(ds);
}

BENCHMARK(BM_GdalDecimatedRead)->Unit(benchmark::kMillisecond);

} // namespace PvRasterBench
