// A set of selected objects of a document.
#pragma once

#include "KtDbFullSubentPath.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "PvAppBaseExport.h"
#include "PvVector.h"
#include "TavoSelectedEntInfo.h"

#include <cstdint>
#include <map>

/// One entry of a selection set: the selected entity as it lies in its space (for a pick inside
/// a block reference, the block reference), the entity actually hit inside it (null when the main
/// entity itself was hit), the graphics marker of the hit (-1 when none), how it was selected,
/// the viewports it is highlighted in (empty: all), the sub-entities drawn highlighted for it and,
/// for a nested pick, its containers from the outermost to the innermost. A null main id marks an
/// entry that was removed and not yet compacted away.
struct PVAPPBASE_EXPORT selected_entity
{
    KtDbObjectId mainId;
    KtDbObjectId subentId;
    std::int64_t gsMarker = -1;
    /// Owned; may be null.
    TavoSelectedEntInfo *info = nullptr;
    PvVector<std::int32_t> hlViewports;
    /// Owned paths; null until the first one is added.
    PvVector<KtDbFullSubentPath *> *hlPaths = nullptr;
    PvVector<KtDbObjectId> nestedPath;

    selected_entity() = default;
    /// Copies the ids and the marker, gives the copy a new information record (sharing the
    /// points) and its own copies of the highlight paths; the vectors are shared.
    selected_entity(const selected_entity &other);
    selected_entity &operator=(const selected_entity &other);
    ~selected_entity();

    /// Deletes every highlight path and the list.
    void clearHighlightPaths();
};

/// Selected entries in the order they were added, indexed by main entity id. Copies share the
/// entries until one of them changes them. Removals are lazy: a removed entry stays, with a null
/// main id, until the next positional read, search or switch of uniqueness compacts the set.
class PVAPPBASE_EXPORT TavoSelectSet : public KtBaseClassWithNew
{
public:
    /// A position in a set; a plain value that the set does not track. Every accessor answers
    /// nothing, 0 or null when the position is not below the set's length.
    class PVAPPBASE_EXPORT Iterator
    {
    public:
        Iterator() = default;

        Iterator(TavoSelectSet *set, std::int32_t position) : m_set(set), m_position(position) {}

        TavoSelectSet *set() const { return m_set; }

        std::int32_t position() const { return m_position; }

        /// Whether the position addresses an entry.
        bool isValid() const;

        selected_entity *get() const;
        /// The entry's graphics marker; 0 out of range.
        std::int64_t gsMarker() const;
        TavoSelectedEntInfo *selectedEntityInfo() const;
        PvVector<std::int32_t> *hlVpArray() const;
        /// The entry's highlight paths; null when it has none.
        PvVector<KtDbFullSubentPath *> *highlightSegmentArray() const;

        /// A copy of path is added to the entry's highlight paths; null deletes all of them.
        void setHighlightSegment(const KtDbFullSubentPath *path) const;

        bool isNestedEnt() const;
        /// The entry's nested path; out of range, a shared empty path.
        const PvVector<KtDbObjectId> &nestedEntFullPath() const;
        void setNestedEntFullPath(const PvVector<KtDbObjectId> &path) const;
        /// Empties out and appends every id of the nested path that opens as an entity; false
        /// out of range.
        bool getFilteredNestedFullPath(PvVector<KtDbObjectId> &out) const;

    private:
        TavoSelectSet *m_set = nullptr;
        std::int32_t m_position = 0;
    };

    /// An empty set, unique; releaseOnClear makes clear give back the entries' storage.
    explicit TavoSelectSet(bool releaseOnClear = false);
    TavoSelectSet(const TavoSelectSet &other);
    /// Shares the source's entries and copies its index and unique flag; the target keeps its
    /// release flag.
    TavoSelectSet &operator=(const TavoSelectSet &other);
    virtual ~TavoSelectSet();

    virtual void clear();

    bool releasesStorageOnClear() const { return m_releaseOnClear; }

    /// The number of live entries.
    std::int32_t length() const { return std::int32_t(m_index.size()); }

    bool isEmpty() const { return m_index.empty(); }

    bool isUnique() const { return m_unique; }

    /// Stores the flag; switching it on keeps the first entry of every main id and removes the
    /// later ones, whatever their sub-entity or marker.
    void setUnique(bool unique);

