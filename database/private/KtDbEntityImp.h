#pragma once

// Not public: the implementation of the entity base, its common properties and their filing.

#include "KtArray.h"
#include "KtCmEntityColor.h"
#include "KtCmTransparency.h"
#include "KtDb.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class KtCmColor;
class KtGiMapper;
class KtGiWorldDraw;
class KtDbAuditInfo;
class KtDbBlockReference;
class KtDbBlockTableRecord;
class KtDbDatabase;
class KtDbEntity;
class KtDbExtents;
class KtDbFullSubentPath;
class KtDbObject;
class KtGeMatrix3d;
class KtGePlane;
class KtGeVector3d;
class KtGiDrawableTraits;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbDxfInFiler;
class KtDbObjectContextData;
class KtDbObjectContextDataManager;
struct resbuf;

/// The data every entity carries: colour, layer, linetype, lineweight, plot style, material,
/// visibility and shadow flags, transparency and visual styles. Linetype, linetype scale and
/// plot style id are optional: they take room only while they differ from their default.
class PVDATABASE_EXPORT KtDbEntityImp : public KtDbImpObject
{
public:
    /// Bits of the property flags.
    enum PropertyBits : std::uint8_t {
        kNoReceiveShadows = 0x01,
        kNoCastShadows = 0x02,
        kInvisible = 0x04,
        kMaterialTypeMask = 0x18,
        kReservedBit = 0x20,
        kPlotStyleTypeMask = 0xC0
    };

    /// Presence bits of the optional properties, in their order in the optional block, which
    /// follows the object's optional members in the object's block. 0x01 is the address of the
    /// side record of rare members, first so that it is read without adding up the others.
    enum OptionalBits : std::uint8_t {
        kHasRareData = 0x01,
        kHasLinetypeScale = 0x02,
        kHasPlotStyleId = 0x04,
        kHasReservedId = 0x08,
        kHasThickness = 0x10,
        kHasNormal = 0x20,
        kHasTransparency = 0x40, ///< any transparency word but by layer (0)
        kHasChainLinks = 0x80    ///< the neighbours of an entity of a file being read
    };

    /// Codes of the partial-undo records.
    enum UndoCode : short {
        kUndoLinetype = 1,
        kUndoLinetypeScale = 2,
        kUndoPlotStyleId = 3,
        kUndoVisibility = 4
    };

    /// The lineweight of a new entity: not set yet, setDatabaseDefaults replaces it.
    static constexpr KtDb::LineWeight kUnsetLineWeight = static_cast<KtDb::LineWeight>(28);

    explicit KtDbEntityImp(KtDbObject *facade);
    ~KtDbEntityImp() override;

    /// The byte offset of each of the first four optional properties, by the presence bits of
    /// those before it.
    static const std::uint16_t smOptionalOffsetTable[16];

    // Getters.
    KtCmColor color() const;
    KtCmEntityColor entityColor() const;

    short colorIndex() const { return m_color.colorIndex(); }

    KtDbObjectId colorId() const { return rareColorId(); }

    KtCmTransparency transparency() const;

    KtDbObjectId layerId() const { return m_layerId; }

    KtDbObjectId linetypeId() const { return m_linetypeId; }

    double linetypeScale() const;
    /// The plot style id; the answer is the type (0 by layer, 1 by block, 2 dictionary default,
    /// 3 by id).
    int getPlotStyleNameId(KtDbObjectId &id) const;
    /// A new text (delete[]), null without database.
    wchar_t *plotStyleName() const;

    int visibility() const { return (m_flags & kInvisible) ? 1 : 0; }

    KtDb::LineWeight lineWeight() const { return static_cast<KtDb::LineWeight>(m_lineWeight); }

    std::uint8_t propertyFlags() const { return m_flags; }

    int materialType() const { return (m_flags & kMaterialTypeMask) >> 3; }

    /// The effective material: the material id when set; otherwise, in a database, its by-layer,
    /// by-block or global material by the material type (null for type 3); null without one.
    KtDbObjectId materialId() const;

    virtual bool castShadows() const { return (m_flags & kNoCastShadows) == 0; }

    virtual bool receiveShadows() const { return (m_flags & kNoReceiveShadows) == 0; }

