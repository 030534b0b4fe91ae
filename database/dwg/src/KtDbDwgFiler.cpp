// The base behaviour of the binary filer interface.
#include "KtDbDwgFiler.h"

#include "KtDbFilerController.h"

KTRX_DEFINE_CLASS(KtDbDwgFiler, KtRxObject, L"AcDbDwgFiler", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtDbDwgFiler::KtDbDwgFiler() = default;

KtDbDwgFiler::~KtDbDwgFiler()
{
    delete m_pDefaultController;
}

Tavo::ErrorStatus KtDbDwgFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                           KtDb::MaintenanceReleaseVersion &release) const
{
    version = KtDb::kDwgCurrent;
    release = KtDb::kMaintenanceReleaseCurrent;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDwgFiler::readAddress(void **address)
{
    // Only the stream position matters: the address of another run means nothing here.
    Tavo::ErrorStatus es = readBytes(nullptr, sizeof(void *));
    if (es != Tavo::eOk)
        return es;
    if (address)
        *address = nullptr;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDwgFiler::writeAddress(const void *address)
{
    return writeBytes(&address, sizeof(address));
}

Tavo::ErrorStatus KtDbDwgFiler::addReferences(KtDbIdRefQueue &)
{
    return Tavo::eOk;
}

bool KtDbDwgFiler::usesReferences() const
{
    return false;
}

KtDbAuditInfo *KtDbDwgFiler::getAuditInfo() const
{
    return nullptr;
}

KtDbFilerController *KtDbDwgFiler::controller() const
{
    // Most filers serve a loader's or writer's controller and never ask for their own.
    if (!m_pDefaultController)
        m_pDefaultController = new KtDbFilerController;
    return m_pDefaultController;
}
