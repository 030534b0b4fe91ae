#pragma once

// The child containers of complex display objects: children by object id, in draw order.

#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtHeapOperators.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <utility>
#include <vector>

class KtDbObject;
class KtDbStub;
class KtGiDrawable;
class KtGeExtents3d;
class PvDoDisplayObject;
class PvDoDrawInfo;
class PvDoFullSubentPathGsMarker;
class PvDoSelectContext;
class PvDoSelectorLink;
class PvGeCurve3dForHide;
class PvGrMatrix3d;

/// What regenerates an object: its drawable, or the object itself when it has none (entities).
PVGRAPHICS_EXPORT KtGiDrawable *pvDoDrawableOf(KtDbObject *object);

/// The children of a complex display object keyed by object id. An entry holds a display
/// object, null (not regenerated yet, regenerated on its first drawing) or INVALID_DO (removed,
/// waiting for compaction). The container owns every real display object it holds and deletes it
/// when the entry is replaced or removed and when the container is cleared or destroyed.
class PVGRAPHICS_EXPORT PvDoDataStructure : public KtHeapOperators
{
public:
    PvDoDataStructure() = default;
    PvDoDataStructure(const PvDoDataStructure &) = delete;
    PvDoDataStructure &operator=(const PvDoDataStructure &) = delete;

    virtual ~PvDoDataStructure();

    /// False for the null id. An entry already there takes the display object when it holds
    /// none; otherwise the display object is combined into the entry's and deleted.
    virtual bool addDoWithId(const KtDbObjectId &id, PvDoDisplayObject *displayObject,
                             bool flag) = 0;
    /// Deletes the entry's display object and stores the given one (may be null); false when
    /// the id has no entry.
    virtual bool setDoWithId(const KtDbObjectId &id, PvDoDisplayObject *displayObject) = 0;
    /// Deletes the entry's display object and removes the entry; false when there is none.
    virtual bool removeIdAndDo(const KtDbObjectId &id) = 0;
    /// The entry's display object (possibly null) in out and true; null and false without an
    /// entry.
    virtual bool getDoWithId(const KtDbObjectId &id, PvDoDisplayObject **out) = 0;
    /// Draws the children in order, regenerating empty entries through the draw info's world
    /// draw; true.
    virtual bool draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited) = 0;
    virtual bool drawDegrade(PvDoDrawInfo &drawInfo, bool all) = 0;
    virtual bool drawExclude(PvDoDrawInfo &drawInfo) = 0;
    virtual bool compressInvalidID() = 0;
    virtual bool sort() = 0;
    /// Puts the children named by order first, in its order; the others follow in their
    /// previous order.
    virtual bool rebuildDraworder(const PvVector<KtDbObjectId> &order) = 0;
    /// Moves every child into target and empties this container.
    virtual bool combineTo(PvDoDataStructure *target) = 0;
    /// Grows ext by the children's extents; flags gets 0x20 when a child has extents
    /// incomplete and 0x40 when no child displays anything.
    virtual void getExtents(KtGeExtents3d &ext, unsigned int &flags, PvDoDrawInfo *drawInfo) = 0;
    virtual bool calExtentsAndFlag(KtGeExtents3d &ext, const PvGrMatrix3d &matrix,
                                   KtGeExtents3d &worldExt, unsigned int &flags,
                                   PvDoDrawInfo *drawInfo, bool refresh) = 0;
    virtual bool quickSelectForOsnap(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                     PvDoSelectContext &context, PvVector<KtDbObjectId> &ids,
                                     int level) = 0;
    virtual bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) = 0;
    virtual bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                            PvDoSelectContext &context, PvVector<PvDoFullSubentPathGsMarker> &paths,
                            int depth) = 0;
    virtual bool getKtGeCurvesFormDo(std::vector<PvGeCurve3dForHide *> &curves) = 0;
    virtual void transform(const PvGrMatrix3d &matrix) = 0;
    /// Deletes every display object and empties the container.
    virtual void clear() = 0;
    virtual int size() = 0;
    virtual void setDoLightDrawFlag(bool light) = 0;
    /// A new container of the same kind with the same ids in the same order and a copy of every
    /// child display object, owned by the caller.
    virtual PvDoDataStructure *copy() const = 0;

protected:
    /// The display object of an empty entry: the entity opened for read and drawn through the
    /// draw info's world draw; null when it cannot be opened or draws nothing.
    static PvDoDisplayObject *regenerate(PvDoDrawInfo &drawInfo, const KtDbObjectId &id);
    /// A real display object: neither null nor INVALID_DO.
    static bool isReal(const PvDoDisplayObject *displayObject);
    /// A copy of a child for copy(): null and INVALID_DO stay as they are.
    static PvDoDisplayObject *copyChild(PvDoDisplayObject *displayObject);
};

