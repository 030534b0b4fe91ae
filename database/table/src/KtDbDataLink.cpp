// Data links: where a table's data came from, and the inert data link manager.

#include "KtDbDataLink.h"

#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {

KtRxObject *makeKtDbDataLink()
{
    return new KtDbDataLink;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbDataLink, KtDbObject, L"AcDbDataLink", L"AcDbObject", 27, 25, 1152,
                  makeKtDbDataLink, L"DATALINK", L"NULL")

KTRX_DEFINE_CLASS(KtDbDataLinkManager, KtRxObject, L"AcDbDataLinkManager", L"AcDbObject", 0, 0, 0,
                  nullptr, nullptr, nullptr)

// Until the implementation lands the link binds none and files only the common object part.
KtDbDataLink::KtDbDataLink() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr)) {}

KtDbDataLink::KtDbDataLink(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbDataLink::~KtDbDataLink() = default;

Tavo::ErrorStatus KtDbDataLink::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbObject::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbDataLink::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbObject::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbDataLink::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbObject::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbDataLink::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbObject::dxfOutFields(filer);
}

KtDbDataLinkManager::KtDbDataLinkManager() = default;

KtDbDataLinkManager::~KtDbDataLinkManager() = default;
