// The scale object: its values and their filing.

#include "KtDbScale.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {
KtRxObject *makeKtDbScale()
{
    return new KtDbScale;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbScale, KtDbObject, L"AcDbScale", L"AcDbObject", 27, 1, 1153, makeKtDbScale,
                  L"SCALE", L"VuzoduDED Classes")

const wchar_t *KtDbScale::scaleName() const
{
    assertReadEnabled();
    return m_name.kwszPtr();
}

void KtDbScale::setScaleName(const wchar_t *name)
{
    assertWriteEnabled();
    m_name = name ? name : L"";
}

double KtDbScale::scale() const
{
    assertReadEnabled();
    if (std::fabs(m_drawingUnits) <= 1e-10)
        return 0.0;
    return m_paperUnits / m_drawingUnits;
}

double KtDbScale::drawingUnits() const
{
    assertReadEnabled();
    return m_drawingUnits;
}

Tavo::ErrorStatus KtDbScale::setDrawingUnits(double value)
{
    assertWriteEnabled();
    m_drawingUnits = value;
    return Tavo::eOk;
}

double KtDbScale::paperUnits() const
{
    assertReadEnabled();
    return m_paperUnits;
}

Tavo::ErrorStatus KtDbScale::setPaperUnits(double value)
{
    assertWriteEnabled();
    m_paperUnits = value;
    return Tavo::eOk;
}

bool KtDbScale::isTemporaryScale() const
{
    assertReadEnabled();
    return m_temporary;
}

Tavo::ErrorStatus KtDbScale::setIsTemporaryScale(bool temporary)
{
    assertWriteEnabled();
    m_temporary = temporary;
    return Tavo::eOk;
}

bool KtDbScale::isUnitScale() const
{
    assertReadEnabled();
    return m_unitScale;
}

Tavo::ErrorStatus KtDbScale::setIsUnitScale(bool unitScale)
{
    assertWriteEnabled();
    m_unitScale = unitScale;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbScale::dwgInFields(KtDbDwgFiler *filer)
{
    assertWriteEnabled();
    Tavo::ErrorStatus es = KtDbObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    short flag = 0;
    KtString name;
    double paper = 1.0;
    double drawing = 1.0;
    bool unit = false;
    if ((es = filer->readInt16(&flag)) != Tavo::eOk || (es = filer->readString(name)) != Tavo::eOk
        || (es = filer->readDouble(&paper)) != Tavo::eOk
        || (es = filer->readDouble(&drawing)) != Tavo::eOk
        || (es = filer->readBoolean(&unit)) != Tavo::eOk)
        return es;
    m_temporary = flag == 1;
    m_name = name;
    m_paperUnits = paper;
    m_drawingUnits = drawing;
    m_unitScale = unit;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbScale::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    Tavo::ErrorStatus es = KtDbObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    if ((es = filer->writeInt16(0)) != Tavo::eOk || (es = filer->writeString(m_name)) != Tavo::eOk
        || (es = filer->writeDouble(m_paperUnits)) != Tavo::eOk
        || (es = filer->writeDouble(m_drawingUnits)) != Tavo::eOk)
        return es;
    return filer->writeBoolean(m_unitScale);
}

Tavo::ErrorStatus KtDbScale::dxfInFields(KtDbDxfFiler *filer)
{
    assertWriteEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbScale"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 70:
            m_temporary = rb.resval.rint == 1;
            break;
        case 140:
            m_paperUnits = rb.resval.rreal;
            break;
        case 141:
            m_drawingUnits = rb.resval.rreal;
            break;
        case 290:
            m_unitScale = rb.resval.rint != 0;
            break;
        case 300:
            m_name = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        default:
            break;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbScale::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbScale");
    (void)filer->writeInt16(70, 0);
    (void)filer->writeString(300, m_name);
    (void)filer->writeDouble(140, m_paperUnits);
    (void)filer->writeDouble(141, m_drawingUnits);
    (void)filer->writeBool(290, m_unitScale);
    return filer->filerStatus();
}
