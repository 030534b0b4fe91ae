/*
 * Keeps selected entities as an ordered list of entries, with an index from mainId to place beside
 * it so that a search by id needs no scan. Removing blanks an entry and erases its index record
 * but leaves a gap; updateIndex closes the gaps later, when it finds the two sizes unequal.
 * Lookups by position therefore call updateIndex first, while select and append simply add at the
 * end. Entries own their info record and highlight paths, so copying an entry copies those too.
 * The free functions at the end highlight paths and have the active graphics select by point or by
 * window.
 */
#include "TavoSelectSet.h"

#include "KtDbEntity.h"
#include "KtDbFullSubentPath.h"
#include "KtDbFunctions.h"
#include "KtGePoint3d.h"
#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoDocContext.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoPromptStatus.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kSelectSetOppositeCornerId = 5232; // "Specify opposite corner: "
constexpr unsigned kSelectSetInvalidWindowId = 2451;  // "Invalid window.\n"

// A new record with the kind, mode and reserved value of from, sharing its points; null for null.
TavoSelectedEntInfo *selectSetCopyInfo(const TavoSelectedEntInfo *from)
{
    if (!from)
        return nullptr;
    TavoSelectedEntInfo *info = TavoSelectedEntInfo::create();
    if (info)
        *info = *from;
    return info;
}

// Own copies of every path of from; null for null.
PvVector<KtDbFullSubentPath *> *selectSetCopyPaths(const PvVector<KtDbFullSubentPath *> *from)
{
    if (!from)
        return nullptr;
    // Each entry deletes its own paths, so a copied entry needs new path objects: shared ones
    // would be deleted twice. A null path stays null and keeps its place in the list.
    auto *paths = new PvVector<KtDbFullSubentPath *>;
    for (const KtDbFullSubentPath *path : *from)
        paths->push_back(path ? new KtDbFullSubentPath(*path) : nullptr);
    return paths;
}

// Exchanges everything two entries hold (no record is copied).
void selectSetSwapEntries(selected_entity &a, selected_entity &b)
{
    // A field added to selected_entity must be swapped here too, and copied in its constructor and
    // assignment; otherwise updateIndex would leave its value behind in the gap when it moves an
    // entry down.
    std::swap(a.mainId, b.mainId);
    std::swap(a.subentId, b.subentId);
    std::swap(a.gsMarker, b.gsMarker);
    std::swap(a.info, b.info);
    std::swap(a.hlViewports, b.hlViewports);
    std::swap(a.hlPaths, b.hlPaths);
    std::swap(a.nestedPath, b.nestedPath);
}

const PvVector<KtDbObjectId> &selectSetEmptyPath()
{
    static const PvVector<KtDbObjectId> empty;
    return empty;
}

} // namespace

// selected_entity

selected_entity::selected_entity(const selected_entity &other)
    : mainId(other.mainId),
      subentId(other.subentId),
      gsMarker(other.gsMarker),
      info(selectSetCopyInfo(other.info)),
      hlViewports(other.hlViewports),
      hlPaths(selectSetCopyPaths(other.hlPaths)),
      nestedPath(other.nestedPath)
{}

selected_entity &selected_entity::operator=(const selected_entity &other)
{
    if (this == &other)
        return *this;
    // Both copies are made before anything is freed, so an allocation that throws leaves this
    // entry as it was.
    TavoSelectedEntInfo *newInfo = selectSetCopyInfo(other.info);
    PvVector<KtDbFullSubentPath *> *newPaths = selectSetCopyPaths(other.hlPaths);
    TavoSelectedEntInfo::destroy(info);
    clearHighlightPaths();
    mainId = other.mainId;
    subentId = other.subentId;
    gsMarker = other.gsMarker;
    info = newInfo;
    hlViewports = other.hlViewports;
    hlPaths = newPaths;
    nestedPath = other.nestedPath;
    return *this;
}

