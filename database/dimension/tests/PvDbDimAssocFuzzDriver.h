#pragma once

// Fuzz driver of dimension association input. The first byte chooses the form: bit 1 clear, the
// rest is the association's own DWG data after its common object data, read through a file
// filer; bit 1 set, the rest is a DXF file whose DIMASSOC objects are read, walked as the other
// object drivers walk theirs. Every association read is written again to DWG and DXF, and the DWG
// record it writes is read back. Shared by the fuzz harness and the test that replays its inputs.

#include "KtDbDatabase.h"
#include "KtDbDimAssoc.h"
#include "KtDbImpObject.h"
#include "KtDbPointRef.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbFuzzRuntime.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbDimAssocFuzz {

using Services = PvDbFuzzServices;

/// The memory filer as a file filer: references are filed with their class names.
class FileFiler : public PvDbMemoryTestFiler
{
public:
    int filerType() const override { return KtDb::kFileFiler; }
};

inline void startRuntime()
{
    pvDbFuzzStartRuntime();
    KtDbPointRef::rxInit();
    KtDbOsnapPointRef::rxInit();
    KtDbDimAssoc::rxInit();
}

// What a loaded association goes through after its read.
inline void exercise(const KtDbDimAssoc &assoc)
{
    KtArray<KtDbObjectId> ids;
    (void)assoc.getDimAssocGeomIds(ids);
    (void)assoc.isAllGeomErased();
    for (int i = 0; i < 4; ++i)
        (void)assoc.assocFlag(i);
    PvDbDxfFilerStub dxf;
    (void)assoc.dxfOutFields(&dxf);
    FileFiler out;
    if (assoc.dwgOutFields(&out) != Tavo::eOk)
        return;
    out.rewindForRead();
    KtDbDimAssoc again;
    (void)again.dwgInFields(&out);
}

inline void readDwg(const std::uint8_t *data, std::size_t size)
{
    FileFiler filer;
    KtDbDimAssoc source;
    if (KtDbSystemInternals::getImpObject(&source)->KtDbImpObject::dwgOutFields(&filer)
        != Tavo::eOk)
        return;
    if (size > 0)
        (void)filer.writeBytes(data, static_cast<unsigned>(size));
    filer.rewindForRead();
    KtDbDimAssoc assoc;
    if (assoc.dwgInFields(&filer) == Tavo::eOk)
        exercise(assoc);
}

inline void readDxf(const std::uint8_t *data, std::size_t size)
{
    KtDbDatabase db(false, true);
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *name) {
        if (std::wcscmp(name, L"DIMASSOC") != 0)
            return true;
        return PvDbObjectFuzz::addAndRead(db, new KtDbDimAssoc, [&](KtDbObject *object) {
            auto *assoc = static_cast<KtDbDimAssoc *>(object);
            if (assoc->dxfIn(filer) == Tavo::eOk)
                exercise(*assoc);
            (void)assoc->close();
        });
    });
}

} // namespace PvDbDimAssocFuzz

inline int pvFuzzDbDimAssoc(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    PvDbDimAssocFuzz::startRuntime();
    PvDbDimAssocFuzz::Services services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    if (data[0] & 2)
        PvDbDimAssocFuzz::readDxf(data + 1, size - 1);
    else
        PvDbDimAssocFuzz::readDwg(data + 1, size - 1);
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
