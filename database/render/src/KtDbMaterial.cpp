// The material object: its name and the filing of it.

#include "KtDbMaterial.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

KTRX_DEFINE_CLASS(KtDbMaterial, KtDbObject, L"AcDbMaterial", L"AcDbObject", 23, 14, 0, nullptr,
                  L"MATERIAL", L"VuzoduDED Classes")

const wchar_t *KtDbMaterial::name() const
{
    assertReadEnabled();
    return m_name.kwszPtr();
}

Tavo::ErrorStatus KtDbMaterial::setName(const wchar_t *name)
{
    if (!name)
        return Tavo::eInvalidInput;
    assertWriteEnabled();
    m_name = name;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterial::dwgInFields(KtDbDwgFiler *filer)
{
    assertWriteEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    return filer->readString(m_name);
}

Tavo::ErrorStatus KtDbMaterial::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    return filer->writeString(m_name);
}

Tavo::ErrorStatus KtDbMaterial::dxfInFields(KtDbDxfFiler *filer)
{
    assertWriteEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbMaterial"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 1)
            m_name = rb.resval.rstring ? rb.resval.rstring : L"";
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterial::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbMaterial");
    (void)filer->writeString(1, m_name);
    return filer->filerStatus();
}
