// The table entity's data: construction, the legacy cell store, the table-level overrides,
// the table style link, direction and flow.

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbLinkedTableData.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyle.h"

namespace {

// The pair of the key in a property list, null when absent.
template <class List> auto tableDataFindPair(List &list, int key) -> decltype(&list[0])
{
    // The first match wins. Lists filled through tableDataSetPair hold a key once, so no later
    // entry is hidden by it.
    for (int i = 0; i < list.length(); ++i)
        if (list[i].key == key)
            return &list[i];
    return nullptr;
}

// Overwrites the value of a key already present and appends otherwise, which keeps keys unique;
// tableDataRemovePair relies on that by stopping after one removal.
void tableDataSetPair(KtArray<KtPropertyValuePair> &list, int key, const KtTableVariant &value)
{
    if (KtPropertyValuePair *pair = tableDataFindPair(list, key)) {
        pair->value = value;
        return;
    }
    KtPropertyValuePair pair;
    pair.key = key;
    pair.value = value;
    list.append(pair);
}

// An absent key is no error and changes nothing. The return right after the removal also keeps the
// loop from going on with an index into the changed list.
void tableDataRemovePair(KtArray<KtPropertyValuePair> &list, int key)
{
    for (int i = 0; i < list.length(); ++i)
        if (list[i].key == key) {
            list.removeAt(i);
            return;
        }
}

// Opens the table style by id with its class tested; a class not registered opens nothing.
Tavo::ErrorStatus tableDataOpenStyle(KtDbObject *&object, const KtDbObjectId &id,
                                     KtDb::OpenMode mode)
{
    // Cleared before the class test, so that the early return leaves the caller no stale pointer.
    object = nullptr;
    const KtRxClass *cls = KtDbTableStyle::desc();
    if (!cls)
        return Tavo::eNotThatKindOfClass;
    return ktdbOpenKtDbObject(object, id, mode, cls);
}

} // namespace

// ---- the legacy cell ------------------------------------------------------------------------

KtTableCell::KtTableCell() = default;

KtTableCell::KtTableCell(const KtTableCell &other) = default;

KtTableCell &KtTableCell::operator=(const KtTableCell &other) = default;

KtTableCell::~KtTableCell() = default;

// On false the caller's value is left untouched, so a default put there beforehand survives.
bool KtTableCell::getValue(int key, KtTableVariant &value) const
{
    const KtPropertyValuePair *pair = tableDataFindPair(m_properties, key);
    if (!pair)
        return false;
    value = pair->value;
    return true;
}

Tavo::ErrorStatus KtTableCell::setValue(int key, const KtTableVariant &value)
{
    tableDataSetPair(m_properties, key, value);
    return Tavo::eOk;
}

void KtTableCell::removeValue(int key)
{
    tableDataRemovePair(m_properties, key);
}

// Replaces the whole value, not just its text: whatever kind of value the cell held before is
// gone.
void KtTableCell::setText(const KtString &text)
{
    m_value = KtValue(text.kwszPtr());
}

KtString KtTableCell::getText() const
{
    // The option forms of the value answer no text; its formatted text is the one kept.
    return KtString(m_value.format());
}

// ---- construction ---------------------------------------------------------------------------

KtDbTableImp::KtDbTableImp(KtDbTable *table) : KtDbBlockReferenceImp(table)
{
    initTable();
}

KtDbTableImp::KtDbTableImp(KtDbTable *table, const KtDbLinkedTableData *, KtDb::TableCopyOption)
    : KtDbBlockReferenceImp(table)
{
    initTable();
}

// Both constructors start from here: a legacy grid of one row by one column with zero sizes, so
// that getCell(0, 0) answers a cell from the beginning, and a new content object that this class
// owns until its destructor.
void KtDbTableImp::initTable()
{
    m_legacyCells.setLogicalLength(1);
    m_legacyCells[0].setLogicalLength(1);
    m_legacyColumnWidths.setLogicalLength(1);
    m_legacyColumnWidths[0] = 0.0;
    m_legacyRowHeights.setLogicalLength(1);
    m_legacyRowHeights[0] = 0.0;
    m_content = newTableContent();
    m_selectionFlags |= 2;
}

