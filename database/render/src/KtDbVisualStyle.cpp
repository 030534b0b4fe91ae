// The visual style object: description, type and internal-use flag, and their filing.

#include "KtDbVisualStyle.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

KTRX_DEFINE_CLASS(KtDbVisualStyle, KtDbObject, L"AcDbVisualStyle", L"AcDbObject", 26, 0, 4095,
                  nullptr, L"VISUALSTYLE", L"VuzoduDED Classes")

const wchar_t *KtDbVisualStyle::description() const
{
    assertReadEnabled();
    return m_description.kwszPtr();
}

Tavo::ErrorStatus KtDbVisualStyle::setDescription(const wchar_t *description)
{
    if (!description)
        return Tavo::eInvalidInput;
    assertWriteEnabled();
    m_description = description;
    return Tavo::eOk;
}

int KtDbVisualStyle::type() const
{
    assertReadEnabled();
    return m_type;
}

void KtDbVisualStyle::setType(int type)
{
    assertWriteEnabled();
    m_type = type;
}

bool KtDbVisualStyle::isInternalUseOnly() const
{
    assertReadEnabled();
    return m_internalUseOnly;
}

void KtDbVisualStyle::setInternalUseOnly(bool internalUseOnly)
{
    assertWriteEnabled();
    m_internalUseOnly = internalUseOnly;
}

const KtGiFaceStyle &KtDbVisualStyle::faceStyle() const
{
    assertReadEnabled();
    return m_faceStyle;
}

Tavo::ErrorStatus KtDbVisualStyle::setFaceStyle(const KtGiFaceStyle &style)
{
    assertWriteEnabled();
    m_faceStyle = style;
    return Tavo::eOk;
}

const KtGiEdgeStyle &KtDbVisualStyle::edgeStyle() const
{
    assertReadEnabled();
    return m_edgeStyle;
}

Tavo::ErrorStatus KtDbVisualStyle::setEdgeStyle(const KtGiEdgeStyle &style)
{
    assertWriteEnabled();
    m_edgeStyle = style;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbVisualStyle::dwgInFields(KtDbDwgFiler *filer)
{
    assertWriteEnabled();
    Tavo::ErrorStatus es = KtDbObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    es = filer->readString(m_description);
    if (es != Tavo::eOk)
        return es;
    int type = 0;
    es = filer->readInt32(&type);
    if (es == Tavo::eOk)
        m_type = type;
    return es;
}

Tavo::ErrorStatus KtDbVisualStyle::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    Tavo::ErrorStatus es = KtDbObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    es = filer->writeString(m_description);
    if (es != Tavo::eOk)
        return es;
    return filer->writeInt32(m_type);
}

Tavo::ErrorStatus KtDbVisualStyle::dxfInFields(KtDbDxfFiler *filer)
{
    assertWriteEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbVisualStyle"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 2)
            m_description = rb.resval.rstring ? rb.resval.rstring : L"";
        else if (rb.restype == 70)
            m_type = rb.resval.rint;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbVisualStyle::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbVisualStyle");
    (void)filer->writeString(2, m_description);
    (void)filer->writeInt16(70, static_cast<short>(m_type));
    return filer->filerStatus();
}
