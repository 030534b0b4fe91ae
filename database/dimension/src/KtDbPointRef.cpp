// Point references: registration, fields, copying, filing, paths into external references.

#include "KtDbPointRef.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbObjectPointer.h"
#include "KtDbRxInitCallback.h"
#include "KtDbViewport.h"
#include "KtString.h"
#include "PvDwgR21FSplitStreamFiler.h"
#include "PvDwgStreamFiler.h"
#include "TavoResBuf.h"

#include <limits>
#include <memory>

namespace {

// The registration of KtDbOsnapPointRef below takes this as its factory, so a class looked up by
// its stored name can be built through create().
KtRxObject *makeKtDbOsnapPointRef()
{
    return new KtDbOsnapPointRef;
}

// A nested reference serves as the last point of its owner; real data nest once. A file that
// claims more is refused before its depth can exhaust the stack.
constexpr int kPointRefMaxNesting = 4;
// One counter serves both the DWG and the DXF reader. It is kept per thread, so references being
// read on different threads do not add to each other's depth.
thread_local int t_pointRefNesting = 0;

/// Counts one level of nesting for the lifetime of the guard.
class PointRefNestingGuard
{
public:
    // Counting in the constructor and back in the destructor keeps the counter balanced on every
    // early return of the readers.
    PointRefNestingGuard() { ++t_pointRefNesting; }

    ~PointRefNestingGuard() { --t_pointRefNesting; }

    // A copy would count down a second time for a single count up, so copying is ruled out.
    PointRefNestingGuard(const PointRefNestingGuard &) = delete;
    PointRefNestingGuard &operator=(const PointRefNestingGuard &) = delete;

