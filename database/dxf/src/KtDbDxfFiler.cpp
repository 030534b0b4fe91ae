// The base behaviour of the DXF group filer interface.
#include "KtDbDxfFiler.h"

#include "KtDbFilerController.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "TavoResBuf.h"

#include <cstring>

// Supplies the default behaviour that concrete DXF filers build on. Queries about position and
// state answer with neutral values such as false, zero or success, so a derived filer has to
// replace those it gives a real meaning. The working parts are writeResBuf, which turns one result
// buffer into a typed write call chosen by its group code, and the two setError forms, which pack
// their arguments for setVAError. Each filer owns one controller, made in the constructor and
// deleted in the destructor.
KTRX_DEFINE_CLASS(KtDbDxfFiler, KtRxObject, L"AcDbDxfFiler", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtDbDxfFiler::KtDbDxfFiler() : m_pController(new KtDbFilerController) {}

KtDbDxfFiler::~KtDbDxfFiler()
{
    delete m_pController;
}

Tavo::ErrorStatus KtDbDxfFiler::setError(Tavo::ErrorStatus status, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    Tavo::ErrorStatus es = setVAError(status, format, args);
    va_end(args);
    return es;
}

// Without a status of its own this form reports eBadDxfSequence. What the caller gets back is the
// result of setVAError, which in this base is eGeneralModelingFailure whatever status went in.
Tavo::ErrorStatus KtDbDxfFiler::setError(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    Tavo::ErrorStatus es = setVAError(Tavo::eBadDxfSequence, format, args);
    va_end(args);
    return es;
}

const wchar_t *KtDbDxfFiler::errorMessage() const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbDxfFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                           KtDb::MaintenanceReleaseVersion &release) const
{
    version = KtDb::kDwgCurrent;
    release = KtDb::kMaintenanceReleaseCurrent;
    return Tavo::eOk;
}

// The value -1 is also what writeResBuf passes as precision for reals and points.
int KtDbDxfFiler::precision() const
{
    return -1;
}

void KtDbDxfFiler::setPrecision(int) {}

Tavo::ErrorStatus KtDbDxfFiler::readResBuf(resbuf *)
{
    return Tavo::eOk;
}

// The group code decides which member of the resval union is read, so restype must match the
// member that was filled. A code whose type has no case here writes nothing and still returns eOk.
Tavo::ErrorStatus KtDbDxfFiler::writeResBuf(const resbuf &rb)
{
    const short code = rb.restype;
    switch (ktdbGroupCodeToType(code)) {
    case KtDb::kDataReal:
        return writeDouble(code, rb.resval.rreal, -1);
    case KtDb::kDataInt32:
        return writeInt32(code, rb.resval.rlong);
    case KtDb::kDataInt16:
    case KtDb::kDataInt8:
        return writeInt16(code, rb.resval.rint);
    case KtDb::kDataText:
        return writeString(code, rb.resval.rstring);
    case KtDb::kDataBinaryChunk:
        return writeBChunk(code, rb.resval.rbinary);
    case KtDb::kDataHandle: {
        unsigned char bytes[8];
        // The handle's eight bytes lie in the union itself, not behind a pointer, and are copied
        // out before conversion.
        std::memcpy(bytes, &rb.resval, sizeof bytes);
        KtDbHandle handle;
        handle.copyFromOldType(bytes);
        return writeKtDbHandle(code, handle);
    }
    case KtDb::kDataHardOwnershipId:
    case KtDb::kDataSoftOwnershipId:
    case KtDb::kDataHardPointerId:
    case KtDb::kDataSoftPointerId: {
        KtDbObjectId id;
        static_assert(sizeof id <= sizeof rb.resval, "an id fits the value");
        // The id is stored by its bytes too; the assertion keeps this copy from reading past the
        // union.
        std::memcpy(static_cast<void *>(&id), &rb.resval, sizeof id);
        return writeObjectId(code, id);
    }
    case KtDb::kData3Real:
        return writePoint3d(
                code, KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]),
                -1);
    case KtDb::kDataInt64:
        // 64-bit groups are written, not dropped.
        return writeInt64(code, rb.resval.rint64);
    default:
        return Tavo::eOk;
    }
}

Tavo::ErrorStatus KtDbDxfFiler::writeXDataStart()
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDxfFiler::pushBackItem()
{
    return Tavo::eOk;
}

bool KtDbDxfFiler::atEOF()
{
    return false;
}

bool KtDbDxfFiler::atSubclassData(const wchar_t *)
{
    return false;
}

bool KtDbDxfFiler::atExtendedData()
{
    return false;
}

bool KtDbDxfFiler::atEndOfObject()
{
    return false;
}

void KtDbDxfFiler::haltAtClassBoundries(bool) {}

Tavo::ErrorStatus KtDbDxfFiler::writeEmbeddedObjectStart()
{
    return writeString(101, L"Embedded Object");
}

bool KtDbDxfFiler::atEmbeddedObjectStart()
{
    return false;
}

double KtDbDxfFiler::elevation() const
{
    return 0.0;
}

double KtDbDxfFiler::thickness() const
{
    return 0.0;
}

bool KtDbDxfFiler::isModifyingExistingObject() const
{
    return false;
}

Tavo::ErrorStatus KtDbDxfFiler::setVAError(Tavo::ErrorStatus, const wchar_t *, va_list)
{
    return Tavo::eGeneralModelingFailure;
}