    /// Adds an entry at the end unless mainId is null or the set is unique and holds an entry of
    /// the same main id, sub-entity and marker. The set takes info over in every case (it is
    /// freed when nothing is added); nestedPath, when given, is copied.
    void select(KtDbObjectId mainId, KtDbObjectId subentId, std::int64_t gsMarker,
                TavoSelectedEntInfo *info, const PvVector<KtDbObjectId> *nestedPath);
    /// select with marker -1, no information and no nested path.
    void append(KtDbObjectId mainId, KtDbObjectId subentId = KtDbObjectId());
    /// Appends a copy of entry under the same rule; false when nothing was added.
    bool append(const selected_entity *entry);

    /// The position of the entry with all three equal, or -1.
    std::int32_t find(KtDbObjectId mainId, KtDbObjectId subentId, std::int64_t gsMarker) const;
    /// An iterator at that entry, or at the end.
    Iterator findItr(KtDbObjectId mainId, KtDbObjectId subentId, std::int64_t gsMarker);
    /// An iterator at the first entry of mainId, or at the end.
    Iterator findMain(KtDbObjectId mainId);
    /// Whether any entry of other (main id, sub-entity and marker) is in this set.
    bool contains(const TavoSelectSet *other) const;

    /// An iterator at position (the end is length()).
    Iterator iteratorAt(std::int32_t position) { return Iterator(this, position); }

    bool getAt(std::int32_t position, KtDbObjectId &mainId) const;
    bool getAt(std::int32_t position, KtDbObjectId &mainId, KtDbObjectId &subentId) const;
    /// The entry at position, writable (the entries are unshared first); null out of range.
    selected_entity *getAt(std::int32_t position);

    /// Removes every entry of mainId; false when there was none.
    bool remove(KtDbObjectId mainId);
    /// Removes the first entry of mainId and subentId.
    bool remove(KtDbObjectId mainId, KtDbObjectId subentId);
    /// Removes the entry at position and compacts.
    bool removeAt(std::int32_t position);

    /// This set becomes a and then takes every entry of b by the uniqueness rule.
    void merge(const TavoSelectSet *a, const TavoSelectSet *b);
    /// This set becomes a without the entries (main id and sub-entity) of b.
    void minus(const TavoSelectSet *a, const TavoSelectSet *b);

    /// Moves the live entries down over the removed ones and renumbers the index. The live
    /// entries and their order do not change, so a const set compacts too.
    void updateIndex() const;

    /// Adds a copy of path to the highlight paths of it, or with null deletes them.
    void setHighlightSegment(const Iterator &it, const KtDbFullSubentPath *path);
    /// Draws the highlight paths of every entry.
    void draw(bool highlightAll, bool highlight);
    /// Draws the highlight paths of one entry highlighted or not.
    void draw(const Iterator &it, bool highlightAll, bool highlight);

private:
    friend class Iterator;

    /// The entry at a raw place of the entries (no compaction, no range test).
    selected_entity &entryAt(std::int32_t place);
    /// Empties the entry at a raw place (its main id becomes null).
    void resetEntry(std::int32_t place);
    using Index = std::multimap<KtDbObjectId, std::int32_t>;

    /// The raw place of the first record in [from, to) whose entry has subentId and gsMarker,
    /// or -1.
    std::int32_t matches(Index::const_iterator from, Index::const_iterator to,
                         KtDbObjectId subentId, std::int64_t gsMarker) const;
    /// Whether an indexed entry has all three; place receives its raw place.
    bool holds(KtDbObjectId mainId, KtDbObjectId subentId, std::int64_t gsMarker,
               std::int32_t &place) const;

    mutable PvVector<selected_entity> m_entries;
    mutable Index m_index;
    bool m_unique = true;
    bool m_releaseOnClear = false;
};

/// Opens entity for read and highlights (highlight true) or unhighlights every path of paths with
/// highlightAll; nothing when the entity cannot be opened.
PVAPPBASE_EXPORT void ktutEntityKtDbFullPathHighlight(KtDbObjectId entity,
                                                      const PvVector<KtDbFullSubentPath *> &paths,
                                                      bool highlightAll, bool highlight);

/// Picks at point (the active viewport's UCS, three doubles) into set through the active
/// graphics; false without graphics or when nothing was picked.
PVAPPBASE_EXPORT bool tavoPickSelect(const double point[3], TavoSelectSet *set);

/// Asks for the corner opposite first (the active viewport's UCS, three doubles) and selects by
/// the window into set through the active graphics; false without graphics or on cancel.
PVAPPBASE_EXPORT bool tavoWindowSelect(const double first[3], TavoSelectSet *set);
