// Groups: the member list and its reactor links, the iterator, filing, audit and cloning.

#include "KtDbGroup.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbIdMapping.h"
#include "KtDbImpObject.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cwchar>
#include <limits>
#include <vector>

namespace {

/// Members are read from a file in steps of at most this many slots, so that a false count
/// reserves no more than the data holds.
constexpr unsigned int kGroupReadStep = 65535;

KtRxObject *makeKtDbGroup()
{
    return new KtDbGroup;
}

// Looks at the first character alone, so "*" and "*A3" both count as anonymous. A null name does
// not.
bool groupNameIsAnonymous(const wchar_t *name)
{
    return name && name[0] == L'*';
}

} // namespace

/// The data of a group: description, member slots and the three flags.
class KtDbGroupImp : public KtDbImpObject
{
public:
    // A null description is stored as an empty string.
    KtDbGroupImp(KtDbObject *facade, const wchar_t *description, bool selectable)
        : KtDbImpObject(facade),
          m_description(description ? description : L""),
          m_selectable(selectable)
    {}

    Tavo::ErrorStatus subClose() override;
    Tavo::ErrorStatus subErase(bool erasing) override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    void erased(const KtDbObject *dbObj, bool erasing) override;
    void goodbye(const KtDbObject *dbObj) override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                    KtDbIdMapping &idMap) override;

    // Null is never a member, even while m_members holds null slots. This lets callers use has()
    // as a duplicate test without tripping over emptied slots.
    bool has(KtDbObjectId id) const
    {
        return !id.isNull() && std::find(m_members.begin(), m_members.end(), id) != m_members.end();
    }

    /// The slot of id, or the slot count.
    std::size_t slotOf(KtDbObjectId id) const
    {
        // Unlike has(), this matches a null id against the first null slot, so callers that must
        // refuse null test for it themselves.
        return static_cast<std::size_t>(std::find(m_members.begin(), m_members.end(), id)
                                        - m_members.begin());
    }

    /// Gives the member (an entity that opens for write) the group as persistent reactor, or
    /// takes it away; nothing without an id of the group's own.
    void link(KtDbObjectId member, bool add) const;
    /// The same with the member opened even when erased, as erasing and closing need.
    void linkAny(KtDbObjectId member, bool add, bool forceLockedLayer) const;

    template <class Setter> Tavo::ErrorStatus forEachMember(Setter setter) const;

    /// Opens the owner dictionary in mode.
    Tavo::ErrorStatus openOwner(KtDbDictionary *&dictionary, KtDb::OpenMode mode) const;

    KtString m_description;
    // The slots in group order. remove() and audit() leave null slots behind, and erased members
    // keep theirs, so size() counts slots and not entities. Code that wants the live members tests
    // isNull() and isErased() on each one.
    std::vector<KtDbObjectId> m_members;
    // Goes with the name in the owner dictionary: setName() sets it from the leading asterisk,
    // while setAnonymous() and appendToOwner() file the group under "*A" and turn it on.
    bool m_anonymous = false;
    bool m_selectable = true;
    // Comes from bit 2 of DXF group 70; the DWG fields do not carry it.
    bool m_notAccessible = false;
    // The buffer behind the pointer that name() returns. It is mutable because name() is const and
    // refills it.
    mutable KtString m_name;
};

/// Two positions into a group's member slots.
class KtDbGroupIteratorImp : public KtDbGroupIterator
{
public:
    // Takes its own copy of the slots, so later edits to the group neither move nor invalidate the
    // iterator. The first skip() sets the position on a live member or at the end, which is what
    // done() and objectId() rely on.
    explicit KtDbGroupIteratorImp(std::vector<KtDbObjectId> members) : m_members(std::move(members))
    {
        skip();
    }

    Tavo::ErrorStatus getObject(KtDbObject *&object, KtDb::OpenMode mode) override
    {
        object = nullptr;
        if (done())
            return Tavo::eInvalidInput;
        // The last argument keeps erased objects from opening, so a member erased after the
        // iterator reached it gives an error here.
        return ktdbOpenKtDbObject(object, objectId(), mode, false);
    }

    KtDbObjectId objectId() const override
    {
        // Past the end the answer is a null id, so no done() test is needed first.
        return m_position < m_members.size() ? m_members[m_position] : KtDbObjectId();
    }

    bool done() override { return m_position >= m_members.size(); }

    // True means that the position moved, not that a member follows. With a single member, next()
    // returns true and done() is true afterwards, so loops must test done().
    bool next() override
    {
        if (done())
            return false;
        ++m_position;
        skip();
        return true;
    }

private:
    void skip()
    {
        while (m_position < m_members.size()
               && (m_members[m_position].isNull() || m_members[m_position].isErased()))
            ++m_position;
    }

    std::vector<KtDbObjectId> m_members;
    std::size_t m_position = 0;
};

KTRX_DEFINE_CLASS(KtDbGroup, KtDbObject, L"AcDbGroup", L"AcDbObject", 23, 14, 0, makeKtDbGroup,
                  L"GROUP", L"VuzoduDED Classes")
