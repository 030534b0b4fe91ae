// The break data of a dimension: its references and its DWG and DXF records.

#include "KtDbBreakData.h"

#include "KtDbBreakDataImp.h"
#include "KtDbBreakPointRef.h"
#include "KtDbBreakPointRefImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "TavoResBuf.h"

#include <limits>
#include <memory>

namespace {

KtRxObject *makeKtDbBreakData()
{
    return new KtDbBreakData;
}

// Written as group 100 and looked for again in dxfInFields(); if the two differed, the data would
// be passed over on reading.
constexpr const wchar_t *kBreakDataSubclass = L"AcDbBreakData";
// The fewest values a break point reference takes in a DWG record: two 16-bit integers, two
// 32-bit integers and two points of three reals.
constexpr int kBreakRefMinValues = 10;

// Gives access to what the facade lacks, such as the dxfInFields() that tells whether a reference
// was found.
KtDbBreakPointRefImp *breakRefImpOf(KtDbBreakPointRef *ref)
{
    return static_cast<KtDbBreakPointRefImp *>(KtDbSystemInternals::getImpObject(ref));
}

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbBreakData, KtDbObject, L"AcDbBreakData", L"AcDbObject", 26, 0,
                                1024, makeKtDbBreakData, L"BREAKDATA", L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

KtDbBreakData::KtDbBreakData() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built without an implementation object, and this one is attached afterwards
    // because it needs the pointer to its facade.
    KtDbSystemInternals::setImpObject(this, new KtDbBreakDataImp(this));
}

// Attaches no implementation object itself and ignores its argument; the methods that go through
// imp() need one to be set first.
KtDbBreakData::KtDbBreakData(KtDbSystemInternals *)
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbBreakData::~KtDbBreakData() = default;

// The implementation comes back writable even from a const object, so the compiler does not guard
// it: the public accessors have to assert read or write access themselves.
KtDbBreakDataImp *KtDbBreakData::imp() const
{
    return static_cast<KtDbBreakDataImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbBreakData *>(this)));
}

KtDbObjectId KtDbBreakData::dimObjId() const
{
    assertReadEnabled();
    return imp()->dimObjId();
}

