// The child containers: the handle-ordered or indexed array and the list with its lookup map.

#include "PvDoDataStructure.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtDbObject.h"
#include "KtGeExtents3d.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoSelectorLink.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvGiContextImpl.h"
#include "PvGrMatrix3d.h"

#include <algorithm>

namespace {

// Removed entries gathered before one compaction runs.
constexpr int kDataCompactAt = 500;
// The children an object-snap walk passes before its first and its later interrupt tests.
constexpr int kDataFirstBreakTest = 20;
// With the first test at 20, the tests fall on the 20th, 320th, 620th child and so on. Children
// rejected by the filters before the counter are not counted.
constexpr int kDataBreakTestEvery = 300;

// The handle as a plain number, the key by which the array decides whether its items still stand
// in ascending order.
std::uint64_t dataHandle(const KtDbObjectId &id)
{
    return id.handle().value();
}

// Two opposite corners are enough to make an axis-aligned box cover another one. The caller must
// pass a valid box.
void dataWiden(KtGeExtents3d &ext, const KtGeExtents3d &box)
{
    ext.addPoint(box.minPoint());
    ext.addPoint(box.maxPoint());
}

// The children's part of getExtents, shared by both containers.
template <typename Range>
void dataGetExtents(Range &range, KtGeExtents3d &ext, unsigned int &flags, PvDoDrawInfo *drawInfo)
{
    // kPvDoNothingDisplayed holds for the container only if no real child displays anything, so
    // one displaying child clears the case. An empty range, or one with nothing but null and
    // INVALID_DO entries, therefore reports the flag. kPvDoExtentsIncomplete works the other way
    // round: one such child is enough.
    bool anyDisplays = false;
    for (auto &entry : range) {
        PvDoDisplayObject *child = entry.second;
        if (!child || child == INVALID_DO)
            continue;
        KtGeExtents3d box;
        child->getExtents(box, drawInfo);
        // A child without valid extents adds no points, but its flags below still count.
        if (box.isValidExtents())
            dataWiden(ext, box);
        if (child->flags() & kPvDoExtentsIncomplete)
            flags |= kPvDoExtentsIncomplete;
        if (!(child->flags() & kPvDoNothingDisplayed))
            anyDisplays = true;
    }
    if (!anyDisplays)
        flags |= kPvDoNothingDisplayed;
}

template <typename Range>
void dataCalExtentsAndFlag(Range &range, KtGeExtents3d &ext, const PvGrMatrix3d &matrix,
                           KtGeExtents3d &worldExt, unsigned int &flags, PvDoDrawInfo *drawInfo,
                           bool refresh)
{
    // Same flag rules as in dataGetExtents, except that the children widen ext and worldExt
    // themselves and report their flags through a parameter.
    bool anyDisplays = false;
    for (auto &entry : range) {
        PvDoDisplayObject *child = entry.second;
        if (!child || child == INVALID_DO)
            continue;
        // Starts at zero for each child, so that one child's flags cannot be taken for those of
        // the next.
        unsigned int childFlags = 0;
        child->calExtentsAndFlag(ext, matrix, worldExt, childFlags, drawInfo, refresh);
        if (childFlags & kPvDoExtentsIncomplete)
            flags |= kPvDoExtentsIncomplete;
        if (!(childFlags & kPvDoNothingDisplayed))
            anyDisplays = true;
    }
    if (!anyDisplays)
        flags |= kPvDoNothingDisplayed;
}

template <typename Range>
bool dataQuickSelect(Range &range, const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                     PvDoSelectContext &context, PvVector<KtDbObjectId> &ids, int level)
{
    // An interrupt pending at the start answers false with ids untouched. One noticed later,
    // inside the loop, ends the walk but still answers true with the ids gathered so far.
    if (link.checkSelectBreak())
        return false;
    // The loop overwrites currentEntity with the child being tested. The saved value goes back at
    // the end, also after a break, so that the caller's own entity is current again.
    const KtDbObjectId savedEntity = context.currentEntity;
    int counter = 0;
    int testAt = kDataFirstBreakTest;
    for (auto &entry : range) {
        PvDoDisplayObject *child = entry.second;
        if (!child || child == INVALID_DO || !child->IsCanSelectDo()
            || !child->checkSegmentSelect(context))
            continue;
        // The increment comes after the mode test, so children are counted only in mode 1. In
        // other modes the walk runs to its end without asking for an interrupt.
        if (context.viewSelectMode == 1 && ++counter == testAt) {
            counter = 0;
            testAt = kDataBreakTestEvery;
            if (link.checkSelectBreak())
                break;
        }
        // Level 1 settles the children here, by box first. Any other level passes the question
        // down with the level reduced by one: called with 2, a child gets 1.
        if (level == 1) {
            KtGeExtents3d ext;
            bool valid;
            if (context.useMatrix) {
                valid = child->getExtentsWithMatrix(ext, matrix, false, context.drawInfo);
            } else {
                child->getExtents(ext, context.drawInfo);
                valid = ext.isValidExtents();
            }
            bool outside = false;
            if (valid) {
                outside = PvDoSelectionExtentHelper::isOutsideExtents(ext, link);
                // A box that is not outside is enough to collect the id; the exact selection test
                // is left out.
                if (!outside) {
                    ids.push_back(entry.first);
                    continue;
                }
                // An outside box rules the child out only when it covers all of the child. With
                // incomplete extents, as with invalid ones, the exact test below must decide.
                if (!(child->flags() & kPvDoExtentsIncomplete))
                    continue;
            }
            context.currentEntity = entry.first;
            // selectDO needs somewhere to put its paths, but the snap walk wants ids alone, so
            // these paths are dropped.
            PvVector<PvDoFullSubentPathGsMarker> scratch;
            if (PvDoDisplayObject::selectDO(entry.first, child, link, matrix, context, scratch, 0)
                == 1)
                ids.push_back(entry.first);
        } else {
            context.currentEntity = entry.first;
            child->quickSelectForOsnap(link, matrix, context, ids, level - 1);
        }
    }
    context.currentEntity = savedEntity;
    return true;
}

// The children's part of a selection. skip answers whether a child that passed the common
// tests is left out all the same.
template <typename Range, typename Skip>
bool dataIsSelected(Range &range, const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    PvDoSelectContext &context, PvVector<PvDoFullSubentPathGsMarker> &paths,
                    int depth, Skip skip, bool breakEachChild)
{
    // Kept for both ways out, the early return and the end of the loop, since selectDO runs with
    // the child as the current entity.
    const KtDbObjectId savedEntity = context.currentEntity;
    // The caller may pass paths that already holds results. Only growth counts as a hit here: with
    // 3 paths on entry, 3 at the end means nothing was added and 5 means a selection.
    const int startLength = paths.length();
    bool walkedAll = true;
    // No selectDO answer yet. If all children are filtered out it stays -1 and the result rests on
    // the paths alone, which then have not grown.
    int lastCode = -1;
    for (auto &entry : range) {
        PvDoDisplayObject *child = entry.second;
        if (!child || child == INVALID_DO || !child->IsCanSelectDo()
            || !child->checkSegmentSelect(context))
            continue;
        if (skip(entry))
            continue;
        // After an interrupt the walk is incomplete, so walkedAll blocks the whole-container
        // answer below and what was found so far decides.
        if (breakEachChild && context.viewSelectMode == 1 && link.checkSelectBreak()) {
            walkedAll = false;
            break;
        }
        context.currentEntity = entry.first;
        lastCode = PvDoDisplayObject::selectDO(entry.first, child, link, matrix, context, paths,
                                               depth);
        // Codes 0 and 1 are final for the whole container: 1 answers true and 0 answers false,
        // even if earlier children have added paths. Other codes let the walk go on.
        if (lastCode == 0 || lastCode == 1) {
            context.currentEntity = savedEntity;
            return lastCode == 1;
        }
    }
    context.currentEntity = savedEntity;
    // The code of the last tested child speaks for the container here, which holds only after a
    // full walk. In crossing mode a code of 2 gives no such answer and the added paths decide.
    if (walkedAll && lastCode == 2 && link.getSelectionMode() != PvDoSelectionMethod::kCrossing)
        return true;
    return paths.length() > startLength;
}

} // namespace

