// A break point reference: its accessors and its DWG and DXF forms inside a break data record.

#include "KtDbBreakPointRef.h"

#include "KtDbBreakPointRefImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbFullSubentPath.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtString.h"
#include "PvDwgR21FSplitStreamFiler.h"
#include "PvDwgStreamFiler.h"
#include "TavoResBuf.h"

#include <limits>

namespace {

KtRxObject *makeKtDbBreakPointRef()
{
    return new KtDbBreakPointRef;
}

// Besides naming the class data, this marker separates one reference from the next in DXF, where
// they follow each other inside the break data.
constexpr const wchar_t *kBreakPointRefSubclass = L"AcDbBreakPointRef";

/// A count read from a record that the data left can hold, each item taking at least perItem
/// values; a bad one marks the filer's status.
bool breakRefCountFits(KtDbDwgFiler *filer, int count, int perItem)
{
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // With three values left and one value an item, a count of 4 is refused. A negative number
    // left skips that comparison, so that just the fixed limits apply.
    if (count < 0 || count > std::numeric_limits<int>::max() / 2
        || (left >= 0 && static_cast<long long>(count) * perItem > left)) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return false;
    }
    return true;
}

/// An id count that the references left can hold: a stream filer keeps them in its handle
/// stream, the other filers among their values. A bad one marks the filer's status.
bool breakRefIdCountFits(KtDbDwgFiler *filer, int count)
{
    if (count < 0 || !KtDbDwgFilerUtil::idsMayFollow(filer, count)) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return false;
    }
    // For a stream filer the id test above is enough, since counting the values left would measure
    // the wrong stream.
    return dynamic_cast<PvDwgStreamFiler *>(filer) != nullptr || breakRefCountFits(filer, count, 1);
}

/// A count of handle texts that the record can hold. The 2007 format keeps texts in a stream of
/// their own that does not tell its size; there one text per nested reference is far below the
/// limit, which only stops a false count from running on. A bad one marks the filer's status.
bool breakRefHandleCountFits(KtDbDwgFiler *filer, int count)
{
    constexpr int kMaxTextsWithoutSize = 4096;
    // Filers other than the split-stream one can be measured, so there the texts are checked like
    // other items, at one value each.
    if (dynamic_cast<PvDwgR21FSplitStreamFiler *>(filer) == nullptr)
        return breakRefCountFits(filer, count, 1);
    if (count < 0 || count > kMaxTextsWithoutSize) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return false;
    }
    return true;
}

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbBreakPointRef, KtDbObject, L"AcDbBreakPointRef", L"AcDbObject",
                                26, 0, 1024, makeKtDbBreakPointRef, L"BREAKPOINTREF",
                                L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

KtDbBreakPointRef::KtDbBreakPointRef() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // As with the break data, the implementation is attached after the base is built because it
    // needs its facade.
    KtDbSystemInternals::setImpObject(this, new KtDbBreakPointRefImp(this));
}

KtDbBreakPointRef::KtDbBreakPointRef(KtDbSystemInternals *)
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbBreakPointRef::~KtDbBreakPointRef() = default;

KtDbBreakPointRefImp *KtDbBreakPointRef::imp() const
{
    return static_cast<KtDbBreakPointRefImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbBreakPointRef *>(this)));
}

KtDbBreakPointRef::BreakPointType KtDbBreakPointRef::pointType() const
{
    assertReadEnabled();
    // The type is kept as the plain integer that a record held and is not compared with the
    // enumerators, so the result can be a value outside them.
    return static_cast<BreakPointType>(imp()->pointType());
}

Tavo::ErrorStatus KtDbBreakPointRef::setPointType(BreakPointType type)
{
    assertWriteEnabled();
    imp()->setPointType(type);
    return Tavo::eOk;
}

int KtDbBreakPointRef::lineIndex() const
{
    assertReadEnabled();
    return imp()->lineIndex();
}

Tavo::ErrorStatus KtDbBreakPointRef::setLineIndex(int index)
{
    assertWriteEnabled();
    imp()->setLineIndex(index);
    return Tavo::eOk;
}

KtGePoint3d KtDbBreakPointRef::breakPoint() const
{
    assertReadEnabled();
    return imp()->breakPoint();
}

Tavo::ErrorStatus KtDbBreakPointRef::setBreakPoint(const KtGePoint3d &point)
{
    assertWriteEnabled();
    imp()->setBreakPoint(point);
    return Tavo::eOk;
}