KTRX_DEFINE_CLASS(KtDbGroupIterator, KtRxObject, L"KtDbGroupIterator", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

// ---- Implementation -----------------------------------------------------------------------------

void KtDbGroupImp::link(KtDbObjectId member, bool add) const
{
    // A group without an id cannot be named as a reactor, so nothing happens yet. subClose() makes
    // the links when such a new group is closed in its database.
    const KtDbObjectId self = objectId();
    if (self.isNull() || member.isNull())
        return;
    KtDbEntity *entity = nullptr;
    if (ktdbOpenKtDbEntity(entity, member, KtDb::kForWrite) != Tavo::eOk || !entity)
        return;
    if (add) {
        // The test prevents a double entry: append() may have linked the member already when
        // subClose() of a new group goes over the whole list again.
        if (!entity->hasPersistentReactor(self))
            entity->addPersistentReactor(self);
    } else {
        (void)entity->removePersistentReactor(self);
    }
    (void)entity->close();
}

// Opens the member as a plain object with erased ones allowed, where link() wants an entity.
// Erasing needs this, since a member may be erased together with its group.
void KtDbGroupImp::linkAny(KtDbObjectId member, bool add, bool forceLockedLayer) const
{
    const KtDbObjectId self = objectId();
    if (self.isNull() || member.isNull())
        return;
    KtDbObject *object = nullptr;
    // subErase() asks for the forced open, so that a member on a locked layer can still be
    // relinked; subClose() uses the plain one.
    const Tavo::ErrorStatus es =
            forceLockedLayer ? ktdbOpenKtDbObjectEx(object, member, KtDb::kForWrite, true, true)
                             : ktdbOpenKtDbObject(object, member, KtDb::kForWrite, true);
    if (es != Tavo::eOk || !object)
        return;
    if (add) {
        if (!object->hasPersistentReactor(self))
            object->addPersistentReactor(self);
    } else {
        (void)object->removePersistentReactor(self);
    }
    (void)object->close();
}

template <class Setter> Tavo::ErrorStatus KtDbGroupImp::forEachMember(Setter setter) const
{
    // Works on a copy because opening and closing members can lead to notifications, and goodbye()
    // removes slots from m_members, which would invalidate a loop over the original.
    const std::vector<KtDbObjectId> members = m_members;
    for (const KtDbObjectId &id : members) {
        KtDbEntity *entity = nullptr;
        // Null slots and members that do not open for write are passed over without an error, so
        // eOk does not mean that each member was changed.
        if (id.isNull() || ktdbOpenKtDbEntity(entity, id, KtDb::kForWrite) != Tavo::eOk || !entity)
            continue;
        const Tavo::ErrorStatus es = setter(entity);
        (void)entity->close();
        // The first failing setter ends the walk. Members handled before it keep their new value.
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

// On success the caller owns the open dictionary and must close it. On failure the pointer is null
// and nothing stays open.
Tavo::ErrorStatus KtDbGroupImp::openOwner(KtDbDictionary *&dictionary, KtDb::OpenMode mode) const
{
    dictionary = nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, ownerId(), mode, false);
    if (es != Tavo::eOk)
        return es;
    if (!object)
        return Tavo::eInvalidOwnerObject;
    dictionary = KtDbDictionary::cast(object);
    // The owner did open, but as another kind of object, so it has to be closed here: the caller
    // gets no pointer to close it with.
    if (!dictionary) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    return Tavo::eOk;
}

// Brings the reactor links of the members in line with the state in which the group is closed,
// then lets the base class finish.
Tavo::ErrorStatus KtDbGroupImp::subClose()
{
    KtDbDatabase *db = database();
    // The links are left alone while the database loads, during undo and while object ids are in
    // flux. A group without a database or an id has nothing to link.
    if (db && !objectId().isNull() && !KtDbSystemInternals::isDatabaseLoading(db) && !isUndoing()
        && !isKtDbObjectIdsInFlux()) {
        // The toggled test limits the work to closes where the erase state really changed; an
        // ordinary close of an existing group touches no member.
        if (isErased() && isEraseStatusToggled()) {
            for (const KtDbObjectId &id : std::vector<KtDbObjectId>(m_members))
                linkAny(id, false, false);
        } else if (!isErased() && (isNewObject() || isEraseStatusToggled())) {
            // A new group may have gained its members before it had an id, when link() could do
            // nothing. This pass catches up.
            for (const KtDbObjectId &id : std::vector<KtDbObjectId>(m_members))
                linkAny(id, true, false);
        }
    }
    return KtDbImpObject::subClose();
}

// The base class goes first, and if it refuses, the links stay as they were.
Tavo::ErrorStatus KtDbGroupImp::subErase(bool erasing)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::subErase(erasing);
    if (es != Tavo::eOk)
        return es;
    // Erasing takes the links away and unerasing puts them back, hence !erasing. The slots
    // themselves are kept, which is what makes unerasing possible.
    for (const KtDbObjectId &id : std::vector<KtDbObjectId>(m_members))
        linkAny(id, !erasing, true);
    return Tavo::eOk;
}

// Only the reactor link goes. The slot stays in m_members, and counting, listing and filing leave
// the member out by testing isErased().
void KtDbGroupImp::erased(const KtDbObject *dbObj, bool)
{
    if (!dbObj || !has(dbObj->objectId()))
        return;
    // The member may be open only for notification here: take the link away directly.
    if (KtDbImpObject *member = KtDbSystemInternals::getImpObject(const_cast<KtDbObject *>(dbObj)))
        (void)member->forceRemovePersistentReactor(objectId());
}

// The member object is going away for good, so its slot is removed and the later ones move down by
// one. This is why loops that open members run over a copy of the list.
void KtDbGroupImp::goodbye(const KtDbObject *dbObj)
{
    if (!dbObj)
        return;
    const std::size_t at = slotOf(dbObj->objectId());
    // The null test is needed because slotOf() would match a null id with an emptied slot.
    if (!dbObj->objectId().isNull() && at < m_members.size())
        m_members.erase(m_members.begin() + static_cast<std::ptrdiff_t>(at));
}

Tavo::ErrorStatus KtDbGroupImp::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    // A partial undo record of this class is accepted without reading anything from the filer;
    // records of other classes go to the base.
    if (classObj == KtDbGroup::desc())
        return Tavo::eOk;
    return KtDbImpObject::applyPartialUndo(undoFiler, classObj);
}

