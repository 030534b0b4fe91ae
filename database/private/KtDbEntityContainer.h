#pragma once

// Not public: the ordered list of sub-entities that a complex entity owns (vertices, face records,
// attributes), and its form closed by a sequence end.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtCmTransparency.h"
#include "KtDb.h"
#include "KtDbLinkedArray.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <vector>

class KtDbAuditInfo;
class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbEntity;
class KtDbImpObject;
class KtDbObject;
class KtDbObjectIterator;
class KtDbSequenceEnd;
class KtDbSymbolTable;
class KtGiMapper;
class KtRxClass;

/// The sub-entities of a complex entity, kept in a paged list. While the owner is in a database
/// every entry is the id of a sub-entity in that database (ids mode); while the owner has no id
/// yet, every entry is a pointer to a sub-entity that the container owns (pointer mode), turned
/// into ids by makeDBROList when the owner joins a database. Lists read from files up to AC1015
/// come as a chain of first and last ids that closeInput resolves by walking the sub-entities'
/// chain links. Destroyed as a member of the owner's implementation (no virtual destructor).
class PVDATABASE_EXPORT KtDbEntityContainer : public KtDbLinkedArray<KtDbObjectId>
{
public:
    using List = KtDbLinkedArray<KtDbObjectId>;

    explicit KtDbEntityContainer(unsigned pageCapacity);
    ~KtDbEntityContainer();

    KtDbEntityContainer(const KtDbEntityContainer &) = delete;
    KtDbEntityContainer &operator=(const KtDbEntityContainer &) = delete;

    virtual KtDbImpObject *dbObjectImp() const;
    /// Pointer mode to ids mode: every entity is added to the owner's database (or upgraded to
    /// write when it has an id), owned by the owner, given its database defaults and closed.
    virtual void makeDBROList();
    /// The owner's implementation; set once before any other use.
    virtual void setImpObject(KtDbImpObject *owner);
    /// The groups of every sub-entity that opens, in list order; eOk.
    virtual Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const;
    /// The whole record of every sub-entity that opens, in list order; eOk.
    virtual Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer, bool allXdata,
                                     KtDbSymbolTable *regApps) const;
    /// Whether entities of cls may be sub-entities.
    virtual bool isValidSubentityClass(const KtRxClass *cls) const = 0;

    // Common properties passed to every sub-entity that opens for write (erased ones included).
    virtual void setSubentsColorIndex(unsigned short index);
    virtual void setSubentsColor(const KtCmColor &color);
    virtual void setSubentsTransparency(const KtCmTransparency &transparency);
    virtual void setSubentsDatabaseDefaults(KtDbDatabase *db);
    virtual void setSubentsColorId(KtDbObjectId id);
    virtual void setSubentsLayer(KtDbObjectId id);
    virtual void setSubentsLinetype(KtDbObjectId id);
    virtual void setSubentsMaterial(KtDbObjectId id);
    virtual void setSubentsVisualStyle(KtDbObjectId id, int type);
    virtual void setSubentsPlotStyleName(KtDb::PlotStyleNameType type, KtDbObjectId id);
    virtual void setSubentsMaterialMapper(const KtGiMapper *mapper);
    virtual void setSubentsLinetypeScale(double scale);
    virtual void setSubentsVisibility(int visibility);
    virtual void setSubentsLineWeight(KtDb::LineWeight weight);
    virtual void setSubentsPropertiesFrom(const KtDbEntity *source);

    /// composeForLoad of every sub-entity held in memory (pointer mode).
    virtual Tavo::ErrorStatus composeSubents(KtDbObject *object, int fileType,
                                             KtDb::KtDbDwgVersion version);
    /// decomposeForSave of every sub-entity that opens for write.
    virtual Tavo::ErrorStatus decomposeSubents(KtDb::KtDbDwgVersion version,
                                               KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                               bool &exchangeXData);
    /// The next non-erased entry after id in list order; null at the end or for an id that is
    /// not in the list.
    virtual KtDbObjectId entNext(const KtDbObjectId &id);
    /// Resolves a chain read in the AC1015 layout, with the filer's audit information.
    virtual Tavo::ErrorStatus loadAc15Content(KtDbDwgFiler *filer);
    /// Admission of one sub-entity: the entry it gets (an id, the entity pointer in pointer
    /// mode, or null when refused).
    virtual KtDbObjectId appendEntity(KtDbEntity *entity);

    /// Appends at the end; the id (null in pointer mode or when refused).
    KtDbObjectId append(KtDbEntity *entity);
    /// Inserts right after `after` (first when it is null; at the end when it is not listed).
    KtDbObjectId insertAt(const KtDbEntity *after, KtDbEntity *entity);
    /// Inserts several in array order after `after`; their entries in order.
    KtArray<KtDbObjectId> insertAt(const KtDbEntity *after, const KtArray<KtDbEntity *> &entities);
    /// Removes the first entry equal to id; throws L"eInvalidIndex" when it is not listed.
    KtDbObjectId remove(KtDbObjectId id);
    void remove(KtDbEntity *entity);
    /// Takes out the last entry, deleting it in pointer mode.
    KtDbObjectId removeLast();
    /// Empties the list; in pointer mode the entities are deleted.
    void freeNonDBROList();
    /// The standard iteration (both flags are ignored); the caller deletes it.
    KtDbObjectIterator *newIterator(bool atBeginning = true, bool skipErased = true) const;

    /// The first non-erased entry; null when there is none.
    KtDbObjectId firstSubEntId() const;
    /// The last entry, erased or not; null for an empty list.
    KtDbObjectId lastSubEntId() const;

    Position begItr() const { return begin(); }

    Position endItr() const { return end(); }

    Position findItr(KtDbObjectId id) const { return find(id); }

    /// The position before findItr(id); begin for the first entry, end for an unlisted one.
    Position findPrevItr(KtDbObjectId id) const;

    /// True in ids mode, false while entries are entity pointers.
    bool idsMode() const { return m_idsMode != 0; }

    KtDbObjectId pendingFirstId() const { return m_pendingFirst; }

    KtDbObjectId pendingLastId() const { return m_pendingLast; }

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const;
    Tavo::ErrorStatus loadAc15List(KtDbDwgFiler *filer);
    Tavo::ErrorStatus saveAc15List(KtDbDwgFiler *filer) const;
    /// Resolves a pending chain; with audit information a short chain is completed backwards
    /// from the last reference and reported.
    void closeInput(KtDbAuditInfo *auditInfo = nullptr);
    /// Duplicate entries and entries of refused classes; a pending chain is resolved first.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo);

    /// Empties this list and appends clones of the source's sub-entities.
    void copyFrom(KtDbEntityContainer *source);
    /// Empties this list and takes the source's non-erased ids (the sub-entities are shared).
    void setIdsFrom(KtDbEntityContainer *source);
    void writePartialUndo(KtDbDwgFiler *filer) const;
    void readPartialUndo(KtDbDwgFiler *filer);

    /// The entry of an entity pointer (pointer mode) and back.
    static KtDbObjectId entryOf(const KtDbEntity *entity);
    static KtDbEntity *entityOf(KtDbObjectId entry);