    // The guard has already counted its own level when this is asked. An outermost reference sees
    // 1 and passes, a chain of four passes, and the fifth level sees 5 > 4 and is refused.
    bool tooDeep() const { return t_pointRefNesting > kPointRefMaxNesting; }
};

/// The filers that carry the class name of a reference in front of its fields.
bool pointRefFilerNamesClass(const KtDbDwgFiler *filer)
{
    // Writer and reader both ask this function, so a name is read back exactly where one was
    // written. Under other filer types no name is stored, and the reader can only fill a reference
    // that already exists.
    switch (filer->filerType()) {
    case KtDb::kFileFiler:
    case KtDb::kCopyFiler:
    case KtDb::kUndoFiler:
    case KtDb::kPageFiler:
    case KtDb::kDeepCloneFiler:
    case KtDb::kWblockCloneFiler:
        return true;
    default:
        return false;
    }
}

// These two kinds need a second path. The DWG writer and reader and the DXF writer all decide
// through this test whether that path is filed, so they have to keep using the same one.
bool pointRefIsIntersection(KtDbPointRef::OsnapType type)
{
    return type == KtDbPointRef::kSnapIntersection
           || type == KtDbPointRef::kSnapApparentIntersection;
}

/// The runtime class of a stored name, only when it is a point reference class: a file never
/// chooses what else is built.
KtRxClass *pointRefClassOfName(const wchar_t *name)
{
    if (name == nullptr || *name == L'\0')
        return nullptr;
    // An unknown name and a known class outside the point reference family both end in null, which
    // the readers turn into eMakeMeProxy.
    KtRxClass *cls = ktrxFindClass(name);
    if (cls == nullptr || KtDbPointRef::desc() == nullptr
        || !cls->isDerivedFrom(KtDbPointRef::desc()))
        return nullptr;
    return cls;
}

// Builds an object of cls and returns it as a point reference owned by the caller. A null class, a
// class that builds nothing and an object of another kind all give null, and in the last case the
// object is deleted here so it does not leak.
KtDbPointRef *pointRefCreate(KtRxClass *cls)
{
    KtRxObject *made = cls ? cls->create() : nullptr;
    KtDbPointRef *ref = KtDbPointRef::cast(made);
    if (ref == nullptr)
        delete made;
    return ref;
}

/// Marks the filer's status for a count from the record that it cannot hold.
bool pointRefRefuseCount(KtDbDwgFiler *filer)
{
    // The status is set on the filer because callers such as pointRefReadPath report
    // filer->filerStatus() after a refusal. Returning false lets a check refuse and answer in one
    // expression.
    filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
    return false;
}

/// An id count that the data left can hold: a stream filer keeps ids in its handle stream, the
/// other filers among their values.
bool pointRefIdCountFits(KtDbDwgFiler *filer, int count)
{
    if (count < 0 || !KtDbDwgFilerUtil::idsMayFollow(filer, count))
        return pointRefRefuseCount(filer);
    if (dynamic_cast<PvDwgStreamFiler *>(filer) != nullptr)
        return true;
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // A negative value from valuesLeft sets no limit. Otherwise the count may use up exactly what
    // is left: with 5 values left, 5 ids pass and 6 are refused.
    if (left >= 0 && count > left)
        return pointRefRefuseCount(filer);
    return true;
}

/// A count of handle texts the record can hold. The 2007 format keeps texts in a stream of their
/// own that does not tell its size; there a cap far above one text per nesting level stops a
/// false count from running on.
bool pointRefHandleCountFits(KtDbDwgFiler *filer, int count)
{
    constexpr int kMaxTextsWithoutSize = 4096;
    if (count < 0)
        return pointRefRefuseCount(filer);
    // The right side of the || runs only for a count above the cap. It marks the filer and yields
    // false, so 4096 passes and 4097 is refused.
    if (dynamic_cast<PvDwgR21FSplitStreamFiler *>(filer) != nullptr)
        return count <= kMaxTextsWithoutSize || pointRefRefuseCount(filer);
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    if (left >= 0 && count > left)
        return pointRefRefuseCount(filer);
    return true;
}

/// Reads one path record (the form dwgOutForKtDbFullSubentPath writes), appending to the path's
/// ids and to handles; counts are checked against the data before anything is read for them.
Tavo::ErrorStatus pointRefReadPath(KtDbDwgFiler *filer, KtDbFullSubentPath &path,
                                   KtDbHandleArray &handles)
{
    int count = 0;
    if (filer->readInt32(&count) != Tavo::eOk)
        return filer->filerStatus();
    // An empty path is stored as the count alone. Reading a type, index or handle count here would
    // eat into the next field of the record. The subentity id of the path stays as it was.
    if (count == 0)
        return Tavo::eOk;
    if (!pointRefIdCountFits(filer, count))
        return filer->filerStatus();
    for (int i = 0; i < count; ++i) {
        KtDbSoftPointerId id;
        if (filer->readSoftPointerId(&id) != Tavo::eOk)
            return filer->filerStatus();
        // Ids are added behind those already present, so the caller must empty the list first, as
        // KtDbOsnapPointRef::dwgInFields does.
        path.objectIds().append(id);
    }
    unsigned int type = 0;
    int index = 0;
    int handleCount = 0;
    (void)filer->readUInt32(&type);
    (void)filer->readInt32(&index);
    (void)filer->readInt32(&handleCount);
    // One check covers the three reads above. It has to come before the values are used, since a
    // failed read would leave type, index or handleCount without real data.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    KtDbSubentId &subent = path.subentId();
    subent.setType(type);
    // A type class has meaning only for kClassType. Dropping it for other types stops a class left
    // from an earlier value from staying attached to the new type.
    if (type != KtDbSubentId::kClassType)
        subent.setTypeClass(nullptr);
    subent.setIndex(index);
    if (!pointRefHandleCountFits(filer, handleCount))
        return filer->filerStatus();
    for (int i = 0; i < handleCount; ++i) {
        KtString text;
        if (filer->readString(text) != Tavo::eOk)
            return filer->filerStatus();
        // A missing text is treated as an empty one, and a text that gives a null handle is
        // skipped, so handles holds only handles that can be looked up.
        const KtDbHandle handle(text.kwszPtr() ? text.kwszPtr() : L"");
        if (!handle.isNull())
            handles.append(handle);
    }
    return filer->filerStatus();
}

// Writes one path as DXF groups: each id, then type and index, then the handle texts if a list is
// given. The group codes come from the caller, so the main and the intersection path share this
// code. A path without ids writes nothing, not even its type.
void pointRefWriteSubentGroups(KtDbDxfFiler *filer, const KtDbObjectIdArray &ids,
                               const KtDbSubentId &subent, const KtDbHandleArray *handles,
                               short idCode, short typeCode, short indexCode, short handleCode)
{
    if (ids.isEmpty())
        return;
    // Ids go out from the outermost inward, and the reader appends them in the order of arrival,
    // so the sequence of groups is the path itself.
    for (const KtDbObjectId &id : ids)
        (void)filer->writeObjectId(idCode, id);
    (void)filer->writeInt16(typeCode, static_cast<short>(subent.type() & 0xFFu));
    (void)filer->writeInt32(indexCode, static_cast<int>(static_cast<std::uint32_t>(
                                               static_cast<std::uint64_t>(subent.index()))));
    if (handles == nullptr)
        return;
    for (const KtDbHandle &handle : *handles) {
        // The buffer has room for 16 characters and a terminator, and starts zeroed.
        wchar_t text[17] = {};
        handle.getIntoAsciiBuffer(text);
        (void)filer->writeString(handleCode, text);
    }
}

void pointRefSetSubentType(KtDbSubentId &subent, short type)
{
    // The short is widened with its sign before it becomes unsigned, so 3 stays 3 and -1 becomes
    // 0xFFFFFFFF.
    subent.setType(static_cast<std::uint32_t>(static_cast<std::int32_t>(type)));
    if (subent.type() != KtDbSubentId::kClassType)
        subent.setTypeClass(nullptr);
}

/// Whether the block reference id opens as one whose block is an external reference.
bool pointRefIsXrefInsert(const KtDbObjectId &id)
{
    // The open status must be tested before the pointer is used. An id that does not open as a
    // block reference simply gives false, which lets isXrefObj try ids of entities of other kinds.
    KtDbObjectPointer<KtDbBlockReference> insert(id, KtDb::kForRead);
    if (insert.openStatus() != Tavo::eOk)
        return false;
    KtDbObjectPointer<KtDbBlockTableRecord> record(insert->blockTableRecord(), KtDb::kForRead);
    return record.openStatus() == Tavo::eOk && record->isFromExternalReference();
}

/// The entity of the block of insertId whose handle is handle; null id when there is none.
KtDbObjectId pointRefEntityByHandle(const KtDbObjectId &insertId, const KtDbHandle &handle)
{
    // Searches the block that the insert refers to by walking its entities one after another, so
    // the cost grows with the size of the block. Every failure to open something gives the same
    // null id as a handle that is not found.
    KtDbObjectPointer<KtDbBlockReference> insert(insertId, KtDb::kForRead);
    if (insert.openStatus() != Tavo::eOk)
        return KtDbObjectId();
    KtDbObjectPointer<KtDbBlockTableRecord> record(insert->blockTableRecord(), KtDb::kForRead);
    if (record.openStatus() != Tavo::eOk)
        return KtDbObjectId();
    KtDbBlockTableRecordIterator *raw = nullptr;
    if (record->newIterator(raw, true, true) != Tavo::eOk || raw == nullptr)
        return KtDbObjectId();
    // The caller of newIterator owns the iterator. It is declared after record and is therefore
    // destroyed before the block is closed.
    std::unique_ptr<KtDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
        KtDbObjectId id;
        // Erased entities do not count as found, so a handle whose entity was erased makes the
        // rebinding in rebindXrefPath fail.
        if (it->getEntityId(id) == Tavo::eOk && !id.isErased() && id.handle() == handle)
            return id;
    }
    return KtDbObjectId();
}

} // namespace