Tavo::ErrorStatus KtDbGroupImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbGroupImp::composeForLoad(KtDbObject *object, int fileType,
                                               KtDb::KtDbDwgVersion version)
{
    (void)KtDbImpObject::composeForLoad(object, fileType, version);
    // The test is on slots, not on live members: one null or erased slot is enough to keep the
    // group. A group with a proper name stays even when empty.
    if (!m_anonymous || !m_members.empty() || ownerId().isNull())
        return Tavo::eOk;
    // An unnamed group that came back without members leaves its dictionary.
    KtDbDictionary *dictionary = nullptr;
    // Opened for write because remove() changes the dictionary. If the owner cannot be opened,
    // that error becomes the result of the load step.
    const Tavo::ErrorStatus es = openOwner(dictionary, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    (void)dictionary->remove(objectId());
    (void)dictionary->close();
    return Tavo::eOk;
}

// Files a cloned group in the new owner as an anonymous one, whatever name its source had.
Tavo::ErrorStatus KtDbGroupImp::appendToOwner(KtDbIdPair &, KtDbObject *owner, KtDbIdMapping &)
{
    KtDbDictionary *dictionary = KtDbDictionary::cast(owner);
    if (!dictionary)
        return Tavo::eInvalidOwnerObject;
    // The clone may still carry the former owner as a persistent reactor. That link goes before
    // setAt() files the clone in the new dictionary.
    if (!ownerId().isNull())
        (void)forceRemovePersistentReactor(ownerId());
    m_anonymous = true;
    KtDbObjectId id;
    (void)dictionary->setAt(L"*A", facade(), id);
    return Tavo::eOk;
}

// Writes two layouts after the common fields. A file gets the live members, other filers get each
// slot as it stands, so that undo and copying restore the exact positions.
Tavo::ErrorStatus KtDbGroupImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(m_description);
    (void)filer->writeInt16(m_anonymous ? 1 : 0);
    (void)filer->writeInt16(m_selectable ? 1 : 0);
    // The count is known only after the loop, because null and erased slots are left out: {A,
    // null, B, C} with B erased writes two ids and the count 2.
    if (filer->filerType() == KtDb::kFileFiler) {
        unsigned int count = 0;
        for (const KtDbObjectId &id : m_members) {
            if (id.isNull() || id.isErased())
                continue;
            (void)filer->writeHardPointerId(KtDbHardPointerId(id));
            ++count;
        }
        (void)filer->writeUInt32(count);
        return filer->filerStatus();
    }
    // Here the count precedes the ids and includes null slots, so the same {A, null, B, C} writes
    // 4 and four ids.
    if ((es = filer->writeInt32(static_cast<int>(m_members.size()))) != Tavo::eOk)
        return es;
    for (const KtDbObjectId &id : m_members) {
        if ((es = filer->writeHardPointerId(KtDbHardPointerId(id))) != Tavo::eOk)
            return es;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbGroupImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readString(m_description);
    // Starts at zero so that a failed read gives false, and it is cleared again before the second
    // flag so that the first value cannot leak into it.
    short flag = 0;
    (void)filer->readInt16(&flag);
    m_anonymous = flag > 0;
    flag = 0;
    (void)filer->readInt16(&flag);
    m_selectable = flag > 0;
    unsigned int count = 0;
    if ((es = filer->readUInt32(&count)) != Tavo::eOk)
        return es;
    // The count is used for sizing and looping below, so the filer must still be in good order
    // before it is relied on.
    if ((es = filer->filerStatus()) != Tavo::eOk)
        return es;
    // The count comes from the record: the ids must fit in what is left of it.
    if (count > static_cast<unsigned int>(std::numeric_limits<int>::max())
        || !KtDbDwgFilerUtil::idsMayFollow(filer, static_cast<int>(count)))
        return Tavo::eDwgObjectImproperlyRead;
    const bool fromFile = filer->filerType() == KtDb::kFileFiler;
    m_members.clear();
    for (unsigned int i = 0; i < count; ++i) {
        // Room is added when the vector is full, and by no more than one step. For 100000 ids,
        // 65535 slots are reserved first and the remaining 34465 when those are used up.
        if (fromFile && m_members.size() == m_members.capacity())
            m_members.reserve(m_members.size() + std::min(count - i, kGroupReadStep));
        KtDbHardPointerId id;
        if ((es = filer->readHardPointerId(&id)) != Tavo::eOk)
            return es;
        // A file's null ids are dropped, matching what dwgOutFields() writes there. Other filers
        // keep them, or later members would shift to other slots.
        if (!fromFile || !id.isNull())
            m_members.push_back(id);
    }
    return filer->filerStatus();
}

// The output holds live members only, so a group read back from DXF has its slots closed up.
Tavo::ErrorStatus KtDbGroupImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbGroup");
    (void)filer->writeString(300, m_description);
    (void)filer->writeInt16(70, static_cast<short>(m_anonymous ? 1 : m_notAccessible ? 2 : 0));
    (void)filer->writeInt16(71, static_cast<short>(m_selectable ? 1 : 0));
    // No count is written. The reader takes each 340 group as a further member until the data
    // ends.
    for (const KtDbObjectId &id : m_members) {
        if (!id.isNull() && !id.isErased())
            (void)filer->writeObjectId(340, id);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbGroupImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the subclass marker the group keeps its present members and the result is still eOk;
    // the list is cleared only once the marker is found.
    if (!filer->atSubclassData(L"AcDbGroup"))
        return Tavo::eOk;
    m_members.clear();
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 70:
            // The two low bits are independent on input, so 3 sets both flags. On output anonymous
            // takes precedence: with both flags set, 1 is written.
            m_anonymous = (rb.resval.rint & 1) != 0;
            m_notAccessible = (rb.resval.rint & 2) != 0;
            break;
        case 71:
            m_selectable = rb.resval.rint != 0;
            break;
        case 300:
            m_description = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 340: {
            KtDbObjectId id;
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            // A repeated member is dropped, keeping the first position. A null id is not treated
            // as a duplicate, so each handle that does not resolve takes a null slot.
            if (!id.isNull() && has(id))
                break;
            m_members.push_back(id);
            // With a bag filer the links are made at once; other DXF input leaves them out here.
            if (filer->filerType() == KtDb::kBagFiler)
                link(id, true);
            break;
        }
        default:
            break;
        }
    }
    return filer->filerStatus();
}