/// Children in a vector, for blocks and the other containers. Entities arriving in ascending
/// handle order are found by bisection over the handles; anything else builds an index by stub
/// address at the next lookup. Removed entries keep their place as INVALID_DO until 500 of them
/// have gathered and one compaction runs.
class PVGRAPHICS_EXPORT PvDoDataIdArray : public PvDoDataStructure
{
public:
    enum State : int {
        kHandleOrder = 0, ///< items ascend by handle; searched by handle
        kUnsorted = 1,    ///< the next lookup builds the index
        kIndexed = 2      ///< lookups go through the index
    };

    using Item = std::pair<KtDbObjectId, PvDoDisplayObject *>;
    using IndexEntry = std::pair<KtDbStub *, unsigned int>;

    PvDoDataIdArray() = default;
    ~PvDoDataIdArray() override;

    bool addDoWithId(const KtDbObjectId &id, PvDoDisplayObject *displayObject, bool flag) override;
    bool setDoWithId(const KtDbObjectId &id, PvDoDisplayObject *displayObject) override;
    bool removeIdAndDo(const KtDbObjectId &id) override;
    bool getDoWithId(const KtDbObjectId &id, PvDoDisplayObject **out) override;
    /// The same, with the entry's position in the items.
    bool getDoWithId(const KtDbObjectId &id, PvDoDisplayObject **out, unsigned int &position);
    bool draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited) override;
    bool drawDegrade(PvDoDrawInfo &drawInfo, bool all) override;
    bool drawExclude(PvDoDrawInfo &drawInfo) override;
    /// Below 500 removed entries false; otherwise drops them (rebuilding the index when there
    /// is one) and answers true.
    bool compressInvalidID() override;
    /// Builds the index without reordering; a second entry of the same entity is combined into
    /// the first and leaves the items.
    bool sort() override;
    bool rebuildDraworder(const PvVector<KtDbObjectId> &order) override;
    bool combineTo(PvDoDataStructure *target) override;
    void getExtents(KtGeExtents3d &ext, unsigned int &flags, PvDoDrawInfo *drawInfo) override;
    bool calExtentsAndFlag(KtGeExtents3d &ext, const PvGrMatrix3d &matrix, KtGeExtents3d &worldExt,
                           unsigned int &flags, PvDoDrawInfo *drawInfo, bool refresh) override;
    bool quickSelectForOsnap(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                             PvDoSelectContext &context, PvVector<KtDbObjectId> &ids,
                             int level) override;
    /// Every child's calExtents; false.
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    PvDoSelectContext &context, PvVector<PvDoFullSubentPathGsMarker> &paths,
                    int depth) override;
    bool getKtGeCurvesFormDo(std::vector<PvGeCurve3dForHide *> &curves) override;
    void transform(const PvGrMatrix3d &matrix) override;
    /// Also returns the array to handle order with no removed entries counted, so that entries
    /// added afterwards are found again.
    void clear() override;
    /// Entries, removed ones included.
    int size() override;
    /// Nothing: the children of arrays keep their light-draw flags.
    void setDoLightDrawFlag(bool light) override;
    PvDoDataStructure *copy() const override;

    State state() const { return m_state; }

    int invalidCount() const { return m_invalidCount; }

    const std::vector<Item> &items() const { return m_items; }

    /// Items by the handles of their ids, as unsigned 64-bit numbers.
    static bool DraworderLesser(const Item &a, const Item &b);
    /// Index entries by stub address.
    static bool HandleLesser(const IndexEntry &a, const IndexEntry &b);

private:
    /// The index built from the items as they stand.
    void buildIndex();
    /// The index entry of the stub, or the end.
    std::vector<IndexEntry>::iterator findInIndex(KtDbStub *stub);
    /// An entry's display object, regenerated when the entry is empty; null to skip it.
    PvDoDisplayObject *childForDrawing(PvDoDrawInfo &drawInfo, Item &item);

    std::vector<Item> m_items;
    std::vector<IndexEntry> m_index;
    State m_state = kHandleOrder;
    int m_invalidCount = 0;
};

/// Children in a vector in draw order with an open-addressed index by stub address, for
/// layouts, which hold the entities of a whole space: a few words per entity rather than a node
/// of a list and one of a map each. A removed entry stays as a hole (null id) so that the others
/// keep their places and order; holes go once they outnumber the entries, never while the
/// children are being drawn. Its drawing switches culling and degrading on for the children.
class PVGRAPHICS_EXPORT PvDoDataIdMap : public PvDoDataStructure
{
public:
    using Entry = std::pair<KtDbObjectId, PvDoDisplayObject *>;

