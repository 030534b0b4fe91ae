#pragma once

// Not public: the implementation base of the entities that own a chain of sub-entities closed by
// a sequence end (polylines, meshes, block references).

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbCurve.h"
#include "KtDbCurveImp.h"
#include "KtDbEntity.h"
#include "KtDbEntityContainer.h"
#include "KtDbEntityImp.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <memory>

class KtDbAuditInfo;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbObject;
class KtRxClass;
class KtRxObject;

/// Imp extended by the owned sub-entity chain and two flag words. Every change of the chain of a
/// database-resident owner writes one record into the owner's active undo filer: the owner's
/// class, an opcode (kUndoInserted or kUndoRemoved), the neighbouring sub-entity and the ids
/// concerned; applyPartialUndo replays it and so writes the opposite record.
template <class Imp, class Facade> class PVDATABASE_EXPORT KtDbComplexEntBaseImp : public Imp
{
public:
    /// Opcodes of the chain's undo records.
    enum UndoOpCode : short {
        kUndoInserted = 1, ///< after id, count, the inserted ids
        kUndoRemoved = 2   ///< preceding id, the removed id
    };

    /// How the audit compares the sub-entities with their owner.
    enum class SubEntAudit {
        kMatchOwner,   ///< layer, linetype and colour must be the owner's (polylines, meshes)
        kOwnProperties ///< sub-entities keep their own properties (attributes of a reference)
    };

    explicit KtDbComplexEntBaseImp(KtDbObject *facade);
    ~KtDbComplexEntBaseImp() override;

    KtDbComplexEntBaseImp(const KtDbComplexEntBaseImp &) = delete;
    KtDbComplexEntBaseImp &operator=(const KtDbComplexEntBaseImp &) = delete;

    /// Bits defined by the derived class; 0 for block references.
    std::uint16_t polylineFlags() const { return m_polylineFlags; }

    void setPolylineFlags(std::uint16_t flags) { m_polylineFlags = flags; }

    /// The curves-and-smooth-surface type (DXF group 75); the audit accepts 0, 5, 6 and 8.
    std::int16_t curveType() const { return m_curveType; }

    void setCurveType(std::int16_t type) { m_curveType = type; }

    /// The chain: ids while the owner is database-resident, the entity objects before. Made on
    /// first use: most block references have no attributes.
    KtDbEntitySeqEndContainer &chain() { return m_pChain ? *m_pChain : makeChain(); }

    const KtDbEntitySeqEndContainer &chain() const { return m_pChain ? *m_pChain : makeChain(); }

    /// Whether the chain was made; one never asked for is empty, without a sequence end.
    bool hasChain() const { return m_pChain != nullptr; }

    /// This implementation object.
    virtual KtDbImpObject *dbObjectImp();

    /// Appends entity to the chain; its id, null on refusal or while the owner is not
    /// database-resident (the chain then holds the entity).
    KtDbObjectId append(KtDbEntity *entity);
    /// Inserts entity after `after` (the front for null); its id as for append.
    KtDbObjectId insertAt(const KtDbEntity *after, KtDbEntity *entity);
    /// Inserts the entities in order after `after`; the ids in order.
    KtArray<KtDbObjectId> insertAt(const KtDbEntity *after, const KtArray<KtDbEntity *> &entities);
    /// Takes id out of the chain; the sub-entity is neither erased nor deleted (before the owner
    /// is resident the entry is the entity pointer, which goes back to the caller). eInvalidInput
    /// when id is not listed.
    Tavo::ErrorStatus removeSubEnt(KtDbObjectId id);
    /// Position of id from the front, 0xFFFFFFFF when it is not listed.
    unsigned getIndex(KtDbObjectId id) const;

    /// The chain of source (a polyline, mesh or block reference) cloned into this one.
    /// eInvalidInput when source is not a database object.
    virtual Tavo::ErrorStatus copyContainerDataFrom(const KtRxObject *source);

    /// Files an owner that is in no database (a clone being dragged) together with its
    /// sub-entities: the owner's DWG fields, the sub-entity count (Int32), when above 0 the
    /// runtime class of the first sub-entity (an address), then each sub-entity's DWG fields in
    /// chain order. The stream is read back by this process only. eNotApplicable (nothing
    /// written) for a database-resident owner; eNullIterator without iterator; else the status
    /// of filing the owner.
    Tavo::ErrorStatus serializeComplexEnt(KtDbDwgFiler *filer);
    /// Reads back what serializeComplexEnt wrote, making or dropping sub-entities so that the
    /// chain holds as many as were filed. eNotApplicable for a database-resident owner; the
    /// owner's read status; eFilerError without iterator.
    Tavo::ErrorStatus deSerializeComplexEnt(KtDbDwgFiler *filer);

    /// Replays a chain record when classObj is the owner's class, else passes it to Imp.
    /// eFilerError for an unreadable record, an open's status, eInvalidInput.
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    /// Imp's audit, the chain's audit, the sub-entities against their owner and the curve type.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    /// Only the chain's fields; the derived class files Imp and its own fields around them.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// The owner's record, then the sub-entities' and the sequence end's records.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                             unsigned char *regAppTable) const override;
    /// Imp's composition, then a sequence end for a chain read without one; Imp's status.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

protected:
    /// kMatchOwner unless the derived class says otherwise.
    virtual SubEntAudit subEntAudit() const { return SubEntAudit::kMatchOwner; }

private:
    Tavo::ErrorStatus openForChainChange();
    void writeInsertUndo(KtDbObjectId after, const KtDbObjectId *ids, int count);
    void applyDefaults(KtDbEntity *entity);
    KtDbObjectId insertOne(const KtDbEntity *after, KtDbEntity *entity, bool withDefaults);
    int auditSubEntities(KtDbAuditInfo *auditInfo);
    KtDbEntitySeqEndContainer &makeChain() const;

    std::uint16_t m_polylineFlags = 0;
    std::int16_t m_curveType = 0;
    mutable std::unique_ptr<KtDbEntitySeqEndContainer> m_pChain;
};

extern template class KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve>;
extern template class KtDbComplexEntBaseImp<KtDbEntityImp, KtDbEntity>;