// Checks two things about each live member: that it opens as an entity and that the entity has
// this group as persistent reactor. Each failed check is printed and counted, and repaired when
// fixing is on.
Tavo::ErrorStatus KtDbGroupImp::audit(KtDbAuditInfo *auditInfo)
{
    if (!auditInfo)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus common = KtDbImpObject::audit(auditInfo);
    // After unrecoverable errors in the common part the member list is not examined at all.
    if (common == Tavo::eUnrecoverableErrors)
        return common;
    const bool fix = auditInfo->fixErrors();
    const KtDbObjectId self = objectId();
    int errors = 0;
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        const KtDbObjectId id = m_members[i];
        // Null and erased slots are normal states of a group, not errors.
        if (id.isNull() || id.isErased())
            continue;
        const KtString handle = ktdbGetObjectHNameI(id);
        KtDbEntity *entity = nullptr;
        if (ktdbOpenKtDbEntity(entity, id, KtDb::kForRead) == Tavo::eOk && entity) {
            if (!entity->hasPersistentReactor(self)) {
                const KtString value = ktdbFormatErrMessage(
                        L"Entity %ls in group does not have group as persistent reactor",
                        handle.kwszPtr());
                auditInfo->printError(facade(), value.kwszPtr(), L"Invalid",
                                      L"Add persistent reactor");
                ++errors;
                // The entity was opened for read, which is enough for checking. It is raised to
                // write just for adding the reactor and lowered again before the close.
                if (fix && entity->upgradeOpen() == Tavo::eOk) {
                    entity->addPersistentReactor(self);
                    (void)entity->downgradeOpen();
                }
            }
            (void)entity->close();
            continue;
        }
        const KtString value = ktdbFormatErrMessage(L"Entry object %ls", handle.kwszPtr());
        auditInfo->printError(facade(), value.kwszPtr(), L"Invalid", L"Removed");
        ++errors;
        if (!fix)
            continue;
        // Remembers how the group was opened, so that it is raised to write only if needed and
        // then returned to its former mode.
        const bool wasWritable = isWriteEnabled();
        if (wasWritable || facade()->upgradeOpen() == Tavo::eOk) {
            (void)assertWriteEnabled(true, true);
            // The slot is emptied rather than erased, so the index i and the positions of the
            // other members stay valid during the loop.
            m_members[i] = KtDbObjectId();
            if (!wasWritable)
                (void)facade()->downgradeOpen();
        }
    }
    if (errors == 0)
        return common;
    auditInfo->errorsFound(errors);
    // Errors were reported but nothing was changed, so this result outranks whatever the base
    // class returned.
    if (!fix)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(errors);
    // The base result wins if its code is higher than eFixedAllErrors, so a worse outcome there is
    // not hidden by the repairs made here.
    return common > Tavo::eFixedAllErrors ? common : Tavo::eFixedAllErrors;
}