KTRX_DEFINE_CLASS(KtDbPointRef, KtRxObject, L"AcDbPointRef", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbOsnapPointRef, KtDbPointRef, L"AcDbOsnapPointRef",
                                L"AcDbPointRef", 23, 12, 0, makeKtDbOsnapPointRef, L"OSNAPPOINTREF",
                                L"KtDbOsnapPointRef Classes")
KTRX_DEFINE_CLASS(KtDbCustomOsnapInfo, KtRxObject, L"AcDbCustomOsnapInfo", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

// ---- KtDbPointRef ---------------------------------------------------------------------------

KtDbPointRef::KtDbPointRef() = default;

KtDbPointRef::~KtDbPointRef() = default;

// Nothing is copied at this level. KtDbOsnapPointRef has an assignment of its own for a source
// passed as the base class.
KtDbPointRef &KtDbPointRef::operator=(const KtDbPointRef &)
{
    return *this;
}

Tavo::ErrorStatus KtDbPointRef::subErase(bool)
{
    return Tavo::eOk;
}

// The output pointer is left as the caller passed it, so eOk here does not mean that a clone was
// made. The same holds for deepClone below.
Tavo::ErrorStatus KtDbPointRef::wblockClone(KtRxObject *, KtDbPointRef *&, KtDbIdMapping &,
                                            bool) const
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPointRef::deepClone(KtDbObject *, KtDbPointRef *&, KtDbIdMapping &,
                                          bool) const
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPointRef::dwgOutFields(KtDbDwgFiler *filer, KtDbDatabase *database,
                                             const KtDbPointRef *ref)
{
    if (filer == nullptr || ref == nullptr)
        return Tavo::eInvalidInput;
    // The name has to precede the fields, since the reader must know which class to build before
    // it can let that class read them. A class without a name is written as an empty text, which
    // the reader answers with eMakeMeProxy.
    if (pointRefFilerNamesClass(filer)) {
        const KtRxClass *cls = ref->isA();
        (void)filer->writeString(cls && cls->name() ? cls->name() : L"");
    }
    return ref->dwgOutFields(filer, database);
}

// Reads a reference into ref, which the caller owns and which may be replaced. Where the filer
// stores names, ref may be null on entry; with other filers it must already point to an object of
// the right class, since nothing in the data tells what to build.
Tavo::ErrorStatus KtDbPointRef::dwgInFields(KtDbDwgFiler *filer, KtDbDatabase *database,
                                            KtDbPointRef *&ref)
{
    if (filer == nullptr)
        return Tavo::eInvalidInput;
    const PointRefNestingGuard nesting;
    if (nesting.tooDeep()) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return Tavo::eDwgObjectImproperlyRead;
    }
    if (pointRefFilerNamesClass(filer)) {
        KtString name;
        if (filer->readString(name) != Tavo::eOk)
            return filer->filerStatus();
        KtRxClass *cls = pointRefClassOfName(name.kwszPtr());
        if (cls == nullptr)
            return Tavo::eMakeMeProxy;
        // Undo refills the existing object when its class still matches, so pointers to it stay
        // valid. In all other cases a fresh object replaces it, and no field of the old one can
        // survive into the new data.
        if (filer->filerType() != KtDb::kUndoFiler || ref == nullptr || ref->isA() != cls) {
            KtDbPointRef *made = pointRefCreate(cls);
            if (made == nullptr)
                return Tavo::eMakeMeProxy;
            // The old reference goes only after the new one exists, so a failed creation leaves
            // ref untouched. As ref is set before its fields are read, the owner also holds and
            // frees an object whose reading fails halfway.
            delete ref;
            ref = made;
        }
    } else if (ref == nullptr) {
        return Tavo::eInvalidInput;
    }
    return ref->dwgInFields(filer, database);
}

