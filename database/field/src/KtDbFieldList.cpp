// The database's field list: the ids of the fields placed in objects and their filing.

#include "KtDbFieldList.h"

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbFieldListImp.h"
#include "KtDbObjectId.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <algorithm>

namespace {

// Keeps the ids of a database's fields in one array and files them to DWG and DXF. The public
// class holds no logic: each call goes through imp() to KtDbFieldListImp, which checks read or
// write access before it touches the array. Adding and DXF reading refuse duplicates, while DWG
// reading keeps the valid ids as they come. Both readers replace the old contents, and each
// depends on the order its writer uses.
KtRxObject *makeKtDbFieldList()
{
    return new KtDbFieldList;
}

// The first marker opens the id set in DXF and the second follows the last id. dxfOutFields writes
// both and dxfInFields looks for both, so a change here breaks the reading of existing drawings.
constexpr const wchar_t *kFieldListIdSetMarker = L"AcDbIdSet";
constexpr const wchar_t *kFieldListMarker = L"AcDbFieldList";
// Room for the ids of a damaged count is made in steps, never all at once.
constexpr int kFieldListReadStep = 256;

} // namespace

KTRX_DEFINE_CLASS(KtDbFieldList, KtDbObject, L"AcDbFieldList", L"AcDbObject", 25, 20, 1152,
                  makeKtDbFieldList, L"FIELDLIST", L"VuzoduDED Classes")

// ---- the object ------------------------------------------------------------------------------

KtDbFieldList::KtDbFieldList() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The implementation gets this object as its facade. It must be a KtDbFieldListImp, because
    // imp() casts to that type without a check.
    KtDbSystemInternals::setImpObject(this, new KtDbFieldListImp(this));
}

KtDbFieldList::KtDbFieldList(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbFieldList::~KtDbFieldList() = default;

KtDbFieldListImp *KtDbFieldList::imp() const
{
    return static_cast<KtDbFieldListImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbFieldList *>(this)));
}

Tavo::ErrorStatus KtDbFieldList::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbFieldList::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbFieldList::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbFieldList::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

void KtDbFieldList::addField(KtDbObjectId fieldId)
{
    imp()->addField(fieldId);
}

Tavo::ErrorStatus KtDbFieldList::removeField(KtDbObjectId fieldId)
{
    return imp()->removeField(fieldId);
}

int KtDbFieldList::fieldCount() const
{
    return imp()->fieldCount();
}

KtDbObjectId KtDbFieldList::getFieldAt(int index) const
{
    return imp()->getFieldAt(index);
}

// ---- the implementation ----------------------------------------------------------------------

KtDbFieldListImp::KtDbFieldListImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbFieldListImp::~KtDbFieldListImp() = default;

void KtDbFieldListImp::addField(KtDbObjectId fieldId)
{
    (void)assertWriteEnabled(true, true);
    if (!m_fieldIds.contains(fieldId))
        m_fieldIds.append(fieldId);
}

Tavo::ErrorStatus KtDbFieldListImp::removeField(KtDbObjectId fieldId)
{
    (void)assertWriteEnabled(true, true);
    int at = 0;
    // An id that is not in the list is no error: the array stays as it is and the result is still
    // eOk.
    if (m_fieldIds.find(fieldId, at))
        m_fieldIds.removeAt(at);
    return Tavo::eOk;
}

int KtDbFieldListImp::fieldCount() const
{
    assertReadEnabled();
    return m_fieldIds.length();
}

KtDbObjectId KtDbFieldListImp::getFieldAt(int index) const
{
    assertReadEnabled();
    // An index outside the list gives a null id, so callers can probe without an error code.
    if (index < 0 || index >= m_fieldIds.length())
        return KtDbObjectId();
    return m_fieldIds[index];
}

Tavo::ErrorStatus KtDbFieldListImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt32(m_fieldIds.length());
    (void)filer->writeBoolean(m_flag);
    // The count and the flag go out ahead of the ids, and dwgInFields reads them in that order.
    // Results of the single writes are dropped; the filer's status at the end speaks for them.
    for (int i = 0; i < m_fieldIds.length(); ++i)
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_fieldIds[i]));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFieldListImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    int count = 0;
    (void)filer->readInt32(&count);
    // The old ids go before the status check, so a record that fails in its header leaves the list
    // empty and not half old.
    m_fieldIds.removeAll();
    (void)filer->readBoolean(&m_flag);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // The count comes from the record: the ids must fit in what is left of it.
    if (!KtDbDwgFilerUtil::idsMayFollow(filer, count))
        return Tavo::eDwgObjectImproperlyRead;
    for (int i = 0; i < count; ++i) {
        // Grows only when full, by 256 at most. With no room at first and 600 valid ids, the
        // capacity goes 256, 512, 600, the last step being the 88 that remain.
        if (m_fieldIds.length() == m_fieldIds.physicalLength())
            m_fieldIds.setPhysicalLength(m_fieldIds.length()
                                         + std::min(count - i, kFieldListReadStep));
        KtDbSoftPointerId id;
        // A failed read ends the loop; ids read so far stay, and the filer's status carries the
        // error to the caller.
        if (filer->readSoftPointerId(&id) != Tavo::eOk)
            break;
        // A field erased and purged since the list was written leaves a dead id behind.
        if (id.isValid())
            m_fieldIds.append(id);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFieldListImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kFieldListIdSetMarker);
    (void)filer->writeInt32(90, m_fieldIds.length());
    // The DXF form holds the count and the ids but not m_flag, which only the DWG form carries.
    for (int i = 0; i < m_fieldIds.length(); ++i)
        (void)filer->writeObjectId(330, m_fieldIds[i]);
    (void)filer->writeString(100, kFieldListMarker);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFieldListImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Data without the opening marker is accepted and leaves the present ids alone, since the
    // array is emptied only after this test.
    if (!filer->atSubclassData(kFieldListIdSetMarker))
        return Tavo::eOk;
    m_fieldIds.removeAll();
    resbuf rb{};
    // The closing marker of the list's own class is a boundary where the filer halts; the
    // groups of the object go on after it.
    do {
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            // Skips the count in group 90 as well: the list is as long as the usable 330 groups,
            // whatever the count says.
            if (rb.restype != 330)
                continue;
            KtDbObjectId id;
            // An empty name stands for no object. The id then stays null and the test below drops
            // it.
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            if (id.isValid() && !m_fieldIds.contains(id))
                m_fieldIds.append(id);
        }
    } while (filer->atSubclassData(kFieldListMarker));
    return Tavo::eOk;
}
