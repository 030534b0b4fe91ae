// Layouts: facade, data, the layout dictionary, names, viewport lists and paper borders.

#include "KtDbLayout.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbIdMapping.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayoutImp.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportImp.h"
#include "KtDbXDataNames.h"
#include "KtRxClass.h"
#include "KtStringImp.h"
#include "PvCharMapper.h"
#include "TavoFlatUtil.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace {
// KTRX_DEFINE_CLASS below receives this function as the creator for the class, so it returns a new
// object on each call.
KtRxObject *makeKtDbLayout()
{
    return new KtDbLayout;
}

// Paper sizes and margins are kept in millimetres.
constexpr double kMillimetresPerInch = 25.4;
// Paper sizes, scales and spans smaller than this count as zero. It guards the divisions in
// getBorders() and decides when a sheet has no size yet.
constexpr double kLayoutNearZero = 1e-10;
} // namespace

KTRX_DEFINE_CLASS(KtDbLayout, KtDbPlotSettings, L"AcDbLayout", L"AcDbPlotSettings", 22, 42, 0,
                  makeKtDbLayout, L"LAYOUT", L"VuzoduDED Classes")

// ---- The facade -------------------------------------------------------------------------------

KtDbLayout::KtDbLayout() : KtDbPlotSettings(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base was constructed with a null implementation so that it takes none of its own; the
    // layout's implementation is attached here. imp() relies on this pairing for its cast.
    KtDbSystemInternals::setImpObject(this, new KtDbLayoutImp(this));
}

KtDbLayout::~KtDbLayout() = default;

// The static cast holds because the constructor attaches a KtDbLayoutImp. The const_cast is there
// only because the lookup is called with a non-const object, so const getters can share this
// accessor.
KtDbLayoutImp *KtDbLayout::imp() const
{
    return static_cast<KtDbLayoutImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbLayout *>(this)));
}

KtDbObjectId KtDbLayout::getBlockTableRecordId() const
{
    imp()->assertReadEnabled();
    return imp()->m_blockId;
}

Tavo::ErrorStatus KtDbLayout::setBlockTableRecordId(KtDbObjectId id)
{
    return imp()->setBlockTableRecordId(id);
}

Tavo::ErrorStatus KtDbLayout::addToLayoutDict(KtDbDatabase *db, KtDbObjectId blockId)
{
    return imp()->addToLayoutDict(db, blockId);
}

// Hands out a pointer into the layout's own string. It is good only until the name changes, so a
// caller that keeps the name across a rename should use the overload that makes a copy.
Tavo::ErrorStatus KtDbLayout::getLayoutName(const wchar_t *&name) const
{
    imp()->assertReadEnabled();
    name = imp()->m_layoutName.kwszPtr();
    return Tavo::eOk;
}

// The caller owns the copy returned here and frees it with ktutDelBuffer(), as setLayoutName()
// does with its own buffer.
Tavo::ErrorStatus KtDbLayout::getLayoutName(wchar_t *&name) const
{
    imp()->assertReadEnabled();
    return ktutNewString(imp()->m_layoutName.kwszPtr(), name);
}

Tavo::ErrorStatus KtDbLayout::setLayoutName(const wchar_t *name)
{
    return imp()->setLayoutName(name);
}

int KtDbLayout::getTabOrder() const
{
    imp()->assertReadEnabled();
    return imp()->m_tabOrder;
}

Tavo::ErrorStatus KtDbLayout::setTabOrder(int order)
{
    return imp()->setTabOrder(order);
}

bool KtDbLayout::getTabSelected() const
{
    // Only bit 0 carries the selected state; the other bits of the field are ignored here and kept
    // by setTabSelected().
    return (imp()->m_tabSelected & 1) != 0;
}

Tavo::ErrorStatus KtDbLayout::setTabSelected(bool selected)
{
    return imp()->setTabSelected(selected);
}

// Returns the list as it stands, without rebuilding it. The block's current viewports are in it
// only after validateLists() or one of the two build methods has run.
KtArray<KtDbObjectId> KtDbLayout::getViewportArray() const
{
    imp()->assertReadEnabled();
    return imp()->m_viewports;
}

void KtDbLayout::getLimits(KtGePoint2d &min, KtGePoint2d &max) const
{
    imp()->assertReadEnabled();
    min = imp()->m_limitsMin;
    max = imp()->m_limitsMax;
}

void KtDbLayout::getExtents(KtGePoint3d &min, KtGePoint3d &max) const
{
    imp()->assertReadEnabled();
    min = imp()->m_extentsMin;
    max = imp()->m_extentsMax;
}

Tavo::ErrorStatus KtDbLayout::initialize(KtDbObjectId *)
{
    return Tavo::eNotImplementedYet;
}

// ---- The implementation: data and the layout dictionary ---------------------------------------

KtDbLayoutImp::KtDbLayoutImp(KtDbObject *facade) : KtDbPlotSettingsImp(facade, false) {}

KtDbLayoutImp::~KtDbLayoutImp() = default;