selected_entity::~selected_entity()
{
    // The record and the paths belong to this entry alone. Assigning a blank selected_entity()
    // frees them in the same way, which is all that resetEntry needs.
    TavoSelectedEntInfo::destroy(info);
    clearHighlightPaths();
}

void selected_entity::clearHighlightPaths()
{
    if (!hlPaths)
        return;
    for (KtDbFullSubentPath *path : static_cast<const PvVector<KtDbFullSubentPath *> &>(*hlPaths))
        delete path;
    delete hlPaths;
    hlPaths = nullptr;
}

// TavoSelectSet::Iterator

bool TavoSelectSet::Iterator::isValid() const
{
    if (!m_set)
        return false;
    // Closing the gaps first makes m_position count live entries only. An iterator is therefore
    // tied to a position, not to an entry: with A, B, C at 0, 1, 2 and B removed, an iterator at 1
    // now reaches C.
    m_set->updateIndex();
    return m_position >= 0 && m_position < m_set->length();
}

selected_entity *TavoSelectSet::Iterator::get() const
{
    return isValid() ? &m_set->entryAt(m_position) : nullptr;
}

std::int64_t TavoSelectSet::Iterator::gsMarker() const
{
    return isValid() ? m_set->m_entries.asArrayPtr()[m_position].gsMarker : 0;
}

TavoSelectedEntInfo *TavoSelectSet::Iterator::selectedEntityInfo() const
{
    return isValid() ? m_set->entryAt(m_position).info : nullptr;
}

PvVector<std::int32_t> *TavoSelectSet::Iterator::hlVpArray() const
{
    return isValid() ? &m_set->entryAt(m_position).hlViewports : nullptr;
}

PvVector<KtDbFullSubentPath *> *TavoSelectSet::Iterator::highlightSegmentArray() const
{
    return isValid() ? m_set->entryAt(m_position).hlPaths : nullptr;
}

// Adds a copy of path to the entry's list, so repeated calls collect segments and the caller keeps
// its own object; null empties the list instead.
void TavoSelectSet::Iterator::setHighlightSegment(const KtDbFullSubentPath *path) const
{
    if (!isValid())
        return;
    selected_entity &entry = m_set->entryAt(m_position);
    if (!path) {
        entry.clearHighlightPaths();
        return;
    }
    if (!entry.hlPaths)
        entry.hlPaths = new PvVector<KtDbFullSubentPath *>;
    entry.hlPaths->push_back(new KtDbFullSubentPath(*path));
}

bool TavoSelectSet::Iterator::isNestedEnt() const
{
    return isValid() && !m_set->m_entries.asArrayPtr()[m_position].nestedPath.isEmpty();
}

const PvVector<KtDbObjectId> &TavoSelectSet::Iterator::nestedEntFullPath() const
{
    return isValid() ? m_set->m_entries.asArrayPtr()[m_position].nestedPath : selectSetEmptyPath();
}

void TavoSelectSet::Iterator::setNestedEntFullPath(const PvVector<KtDbObjectId> &path) const
{
    if (isValid())
        m_set->entryAt(m_position).nestedPath = path;
}

// Fills out with those ids of the nested path that can be opened for read, in path order, and
// skips the rest. True says only that the iterator had an entry: out may still be empty.
bool TavoSelectSet::Iterator::getFilteredNestedFullPath(PvVector<KtDbObjectId> &out) const
{
    out.setLogicalLength(0);
    if (!isValid())
        return false;
    const PvVector<KtDbObjectId> path = m_set->m_entries.asArrayPtr()[m_position].nestedPath;
    for (const KtDbObjectId &id : path) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenKtDbEntity(entity, id, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        out.push_back(id);
        (void)entity->close();
    }
    return true;
}

// TavoSelectSet

TavoSelectSet::TavoSelectSet(bool releaseOnClear) : m_releaseOnClear(releaseOnClear) {}

TavoSelectSet::TavoSelectSet(const TavoSelectSet &other)
    : m_entries(other.m_entries),
      m_index(other.m_index),
      m_unique(other.m_unique),
      m_releaseOnClear(other.m_releaseOnClear)
{}

