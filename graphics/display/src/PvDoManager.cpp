// The per-view display-object roots and the changes of cached trees along id paths.

#include "PvDoManager.h"

#include "KtDbObject.h"
#include "PvAssert.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDataStructure.h"
#include "PvDoDisplayRecord.h"
#include "PvGsViewImpl.h"

#include <algorithm>

namespace {

// Regenerates the opened entity through the view, as the graphics system does for one drawable.
PvDoDisplayObject *managerRegenerate(const KtGsView *view, KtDbObject *object)
{
    // Callers hold the view as const, but regeneration needs it writable. A null view or one of
    // another class gives null, which callers must expect.
    auto *impl = dynamic_cast<PvGsViewImpl *>(const_cast<KtGsView *>(view));
    if (!impl)
        return nullptr;
    PvGiWorldDrawImpl *worldDraw = nullptr;
    impl->getWorldDraw(&worldDraw);
    // The regeneration is bracketed by begin and end with the same worldDraw; an early return
    // between them would leave it open.
    impl->beginRegenDrawable(false, worldDraw);
    PvDoDisplayObject *displayObject = impl->regenDrawable(pvDoDrawableOf(object));
    impl->endRegenDrawable(worldDraw);
    return displayObject;
}

void managerEndRegen(const KtGsView *view)
{
    auto *impl = dynamic_cast<PvGsViewImpl *>(const_cast<KtGsView *>(view));
    if (!impl)
        return;
    PvGiWorldDrawImpl *worldDraw = nullptr;
    impl->getWorldDraw(&worldDraw);
    impl->endRegenDrawable(worldDraw);
}

// The flags that clearDispplayObjectWithPath carries over to a regenerated object.
constexpr unsigned int kManagerHighlightBits = kPvDoHighlighted | kPvDoAlternateHighlight;

} // namespace

PvDoManager::PvDoManager() = default;

PvDoManager::~PvDoManager()
{
    // Roots are deleted through the reference map because a root shared by several views is there
    // once; going through m_viewRoots would delete it once per view.
    for (auto &entry : m_rootReferences)
        delete entry.first;
    m_rootReferences.clear();
    m_viewRoots.clear();
    m_drawableExtents.clear();
    // Drops just the map entries: the rasters are plain pointers and are not deleted here.
    m_imageRasters.clear();
    m_lightDrawPath.setLogicalLength(0);
}

PvDoDisplayObject *PvDoManager::createDisplayObject()
{
    return new PvDoComplexDisplayObject;
}

bool PvDoManager::addViewAndDispplayObject(KtGsView *view, PvDoDisplayObject *root)
{
    // A view that already has a root is refused. On false the manager has stored nothing, so the
    // root stays with the caller.
    if (!view || !root || m_viewRoots.count(view))
        return false;
    m_viewRoots[view] = root;
    // A new entry starts at zero, so the count equals the number of views that show this root.
    ++m_rootReferences[root];
    return true;
}

PvDoDisplayObject *PvDoManager::getDisplayObjectWithView(KtGsView *view) const
{
    return rootOf(view);
}

void PvDoManager::deleteDisplayObject(KtGsView *view)
{
    auto found = m_viewRoots.find(view);
    if (!view || found == m_viewRoots.end())
        return;
    PvDoDisplayObject *root = found->second;
    m_viewRoots.erase(found);
    auto ref = m_rootReferences.find(root);
    if (ref == m_rootReferences.end())
        return;
    // The count before the decrement is compared. With two views on one root, the first call goes
    // from 2 to 1 and keeps it; the second finds 1, drops the entry and deletes the root.
    if (ref->second-- == 1) {
        m_rootReferences.erase(ref);
        delete root;
    }
}

int PvDoManager::referenceCount(PvDoDisplayObject *root) const
{
    auto ref = m_rootReferences.find(root);
    return ref == m_rootReferences.end() ? 0 : ref->second;
}

PvDoDisplayObject *PvDoManager::rootOf(const KtGsView *view) const
{
    if (!view)
        return nullptr;
    auto found = m_viewRoots.find(view);
    // Looked up with find, so asking for an unknown view does not create an entry for it.
    return found == m_viewRoots.end() ? nullptr : found->second;
}

