// Linked data: the name and description at the base of the table data chain, and their filing.

#include "KtDbLinkedData.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbLinkedDataImp.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "TavoResBuf.h"

namespace {

constexpr const wchar_t *kLinkedDataClassName = L"AcDbLinkedData";

KtRxObject *makeLinkedDataObject()
{
    return makeKtDbLinkedData();
}

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbLinkedData, KtDbObject, kLinkedDataClassName, L"AcDbObject", 27,
                                25, 1152, makeLinkedDataObject, L"", L"")

KtDbLinkedData *makeKtDbLinkedData()
{
    return new KtDbLinkedData;
}

// ---- the object ------------------------------------------------------------------------------

KtDbLinkedData::KtDbLinkedData() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbLinkedDataImp(this));
}

KtDbLinkedData::KtDbLinkedData(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbLinkedData::~KtDbLinkedData() = default;

KtDbLinkedDataImp *KtDbLinkedData::imp() const
{
    return static_cast<KtDbLinkedDataImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbLinkedData *>(this)));
}

Tavo::ErrorStatus KtDbLinkedData::clear()
{
    return imp()->clear();
}

bool KtDbLinkedData::isEmpty() const
{
    return imp()->isEmpty();
}

const wchar_t *KtDbLinkedData::name() const
{
    return imp()->name();
}

Tavo::ErrorStatus KtDbLinkedData::setName(const wchar_t *name)
{
    return imp()->setName(name);
}

const wchar_t *KtDbLinkedData::description() const
{
    return imp()->description();
}

Tavo::ErrorStatus KtDbLinkedData::setDescription(const wchar_t *description)
{
    return imp()->setDescription(description);
}

// ---- the implementation ----------------------------------------------------------------------

KtDbLinkedDataImp::KtDbLinkedDataImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbLinkedDataImp::~KtDbLinkedDataImp() = default;

Tavo::ErrorStatus KtDbLinkedDataImp::clear()
{
    return Tavo::eNotImplementedYet;
}

bool KtDbLinkedDataImp::isEmpty() const
{
    return false;
}

const wchar_t *KtDbLinkedDataImp::name() const
{
    assertReadEnabled();
    return m_name.kwszPtr();
}

Tavo::ErrorStatus KtDbLinkedDataImp::setName(const wchar_t *name)
{
    (void)assertWriteEnabled(true, true);
    m_name = name ? name : L"";
    return Tavo::eOk;
}

const wchar_t *KtDbLinkedDataImp::description() const
{
    assertReadEnabled();
    return m_description.kwszPtr();
}

Tavo::ErrorStatus KtDbLinkedDataImp::setDescription(const wchar_t *description)
{
    (void)assertWriteEnabled(true, true);
    m_description = description ? description : L"";
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinkedDataImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    return dwgIn(filer);
}

Tavo::ErrorStatus KtDbLinkedDataImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    return dwgOut(filer);
}

Tavo::ErrorStatus KtDbLinkedDataImp::dwgIn(KtDbDwgFiler *filer)
{
    // A failed read leaves the text as it was rather than half a string.
    KtString name;
    if (filer->readString(name) == Tavo::eOk)
        m_name = name;
    KtString description;
    if (filer->readString(description) == Tavo::eOk)
        m_description = description;
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLinkedDataImp::dwgOut(KtDbDwgFiler *filer) const
{
    (void)filer->writeString(m_name);
    (void)filer->writeString(m_description);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLinkedDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kLinkedDataClassName))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 1)
            m_name = rb.resval.rstring ? rb.resval.rstring : L"";
        else if (rb.restype == 300)
            m_description = rb.resval.rstring ? rb.resval.rstring : L"";
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinkedDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kLinkedDataClassName);
    (void)filer->writeString(1, m_name);
    (void)filer->writeString(300, m_description);
    return Tavo::eOk;
}