// Takes the entries, the index and the unique setting, but m_releaseOnClear keeps its value,
// unlike in the copy constructor. The index can be copied as it stands because it holds places,
// not pointers, and any gaps come along with the entries.
TavoSelectSet &TavoSelectSet::operator=(const TavoSelectSet &other)
{
    if (this == &other)
        return *this;
    m_entries = other.m_entries;
    m_index = other.m_index;
    m_unique = other.m_unique;
    return *this;
}

TavoSelectSet::~TavoSelectSet() = default;

void TavoSelectSet::clear()
{
    m_index.clear();
    if (m_releaseOnClear || PvRefCounter::value(m_entries.block()->refCount) >= 2) {
        // A shared block stays with the other sets; this one starts afresh.
        m_entries = PvVector<selected_entity>();
        return;
    }
    selected_entity *entries = m_entries.begin();
    // Blanking frees each entry's record and paths now, before the length drops to 0.
    for (std::int32_t i = 0; i < m_entries.length(); ++i)
        entries[i] = selected_entity();
    m_entries.setLogicalLength(0);
}

selected_entity &TavoSelectSet::entryAt(std::int32_t place)
{
    return m_entries[place];
}

void TavoSelectSet::resetEntry(std::int32_t place)
{
    entryAt(place) = selected_entity();
}

// Turning it on thins out the present entries by mainId alone: the first of each id stays and
// later ones are blanked, even with another subentId or marker. Ids A, B, A at 0, 1, 2 give index
// records for A at 0 and B at 1, and updateIndex then drops place 2. Later additions are tested on
// all three values by select and append. Turning it off changes no entry.
void TavoSelectSet::setUnique(bool unique)
{
    m_unique = unique;
    if (!unique)
        return;
    m_index.clear();
    const std::int32_t count = m_entries.length();
    for (std::int32_t place = 0; place < count; ++place) {
        const KtDbObjectId id = m_entries.asArrayPtr()[place].mainId;
        if (id.isNull())
            continue;
        if (m_index.find(id) != m_index.end())
            resetEntry(place);
        else
            m_index.emplace(id, place);
    }
    updateIndex();
}

// Looks only at the records of one mainId, given as an index range, and returns the place of the
// first whose subentId and marker both agree, or -1.
std::int32_t TavoSelectSet::matches(Index::const_iterator from, Index::const_iterator to,
                                    KtDbObjectId subentId, std::int64_t gsMarker) const
{
    for (auto it = from; it != to; ++it) {
        const selected_entity &entry = m_entries.asArrayPtr()[it->second];
        if (entry.subentId == subentId && entry.gsMarker == gsMarker)
            return it->second;
    }
    return -1;
}

// Does not close gaps, so a place from here may still shift. Callers that pass it on as a
// position, such as find, must call updateIndex beforehand.
bool TavoSelectSet::holds(KtDbObjectId mainId, KtDbObjectId subentId, std::int64_t gsMarker,
                          std::int32_t &place) const
{
    const auto range = m_index.equal_range(mainId);
    place = matches(range.first, range.second, subentId, gsMarker);
    return place >= 0;
}

// Takes ownership of info in every case: it goes into the new entry, or is destroyed at once when
// mainId is null or a unique set already has the same three values.
void TavoSelectSet::select(KtDbObjectId mainId, KtDbObjectId subentId, std::int64_t gsMarker,
                           TavoSelectedEntInfo *info, const PvVector<KtDbObjectId> *nestedPath)
{
    if (mainId.isNull()) {
        TavoSelectedEntInfo::destroy(info);
        return;
    }
    // One walk of the index: the records of mainId for the test, their end for the insertion
    // (which keeps the records of one id in the order they came).
    const auto range = m_index.equal_range(mainId);
    if (m_unique && matches(range.first, range.second, subentId, gsMarker) >= 0) {
        TavoSelectedEntInfo::destroy(info);
        return;
    }
    m_entries.push_back(selected_entity());
    // The place may count gaps not yet closed: with A, B and B removed, a new C gets place 2, and
    // the next updateIndex moves it to 1. Pushing leaves m_index alone, so range.second is still
    // usable below.
    const std::int32_t place = m_entries.length() - 1;
    selected_entity &entry = entryAt(place);
    entry.mainId = mainId;
    entry.subentId = subentId;
    entry.gsMarker = gsMarker;
    entry.info = info;
    if (nestedPath)
        entry.nestedPath = *nestedPath;
    m_index.emplace_hint(range.second, mainId, place);
}

