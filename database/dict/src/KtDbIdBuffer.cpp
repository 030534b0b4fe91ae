// The id buffer: an ordered list of object ids and its filing.

#include "KtDbIdBuffer.h"

#include "KtArray.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtDbSoftIdListFiling.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstdint>

namespace {

/// The list grows by at most this many entries at a time while ids are read, so that a false
/// count reserves no more than the data actually holds.
constexpr int kIdBufferReadStep = 65535;

KtRxObject *makeKtDbIdBuffer()
{
    // The constructor ignores its argument; the grow step of the list is set where m_ids is
    // declared.
    return new KtDbIdBuffer(8);
}

} // namespace

/// The ids in order, and a byte filed with them that means nothing else.
class KtDbIdBufferImp : public KtDbImpObject
{
public:
    explicit KtDbIdBufferImp(KtDbObject *facade) : KtDbImpObject(facade) {}

    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;

    KtArray<KtDbObjectId> m_ids{0, 8};
    std::uint8_t m_reserved = 0;
};

KTRX_DEFINE_CLASS(KtDbIdBuffer, KtDbObject, L"AcDbIdBuffer", L"AcDbObject", 20, 0, 0,
                  makeKtDbIdBuffer, L"IDBUFFER", L"VuzoduDED Classes")

Tavo::ErrorStatus KtDbIdBufferImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    // The order is base fields, the extra byte, then the id list. dwgInFields reads in the same
    // order, so the two have to change together.
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeUInt8(m_reserved);
    ktdbWriteSoftIdList(filer, m_ids);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbIdBufferImp::dwgInFields(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readUInt8(&m_reserved);
    int count = 0;
    (void)filer->readInt32(&count);
    // The status is tested before the count is used, since a failed read would leave it without
    // meaning. The old ids are still in place on this path.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // The count comes from the record: the ids must fit in what is left of it.
    if (!KtDbDwgFilerUtil::idsMayFollow(filer, count))
        return Tavo::eDwgObjectImproperlyRead;
    const bool fromFile = filer->filerType() == KtDb::kFileFiler;
    m_ids.removeAll();
    for (int i = 0; i < count; ++i) {
        // Room is added when the list is full. For a count of 100000 and no room reserved, it
        // grows to 65535 entries, and then by the remaining 34465.
        if (m_ids.length() == m_ids.physicalLength())
            m_ids.setPhysicalLength(m_ids.length() + std::min(count - i, kIdBufferReadStep));
        KtDbSoftPointerId id;
        if (filer->readSoftPointerId(&id) != Tavo::eOk)
            break;
        // Null ids are dropped when they come from a file. Other filers get back the list with its
        // null entries, so positions stay as they were.
        if (!fromFile || !id.isNull())
            m_ids.append(id);
    }
    // A failed id ends the loop, and the filer's status reports it; the ids read until then stay
    // in the list.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbIdBufferImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    (void)KtDbImpObject::dxfOutFields(filer);
    (void)filer->writeString(100, L"AcDbIdBuffer");
    // Each id becomes a group of its own, null ids included. There is no count, because the reader
    // goes on until the filer stops delivering groups.
    for (int i = 0; i < m_ids.length(); ++i)
        (void)filer->writeObjectId(330, m_ids[i]);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbIdBufferImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Data that does not start with the class marker is not an error here: the ids are left alone
    // and nothing is read.
    if (!filer->atSubclassData(L"AcDbIdBuffer"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 330)
            continue;
        KtDbObjectId id;
        // An empty name stands for a null id, which is appended as such to keep its place. Groups
        // with another code are ignored.
        if (rb.resval.rlname[0] != 0)
            (void)ktdbGetObjectId(id, rb.resval.rlname);
        m_ids.append(id);
    }
    return filer->filerStatus();
}

KtDbIdBuffer::KtDbIdBuffer(int) : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The cast null selects the base constructor that takes internals, and the implementation
    // object is attached here. Until this has run, imp() has no KtDbIdBufferImp to return.
    KtDbSystemInternals::setImpObject(this, new KtDbIdBufferImp(this));
}

KtDbIdBuffer::~KtDbIdBuffer() = default;

KtDbIdBufferImp *KtDbIdBuffer::imp() const
{
    // The cast is unchecked and relies on the constructor having attached this very type. The
    // const_cast lets const methods use the same accessor.
    return static_cast<KtDbIdBufferImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbIdBuffer *>(this)));
}

Tavo::ErrorStatus KtDbIdBuffer::addId(const KtDbObjectId &id)
{
    // Write access is asserted before the list changes. Duplicates and null ids are accepted as
    // they come.
    assertWriteEnabled();
    imp()->m_ids.append(id);
    return Tavo::eOk;
}

int KtDbIdBuffer::numIds() const
{
    assertReadEnabled();
    return imp()->m_ids.length();
}

void KtDbIdBuffer::removeAll()
{
    assertWriteEnabled();
    imp()->m_ids.removeAll();
    // The filed byte goes back to its initial value, so an emptied buffer files like a new one.
    imp()->m_reserved = 0;
}

KtDbIdBufferIterator *KtDbIdBuffer::newIterator()
{
    return nullptr;
}

Tavo::ErrorStatus KtDbIdBuffer::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbIdBuffer::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbIdBuffer::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbIdBuffer::dxfInFields(KtDbDxfFiler *filer)
{
    assertWriteEnabled();
    return imp()->dxfInFields(filer);
}