    KtDbObjectId visualStyle(int type) const;

    const std::vector<unsigned char> &proxyGraphics() const
    {
        // An empty list is always the shared one: a side record may go while its list is empty.
        const RareData *rare = rarePointer();
        return rare && !rare->proxyGraphics.empty() ? rare->proxyGraphics
                                                    : smNoRareData.proxyGraphics;
    }

    /// Keeps a copy of bytes as the proxy graphics; an empty list drops them.
    void setProxyGraphics(const std::vector<unsigned char> &bytes)
    {
        if (bytes.empty())
            clearProxyGraphics();
        else
            rareData().proxyGraphics = bytes;
    }

    // Setters.
    virtual Tavo::ErrorStatus setColor(const KtCmColor &color, bool subents);
    virtual Tavo::ErrorStatus setColorIndex(short index, bool subents);
    virtual Tavo::ErrorStatus setColorId(KtDbObjectId id, bool subents);
    virtual Tavo::ErrorStatus setTransparency(const KtCmTransparency &transparency, bool subents);
    virtual Tavo::ErrorStatus setPlotStyleName(const wchar_t *name, bool subents);
    virtual Tavo::ErrorStatus setPlotStyleName(int type, KtDbObjectId id, bool subents);
    virtual Tavo::ErrorStatus setLayer(const wchar_t *name, bool subents, bool allowHidden);
    virtual Tavo::ErrorStatus setLayer(KtDbObjectId id, bool subents, bool allowHidden);
    virtual Tavo::ErrorStatus setLinetype(const wchar_t *name, bool subents);
    virtual Tavo::ErrorStatus setLinetype(KtDbObjectId id, bool subents);
    virtual Tavo::ErrorStatus setMaterial(const wchar_t *name, bool subents);
    virtual Tavo::ErrorStatus setMaterial(KtDbObjectId id, bool subents);
    virtual Tavo::ErrorStatus getMaterialMapper(KtGiMapper &mapper) const;
    virtual Tavo::ErrorStatus setMaterialMapper(const KtGiMapper *mapper, bool subents);
    virtual Tavo::ErrorStatus setLinetypeScale(double scale, bool subents);
    virtual Tavo::ErrorStatus setVisibility(int visibility, bool subents);
    virtual Tavo::ErrorStatus setLineWeight(KtDb::LineWeight weight, bool subents);
    virtual Tavo::ErrorStatus setCastShadows(bool on);
    virtual Tavo::ErrorStatus setReceiveShadows(bool on);
    /// Types outside 0..2 answer eInvalidInput.
    virtual Tavo::ErrorStatus setVisualStyle(KtDbObjectId id, int type, bool subents);
    /// Derived entities set their own defaults; nothing in the base.
    virtual void subSetDatabaseDefaults(KtDbDatabase *db);

    /// Unset properties from db (null: the working database): CLAYER, CELTYPE, CMATERIAL,
    /// CECOLOR, with scaleToo CELTSCALE, and CELWEIGHT for a lineweight still unset.
    void setDatabaseDefaults(KtDbDatabase *db, bool scaleToo);
    /// setDatabaseDefaults for an entity whose own database (database()) the caller knows.
    void setDatabaseDefaults(KtDbDatabase *db, bool scaleToo, const KtDbDatabase *own);
    Tavo::ErrorStatus setPropertiesFrom(const KtDbEntityImp &source, bool subents);

    /// Marks the graphics changed; the next close reports it.
    void markGraphicsModified() { setStateBits(kGraphicsModified); }

    /// Sets or clears the graphics-changed mark alone, telling nobody.
    void setGraphicsModifiedMark(bool on)
    {
        if (on)
            setStateBits(kGraphicsModified);
        else
            clearStateBits(kGraphicsModified);
    }

    // The chain links kept while older DWG files are written.
    void attachEntityStub(KtDbObjectId previous, KtDbObjectId next);
    /// Hands the links out and forgets them; false when there were none.
    bool detachEntityStub(KtDbObjectId &previous, KtDbObjectId &next);
    /// As detachEntityStub, for a caller that wants the next link alone.
    bool detachEntityStubNext(KtDbObjectId &next);