void TavoSelectSet::append(KtDbObjectId mainId, KtDbObjectId subentId)
{
    select(mainId, subentId, -1, nullptr, nullptr);
}

// Pushes a copy with its own info and paths, so the caller keeps entry. The result is false for
// null, for a blank entry and for a duplicate in a unique set.
bool TavoSelectSet::append(const selected_entity *entry)
{
    if (!entry || entry->mainId.isNull())
        return false;
    const auto range = m_index.equal_range(entry->mainId);
    if (m_unique && matches(range.first, range.second, entry->subentId, entry->gsMarker) >= 0)
        return false;
    m_entries.push_back(*entry);
    m_index.emplace_hint(range.second, entry->mainId, m_entries.length() - 1);
    return true;
}

std::int32_t TavoSelectSet::find(KtDbObjectId mainId, KtDbObjectId subentId,
                                 std::int64_t gsMarker) const
{
    updateIndex();
    std::int32_t place = -1;
    return holds(mainId, subentId, gsMarker, place) ? place : -1;
}

TavoSelectSet::Iterator TavoSelectSet::findItr(KtDbObjectId mainId, KtDbObjectId subentId,
                                               std::int64_t gsMarker)
{
    // A null or unknown id gives a position at the length of the set, for which isValid() is
    // false.
    const std::int32_t place = mainId.isNull() ? -1 : find(mainId, subentId, gsMarker);
    return Iterator(this, place < 0 ? length() : place);
}

TavoSelectSet::Iterator TavoSelectSet::findMain(KtDbObjectId mainId)
{
    updateIndex();
    // The records of one id are kept in the order they came: the lower bound is the first.
    const auto it = m_index.lower_bound(mainId);
    const bool found = it != m_index.end() && it->first == mainId;
    return Iterator(this, found ? it->second : length());
}

// True as soon as one entry of other is here, not only when all are: {A, B} contains {B, C}. The
// mainId, subentId and marker must all agree; gaps in other are skipped.
bool TavoSelectSet::contains(const TavoSelectSet *other) const
{
    if (!other)
        return false;
    updateIndex();
    const PvVector<selected_entity> theirs = other->m_entries;
    for (const selected_entity &entry : theirs) {
        std::int32_t place = -1;
        if (!entry.mainId.isNull() && holds(entry.mainId, entry.subentId, entry.gsMarker, place))
            return true;
    }
    return false;
}

bool TavoSelectSet::getAt(std::int32_t position, KtDbObjectId &mainId) const
{
    updateIndex();
    if (position < 0 || position >= length())
        return false;
    mainId = m_entries.asArrayPtr()[position].mainId;
    return true;
}

bool TavoSelectSet::getAt(std::int32_t position, KtDbObjectId &mainId, KtDbObjectId &subentId) const
{
    updateIndex();
    if (position < 0 || position >= length())
        return false;
    const selected_entity &entry = m_entries.asArrayPtr()[position];
    mainId = entry.mainId;
    subentId = entry.subentId;
    return true;
}

// The pointer leads into m_entries, so use it before the set next changes: closing a gap can put
// another entry at that place.
selected_entity *TavoSelectSet::getAt(std::int32_t position)
{
    updateIndex();
    if (position < 0 || position >= length())
        return nullptr;
    return &entryAt(position);
}