Tavo::ErrorStatus KtDbBreakData::setDimObjId(const KtDbObjectId &id)
{
    assertWriteEnabled();
    imp()->setDimObjId(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBreakData::addBreakPointRef(KtDbBreakPointRef *ref)
{
    // A null reference is refused before write access is asked for, so the object is left as it
    // was.
    if (!ref)
        return Tavo::eNullObjectPointer;
    assertWriteEnabled();
    imp()->addBreakPointRef(ref);
    return Tavo::eOk;
}

// Appends the matches to refs without clearing it, so results of several calls can be gathered; no
// match still gives eOk. The overload below replaces the content instead. Both hand out pointers
// that deleteAllBreakPointRefs() or a new read of the record makes invalid.
Tavo::ErrorStatus KtDbBreakData::getBreakPointRef(int lineIndex,
                                                  KtArray<KtDbBreakPointRef *> &refs) const
{
    assertReadEnabled();
    for (KtDbBreakPointRef *ref : imp()->breakPointRefs()) {
        if (breakRefImpOf(ref)->lineIndex() == lineIndex)
            refs.append(ref);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBreakData::getBreakPointRef(KtArray<KtDbBreakPointRef *> &refs) const
{
    assertReadEnabled();
    refs = imp()->breakPointRefs();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBreakData::deleteAllBreakPointRefs()
{
    assertWriteEnabled();
    imp()->deleteAllBreakPointRefs();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBreakData::removeAssociativity(bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBreakData::postToDb(KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBreakData::eraseFromDb()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBreakData::updateAssociativity(const KtArray<KtDbObjectId> &, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBreakData::dwgInFields(KtDbDwgFiler *filer)
{
    // Access is asserted in the implementation, so the facade does not do it here.
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbBreakData::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbBreakData::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbBreakData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

void KtDbBreakData::modifiedGraphics(const KtDbEntity *) {}

// ---- The implementation ---------------------------------------------------------------------

KtDbBreakDataImp::KtDbBreakDataImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbBreakDataImp::~KtDbBreakDataImp()
{
    deleteAllBreakPointRefs();
}

// The list owns its references through raw pointers, so they are freed here for the destructor,
// for a caller and before both kinds of reading. Setting the length to 0 keeps a second call from
// deleting them again.
void KtDbBreakDataImp::deleteAllBreakPointRefs()
{
    for (KtDbBreakPointRef *ref : m_refs)
        delete ref;
    m_refs.setLogicalLength(0);
}

// dwgInFields() must read in exactly this order, as a DWG record has no tags: the base fields, a
// 16-bit zero, the dimension id, the count, then the references one after another.
Tavo::ErrorStatus KtDbBreakDataImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt16(0);
    (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_dimObjId));
    (void)filer->writeInt32(m_refs.length());
    for (const KtDbBreakPointRef *ref : m_refs) {
        es = ref->dwgOutFields(filer);
        if (es != Tavo::eOk)
            return es;
    }
    // The results of the single writes are ignored; a failure among them shows up here.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbBreakDataImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The old references go only after the base fields have been read, so a failure there leaves
    // them in place.
    deleteAllBreakPointRefs();
    short unused = 0;
    KtDbSoftPointerId dimension;
    int count = 0;
    (void)filer->readInt16(&unused);
    (void)filer->readSoftPointerId(&dimension);
    (void)filer->readInt32(&count);
    // The three reads are checked together, before a value from them is used.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    m_dimObjId = dimension;
    // The count comes from the file: no reference is made for more than the data can hold.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // At ten values a reference, a count of 5 needs 50 values and is refused if 49 are left. A
    // negative number left skips that test, and then the first limit alone holds, keeping count
    // times ten within an int.
    if (count < 0 || count > std::numeric_limits<int>::max() / kBreakRefMinValues
        || (left >= 0 && static_cast<long long>(count) * kBreakRefMinValues > left)) {
        // The status is set on the filer as well as returned, so code that looks at the filer
        // alone sees the failure too.
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return Tavo::eDwgObjectImproperlyRead;
    }
    for (int i = 0; i < count; ++i) {
        // Held until it is read whole: a filer may throw at the end of its data.
        std::unique_ptr<KtDbBreakPointRef> ref(new KtDbBreakPointRef);
        // On a failure the reference being read is freed, while those read before it stay in the
        // list.
        const Tavo::ErrorStatus refStatus = ref->dwgInFields(filer);
        if (refStatus != Tavo::eOk)
            return refStatus;
        m_refs.append(ref.release());
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBreakDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kBreakDataSubclass);
    (void)filer->writeInt16(70, 0);
    (void)filer->writeObjectId(330, m_dimObjId);
    (void)filer->writeInt32(90, m_refs.length());
    // The count in group 90 has to come before these, because dxfInFields() builds the references
    // as soon as it meets that group.
    for (const KtDbBreakPointRef *ref : m_refs) {
        es = ref->dxfOutFields(filer);
        if (es != Tavo::eOk)
            return es;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbBreakDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Data of another subclass is not an error: the dimension id and the references stay as they
    // were.
    if (!filer->atSubclassData(kBreakDataSubclass))
        return Tavo::eOk;
    deleteAllBreakPointRefs();
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 330: {
            KtDbObjectId id;
            // An empty handle gives a null id, which replaces the earlier dimension.
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            m_dimObjId = id;
            break;
        }
        // The references are read from inside this case and take their groups from the same filer,
        // so the outer loop goes on with whatever follows the last of them.
        case 90: {
            const int count = static_cast<int>(rb.resval.rlong);
            if (count < 0) {
                (void)filer->setError(Tavo::eBadDxfSequence,
                                      L"a negative count of break point references");
                return Tavo::eBadDxfSequence;
            }
            // Each reference starts with its subclass marker: the count is bounded by the
            // references the groups hold, so a false count makes no empty ones.
            for (int i = 0; i < count; ++i) {
                std::unique_ptr<KtDbBreakPointRef> ref(new KtDbBreakPointRef);
                bool found = false;
                const Tavo::ErrorStatus refStatus =
                        breakRefImpOf(ref.get())->dxfInFields(filer, found);
                if (refStatus != Tavo::eOk)
                    return refStatus;
                // With a count of 3 and two references present, the third attempt finds no marker:
                // its empty object is freed, the two are kept and reading goes on.
                if (!found)
                    break;
                m_refs.append(ref.release());
            }
            break;
        }
        default:
            break;
        }
    }
    return Tavo::eOk;
}