protected:
    /// The owner's object id; null without owner.
    KtDbObjectId ownerId() const;
    /// The owner's facade; null without owner.
    KtDbObject *ownerObject() const;
    /// Drops the successor cache.
    void dropCache() const;
    /// Calls visit with every sub-entity of the standard iteration that opens for write.
    template <class Visit> void forEachForWrite(Visit visit);
    /// Calls visit with every listed sub-entity, held or opened for read, in list order.
    template <class Visit> void forEachForRead(Visit visit) const;
    /// Calls visit with every entry of every page, null and erased ones included.
    template <class Visit> void forEachEntry(Visit visit) const;
    /// The ids of the standard iteration (erased ones skipped); empty in pointer mode.
    std::vector<KtDbObjectId> liveIds() const;
    /// What a file takes: liveIds, then the placeholders of sub-entities the filer's writer
    /// keeps for the owner outside this list.
    std::vector<KtDbObjectId> fileIds(KtDbDwgFiler *filer) const;

private:
    Tavo::ErrorStatus readIdList(KtDbDwgFiler *filer);
    void insertBefore(KtDbObjectId before, KtDbObjectId id);

    KtDbObjectId m_pendingFirst;
    KtDbObjectId m_pendingLast;
    mutable KtDbObjectIterator *m_pCache = nullptr;
    KtDbImpObject *m_pOwner = nullptr;
    unsigned char m_idsMode = 1;
};

/// The entity container closed by a sequence end: its sub-entities are vertices, face records or
/// attributes, and the owner also owns one SEQEND, which is filed after the list, written after
/// the sub-entities' DXF records and reached by entNext after the last sub-entity.
class PVDATABASE_EXPORT KtDbEntitySeqEndContainer : public KtDbEntityContainer
{
public:
    explicit KtDbEntitySeqEndContainer(unsigned pageCapacity = 8);
    ~KtDbEntitySeqEndContainer();

    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer, bool allXdata,
                             KtDbSymbolTable *regApps) const override;
    /// Vertices, attributes, block table records and references, face records.
    bool isValidSubentityClass(const KtRxClass *cls) const override;
    void setSubentsColorIndex(unsigned short index) override;
    void setSubentsColor(const KtCmColor &color) override;
    void setSubentsTransparency(const KtCmTransparency &transparency) override;
    void setSubentsDatabaseDefaults(KtDbDatabase *db) override;
    void setSubentsColorId(KtDbObjectId id) override;
    void setSubentsLayer(KtDbObjectId id) override;
    void setSubentsLinetype(KtDbObjectId id) override;
    void setSubentsMaterial(KtDbObjectId id) override;
    void setSubentsVisualStyle(KtDbObjectId id, int type) override;
    void setSubentsPlotStyleName(KtDb::PlotStyleNameType type, KtDbObjectId id) override;
    void setSubentsMaterialMapper(const KtGiMapper *mapper) override;
    void setSubentsLinetypeScale(double scale) override;
    void setSubentsVisibility(int visibility) override;
    void setSubentsLineWeight(KtDb::LineWeight weight) override;
    void setSubentsPropertiesFrom(const KtDbEntity *source) override;
    Tavo::ErrorStatus composeSubents(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeSubents(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// After the last sub-entity (or for an unlisted id) the SEQEND; null for the SEQEND.
    KtDbObjectId entNext(const KtDbObjectId &id) override;

    /// Creates the SEQEND for an owner in a database that has none.
    virtual void addSeqEndIfNotPresent();
    /// The list audit, then, where one is due, the SEQEND's presence (recreated when fixing).
    virtual Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo);
    /// Whether the chain must be closed by a SEQEND: only when it has a sub-entity to close. A
    /// reference without attributes or a polyline without vertices needs none.
    virtual bool seqendShouldPresent() const;

    Tavo::ErrorStatus openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode) const;

    KtDbObjectId seqEndId() const { return m_seqEndId; }

    void setSeqEndId(KtDbObjectId id) { m_seqEndId = id; }

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const;
    /// Nothing.
    void recvPropagateModify(const KtDbObject *modified, const KtDbObject *subObject);

private:
    template <class Call> void onSeqEnd(Call call);

    KtDbObjectId m_seqEndId;
};