Tavo::ErrorStatus KtDbLayoutImp::setBlockTableRecordId(KtDbObjectId id)
{
    (void)assertWriteEnabled(true, true);
    m_blockId = id;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayoutImp::setTabOrder(int order)
{
    (void)assertWriteEnabled(true, true);
    m_tabOrder = order;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayoutImp::setTabSelected(bool selected)
{
    // Only bit 0 changes, so whatever else the field holds survives: a value of 6 becomes 7 when
    // selected and 6 again when deselected.
    if (selected)
        m_tabSelected |= 1;
    else
        m_tabSelected &= static_cast<std::uint16_t>(~1u);
    return Tavo::eOk;
}

// Opens the database's layout dictionary for write, leaves the work to the overload that takes an
// open dictionary, and closes the dictionary whether or not that work succeeded.
Tavo::ErrorStatus KtDbLayoutImp::addToLayoutDict(KtDbDatabase *db, KtDbObjectId blockId)
{
    (void)assertWriteEnabled(true, true);
    if (!db)
        return Tavo::eNoDatabase;
    KtDbDictionary *dict = nullptr;
    Tavo::ErrorStatus es = db->getLayoutDictionary(dict, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    if (!dict)
        return Tavo::eNullObjectPointer;
    es = addToLayoutDict(dict, blockId);
    (void)dict->close();
    return es;
}

// Enters the layout in an open dictionary under its current name and ties it to its block in both
// directions: the layout stores the block id and the block stores the layout id. The dictionary
// stays open; closing it is up to the caller.
Tavo::ErrorStatus KtDbLayoutImp::addToLayoutDict(KtDbDictionary *dict, KtDbObjectId blockId)
{
    // A tab order of -1 means none has been given, so the layout goes after the highest order in
    // the dictionary. Orders 0, 1 and 4 give 5, and a dictionary without layouts gives 0. Any
    // other value is kept as it is.
    if (m_tabOrder == -1) {
        int largest = -1;
        KtDbDictionaryIterator *it = dict->newIterator();
        for (; it && !it->done(); it->next()) {
            KtDbObject *object = nullptr;
            // An entry that can't be opened for read is passed over, so its tab order does not
            // count towards the largest.
            if (it->getObject(object, KtDb::kForRead) != Tavo::eOk || !object)
                continue;
            if (const KtDbLayout *layout = KtDbLayout::cast(object)) {
                if (layout->getTabOrder() > largest)
                    largest = layout->getTabOrder();
            }
            (void)object->close();
        }
        delete it;
        m_tabOrder = largest + 1;
    }
    KtDbObjectId id;
    // The dictionary entry has to come first: entering the layout is what gives a new one its
    // object id, and setLayoutId() below needs that id. If the entry fails, neither the block id
    // nor the block is touched.
    Tavo::ErrorStatus es = dict->setAt(m_layoutName.kwszPtr(), facade(), id);
    if (es != Tavo::eOk)
        return es;
    m_blockId = blockId;
    KtDbObject *object = nullptr;
    es = ktdbOpenKtDbObject(object, blockId, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    if (block)
        es = block->setLayoutId(objectId());
    (void)object->close();
    return block ? es : Tavo::eWrongObjectType;
}

// Keeps the layout's name when it is free in the dictionary and otherwise makes up a new one. The
// tab order is reset in both cases, so the layout lands after the existing tabs.
Tavo::ErrorStatus KtDbLayoutImp::addToLayoutDictHandleNameConflict(KtDbDictionary *dict,
                                                                   KtDbObjectId blockId)
{
    std::wstring name = m_layoutName.kwszPtr();
    // Counting starts at the number of entries to reach a free name quickly. With three entries
    // and the current name taken, "Layout 3" is tried first, then "Layout 4", until the dictionary
    // has no such key.
    int counter = dict->numEntries();
    while (dict->has(name.c_str())) {
        name = L"Layout " + std::to_wstring(counter);
        ++counter;
    }
    const Tavo::ErrorStatus es = setLayoutName(name.c_str());
    if (es != Tavo::eOk)
        return es;
    // An order brought along from elsewhere could equal one in this dictionary; -1 makes
    // addToLayoutDict() pick the next one.
    m_tabOrder = -1;
    return addToLayoutDict(dict, blockId);
}

// Renames in a fixed order: normalise the text, validate it, rename the dictionary entry, and only
// then change the field. A failure at any step returns with the old name still in place.
Tavo::ErrorStatus KtDbLayoutImp::setLayoutName(const wchar_t *name)
{
    if (!name)
        return Tavo::eInvalidInput;
    // The same name again is a success, tested before the write assertion and the model check, so
    // a repeated set neither needs write access nor fails on the model layout.
    if (!m_layoutName.isEmpty() && std::wcscmp(m_layoutName.kwszPtr(), name) == 0)
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    // The model layout can't be renamed once it has a name. An empty name passes, which lets the
    // first name be set on a layout already tied to model space.
    if (!m_layoutName.isEmpty() && isModelLayout())
        return Tavo::eRenameIsModelSpace;
    wchar_t *normal = nullptr;
    Tavo::ErrorStatus es = ktutNewString(name, normal);
    if (es != Tavo::eOk)
        return es;
    // Normalising works in place, which is why a private copy of the caller's string was made.
    // That copy has to be released on the failure path as well as on the normal one.
    es = ktutXStrNormalize(normal, true);
    if (es != Tavo::eOk) {
        void *buffer = normal;
        ktutDelBuffer(buffer);
        return es;
    }
    const std::wstring text = normal;
    void *buffer = normal;
    ktutDelBuffer(buffer);
    // Compared again because normalising can turn a different input into the name the layout
    // already has. Without this test the dictionary would be asked to rename an entry to itself.
    if (std::wcscmp(m_layoutName.kwszPtr(), text.c_str()) == 0)
        return Tavo::eOk;
    es = KtDbSymbolUtilities::servicesPtr106()->validateSymbolName(text.c_str(), false);
    if (es != Tavo::eOk)
        return es;
    // A layout without an owner is in no dictionary yet, so only the field changes. With one, the
    // dictionary key must follow the name, or a lookup by the new name would miss the layout.
    if (!ownerId().isNull()) {
        KtDbObject *owner = nullptr;
        if (ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForWrite) == Tavo::eOk && owner) {
            KtDbDictionary *dict = KtDbDictionary::cast(owner);
            // The entry is found by the old name, so this must run before m_layoutName is
            // overwritten. A refusal is reported as a name that already exists; an owner that is
            // no dictionary has no key to change.
            const bool renamed = !dict || dict->setName(m_layoutName.kwszPtr(), text.c_str());
            (void)owner->close();
            if (!renamed)
                return Tavo::eRenameLayoutAlreadyExists;
        }
    }
    m_layoutName = text.c_str();
    return Tavo::eOk;
}

// Decided by the block and not by the name: the layout is the model one when its block is the
// database's model space. Without a database or a block id the answer is false.
bool KtDbLayoutImp::isModelLayout() const
{
    KtDbDatabase *db = database();
    return db && !m_blockId.isNull()
           && m_blockId == KtDbSymbolUtilities::servicesPtr106()->blockModelSpaceId(db);
}

// ---- Viewport lists ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayoutImp::validateLists()
{
    // The model layout keeps no viewport lists here; activeViewportId() looks in the viewport
    // table for it instead.
    if (database() && isModelLayout()) {
        m_viewports.removeAll();
        m_viewportStack.removeAll();
        return Tavo::eOk;
    }
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, m_blockId, KtDb::kForRead);
    // A layout with no block yet is not an error and keeps its lists. Any other failure to open
    // the block is returned, also with the lists unchanged.
    if (es != Tavo::eOk)
        return m_blockId.isNull() ? Tavo::eOk : es;
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    if (!block) {
        (void)object->close();
        return Tavo::eOk;
    }
    // Rebuilt in the order the block's iterator gives the entities, so the first viewport met
    // becomes the first of the list, which is what overallVportId() returns.
    m_viewports.removeAll();
    KtDbBlockTableRecordIterator *it = nullptr;
    if (block->newIterator(it, true, false) == Tavo::eOk && it) {
        for (; !it->done(); it->step(true, false)) {
            KtDbObjectId id;
            if (it->getEntityId(id) != Tavo::eOk)
                continue;
            KtDbObject *entity = nullptr;
            es = ktdbOpenKtDbObject(entity, id, KtDb::kForRead);
            if (es == Tavo::eOk && entity) {
                if (entity->isA() == KtDbViewport::desc())
                    m_viewports.append(id);
                (void)entity->close();
            } else if (es == Tavo::eWasOpenForWrite || es == Tavo::eWasOpenForNotify
                       || es == Tavo::eAtMaxReaders) {
                // Open elsewhere: the object in memory still tells its class.
                KtDbStub *stub = id;
                // The stub leads to the object without opening it, so a viewport that some caller
                // holds open for write is still listed. Dropping it would shift the numbers that
                // vpNumber() gives to those after it.
                KtDbObject *inMemory = stub ? stub->object() : nullptr;
                if (inMemory && KtDbViewport::cast(inMemory) != nullptr)
                    m_viewports.append(id);
            }
        }
    }
    delete it;
    // The front of the stack is the active viewport. It is saved before the stack is replaced and
    // then moved back to the front: with viewports A, B, C and C active, the stack becomes C, A,
    // B.
    const KtDbObjectId active =
            m_viewportStack.isEmpty() ? KtDbObjectId() : m_viewportStack.first();
    m_viewportStack = m_viewports;
    if (!active.isNull() && !m_viewportStack.isEmpty() && m_viewportStack.first() != active) {
        int at = 0;
        if (m_viewportStack.find(active, at))
            m_viewportStack.removeAt(at);
        m_viewportStack.insertAt(0, active);
    }
    (void)block->close();
    return Tavo::eOk;
}

// Leaves a single null id on the stack. activeViewportId() then returns null outside the model
// layout, and validateLists() finds no active viewport to carry over.
void KtDbLayoutImp::invalidateLists()
{
    m_viewports.removeAll();
    m_viewportStack.removeAll();
    m_viewportStack.append(KtDbObjectId());
}

// Builds both lists from the numbers and stack places stored in the viewports, where
// validateLists() goes by their order in the block. If the block can't be opened or holds no
// viewports, both lists stay as they were.
void KtDbLayoutImp::buildListsFromDXF()
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, m_blockId, KtDb::kForRead) != Tavo::eOk || !object)
        return;
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);

    // Each viewport with its number and stack place as the file gave them.
    struct Found
    {
        KtDbObjectId id;
        std::uint16_t numberKey;
        std::uint16_t stackKey;
    };

    std::vector<Found> found;
    // A layout read from a file joins the database after its groups: the block knows it.
    KtDbImpDatabase *db = KtDbImpDatabase::of(object->database());
    const auto *record = block ? static_cast<const KtDbImpBlockTableRecord *>(
                                 KtDbSystemInternals::getImpObject(block))
                               : nullptr;
    // The record's entity list walked in place, as its iterator walks it: a list of database
    // residents passes by null and erased entries.
    const KtDbStubContainer *list = record ? record->subContainer() : nullptr;
    const bool resident = record && record->entitiesResident();
    for (KtDbStubContainerBlock *page = list ? list->firstBlock() : nullptr; page;
         page = page->m_pNext) {
        for (int i = 0; i < page->m_count; ++i) {
            KtDbStub *stub = page->entries()[i];
            // Null and erased entries are skipped only for a resident list. In other lists the
            // open below decides whether an entry can be used.
            if (resident && (!stub || stub->isSet(KtDbStub::kErased)))
                continue;
            const KtDbObjectId id(stub);
            KtDbObject *entity = nullptr;
            // Entities no viewport is among are passed by without their open.
            if ((db && db->readOpenUnheard(stub))
                || ktdbOpenKtDbObject(entity, id, KtDb::kForRead) != Tavo::eOk || !entity)
                continue;
            if (KtDbViewport::cast(entity) != nullptr) {
                const auto *viewport = static_cast<const KtDbViewportImp *>(
                        KtDbSystemInternals::getImpObject(entity));
                // Number 0 sorts after every other.
                found.push_back({id, static_cast<std::uint16_t>(viewport->readNumber() - 1),
                                 static_cast<std::uint16_t>(viewport->readStatus())});
            }
            (void)entity->close();
        }
    }
    if (!found.empty()) {
        // A stack of exactly one id is read as the active viewport alone. With any other length no
        // viewport is singled out, and the stack places decide the order.
        const KtDbObjectId active =
                m_viewportStack.length() == 1 ? m_viewportStack.first() : KtDbObjectId();
        const auto take = [&found](KtArray<KtDbObjectId> &ids, std::uint16_t Found::*key) {
            // The sort must be stable, as equal keys keep the order they had. The second call
            // starts from the result of the first, so viewports that share a stack place stay in
            // number order.
            std::stable_sort(found.begin(), found.end(),
                             [key](const Found &a, const Found &b) { return a.*key < b.*key; });
            ids.removeAll();
            for (const Found &viewport : found)
                ids.append(viewport.id);
        };
        take(m_viewports, &Found::numberKey);
        take(m_viewportStack, &Found::stackKey);
        int at = 0;
        // Moved to the front only if it is among the viewports just found; an id from elsewhere
        // does not enter the stack.
        if (!active.isNull() && m_viewportStack.find(active, at)) {
            m_viewportStack.removeAt(at);
            m_viewportStack.insertAt(0, active);
        }
    }
    (void)object->close();
}