// Takes out every entry of mainId. They stay as gaps for now, so the places in the remaining index
// records hold until updateIndex renumbers them.
bool TavoSelectSet::remove(KtDbObjectId mainId)
{
    if (m_index.empty() || mainId.isNull())
        return false;
    const auto range = m_index.equal_range(mainId);
    if (range.first == range.second)
        return false;
    for (auto it = range.first; it != range.second; ++it)
        resetEntry(it->second);
    m_index.erase(range.first, range.second);
    return true;
}

// Takes out just the first entry with both ids, whatever its marker. The loop must end there,
// since erasing the record makes its iterator invalid.
bool TavoSelectSet::remove(KtDbObjectId mainId, KtDbObjectId subentId)
{
    if (m_index.empty() || mainId.isNull())
        return false;
    const auto range = m_index.equal_range(mainId);
    for (auto it = range.first; it != range.second; ++it) {
        if (m_entries.asArrayPtr()[it->second].subentId != subentId)
            continue;
        resetEntry(it->second);
        m_index.erase(it);
        return true;
    }
    return false;
}

bool TavoSelectSet::removeAt(std::int32_t position)
{
    KtDbObjectId mainId;
    // getAt closes the gaps first, so position means the same in m_entries and in the index
    // records compared below. After the removal updateIndex runs at once, and later entries move
    // down by one.
    if (!getAt(position, mainId))
        return false;
    // The record of this very place: an earlier entry may hold the same ids with another marker.
    const auto range = m_index.equal_range(mainId);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second != position)
            continue;
        resetEntry(position);
        m_index.erase(it);
        updateIndex();
        return true;
    }
    return false;
}

void TavoSelectSet::merge(const TavoSelectSet *a, const TavoSelectSet *b)
{
    // The entries of b are read from a share of its block: this set may be b.
    const PvVector<selected_entity> fromB = b ? b->m_entries : PvVector<selected_entity>();
    // If this set is a or b, clearing it would lose entries that are still to be copied below.
    if (this != a && this != b)
        clear();
    if (!a && !b)
        return;
    if (!a || !b) {
        *this = a ? *a : *b;
        return;
    }
    *this = *a;
    // append obeys the unique setting just taken from a. With equal subentIds and markers, {A, B}
    // and {B, C} give A, B, C when it is on and A, B, B, C when it is off.
    for (const selected_entity &entry : fromB) {
        if (!entry.mainId.isNull())
            (void)append(&entry);
    }
}

void TavoSelectSet::minus(const TavoSelectSet *a, const TavoSelectSet *b)
{
    const PvVector<selected_entity> fromB = b ? b->m_entries : PvVector<selected_entity>();
    if (this != a)
        clear();
    if (!a)
        return;
    *this = *a;
    for (const selected_entity &entry : fromB) {
        // Each entry of b takes out at most one entry, matched by mainId and subentId without the
        // marker, so two such entries in a need two in b.
        if (!entry.mainId.isNull())
            (void)remove(entry.mainId, entry.subentId);
    }
}

void TavoSelectSet::updateIndex() const
{
    const std::int32_t count = m_entries.length();
    // Relies on one index record for each entry with a mainId, so unequal sizes mean gaps. Code
    // that adds or blanks an entry must change the index along with it.
    if (std::int32_t(m_index.size()) == count)
        return;
    if (m_index.empty()) {
        // Every entry was removed, and a removed entry holds nothing any more.
        m_entries.setLogicalLength(0);
        return;
    }
    // The new place of every old one; one pass over the index then renumbers its records.
    std::vector<std::int32_t> newPlace(std::size_t(count), -1);
    selected_entity *entries = m_entries.begin();
    std::int32_t to = 0;
    for (std::int32_t from = 0; from < count; ++from) {
        if (entries[from].mainId.isNull())
            continue;
        // Once from is ahead, entries[to] is a gap, so the swap moves the entry down and the gap
        // up. With A, gap, C: C goes from 2 to 1, newPlace becomes 0, -1, 1, the record of C
        // changes from 2 to 1 and the length to 2.
        if (from != to)
            selectSetSwapEntries(entries[to], entries[from]);
        newPlace[std::size_t(from)] = to++;
    }
    for (auto &record : m_index)
        record.second = newPlace[std::size_t(record.second)];
    m_entries.setLogicalLength(to);
}