// ---- Facade -------------------------------------------------------------------------------------

KtDbGroup::KtDbGroup(const wchar_t *description, bool selectable)
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // Attaches the data object that imp() later casts to without a check.
    KtDbSystemInternals::setImpObject(this, new KtDbGroupImp(this, description, selectable));
}

// Attaches no data object itself. One of type KtDbGroupImp must be in place before any other
// method runs, since they go through imp().
KtDbGroup::KtDbGroup(KtDbSystemInternals *internals) : KtDbObject(internals) {}

KtDbGroup::~KtDbGroup() = default;

KtDbGroupImp *KtDbGroup::imp() const
{
    return static_cast<KtDbGroupImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbGroup *>(this)));
}

// The pointer leads into the group's own string, so it must not be freed, and setDescription() may
// invalidate it.
const wchar_t *KtDbGroup::description() const
{
    assertReadEnabled();
    return imp()->m_description.kwszPtr();
}

Tavo::ErrorStatus KtDbGroup::setDescription(const wchar_t *description)
{
    assertWriteEnabled();
    imp()->m_description = description ? description : L"";
    return Tavo::eOk;
}

bool KtDbGroup::isSelectable() const
{
    assertReadEnabled();
    return imp()->m_selectable;
}

Tavo::ErrorStatus KtDbGroup::setSelectable(bool selectable)
{
    assertWriteEnabled();
    imp()->m_selectable = selectable;
    return Tavo::eOk;
}

bool KtDbGroup::isAnonymous() const
{
    assertReadEnabled();
    return imp()->m_anonymous;
}

bool KtDbGroup::isNotAccessible() const
{
    assertReadEnabled();
    return imp()->m_notAccessible;
}

// Looks the group up by id in the database's group dictionary. Null means that there is no
// database, that the dictionary did not open, or that the group is not in it.
const wchar_t *KtDbGroup::name() const
{
    assertReadEnabled();
    KtDbDatabase *db = database();
    KtDbDictionary *groups = nullptr;
    if (!db || db->getGroupDictionary(groups, KtDb::kForRead) != Tavo::eOk || !groups)
        return nullptr;
    const wchar_t *answer = nullptr;
    KtDbDictionaryIterator *it = groups->newIterator();
    if (it && it->setPosition(objectId())) {
        // The name is copied because the iterator is deleted and the dictionary closed before the
        // return. The result stays usable until the next call of name() on this group refills the
        // buffer.
        imp()->m_name = it->name();
        answer = imp()->m_name.kwszPtr();
    }
    delete it;
    (void)groups->close();
    return answer;
}