// The first viewport in the block's order, after the lists have been brought up to date. Null when
// the layout has none, as is the case for the model layout.
KtDbObjectId KtDbLayoutImp::overallVportId()
{
    (void)validateLists();
    return m_viewports.isEmpty() ? KtDbObjectId() : m_viewports.first();
}

// Numbers start at 1, so the viewport from overallVportId() is number 1 and the third in the list
// is 3. A null pointer or a viewport outside this layout gives -1.
int KtDbLayoutImp::vpNumber(const KtDbViewport *viewport)
{
    (void)validateLists();
    int at = 0;
    if (!viewport || !m_viewports.find(viewport->objectId(), at))
        return -1;
    return at + 1;
}

KtDbObjectId KtDbLayoutImp::activeViewportId() const
{
    KtDbDatabase *db = database();
    if (db && isModelLayout()) {
        KtDbSymbolTable *table = nullptr;
        if (db->getViewportTable(table, KtDb::kForRead) != Tavo::eOk || !table)
            return KtDbObjectId();
        KtDbObjectId id;
        // For the model layout the active viewport is a record of the viewport table, not an
        // entity in the block. A failed lookup is turned into a null id, whatever the call may
        // have left in the variable.
        if (table->getAt(L"*ACTIVE", id) != Tavo::eOk)
            id = KtDbObjectId();
        (void)table->close();
        return id;
    }
    // Being const, this reads the stack as it is and doesn't rebuild it, so the result is as fresh
    // as the last call that filled the stack.
    return m_viewportStack.isEmpty() ? KtDbObjectId() : m_viewportStack.first();
}