PvDoDisplayObject *PvDoManager::walk(PvDoDisplayObject *root, const PvVector<KtDbObjectId> &path,
                                     int count)
{
    // Follows the first count ids down from root. For a path of 3 ids, count 2 gives the object
    // that should hold the last one, and count 0 gives root itself.
    PvDoDisplayObject *current = root;
    for (int i = 0; i < count && current; ++i) {
        PvDoDisplayObject *next = nullptr;
        // An id can be found and still yield a null object; the loop condition then stops the walk
        // and null is returned.
        if (!current->getDoWithId(path[i], &next))
            return nullptr;
        current = next;
    }
    return current;
}

bool PvDoManager::addDispplayObjectWithPath(const KtGsView *view,
                                            const PvVector<KtDbObjectId> &path,
                                            PvDoDisplayObject *given)
{
    PvDoDisplayObject *root = rootOf(view);
    // This method takes over given: each path either deletes it or hands it to the parent, so the
    // caller must not use or delete it afterwards.
    if (!root || path.isEmpty()) {
        delete given;
        return false;
    }
    const int n = path.length();
    // parent: the object that holds, or is to hold, the last id.
    PvDoDisplayObject *parent = root;
    PvDoDisplayObject *current = root;
    // Counts the ids found. For a path of 3, a value of 3 means the object is cached, 2 means just
    // the last is missing, and 0 or 1 means there is no parent to attach to.
    int resolved = 0;
    for (; resolved < n; ++resolved) {
        PvDoDisplayObject *next = nullptr;
        if (!current->getDoWithId(path[resolved], &next) || !next)
            break;
        parent = current;
        current = next;
    }
    if (resolved < n - 1) {
        managerEndRegen(view);
        delete given;
        return false;
    }
    const KtDbObjectId last = path[n - 1];
    if (resolved == n) {
        parent->addWorldDrawDisplayObject(last, given);
    } else {
        // The loop stopped before moving parent on, so current is the object that has to receive
        // the last id.
        parent = current;
        // A given object is for an entity that is cached already; here it is regenerated anew.
        delete given;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, last, KtDb::kForRead, false) == Tavo::eOk && object) {
            // The entity must stay open while it is regenerated, and is closed before the result
            // is attached.
            PvDoDisplayObject *made = managerRegenerate(view, object);
            (void)object->close();
            // Nothing is added when the entity cannot be opened or regenerated, yet the method
            // still answers true.
            if (made)
                parent->addWorldDrawDisplayObject(last, made);
        }
    }
    // The parent's children may have changed, so extents cached for it can no longer be relied on.
    parent->removeFlags(kPvDoExtentsCached);
    return true;
}

bool PvDoManager::deleteDispplayObjectWithPath(const KtGsView *view,
                                               const PvVector<KtDbObjectId> &path)
{
    PvDoDisplayObject *root = rootOf(view);
    if (!root || path.isEmpty())
        return false;
    const int n = path.length();
    PvDoDisplayObject *parent = root;
    PvDoDisplayObject *current = root;
    for (int i = 0; i < n; ++i) {
        // Only the object under the last id may be null; a null one further up leaves nothing to
        // descend into.
        if (!current)
            return false;
        PvDoDisplayObject *next = nullptr;
        if (!current->getDoWithId(path[i], &next))
            return false;
        parent = current;
        current = next;
    }
    const KtDbObjectId last = path[n - 1];
    // parent trails current by one step and so is the holder of the last id once the loop ends.
    parent->removeWorldDrawDisplayObject(last);

    KtDbObject *object = nullptr;
    // The cached object has been removed by now, so an entity that cannot be opened does not turn
    // the result into a failure; it just leaves no drawable to look up.
    if (ktdbOpenKtDbObject(object, last, KtDb::kForRead, true) != Tavo::eOk || !object)
        return true;
    removeDrawableExtent(pvDoDrawableOf(object));
    (void)object->close();
    return true;
}