KtGiDrawable *pvDoDrawableOf(KtDbObject *object)
{
    if (!object)
        return nullptr;
    // An entity draws itself; an object answers drawable() when another drawable stands for it.
    KtGiDrawable *drawable = object->drawable();
    return drawable ? drawable : object;
}

PvDoDataStructure::~PvDoDataStructure() = default;

// An entry's pointer has three states: a real object, null for a child that drawing has still to
// generate, and INVALID_DO as a mark that must not be dereferenced or deleted. Both containers use
// this test before they touch or free a child.
bool PvDoDataStructure::isReal(const PvDoDisplayObject *displayObject)
{
    return displayObject && displayObject != INVALID_DO;
}

// Null and INVALID_DO carry over as they are, so that the copied entry keeps its state; a real
// child gets its own copy, since both containers delete their children.
PvDoDisplayObject *PvDoDataStructure::copyChild(PvDoDisplayObject *displayObject)
{
    return isReal(displayObject) ? displayObject->copy() : displayObject;
}

// Builds the display object of one entity by drawing the entity again. The result is null when the
// id is null, there is no worldDraw or the object cannot be opened. The caller becomes the owner
// and has to store the object or delete it.
PvDoDisplayObject *PvDoDataStructure::regenerate(PvDoDrawInfo &drawInfo, const KtDbObjectId &id)
{
    if (id.isNull() || !drawInfo.worldDraw)
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) != Tavo::eOk || !object)
        return nullptr;
    // internalDraw wants a place for flags; they are not passed on to the caller.
    unsigned int flags = 0;
    PvDoDisplayObject *displayObject =
            drawInfo.worldDraw->internalDraw(pvDoDrawableOf(object), flags, false);
    (void)object->close();
    return displayObject;
}

// --- PvDoDataIdArray ---

PvDoDataIdArray::~PvDoDataIdArray()
{
    // The container owns its real children. The marks are passed over because INVALID_DO is no
    // object that delete could take.
    for (Item &item : m_items) {
        if (isReal(item.second))
            delete item.second;
    }
}

// Compares by handle, whatever the draw order is. The binary search in the kHandleOrder state
// relies on it, and addDoWithId leaves that state as soon as a lower handle is appended.
bool PvDoDataIdArray::DraworderLesser(const Item &a, const Item &b)
{
    return dataHandle(a.first) < dataHandle(b.first);
}

// Compares the stub pointers that key the index, not the handles. buildIndex and findInIndex must
// use the same order or the binary search misses entries.
bool PvDoDataIdArray::HandleLesser(const IndexEntry &a, const IndexEntry &b)
{
    return a.first < b.first;
}

// Expects m_index sorted by stub. lower_bound gives the first key not below the stub, which may be
// a larger one, hence the equality test before it counts as found.
std::vector<PvDoDataIdArray::IndexEntry>::iterator PvDoDataIdArray::findInIndex(KtDbStub *stub)
{
    auto it = std::lower_bound(m_index.begin(), m_index.end(), IndexEntry(stub, 0), HandleLesser);
    if (it != m_index.end() && it->first == stub)
        return it;
    return m_index.end();
}