KtDbTableImp::~KtDbTableImp()
{
    // Deleted and cleared before the other members go, so that nothing running later in the
    // destruction, the base class included, finds a dangling content pointer.
    deleteTableContent(m_content);
    m_content = nullptr;
    releaseLayoutEntities();
    delete m_blockIterator;
}

KtDbTableImp *KtDbTableImp::of(KtDbTable *table)
{
    return static_cast<KtDbTableImp *>(KtDbSystemInternals::getImpObject(table));
}

const KtDbTableImp *KtDbTableImp::of(const KtDbTable *table)
{
    return static_cast<const KtDbTableImp *>(KtDbSystemInternals::getImpObject(table));
}

// The entities, the array holding them and the table block all belong to this object. Each pointer
// is cleared after its delete, so a second call finds nothing to do.
void KtDbTableImp::releaseLayoutEntities()
{
    if (m_layoutEntities) {
        for (int i = 0; i < m_layoutEntities->length(); ++i)
            delete (*m_layoutEntities)[i];
        delete m_layoutEntities;
        m_layoutEntities = nullptr;
    }
    delete m_tableBlock;
    m_tableBlock = nullptr;
}

// ---- table style ----------------------------------------------------------------------------

KtDbObjectId KtDbTableImp::tableStyle() const
{
    // Answered from the content. m_tableStyleId is a second copy, the one the legacy DWG record
    // files.
    return contentTableStyle(m_content);
}

// Moves the table's persistent reactor from the old style to the new one and stores the id in both
// places, here and in the content. The status returned is that of the content; a style that could
// not be opened isn't reported.
Tavo::ErrorStatus KtDbTableImp::setTableStyle(const KtDbObjectId &id)
{
    if (!id.isValid())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const KtDbObjectId self = objectId();
    // A new object skips the removal. Otherwise the old style would go on notifying a table that
    // no longer uses it.
    if (!isNewObject()) {
        KtDbObject *old = nullptr;
        if (m_tableStyleId.isValid()
            && tableDataOpenStyle(old, m_tableStyleId, KtDb::kForWrite) == Tavo::eOk) {
            (void)old->removePersistentReactor(self);
            (void)old->close();
        }
    }
    KtDbObject *style = nullptr;
    // The style is opened for write because adding a reactor changes it. If the open fails, the
    // table goes without the reactor but still takes the id.
    if (tableDataOpenStyle(style, id, KtDb::kForWrite) == Tavo::eOk) {
        style->addPersistentReactor(self);
        (void)style->close();
    }
    m_tableStyleId = id;
    const Tavo::ErrorStatus stored = setContentTableStyle(m_content, id);
    setRecomputeTableBlock(true);
    return stored;
}

// Sets just the two style links: no write check, no reactor and no mark for rebuilding the block.
// That lets tableStyleIdLazy use it from a const method. A null database changes nothing.
void KtDbTableImp::setDefaultTableStyle(KtDbDatabase *database)
{
    if (!database)
        return;
    m_tableStyleId = database->tablestyle();
    (void)setContentTableStyle(m_content, m_tableStyleId);
}

// Fills in the database's default on first need and keeps it, so later calls return the stored id.
// Without a database the invalid id is returned as it is.
KtDbObjectId KtDbTableImp::tableStyleIdLazy() const
{
    if (!m_tableStyleId.isValid() && database())
        const_cast<KtDbTableImp *>(this)->setDefaultTableStyle(database());
    return m_tableStyleId;
}

// ---- direction and flow ---------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::setDirection(const KtGeVector3d &direction)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Stored with its length taken out, since setFlowDirection multiplies a vector derived from it
    // by the table height.
    m_direction = direction.normal(KtGeContext::gTol);
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

KtDb::FlowDirection KtDbTableImp::flowDirection() const
{
    return contentFlowDirection(m_content);
}