bool PvDoManager::clearDispplayObjectWithPath(const KtGsView *view,
                                              const PvVector<KtDbObjectId> &path)
{
    PvDoDisplayObject *root = rootOf(view);
    if (!root || path.isEmpty())
        return false;
    const int n = path.length();
    PvDoDisplayObject *before = root; // the object before the last one reached
    PvDoDisplayObject *current = root;
    int resolved = 0;
    for (; resolved < n; ++resolved) {
        PvDoDisplayObject *next = nullptr;
        if (!current->getDoWithId(path[resolved], &next) || !next)
            break;
        before = current;
        current = next;
    }
    // More than the last id is missing, so there is no object in which the new one could be
    // placed.
    if (resolved < n - 1)
        return false;

    const KtDbObjectId last = path[n - 1];
    KtDbObject *object = nullptr;
    // The cached tree is left as it was when the entity cannot be opened, and the call still
    // reports success.
    if (ktdbOpenKtDbObject(object, last, KtDb::kForRead, false) != Tavo::eOk || !object)
        return true;
    PvDoDisplayObject *made = managerRegenerate(view, object);
    if (resolved == n) {
        PvDoDisplayObject *old = current;
        // Only the highlight bits pass to the replacement, so a highlighted entity stays so after
        // regeneration. They must be read before the old object is replaced below.
        if (old && made)
            made->addFlags(old->flags() & kManagerHighlightBits);
        // Runs with a null made as well, so a failed regeneration also reaches the slot of the old
        // object.
        before->setWorldDrawDisplayObject(last, made);
    } else if (made) {
        // There is no previous object to take the highlight from, so the new one takes over that
        // of its container.
        made->addFlags(current->flags() & kManagerHighlightBits);
        current->addWorldDrawDisplayObject(last, made);
    }
    (void)object->close();
    return true;
}

bool PvDoManager::highlightDisplayObjectWithPath(const KtGsView *view,
                                                 const PvVector<KtDbObjectId> &path, bool highlight,
                                                 bool alternate)
{
    PvDoDisplayObject *root = rootOf(view);
    if (!root || path.isEmpty())
        return false;
    const int n = path.length();
    // Stops one id short, because the last id may name either a child object or a segment in the
    // parent's own records.
    PvDoDisplayObject *parent = walk(root, path, n - 1);
    if (!parent)
        return false;

    const KtDbObjectId last = path[n - 1];
    PvDoDisplayObject *target = nullptr;
    if (parent->getDoWithId(last, &target) && target) {
        if (highlight) {
            if (alternate) {
                target->addFlags(kPvDoAlternateHighlight);
            } else {
                // A normal highlight replaces an alternate one, whereas the alternate branch above
                // leaves kPvDoHighlighted in place.
                target->removeFlags(kPvDoAlternateHighlight);
                target->addFlags(kPvDoHighlighted);
            }
        } else {
            // Takes away just the requested kind, so the other highlight survives.
            target->removeFlags(alternate ? kPvDoAlternateHighlight : kPvDoHighlighted);
        }
        return true;
    }

    // The last id names a segment of the parent's own records.
    PvVector<PvDoDisplayRecord *> records;
    if (!parent->getRecordsWithId(last, records) || records.isEmpty())
        return false;
    int changed = 0;
    for (int i = 0; i < records.length(); ++i) {
        PvDoDisplayRecord *record = records[i];
        // Records of other kinds are passed over and do not add to changed.
        if (!record || !record->isSubPlineRecord())
            continue;
        if (highlight)
            record->addFlag(kPvDoHighlightedSegment);
        else
            record->removeFlag(kPvDoHighlightedSegment);
        ++changed;
    }
    // With no segment marked, the parent's flags must stay untouched, or it would claim
    // highlighted records that it does not have.
    if (changed == 0)
        return false;
    if (highlight) {
        // The parent carries the kind of highlight for its segments, since the record flag itself
        // does not tell normal from alternate.
        parent->addFlags(kPvDoSubRecordsHighlighted);
        if (alternate) {
            parent->addFlags(kPvDoAlternateHighlight);
        } else {
            parent->removeFlags(kPvDoAlternateHighlight);
            parent->addFlags(kPvDoHighlighted);
        }
    } else {
        parent->removeFlags(kPvDoSubRecordsHighlighted
                            | (alternate ? kPvDoAlternateHighlight : kPvDoHighlighted));
    }
    return true;
}

bool PvDoManager::grayDrawDisplayObjectWithPath(const KtGsView *view,
                                                const PvVector<KtDbObjectId> &path, bool gray)
{
    PvDoDisplayObject *root = rootOf(view);
    if (!root || path.isEmpty())
        return false;
    // The whole path is walked, since the flag belongs to the object itself and not to its
    // container.
    PvDoDisplayObject *target = walk(root, path, path.length());
    if (!target)
        return false;
    if (gray)
        target->addFlags(kPvDoGrayed);
    else
        target->removeFlags(kPvDoGrayed);
    return true;
}