// Takes over displayObject when it answers true. Ascending handles keep the cheap kHandleOrder
// state: after 0x10 and 0x2A, a new 0x15 switches to kUnsorted and the next lookup has to build
// the index. In kUnsorted an id is appended without a search for an earlier entry; buildIndex
// joins such duplicates later.
bool PvDoDataIdArray::addDoWithId(const KtDbObjectId &id, PvDoDisplayObject *displayObject, bool)
{
    if (id.isNull())
        return false;
    if (!m_items.empty() && m_state != kUnsorted) {
        const std::uint64_t handle = dataHandle(id);
        const std::uint64_t last = dataHandle(m_items.back().first);
        if (handle < last) {
            m_state = kUnsorted;
        } else if (handle == last) {
            // The same entity arrives again straight after itself, so no second entry is made. A
            // null or INVALID_DO entry takes the new pointer; a real one absorbs the new object,
            // which is then deleted.
            Item &item = m_items.back();
            if (!isReal(item.second)) {
                item.second = displayObject;
            } else if (displayObject && displayObject != INVALID_DO) {
                item.second->combine(*displayObject);
                delete displayObject;
            }
            return true;
        }
    }
    // An existing index knows nothing of the item about to be appended, so a lookup through it
    // would miss that item. The state falls back and the index is built anew when next needed.
    if (!m_index.empty() && m_state != kHandleOrder)
        m_state = kUnsorted;
    m_items.emplace_back(id, displayObject);
    return true;
}

bool PvDoDataIdArray::getDoWithId(const KtDbObjectId &id, PvDoDisplayObject **out)
{
    unsigned int position = 0;
    return getDoWithId(id, out, position);
}

// Answers false for an unknown or removed id. True with a null *out means that the entry exists
// but its child has not been generated. The lookup may sort or compact first, so positions taken
// before the call can be stale, and the one returned holds until the items next move.
bool PvDoDataIdArray::getDoWithId(const KtDbObjectId &id, PvDoDisplayObject **out,
                                  unsigned int &position)
{
    if (out)
        *out = nullptr;
    if (id.isNull() || m_items.empty())
        return false;
    // Put off until a lookup needs it, so a run of additions or removals pays for one rebuild
    // instead of many.
    if (m_state == kUnsorted)
        sort();
    else if (m_invalidCount >= kDataCompactAt)
        compressInvalidID();

    if (m_state == kIndexed) {
        auto it = findInIndex(static_cast<KtDbStub *>(id));
        if (it != m_index.end() && it->second < m_items.size()) {
            const Item &item = m_items[it->second];
            if (!item.first.isNull() && item.first == id && item.second != INVALID_DO) {
                if (out)
                    *out = item.second;
                position = it->second;
                return true;
            }
        }
        return false;
    }
    // Here the items themselves are sorted by handle and need no index. Removed entries keep their
    // id, so they do not disturb the search and are rejected afterwards by the INVALID_DO test.
    if (m_state == kHandleOrder) {
        auto it = std::lower_bound(m_items.begin(), m_items.end(), Item(id, nullptr),
                                   DraworderLesser);
        if (it != m_items.end() && dataHandle(it->first) == dataHandle(id)
            && it->second != INVALID_DO) {
            if (out)
                *out = it->second;
            position = static_cast<unsigned int>(it - m_items.begin());
            return true;
        }
    }
    return false;
}

// Replaces the child of an entry that exists and answers false otherwise; it does not add one. A
// removed entry counts as missing.
bool PvDoDataIdArray::setDoWithId(const KtDbObjectId &id, PvDoDisplayObject *displayObject)
{
    PvDoDisplayObject *old = nullptr;
    unsigned int position = 0;
    if (!getDoWithId(id, &old, position))
        return false;
    Item &item = m_items[position];
    // The pointer comparison matters when the caller hands back the object already stored:
    // deleting it would leave the entry pointing at freed memory.
    if (isReal(item.second) && item.second != displayObject)
        delete item.second;
    item.second = displayObject;
    return true;
}

// The entry is marked and not erased. Erasing would move all later items and make the positions in
// the index wrong, so the slot stays until a compaction. A second removal of the same id finds the
// mark and answers false.
bool PvDoDataIdArray::removeIdAndDo(const KtDbObjectId &id)
{
    PvDoDisplayObject *old = nullptr;
    unsigned int position = 0;
    if (id.isNull() || m_items.empty() || !getDoWithId(id, &old, position))
        return false;
    Item &item = m_items[position];
    if (isReal(item.second))
        delete item.second;
    item.second = INVALID_DO;
    ++m_invalidCount;
    return true;
}

// Below 500 removals nothing happens and the answer is false: 499 marks stay, while with 500 the
// items are copied without them. The remaining order is kept.
bool PvDoDataIdArray::compressInvalidID()
{
    if (m_invalidCount < kDataCompactAt)
        return false;
    std::vector<Item> kept;
    kept.reserve(m_items.size());
    for (const Item &item : m_items) {
        if (!item.first.isNull() && item.second != INVALID_DO)
            kept.push_back(item);
    }
    m_items.swap(kept);
    m_invalidCount = 0;
    // Positions in the index pointed into the items before compaction.
    if (m_state == kIndexed)
        buildIndex();
    return true;
}

