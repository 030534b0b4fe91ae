#pragma once

// Fuzz driver of the common DXF groups of objects: every object of the bytes (a DXF text or
// binary file) read by a plain object through the input filer, with the object's own reading
// and its end-of-object check, as a drawing's objects are read.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvDbFuzzRuntime.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbCommonFieldsFuzz {

using Services = PvDbFuzzServices;

inline void startRuntime()
{
    pvDbFuzzStartRuntime();
}

} // namespace PvDbCommonFieldsFuzz

inline int pvFuzzDbCommonFields(const uint8_t *data, size_t size)
{
    PvDbCommonFieldsFuzz::startRuntime();
    KtDbDxfInputStreamImp stream;
    stream.openBytes(data, size);
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return 0;
    PvDbCommonFieldsFuzz::Services services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, true);
        KtDbDxfInFiler filer(&stream, nullptr, &db);
        resbuf rb{};
        // Bounded by the data: every pass reads at least one group or stops.
        while (filer.readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype != 0 || !rb.resval.rstring)
                continue;
            if (std::wcscmp(rb.resval.rstring, L"EOF") == 0)
                break;
            auto *object = new KtDbObject;
            if (db.addKtDbObject(object) == Tavo::eOk) {
                (void)object->dxfIn(&filer);
                (void)object->close();
            } else {
                delete object;
            }
            filer.resetFilerStatus();
            // The rest of the object, up to the next one.
            while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
            }
            if (filer.filerStatus() != Tavo::eOk || rb.restype != 0)
                break;
            (void)filer.pushBackItem();
        }
    }
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
