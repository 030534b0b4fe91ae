#pragma once

// Fuzz driver of geometry filing: the DWG, generic and DXF readers of every filed type over the
// input bytes, in an order the first bytes choose, until the data runs out.

#include "KtDbDatabase.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtGeAugPolyline3d.h"
#include "KtGeBoundBlock2d.h"
#include "KtGeBoundBlock3d.h"
#include "KtGeBoundedPlane.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeCubicSplineCurve2d.h"
#include "KtGeCubicSplineCurve3d.h"
#include "KtGeDwgIO.h"
#include "KtGeDxfIO.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeFileIO.h"
#include "KtGeFiler.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeLine2d.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePlane.h"
#include "KtGePolyline2d.h"
#include "KtGePolyline3d.h"
#include "KtGePosition2d.h"
#include "KtGePosition3d.h"
#include "KtGeRay2d.h"
#include "KtGeRay3d.h"
#include "KtGeScale2d.h"
#include "KtGeScale3d.h"
#include "KtGeTol.h"
#include "KtRxModuleGlobal.h"
#include "PvDwgStream.h"
#include "PvDwgStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

namespace PvDbGeometryFilingFuzz {

#define PV_GEO_FUZZ_COUNT(T) +1
constexpr int kTypes = 0 KTGE_FILED_TYPES(PV_GEO_FUZZ_COUNT);
#undef PV_GEO_FUZZ_COUNT

/// Reads a fresh value of the n-th filed type with read.
template <class Read> Tavo::ErrorStatus readNth(int n, Read read)
{
    int i = 0;
#define PV_GEO_FUZZ_READ(T)                                                                        \
    if (i++ == n) {                                                                                \
        T value;                                                                                   \
        return read(value);                                                                        \
    }
    KTGE_FILED_TYPES(PV_GEO_FUZZ_READ)
#undef PV_GEO_FUZZ_READ
    return Tavo::eOk;
}

/// What the reader of the n-th type may answer: the first four (points and vectors) hand on
/// the filer's own status, the others eOk or eMakeMeProxy only.
inline bool isReaderStatus(int n, Tavo::ErrorStatus es)
{
    return n < 4 || es == Tavo::eOk || es == Tavo::eMakeMeProxy;
}

/// A memory filer of the copy kind at the current version.
class MemoryFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    int filerType() const override { return KtDb::kCopyFiler; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = KtDb::kDwgAC1027;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }
};

} // namespace PvDbGeometryFilingFuzz

/// Byte 0 picks the form (DWG bit stream, in-memory DWG filer, generic path over that filer, or
/// DXF text after a fixed header), byte 1 the number of selector bytes (1..8) that follow; the
/// rest is the data. The selectors repeat, each naming the type to read next, for at most 64
/// reads. Answers 0, or 1 when a reader answered a status other than eOk or eMakeMeProxy.
inline int pvFuzzDbGeometryFiling(const std::uint8_t *data, std::size_t size)
{
    using namespace PvDbGeometryFilingFuzz;
    if (size < 3)
        return 0;
    const int form = data[0] % 4;
    const std::size_t nSel = std::min<std::size_t>(1 + data[1] % 8, size - 2);
    const std::uint8_t *sel = data + 2;
    const std::uint8_t *bytes = sel + nSel;
    const std::size_t nBytes = std::min<std::size_t>(size - 2 - nSel, 1u << 20);
    constexpr int kSteps = 64;
    int bad = 0;

    if (form == 0) {
        // A bit fetched past the buffer is refused by the buffer with an exception that the
        // object loader catches: the expected end of a run.
        PvFlatMemBuf buf;
        buf.open(bytes, static_cast<std::uint32_t>(nBytes), 0);
        PvDwgStreamFiler filer;
        filer.openR(&buf);
        try {
            for (int step = 0; step < kSteps && filer.stream()->bitsLeft() > 0; ++step) {
                const int type = sel[step % nSel] % kTypes;
                const Tavo::ErrorStatus es = readNth(
                        type, [&](auto &value) { return KtGeDwgIO::inFields(&filer, value); });
                bad += !isReaderStatus(type, es);
            }
        } catch (const PvException &) {
        }
        return bad ? 1 : 0;
    }
    if (form == 1 || form == 2) {
        MemoryFiler filer;
        if (nBytes > 0)
            (void)filer.writeBytes(bytes, static_cast<unsigned int>(nBytes));
        filer.resetFilerStatus();
        (void)filer.buffer().setPosition(0);
        KtGeDwgFilerLink link(&filer);
        for (int step = 0; step < kSteps && filer.filerStatus() == Tavo::eOk; ++step) {
            const int type = sel[step % nSel] % kTypes;
            const Tavo::ErrorStatus es = readNth(type, [&](auto &value) {
                return form == 1 ? KtGeDwgIO::inFields(&filer, value)
                                 : KtGeFileIO::inFields(&link, value, KtGeLibVersion());
            });
            bad += !isReaderStatus(type, es);
        }
        return bad ? 1 : 0;
    }

    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    const std::string text = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n"
                                         "9\n$HANDSEED\n5\nFFFF\n0\nENDSEC\n")
                             + std::string(reinterpret_cast<const char *>(bytes), nBytes);
    KtDbDxfInputStreamImp stream;
    stream.openBytes(text.data(), text.size());
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return 0;
    KtDbDatabase db(false, true);
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    // Past the header section; the data's groups follow it.
    while (filer.readResBuf(&rb) == Tavo::eOk
           && !(rb.restype == 0 && rb.resval.rstring
                && std::wcscmp(rb.resval.rstring, L"ENDSEC") == 0)) {
    }
    for (int step = 0; step < kSteps && filer.filerStatus() == Tavo::eOk; ++step) {
        const int type = sel[step % nSel] % kTypes;
        const Tavo::ErrorStatus es =
                readNth(type, [&](auto &value) { return KtGeDxfIO::inFields(&filer, value); });
        bad += !isReaderStatus(type, es);
    }
    return bad ? 1 : 0;
}