bool PvDoManager::lightDrawDisplayObject(const KtGsView *view,
                                         const PvVector<PvVector<KtDbObjectId>> &paths)
{
    PvDoDisplayObject *root = rootOf(view);
    // Empty paths end the light drawing: the container of the path remembered from an earlier call
    // gets its flag back. Without such a path there is nothing to restore.
    if (paths.isEmpty()) {
        if (m_lightDrawPath.isEmpty() || !root)
            return false;
        PvDoDisplayObject *container = walk(root, m_lightDrawPath, m_lightDrawPath.length() - 1);
        if (!container)
            return false;
        container->setDoLightDrawFlag(true);
        return true;
    }
    for (int p = 0; p < paths.length(); ++p) {
        const PvVector<KtDbObjectId> &path = paths[p];
        // A failure part way leaves the flags set for the earlier paths in place.
        if (path.isEmpty() || !root)
            return false;
        const int n = path.length();
        PvDoDisplayObject *container = walk(root, path, n - 1);
        if (!container)
            return false;
        // Just the first path's container is switched and remembered, so the later call with empty
        // paths restores that one alone.
        if (p == 0) {
            m_lightDrawPath = path;
            container->setDoLightDrawFlag(false);
        }
        PvDoDisplayObject *target = nullptr;
        if (!container->getDoWithId(path[n - 1], &target) || !target)
            return false;
        target->addFlags(kPvDoLightDraw);
    }
    return true;
}

bool PvDoManager::copyAndTransformFrom(const KtGsView *view, const PvVector<KtDbObjectId> &source,
                                       const PvVector<KtDbObjectId> &target,
                                       const PvGrMatrix3d &matrix)
{
    PvDoDisplayObject *root = rootOf(view);
    if (!root || source.isEmpty() || target.isEmpty())
        return false;
    PvDoDisplayObject *original = walk(root, source, source.length());
    if (!original)
        return false;
    // copy is deep, so transforming the copy leaves the source's records where they are.
    PvDoDisplayObject *copy = original->copy();
    if (!copy)
        return false;
    copy->transform(matrix);
    // Ownership of the copy passes on here, on failure too. If the target's last id is not cached
    // yet, the copy is deleted and the entity is regenerated instead.
    return addDispplayObjectWithPath(view, target, copy);
}

void PvDoManager::setDrawableExtent(const KtGiDrawable *drawable, KtGeExtents3d &extents)
{
    m_drawableExtents.set(drawable, extents);
}

bool PvDoManager::getDrawableExtent(const KtGiDrawable *drawable, KtGeExtents3d &extents) const
{
    const KtGeExtents3d *found = m_drawableExtents.find(drawable);
    // On a miss the caller's extents are left unchanged, so the result must be checked before they
    // are used.
    if (!found)
        return false;
    extents = *found;
    return true;
}

void PvDoManager::removeDrawableExtent(const KtGiDrawable *drawable)
{
    m_drawableExtents.remove(drawable);
}

namespace {

// A slot holds a tag in its high half and the entry number plus one in its low half. Zero is
// empty, and this value marks a removed one; the assertion in set keeps entry numbers below it.
constexpr std::uint64_t kExtentsRemovedSlot = 0xFFFFFFFFu;
constexpr std::size_t kExtentsNoSlot = ~std::size_t{0};

std::size_t extentsSlotEntry(std::uint64_t slot)
{
    // Entry 0 is stored as 1, so that a used slot cannot be mistaken for an empty one. The slot
    // passed in must be neither empty nor removed.
    return static_cast<std::size_t>(slot & 0xFFFFFFFFu) - 1;
}

} // namespace