// Builds the stub-sorted index over items that stay in their own order. For stubs 30, 10, 30 the
// index becomes (10, 1), (30, 0), and the third item is joined to the first and erased. position
// equals i throughout, since an erased item advances neither.
void PvDoDataIdArray::buildIndex()
{
    m_index.clear();
    unsigned int position = 0;
    for (std::size_t i = 0; i < m_items.size();) {
        Item &item = m_items[i];
        KtDbStub *stub = static_cast<KtDbStub *>(item.first);
        // Stubs that arrive in ascending order go straight to the end, without a search or a
        // shift.
        if (m_index.empty() || m_index.back().first < stub) {
            m_index.emplace_back(stub, position);
        } else {
            // The last key is not below this stub, so lower_bound cannot return the end and the
            // iterator may be read at once.
            auto it = std::lower_bound(m_index.begin(), m_index.end(), IndexEntry(stub, 0),
                                       HandleLesser);
            if (it->first == stub) {
                // A second entry of the same entity joins the first one.
                Item &first = m_items[it->second];
                if (isReal(first.second)) {
                    if (isReal(item.second)) {
                        first.second->combine(*item.second);
                        delete item.second;
                    }
                } else {
                    first.second = item.second;
                }
                m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            m_index.insert(it, IndexEntry(stub, position));
        }
        ++position;
        ++i;
    }
}

// Sorts the index, not the items: apart from removed and duplicate entries, m_items keeps the
// order in which it is drawn. Afterwards lookups go by stub.
bool PvDoDataIdArray::sort()
{
    m_index.clear();
    if (m_items.empty())
        return true;
    // Goes before buildIndex, because dropping items changes the positions that the index records.
    compressInvalidID();
    buildIndex();
    m_state = kIndexed;
    return true;
}

bool PvDoDataIdArray::rebuildDraworder(const PvVector<KtDbObjectId> &order)
{
    if (m_items.empty() || order.isEmpty())
        return true;
    // The named ids are found through the index, so it must exist before the items are taken out.
    if (m_state != kIndexed)
        sort();

    std::vector<Item> previous;
    previous.swap(m_items);
    std::vector<bool> placed(previous.size(), false);
    m_items.reserve(previous.size());
    for (int i = 0; i < order.length(); ++i) {
        auto it = findInIndex(static_cast<KtDbStub *>(order[i]));
        if (it == m_index.end() || it->second >= previous.size() || placed[it->second])
            continue;
        placed[it->second] = true;
        m_items.emplace_back(order[i], previous[it->second].second);
        it->second = static_cast<unsigned int>(m_items.size() - 1);
    }
    // Children the order does not name keep their previous order after the named ones; dropping
    // them would lose their entities from the drawing and leak their display objects.
    for (std::size_t p = 0; p < previous.size(); ++p) {
        if (placed[p])
            continue;
        m_items.push_back(previous[p]);
        auto it = findInIndex(static_cast<KtDbStub *>(previous[p].first));
        if (it != m_index.end())
            it->second = static_cast<unsigned int>(m_items.size() - 1);
    }
    return true;
}

// Gives the child to draw, or null for a removed entry. A child still to be generated is made here
// and stored, so later passes reuse it. If that fails the entry stays null and the next pass tries
// again.
PvDoDisplayObject *PvDoDataIdArray::childForDrawing(PvDoDrawInfo &drawInfo, Item &item)
{
    if (item.second == INVALID_DO)
        return nullptr;
    if (!item.second && !item.first.isNull())
        item.second = regenerate(drawInfo, item.first);
    return item.second;
}

// Draws in item order and asks for an interrupt before each child. The answer is true even when
// the pass was cut short, so it does not tell whether all children were drawn.
bool PvDoDataIdArray::draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited)
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (drawInfo.isInterrupt())
            break;
        drawInfo.currentEntity = m_items[i].first;
        if (PvDoDisplayObject *child = childForDrawing(drawInfo, m_items[i]))
            child->draw(drawInfo, visited);
    }
    return true;
}

// Without all, the pass ends at the first child that reports it has drawn something; children that
// draw nothing do not end it.
bool PvDoDataIdArray::drawDegrade(PvDoDrawInfo &drawInfo, bool all)
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        drawInfo.currentEntity = m_items[i].first;
        PvDoDisplayObject *child = childForDrawing(drawInfo, m_items[i]);
        if (child && child->drawDegrade(drawInfo)) {
            drawInfo.degradeDrawn = true;
            if (!all)
                break;
        }
    }
    return true;
}

bool PvDoDataIdArray::drawExclude(PvDoDrawInfo &drawInfo)
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        drawInfo.currentEntity = m_items[i].first;
        if (PvDoDisplayObject *child = childForDrawing(drawInfo, m_items[i]))
            child->drawExclude(drawInfo);
    }
    return true;
}

// Moves the real children to target and empties this array. Entries whose child is null or
// INVALID_DO do not move. A target equal to this is refused, because the final clear() would wipe
// what had just been added.
bool PvDoDataIdArray::combineTo(PvDoDataStructure *target)
{
    if (!target || target == this)
        return false;
    for (Item &item : m_items) {
        if (!isReal(item.second))
            continue;
        target->addDoWithId(item.first, item.second, false);
        // target has the object now, or has merged and deleted it; clear() would otherwise delete
        // it a second time.
        item.second = nullptr;
    }
    clear();
    return true;
}

void PvDoDataIdArray::getExtents(KtGeExtents3d &ext, unsigned int &flags, PvDoDrawInfo *drawInfo)
{
    dataGetExtents(m_items, ext, flags, drawInfo);
}

bool PvDoDataIdArray::calExtentsAndFlag(KtGeExtents3d &ext, const PvGrMatrix3d &matrix,
                                        KtGeExtents3d &worldExt, unsigned int &flags,
                                        PvDoDrawInfo *drawInfo, bool refresh)
{
    dataCalExtentsAndFlag(m_items, ext, matrix, worldExt, flags, drawInfo, refresh);
    return false;
}

bool PvDoDataIdArray::quickSelectForOsnap(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                          PvDoSelectContext &context, PvVector<KtDbObjectId> &ids,
                                          int level)
{
    return dataQuickSelect(m_items, link, matrix, context, ids, level);
}

bool PvDoDataIdArray::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    for (Item &item : m_items) {
        if (isReal(item.second))
            item.second->calExtents(ext, matrix);
    }
    return false;
}

bool PvDoDataIdArray::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                 PvDoSelectContext &context,
                                 PvVector<PvDoFullSubentPathGsMarker> &paths, int depth)
{
    // In table-cell mode only the cell contents count: blocks and the grid lines.
    auto skip = [&link](Item &item) {
        // Outside table-cell mode no child is left out. Inside it, an object that cannot be opened
        // is skipped like one of the wrong class.
        if (!link.getTableCellMode())
            return false;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, item.first, KtDb::kForRead, false) != Tavo::eOk || !object)
            return true;
        KtRxClass *cls = object->isA();
        const bool cell = cls == KtDbBlockTableRecord::desc() || cls == KtDbLine::desc();
        (void)object->close();
        return !cell;
    };
    return dataIsSelected(m_items, link, matrix, context, paths, depth, skip, false);
}

