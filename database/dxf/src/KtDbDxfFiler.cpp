// The base behaviour of the DXF group filer interface.
#include "KtDbDxfFiler.h"

KTRX_DEFINE_CLASS(KtDbDxfFiler, KtRxObject, L"AcDbDxfFiler", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtDbDxfFiler::KtDbDxfFiler() = default;

KtDbDxfFiler::~KtDbDxfFiler() = default;

Tavo::ErrorStatus KtDbDxfFiler::setError(Tavo::ErrorStatus status, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    Tavo::ErrorStatus es = setVAError(status, format, args);
    va_end(args);
    return es;
}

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

int KtDbDxfFiler::precision() const
{
    return -1;
}

void KtDbDxfFiler::setPrecision(int) {}

Tavo::ErrorStatus KtDbDxfFiler::readResBuf(resbuf *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDxfFiler::writeResBuf(const resbuf &)
{
    // Needs the value type of each group code, which the result-buffer tables give.
    return Tavo::eNotImplementedYet;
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