Tavo::ErrorStatus KtDbLayoutImp::setActiveViewportId(KtDbObjectId id)
{
    (void)validateLists();
    // An id that isn't one of this layout's viewports is ignored and still reported as success. On
    // the model layout this holds for every id, since validateLists() has just emptied the list.
    if (!m_viewports.contains(id))
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    int at = 0;
    // The loop takes out every occurrence before the id goes back in at the front, so it stands in
    // the stack exactly once.
    while (m_viewportStack.find(id, at))
        m_viewportStack.removeAt(at);
    m_viewportStack.insertAt(0, id);
    m_lastActiveVp = id;
    return Tavo::eOk;
}

// Records the last active viewport without reordering the stack, unlike setActiveViewportId().
// buildVPsFromVXTab() uses the value to choose which viewport goes to the front.
Tavo::ErrorStatus KtDbLayoutImp::setActiveVpId(KtDbObjectId id)
{
    (void)assertWriteEnabled(true, true);
    m_lastActiveVp = id;
    return Tavo::eOk;
}

// ---- Borders of the paper ---------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayoutImp::getBorders(double *paperLowerLeft, double *paperUpperRight,
                                            double *printableLowerLeft, double *printableUpperRight)
{
    // The scale is paper units per drawing unit, and lengths on paper are divided by it to get
    // drawing units: at 0.5 a sheet 297 wide covers 594. A scale near zero, or a custom scale with
    // either part near zero, falls back to 1.
    double scale = 1.0;
    if (hasFlag(kUseStandardScale)) {
        scale = std::fabs(m_stdScale) < kLayoutNearZero ? 1.0 : m_stdScale;
    } else if (std::fabs(m_customScalePaperUnits) >= kLayoutNearZero
               && std::fabs(m_customScaleDrawingUnits) >= kLayoutNearZero) {
        scale = m_customScalePaperUnits / m_customScaleDrawingUnits;
    }
    double originX = m_plotOriginX / scale;
    double originY = m_plotOriginY / scale;
    const bool quarter = m_plotRotation == 1 || m_plotRotation == 3;
    // On a quarter turn the sheet's sides trade places, so the plot origin does too. The paper
    // image origin is added further down as stored, neither swapped nor scaled.
    if (quarter)
        std::swap(originX, originY);
    // The stored sizes are in millimetres; a paper unit of 0 means inches here, so 279.4 becomes
    // 11.
    const double unit = m_plotPaperUnits == 0 ? kMillimetresPerInch : 1.0;
    const double width = m_paperWidth / unit;
    const double height = m_paperHeight / unit;
    const double left = m_leftMargin / unit;
    const double bottom = m_bottomMargin / unit;
    const double right = m_rightMargin / unit;
    const double top = m_topMargin / unit;
    double sizeX = width, sizeY = height;
    double lowX = left, lowY = bottom, highX = right, highY = top;
    // Each turn moves the margins round the sheet. For a sheet 210 by 297 with 20 at top and
    // bottom and 7.5 at the sides, case 1 gives a size of 297 by 210 with 20 left and right and
    // 7.5 below and above.
    switch (m_plotRotation) {
    case 1:
        sizeX = height, sizeY = width;
        lowX = top, lowY = left, highX = bottom, highY = right;
        break;
    case 2:
        lowX = right, lowY = top, highX = left, highY = bottom;
        break;
    case 3:
        sizeX = height, sizeY = width;
        lowX = bottom, lowY = right, highX = top, highY = left;
        break;
    default:
        break;
    }
    const double px = (originX + m_paperImageOriginX) / unit;
    const double py = (originY + m_paperImageOriginY) / unit;
    // The printable area starts at (-px, -py), and the paper's corner lies one margin outside it.
    // With the turned sheet above, scale 1 and zero origins, the paper runs from (-20, -7.5) to
    // (277, 202.5) and the printable area from (0, 0) to (257, 195).
    const double paperLowX = -px - lowX / scale;
    const double paperLowY = -py - lowY / scale;
    const double paperHighX = paperLowX + sizeX / scale;
    const double paperHighY = paperLowY + sizeY / scale;
    if (paperLowerLeft) {
        paperLowerLeft[0] = paperLowX;
        paperLowerLeft[1] = paperLowY;
    }
    if (paperUpperRight) {
        paperUpperRight[0] = paperHighX;
        paperUpperRight[1] = paperHighY;
    }
    // The paper corners may be asked for one at a time, but the printable pair is written only if
    // both pointers are given.
    if (printableLowerLeft && printableUpperRight) {
        printableLowerLeft[0] = -px;
        printableLowerLeft[1] = -py;
        printableUpperRight[0] = paperHighX - highX / scale;
        printableUpperRight[1] = paperHighY - highY / scale;
    }
    return Tavo::eOk;
}