Tavo::ErrorStatus KtDbPointRef::dxfOutFields(KtDbDxfFiler *filer, KtDbDatabase *database,
                                             const KtDbPointRef *ref)
{
    if (filer == nullptr || ref == nullptr)
        return Tavo::eInvalidInput;
    const KtRxClass *cls = ref->isA();
    (void)filer->writeString(1, cls && cls->name() ? cls->name() : L"");
    return ref->dxfOutFields(filer, database);
}

// The DXF counterpart of dwgInFields. It expects the class name in group 1 as the very next item
// and builds a new object in every case, whatever ref pointed to.
Tavo::ErrorStatus KtDbPointRef::dxfInFields(KtDbDxfFiler *filer, KtDbDatabase *database,
                                            KtDbPointRef *&ref)
{
    if (filer == nullptr)
        return Tavo::eInvalidInput;
    const PointRefNestingGuard nesting;
    if (nesting.tooDeep())
        return Tavo::eBadDxfSequence;
    resbuf rb{};
    const Tavo::ErrorStatus es = filer->readResBuf(&rb);
    if (es != Tavo::eOk)
        return es;
    if (rb.restype != 1)
        return Tavo::eMakeMeProxy;
    // A missing name, an unknown class and a failed creation all arrive here as null, and ref then
    // keeps its old object.
    KtDbPointRef *made = pointRefCreate(pointRefClassOfName(rb.resval.rstring));
    if (made == nullptr)
        return Tavo::eMakeMeProxy;
    delete ref;
    ref = made;
    return ref->dxfInFields(filer, database);
}

// ---- KtDbOsnapPointRef ----------------------------------------------------------------------

KtDbOsnapPointRef::KtDbOsnapPointRef() = default;

KtDbOsnapPointRef::KtDbOsnapPointRef(const KtGePoint3d &point) : m_point(point) {}

KtDbOsnapPointRef::~KtDbOsnapPointRef()
{
    // The nested reference belongs to this one, so deleting it frees the whole chain below, one
    // level after the other.
    delete m_lastPointRef;
}

// A source that is not an osnap reference is refused, and the target keeps its values.
Tavo::ErrorStatus KtDbOsnapPointRef::copyFrom(const KtRxObject *other)
{
    const KtDbOsnapPointRef *source = KtDbOsnapPointRef::cast(other);
    if (source == nullptr)
        return Tavo::eInvalidInput;
    assignFrom(*source);
    return Tavo::eOk;
}

KtDbOsnapPointRef &KtDbOsnapPointRef::operator=(const KtDbOsnapPointRef &source)
{
    assignFrom(source);
    return *this;
}

