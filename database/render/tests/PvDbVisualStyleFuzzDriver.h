#pragma once

// Fuzz driver of visual style input. The first byte picks the form of the rest: bit 0 set, a DXF
// file whose VISUALSTYLE objects are read by a visual style; bit 0 clear, the DWG fields of one
// visual style read by the file filer in the version that bits 1-2 pick (2004, 2007, 2010,
// 2013). Every style read is composed as after a load and written back to DXF and DWG in every
// generation.

#include "KtDbImpVisualStyle.h"
#include "KtDbVisualStyle.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbVisualStyleFuzz {

constexpr KtDb::KtDbDwgVersion kVersions[] = {KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024,
                                              KtDb::kDwgAC1027};

inline void exercise(KtDbDatabase &db, KtDbVisualStyle *style, KtDb::KtDbDwgVersion version)
{
    KtDbImpVisualStyle *imp = KtDbImpVisualStyle::of(style);
    (void)imp->composeForLoad(style, 0, version);
    for (KtDb::KtDbDwgVersion out : kVersions) {
        PvDbDxfSinkFiler sink(out);
        (void)style->dxfOutFields(&sink);
    }
    PvDbObjectFuzz::writeDwg(
            db, {KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027},
            [&](KtDbDwgFiler *filer) { (void)style->dwgOutFields(filer); });
    (void)style->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    const KtDb::KtDbDwgVersion version = kVersions[(form >> 1) & 3];
    (void)PvDbObjectFuzz::addAndRead(db, new KtDbVisualStyle, [&](KtDbObject *object) {
        auto *style = static_cast<KtDbVisualStyle *>(object);
        PvDbObjectFuzz::readDwgBytes(db, version, data, size,
                                     [&](KtDbDwgFiler *filer) { (void)style->dwgInFields(filer); });
        exercise(db, style, version);
    });
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *name) {
        if (std::wcscmp(name, L"VISUALSTYLE") != 0)
            return true;
        KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
        KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
        (void)filer->dwgVersion(version, release);
        return PvDbObjectFuzz::addAndRead(db, new KtDbVisualStyle, [&](KtDbObject *object) {
            auto *style = static_cast<KtDbVisualStyle *>(object);
            (void)style->dxfIn(filer);
            exercise(db, style, version);
        });
    });
}

} // namespace PvDbVisualStyleFuzz

inline int pvFuzzDbVisualStyle(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::run(data, size, PvDbVisualStyleFuzz::readDxf,
                               PvDbVisualStyleFuzz::readDwg);
}
