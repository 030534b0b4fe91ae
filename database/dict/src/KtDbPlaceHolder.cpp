// The placeholder object: filing of an object without data.

#include "KtDbPlaceHolder.h"

#include "KtDbDxfFiler.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {
KtRxObject *makeKtDbPlaceHolder()
{
    return new KtDbPlaceHolder;
}

KtDb::KtDbDwgVersion placeHolderFilerVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return version;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPlaceHolder, KtDbObject, L"AcDbPlaceHolder", L"AcDbObject", 22, 42, 0,
                  makeKtDbPlaceHolder, L"ACDBPLACEHOLDER", L"VuzoduDED Classes")

Tavo::ErrorStatus KtDbPlaceHolder::dxfOutFields(KtDbDxfFiler *filer) const
{
    (void)KtDbObject::dxfOutFields(filer);
    if (placeHolderFilerVersion(filer) <= KtDb::kDwgAC1014)
        (void)filer->writeString(100, L"AcDbPlaceHolder");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbPlaceHolder::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (placeHolderFilerVersion(filer) <= KtDb::kDwgAC1021
        && filer->atSubclassData(L"AcDbPlaceHolder")) {
        resbuf rb{};
        while (filer->readResBuf(&rb) == Tavo::eOk) {
        }
    }
    return filer->filerStatus();
}