KtDbPointRef &KtDbOsnapPointRef::operator=(const KtDbPointRef &source)
{
    // Assigning a reference of another class changes nothing and reports nothing. A caller who
    // needs to know should use copyFrom, which returns eInvalidInput.
    if (const KtDbOsnapPointRef *osnap = KtDbOsnapPointRef::cast(&source))
        assignFrom(*osnap);
    return *this;
}

void KtDbOsnapPointRef::assignFrom(const KtDbOsnapPointRef &source)
{
    if (&source == this)
        return;
    m_osnapType = source.m_osnapType;
    m_idPath = source.m_idPath;
    m_intIdPath = source.m_intIdPath;
    m_nearPointParam = source.m_nearPointParam;
    m_point = source.m_point;
    // The nested reference is cloned because each owner deletes its own. The clone is made before
    // the old one is deleted, since source may itself sit in the chain that the delete frees.
    KtDbPointRef *nested = source.m_lastPointRef
                                   ? static_cast<KtDbPointRef *>(source.m_lastPointRef->clone())
                                   : nullptr;
    delete m_lastPointRef;
    m_lastPointRef = nested;
}

KtDbPointRef::OsnapType KtDbOsnapPointRef::osnapType() const
{
    return m_osnapType;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setOsnapType(OsnapType type)
{
    // The kind also decides whether the intersection path is filed. A second path set under a kind
    // that is not an intersection stays in memory but is not written.
    m_osnapType = type;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::getIdPath(KtDbFullSubentPath &path) const
{
    path = m_idPath;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setIdPath(const KtDbFullSubentPath &path)
{
    // Stores the path as given and leaves the external reference handles alone. assignPath is the
    // variant that also derives them from the ids.
    m_idPath = path;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::getIntIdPath(KtDbFullSubentPath &path) const
{
    path = m_intIdPath;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setIntIdPath(const KtDbFullSubentPath &path)
{
    m_intIdPath = path;
    return Tavo::eOk;
}

double KtDbOsnapPointRef::nearPointParam() const
{
    return m_nearPointParam;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setNearPointParam(double param)
{
    m_nearPointParam = param;
    return Tavo::eOk;
}

KtGePoint3d KtDbOsnapPointRef::point() const
{
    return m_point;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setPoint(const KtGePoint3d &point)
{
    m_point = point;
    return Tavo::eOk;
}

KtDbPointRef *KtDbOsnapPointRef::lastPointRef() const
{
    // The pointer stays owned by this reference. It must not be deleted by the caller and becomes
    // invalid when the nested reference is replaced.
    return m_lastPointRef;
}

// Takes ownership of ref, which must therefore come from new and have no other owner. Null removes
// the nested reference, and passing the current one again keeps it alive.
Tavo::ErrorStatus KtDbOsnapPointRef::setLastPointRef(KtDbPointRef *ref)
{
    // The reference owns its nested one: a replaced one would otherwise be lost.
    if (ref != m_lastPointRef)
        delete m_lastPointRef;
    m_lastPointRef = ref;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::getXrefHandles(KtDbHandleArray &handles) const
{
    handles = m_xrefHandles;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setXrefHandles(const KtDbHandleArray &handles)
{
    m_xrefHandles = handles;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::getXrefIntHandles(KtDbHandleArray &handles) const
{
    handles = m_xrefIntHandles;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::setXrefIntHandles(const KtDbHandleArray &handles)
{
    m_xrefIntHandles = handles;
    return Tavo::eOk;
}

// Tells whether the path starts with a viewport, through which the geometry is seen from another
// space. The path {viewport, insert, line} gives true and {insert, line} gives false.
bool KtDbOsnapPointRef::isTransSpatial(bool isMainPath) const
{
    const KtDbObjectIdArray &ids = (isMainPath ? m_idPath : m_intIdPath).objectIds();
    if (ids.isEmpty())
        return false;
    // With a real snap kind a single id is the snapped object itself, not a way to one. A path of
    // just a viewport is thus a snap on that viewport, and only with kSnapNone does it go on to
    // the test below.
    if (ids.length() == 1 && m_osnapType != kSnapNone)
        return false;
    KtDbObjectPointer<KtDbViewport> viewport(ids[0], KtDb::kForRead);
    return viewport.openStatus() == Tavo::eOk;
}

// Appends the paths that end in a non-null id and does not clear paths first. Main comes before
// intersection, and with includeNested the paths of the nested references follow.
Tavo::ErrorStatus KtDbOsnapPointRef::getEntities(KtArray<KtDbFullSubentPath> &paths,
                                                 bool includeNested) const
{
    for (const KtDbFullSubentPath *path : {&m_idPath, &m_intIdPath}) {
        const KtDbObjectIdArray &ids = path->objectIds();
        if (!ids.isEmpty() && !ids.last().isNull())
            paths.append(*path);
    }
    if (includeNested) {
        // The recursion ends at a missing nested reference or one of another class, as the cast
        // gives null for both.
        if (const KtDbOsnapPointRef *nested = KtDbOsnapPointRef::cast(m_lastPointRef))
            (void)nested->getEntities(paths, true);
    }
    return Tavo::eOk;
}

bool KtDbOsnapPointRef::isGeomErased() const
{
    KtArray<KtDbFullSubentPath> paths;
    (void)getEntities(paths, true);
    // A reference that points at nothing counts as erased, since there is no geometry left to
    // follow.
    if (paths.isEmpty())
        return true;
    if (pointRefIsIntersection(m_osnapType) && paths.length() < 2)
        return true;
    for (const KtDbFullSubentPath &path : paths) {
        // Each id of a path is tested, not just the last. An erased viewport or insert on the way
        // breaks the reference as much as an erased target.
        for (const KtDbObjectId &id : path.objectIds()) {
            if (id.isErased())
                return true;
        }
    }
    return false;
}

// Splits a path at the external reference insert. The ids up to and including the insert are
// appended to outerIds, the rest to innerIds. When it returns false neither array is touched, and
// since it only appends, callers pass empty ones.
bool KtDbOsnapPointRef::isXrefObj(KtDbObjectIdArray &outerIds, KtDbObjectIdArray &innerIds,
                                  bool isMainPath) const
{
    const KtDbObjectIdArray &ids = (isMainPath ? m_idPath : m_intIdPath).objectIds();
    // A leading viewport moves the insert to position 1. For {viewport, insert, line} k is 1,
    // giving outer {viewport, insert} and inner {line}; for {insert, line} k is 0, giving {insert}
    // and {line}. The length test then covers an empty path and a lone viewport.
    const int k = isTransSpatial(isMainPath) ? 1 : 0;
    if (k >= ids.length() || !pointRefIsXrefInsert(ids[k]))
        return false;
    for (int i = 0; i <= k; ++i)
        outerIds.append(ids[i]);
    for (int i = k + 1; i < ids.length(); ++i)
        innerIds.append(ids[i]);
    return true;
}

// Rebuilds the ids inside the external reference from the stored handles. Without handles, or when
// the path does not lead into an external reference, the path stays as it is.
void KtDbOsnapPointRef::rebindXrefPath(bool isMainPath)
{
    KtDbFullSubentPath &path = isMainPath ? m_idPath : m_intIdPath;
    const KtDbHandleArray &handles = isMainPath ? m_xrefHandles : m_xrefIntHandles;
    const int k = isTransSpatial(isMainPath) ? 1 : 0;
    KtDbObjectIdArray outer;
    KtDbObjectIdArray inner;
    if (!isXrefObj(outer, inner, isMainPath))
        return;
    if (outer.length() <= k || handles.isEmpty())
        return;
    KtDbObjectIdArray rebound = outer;
    // Each handle is looked up in the block of the entity found before it, starting at the insert.
    // With handles {2A, 5F}, 2A is sought in the block of the insert and 5F in the block of entity
    // 2A, so all handles but the last must name block references.
    KtDbObjectId current = outer[k];
    for (const KtDbHandle &handle : handles) {
        const KtDbObjectId found =
                handle.isNull() ? KtDbObjectId() : pointRefEntityByHandle(current, handle);
        if (found.isNull()) {
            // Evaluation then fails and the owner drops the reference.
            path.objectIds().setLogicalLength(0);
            return;
        }
        rebound.append(found);
        current = found;
    }
    // The path is replaced only after the last handle has been found, so it never holds a
    // half-resolved chain.
    path.objectIds() = rebound;
}

// Stores a path and, if it leads into an external reference, records the handles of its inner ids.
// rebindXrefPath later finds the entities again through these handles, so their order must match
// the path.
void KtDbOsnapPointRef::assignPath(bool isMainPath, const KtDbFullSubentPath &path)
{
    (isMainPath ? m_idPath : m_intIdPath) = path;
    KtDbObjectIdArray outer;
    KtDbObjectIdArray inner;
    if (!isXrefObj(outer, inner, isMainPath))
        return;
    KtDbHandleArray &handles = isMainPath ? m_xrefHandles : m_xrefIntHandles;
    handles.setLogicalLength(0);
    for (const KtDbObjectId &id : inner)
        handles.append(id.handle());
}

// Rebinds both paths here and then those of the nested reference. The result is eOk even if a
// handle was not found; the sign of that is an emptied path.
Tavo::ErrorStatus KtDbOsnapPointRef::updateXrefSubentPath()
{
    rebindXrefPath(true);
    rebindXrefPath(false);
    if (m_lastPointRef)
        (void)m_lastPointRef->updateXrefSubentPath();
    return Tavo::eOk;
}

// The order of the fields is kind, main path, parameter, point, intersection path if the kind has
// one, nested flag, nested reference. Nothing marks the fields in the data, so dwgInFields must
// read the same sequence.
Tavo::ErrorStatus KtDbOsnapPointRef::dwgOutFields(KtDbDwgFiler *filer, KtDbDatabase *database) const
{
    if (filer == nullptr)
        return Tavo::eInvalidInput;
    const auto writePath = [&](bool isMainPath) {
        const KtDbFullSubentPath &path = isMainPath ? m_idPath : m_intIdPath;
        KtDbObjectIdArray outer;
        KtDbObjectIdArray inner;
        // For a path into an external reference only the outer ids are written, and the inner part
        // goes out as handles. A path {insert, line} is stored as {insert} plus the handle of the
        // line, and updateXrefSubentPath restores the full path after reading.
        if (isXrefObj(outer, inner, isMainPath)) {
            (void)dwgOutForKtDbFullSubentPath(outer, path.subentId(),
                                              isMainPath ? m_xrefHandles : m_xrefIntHandles, true,
                                              filer);
        } else {
            (void)dwgOutForKtDbFullSubentPath(path.objectIds(), path.subentId(), KtDbHandleArray(),
                                              false, filer);
        }
    };
    (void)filer->writeUInt8(static_cast<unsigned char>(m_osnapType));
    writePath(true);
    (void)filer->writeDouble(m_nearPointParam);
    (void)filer->writePoint3d(m_point);
    if (pointRefIsIntersection(m_osnapType))
        writePath(false);
    (void)filer->writeBool(m_lastPointRef != nullptr);
    if (m_lastPointRef)
        (void)KtDbPointRef::dwgOutFields(filer, database, m_lastPointRef);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::dwgInFields(KtDbDwgFiler *filer, KtDbDatabase *database)
{
    if (filer == nullptr)
        return Tavo::eInvalidInput;
    // Handles and id lists are emptied before reading because pointRefReadPath only appends.
    // Without this, refilling an existing object, as undo does, would put the new path behind the
    // old one.
    m_xrefHandles.setLogicalLength(0);
    m_xrefIntHandles.setLogicalLength(0);
    unsigned char type = 0;
    if (filer->readUInt8(&type) != Tavo::eOk)
        return filer->filerStatus();
    m_osnapType = static_cast<OsnapType>(type);
    m_idPath.objectIds().setLogicalLength(0);
    m_intIdPath.objectIds().setLogicalLength(0);
    if (pointRefReadPath(filer, m_idPath, m_xrefHandles) != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->readDouble(&m_nearPointParam);
    (void)filer->readPoint3d(&m_point);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // The test uses the kind read above, so that value must be stored first. For other kinds no
    // second path is in the data, and the emptied id list stays empty.
    if (pointRefIsIntersection(m_osnapType)
        && pointRefReadPath(filer, m_intIdPath, m_xrefIntHandles) != Tavo::eOk)
        return filer->filerStatus();
    bool nested = false;
    if (filer->readBool(&nested) != Tavo::eOk)
        return filer->filerStatus();
    if (nested) {
        // The member itself is passed by reference, so the static reader can replace it or, for
        // undo, refill it in place.
        const Tavo::ErrorStatus es = KtDbPointRef::dwgInFields(filer, database, m_lastPointRef);
        if (es != Tavo::eOk)
            return es;
    } else {
        // Data without a nested reference must also remove one that the object still has, for
        // example when an undo goes back to a state before it was set.
        delete m_lastPointRef;
        m_lastPointRef = nullptr;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbOsnapPointRef::dxfOutFields(KtDbDxfFiler *filer, KtDbDatabase *database) const
{
    if (filer == nullptr)
        return Tavo::eInvalidInput;
    const auto writePath = [&](bool isMainPath) {
        const KtDbFullSubentPath &path = isMainPath ? m_idPath : m_intIdPath;
        // The offset selects the group codes: the main path uses 331, 73, 91 and 301, the
        // intersection path 332, 74, 92 and 302. dxfInFields tells the two paths apart by these
        // codes alone.
        const short base = isMainPath ? 0 : 1;
        KtDbObjectIdArray outer;
        KtDbObjectIdArray inner;
        const bool xref = isXrefObj(outer, inner, isMainPath);
        pointRefWriteSubentGroups(filer, xref ? outer : path.objectIds(), path.subentId(),
                                  xref ? (isMainPath ? &m_xrefHandles : &m_xrefIntHandles)
                                       : nullptr,
                                  static_cast<short>(331 + base), static_cast<short>(73 + base),
                                  static_cast<short>(91 + base), static_cast<short>(301 + base));
    };
    (void)filer->writeInt16(72,
                            static_cast<short>(static_cast<std::uint32_t>(m_osnapType) & 0xFFu));
    writePath(true);
    (void)filer->writeDouble(40, m_nearPointParam, 16);
    (void)filer->writePoint3d(10, m_point);
    if (pointRefIsIntersection(m_osnapType))
        writePath(false);
    (void)filer->writeInt16(75, m_lastPointRef ? 1 : 0);
    // The nested reference must follow group 75 directly, because the reader hands over to the
    // nested one as soon as it sees a non-zero 75.
    if (m_lastPointRef) {
        const Tavo::ErrorStatus es = KtDbPointRef::dxfOutFields(filer, database, m_lastPointRef);
        if (es != Tavo::eOk)
            return es;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbOsnapPointRef::dxfInFields(KtDbDxfFiler *filer, KtDbDatabase *database)
{
    if (filer == nullptr)
        return Tavo::eInvalidInput;
    m_xrefHandles.setLogicalLength(0);
    m_xrefIntHandles.setLogicalLength(0);
    // The paths are collected in local objects that start empty, so the appended ids do not mix
    // with the present ones, and they are stored only when the loop has ended.
    KtDbFullSubentPath mainPath;
    KtDbFullSubentPath intPath;
    bool intIdsRead = false;
    resbuf rb{};
    bool more = true;
    // Groups are taken in whatever order they arrive, until reading fails or a code comes that
    // does not belong to a point reference.
    while (more && filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            m_point.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 40:
            m_nearPointParam = rb.resval.rreal;
            break;
        case 72:
            m_osnapType = static_cast<OsnapType>(rb.resval.rint);
            break;
        case 73:
            pointRefSetSubentType(mainPath.subentId(), rb.resval.rint);
            break;
        case 74:
            pointRefSetSubentType(intPath.subentId(), rb.resval.rint);
            break;
        case 91:
            mainPath.subentId().setIndex(static_cast<std::int32_t>(rb.resval.rlong));
            break;
        case 92:
            intPath.subentId().setIndex(static_cast<std::int32_t>(rb.resval.rlong));
            break;
        case 75:
            if (rb.resval.rint != 0) {
                // The nested reader takes its class name and all groups it knows, then puts back
                // the first foreign one. This loop carries on with that same item.
                const Tavo::ErrorStatus es =
                        KtDbPointRef::dxfInFields(filer, database, m_lastPointRef);
                if (es != Tavo::eOk)
                    return es;
            } else {
                delete m_lastPointRef;
                m_lastPointRef = nullptr;
            }
            break;
        case 301:
        case 302: {
            const KtDbHandle handle(rb.resval.rstring ? rb.resval.rstring : L"");
            if (!handle.isNull())
                (rb.restype == 301 ? m_xrefHandles : m_xrefIntHandles).append(handle);
            break;
        }
        case 331:
        case 332: {
            KtDbObjectId id;
            // An empty entity name stands for no object. It is skipped, as is an id that stays
            // null, so the path has no gaps.
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            if (!id.isNull())
                (rb.restype == 331 ? mainPath : intPath).objectIds().append(id);
            if (rb.restype == 332 && !id.isNull())
                intIdsRead = true;
            break;
        }
        default:
            (void)filer->pushBackItem();
            more = false;
            break;
        }
    }
    m_idPath = mainPath;
    // The second path is replaced only if at least one valid id arrived in a group 332. A type or
    // an index alone does not make a path.
    if (intIdsRead)
        m_intIdPath = intPath;
    return filer->filerStatus();
}

// ---- KtDbCustomOsnapInfo --------------------------------------------------------------------

KtDbCustomOsnapInfo::KtDbCustomOsnapInfo() = default;

KtDbCustomOsnapInfo::~KtDbCustomOsnapInfo() = default;