bool PvDoDataIdArray::getKtGeCurvesFormDo(std::vector<PvGeCurve3dForHide *> &curves)
{
    for (Item &item : m_items) {
        if (isReal(item.second))
            item.second->getKtGeCurvesFormDo(curves);
    }
    return true;
}

void PvDoDataIdArray::transform(const PvGrMatrix3d &matrix)
{
    for (Item &item : m_items) {
        if (isReal(item.second))
            item.second->transform(matrix);
    }
}

void PvDoDataIdArray::clear()
{
    for (Item &item : m_items) {
        if (isReal(item.second))
            delete item.second;
    }
    m_items.clear();
    m_index.clear();
    // An indexed array with an empty index would never find what is added next.
    m_state = kHandleOrder;
    m_invalidCount = 0;
}

// Counts removed entries too, until a compaction drops them.
int PvDoDataIdArray::size()
{
    return static_cast<int>(m_items.size());
}

// The array ignores the flag, while the map passes it on to its children.
void PvDoDataIdArray::setDoLightDrawFlag(bool) {}

PvDoDataStructure *PvDoDataIdArray::copy() const
{
    auto *other = new PvDoDataIdArray;
    other->m_items.reserve(m_items.size());
    for (const Item &item : m_items)
        other->m_items.emplace_back(item.first, copyChild(item.second));
    // The items were copied one for one, marks included, so the positions in the index and the
    // removal count hold for the copy unchanged.
    other->m_index = m_index;
    other->m_state = m_state;
    other->m_invalidCount = m_invalidCount;
    return other;
}

// --- PvDoDataIdMap ---

namespace {

// Holes below this many stay whatever their share, so that a few removals never move the entries.
constexpr std::size_t kMapCompactAt = 1024;

// A null id marks a hole, an erased entry that keeps its place so that the positions of the others
// stay valid. That differs from INVALID_DO, where the entry still has its id and can be found.
bool mapIsHole(const PvDoDataIdMap::Entry &entry)
{
    return entry.first.isNull();
}

} // namespace

PvDoDataIdMap::~PvDoDataIdMap()
{
    for (Entry &entry : m_entries) {
        if (isReal(entry.second))
            delete entry.second;
    }
}

std::uint32_t PvDoDataIdMap::hashOf(KtDbStub *stub)
{
    // Stubs are allocated apart, so their low bits say little: mix them all into the top ones.
    const std::uint64_t key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(stub));
    const std::uint64_t mixed = (key ^ (key >> 32)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>(mixed >> 32);
}

namespace {

// A slot packs the hash into its upper 32 bits and the position plus one into its lower 32. Hash
// 0xA1 at position 4 gives 0x000000A100000005, from which this returns 4. Without the added one,
// hash 0 at position 0 would look like an empty slot.
std::size_t slotPosition(std::uint64_t slot)
{
    return static_cast<std::size_t>(slot & 0xFFFFFFFFu) - 1;
}

std::uint32_t slotHash(std::uint64_t slot)
{
    return static_cast<std::uint32_t>(slot >> 32);
}

} // namespace

// Linear probing from the home slot until the stub or an empty slot turns up. The loop ends
// because indexPosition keeps at least a quarter of the slots empty.
std::size_t PvDoDataIdMap::findSlot(KtDbStub *stub) const
{
    if (m_slots.empty())
        return kNoSlot;
    // Works as a wrap-around mask because the size is a power of two: resizeIndex starts at 16 and
    // doubles.
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t hash = hashOf(stub);
    for (std::size_t slot = slotHome(hash);; slot = (slot + 1) & mask) {
        const std::uint64_t held = m_slots[slot];
        if (held == 0)
            return kNoSlot;
        // The hash is compared first, so an entry is read only when its hash matches; the stub
        // comparison then settles two stubs with equal hashes.
        if (slotHash(held) == hash
            && static_cast<KtDbStub *>(m_entries[slotPosition(held)].first) == stub)
            return slot;
    }
}

// The position is good until the entries are compacted or reordered.
std::size_t PvDoDataIdMap::findPosition(KtDbStub *stub) const
{
    const std::size_t slot = findSlot(stub);
    return slot == kNoSlot ? kNoSlot : slotPosition(m_slots[slot]);
}

// Does not look for the stub first: the caller must know that it is not indexed yet and that a
// free slot exists.
void PvDoDataIdMap::placeInIndex(std::size_t position)
{
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t hash = hashOf(static_cast<KtDbStub *>(m_entries[position].first));
    std::size_t slot = slotHome(hash);
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = (static_cast<std::uint64_t>(hash) << 32) | (position + 1);
}

// Rebuilds all slots for live entries: 100 of them need 200 slots and get 256. skip names a
// position to leave out, or kNoSlot for none.
void PvDoDataIdMap::resizeIndex(std::size_t live, std::size_t skip)
{
    // At most half full after a resize. A probe reads only slots, which keep the hashes, so
    // the runs may grow to three quarters before the next resize.
    std::size_t size = 16;
    while (size < live * 2)
        size *= 2;
    m_slots.assign(size, 0);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (i != skip && !mapIsHole(m_entries[i]))
            placeInIndex(i);
    }
}

// Called after the entry has been appended but before m_live counts it, hence the added one. With
// 16 slots the 12th entry still fits, as 48 is not above 48; the 13th gives 52 and the index grows
// to 32. An index without slots grows here as well.
void PvDoDataIdMap::indexPosition(std::size_t position)
{
    // The resize walks m_entries, where the new entry already stands. Skipping its position keeps
    // it from being placed twice, here and below.
    if ((m_live + 1) * 4 > m_slots.size() * 3)
        resizeIndex(m_live + 1, position);
    placeInIndex(position);
}

