// Linked table data: cell state, tooltips, custom data, data-link marks, contents, values and
// text, field and block contents, and the lookups of format records, cell styles and grid lines.

#include "KtDbAttributeDefinition.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDataLink.h"
#include "KtDbEntity.h"
#include "KtDbField.h"
#include "KtDbFunctions.h"
#include "KtDbLinkedTableDataImp.h"
#include "KtDbTableStyle.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <memory>

namespace {

// Either bit is enough to refuse an edit, because isContentEditable tests this mask with a bitwise
// and. A cell whose state holds the format lock alone therefore stays editable in its content.
constexpr int kCellsNotEditable = KtDb::kCellStateContentLocked | KtDb::kCellStateContentReadOnly;
// A state of this bit alone refuses data type and format changes at cell level.
constexpr int kCellsFormatLockedOnly = KtDb::kCellStateFormatLocked;

// These bits go into m_propertyOverrideFlags of a content's format. A set bit says that the
// content carries its own setting; dataFormat reads the format bit to choose between the content
// and the table style.
constexpr int kCellsContentFlagDataType = 0x1;
constexpr int kCellsContentFlagDataFormat = 0x2;
constexpr int kCellsContentFlagScale = 0x8;

// Most cells hold one content and one custom value: the first append makes room for that one
// alone, where the arrays' own growth would build eight heavy elements for it.
template <class T> void cellsRoomForFirst(KtArray<T> &array)
{
    // Both lengths are tested because an array that was emptied may still own a buffer. Asking for
    // room for one there would throw away capacity already paid for.
    if (array.length() == 0 && array.physicalLength() == 0)
        array.setPhysicalLength(1);
}

// A linear search by exact, case-sensitive compare that stops at the first match. The index is
// written on a match alone, so callers must not use it after a null result. The returned pointer
// goes into the map's own storage and must not be kept across an append or a removal.
const KtDbCustomData *cellsFindCustomData(const KtDbCustomDataMap &map, const wchar_t *key,
                                          int &index)
{
    if (!key)
        return nullptr;
    for (int i = 0; i < map.length(); ++i) {
        // A key held as a null pointer is replaced before the compare, since wcscmp needs two
        // valid strings.
        const wchar_t *held = map[i].m_key.kwszPtr();
        if (std::wcscmp(held ? held : L"", key) == 0) {
            index = i;
            return &map[i];
        }
    }
    return nullptr;
}

void cellsClearLink(KtDbCellData &cell)
{
    // Both bits go together: a cell freed from its link but still content locked would keep
    // refusing setText. Other bits, such as read-only or the format lock, stay as they were.
    cell.m_state &= ~(KtDb::kCellStateContentLocked | KtDb::kCellStateLinked);
    // With the anchor mark gone, getMainLinkedCell no longer takes this cell as the start of a
    // block. The counts are reset too, so a caller that still needs them has to read them first.
    cell.m_linkAnchor = 0;
    cell.m_dataLinkId = KtDbObjectId();
    cell.m_linkRowCount = 0;
    cell.m_linkColumnCount = 0;
}

// The last index of a block of count lines from first, kept inside the 32-bit range.
int cellsLastOf(int first, std::int32_t count)
{
    // The sum is made in 64 bits and then clamped. First 2 with count 3 gives 4; first 2 with the
    // largest 32-bit count gives that largest value instead of wrapping to a negative one. Count 0
    // gives first - 1, so a loop up to the result does not run.
    const std::int64_t last = std::int64_t(first) + count - 1;
    return int(std::max<std::int64_t>(std::min<std::int64_t>(last, INT32_MAX), INT32_MIN));
}

// The class-tested open; a class not registered opens nothing, since an open without a class
// would hand out an object of any kind.
Tavo::ErrorStatus cellsOpenAs(KtDbObject *&object, const KtDbObjectId &id, KtDb::OpenMode mode,
                              const KtRxClass *cls)
{
    // Cleared before the class test, so that a refusal leaves the caller with null and not with a
    // stale pointer.
    object = nullptr;
    if (!cls)
        return Tavo::eNotThatKindOfClass;
    return ktdbOpenKtDbObject(object, id, mode, cls);
}

// Closes an object opened here when the scope ends.
struct CellsCloser
{
    // Null until something is opened, and the destructor skips null. The closer must be declared
    // right after a successful open, so that each later return closes the object; a returned value
    // is built before the destructor runs.
    KtDbObject *object = nullptr;

    ~CellsCloser()
    {
        if (object)
            (void)object->close();
    }
};

} // namespace

// ---- state and tooltip -----------------------------------------------------------------------

bool KtDbLinkedTableDataImp::isContentEditable(int row, int col) const
{
    assertReadEnabled();
    const KtDbCellData *cell = getCell(row, col);
    // A missing cell counts as not editable, so a false answer alone does not tell a lock from a
    // bad position. setText tests for the cell first for that reason.
    return cell && (cell->m_state & kCellsNotEditable) == 0;
}

KtDb::CellState KtDbLinkedTableDataImp::cellState(int row, int col) const
{
    assertReadEnabled();
    const KtDbCellData *cell = getCell(row, col);
    // A missing cell gives the same answer as a cell without any mark.
    return cell ? static_cast<KtDb::CellState>(cell->m_state) : KtDb::kCellStateNone;
}