Tavo::ErrorStatus KtDbTableImp::setFlowDirection(KtDb::FlowDirection direction)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Taken before the content is changed; afterwards the old direction could no longer be told
    // from the new one.
    const KtDb::FlowDirection previous = flowDirection();
    (void)setContentFlowDirection(m_content, direction);
    if (previous != direction) {
        // The cells keep their place: the table grows from the other edge now.
        KtGeVector3d v = m_direction.crossProduct(normal()).normal(KtGeContext::gTol);
        // The cross product points down the table: direction (1,0,0) and normal (0,0,1) give
        // (0,-1,0). Leaving kTtoB, a table of height 10 at y 50 moves to y 40, its former bottom
        // edge. Leaving kBtoT, the vector is turned round and the position goes back up to y 50.
        if (previous == KtDb::kBtoT)
            v = -v;
        auto *table = static_cast<KtDbTable *>(facade());
        (void)table->setPosition(position() + v * table->height());
    }
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

// Only the lowest bit of m_stateBits is the mark; the other bits are left as they are.
void KtDbTableImp::setRecomputeTableBlock(bool recompute)
{
    if (recompute)
        m_stateBits |= 1;
    else
        m_stateBits &= static_cast<std::uint16_t>(~1u);
}

// ---- the legacy store -----------------------------------------------------------------------

KtTableCell *KtDbTableImp::getCell(int row, int column)
{
    // The column is tested against the length of its own row, since each row is a separate array
    // and may be shorter than the others.
    if (row < 0 || column < 0 || row >= m_legacyCells.length()
        || column >= m_legacyCells[row].length())
        return nullptr;
    return &m_legacyCells[row][column];
}

// Hands out a copy, so changes to it don't reach the table. On false the caller's cell is left as
// it was.
bool KtDbTableImp::getCell(int row, int column, KtTableCell &cell) const
{
    const KtTableCell *found = const_cast<KtDbTableImp *>(this)->getCell(row, column);
    if (!found)
        return false;
    cell = *found;
    return true;
}

// Takes one edge at a time: for (2, 3) the right edge gives cell (2, 4) and the top edge gives (1,
// 3). At the border of the grid the answer is null. Any other mask, a combination of edges
// included, gives the cell itself.
KtTableCell *KtDbTableImp::getAdjoiningCell(int row, int column, KtDb::CellEdgeMask edge)
{
    switch (edge) {
    case KtDb::kTopMask:
        return row <= 0 ? nullptr : getCell(row - 1, column);
    case KtDb::kRightMask:
        return getCell(row, column + 1);
    case KtDb::kBottomMask:
        return getCell(row + 1, column);
    case KtDb::kLeftMask:
        return column <= 0 ? nullptr : getCell(row, column - 1);
    }
    return getCell(row, column);
}

// ---- the table-level overrides --------------------------------------------------------------

bool KtDbTableImp::getValue(int key, KtTableVariant &value) const
{
    const KtPropertyValuePair *pair = tableDataFindPair(m_tableOverrides, key);
    if (!pair)
        return false;
    value = pair->value;
    return true;
}

// Changes the list of pairs alone, not the masks in m_overrideFlags that decide what the DWG
// record writes. dwgOutLegacyFields calls updateFlagOverrides for that reason before it writes.
void KtDbTableImp::setValue(int key, const KtTableVariant &value)
{
    tableDataSetPair(m_tableOverrides, key, value);
}

void KtDbTableImp::removeValue(int key)
{
    tableDataRemovePair(m_tableOverrides, key);
}

// ---- sizes ----------------------------------------------------------------------------

int KtDbTableImp::numRows() const
{
    // The content's count, which can differ from m_legacyRows until setFromContent has run.
    return contentNumRows(m_content);
}

int KtDbTableImp::numColumns() const
{
    return contentNumColumns(m_content);
}

// Sums the row heights held by the content, not the legacy ones: rows of 9, 6 and 6 give 21, and a
// table without rows gives 0.
double KtDbTableImp::height() const
{
    double sum = 0.0;
    for (int row = 0; row < numRows(); ++row)
        sum += contentRowHeight(m_content, row);
    return sum;
}