std::uint64_t PvDoManager::DrawableExtents::hashOf(const KtGiDrawable *drawable)
{
    // The drawables of one 64 KB block of memory keep their order in neighbouring slots, from
    // an offset of the block's own: a regeneration visits the entities in the order they were
    // made, so its lookups walk the table nearly in sequence. The probes jump ever further
    // (triangular steps), so that those runs do not merge into long probe chains. The high
    // half is a tag of the whole address.
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(drawable));
    // Addresses 0x10010 and 0x10020 share block 1, and shifted right by 4 they are 0x1001 and
    // 0x1002, so their low halves differ by one and they start in neighbouring slots.
    std::uint64_t block = (address >> 16) * 0x9E3779B97F4A7C15ull;
    block ^= block >> 29;
    const std::uint64_t tag = address * 0x9E3779B97F4A7C15ull;
    return (((address >> 4) + block) & 0xFFFFFFFFu) | (tag & 0xFFFFFFFF00000000ull);
}

std::size_t PvDoManager::DrawableExtents::probe(const KtGiDrawable *drawable, std::uint64_t hash,
                                                std::size_t &free) const
{
    // The result is the slot of the drawable or kExtentsNoSlot; free receives the first slot on
    // the way that could take a new entry.
    free = kExtentsNoSlot;
    // Works as a mask because the size is a power of two. The table must not be empty, or the
    // subtraction wraps round; callers check or rebuild first.
    const std::size_t mask = m_slots.size() - 1;
    const std::uint64_t tag = hash >> 32;
    std::size_t i = static_cast<std::size_t>(hash & 0xFFFFFFFFu) & mask;
    // From slot 5 of 64 the probe goes to 6, 8, 11 and so on. With a power-of-two size, these
    // steps reach each slot once within size probes.
    for (std::size_t step = 1; step <= m_slots.size(); i = (i + step++) & mask) {
        const std::uint64_t slot = m_slots[i];
        // An empty slot ends the search: the drawable would have been stored here at the latest.
        if (!slot) {
            if (free == kExtentsNoSlot)
                free = i;
            return kExtentsNoSlot;
        }
        if (slot == kExtentsRemovedSlot) {
            if (free == kExtentsNoSlot)
                free = i;
            continue;
        }
        // The tag is compared first, which spares most reads of m_entries; the address then
        // decides, since two drawables can share a tag.
        if ((slot >> 32) == tag && m_entries[extentsSlotEntry(slot)].drawable == drawable)
            return i;
    }
    return kExtentsNoSlot;
}

void PvDoManager::DrawableExtents::rebuild(std::size_t count)
{
    // Makes room for at least one entry more than is stored, whatever count was passed.
    count = std::max(count, m_entries.size() + 1);
    std::size_t size = m_slots.empty() ? 64 : m_slots.size();
    // Under half in use: a table that grows ends a quarter full, one made for a known count
    // (every entity of a drawing) no more than half full, which its tags keep cheap to probe
    // while it takes half the memory.
    while (count * 2 >= size)
        size *= 2;
    std::vector<std::uint64_t> slots(size, 0);
    m_slots.swap(slots);
    m_removedSlots = 0;
    // The slots are made afresh from m_entries, so removed marks disappear. The entries are
    // distinct and the table has room, so each probe ends at an empty slot and free is set.
    for (std::size_t n = 0; n < m_entries.size(); ++n) {
        const std::uint64_t hash = hashOf(m_entries[n].drawable);
        std::size_t free = kExtentsNoSlot;
        (void)probe(m_entries[n].drawable, hash, free);
        m_slots[free] = (hash >> 32 << 32) | (n + 1);
    }
}

void PvDoManager::DrawableExtents::set(const KtGiDrawable *drawable, const KtGeExtents3d &extents)
{
    if (!drawable) {
        // A null key is kept beside the table.
        m_hasNull = true;
        m_nullExtents = extents;
        return;
    }
    // Removed slots count as used because they lengthen probes. With 64 slots, 10 entries and 22
    // removed, 33 * 2 = 66 forces a rebuild, which stays at 64 and just clears the marks. It must
    // precede the probe, whose slot index it would invalidate.
    if ((m_entries.size() + m_removedSlots + 1) * 2 > m_slots.size())
        rebuild();
    const std::uint64_t hash = hashOf(drawable);
    std::size_t free = kExtentsNoSlot;
    const std::size_t found = probe(drawable, hash, free);
    if (found != kExtentsNoSlot) {
        m_entries[extentsSlotEntry(m_slots[found])].extents = extents;
        return;
    }
    PV_ASSERT(m_entries.size() + 1 < kExtentsRemovedSlot
              && "too many drawables for the extents table");
    // The new entry reuses a removed slot, which then no longer counts as removed.
    if (m_slots[free] == kExtentsRemovedSlot)
        --m_removedSlots;
    m_entries.push_back({drawable, extents});
    // Read after the push, the size is the new entry's index plus one, just as slots store it.
    m_slots[free] = (hash >> 32 << 32) | m_entries.size();
}