// ---- Layout variables and default settings ---------------------------------------------------

Tavo::ErrorStatus KtDbLayoutImp::setLayoutVariablesFromDb()
{
    (void)assertWriteEnabled(true, true);
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eNoDatabase;
    // Copies the database's paper space variables into the layout. restoreLayoutVariablesToDb()
    // goes the other way, so the two are used around a change of the current layout's values in
    // the header.
    m_insertionBase = db->pinsbase();
    m_limitsMin = db->plimmin();
    m_limitsMax = db->plimmax();
    m_extentsMin = db->pextmin();
    m_extentsMax = db->pextmax();
    m_ucsOrigin = db->pucsorg();
    m_ucsXAxis = db->pucsxdir();
    m_ucsYAxis = db->pucsydir();
    m_elevation = db->pelevation();
    m_baseUcsId = db->pucsBase();
    m_namedUcsId = db->pucsname();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayoutImp::restoreLayoutVariablesToDb() const
{
    // Read access is enough, as only the database is written. The result of each setter is
    // dropped, so one refused value doesn't keep the later ones from being set.
    assertReadEnabled();
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eNoDatabase;
    (void)db->setPinsbase(m_insertionBase);
    (void)db->setPlimmin(m_limitsMin);
    (void)db->setPlimmax(m_limitsMax);
    (void)db->setPextmin(m_extentsMin);
    (void)db->setPextmax(m_extentsMax);
    (void)db->setWorldPucsBaseOrigin(m_ucsOrigin,
                                     static_cast<KtDb::OrthographicView>(m_ucsOrthoType));
    (void)db->setPelevation(m_elevation);
    (void)db->setPucsBase(m_baseUcsId);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayoutImp::buildDefaultSettings()
{
    // Settings are made up only while a side of the sheet is exactly zero. A layout that has both
    // sides keeps everything, plot type and rotation included.
    if (m_paperWidth != 0.0 && m_paperHeight != 0.0)
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    m_plotType = 5;
    m_plotRotation = 1;
    KtDbDatabase *db = database();
    // Without a database the inch sheet is chosen.
    const bool metric = db && db->measurement() == KtDb::kMetric;
    KtGePoint2d low, high;
    if (metric) {
        m_plotPaperUnits = 1;
        (void)setPlotPaperSize(210.0, 297.0);
        (void)setPlotPaperMargins(7.5, 20.0, 7.5, 20.0);
        (void)setCanonicalMediaName(L"ISO_A4_(210.00_x_297.00_MM)");
        // These are the paper's edges for the sheet turned by rotation 1, measured from the corner
        // of the printable area: 297 - 20 = 277 and 210 - 7.5 = 202.5.
        low.set(-20.0, -7.5);
        high.set(277.0, 202.5);
    } else {
        (void)setPlotPaperSize(215.9, 279.4);
        (void)setPlotPaperMargins(6.35, 6.35, 6.35001, 6.35001);
        (void)setCanonicalMediaName(L"Letter_(8.50_x_11.00_Inches)");
        low.set(-0.25, -0.25);
        // The same sum in inches: 279.4 / 25.4 = 11 and 215.9 / 25.4 = 8.5, less a margin of 0.25
        // each, give 10.75 and 8.25.
        high.set(10.75, 8.25);
    }
    m_limitsMin = low;
    m_limitsMax = high;
    // The header's paper limits are set along with the layout's own, so that a later
    // setLayoutVariablesFromDb() reads the same values back.
    if (db) {
        (void)db->setPlimmin(low);
        (void)db->setPlimmax(high);
    }
    return Tavo::eOk;
}

// Gives a layout without a sheet one that covers the header's paper limits. With inches and limits
// from (0, 0) to (12, 9), the sheet is stored as 304.8 by 228.6 millimetres, and getBorders()
// turns that back into 12 by 9 at scale 1 without rotation.
void KtDbLayoutImp::takePaperFromHeaderLimits()
{
    KtDbDatabase *db = database();
    if (!db || std::fabs(m_paperWidth) > kLayoutNearZero
        || std::fabs(m_paperHeight) > kLayoutNearZero)
        return;
    (void)setLayoutVariablesFromDb();
    const KtGePoint2d low = db->plimmin();
    const KtGePoint2d high = db->plimmax();
    const double spanX = high.x - low.x;
    const double spanY = high.y - low.y;
    // Written as a negated comparison so that a NaN span is turned away too. Limits that are
    // reversed, empty or infinite leave the paper as it was, although the header's variables have
    // been copied by then.
    if (!(spanX > kLayoutNearZero) || !(spanY > kLayoutNearZero) || !std::isfinite(spanX)
        || !std::isfinite(spanY))
        return;
    // One paper unit is one drawing unit: the sheet lies on the limits.
    const bool metric = db->measurement() == KtDb::kMetric;
    const double unit = metric ? 1.0 : kMillimetresPerInch;
    (void)setPlotPaperUnits(metric ? 1 : 0);
    (void)setPlotPaperMargins(0.0, 0.0, 0.0, 0.0);
    (void)setPlotPaperSize(spanX * unit, spanY * unit);
    // The paper's lower left corner lies on the lower limits.
    (void)setPaperImageOrigin(-low.x * unit, -low.y * unit);
}

bool KtDbLayoutImp::worldDraw(KtGiWorldDraw *)
{
    return true;
}

void KtDbLayoutImp::viewportDraw(KtGiViewportDraw *) {}

Tavo::ErrorStatus KtDbLayoutImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- Annotation visibility --------------------------------------------------------------------

namespace {
// The application name under which the annotation setting is kept in the layout's xdata.
const wchar_t *const kAnnoAllVisibleApp = L"AcadAnnoAV";
} // namespace

bool KtDbLayout::annoAllVisible() const
{
    resbuf *xdata = xData(kAnnoAllVisibleApp);
    bool on = false;
    // The list opens with the application name, so the value is the second item. Missing xdata, a
    // second item of another type, or any value but 1 all read as off.
    if (xdata && xdata->rbnext && xdata->rbnext->restype == 1070)
        on = xdata->rbnext->resval.rint == 1;
    (void)ktutRelRb(xdata);
    return on;
}

Tavo::ErrorStatus KtDbLayout::setAnnoAllVisible(bool on)
{
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eNoDatabase;
    resbuf *xdata = nullptr;
    if (on) {
        // Xdata can only be attached under a registered application name, so the name is
        // registered first. The hook may be unset, in which case registration is skipped.
        KtDbObjectId app;
        if (const auto add = KtDbXDataNames::current().addRegApp)
            (void)add(db, kAnnoAllVisibleApp, app);
        xdata = ktutBuildList(1001, kAnnoAllVisibleApp, 1070, 1, RB_NONE);
    } else {
        // A list with the application name and no values removes that application's xdata, so off
        // is stored as nothing at all. annoAllVisible() reads that as false.
        xdata = ktutBuildList(1001, kAnnoAllVisibleApp, RB_NONE);
    }
    // The list built above still belongs to this method after the call and is released whatever
    // the outcome.
    const Tavo::ErrorStatus es = setXData(xdata);
    (void)ktutRelRb(xdata);
    return es;
}

// ---- Borders as rectangles --------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayoutImp::getBorderMarginRotatedRects(KtGePoint3d *border,
                                                             KtGePoint3d *margin,
                                                             KtDbLayout *layout)
{
    KtDbDatabase *db = database();
    // One missing side is enough to set the sheet up from defaults, but only if the block can be
    // opened. Otherwise the borders are worked out from the sizes as they stand.
    if (std::fabs(m_paperWidth) < kLayoutNearZero || std::fabs(m_paperHeight) < kLayoutNearZero) {
        // The lists are refreshed before the block is opened, so the first viewport read below is
        // the block's current one and isn't mistaken for drawn content.
        if (m_blockId.isValid())
            (void)validateLists();
        KtDbObject *blockObject = nullptr;
        if (m_blockId.isValid()
            && ktdbOpenKtDbObject(blockObject, m_blockId, KtDb::kForRead) == Tavo::eOk
            && blockObject) {
            // Anything but the paper viewport asks for a plot of the extents.
            bool drawn = false;
            const KtDbObjectId paperVport =
                    m_viewports.isEmpty() ? KtDbObjectId() : m_viewports.first();
            KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(blockObject);
            KtDbBlockTableRecordIterator *it = nullptr;
            if (block && block->newIterator(it) == Tavo::eOk && it) {
                for (; !it->done() && !drawn; it->step()) {
                    KtDbObjectId id;
                    // The walk ends at the first entity other than the paper viewport. A block
                    // that holds just that viewport leaves the flag false.
                    drawn = it->getEntityId(id) == Tavo::eOk && id != paperVport;
                }
            }
            delete it;
            (void)blockObject->close();
            (void)assertWriteEnabled(true, true);
            (void)setPlotCfgName(L"None");
            m_plotType = 5;
            m_plotRotation = 1;
            m_windowLowerLeftX = m_windowLowerLeftY = 0.0;
            m_windowUpperRightX = m_windowUpperRightY = 0.0;
            const bool metric = db && db->measurement() == KtDb::kMetric;
            if (metric) {
                m_plotPaperUnits = 1;
                (void)setPlotPaperSize(210.0, 297.0);
                (void)setPlotPaperMargins(7.5, 20.0, 7.5, 20.0);
                (void)setCanonicalMediaName(L"ISO_A4_(210.00_x_297.00_MM)");
                m_limitsMin.set(-20.0, -7.5);
                m_limitsMax.set(277.0, 202.5);
            } else {
                m_plotPaperUnits = 0;
                (void)setPlotPaperSize(215.9, 279.4);
                (void)setPlotPaperMargins(6.35, 6.35, 6.35001, 6.35001);
                (void)setCanonicalMediaName(L"Letter_(8.50_x_11.00_Inches)");
                m_limitsMin.set(-0.25, -0.25);
                m_limitsMax.set(10.75, 8.25);
            }
            if (drawn) {
                const double unit = metric ? 1.0 : kMillimetresPerInch;
                m_plotType = 1;
                // The paper's edges on the turned sheet again, this time from the stored margins.
                // For the metric sheet this gives (-20, -7.5) and (277, 202.5), the same as the
                // constants above.
                m_limitsMin.set(-m_topMargin / unit, -m_rightMargin / unit);
                m_limitsMax.set((m_paperHeight - m_bottomMargin) / unit,
                                (m_paperWidth - m_leftMargin) / unit);
                // The image origin is stored in millimetres, and -2.54e21 is -1e20 times 25.4.
                // After getBorders() divides by the unit, both cases come to -1e20.
                const double far = metric ? -1e20 : -2.54e21;
                m_paperImageOriginX = m_paperImageOriginY = far;
            }
            if (db) {
                (void)db->setPlimmin(m_limitsMin);
                (void)db->setPlimmax(m_limitsMax);
            }
            // The layout argument serves only as a switch for fitting the scale to the extents;
            // nothing is read from it.
            if (layout) {
                KtGePoint3d low, high;
                if (db && !db->tilemode()) {
                    low = db->pextmin();
                    high = db->pextmax();
                }
                const double extentX = high.x - low.x;
                const double extentY = high.y - low.y;
                // The printable area of the turned sheet: 297 - 40 by 210 - 15 in millimetres, or
                // 11 - 0.5 by 8.5 - 0.5 in inches.
                const double along = metric ? 257.0 : 10.5;
                const double across = metric ? 195.0 : 8.0;
                // The height is converted into the width it would need at the sheet's proportions,
                // and the larger demand wins. Metric extents of 257 by 390 need max(257, 514) =
                // 514, so the scale is 257 / 514 = 0.5 and both directions fit.
                const double needed = std::max(extentX, extentY * along / across);
                // Empty extents keep the scale there is.
                if (needed > kLayoutNearZero && std::isfinite(needed))
                    m_stdScale = along / needed;
            } else {
                m_stdScaleType = 0;
            }
        }
    }
    double paperLow[2] = {}, paperHigh[2] = {}, printLow[2] = {}, printHigh[2] = {};
    (void)getBorders(paperLow, paperHigh, printLow, printHigh);
    // Writes four corners clockwise from the lower left, so each array needs room for four points.
    // Only x and y are set, z keeps its value, and a null array is skipped.
    const auto corners = [](KtGePoint3d *out, const double *low, const double *high) {
        if (!out)
            return;
        out[0].x = low[0], out[0].y = low[1];
        out[1].x = low[0], out[1].y = high[1];
        out[2].x = high[0], out[2].y = high[1];
        out[3].x = high[0], out[3].y = low[1];
    };
    corners(border, paperLow, paperHigh);
    corners(margin, printLow, printHigh);
    return Tavo::eOk;
}

// ---- Viewports of old files -------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayoutImp::buildVPsFromVXTab()
{
    (void)assertWriteEnabled(true, true);
    // Emptied before the table id is tested, so a layout without a table ends with an empty list
    // as well as the error.
    m_viewports.removeAll();
    if (m_vxTableId.isNull())
        return Tavo::eNullObjectId;
    KtDbObject *tableObject = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(tableObject, m_vxTableId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (!tableObject)
        return Tavo::eNullObjectId;
    // The header names a record of the table, not a viewport entity, which is why it is compared
    // with the record's id below. It stays null without a database.
    KtDbObjectId current;
    if (const KtDbImpDatabase *dbImp =
                database() ? KtDbSystemInternals::getImpDatabase(database()) : nullptr)
        current = dbImp->headerVar().topvpind();
    KtDbVXTable *table = KtDbVXTable::cast(tableObject);
    KtDbVXTableIterator *it = nullptr;
    if (table && table->newIterator(it, true, true) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbVXTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
                continue;
            const KtDbObjectId viewport = record->viewportEntityId();
            if (viewport.isValid() && !m_viewports.contains(viewport)) {
                // The current record's viewport goes to the front, and so does the last active one
                // when it is met. With records for A, B, C, B last active and C current, the list
                // grows as A, then B A, then C B A, and C becomes the last active.
                if (record->objectId() == current) {
                    m_viewports.insertAt(0, viewport);
                    m_lastActiveVp = viewport;
                } else if (viewport == m_lastActiveVp) {
                    m_viewports.insertAt(0, viewport);
                } else {
                    m_viewports.append(viewport);
                }
            }
            (void)record->close();
        }
    }
    delete it;
    (void)tableObject->close();
    // A stack that already has entries is kept; an empty one starts out in the list's order.
    if (m_viewportStack.isEmpty())
        m_viewportStack = m_viewports;
    return Tavo::eOk;
}

// ---- Text conversion --------------------------------------------------------------------------

void KtDbLayoutImp::convertContent()
{
    // The drawing's own code page decides how the name's bytes are read. The system's is used when
    // there is no database or the drawing leaves its page undefined.
    code_page_id page = KtStringImp::systemCodePage();
    if (const KtDbImpDatabase *dbImp =
                database() ? KtDbSystemInternals::getImpDatabase(database()) : nullptr) {
        if (dbImp->drawingCodePage() != CPID_UNDEFINED)
            page = dbImp->drawingCodePage();
    }
    const char *bytes = m_layoutName.kszPtr();
    if (!bytes)
        return;
    PvVector<wchar_t> wide;
    PvCharMapper::multiByteToWideChar(page, bytes, static_cast<int>(std::strlen(bytes)), wide);
    std::wstring text(wide.asArrayPtr(), static_cast<std::size_t>(wide.length()));
    // The converted buffer may contain a terminator, and its length would count it. Cutting at the
    // first null leaves only the text.
    const std::size_t end = text.find(L'\0');
    if (end != std::wstring::npos)
        text.resize(end);
    // Assigned directly and not through setLayoutName(), so the name is neither validated nor
    // renamed in the dictionary.
    m_layoutName = KtString(text.c_str());
}

// ---- Cloning ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayoutImp::wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                             KtDbIdMapping &idMap, bool isPrimary) const
{
    clonedObject = nullptr;
    if (!owner)
        return Tavo::eInvalidOwnerObject;
    // The destination is looked for in three places in turn: the id map, the database the owner
    // lives in, and the owner itself if it is a database. Without one there is nowhere to clone
    // to.
    KtDbDatabase *destDb = nullptr;
    (void)idMap.destDb(destDb);
    KtDbObject *ownerObject = KtDbObject::cast(owner);
    if (!destDb && ownerObject)
        destDb = ownerObject->database();
    if (!destDb)
        destDb = KtDbDatabase::cast(owner);
    if (!destDb)
        return Tavo::eInvalidOwnerObject;
    const int context = idMap.deepCloneContext();
    const int rule = idMap.duplicateRecordCloning();
    if (context == 3 || context == 9)
        return Tavo::eNotImplementedYet;
    if (context == 11 || (context == 7 && rule != 0)) {
        KtDbIdPair self(objectId(), KtDbObjectId(), false);
        // A layout already cloned in this operation is a success with no new object, so
        // clonedObject stays null and callers must not read success as a clone.
        if (idMap.compute(self) && self.isCloned())
            return Tavo::eOk;
        KtDbObjectId dictId;
        if (KtDbDictionary::cast(owner)) {
            // A dictionary is also a KtDbObject, so ownerObject can't be null in this branch.
            dictId = ownerObject->objectId();
        } else {
            KtDbIdPair ownerPair(ownerId(), KtDbObjectId(), false);
            // With any other owner, the dictionary is the clone of this layout's own one. It
            // counts only if the map already places it in the destination.
            if (idMap.compute(ownerPair) && ownerPair.value().database() == destDb)
                dictId = ownerPair.value();
        }
        KtDbObject *dictObject = nullptr;
        if (!dictId.isNull() && ktdbOpenKtDbObject(dictObject, dictId, KtDb::kForRead) == Tavo::eOk
            && dictObject) {
            KtDbObjectId found;
            const KtDbDictionary *dict = KtDbDictionary::cast(dictObject);
            const bool taken = dict && dict->getAt(m_layoutName.kwszPtr(), found) == Tavo::eOk
                               && found.database() == destDb;
            (void)dictObject->close();
            // With rule 1 a layout of the same name in the destination stands in for the clone.
            // The map sends this layout's id there, marked as not cloned, so references to it
            // resolve to the existing layout.
            if (taken && rule == 1) {
                (void)idMap.assign(KtDbIdPair(objectId(), found, false, isPrimary, true));
                return Tavo::eOk;
            }
        }
    }
    return KtDbImpObject::wblockClone(owner, clonedObject, idMap, isPrimary);
}

// Puts a cloned layout into the destination's dictionary. It first settles which block the clone
// belongs to, then handles a name that is taken: ordinary layouts get a new name, while the model
// layout is matched with the one already there.
Tavo::ErrorStatus KtDbLayoutImp::appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                               KtDbIdMapping &idMap)
{
    KtDbDatabase *destDb = nullptr;
    KtDbDictionary *dict = nullptr;
    if (const Tavo::ErrorStatus es = appendOwnerDictionary(owner, idMap, destDb, dict);
        es != Tavo::eOk)
        return es;
    (void)assertWriteEnabled(true, true);
    // The source's dictionary does not follow its layout into the destination.
    KtDbObject *source = nullptr;
    // The source is opened even if it has been erased, because its owner's id is needed to take
    // the old dictionary off the clone's reactors.
    if (ktdbOpenKtDbObject(source, pair.key(), KtDb::kForRead, true) == Tavo::eOk && source) {
        (void)facade()->removePersistentReactor(source->ownerId());
        (void)source->close();
    }
    KtDbIdPair blockPair(m_blockId, KtDbObjectId(), false);
    // The mapped block counts only if it was really cloned and lies in the destination. A mere
    // entry in the map could still lead to a block of another database.
    const bool blockCloned = idMap.compute(blockPair) && blockPair.isCloned()
                             && blockPair.value().database() == destDb;
    if (!blockCloned) {
        m_blockId = KtDbObjectId();
        return addToLayoutDictHandleNameConflict(dict, KtDbObjectId());
    }
    const KtDbObjectId block = blockPair.value();
    const bool model = m_layoutName.compareNoCase(L"Model") == 0;
    KtDbObjectId found;
    if (dict->getAt(m_layoutName.kwszPtr(), found) != Tavo::eOk || found.isNull())
        return addToLayoutDictHandleNameConflict(dict, block);
    // The entry still points at a layout of another database, so it is removed and the clone takes
    // over the name. The model layout gets tab 0; any other gets the next order through -1.
    if (found.database() != destDb) {
        (void)dict->remove(m_layoutName.kwszPtr());
        m_tabOrder = model ? 0 : -1;
        return addToLayoutDict(dict, block);
    }
    if (!model)
        return addToLayoutDictHandleNameConflict(dict, block);
    // A model layout is never doubled: the clone stands for the destination's.
    const int rule = idMap.duplicateRecordCloning();
    if (rule == 2) {
        // With rule 2 the clone takes over the id of the destination's model layout, so whatever
        // refers to that id now reaches the clone. The pair then has to name the same id.
        const Tavo::ErrorStatus es = facade()->swapIdWith(found, false, false);
        if (es != Tavo::eOk)
            return es;
        facade()->addPersistentReactor(dict->objectId());
        pair.setValue(found);
        (void)idMap.change(pair);
        return Tavo::eOk;
    }
    const int context = idMap.deepCloneContext();
    if (rule == 1 && context != 6 && context != 10)
        return Tavo::eOk;
    // References to the source layout are sent to the destination's model layout, and the pair is
    // marked as not cloned because no new object stands behind it.
    pair.setValue(found);
    pair.setIsCloned(false);
    (void)idMap.change(pair);
    return Tavo::eOk;
}