    PvDoDataIdMap() = default;
    ~PvDoDataIdMap() override;

    bool addDoWithId(const KtDbObjectId &id, PvDoDisplayObject *displayObject, bool flag) override;
    bool setDoWithId(const KtDbObjectId &id, PvDoDisplayObject *displayObject) override;
    bool removeIdAndDo(const KtDbObjectId &id) override;
    bool getDoWithId(const KtDbObjectId &id, PvDoDisplayObject **out) override;
    /// Draws with degrade and exclude enabled, and leaves both off.
    bool draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited) override;
    bool drawDegrade(PvDoDrawInfo &drawInfo, bool all) override;
    bool drawExclude(PvDoDrawInfo &drawInfo) override;
    bool compressInvalidID() override;
    bool sort() override;
    bool rebuildDraworder(const PvVector<KtDbObjectId> &order) override;
    bool combineTo(PvDoDataStructure *target) override;
    void getExtents(KtGeExtents3d &ext, unsigned int &flags, PvDoDrawInfo *drawInfo) override;
    bool calExtentsAndFlag(KtGeExtents3d &ext, const PvGrMatrix3d &matrix, KtGeExtents3d &worldExt,
                           unsigned int &flags, PvDoDrawInfo *drawInfo, bool refresh) override;
    bool quickSelectForOsnap(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                             PvDoSelectContext &context, PvVector<KtDbObjectId> &ids,
                             int level) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    PvDoSelectContext &context, PvVector<PvDoFullSubentPathGsMarker> &paths,
                    int depth) override;
    bool getKtGeCurvesFormDo(std::vector<PvGeCurve3dForHide *> &curves) override;
    void transform(const PvGrMatrix3d &matrix) override;
    void clear() override;
    int size() override;
    /// Sets or clears the light-draw flag of every child that has a display object.
    void setDoLightDrawFlag(bool light) override;
    PvDoDataStructure *copy() const override;

    /// The entries in draw order, without holes.
    std::vector<Entry> entries() const;

private:
    /// A child's box in drawing space, kept beside the others for the repaint of a strip.
    struct CullEntry
    {
        std::uint32_t position; ///< in m_entries
        KtGePoint3d min;
        KtGePoint3d max;
        bool boxed; ///< false: the child is always visited
    };

    void buildCullIndex(PvDoDrawInfo &drawInfo);
    /// Draws the child at position, made first when it is missing; false for a hole or a child
    /// marked invalid. The child's drawing may add entries, so nothing is held across it.
    bool drawEntry(std::size_t position, PvDoDrawInfo &drawInfo,
                   std::vector<PvDoDisplayObject *> *visited);

    static constexpr std::size_t kNoSlot = ~std::size_t(0);
    /// The stub's 32 hash bits: its home slot is their low bits, and a slot keeps them.
    static std::uint32_t hashOf(KtDbStub *stub);

    std::size_t slotHome(std::uint32_t hash) const { return hash & (m_slots.size() - 1); }

    /// The index slot of the stub's entry, or kNoSlot.
    std::size_t findSlot(KtDbStub *stub) const;
    /// The entry's position of the stub, or kNoSlot.
    std::size_t findPosition(KtDbStub *stub) const;
    /// Puts the entry at position into a free slot of its run.
    void placeInIndex(std::size_t position);
    /// A new index sized for live entries, holding every entry but the one at skip.
    void resizeIndex(std::size_t live, std::size_t skip);
    /// Indexes the entry at position (not indexed yet), growing the index once it is three
    /// quarters full.
    void indexPosition(std::size_t position);
    /// Empties the slot, moving later slots of the same run back so that no probe ends early.
    void unindexSlot(std::size_t slot);
    /// The index built anew from the entries as they stand, and the entries and holes counted.
    void rebuildIndex();
    /// Drops the holes, and the children marked invalid when asked, then rebuilds the index.
    void compact(bool dropInvalid);
    /// Turns the entry at slot into a hole, deleting its display object.
    void eraseAtSlot(std::size_t slot);

    std::vector<Entry> m_entries;
    /// Position + 1 of an entry in the low half and the entry's hash in the high half, 0 for an
    /// empty slot: a probe compares hashes and reads an entry only when they match. The size is
    /// a power of two.
    std::vector<std::uint64_t> m_slots;
    std::size_t m_live = 0;
    std::size_t m_holes = 0;
    /// Draws under way; holes are kept while any is.
    int m_drawing = 0;
    /// Valid until the children change.
    std::vector<CullEntry> m_cull;
    bool m_cullValid = false;
};