// Frees a slot without leaving a gap in a probe run, where a search would stop too early. With
// homes 5, 5, 7 in slots 5, 6, 7, freeing slot 5 moves the entry from 6 to 5; the one in 7 is at
// home and stays.
void PvDoDataIdMap::unindexSlot(std::size_t slot)
{
    const std::size_t mask = m_slots.size() - 1;
    m_slots[slot] = 0;
    for (std::size_t next = (slot + 1) & mask; m_slots[next] != 0; next = (next + 1) & mask) {
        // Taken from the stored hash, so the entries are not read while slots move.
        const std::size_t home = slotHome(slotHash(m_slots[next]));
        // An entry stays where it is when its home lies cyclically in (slot, next].
        const bool stays =
                slot <= next ? (slot < home && home <= next) : (slot < home || home <= next);
        if (stays)
            continue;
        // The move opens a new gap at next, which becomes the one to fill from further down the
        // run.
        m_slots[slot] = m_slots[next];
        m_slots[next] = 0;
        slot = next;
    }
}

// Counts live entries and holes afresh, then indexes all live ones. Needed whenever entries have
// changed their positions.
void PvDoDataIdMap::rebuildIndex()
{
    m_live = static_cast<std::size_t>(
            std::count_if(m_entries.begin(), m_entries.end(),
                          [](const Entry &entry) { return !mapIsHole(entry); }));
    m_holes = m_entries.size() - m_live;
    resizeIndex(m_live, kNoSlot);
}

// Closes the holes in place and keeps the order. With dropInvalid, entries marked INVALID_DO go
// too; they own no object, so nothing has to be freed. Must not run during a draw, which walks the
// entries by position.
void PvDoDataIdMap::compact(bool dropInvalid)
{
    std::size_t kept = 0;
    for (Entry &entry : m_entries) {
        if (mapIsHole(entry) || (dropInvalid && entry.second == INVALID_DO))
            continue;
        // kept is never ahead of the entry being read, so the write cannot destroy one not yet
        // visited.
        m_entries[kept++] = entry;
    }
    m_entries.resize(kept);
    m_entries.shrink_to_fit();
    rebuildIndex();
}

// Takes the slot and not the id, so the caller's search is not repeated. The slot must be an
// occupied one.
void PvDoDataIdMap::eraseAtSlot(std::size_t slot)
{
    Entry &entry = m_entries[slotPosition(m_slots[slot])];
    // Saved because the entry is blanked first; the object is deleted once index, entry and counts
    // agree again.
    PvDoDisplayObject *old = entry.second;
    unindexSlot(slot);
    entry = Entry(KtDbObjectId(), nullptr);
    --m_live;
    ++m_holes;
    if (isReal(old))
        delete old;
    // Both limits must be met: at least 1024 holes and more holes than live entries. Of 3000
    // entries, removing 1500 changes nothing yet, and the 1501st removal compacts. While a draw
    // runs, positions must stand still, so holes just gather.
    if (m_drawing == 0 && m_holes >= kMapCompactAt && m_holes > m_live)
        compact(false);
}

// Like the array's version this takes over displayObject on true, but it looks through all
// entries, so an id is present at most once and a repeated one is merged at its old place in the
// order.
bool PvDoDataIdMap::addDoWithId(const KtDbObjectId &id, PvDoDisplayObject *displayObject, bool)
{
    m_cullValid = false;
    if (id.isNull())
        return false;
    const std::size_t position = findPosition(static_cast<KtDbStub *>(id));
    if (position != kNoSlot) {
        Entry &entry = m_entries[position];
        // An entry marked INVALID_DO comes back to life here. Given a null pointer, it turns into
        // one that the next draw generates.
        if (!isReal(entry.second)) {
            entry.second = displayObject;
        } else if (displayObject && displayObject != INVALID_DO) {
            entry.second->combine(*displayObject);
            delete displayObject;
        }
        return true;
    }
    m_entries.emplace_back(id, displayObject);
    indexPosition(m_entries.size() - 1);
    ++m_live;
    return true;
}

// Changes an existing entry only. Unlike the array's version it also reaches one marked
// INVALID_DO, because the search does not look at the child.
bool PvDoDataIdMap::setDoWithId(const KtDbObjectId &id, PvDoDisplayObject *displayObject)
{
    m_cullValid = false;
    if (id.isNull())
        return false;
    const std::size_t position = findPosition(static_cast<KtDbStub *>(id));
    if (position == kNoSlot)
        return false;
    Entry &entry = m_entries[position];
    if (isReal(entry.second) && entry.second != displayObject)
        delete entry.second;
    entry.second = displayObject;
    return true;
}

// The entry itself goes and becomes a hole, so the same id added later is appended at the end of
// the draw order.
bool PvDoDataIdMap::removeIdAndDo(const KtDbObjectId &id)
{
    m_cullValid = false;
    if (id.isNull() || m_live == 0)
        return false;
    const std::size_t slot = findSlot(static_cast<KtDbStub *>(id));
    if (slot == kNoSlot)
        return false;
    eraseAtSlot(slot);
    return true;
}

// Drops the cull boxes even though it is a lookup: the caller receives a pointer through which it
// can change the child and so its box. As with the array, true with a null *out means that the
// child is still to be generated.
bool PvDoDataIdMap::getDoWithId(const KtDbObjectId &id, PvDoDisplayObject **out)
{
    m_cullValid = false;
    if (out)
        *out = nullptr;
    if (id.isNull() || m_live == 0)
        return false;
    const std::size_t position = findPosition(static_cast<KtDbStub *>(id));
    if (position == kNoSlot || m_entries[position].second == INVALID_DO)
        return false;
    if (out)
        *out = m_entries[position].second;
    return true;
}