    // The entity protocol defaults; the facade forwards to them.
    virtual Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const;
    virtual Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                               const KtGeVector3d &offset);
    virtual Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const;
    virtual Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                                  const KtGeVector3d &offset);
    virtual void list() const;
    virtual Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                                 KtDbEntity *&copy) const;
    virtual Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const;
    /// The facade's worldDraw into worldDraw, then the context's regeneration kind is asked.
    virtual void saveAs(KtGiWorldDraw *worldDraw, KtDb::SaveType saveType);

    /// Highlighting: the entity's id, or the ids of path's objects once the facade
    /// knows the markers of its subentity, go to the host's highlighter with on.
    Tavo::ErrorStatus highlight(const KtDbFullSubentPath &path, bool highlightAll, bool on) const;
    /// The intersection of two entities, each extended by its extension kind (from the start
    /// 0, the end 1, both ends 2, nowhere 3) as intType allows. eNotImplementedYet in the base;
    /// curve entities give it.
    virtual Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                            KtDb::Intersect intType, int thisExtend,
                                            int otherExtend, KtArray<KtGePoint3d> &points,
                                            std::intptr_t thisGsMarker,
                                            std::intptr_t otherGsMarker) const;
    /// As above, projected onto projPlane.
    virtual Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                            KtDb::Intersect intType, int thisExtend,
                                            int otherExtend, const KtGePlane &projPlane,
                                            KtArray<KtGePoint3d> &points,
                                            std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                            bool projected) const;
    /// Other against the twelve edges of the extents box; projPlane may be null.
    Tavo::ErrorStatus boundingBoxIntersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                               const KtGePlane *projPlane,
                                               KtArray<KtGePoint3d> &points,
                                               std::intptr_t otherGsMarker) const;
    Tavo::ErrorStatus explodeToBlock(KtDbBlockTableRecord *block, KtArray<KtDbObjectId> *ids);
    /// Puts the pieces of entity's explosion in its place, for a file version that cannot hold
    /// it (the version itself is not looked at). No piece erases the entity. One piece that
    /// has an id swaps ids with it; one without an id takes over the entity's id when handOver
    /// is set (the entity hands over, keeping extended data and extension dictionary) and is
    /// the result otherwise, owned by the caller. Several pieces go into a new anonymous "*X"
    /// block; a reference to it with the entity's properties is the result and, with handOver,
    /// takes over the entity's id (closed then). An entity that does not explode is left as it
    /// is. After a hand-over the entity has no id any more and the caller deletes it.
    static KtDbEntity *BreakToBlock(KtDbEntity *entity, KtDb::KtDbDwgVersion version,
                                    bool handOver);

    // Telling the graphics model.
    /// A new entity is added to the graphics model, a changed one modified, when it is open
    /// for write, not notifying, owned and in a database with a graphics model.
    void synchronizeToGraphicSystem();
    void recordGraphicsModified(bool setModified);
    /// The transaction flush: eNotInDatabase, eOk when nothing changed or for the working
    /// database, eNotCurrentDatabase for another one.
    Tavo::ErrorStatus queueForGraphicsFlush();
    /// The graphics model hears that the entity left (erased) or came back.
    void processDisplayData(bool erased);
    /// Sets or clears the modified mark of the final stub of the id's redirections.
    void setModified(bool modified);

    // Overrides of the object.
    /// A write open of an entity whose layer is locked answers eOnLockedLayer, unless the open
    /// asked to ignore locked layers; a layer that does not open answers its open status.
    Tavo::ErrorStatus subOpen(KtDb::OpenMode mode) override;
    /// Tells the graphics model and, after a write open that changed the graphics, the
    /// reactors.
    Tavo::ErrorStatus subClose() override;
    /// The common data: plot style id, colour, linetype scale, linetype, layer and material.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    /// Layer, resolved colour, linetype, lineweight, linetype scale, thickness and plot style;
    /// the object's flags with 1 (an entity) and 16 when invisible.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    /// The entity class identifier; eOk.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    /// The object's hand-over, then: the new object must be an entity that qualifies
    /// (eIllegalReplacement); an entity takes over the owner; the new entity gets the database
    /// defaults of this one's database.
    Tavo::ErrorStatus subHandOverTo(KtDbObject *newObject) override;
    /// A clone joins a block table record owner as one of its entities (unless its owner is
    /// translated already); any other owner takes it as the object's default does.
    Tavo::ErrorStatus appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                    KtDbIdMapping &idMap) override;
    // Older file versions.
    /// Before a save in version: an annotative entity turns into plain geometry for the file
    /// (decomposeAnnotations); a DWG file from R13 on gets the properties it has no field for
    /// as round-trip records in the "ACAD" extended data, taken back after the save.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// Takes the properties back from the round-trip records, whatever the version, and
    /// removes the records.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// The lineweight's round-trip code: 128 plus its index among the standard weights, 158 by
    /// block, 159 default, 128 for any other value.
    static short roundTripLineWeightCode(int weight);
    /// The lineweight of a round-trip code; by layer for indices that name none.
    static int lineWeightFromRoundTripCode(short code);
    /// Turns an annotative entity into plain geometry for a file of version that cannot hold
    /// its per-scale data; true when a block reference replaced the entity.
    bool decomposeAnnotations(KtDbObject *object, int fileType, KtDb::KtDbDwgVersion version);
    /// True when this class's decomposeForSave in version, R13 on, would leave the entity as it
    /// is: no extension dictionary, no per-scale data, no round-trip record. Classes with a
    /// decomposeForSave of their own answer for themselves.
    bool leftAloneBySave(KtDb::KtDbDwgVersion version) const;

    // Annotative entities: their per-scale records and the plain geometry older files get.
    using KtDbImpObject::copyFromContextData;
    /// The manager of the per-scale records, made empty when first asked for; null for entities
    /// that keep none.
    KtDbObjectContextDataManager *contextDataManager() const override;
    /// Deletes any manager: the entity keeps per-scale records from now on, in a new empty
    /// manager made when first needed.
    void createContextDataManager();
    /// True when the entity holds records of "ACDB_ANNOTATIONSCALES" and its "AcadAnnotative"
    /// data says it is annotative.
    bool isAnnotative() const override;
    /// The record of the database's current annotation scale for object, else the default
    /// record; null without database, manager, records or annotation-scale collection.
    KtDbObjectContextData *getCurrentContextData(const KtDbObject *object) const;
    /// Takes the placement of source over that of target (the record in force before, may be
    /// null); nothing in the base.
    virtual void copyFromContextData(KtDbObject *object, KtDbObjectContextData *source,
                                     KtDbObjectContextData *target);
    /// Makes reference (open for write) and its attributes hold data alone, data's context
    /// being their default.
    static void decomposeAnnotativeAttributes(KtDbBlockReference *reference,
                                              KtDbObjectContextData *data);
    /// Makes an entity that a file of an older version held on the layer of one of its scales
    /// annotative again, back on its own layer.
    void composeAnnotationsFromSavefidelityRepresentation(KtDbObject *object);
    /// After a save: the entity put aside for it takes its place back from its stand-in;
    /// false when the entity was not put aside.
    bool takeBackAnnotationsAfterSave();

    /// dragCloneToBeDeleted(entity, clone) to every transient entity reactor.
    void sendCloneToBeDeletedNotification(KtDbEntity *clone);

    /// 0 in the base.
    virtual double thickness() const { return 0.0; }

    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    /// The R12 groups every entity writes after its 0 group: its handle (withHandle true),
    /// paper space, layer, linetype and colour. Records written in an entity's stead (the
    /// vertices of a polyline that stands in for a curve) carry them without the handle.
    Tavo::ErrorStatus dxfOutCommonFields_R12(KtDbDxfFiler *filer, bool withHandle) const;

    /// "ByLayer" for 256 and above, "ByBlock" for 0, "Color_<index>" otherwise with
    /// colour-dependent plot styles; the dictionary key of the id (its default entry for a
    /// null id, "Normal" without dictionary) with named ones; empty without database.
    static KtString plotStyleNameOf(KtDbDatabase *db, KtDbObjectId id, short colorIndex);

    /// DXF group 8: the layer of that name, else of the name without surrounding blanks, else a
    /// new layer of that name; layer "0" for an empty name or when adding fails.
    void dxfReadLayer(const wchar_t *name);
    /// Applies the entity properties the DXF file reader kept aside; each one refused sets a
    /// filer error.
    void setAttFromFilerCache(KtDbDxfInFiler *filer);
    /// The properties a DXF record starts from before its groups are read: layer (unless null),
    /// colour by layer, linetype (unless null), lineweight by layer, linetype scale 1 and visible,
    /// stored as the setters store them. Only for an entity not yet in a database, which asks
    /// for no write check and records no undo; false, nothing changed, for any other.
    bool dxfTakeRecordDefaults(KtDbObjectId layer, KtDbObjectId linetype);
    /// The DXF group handler shared by both DXF readers.
    Tavo::ErrorStatus dxfReadData(KtDbDxfFiler *filer, int code, const resbuf &rb);

