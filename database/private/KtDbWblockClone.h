#pragma once

// Not public: the pieces a wblock and an insert share: the scope that tells the editor how the
// operation ended, and cloning one object into a given owner of the destination.

#include "KtDbIdMapping.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

#include <vector>

class KtDbDatabase;

/// Armed at construction; on destruction it fires abortDeepClone and abortWblock while still
/// armed, endDeepClone and endWblock once cleared. A wblock clears it as its very last step, so
/// every early return and every exception ends with the abort pair. Nothing is fired without a
/// registered event source.
class PVDATABASE_EXPORT KtDbWblockCloneEvent
{
public:
    KtDbWblockCloneEvent(KtDbDatabase *destination, KtDbDatabase *source, KtDbIdMapping &idMap)
        : m_pDestination(destination), m_pSource(source), m_idMap(idMap)
    {}

    ~KtDbWblockCloneEvent();

    KtDbWblockCloneEvent(const KtDbWblockCloneEvent &) = delete;
    KtDbWblockCloneEvent &operator=(const KtDbWblockCloneEvent &) = delete;

    bool isPending() const { return m_pending; }

    /// The operation succeeded: the end pair goes out.
    void clear() { m_pending = false; }

    KtDbDatabase *destination() const { return m_pDestination; }

    KtDbDatabase *source() const { return m_pSource; }

private:
    bool m_pending = true;
    KtDbDatabase *m_pDestination;
    KtDbDatabase *m_pSource;
    KtDbIdMapping &m_idMap;
};

namespace KtDbClone {

/// The wblock way of cloning one object into an owner of the destination.
struct PVDATABASE_EXPORT Wblock
{
    /// When idMap has no non-null value for the object's owner, that owner is recorded as mapped
    /// to owner (not cloned, owner translated). owner is opened for write, the object is
    /// wblock-cloned into it as a primary object and owner is closed. The clone, still open; null
    /// when none was made (already cloned, skipped, or the owner did not open). When status is
    /// given it receives the failure of the object's own clone, eOk otherwise.
    static KtDbObject *clone(const KtDbObject *object, KtDbIdMapping &idMap,
                             const KtDbObjectId &owner, Tavo::ErrorStatus *status = nullptr);
};

/// Clones objects one id at a time into one owner, the way Kind clones: the object is opened for
/// read (nothing happens when it does not open), Kind clones it, and the clone is given the owner
/// and closed. When no clone came back but the mapping holds the object as cloned and not yet
/// owner translated, its clone is given the owner instead. The call answers the failure of the
/// object's clone, eOk when it cloned or was left out.
template <class Kind> class Clone
{
public:
    Clone(KtDbObjectId owner, KtDbIdMapping &idMap) : m_owner(owner), m_idMap(idMap) {}

    Tavo::ErrorStatus operator()(KtDbObjectId id) const
    {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
            return Tavo::eOk;
        Tavo::ErrorStatus es = Tavo::eOk;
        KtDbObject *clone = Kind::clone(object, m_idMap, m_owner, &es);
        if (clone == object)
            clone = nullptr;
        (void)object->close();
        if (clone) {
            clone->setOwnerId(m_owner);
            (void)clone->close();
            return es;
        }
        if (es != Tavo::eOk)
            return es;
        KtDbIdPair pair(id, KtDbObjectId(), false);
        if (!m_idMap.compute(pair) || !pair.isCloned() || pair.isOwnerXlated()
            || pair.value().isNull())
            return Tavo::eOk;
        KtDbObject *cloned = nullptr;
        if (ktdbOpenKtDbObject(cloned, pair.value(), KtDb::kForWrite) != Tavo::eOk || !cloned)
            return Tavo::eOk;
        cloned->setOwnerId(m_owner);
        (void)cloned->close();
        return Tavo::eOk;
    }

    KtDbObjectId owner() const { return m_owner; }

private:
    KtDbObjectId m_owner;
    KtDbIdMapping &m_idMap;
};

} // namespace KtDbClone

/// The entities of a block in block order; empty when it does not open.
std::vector<KtDbObjectId> ktdbWblockBlockEntities(KtDbObjectId blockId);