// The given state replaces the old one instead of being added to it, so a caller who wants one
// more lock must pass the present bits as well. The linked bit is the exception: passing
// kCellStateNone for a linked cell leaves exactly that bit set.
Tavo::ErrorStatus KtDbLinkedTableDataImp::setCellState(int row, int col, KtDb::CellState state)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellData *cell = getCell(row, col);
    if (!cell)
        return Tavo::eInvalidInput;
    // Only a read drawing or copied cells mark a cell as linked.
    cell->m_state = (state & ~KtDb::kCellStateLinked) | (cell->m_state & KtDb::kCellStateLinked);
    return Tavo::eOk;
}

KtString KtDbLinkedTableDataImp::getToolTip(int row, int col) const
{
    assertReadEnabled();
    const KtDbCellData *cell = getCell(row, col);
    return cell ? cell->m_toolTip : KtString();
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setToolTip(int row, int col, const wchar_t *text)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellData *cell = getCell(row, col);
    if (!cell)
        return Tavo::eInvalidInput;
    // A null text clears the tooltip.
    cell->m_toolTip = text ? text : L"";
    return Tavo::eOk;
}

// ---- custom data -----------------------------------------------------------------------------

int KtDbLinkedTableDataImp::getCustomData(int row, int col) const
{
    assertReadEnabled();
    // Row -1 addresses a column and column -1 a row. The row is tested first, so a call with both
    // at -1 takes the column branch. The result 0 stands for a missing target as well as for a
    // stored 0.
    if (row == -1) {
        const KtDbColumnData *column = col < columns() ? getColumnData(col) : nullptr;
        return column ? column->m_customData : 0;
    }
    if (col == -1) {
        const KtDbRowData *data = getRow(row);
        return data ? data->m_customData : 0;
    }
    const KtDbCellData *cell = getCell(row, col);
    return cell ? cell->m_customData : 0;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setCustomData(int row, int col, int data)
{
    (void)assertWriteEnabled(true, true);
    // Each branch finds the integer to write, and the single test below covers a missing column,
    // row and cell alike. The order of the branches matches the getter, so both reach the same
    // record for the same arguments.
    std::int32_t *target = nullptr;
    if (row == -1) {
        KtDbColumnData *column = col < columns() ? getColumnData(col) : nullptr;
        target = column ? &column->m_customData : nullptr;
    } else if (col == -1) {
        KtDbRowData *record = getRow(row);
        target = record ? &record->m_customData : nullptr;
    } else {
        KtDbCellData *cell = getCell(row, col);
        target = cell ? &cell->m_customData : nullptr;
    }
    if (!target)
        return Tavo::eInvalidInput;
    *target = data;
    return Tavo::eOk;
}

namespace {

// The custom data map of a row (col -1), a column (row -1) or a cell; null when invalid.
template <class Imp, class Map> Map *cellsCustomDataMap(Imp &imp, int row, int col)
{
    // Here the column is tested before the row, the other way round from the integer form of
    // custom data. When the row or column does not exist, control falls through to the cell
    // lookup, which decides the result. One body serves const and non-const callers, who must name
    // both template arguments because Map cannot be deduced.
    if (col == -1 && imp.getRow(row))
        return &imp.getRow(row)->m_customDataMap;
    if (row == -1 && imp.getColumnData(col))
        return &imp.getColumnData(col)->m_customDataMap;
    auto *cell = imp.getCell(row, col);
    return cell ? &cell->m_customDataMap : nullptr;
}

} // namespace

Tavo::ErrorStatus KtDbLinkedTableDataImp::getCustomData(int row, int col, const wchar_t *key,
                                                        KtValue *value) const
{
    assertReadEnabled();
    const KtDbCustomDataMap *map =
            cellsCustomDataMap<const KtDbLinkedTableDataImp, const KtDbCustomDataMap>(*this, row,
                                                                                      col);
    if (!map)
        return Tavo::eInvalidInput;
    int index = 0;
    const KtDbCustomData *entry = cellsFindCustomData(*map, key, index);
    if (!entry)
        return Tavo::eInvalidInput;
    // The value pointer may be null, which turns the call into a test for the key. On a failure
    // above, the caller's value is left untouched.
    if (value)
        *value = entry->m_value;
    return Tavo::eOk;
}

// A null value means removal: an entry with that key is deleted, and nothing happens if there is
// none. A given value replaces the held one or is appended under a new key, so this call does not
// create a second entry for the same key.
Tavo::ErrorStatus KtDbLinkedTableDataImp::setCustomData(int row, int col, const wchar_t *key,
                                                        const KtValue *value)
{
    (void)assertWriteEnabled(true, true);
    KtDbCustomDataMap *map =
            cellsCustomDataMap<KtDbLinkedTableDataImp, KtDbCustomDataMap>(*this, row, col);
    // A missing target or a null key changes nothing and is still answered with eOk, unlike in the
    // getter. The status therefore does not tell whether the value was stored.
    if (!map || !key)
        return Tavo::eOk;
    int index = 0;
    if (cellsFindCustomData(*map, key, index)) {
        if (value)
            (*map)[index].m_value = *value;
        else
            map->removeAt(index);
    } else if (value) {
        KtDbCustomData entry;
        entry.m_key = key;
        entry.m_value = *value;
        // Room is made before the append, since afterwards the array would already have grown by
        // its own rule.
        cellsRoomForFirst(*map);
        map->append(entry);
    }
    return Tavo::eOk;
}

// ---- data links ------------------------------------------------------------------------------

const KtDbCellData *KtDbLinkedTableDataImp::getMainLinkedCell(int &row, int &col) const
{
    const KtDbCellData *cell = getCell(row, col);
    // The asked cell must carry the linked bit itself. An unmarked cell gives null even if it lies
    // inside the counts of some anchor.
    if (!cell || (cell->m_state & KtDb::kCellStateLinked) == 0)
        return nullptr;
    // The search goes up and to the left from the asked cell, because an anchor is the top left
    // corner of its block. Take an anchor at (2, 1) with 3 rows and 2 columns and ask for (4, 2):
    // at i = 2, j = 1 the tests are 4 < 5 and 2 < 3, so it covers the cell. For (5, 2) the first
    // test, 5 < 5, fails. An anchor with a count of 0 does not cover even itself.
    for (int i = row; i >= 0; --i) {
        for (int j = col; j >= 0; --j) {
            const KtDbCellData *anchor = getCell(i, j);
            // The counts come from files: summed wide so that no count can overflow.
            if (anchor && anchor->m_linkAnchor != 0
                && row < std::int64_t(i) + anchor->m_linkRowCount
                && col < std::int64_t(j) + anchor->m_linkColumnCount) {
                // The caller's position moves to the anchor on success and stays unchanged on a
                // null result. Callers that build ranges rely on this, so row and col must not be
                // read as the asked cell afterwards.
                row = i;
                col = j;
                return anchor;
            }
        }
    }
    return nullptr;
}

KtDbCellData *KtDbLinkedTableDataImp::getMainLinkedCell(int &row, int &col)
{
    // Casting the const away is allowed here because the cell is reached through a non-const
    // object.
    return const_cast<KtDbCellData *>(
            static_cast<const KtDbLinkedTableDataImp *>(this)->getMainLinkedCell(row, col));
}

bool KtDbLinkedTableDataImp::isLinked(int row, int col) const
{
    assertReadEnabled();
    const KtDbCellData *anchor = getMainLinkedCell(row, col);
    // The anchor's own bit is tested as well as that of the asked cell. A marked cell whose anchor
    // lacks the bit is reported as not linked, although getDataLink still returns the anchor's id
    // for it.
    return anchor && (anchor->m_state & KtDb::kCellStateLinked) != 0;
}

KtDbObjectId KtDbLinkedTableDataImp::getDataLink(int row, int col) const
{
    assertReadEnabled();
    // Row and col are this method's own copies, so the move to the anchor does not reach the
    // caller.
    const KtDbCellData *anchor = getMainLinkedCell(row, col);
    return anchor ? anchor->m_dataLinkId : KtDbObjectId();
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::getDataLink(int row, int col, KtDbDataLink *&dataLink,
                                                      KtDb::OpenMode mode) const
{
    dataLink = nullptr;
    KtDbObject *object = nullptr;
    // Without a link the id is null, and the status of that open is passed on. On success the
    // object stays open in the requested mode and the caller has to close it; no CellsCloser may
    // be put here, or the caller would receive a closed object.
    const Tavo::ErrorStatus es =
            cellsOpenAs(object, getDataLink(row, col), mode, KtDbDataLink::desc());
    if (es == Tavo::eOk)
        dataLink = KtDbDataLink::cast(object);
    return es;
}

// Collects one id for each anchor cell in the area, row by row, and returns how many were found. A
// block whose anchor lies outside the range adds nothing, and two anchors with the same link add
// its id twice.
int KtDbLinkedTableDataImp::getDataLink(const KtCellRange *range,
                                        KtArray<KtDbObjectId> &dataLinkIds) const
{
    assertReadEnabled();
    // Emptied before the range is checked, so a refused range gives 0 together with an empty list.
    dataLinkIds.removeAll();
    // Without a range the whole table is searched. For a table without rows the last index is -1
    // and the loop does not run.
    KtCellRange area(0, 0, rows() - 1, columns() - 1);
    if (range) {
        if (!getCell(range->m_bottomRow, range->m_rightColumn)
            || !getCell(range->m_topRow, range->m_leftColumn)
            || range->m_topRow > range->m_bottomRow)
            return 0;
        area = *range;
    }
    for (int r = area.m_topRow; r <= area.m_bottomRow; ++r) {
        for (int c = area.m_leftColumn; c <= area.m_rightColumn; ++c) {
            const KtDbCellData *cell = getCell(r, c);
            if (cell && cell->m_linkAnchor != 0)
                dataLinkIds.append(cell->m_dataLinkId);
        }
    }
    return dataLinkIds.length();
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setDataLink(int row, int col,
                                                      const KtDbObjectId &idDataLink, bool)
{
    (void)assertWriteEnabled(true, true);
    // The anchor mark and the id are the two things written here; the counts and the linked bit
    // keep their values. The form of getDataLink that takes a range finds the cell at once, since
    // it looks at the anchor mark. A missing cell is passed over with eOk.
    if (KtDbCellData *cell = getCell(row, col)) {
        cell->m_linkAnchor = 1;
        cell->m_dataLinkId = idDataLink;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setDataLink(const KtCellRange &, const KtDbObjectId &,
                                                      bool)
{
    return Tavo::eNotImplementedYet;
}

KtCellRange KtDbLinkedTableDataImp::getDataLinkRange(int row, int col) const
{
    assertReadEnabled();
    const KtDbCellData *anchor = getMainLinkedCell(row, col);
    if (!anchor)
        return KtCellRange();
    // Row and col already hold the anchor here, not the asked cell. An anchor at (2, 1) with 3
    // rows and 2 columns gives the range from (2, 1) to (4, 2), whichever linked cell of the block
    // was asked for.
    return KtCellRange(row, col, cellsLastOf(row, anchor->m_linkRowCount),
                       cellsLastOf(col, anchor->m_linkColumnCount));
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::removeDataLink(int row, int col)
{
    (void)assertWriteEnabled(true, true);
    // Any linked cell of a block will do: the position moves to the anchor and the whole block is
    // cleared from there. A cell without a link is not an error.
    const KtDbCellData *anchor = getMainLinkedCell(row, col);
    if (!anchor)
        return Tavo::eOk;
    // The counts come from the file: only cells inside the table are touched.
    const int lastRow = std::min(cellsLastOf(row, anchor->m_linkRowCount), rows() - 1);
    // Both limits are worked out before the loop, because the first cell it clears is the anchor,
    // whose counts then become 0. In a table of 10 columns, an anchor in column 8 with 5 columns
    // would end at 12 and is cut to 9.
    const int lastCol = std::min(cellsLastOf(col, anchor->m_linkColumnCount), columns() - 1);
    for (int r = row; r <= lastRow; ++r) {
        for (int c = col; c <= lastCol; ++c) {
            if (KtDbCellData *cell = getCell(r, c))
                cellsClearLink(*cell);
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::removeDataLink()
{
    (void)assertWriteEnabled(true, true);
    for (KtDbRowData &row : m_rows) {
        for (KtDbCellData &cell : row.m_cells) {
            // Each cell is judged by its own bit and no anchor is looked up. This also clears
            // marked cells whose anchor cannot be found, which the form for a single cell leaves
            // alone.
            if (cell.m_state & KtDb::kCellStateLinked)
                cellsClearLink(cell);
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::updateDataLink(int, int, KtDb::UpdateDirection,
                                                         KtDb::UpdateOption)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::updateDataLink(KtDb::UpdateDirection, KtDb::UpdateOption)
{
    return Tavo::eNotImplementedYet;
}

// ---- contents --------------------------------------------------------------------------------

namespace {

// The shared lookup behind the indexed methods: null stands for a missing cell as well as for an
// index outside the contents. The pointer goes into the cell's array, so it must not be used after
// a content has been added, inserted or removed.
template <class Imp, class Content> Content *cellsContent(Imp &imp, int row, int col, int index)
{
    auto *cell = imp.getCell(row, col);
    if (!cell || index < 0 || index >= cell->m_contents.length())
        return nullptr;
    return &cell->m_contents[index];
}

} // namespace

int KtDbLinkedTableDataImp::numContents(int row, int col) const
{
    assertReadEnabled();
    const KtDbCellData *cell = getCell(row, col);
    return cell ? cell->m_contents.length() : 0;
}

int KtDbLinkedTableDataImp::createContent(int row, int col, int index)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellData *cell = getCell(row, col);
    if (!cell)
        return -1;
    // An index that names no present content means append. With two contents, index 1 inserts
    // before the second and returns 1, while index 2, 7 or -1 appends and returns 2. Inserting
    // moves the later contents up, so indexes held by callers have to be renewed.
    if (index < 0 || index >= cell->m_contents.length()) {
        cellsRoomForFirst(cell->m_contents);
        return cell->m_contents.append(KtDbCellContent());
    }
    cell->m_contents.insertAt(index, KtDbCellContent());
    return index;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::moveContent(int, int, int, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::deleteContent(int row, int col, int index)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellData *cell = getCell(row, col);
    if (!cell)
        return Tavo::eInvalidInput;
    // An index outside the contents is passed over with eOk; a missing cell alone is an error.
    // This form can leave the cell with no content at all.
    if (index >= 0 && index < cell->m_contents.length())
        cell->m_contents.removeAt(index);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::deleteContent(int row, int col)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellData *cell = getCell(row, col);
    if (!cell)
        return Tavo::eInvalidInput;
    cell->m_contents.removeAll();
    // One default content is put back, so that index 0 stays usable. Without it a later setValue
    // or setDataType would be refused, as neither creates a content.
    cell->m_contents.append(KtDbCellContent());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::deleteContent(const KtCellRange &)
{
    return Tavo::eNotImplementedYet;
}

KtDb::CellContentType KtDbLinkedTableDataImp::contentType(int row, int col) const
{
    return contentType(row, col, 0);
}

KtDb::CellContentType KtDbLinkedTableDataImp::contentType(int row, int col, int index) const
{
    assertReadEnabled();
    const KtDbCellData *cell = getCell(row, col);
    if (!cell)
        return KtDb::kCellContentTypeUnknown;
    // A cell without contents is presented as if it held one value at index 0. Any other index is
    // unknown, the same as an index out of range below.
    if (cell->m_contents.isEmpty())
        return index == 0 ? KtDb::kCellContentTypeValue : KtDb::kCellContentTypeUnknown;
    if (index < 0 || index >= cell->m_contents.length())
        return KtDb::kCellContentTypeUnknown;
    return static_cast<KtDb::CellContentType>(cell->m_contents[index].m_contentType);
}

// ---- data type and data format ---------------------------------------------------------------

Tavo::ErrorStatus KtDbLinkedTableDataImp::getDataType(int row, int col, KtValue::DataType &dataType,
                                                      KtValue::UnitType &unitType) const
{
    assertReadEnabled();
    const KtDbCellData *cell = getCell(row, col);
    if (!cell)
        return Tavo::eInvalidInput;
    // Answered here because the indexed form would refuse index 0 of an empty cell. An existing
    // cell thus always has a data type, and eInvalidInput is left for a missing one.
    if (cell->m_contents.isEmpty()) {
        dataType = KtValue::kGeneral;
        unitType = KtValue::kUnitless;
        return Tavo::eOk;
    }
    return getDataType(row, col, 0, dataType, unitType);
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::getDataType(int row, int col, int index,
                                                      KtValue::DataType &dataType,
                                                      KtValue::UnitType &unitType) const
{
    assertReadEnabled();
    const KtDbCellContent *content =
            cellsContent<const KtDbLinkedTableDataImp, const KtDbCellContent>(*this, row, col,
                                                                              index);
    if (!content)
        return Tavo::eInvalidInput;
    dataType = static_cast<KtValue::DataType>(content->m_format.m_dataType);
    unitType = static_cast<KtValue::UnitType>(content->m_format.m_unitType);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setDataType(int row, int col, KtValue::DataType dataType,
                                                      KtValue::UnitType unitType)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellData *cell = getCell(row, col);
    // The state is compared as a whole and not by its bit, so a format lock held together with
    // another bit does not refuse. An empty cell is refused because the type is kept in its first
    // content.
    if (!cell || cell->m_contents.isEmpty() || cell->m_state == kCellsFormatLockedOnly)
        return Tavo::eInvalidInput;
    KtDbCellStyle &format = cell->m_contents[0].m_format;
    format.m_dataFlags = 1;
    format.m_unitType = unitType;
    format.m_dataType = dataType;
    // Marks the type as the content's own setting. The bit is added to the others, so a data
    // format override made earlier survives.
    format.m_propertyOverrideFlags |= kCellsContentFlagDataType;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setDataType(int row, int col, int index,
                                                      KtValue::DataType dataType,
                                                      KtValue::UnitType unitType)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellContent *content =
            cellsContent<KtDbLinkedTableDataImp, KtDbCellContent>(*this, row, col, index);
    // This form changes the one content named by the index. It does not look at the cell's state
    // and leaves the override flags as they are, unlike the form for the whole cell.
    if (!content)
        return Tavo::eInvalidInput;
    content->m_format.m_dataFlags = 1;
    content->m_format.m_unitType = unitType;
    content->m_format.m_dataType = dataType;
    return Tavo::eOk;
}

KtString KtDbLinkedTableDataImp::dataFormat(int row, int col) const
{
    assertReadEnabled();
    const KtDbCellData *cell = getCell(row, col);
    if (!cell || cell->m_contents.isEmpty())
        return KtString();
    const KtDbCellStyle &format = cell->m_contents[0].m_format;
    // The table style supplies the format when the first content has no override and the cell is
    // not in the state of the format lock alone. In the other cases, and also when the style is
    // null or cannot be opened, the content's own format is returned.
    if ((format.m_propertyOverrideFlags & kCellsContentFlagDataFormat) == 0
        && cell->m_state != kCellsFormatLockedOnly) {
        KtDbObject *object = nullptr;
        if (!m_tableStyleId.isNull()
            && cellsOpenAs(object, m_tableStyleId, KtDb::kForRead, KtDbTableStyle::desc())
                       == Tavo::eOk) {
            CellsCloser closer{object};
            // cellStyle opens the same table style again while it is open here, so both must
            // remain read opens. The name is kept in a local because the pointer taken from it has
            // to stay valid during the call below.
            const KtString name = cellStyle(row, col);
            return KtDbTableStyle::cast(object)->format(name.kwszPtr());
        }
    }
    return format.m_format;
}

KtString KtDbLinkedTableDataImp::dataFormat(int row, int col, int index) const
{
    assertReadEnabled();
    const KtDbCellContent *content =
            cellsContent<const KtDbLinkedTableDataImp, const KtDbCellContent>(*this, row, col,
                                                                              index);
    return content ? KtString(content->m_format.m_format) : KtString();
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setDataFormat(int row, int col, const wchar_t *format)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellData *cell = getCell(row, col);
    if (!cell || cell->m_contents.isEmpty() || cell->m_state == kCellsFormatLockedOnly)
        return Tavo::eInvalidInput;
    KtDbCellStyle &record = cell->m_contents[0].m_format;
    record.m_format = format ? format : L"";
    // The flag is set for a null format too. From then on dataFormat returns the text stored here
    // and no longer asks the table style.
    record.m_propertyOverrideFlags |= kCellsContentFlagDataFormat;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setDataFormat(int row, int col, int index,
                                                        const wchar_t *format)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellContent *content =
            cellsContent<KtDbLinkedTableDataImp, KtDbCellContent>(*this, row, col, index);
    if (!content)
        return Tavo::eInvalidInput;
    // The override flag is not touched. After this call the indexed dataFormat returns the new
    // text, while the form without an index may still answer from the table style.
    content->m_format.m_format = format ? format : L"";
    return Tavo::eOk;
}

// ---- values and text -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLinkedTableDataImp::getValue(int row, int col, KtValue &value) const
{
    return getValue(row, col, 0, KtValue::kFormatOptionNone, value);
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::getValue(int row, int col, int index,
                                                   KtValue::FormatOption, KtValue &value) const
{
    assertReadEnabled();
    const KtDbCellContent *content =
            cellsContent<const KtDbLinkedTableDataImp, const KtDbCellContent>(*this, row, col,
                                                                              index);
    // A missing content gives eKeyNotFound here, where the setters give eInvalidInput. The
    // caller's value is then left as it was.
    if (!content)
        return Tavo::eKeyNotFound;
    value = content->m_value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setValue(int row, int col, const KtValue &value)
{
    return setValue(row, col, 0, value);
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setValue(int row, int col, int index,
                                                   const KtValue &value)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellContent *content =
            cellsContent<KtDbLinkedTableDataImp, KtDbCellContent>(*this, row, col, index);
    if (!content)
        return Tavo::eInvalidInput;
    // The content must already exist, and the cell's locks are not consulted; setText differs in
    // both points. Setting the type along with the value lets getText show it even if the content
    // was a field or a block before.
    content->m_value = value;
    content->m_contentType = KtDb::kCellContentTypeValue;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setValue(int row, int col, int index,
                                                   const KtValue &value, KtValue::ParseOption)
{
    (void)assertWriteEnabled(true, true);
    return setValue(row, col, index, value);
}

KtString KtDbLinkedTableDataImp::getText(int row, int col) const
{
    return getText(row, col, 0);
}

KtString KtDbLinkedTableDataImp::getText(int row, int col, int index) const
{
    assertReadEnabled();
    const KtDbCellContent *content =
            cellsContent<const KtDbLinkedTableDataImp, const KtDbCellContent>(*this, row, col,
                                                                              index);
    // Text comes from value contents alone. A field or block content gives an empty string, the
    // same as a missing content, so contentType is needed to tell them apart.
    if (!content || content->m_contentType != KtDb::kCellContentTypeValue)
        return KtString();
    const wchar_t *text = content->m_value.format();
    return KtString(text ? text : L"");
}

KtString KtDbLinkedTableDataImp::getText(int row, int col, int index, KtValue::FormatOption) const
{
    return getText(row, col, index);
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setText(int row, int col, const wchar_t *text)
{
    return setText(row, col, 0, text);
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setText(int row, int col, int index, const wchar_t *text)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellData *cell = getCell(row, col);
    // A negative index names no content: refused before anything changes.
    if (!cell || index < 0)
        return Tavo::eInvalidInput;
    // Tested after the check for the cell, because isContentEditable is also false for a missing
    // cell and the caller would then get eIsWriteProtected for a bad position.
    if (!isContentEditable(row, col))
        return Tavo::eIsWriteProtected;
    // Any index past the end adds a single content and does not fill the gap: with one content,
    // index 5 writes to a new content at index 1.
    if (index >= cell->m_contents.length())
        index = cell->m_contents.append(KtDbCellContent());
    // The reference is taken after the append, which may move the array's storage.
    KtDbCellContent &content = cell->m_contents[index];
    (void)content.m_value.set(text ? text : L"");
    content.m_contentType = KtDb::kCellContentTypeValue;
    return Tavo::eOk;
}

bool KtDbLinkedTableDataImp::hasFormula(int, int, int) const
{
    return false;
}

KtString KtDbLinkedTableDataImp::getFormula(int, int, int) const
{
    return KtString();
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setFormula(int, int, int, const wchar_t *)
{
    (void)assertWriteEnabled(true, true);
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::evaluateFormula()
{
    return Tavo::eNotImplementedYet;
}

// ---- fields ----------------------------------------------------------------------------------

KtDbObjectId KtDbLinkedTableDataImp::getFieldId(int row, int col) const
{
    return getFieldId(row, col, 0);
}

KtDbObjectId KtDbLinkedTableDataImp::getFieldId(int row, int col, int index) const
{
    assertReadEnabled();
    const KtDbCellContent *content =
            cellsContent<const KtDbLinkedTableDataImp, const KtDbCellContent>(*this, row, col,
                                                                              index);
    return content ? content->m_objectId : KtDbObjectId();
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setFieldId(int row, int col, const KtDbObjectId &fieldId)
{
    return setFieldId(row, col, 0, fieldId);
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setFieldId(int row, int col, int index,
                                                     const KtDbObjectId &fieldId)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellContent *content =
            cellsContent<KtDbLinkedTableDataImp, KtDbCellContent>(*this, row, col, index);
    if (!content)
        return Tavo::eInvalidInput;
    // Type and id are set together, since getField accepts a content by its type and then opens
    // the id. The id is stored without being opened, so an object of another class shows up as a
    // failed open in getField.
    content->m_contentType = KtDb::kCellContentTypeField;
    content->m_objectId = fieldId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::getField(int row, int col, int index, KtDbField *&field,
                                                   KtDb::OpenMode mode) const
{
    field = nullptr;
    assertReadEnabled();
    const KtDbCellContent *content =
            cellsContent<const KtDbLinkedTableDataImp, const KtDbCellContent>(*this, row, col,
                                                                              index);
    // The type is tested before the id because m_objectId also holds the block record's id in a
    // block content.
    if (!content || content->m_contentType != KtDb::kCellContentTypeField
        || content->m_objectId.isNull())
        return Tavo::eInvalidInput;
    // As with getDataLink, a successful open hands the open object to the caller, who must close
    // it.
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = cellsOpenAs(object, content->m_objectId, mode, KtDbField::desc());
    if (es == Tavo::eOk)
        field = KtDbField::cast(object);
    return es;
}

// ---- blocks and attribute values -------------------------------------------------------------

KtDbObjectId KtDbLinkedTableDataImp::getBlockTableRecordId(int row, int col) const
{
    return getBlockTableRecordId(row, col, 0);
}

KtDbObjectId KtDbLinkedTableDataImp::getBlockTableRecordId(int row, int col, int index) const
{
    assertReadEnabled();
    const KtDbCellContent *content =
            cellsContent<const KtDbLinkedTableDataImp, const KtDbCellContent>(*this, row, col,
                                                                              index);
    // The type decides whether m_objectId names a block; for a field content the same member holds
    // the field's id.
    if (!content || content->m_contentType != KtDb::kCellContentTypeBlock)
        return KtDbObjectId();
    return content->m_objectId;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setBlockTableRecordId(int row, int col,
                                                                const KtDbObjectId &blockId)
{
    const KtDbCellData *cell = getCell(row, col);
    // With this branch a null id gives eInvalidInput in every case, since the indexed form itself
    // refuses a missing cell or an empty one.
    if (cell && !cell->m_contents.isEmpty() && blockId.isNull()) {
        // The content is changed all the same; only the answer differs from the indexed form.
        (void)setBlockTableRecordId(row, col, 0, blockId);
        return Tavo::eInvalidInput;
    }
    return setBlockTableRecordId(row, col, 0, blockId);
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setBlockTableRecordId(int row, int col, int index,
                                                                const KtDbObjectId &blockId)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellContent *content =
            cellsContent<KtDbLinkedTableDataImp, KtDbCellContent>(*this, row, col, index);
    if (!content)
        return Tavo::eInvalidInput;
    content->m_contentType = KtDb::kCellContentTypeBlock;
    content->m_objectId = blockId;
    // The flags are assigned and not added to, so earlier overrides of data type and data format
    // are dropped. After this, dataFormat can take its answer from the table style again.
    content->m_format.m_propertyOverrideFlags = kCellsContentFlagScale;
    if (blockId.isNull())
        return Tavo::eOk;

    KtDbObject *object = nullptr;
    // The block id is already stored at this point. Failing to read the block's attribute
    // definitions costs the attribute entries and not the call, hence eOk on each of the early
    // returns below.
    if (cellsOpenAs(object, blockId, KtDb::kForRead, KtDbBlockTableRecord::desc()) != Tavo::eOk)
        return Tavo::eOk;
    CellsCloser closeRecord{object};
    auto *record = KtDbBlockTableRecord::cast(object);
    if (!record->hasAttributeDefinitions())
        return Tavo::eOk;
    KtDbBlockTableRecordIterator *raw = nullptr;
    if (record->newIterator(raw) != Tavo::eOk || !raw)
        return Tavo::eOk;
    // Takes over the iterator, which would otherwise leak on leaving the method. It is declared
    // after closeRecord and therefore destroyed before the record is closed.
    std::unique_ptr<KtDbBlockTableRecordIterator> iterator(raw);
    int sequence = 0;
    for (iterator->start(true, true); !iterator->done(); iterator->step(true, true)) {
        KtDbEntity *entity = nullptr;
        if (iterator->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        // One closer for each turn of the loop: the entity is closed at the end of the turn and
        // also when it is skipped below.
        CellsCloser closeEntity{entity};
        const auto *definition = KtDbAttributeDefinition::cast(entity);
        // A constant attribute has the same text in each use of the block, so no entry for a value
        // is kept for it.
        if (!definition || definition->isConstant())
            continue;
        KtDbAttrContent attribute;
        attribute.m_attDefId = entity->objectId();
        // Counted after the tests above, so the numbers start at 1 and have no gaps. For a
        // variable, a constant and another variable definition, the two entries get 1 and 2.
        attribute.m_sequence = ++sequence;
        content->m_attributes.append(attribute);
    }
    return Tavo::eOk;
}

KtString KtDbLinkedTableDataImp::getBlockAttributeValue(int row, int col,
                                                        const KtDbObjectId &attdefId) const
{
    return getBlockAttributeValue(row, col, 0, attdefId);
}

KtString KtDbLinkedTableDataImp::getBlockAttributeValue(int row, int col, int index,
                                                        const KtDbObjectId &attdefId) const
{
    assertReadEnabled();
    const KtDbCellContent *content =
            cellsContent<const KtDbLinkedTableDataImp, const KtDbCellContent>(*this, row, col,
                                                                              index);
    if (!content || content->m_contentType != KtDb::kCellContentTypeBlock)
        return KtString();
    for (const KtDbAttrContent &attribute : content->m_attributes) {
        // The first entry with this id wins. An unknown definition gives an empty string, just
        // like an attribute that has no text.
        if (attribute.m_attDefId == attdefId)
            return attribute.m_value;
    }
    return KtString();
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setBlockAttributeValue(int row, int col,
                                                                 const KtDbObjectId &attdefId,
                                                                 const wchar_t *value)
{
    return setBlockAttributeValue(row, col, 0, attdefId, value);
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setBlockAttributeValue(int row, int col, int index,
                                                                 const KtDbObjectId &attdefId,
                                                                 const wchar_t *value)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellContent *content =
            cellsContent<KtDbLinkedTableDataImp, KtDbCellContent>(*this, row, col, index);
    if (!content || content->m_contentType != KtDb::kCellContentTypeBlock)
        return Tavo::eInvalidInput;
    for (KtDbAttrContent &attribute : content->m_attributes) {
        // An entry must already exist for the definition; setBlockTableRecordId creates them from
        // the block. An id without an entry adds nothing and is still answered with eOk.
        if (attribute.m_attDefId == attdefId) {
            attribute.m_value = value ? value : L"";
            break;
        }
    }
    return Tavo::eOk;
}

// ---- format records, cell styles and grid lines ----------------------------------------------

const KtDbCellStyle *KtDbLinkedTableDataImp::getStyleData(int row, int col, int index) const
{
    // This test has to come first, as the next one would take the pair for a column. The chain
    // runs from table to column, row, content and cell, with -1 as the mark for the wider scope.
    if (row == -1 && col == -1)
        return &m_tableFormat;
    if (row == -1) {
        const KtDbColumnData *column = col < columns() ? getColumnData(col) : nullptr;
        return column ? &column->m_format : nullptr;
    }
    if (col == -1) {
        const KtDbRowData *data = getRow(row);
        return data ? &data->m_format : nullptr;
    }
    const KtDbCellData *cell = getCell(row, col);
    if (!cell)
        return nullptr;
    // An index of a present content selects that content's format. Any other index, by custom -1,
    // gives the format of the cell itself, so an index past the end does not return null.
    if (index >= 0 && index < cell->m_contents.length())
        return &cell->m_contents[index].m_format;
    return &cell->m_format;
}

KtDbCellStyle *KtDbLinkedTableDataImp::getStyleData(int row, int col, int index)
{
    return const_cast<KtDbCellStyle *>(
            static_cast<const KtDbLinkedTableDataImp *>(this)->getStyleData(row, col, index));
}

KtString KtDbLinkedTableDataImp::cellStyle(int row, int col) const
{
    if (m_tableStyleId.isNull())
        return KtString();
    int id = 0;
    if (row == -1) {
        const KtDbColumnData *column = col < columns() ? getColumnData(col) : nullptr;
        id = column ? column->m_cellStyleId : 0;
    } else if (col == -1) {
        const KtDbRowData *data = getRow(row);
        id = data ? data->m_cellStyleId : 0;
    } else if (const KtDbCellData *cell = getCell(row, col)) {
        // A style id of 0 on a cell means that it follows its row. The recursion ends after one
        // step, because column -1 leads into the row branch above. It also runs before the style
        // is opened, so this method does not hold the style open twice.
        if (cell->m_cellStyleId == 0)
            return cellStyle(row, -1);
        id = cell->m_cellStyleId;
    }
    KtDbObject *object = nullptr;
    if (cellsOpenAs(object, m_tableStyleId, KtDb::kForRead, KtDbTableStyle::desc()) != Tavo::eOk)
        return KtString();
    CellsCloser closer{object};
    return KtDbTableStyle::cast(object)->cellStyleName(id);
}

void KtDbLinkedTableDataImp::setCellStyle(int row, int col, const wchar_t *name)
{
    if (m_tableStyleId.isNull())
        return;
    KtDbObject *object = nullptr;
    if (cellsOpenAs(object, m_tableStyleId, KtDb::kForRead, KtDbTableStyle::desc()) != Tavo::eOk)
        return;
    CellsCloser closer{object};
    const KtDbTableStyle *style = KtDbTableStyle::cast(object);
    // The names live in the table style and the table keeps their ids, so the style is opened for
    // read although this call changes the table. Without a table style, or if it cannot be opened,
    // the call does nothing and reports nothing.
    const int id = style->cellStyleId(name ? name : L"");
    if (row == -1) {
        if (KtDbColumnData *column = col < columns() ? getColumnData(col) : nullptr)
            column->m_cellStyleId = id;
    } else if (col == -1) {
        if (KtDbRowData *data = getRow(row))
            data->m_cellStyleId = id != 0 ? id : style->cellStyleId(L"_DATA");
    } else if (KtDbCellData *cell = getCell(row, col)) {
        cell->m_cellStyleId = id;
    }
}

const KtDbTableGridLine *KtDbLinkedTableDataImp::getGridLine(int row, int col, int lineType) const
{
    // Index -1 asks for the format of the cell itself and not for that of a content. Rows, columns
    // and the whole table work too, through the -1 positions of getStyleData.
    const KtDbCellStyle *format = getStyleData(row, col, -1);
    return format ? format->getGridLine(lineType) : nullptr;
}

KtDbTableGridLine *KtDbLinkedTableDataImp::getGridLine(int row, int col, int lineType)
{
    return const_cast<KtDbTableGridLine *>(
            static_cast<const KtDbLinkedTableDataImp *>(this)->getGridLine(row, col, lineType));
}

// Finds the same border as seen from the neighbouring cell. Types 1 and 4 are partners across
// rows, 8 and 32 across columns: type 4 of cell (2, 3) is type 1 of cell (3, 3), and type 8 of (2,
// 3) is type 32 of (2, 2).
KtDbTableGridLine *KtDbLinkedTableDataImp::getAdjoiningLine(int &row, int &col, int lineType)
{
    if (row < 0 || col < 0)
        return nullptr;
    int r = row;
    int c = col;
    int seen = 0;
    switch (lineType) {
    case 1:
        r = row - 1;
        seen = 4;
        break;
    case 4:
        r = row + 1;
        seen = 1;
        break;
    case 8:
        c = col - 1;
        seen = 32;
        break;
    case 32:
        c = col + 1;
        seen = 8;
        break;
    default:
        return nullptr;
    }
    // The lower bound matters as much as the upper one. Type 1 in row 0 gives r = -1, which
    // getGridLine would take for a column's format and not for a cell.
    if (r < 0 || r >= rows() || c < 0 || c >= columns())
        return nullptr;
    KtDbTableGridLine *line = getGridLine(r, c, seen);
    // The position moves to the neighbour together with a found line. On null it still names the
    // caller's own cell.
    if (line) {
        row = r;
        col = c;
    }
    return line;
}