protected:
    // The thickness and normal of the entities that have them, kept in the optional block only
    // while they differ from their defaults. No open check: the callers make it.
    /// 0 unless stored.
    double optionalThickness() const;
    /// Exactly 0 (either sign) drops the stored thickness; anything else, NaN included, is stored.
    void storeOptionalThickness(double thickness);
    /// (0, 0, 1) unless stored.
    KtGeVector3d optionalNormal() const;
    /// (0, 0, 1) within the global tolerance drops the stored normal; others are kept as given.
    void storeOptionalNormal(const KtGeVector3d &normal);
    /// Stores the word as it is; by layer (0) is kept as no word at all.
    void storeTransparency(const KtCmTransparency &transparency);
    /// What a copy made without the clone machinery takes over: the properties, the extended
    /// data and the optional thickness and normal go to copy, a new entity of this library.
    void copyCommonDataTo(KtDbEntity *copy) const;

private:
    /// setDatabaseDefaults past its write check, for an entity with a property left to set.
    void takeDatabaseDefaults(KtDbDatabase *db, bool scaleToo, const KtDbDatabase *own);

    struct ChainLinks
    {
        KtDbObjectId previous;
        KtDbObjectId next;
    };

    /// The members few entities set, made when one of them first takes a value other than its
    /// default; until then every entity goes without them.
    struct RareData
    {
        KtDbObjectId colorId;
        KtDbObjectId visualStyles[3];
        KtDbObjectId materialId;
        std::vector<unsigned char> proxyGraphics;
        /// Made on first use: most entities that may keep per-scale records keep none.
        std::unique_ptr<KtDbObjectContextDataManager> contextDataManager;
    };

    /// What an entity without a side record reads: every member at its default.
    static const RareData smNoRareData;

    /// The side record, null while the entity has none. Its address is kept in the optional
    /// block, so that the many entities without one pay nothing for it.
    RareData *rarePointer() const
    {
        if (!(m_optionalBits & kHasRareData))
            return nullptr;
        RareData *rare = nullptr;
        elasticData().read(memberBytes(), &rare, sizeof rare);
        return rare;
    }

    const RareData &rare() const
    {
        const RareData *record = rarePointer();
        return record ? *record : smNoRareData;
    }

    /// The side record, made now when the entity has none (also by the manager of per-scale
    /// records, made when first asked for).
    RareData &rareData() const;

    /// The chain links kept, null without.
    std::optional<ChainLinks> chainLinks() const
    {
        if (m_linksByHandle)
            return handleNeighbours();
        ChainLinks links;
        if (!getOptional(kHasChainLinks, &links))
            return std::nullopt;
        return links;
    }

    /// The links of an entity whose neighbours are those of the handles next to its own, as
    /// the entity's reading found them.
    ChainLinks handleNeighbours() const;
    /// The neighbour after or before the entity's own handle, as handleNeighbours finds it.
    KtDbObjectId handleNeighbour(bool after) const;

    /// Forgets the chain links; a block that held nothing else goes with them.
    void dropChainLinks() const;

    KtDbObjectContextDataManager *heldContextData() const
    {
        const RareData *rare = rarePointer();
        return rare ? rare->contextDataManager.get() : nullptr;
    }

    KtDbObjectId rareColorId() const { return rare().colorId; }

    KtDbObjectId rareMaterialId() const { return rare().materialId; }

    /// Type in 0..2.
    KtDbObjectId rareVisualStyle(int type) const { return rare().visualStyles[type]; }

    // A null id stored into an entity without a side record leaves it without one.
    void storeColorId(KtDbObjectId id)
    {
        if (!id.isNull() || rarePointer())
            rareData().colorId = id;
    }

    void storeMaterialId(KtDbObjectId id)
    {
        if (!id.isNull() || rarePointer())
            rareData().materialId = id;
    }

    void storeVisualStyle(int type, KtDbObjectId id)
    {
        if (!id.isNull() || rarePointer())
            rareData().visualStyles[type] = id;
    }

    void clearProxyGraphics()
    {
        if (RareData *rare = rarePointer())
            rare->proxyGraphics.clear();
    }

    KtDbDwgFiler *beginUndoRecord(UndoCode code);
    /// Appends items (owned from then on) at the end of the "ACAD" extended data.
    void appendRoundTripRecord(resbuf *items);
    /// The round-trip records of version; true when any was written.
    bool writeRoundTripRecords(int version);
    /// False when the entity has no property that version needs a round-trip record for (true
    /// may still write none).
    bool needsRoundTripRecords(int version) const;
    /// The per-scale records read again from the extension dictionary; while a drawing is read,
    /// an entity on the layer of one of its scales is made annotative again.
    void composeContextData(KtDbObject *object);
    /// The manager where reading object's extension dictionary into it may find records: the
    /// one made already, else a new one when the entity keeps records and object has an
    /// extension dictionary; null when there is nothing to read.
    KtDbObjectContextDataManager *contextDataManagerToRead(const KtDbObject *object);
    /// The colour-book colour of key: the colour dictionary's entry, else a new one.
    void restoreBookColor(const wchar_t *key, unsigned int word);
    /// modifiedGraphics to the entity reactors and persistent reactors.
    void notifyModifiedGraphics();

    /// The byte offset of an optional property, by the presence bits of those before it.
    std::uint16_t optionalOffset(std::uint8_t bit) const;
    void setOptional(std::uint8_t bit, const void *value, bool isDefault);
    bool getOptional(std::uint8_t bit, void *out) const;

    Tavo::ErrorStatus dwgOutFileFields(KtDbDwgFiler *filer, KtDb::KtDbDwgVersion version) const;
    Tavo::ErrorStatus dwgInFileFields(KtDbDwgFiler *filer, KtDb::KtDbDwgVersion version);
    Tavo::ErrorStatus dwgOutMemoryFields(KtDbDwgFiler *filer) const;
    Tavo::ErrorStatus dwgInMemoryFields(KtDbDwgFiler *filer);
    void readProxyGraphics(KtDbDwgFiler *filer);

    // The small members first, so that every entity's Imp has no gaps between them.
    std::uint8_t m_flags = 0;
    std::uint8_t m_optionalBits = 0;
    bool m_keepsContextData = false; ///< whether the entity keeps per-scale records at all
    /// Whether the chain links are the stubs of the handles before and after the entity's own,
    /// as a file gives the links of most entities: they then take no room in the block.
    bool m_linksByHandle = false;
    std::int16_t m_lineWeight = kUnsetLineWeight;
    KtCmEntityColor m_color;
    KtDbObjectId m_layerId;
    KtDbObjectId m_linetypeId;
};

/// Opens an entity for write for one audit repair and closes that again: the repair runs only
/// when the entity is, or can be made, writable.
class KtDbAuditRepairAccess
{
public:
    explicit KtDbAuditRepairAccess(KtDbObject *facade);
    ~KtDbAuditRepairAccess();

    KtDbAuditRepairAccess(const KtDbAuditRepairAccess &) = delete;
    KtDbAuditRepairAccess &operator=(const KtDbAuditRepairAccess &) = delete;

    bool writable() const { return m_writable; }

private:
    KtDbObject *m_facade;
    bool m_writable = false;
    bool m_upgraded = false;
};

/// The kind of intersection for an entity that is never extended itself: a kind that would
/// extend it extends only the other entity, or neither.
KtDb::Intersect ktdbIntersectNotExtendingThis(KtDb::Intersect intType);

/// Removes each point at or after from that equals an earlier one at or after from, so that a
/// point two pieces met (a corner) stays once, as its earliest copy.
void ktdbRemoveRepeatedPoints(KtArray<KtGePoint3d> &points, int from);