// Asks the owner dictionary, where name() searches the group dictionary of the database, and
// reports an owner that cannot be opened.
Tavo::ErrorStatus KtDbGroup::getName(wchar_t *&name) const
{
    assertReadEnabled();
    name = nullptr;
    KtDbDictionary *owner = nullptr;
    const Tavo::ErrorStatus es = imp()->openOwner(owner, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    (void)owner->nameAt(objectId(), name);
    (void)owner->close();
    return Tavo::eOk;
}

// Renames the entry in the owner dictionary, since the group itself stores no name except the
// buffer of name().
Tavo::ErrorStatus KtDbGroup::setName(const wchar_t *newName)
{
    assertWriteEnabled();
    if (!newName)
        return Tavo::eInvalidInput;
    KtDbDictionary *owner = nullptr;
    const Tavo::ErrorStatus es = imp()->openOwner(owner, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    // An anonymous group given another name with an asterisk keeps the one it has: the call
    // changes nothing and returns eOk.
    if (!imp()->m_anonymous || !groupNameIsAnonymous(newName)) {
        KtString current;
        (void)owner->nameAt(objectId(), current);
        // An empty result means that the owner has no name for this group, so there is no entry to
        // rename; the flag is still updated.
        if (!current.isEmpty())
            (void)owner->setName(current.kwszPtr(), newName);
        imp()->m_anonymous = groupNameIsAnonymous(newName);
    }
    (void)owner->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGroup::setAnonymous()
{
    assertWriteEnabled();
    if (imp()->m_anonymous)
        return Tavo::eOk;
    const wchar_t *current = name();
    // A null name, as for a group that is not in the group dictionary, ends the call before
    // anything changes.
    if (!current)
        return Tavo::eOutOfMemory;
    if (!groupNameIsAnonymous(current)) {
        // current points into m_name, which each successful name() call overwrites. The copy keeps
        // the old name intact during the rename.
        const KtString former = current;
        KtDbDictionary *owner = nullptr;
        const Tavo::ErrorStatus es = imp()->openOwner(owner, KtDb::kForWrite);
        if (es != Tavo::eOk)
            return es;
        (void)owner->setName(former.kwszPtr(), L"*A");
        (void)owner->close();
    }
    // Set last, so that a failure to open the owner leaves the group marked as named.
    imp()->m_anonymous = true;
    return Tavo::eOk;
}

// The id is stored before the link is attempted, and a link that cannot be made is not reported. A
// null id passes the duplicate test and takes a null slot.
Tavo::ErrorStatus KtDbGroup::append(KtDbObjectId id)
{
    assertWriteEnabled();
    if (imp()->has(id))
        return Tavo::eAlreadyInGroup;
    imp()->m_members.push_back(id);
    imp()->link(id, true);
    return Tavo::eOk;
}

// Results of the single calls are dropped, so ids already in the group are skipped and the rest
// still go in. The array form of prepend() stops instead.
Tavo::ErrorStatus KtDbGroup::append(const KtArray<KtDbObjectId> &ids)
{
    assertWriteEnabled();
    for (int i = 0; i < ids.length(); ++i)
        (void)append(ids[i]);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGroup::prepend(KtDbObjectId id)
{
    assertWriteEnabled();
    if (imp()->has(id))
        return Tavo::eAlreadyInGroup;
    imp()->m_members.insert(imp()->m_members.begin(), id);
    imp()->link(id, true);
    return Tavo::eOk;
}

// Each id goes to the very front, so the array ends up reversed: prepending {A, B} to {C} gives
// {B, A, C}. An id already present stops the call, and those before it stay in the group.
Tavo::ErrorStatus KtDbGroup::prepend(const KtArray<KtDbObjectId> &ids)
{
    assertWriteEnabled();
    for (int i = 0; i < ids.length(); ++i) {
        const Tavo::ErrorStatus es = prepend(ids[i]);
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGroup::insertAt(unsigned int position, KtDbObjectId id)
{
    assertWriteEnabled();
    std::vector<KtDbObjectId> &members = imp()->m_members;
    // Compares ids directly instead of calling has(), so a null id is refused when the list
    // already has a null slot.
    if (std::find(members.begin(), members.end(), id) != members.end())
        return Tavo::eAlreadyInGroup;
    // A position equal to the slot count is allowed and appends.
    if (position > members.size())
        return Tavo::eInvalidIndex;
    members.insert(members.begin() + static_cast<std::ptrdiff_t>(position), id);
    // A member inserted is linked as an appended one is, or the audit would find it unlinked.
    imp()->link(id, true);
    return Tavo::eOk;
}

// The position advances with i, which keeps the order of the array: {B, C} inserted at 1 into {A,
// D} gives {A, B, C, D}. On a failure the ids inserted so far remain.
Tavo::ErrorStatus KtDbGroup::insertAt(unsigned int position, const KtArray<KtDbObjectId> &ids)
{
    assertWriteEnabled();
    for (int i = 0; i < ids.length(); ++i) {
        const Tavo::ErrorStatus es = insertAt(position + static_cast<unsigned int>(i), ids[i]);
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

// Empties the slot instead of closing the gap, so the other members keep their index: removing B
// from {A, B, C} leaves {A, null, C}, and C is still at 2. removeAt() does close the gap.
Tavo::ErrorStatus KtDbGroup::remove(KtDbObjectId id)
{
    assertWriteEnabled();
    if (id.isNull())
        return Tavo::eInvalidInput;
    std::vector<KtDbObjectId> &members = imp()->m_members;
    const std::size_t at = imp()->slotOf(id);
    if (at >= members.size())
        return Tavo::eNotInGroup;
    imp()->link(id, false);
    members[at] = KtDbObjectId();
    return Tavo::eOk;
}

// Goes through removeAt() with 0 as the lowest slot, so unlike the single form it closes the gaps.
// On a group without slots it gives eInvalidIndex, even for an empty array.
Tavo::ErrorStatus KtDbGroup::remove(const KtArray<KtDbObjectId> &ids)
{
    return removeAt(0, ids);
}

Tavo::ErrorStatus KtDbGroup::removeAt(unsigned int position)
{
    assertWriteEnabled();
    std::vector<KtDbObjectId> &members = imp()->m_members;
    if (position >= members.size())
        return Tavo::eInvalidIndex;
    // Unlinked first, while the slot still holds the id; link() ignores a null slot.
    imp()->link(members[position], false);
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(position));
    return Tavo::eOk;
}

// Here position is the lowest slot from which members may be taken, not the place of the first
// one.
Tavo::ErrorStatus KtDbGroup::removeAt(unsigned int position, const KtArray<KtDbObjectId> &ids)
{
    assertWriteEnabled();
    std::vector<KtDbObjectId> &members = imp()->m_members;
    if (position >= members.size())
        return Tavo::eInvalidIndex;
    if (ids.isEmpty())
        return Tavo::eOk;
    // This pass checks the whole array before anything is changed, so a refused call leaves the
    // group as it was.
    for (int i = 0; i < ids.length(); ++i) {
        const std::size_t at = imp()->slotOf(ids[i]);
        if (ids[i].isNull() || at >= members.size())
            return Tavo::eNotInGroup;
        if (at < position)
            return Tavo::eInvalidInput;
    }
    for (int i = 0; i < ids.length(); ++i) {
        // The slot is looked up again because each erase moves the later ones down. An id listed
        // twice is gone the second time and is skipped.
        const std::size_t at = imp()->slotOf(ids[i]);
        if (at >= members.size())
            continue;
        imp()->link(ids[i], false);
        members.erase(members.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return Tavo::eOk;
}

// The new member takes over the slot of the old one, so the order of the group does not change.
Tavo::ErrorStatus KtDbGroup::replace(KtDbObjectId oldId, KtDbObjectId newId)
{
    assertWriteEnabled();
    std::vector<KtDbObjectId> &members = imp()->m_members;
    const std::size_t at = imp()->slotOf(oldId);
    if (oldId.isNull() || at >= members.size())
        return Tavo::eNotInGroup;
    // Replacing a member with itself also ends here, because newId is then already in the group.
    if (imp()->has(newId))
        return Tavo::eAlreadyInGroup;
    imp()->link(oldId, false);
    members[at] = newId;
    imp()->link(newId, true);
    return Tavo::eOk;
}

// Moves a block of count slots so that it starts at to. If the two ranges overlap, the slots
// passed over close up behind it; if they are apart, the ranges trade contents. Reactor links are
// untouched, since membership stays the same.
Tavo::ErrorStatus KtDbGroup::transfer(unsigned int from, unsigned int to, unsigned int count)
{
    assertWriteEnabled();
    if (from == to || count == 0)
        return Tavo::eInvalidInput;
    std::vector<KtDbObjectId> &members = imp()->m_members;
    const std::size_t size = members.size();
    // Both ranges must lie inside the list.
    if (count > size || from > size - count || to > size - count)
        return Tavo::eInvalidIndex;
    const auto at = [&](std::size_t i) { return members.begin() + static_cast<std::ptrdiff_t>(i); };
    // True when the two ranges share a slot. swap_ranges() requires ranges that do not overlap, so
    // this case needs a rotation.
    if (to < from + count && from < to + count) {
        // Reversing both parts and then the whole rotates them. With {A, B, C, D, E}, from 0, to 1
        // and count 3, the steps give {C, B, A, D, E}, the single D unchanged, and then {D, A, B,
        // C, E}.
        if (to > from) {
            // The block [from, from + count) and the run after it change places.
            std::reverse(at(from), at(from + count));
            std::reverse(at(from + count), at(to + count));
            std::reverse(at(from), at(to + count));
        } else {
            // The mirror case, with the run before the block going behind it: {A, B, C, D, E} with
            // from 2, to 1 and count 3 becomes {A, C, D, E, B}.
            std::reverse(at(to), at(from));
            std::reverse(at(from), at(from + count));
            std::reverse(at(to), at(from + count));
        }
    } else {
        // Ranges that are apart are exchanged, and slots between them stay: {A, B, C, D, E} with
        // from 0, to 3 and count 2 becomes {D, E, C, A, B}.
        std::swap_ranges(at(from), at(from + count), at(to));
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGroup::clear()
{
    assertWriteEnabled();
    // The members are unlinked before the list is emptied, and from a copy, since goodbye() could
    // change the list during the loop.
    for (const KtDbObjectId &id : std::vector<KtDbObjectId>(imp()->m_members))
        imp()->link(id, false);
    imp()->m_members.clear();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGroup::reverse()
{
    assertWriteEnabled();
    std::reverse(imp()->m_members.begin(), imp()->m_members.end());
    return Tavo::eOk;
}

// Counts live members, so the result can be lower than the number of slots that positions and
// getIndex() refer to.
unsigned int KtDbGroup::numEntities() const
{
    assertReadEnabled();
    unsigned int count = 0;
    for (const KtDbObjectId &id : imp()->m_members) {
        if (!id.isNull() && !id.isErased())
            ++count;
    }
    return count;
}

bool KtDbGroup::has(const KtDbEntity *entity) const
{
    assertReadEnabled();
    return entity && imp()->has(entity->objectId());
}

// The array is emptied first, so earlier contents are lost. Because null and erased slots are left
// out, an index into it need not equal the one from getIndex().
unsigned int KtDbGroup::allEntityIds(KtArray<KtDbObjectId> &ids) const
{
    assertReadEnabled();
    ids.setLogicalLength(0);
    for (const KtDbObjectId &id : imp()->m_members) {
        if (!id.isNull() && !id.isErased())
            ids.append(id);
    }
    return static_cast<unsigned int>(ids.length());
}

// The index counts all slots, null and erased ones included. An id that is not found gives the
// largest unsigned int with eOk, so callers must check the index, not the status.
Tavo::ErrorStatus KtDbGroup::getIndex(KtDbObjectId id, unsigned int &index) const
{
    assertReadEnabled();
    const std::size_t at = imp()->slotOf(id);
    index = at < imp()->m_members.size() ? static_cast<unsigned int>(at)
                                         : std::numeric_limits<unsigned int>::max();
    return Tavo::eOk;
}

// The caller owns the iterator and must delete it. It walks the members as they are now and does
// not see later changes.
KtDbGroupIterator *KtDbGroup::newIterator()
{
    assertReadEnabled();
    return new KtDbGroupIteratorImp(imp()->m_members);
}

// Like the other property setters below, this changes the member entities and stores nothing in
// the group, so members added later do not take the value over.
Tavo::ErrorStatus KtDbGroup::setColor(const KtCmColor &color)
{
    assertWriteEnabled();
    return imp()->forEachMember([&](KtDbEntity *e) { return e->setColor(color, true); });
}

// Needs no write check of its own, because setColor() makes it.
Tavo::ErrorStatus KtDbGroup::setColorIndex(std::uint16_t index)
{
    KtCmColor color;
    (void)color.setColorIndex(index);
    return setColor(color);
}

Tavo::ErrorStatus KtDbGroup::setLayer(const wchar_t *name)
{
    assertWriteEnabled();
    return imp()->forEachMember([&](KtDbEntity *e) { return e->setLayer(name, true, false); });
}

Tavo::ErrorStatus KtDbGroup::setLayer(KtDbObjectId id)
{
    assertWriteEnabled();
    return imp()->forEachMember([&](KtDbEntity *e) { return e->setLayer(id, true, false); });
}

Tavo::ErrorStatus KtDbGroup::setLinetype(const wchar_t *name)
{
    assertWriteEnabled();
    return imp()->forEachMember([&](KtDbEntity *e) { return e->setLinetype(name, true); });
}

Tavo::ErrorStatus KtDbGroup::setLinetype(KtDbObjectId id)
{
    assertWriteEnabled();
    return imp()->forEachMember([&](KtDbEntity *e) { return e->setLinetype(id, true); });
}

Tavo::ErrorStatus KtDbGroup::setLinetypeScale(double scale)
{
    assertWriteEnabled();
    return imp()->forEachMember([&](KtDbEntity *e) { return e->setLinetypeScale(scale, true); });
}

Tavo::ErrorStatus KtDbGroup::setVisibility(int visibility)
{
    assertWriteEnabled();
    return imp()->forEachMember([&](KtDbEntity *e) { return e->setVisibility(visibility, true); });
}

Tavo::ErrorStatus KtDbGroup::setMaterial(const wchar_t *name)
{
    assertWriteEnabled();
    return imp()->forEachMember([&](KtDbEntity *e) { return e->setMaterial(name, true); });
}

Tavo::ErrorStatus KtDbGroup::setMaterial(KtDbObjectId id)
{
    assertWriteEnabled();
    return imp()->forEachMember([&](KtDbEntity *e) { return e->setMaterial(id, true); });
}

Tavo::ErrorStatus KtDbGroup::setHighlight(bool highlight)
{
    assertWriteEnabled();
    (void)imp()->forEachMember([&](KtDbEntity *e) {
        (void)e->highlight(KtDbFullSubentPath(), highlight);
        // Always eOk, so that forEachMember() goes on to the last member whatever highlight()
        // returns.
        return Tavo::eOk;
    });
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGroup::subClose()
{
    return imp()->subClose();
}

Tavo::ErrorStatus KtDbGroup::subErase(bool erasing)
{
    return imp()->subErase(erasing);
}

Tavo::ErrorStatus KtDbGroup::audit(KtDbAuditInfo *auditInfo)
{
    return imp()->audit(auditInfo);
}

Tavo::ErrorStatus KtDbGroup::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbGroup::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbGroup::dxfInFields(KtDbDxfFiler *filer)
{
    // The write check is made here because KtDbGroupImp::dxfInFields() has none of its own,
    // whereas its dwgInFields() checks for itself.
    assertWriteEnabled();
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbGroup::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbGroup::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    return imp()->applyPartialUndo(undoFiler, classObj);
}

void KtDbGroup::erased(const KtDbObject *dbObj, bool erasing)
{
    imp()->erased(dbObj, erasing);
}

void KtDbGroup::goodbye(const KtDbObject *dbObj)
{
    imp()->goodbye(dbObj);
}

Tavo::ErrorStatus KtDbGroup::getClassID(GUID *classId) const
{
    return imp()->getClassID(classId);
}