// Only the position of the iterator is used, and it is applied to this set, whichever set the
// iterator came from. The same holds for draw.
void TavoSelectSet::setHighlightSegment(const Iterator &it, const KtDbFullSubentPath *path)
{
    Iterator(this, it.position()).setHighlightSegment(path);
}

void TavoSelectSet::draw(bool highlightAll, bool highlight)
{
    updateIndex();
    for (std::int32_t i = 0; i < length(); ++i)
        draw(Iterator(this, i), highlightAll, highlight);
}

void TavoSelectSet::draw(const Iterator &it, bool highlightAll, bool highlight)
{
    const Iterator at(this, it.position());
    if (!at.isValid())
        return;
    const selected_entity &entry = m_entries.asArrayPtr()[at.position()];
    if (entry.hlPaths)
        ktutEntityKtDbFullPathHighlight(entry.mainId, *entry.hlPaths, highlightAll, highlight);
}

void ktutEntityKtDbFullPathHighlight(KtDbObjectId entity,
                                     const PvVector<KtDbFullSubentPath *> &paths, bool highlightAll,
                                     bool highlight)
{
    KtDbEntity *open = nullptr;
    // The entity is opened once for all paths; if that fails, nothing is drawn.
    if (ktdbOpenKtDbEntity(open, entity, KtDb::kForRead) != Tavo::eOk || !open)
        return;
    for (const KtDbFullSubentPath *path : paths) {
        if (!path)
            continue;
        if (highlight)
            (void)open->highlight(*path, highlightAll);
        else
            (void)open->unhighlight(*path, highlightAll);
    }
    (void)open->close();
}

bool tavoPickSelect(const double point[3], TavoSelectSet *set)
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics || !point || !set)
        return false;
    return graphics->pickEntity(KtGePoint3d(point[0], point[1], point[2]), set);
}

// Asks for the second corner until it gets one or the request is cancelled, then selects between
// it and first.
bool tavoWindowSelect(const double first[3], TavoSelectSet *set)
{
    TavoGraphics *graphics = GetActiveGraphics();
    // Without a viewport every request would fail at once: nothing could end the loop below.
    if (!graphics || !first || !set || !graphics->activeTavoViewport())
        return false;
    std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
    // A requester without a document fails every request, so asking again would never end.
    if (!input || !input->docContext())
        return false;
    constexpr unsigned kWindowFlags = TavoAcquireInput::kNoOsnap | TavoAcquireInput::kAcceptText
                                      | TavoAcquireInput::kAcceptNull;
    if ((input->ctxFlags() & kWindowFlags) != kWindowFlags)
        input->changeCtxFlags(input->ctxFlags() | kWindowFlags);

    const KtString prompt = pvGetMorvaResourceString(kSelectSetOppositeCornerId);
    for (;;) {
        (void)ktutPrintf(L"%ls", prompt.kwszPtr());
        // Set afresh on each try, so nothing from a failed request is carried over.
        double second[3] = {first[0], first[1], first[2]};
        const int status = input->getWindow(first, second, true);
        if (status == Tavo::RTNONE || status == Tavo::RTFAILED) {
            input->badInput(true, kSelectSetInvalidWindowId);
            continue;
        }
        if (status == Tavo::RTCANCELLED)
            return false;
        if (status != Tavo::RTNORMAL)
            continue;
        // Dragged to the right a window, to the left a crossing window.
        const KtGePoint3d from(first[0], first[1], first[2]);
        const KtGePoint3d to(second[0], second[1], second[2]);
        // With from.x at 2, a to.x of 5 makes a window and 1 a crossing window; equal x values
        // also count as crossing, and y plays no part.
        return graphics->windowSelect(from, to, set, to.x > from.x);
    }
}