// A snapshot in draw order without holes. The pointers in it still belong to the map and end with
// their entries.
std::vector<PvDoDataIdMap::Entry> PvDoDataIdMap::entries() const
{
    std::vector<Entry> out;
    out.reserve(m_live);
    for (const Entry &entry : m_entries) {
        if (!mapIsHole(entry))
            out.push_back(entry);
    }
    return out;
}

// Gathers one record per live entry in draw order, so that a limited repaint can test boxes in one
// compact array without visiting the children. It needs m_entries to keep its positions until the
// next rebuild.
void PvDoDataIdMap::buildCullIndex(PvDoDrawInfo &drawInfo)
{
    m_cull.clear();
    m_cull.reserve(m_live);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry &entry = m_entries[i];
        if (mapIsHole(entry))
            continue;
        // Starts as not boxed, and draw() visits such a child regardless. This is what a null
        // child gets, as it has no box before it is generated.
        CullEntry cull{static_cast<std::uint32_t>(i), KtGePoint3d(), KtGePoint3d(), false};
        if (auto *simple = dynamic_cast<PvDoSimpleDisplayObject *>(entry.second)) {
            // Without a valid rectangle the record stays unboxed. The rectangle is flat, so both
            // corners get a z of 0.
            if (simple->isRectValid()) {
                const PvGrPoint2d<int> min = simple->rectMin(), max = simple->rectMax();
                cull.min.set(min.x, min.y, 0.0);
                cull.max.set(max.x, max.y, 0.0);
                cull.boxed = true;
            }
        } else if (auto *complex = dynamic_cast<PvDoComplexDisplayObject *>(entry.second)) {
            // The extents it culls itself by, as its drawing asks for them; one whose extents
            // leave out some of its children draws those even outside, so it is always visited.
            KtGeExtents3d extents;
            complex->getExtents(extents, &drawInfo);
            if (extents.isValidExtents() && !(complex->flags() & kPvDoExtentsIncomplete)) {
                cull.min = extents.minPoint();
                cull.max = extents.maxPoint();
                cull.boxed = true;
            }
        }
        m_cull.push_back(cull);
    }
    m_cullValid = true;
}

// Draws the child at one position and generates it first if needed. Called with m_drawing raised,
// so that removals in between leave holes and do not shift the position.
bool PvDoDataIdMap::drawEntry(std::size_t position, PvDoDrawInfo &drawInfo,
                              std::vector<PvDoDisplayObject *> *visited)
{
    // A copy, not a reference: regenerate below can make the vector grow and move its entries.
    const KtDbObjectId id = m_entries[position].first;
    if (id.isNull())
        return false;
    drawInfo.currentEntity = id;
    PvDoDisplayObject *child = m_entries[position].second;
    if (child == INVALID_DO)
        return false;
    if (!child) {
        child = regenerate(drawInfo, id);
        // The child may have a box now, where the cull record still says it has none.
        m_cullValid = false;
        // The regeneration may have added entries (moving the vector) or changed this one.
        Entry &entry = m_entries[position];
        // Stored only if the entry still belongs to this id and is still empty. This also covers a
        // failed regeneration, which leaves null in place.
        if (entry.first == id && !entry.second) {
            entry.second = child;
        } else {
            // The entry was filled, erased or marked meanwhile. The object just made has no owner
            // and is deleted; a real child found under the same id is drawn instead.
            if (isReal(child))
                delete child;
            child = isReal(entry.second) && entry.first == id ? entry.second : nullptr;
        }
    }
    if (child)
        child->draw(drawInfo, visited);
    return true;
}

// Switches degrade and exclude on for the length of the pass and off at its end, not back to their
// earlier values.
bool PvDoDataIdMap::draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited)
{
    drawInfo.degradeEnabled = true;
    drawInfo.excludeEnabled = true;
    // A counter and not a flag, so that a draw started within another does not release the ban on
    // compaction when it ends.
    ++m_drawing;
    if (drawInfo.repaintLimited && !drawInfo.highlight3d) {
        // A strip of the screen: the children's own first test, made on boxes kept side by
        // side, so that the many that lie outside it are not visited at all.
        if (!m_cullValid)
            buildCullIndex(drawInfo);
        bool small = false;
        for (std::size_t i = 0; i < m_cull.size(); ++i) {
            const CullEntry &cull = m_cull[i];
            // A zero answer means outside the view. Children without a box are not asked about and
            // go straight to drawing.
            if (cull.boxed && drawInfo.isDoInView(cull.min, cull.max, small) == 0)
                continue;
            (void)drawEntry(cull.position, drawInfo, visited);
        }
        // The full walk ends with the last live entry as current, even one that draws nothing. The
        // culled walk may have skipped it, so it is set here to leave the same state behind.
        for (std::size_t i = m_entries.size(); i-- > 0;) {
            if (!mapIsHole(m_entries[i])) {
                drawInfo.currentEntity = m_entries[i].first;
                break;
            }
        }
    } else {
        // By position, not by iterator: entries added by a child's regeneration are drawn too.
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            (void)drawEntry(i, drawInfo, visited);
    }
    --m_drawing;
    drawInfo.degradeEnabled = false;
    drawInfo.excludeEnabled = false;
    return true;
}

// The map runs its ordinary draw for this pass and for drawExclude alike, since draw() enables
// degrade and exclude itself. The bool that stops the array at the first drawn child has no effect
// here.
bool PvDoDataIdMap::drawDegrade(PvDoDrawInfo &drawInfo, bool)
{
    return draw(drawInfo, nullptr);
}

bool PvDoDataIdMap::drawExclude(PvDoDrawInfo &drawInfo)
{
    return draw(drawInfo, nullptr);
}

// Removes entries marked INVALID_DO whatever their number, while the array waits for 500. Without
// a draw in progress this also closes the holes.
bool PvDoDataIdMap::compressInvalidID()
{
    m_cullValid = false;
    if (m_drawing == 0) {
        compact(true);
        return true;
    }
    // During a draw the marked entries become holes one by one. eraseAtSlot does not compact while
    // m_drawing is set, so i stays right. The slot is found because a live entry is always
    // indexed.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!mapIsHole(m_entries[i]) && m_entries[i].second == INVALID_DO)
            eraseAtSlot(findSlot(static_cast<KtDbStub *>(m_entries[i].first)));
    }
    return true;
}

