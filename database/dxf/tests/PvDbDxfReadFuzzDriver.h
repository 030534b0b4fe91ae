#pragma once

// Fuzz driver of the DXF reader: the group input stream and the input filer over the bytes, text
// or binary, every group read to the end of the data or to a status.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbDxfReadFuzz {

/// What reading the bytes came to.
struct Outcome
{
    Tavo::ErrorStatus preParse = Tavo::eOk;
    int version = 0;
    Tavo::ErrorStatus status = Tavo::eOk; ///< the filer's status when reading stopped
    bool sawEof = false;                  ///< reading ended at the group 0 "EOF"
    long groups = 0;
};

/// Pre-parses the header, then reads every group through the filer as the input controller
/// does: each entity's groups ahead with the property cache, the rest in halt mode.
inline Outcome readAll(const std::uint8_t *data, std::size_t size)
{
    Outcome out;
    KtDbDxfInputStreamImp stream;
    stream.openBytes(data, size);
    if (stream.setUp() != Tavo::eOk)
        return out;
    out.preParse = stream.preParseHeader(false);
    out.version = stream.version();

    KtDbDatabase db(false, true);
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    bool inEntities = false;
    for (;;) {
        const Tavo::ErrorStatus es = filer.readResBuf(&rb);
        if (es != Tavo::eOk) {
            out.status = es;
            break;
        }
        ++out.groups;
        if (rb.restype == 2 && rb.resval.rstring)
            inEntities = std::wcscmp(rb.resval.rstring, L"ENTITIES") == 0;
        if (rb.restype != 0 || !rb.resval.rstring)
            continue;
        if (std::wcscmp(rb.resval.rstring, L"EOF") == 0) {
            out.sawEof = true;
            break;
        }
        if (!inEntities || std::wcscmp(rb.resval.rstring, L"ENDSEC") == 0)
            continue;
        // An entity: its groups ahead, then its own reading up to the next boundary.
        wchar_t className[64];
        (void)filer.rewindFiler();
        if (filer.parseGroupsInAdvance() != Tavo::eOk) {
            out.status = filer.filerStatus();
            break;
        }
        (void)filer.getClassNameFromFetchedItems(className, 64);
        resbuf seventy{};
        if (filer.parseStreamToResbuf(70, seventy))
            ktutRelRbItemContent(seventy);
        filer.setCaptureMode(true);
        filer.haltAtClassBoundries(true);
        while (filer.readResBuf(&rb) == Tavo::eOk)
            ++out.groups;
        (void)filer.atSubclassData(L"AcDbEntity");
        (void)filer.atExtendedData();
        (void)filer.atEndOfObject();
        filer.haltAtClassBoundries(false);
        filer.setCaptureMode(false);
        if (filer.filerStatus() != Tavo::eOk) {
            out.status = filer.filerStatus();
            break;
        }
        filer.resetFilerStatus();
    }
    return out;
}

} // namespace PvDbDxfReadFuzz

inline int pvFuzzDxfRead(const std::uint8_t *data, std::size_t size)
{
    (void)PvDbDxfReadFuzz::readAll(data, size);
    return 0;
}