const KtGeExtents3d *PvDoManager::DrawableExtents::find(const KtGiDrawable *drawable) const
{
    if (!drawable)
        return m_hasNull ? &m_nullExtents : nullptr;
    if (m_slots.empty())
        return nullptr;
    std::size_t free = kExtentsNoSlot;
    const std::size_t found = probe(drawable, hashOf(drawable), free);
    // The pointer leads into m_entries, so it is good only until the table is next changed.
    return found == kExtentsNoSlot ? nullptr : &m_entries[extentsSlotEntry(m_slots[found])].extents;
}

void PvDoManager::DrawableExtents::prefetch(const KtGiDrawable *drawable) const
{
    // The first slot of a probe is all but certain to miss the cache: the slots are spread by
    // address while the entries follow the order the drawables were stored in.
    if (!drawable || m_slots.empty())
        return;
    // Must compute the same start as probe, or the wrong cache line is fetched.
    const std::size_t i =
            static_cast<std::size_t>(hashOf(drawable) & 0xFFFFFFFFu) & (m_slots.size() - 1);
#if defined(__GNUC__)
    __builtin_prefetch(&m_slots[i]);
#else
    (void)i;
#endif
}

void PvDoManager::DrawableExtents::remove(const KtGiDrawable *drawable)
{
    if (!drawable) {
        m_hasNull = false;
        return;
    }
    if (m_slots.empty())
        return;
    std::size_t free = kExtentsNoSlot;
    const std::size_t found = probe(drawable, hashOf(drawable), free);
    if (found == kExtentsNoSlot)
        return;
    const std::size_t entry = extentsSlotEntry(m_slots[found]);
    // Marked, not emptied: the probes of other drawables may pass through the slot.
    m_slots[found] = kExtentsRemovedSlot;
    ++m_removedSlots;
    // The last entry fills the gap; its slot follows it.
    const std::size_t last = m_entries.size() - 1;
    if (entry != last) {
        const KtGiDrawable *moved = m_entries[last].drawable;
        // The moved drawable is still in the last entry, which the probe compares against; after
        // pop_back it could not be found.
        std::uint64_t &slot = m_slots[probe(moved, hashOf(moved), free)];
        // The tag stays and only the number changes. Removing entry 1 of 4 moves entry 3 into its
        // place, and the low half of that slot goes from 4 to 2.
        slot = (slot >> 32 << 32) | (entry + 1);
        m_entries[entry] = m_entries[last];
    }
    m_entries.pop_back();
}

void PvDoManager::DrawableExtents::reserve(std::size_t count)
{
    m_entries.reserve(count);
    // Rebuilding once for the expected count spares the repeated doublings while entries are
    // added.
    if ((count + m_removedSlots) * 2 > m_slots.size())
        rebuild(count);
}

void PvDoManager::DrawableExtents::clear()
{
    m_slots.clear();
    m_entries.clear();
    m_removedSlots = 0;
    // The null key lives outside the table, so it has to be dropped separately.
    m_hasNull = false;
}

PvGiImageRaster *PvDoManager::getImageRasterWithImageDef(const KtDbObjectId &imageDef,
                                                         bool &known) const
{
    known = false;
    if (imageDef.isNull())
        return nullptr;
    auto found = m_imageRasters.find(imageDef);
    if (found == m_imageRasters.end())
        return nullptr;
    if (!found->second)
        known = true;
    return found->second;
}

bool PvDoManager::addImageRasterWithImageDef(const KtDbObjectId &imageDef, PvGiImageRaster *raster)
{
    if (!raster || imageDef.isNull())
        return false;
    // emplace keeps a raster that is already stored for this definition and the answer is still
    // true; to replace one, delete its entry first.
    m_imageRasters.emplace(imageDef, raster);
    return true;
}

void PvDoManager::deleteImageRasterWithImageDef(const KtDbObjectId &imageDef)
{
    if (imageDef.isNull())
        return;
    // Only the entry goes; the raster itself is not deleted.
    m_imageRasters.erase(imageDef);
}