// Nothing to do: the hash index finds entries in any order.
bool PvDoDataIdMap::sort()
{
    return true;
}

bool PvDoDataIdMap::rebuildDraworder(const PvVector<KtDbObjectId> &order)
{
    m_cullValid = false;
    if (m_live == 0 || order.isEmpty())
        return true;
    // Each named child moves behind the ones named before it, so an id named twice stands
    // where it is named last.
    std::vector<int> rank(m_entries.size(), -1);
    std::vector<std::uint32_t> named;
    for (int i = 0; i < order.length(); ++i) {
        const std::size_t position = findPosition(static_cast<KtDbStub *>(order[i]));
        if (position == kNoSlot)
            continue;
        // Listed at its first mention only, while the rank below is overwritten each time. The
        // order A, B, A gives A rank 2 and B rank 1, so the result is B, A and then the unnamed
        // children.
        if (rank[position] < 0)
            named.push_back(static_cast<std::uint32_t>(position));
        rank[position] = i;
    }
    std::sort(named.begin(), named.end(),
              [&rank](std::uint32_t a, std::uint32_t b) { return rank[a] < rank[b]; });
    std::vector<Entry> reordered;
    reordered.reserve(m_live);
    for (std::uint32_t position : named)
        reordered.push_back(m_entries[position]);
    // Unnamed children follow in their previous order. Holes also have rank -1 and are left
    // behind, which is why rebuildIndex finds none afterwards.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (rank[i] < 0 && !mapIsHole(m_entries[i]))
            reordered.push_back(m_entries[i]);
    }
    m_entries.swap(reordered);
    rebuildIndex();
    return true;
}

// Same handover as in the array: real children go to target, their pointers are cleared so that
// clear() cannot delete them, and the remaining entries are dropped.
bool PvDoDataIdMap::combineTo(PvDoDataStructure *target)
{
    m_cullValid = false;
    if (!target || target == this)
        return false;
    for (Entry &entry : m_entries) {
        if (!isReal(entry.second))
            continue;
        target->addDoWithId(entry.first, entry.second, false);
        entry.second = nullptr;
    }
    clear();
    return true;
}

void PvDoDataIdMap::getExtents(KtGeExtents3d &ext, unsigned int &flags, PvDoDrawInfo *drawInfo)
{
    dataGetExtents(m_entries, ext, flags, drawInfo);
}

bool PvDoDataIdMap::calExtentsAndFlag(KtGeExtents3d &ext, const PvGrMatrix3d &matrix,
                                      KtGeExtents3d &worldExt, unsigned int &flags,
                                      PvDoDrawInfo *drawInfo, bool refresh)
{
    // The children recompute their extents here, which the cull boxes were taken from.
    m_cullValid = false;
    dataCalExtentsAndFlag(m_entries, ext, matrix, worldExt, flags, drawInfo, refresh);
    return false;
}

bool PvDoDataIdMap::quickSelectForOsnap(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                        PvDoSelectContext &context, PvVector<KtDbObjectId> &ids,
                                        int level)
{
    return dataQuickSelect(m_entries, link, matrix, context, ids, level);
}

bool PvDoDataIdMap::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    for (Entry &entry : m_entries) {
        if (isReal(entry.second))
            entry.second->calExtents(ext, matrix);
    }
    return false;
}

bool PvDoDataIdMap::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                               PvDoSelectContext &context,
                               PvVector<PvDoFullSubentPathGsMarker> &paths, int depth)
{
    // No child is left out for table cells, and the interrupt is tested before each child that
    // passes the filters, unlike in the array.
    return dataIsSelected(
            m_entries, link, matrix, context, paths, depth, [](Entry &) { return false; }, true);
}

bool PvDoDataIdMap::getKtGeCurvesFormDo(std::vector<PvGeCurve3dForHide *> &curves)
{
    for (Entry &entry : m_entries) {
        if (isReal(entry.second))
            entry.second->getKtGeCurvesFormDo(curves);
    }
    return true;
}

void PvDoDataIdMap::transform(const PvGrMatrix3d &matrix)
{
    // The boxes kept for culling describe the children before the move.
    m_cullValid = false;
    for (Entry &entry : m_entries) {
        if (isReal(entry.second))
            entry.second->transform(matrix);
    }
}

void PvDoDataIdMap::clear()
{
    m_cullValid = false;
    for (Entry &entry : m_entries) {
        if (isReal(entry.second))
            delete entry.second;
    }
    m_entries.clear();
    // With no slots left, findSlot answers kNoSlot at once and the next addition allocates the
    // index anew.
    m_slots.clear();
    m_live = 0;
    m_holes = 0;
}

// Holes do not count, but entries marked INVALID_DO do until compressInvalidID removes them.
int PvDoDataIdMap::size()
{
    return static_cast<int>(m_live);
}

// Reaches the real children present now; one generated later does not get the flag from here.
void PvDoDataIdMap::setDoLightDrawFlag(bool light)
{
    m_cullValid = false;
    for (Entry &entry : m_entries) {
        if (!isReal(entry.second))
            continue;
        if (light)
            entry.second->addFlags(kPvDoLightDraw);
        else
            entry.second->removeFlags(kPvDoLightDraw);
    }
}

PvDoDataStructure *PvDoDataIdMap::copy() const
{
    auto *other = new PvDoDataIdMap;
    other->m_entries.reserve(m_live);
    for (const Entry &entry : m_entries) {
        if (!mapIsHole(entry))
            other->m_entries.emplace_back(entry.first, copyChild(entry.second));
    }
    // The holes were left out, so positions differ from the source and its slots cannot be copied
    // as the array does with its index.
    other->rebuildIndex();
    return other;
}
