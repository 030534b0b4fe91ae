// Table templates: registration, the facade and the template's DXF subclass marker.

#include "KtDbTableTemplate.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableTemplateImp.h"

namespace {

constexpr const wchar_t *kTableTemplateSubclass = L"AcDbTableTemplate";

KtRxObject *makeTableTemplateObject()
{
    return makeKtDbTableTemplate();
}

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbTableTemplate, KtDbTableContent, L"AcDbTableTemplate",
                                L"AcDbTableContent", 25, 21, 0x480, makeTableTemplateObject,
                                L"AcDbTableTemplate", L"NULL")

KtDbTableTemplate *makeKtDbTableTemplate()
{
    return new KtDbTableTemplate;
}

// ---- the object ------------------------------------------------------------------------------

KtDbTableTemplate::KtDbTableTemplate()
    : KtDbTableContent(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbTableTemplateImp(this));
}

KtDbTableTemplate::KtDbTableTemplate(const KtDbTable *, KtDb::TableCopyOption) : KtDbTableTemplate()
{}

KtDbTableTemplate::~KtDbTableTemplate() = default;

KtDbTableTemplateImp *KtDbTableTemplate::imp() const
{
    return static_cast<KtDbTableTemplateImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbTableTemplate *>(this)));
}

Tavo::ErrorStatus KtDbTableTemplate::capture(const KtDbTable *, KtDb::TableCopyOption)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbTableTemplate::createTable(KtDbTable *&, KtDb::TableCopyOption)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbTableTemplate::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbTableTemplate::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbTableTemplate::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbTableTemplate::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

// ---- the implementation ----------------------------------------------------------------------

KtDbTableTemplateImp::KtDbTableTemplateImp(KtDbObject *facade) : KtDbTableContentImp(facade) {}

KtDbTableTemplateImp::~KtDbTableTemplateImp() = default;

Tavo::ErrorStatus KtDbTableTemplateImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbTableContentImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (filer->atSubclassData(kTableTemplateSubclass))
        return filer->filerStatus();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableTemplateImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbTableContentImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kTableTemplateSubclass);
    return filer->filerStatus();
}