KtGePoint3d KtDbBreakPointRef::breakPoint2() const
{
    assertReadEnabled();
    return imp()->breakPoint2();
}

Tavo::ErrorStatus KtDbBreakPointRef::setBreakPoint2(const KtGePoint3d &point)
{
    assertWriteEnabled();
    imp()->setBreakPoint2(point);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBreakPointRef::getBreakPointId(KtDbFullSubentPath &path) const
{
    assertReadEnabled();
    // Copies the path out; the handles in m_xrefHandles are not part of it.
    path = imp()->path();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBreakPointRef::setBreakPointId(const KtDbFullSubentPath &path)
{
    assertWriteEnabled();
    imp()->setPath(path);
    return Tavo::eOk;
}

KtDbEntity *KtDbBreakPointRef::subentPtr() const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbBreakPointRef::intersectWith(const KtDbEntity *, KtArray<KtGePoint3d> &,
                                                   KtArray<KtGePoint3d> &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBreakPointRef::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbBreakPointRef::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbBreakPointRef::dxfInFields(KtDbDxfFiler *filer)
{
    // This form drops the answer to whether the subclass was there. The break data needs that
    // answer to end its loop, so it calls the other overload on the implementation.
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbBreakPointRef::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

// ---- The implementation ---------------------------------------------------------------------

KtDbBreakPointRefImp::KtDbBreakPointRefImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbBreakPointRefImp::~KtDbBreakPointRefImp() = default;

// Even a reference with an empty path takes ten values: two 16-bit integers, the line index, two
// points of three reals and the id count. The check in the break data relies on that minimum, so a
// change here must be carried over to it.
Tavo::ErrorStatus KtDbBreakPointRefImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt16(static_cast<short>(m_pointType));
    (void)filer->writeInt16(0);
    (void)filer->writeInt32(m_lineIndex);
    (void)filer->writePoint3d(m_breakPoint);
    (void)filer->writePoint3d(m_breakPoint2);
    // Has to produce what dwgInFields() reads after the points: the id count and, if that is not
    // zero, the ids, the subentity type and index, the handle count and the handles as texts.
    return dwgOutForKtDbFullSubentPath(m_path.objectIds(), m_path.subentId(), m_xrefHandles, true,
                                       filer);
}

Tavo::ErrorStatus KtDbBreakPointRefImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Locals take the fixed part first, so a read that breaks off there leaves the members
    // unchanged.
    short type = 0;
    short unused = 0;
    int lineIndex = 0;
    KtGePoint3d first;
    KtGePoint3d second;
    int idCount = 0;
    (void)filer->readInt16(&type);
    (void)filer->readInt16(&unused);
    (void)filer->readInt32(&lineIndex);
    (void)filer->readPoint3d(&first);
    (void)filer->readPoint3d(&second);
    (void)filer->readInt32(&idCount);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    m_pointType = type;
    m_lineIndex = lineIndex;
    m_breakPoint = first;
    m_breakPoint2 = second;
    // Path and handles are emptied before the early return below, so a record without ids also
    // clears what an earlier read left.
    m_path = KtDbFullSubentPath();
    m_xrefHandles.setLogicalLength(0);
    // A zero ends the record: no subentity type, index or handle count follows, and reading on
    // would take values of the next reference.
    if (idCount == 0)
        return Tavo::eOk;
    // The counts come from the file: each is checked against what the data can still hold
    // before anything is read for it.
    if (!breakRefIdCountFits(filer, idCount))
        return Tavo::eDwgObjectImproperlyRead;
    for (int i = 0; i < idCount; ++i) {
        KtDbSoftPointerId id;
        // Each id is checked as it is read. A failure returns the filer's status and leaves the
        // ids read so far in the path.
        if (filer->readSoftPointerId(&id) != Tavo::eOk)
            return filer->filerStatus();
        m_path.objectIds().append(id);
    }
    int subentType = 0;
    int subentIndex = 0;
    int handleCount = 0;
    (void)filer->readInt32(&subentType);
    (void)filer->readInt32(&subentIndex);
    (void)filer->readInt32(&handleCount);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // A reference into m_path, so the setters below change the path in place.
    KtDbSubentId &subent = m_path.subentId();
    subent.setType(static_cast<std::uint32_t>(subentType));
    // A type class goes with kClassType alone; for other types it is cleared so that type and
    // class do not contradict each other.
    if (subent.type() != KtDbSubentId::kClassType)
        subent.setTypeClass(nullptr);
    subent.setIndex(subentIndex);
    if (handleCount == 0)
        return Tavo::eOk;
    if (!breakRefHandleCountFits(filer, handleCount))
        return Tavo::eDwgObjectImproperlyRead;
    for (int i = 0; i < handleCount; ++i) {
        KtString text;
        if (filer->readString(text) != Tavo::eOk)
            return filer->filerStatus();
        // The record holds the handles as text, and each is turned back into a handle value in the
        // order read.
        m_xrefHandles.append(KtDbHandle(text.kwszPtr()));
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbBreakPointRefImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    // A reference is filed inside its break data and has no common groups of its own, unless
    // someone made it a database object.
    if (!objectId().isNull()) {
        const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
        if (es != Tavo::eOk)
            return es;
    }
    (void)filer->writeString(100, kBreakPointRefSubclass);
    (void)filer->writeInt16(71, static_cast<short>(m_pointType));
    (void)filer->writeInt16(72, 0);
    (void)filer->writeInt32(91, m_lineIndex);
    (void)filer->writePoint3d(10, m_breakPoint);
    (void)filer->writePoint3d(11, m_breakPoint2);
    const KtDbObjectIdArray &ids = m_path.objectIds();
    // Without ids the subentity groups 73 and 92 and the handle texts are left out too, just as
    // the DWG form stops after a zero count.
    if (ids.isEmpty())
        return filer->filerStatus();
    for (const KtDbObjectId &id : ids)
        (void)filer->writeObjectId(331, id);
    (void)filer->writeInt16(73, static_cast<short>(m_path.subentId().type()));
    (void)filer->writeInt32(92, static_cast<int>(m_path.subentId().index()));
    for (const KtDbHandle &handle : m_xrefHandles) {
        // Room for the 16 hexadecimal digits of a 64-bit handle and the terminator.
        wchar_t text[17] = {};
        handle.getIntoAsciiBuffer(text);
        (void)filer->writeString(301, text);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbBreakPointRefImp::dxfInFields(KtDbDxfFiler *filer)
{
    bool subclassFound = false;
    return dxfInFields(filer, subclassFound);
}

// subclassFound tells an absent reference from one that was read, as both return eOk. It is
// cleared before the base fields are read, so it is also false when they fail.
Tavo::ErrorStatus KtDbBreakPointRefImp::dxfInFields(KtDbDxfFiler *filer, bool &subclassFound)
{
    (void)assertWriteEnabled(true, true);
    subclassFound = false;
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kBreakPointRefSubclass))
        return Tavo::eOk;
    subclassFound = true;
    // Path and handles are cleared because the loop appends to them. The points, the type and the
    // line index are overwritten by their groups and keep their earlier value if a group is
    // missing.
    m_path = KtDbFullSubentPath();
    m_xrefHandles.setLogicalLength(0);
    resbuf rb{};
    // Each group sets its own member, so their order matters only among the ids and among the
    // handles. Group 72, written as a constant zero, falls to the default case.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            m_breakPoint.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 11:
            m_breakPoint2.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 71:
            m_pointType = rb.resval.rint;
            break;
        case 91:
            m_lineIndex = static_cast<std::int32_t>(rb.resval.rlong);
            break;
        case 73: {
            KtDbSubentId &subent = m_path.subentId();
            // Going through the signed 32-bit type extends the sign: a stored -1 becomes
            // 0xFFFFFFFF, the same value a 32-bit -1 gives in the DWG form.
            subent.setType(static_cast<std::uint32_t>(static_cast<std::int32_t>(rb.resval.rint)));
            if (subent.type() != KtDbSubentId::kClassType)
                subent.setTypeClass(nullptr);
            break;
        }
        case 92:
            m_path.subentId().setIndex(static_cast<std::int32_t>(rb.resval.rlong));
            break;
        case 331: {
            KtDbObjectId id;
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            // An empty handle still appends a null id, so the path keeps its length and the ids
            // after it keep their positions.
            m_path.objectIds().append(id);
            break;
        }
        case 301:
            // A group without a string counts as an empty text, so no null pointer reaches the
            // handle.
            m_xrefHandles.append(KtDbHandle(rb.resval.rstring ? rb.resval.rstring : L""));
            break;
        default:
            break;
        }
    }
    // The loop stops on an error just as it does at the end of the data; the filer's status tells
    // the two apart.
    return filer->filerStatus();
}
