// A table closing, reacting to its table style, auditing and listing itself, and the content operations it offers.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbListOutput.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyle.h"
#include "PvException.h"
#include "TavoMemory.h"

namespace {

// Bits of the table flag word that the closing and the style reactor keep.
constexpr std::uint16_t kCloseFlagStyleDowngrade = 0x08;
constexpr std::uint16_t kCloseFlagTopToBottom = 0x10;
constexpr std::uint16_t kCloseFlagTitleSuppressed = 0x20;
// The style reports a change of what its tables show.
constexpr std::uint32_t kCloseStyleChanged = 0x08;
// Clone flags: the block came with the table, and the one cleared with it at every close.
constexpr std::uint8_t kCloseClonePending = 0x02;
constexpr std::uint8_t kCloseCloneBlock = 0x04;

// The flow-direction override holds a number or a flag; zero in any of its forms.
bool closeVariantIsZero(const KtTableVariant &value)
{
    switch (value.varType()) {
    case KtVariant::kBool:
        return !value.getBool();
    case KtVariant::kInt8:
        return value.getInt8() == 0;
    case KtVariant::kInt16:
        return value.getInt16() == 0;
    case KtVariant::kInt32:
        return value.getInt32() == 0;
    case KtVariant::kInt64:
        return value.getInt64() == 0;
    case KtVariant::kDouble:
        return value.getDouble() == 0.0;
    default:
        return false;
    }
}

// The id the table follows: the content's, else the one the legacy model was read with.
KtDbObjectId closeFollowedStyle(const KtDbObjectId &contentStyle, const KtDbObjectId &legacy)
{
    return contentStyle.isNull() ? legacy : contentStyle;
}

// A block that another entity draws (the source of a copy) or that is gone is not the table's
// own; one nobody else draws is the block the new table built for itself.
bool closeBlockIsForeign(const KtDbObjectId &recordId, const KtDbObjectId &self)
{
    if (recordId.isNull())
        return false;
    KtDbBlockTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(recordId, record, KtDb::kForRead) != Tavo::eOk)
        return true;
    KtDbObjectIdArray references;
    (void)record->getBlockReferenceIds(references);
    (void)record->close();
    for (int i = 0; i < references.length(); ++i)
        if (references[i] != self)
            return true;
    return false;
}

} // namespace

// ---- flags and the legacy cells ---------------------------------------------------------------

void KtDbTableImp::setTableFlagBit(std::uint16_t bits, bool set)
{
    if (set)
        m_stateBits |= bits;
    else
        m_stateBits &= static_cast<std::uint16_t>(~bits);
}

void KtDbTableImp::setCloneFlagBit(std::uint8_t bits, bool set)
{
    if (set)
        m_cloneFlags |= bits;
    else
        m_cloneFlags &= static_cast<std::uint8_t>(~bits);
}

bool KtDbTableImp::isCellNotEmpty(const KtTableCell *cell)
{
    if (!cell)
        return false;
    switch (cell->m_cellType) {
    case KtDb::kBlockCell:
        return !cell->m_objectId.isNull();
    case KtDb::kTextCell: {
        if (!cell->m_objectId.isNull())
            return true;
        const wchar_t *text = cell->m_value.format();
        return text && *text;
    }
    default:
        return false;
    }
}

bool KtDbTableImp::isRowEmpty(int row) const
{
    if (row < 0 || row >= m_legacyCells.length())
        return true;
    const KtArray<KtTableCell> &cells = m_legacyCells[row];
    const int columns = numColumns();
    for (int column = 0; column < columns && column < cells.length(); ++column)
        if (isCellNotEmpty(&cells[column]))
            return false;
    return true;
}

// ---- closing ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::subClose()
{
    Tavo::ErrorStatus result = Tavo::eOk;
    KtDbDatabase *db = database();
    const auto finish = [&]() {
        setCloneFlagBit(kCloseClonePending | kCloseCloneBlock, false);
        const Tavo::ErrorStatus base = KtDbBlockReferenceImp::subClose();
        return result != Tavo::eOk ? result : base;
    };
    if ((db && KtDbSystemInternals::isDatabaseLoading(db)) || isUndoing())
        return finish();

    const KtDbObjectId self = objectId();
    if (isErased()) {
        KtDbTableStyle *style = nullptr;
        if (isEraseStatusToggled()
            && ktdbOpenObjectAs(closeFollowedStyle(tableStyle(), m_tableStyleId), style,
                                KtDb::kForWrite)
                       == Tavo::eOk) {
            (void)style->removePersistentReactor(self);
            (void)style->close();
        }
        return finish();
    }
    if (isNotifyEnabled())
        return KtDbBlockReferenceImp::subClose();

    const bool isNew = isNewObject();
    if (isNew) {
        // A copy points at its source's block; it builds its own unless the block was cloned
        // with it. A block the table built during this open is kept: dropped, it would stay
        // behind unused and the table would show nothing until its next change.
        if (!(m_cloneFlags & kCloseCloneBlock) && closeBlockIsForeign(blockTableRecord(), self))
            (void)setBlockTableRecord(KtDbObjectId());
        if (tableStyle().isNull() && db) {
            m_tableStyleId = db->tablestyle();
            (void)setContentTableStyle(m_content, m_tableStyleId);
        }
    }
    const KtDbObjectId styleId = closeFollowedStyle(tableStyle(), m_tableStyleId);
    if ((isNew || isEraseStatusToggled()) && !isWblockCloned() && !self.isNull()) {
        KtDbTableStyle *style = nullptr;
        if (ktdbOpenObjectAs(styleId, style, KtDb::kForWrite) == Tavo::eOk) {
            style->addPersistentReactor(self);
            (void)style->close();
        }
    }

    KtDbTableStyle *style = nullptr;
    if (ktdbOpenObjectAs(styleId, style, KtDb::kForRead) != Tavo::eOk)
        return finish();
    (void)style->close();

    // A change that asks for a new block has changed the graphics, also where the write
    // assertion did not mark them (a database that records no undo).
    if (isWriteEnabled() && isRecomputeTableBlock())
        recordGraphicsModified(true);
    if (isModifiedGraphics() && !isRegenerateTableSuppressed() && isWriteEnabled()) {
        setFromContent(m_content, false);
        result = recomputeTableBlock(false);
        return finish();
    }
    // A block rebuilt before the close took the change with it: the sizes DXF and the older
    // DWG formats file still follow the content.
    if (!isRegenerateTableSuppressed() && isWriteEnabled() && isLegacyModelBehindContent())
        setFromContent(m_content, false);
    // Lifted without the setter's write assertion: a table closed after a read is not changed.
    m_layoutByte = 0;
    return finish();
}

// ---- following the table style ----------------------------------------------------------------

void KtDbTableImp::objectClosed(KtDbObjectId id)
{
    const KtDbObjectId styleId = closeFollowedStyle(tableStyle(), m_tableStyleId);
    if (isErased() || styleId.isNull() || id != styleId)
        return;
    KtDbTableStyle *style = nullptr;
    if (ktdbOpenObjectAs(id, style, KtDb::kForRead) != Tavo::eOk)
        return;
    const bool changed = (style->bitFlags() & kCloseStyleChanged) != 0;
    (void)style->close();
    if (!changed)
        return;

    bool wasWritable = false;
    if (upgradeFromNotify(wasWritable) != Tavo::eOk)
        return;
    // Set again, the flow direction is an override only where it differs from the new style.
    (void)setFlowDirection(flowDirection());
    KtTableVariant flow;
    setTableFlagBit(kCloseFlagTopToBottom, getValue(3, flow) && closeVariantIsZero(flow));

    const bool titleSuppressed = isTitleSuppressed();
    const int columns = numColumns();
    const bool applied = (m_stateBits & kCloseFlagTitleSuppressed) != 0;
    if (!applied && titleSuppressed)
        (void)unmergeCells(0, 0, 0, columns - 1);
    else if (applied && !titleSuppressed && isRowEmpty(0))
        (void)mergeCells(0, 0, 0, columns - 1);
    setTableFlagBit(kCloseFlagTitleSuppressed, titleSuppressed);

    (void)recomputeTableBlock(true);
    setTableFlagBit(kCloseFlagStyleDowngrade, true);
    (void)downgradeToNotify(wasWritable);
    setTableFlagBit(kCloseFlagStyleDowngrade, false);
}

void KtDbTableImp::erased(const KtDbObject *, bool) {}

void KtDbTableImp::subCloseNewTable(KtDbTable *table)
{
    if (!table)
        return;
    const int rows = table->numRows();
    const int columns = table->numColumns();
    if (rows < 1 || columns < 1)
        return;
    bool merged = false;
    bool filled = false;
    for (int column = 0; column < columns; ++column) {
        merged = merged || table->isMergedCell(0, column);
        // The content reports a cell it does not know by throwing; such a cell holds nothing.
        if (column >= 1 && !filled) {
            try {
                filled = table->numContents(0, column) != 0;
            } catch (...) {
            }
        }
    }
    if (!merged && !filled)
        (void)table->mergeCells(0, 0, 0, columns - 1);
    (void)table->setCellStyle(0, -1, L"_TITLE");
    if (rows >= 2) {
        (void)table->setCellStyle(1, -1, L"_HEADER");
        for (int row = 2; row < rows; ++row)
            (void)table->setCellStyle(row, -1, L"_DATA");
    }
}

// ---- audit, listing and the class id --------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus first = KtDbBlockReferenceImp::audit(auditInfo);
    if (first == Tavo::eUnrecoverableErrors || !auditInfo)
        return first;
    const KtDbObjectId styleId = tableStyle();
    KtDbTableStyle *style = nullptr;
    if (ktdbOpenObjectAs(styleId, style, KtDb::kForRead) == Tavo::eOk) {
        (void)style->close();
        return first;
    }
    const KtString value =
            ktdbFormatErrMessage(L"Table Style (%ls)", ktdbGetObjectHNameI(styleId).kwszPtr());
    auditInfo->printError(facade(), value.kwszPtr(), L"Invalid", L"Set to Default");
    auditInfo->errorsFound(1);
    if (!auditInfo->fixErrors())
        return Tavo::eLeftErrorsUnfixed;

    // The fix counts only once it is made: a table that cannot be written keeps its style.
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eLeftErrorsUnfixed;
    {
        const KtDbAuditRepairAccess access(facade());
        if (!access.writable())
            return Tavo::eLeftErrorsUnfixed;
        m_tableStyleId = db->tablestyle();
        (void)setContentTableStyle(m_content, m_tableStyleId);
        recordGraphicsModified(true);
    }
    auditInfo->errorsFixed(1);
    return first >= Tavo::eFixedAllErrors ? first : Tavo::eFixedAllErrors;
}

void KtDbTableImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    list_printfPoint3d(position(), 11696);
    list_printfPoint3d(KtGePoint3d::kOrigin + normal(), 11697);
    list_printfPoint3d(KtGePoint3d::kOrigin + m_direction, 11698);
    list_printfInt(numColumns(), 11699);
    list_printfInt(numRows(), 11700);
    KtDbTableStyle *style = nullptr;
    if (ktdbOpenObjectAs(tableStyle(), style, KtDb::kForRead) != Tavo::eOk)
        return;
    wchar_t *name = nullptr;
    bool named = false;
    // A style outside a dictionary has no name to print; its name lookup throws.
    try {
        named = style->getName(name) == Tavo::eOk && name && *name;
    } catch (...) {
        named = false;
    }
    (void)style->close();
    if (named)
        list_printfStr(name, 11701);
    void *buffer = name;
    ktutDelBuffer(buffer);
}

// ---- the content interface --------------------------------------------------------------------

// Writers assert write access with undo recording before they touch the content.
#define PV_TABLE_CLOSE_WRITE()                                                                     \
    do {                                                                                           \
        const Tavo::ErrorStatus writeStatus = assertWriteEnabled(true, true);                      \
        if (writeStatus != Tavo::eOk)                                                              \
            return writeStatus;                                                                    \
    } while (false)

// A reader or writer handed to the content unchanged; missing answers without content.
#define PV_TABLE_CLOSE_READ_CONTENT(missing, call)                                                 \
    do {                                                                                           \
        assertReadEnabled();                                                                       \
        return m_content ? m_content->call : (missing);                                            \
    } while (false)

#define PV_TABLE_CLOSE_WRITE_CONTENT(missing, call)                                                \
    do {                                                                                           \
        PV_TABLE_CLOSE_WRITE();                                                                    \
        return m_content ? m_content->call : (missing);                                            \
    } while (false)

Tavo::ErrorStatus KtDbTableImp::setSize(int rows, int columns)
{
    if (rows == 0 || columns == 0)
        return Tavo::eInvalidInput;
    PV_TABLE_CLOSE_WRITE();
    m_legacyRows = rows;
    m_legacyColumns = columns;
    return m_content ? m_content->setSize(rows, columns) : Tavo::eNullObjectPointer;
}

bool KtDbTableImp::canInsert(int index, bool row) const
{
    PV_TABLE_CLOSE_READ_CONTENT(false, canInsert(index, row));
}

Tavo::ErrorStatus KtDbTableImp::insertRowsAndInherit(int index, int inheritFrom, int count)
{
    PV_TABLE_CLOSE_WRITE();
    if (!m_content)
        return Tavo::eNullObjectPointer;
    (void)m_content->insertRowAndInherit(index, inheritFrom, count);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::insertColumnsAndInherit(int index, int inheritFrom, int count)
{
    PV_TABLE_CLOSE_WRITE();
    if (!m_content)
        return Tavo::eNullObjectPointer;
    (void)m_content->insertColumnAndInherit(index, inheritFrom, count);
    return Tavo::eOk;
}

bool KtDbTableImp::canDelete(int index, int count, bool row) const
{
    PV_TABLE_CLOSE_READ_CONTENT(false, canDelete(index, count, row));
}

bool KtDbTableImp::isEmpty(int row, int column) const
{
    assertReadEnabled();
    if (!m_content)
        return false;
    const int contents = m_content->numContents(row, column);
    for (int index = 0; index < contents; ++index) {
        switch (m_content->contentType(row, column, index)) {
        case KtDb::kCellContentTypeBlock:
            if (!m_content->getBlockTableRecordId(row, column, index).isNull())
                return false;
            break;
        case KtDb::kCellContentTypeField:
            if (!m_content->getFieldId(row, column, index).isNull())
                return false;
            break;
        case KtDb::kCellContentTypeValue:
            if (!m_content->getText(row, column, index).isEmpty())
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

KtCellRange KtDbTableImp::getMergeRange(int row, int column) const
{
    assertReadEnabled();
    if (!m_content)
        throw PvErrorStatus(Tavo::eNullObjectPointer);
    return m_content->getMergeRange(row, column);
}

KtDbTableIterator *KtDbTableImp::getIterator() const
{
    return nullptr;
}

KtDbTableIterator *KtDbTableImp::getIterator(const KtCellRange *, int) const
{
    return nullptr;
}

bool KtDbTableImp::isContentEditable(int row, int column) const
{
    return m_content ? m_content->isContentEditable(row, column) : false;
}

bool KtDbTableImp::isFormatEditable(int row, int column) const
{
    return m_content ? m_content->isFormatEditable(row, column) : false;
}

KtDb::CellState KtDbTableImp::cellState(int row, int column) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtDb::kCellStateNone, cellState(row, column));
}

Tavo::ErrorStatus KtDbTableImp::setCellState(int row, int column, KtDb::CellState state)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, setCellState(row, column, state));
}

int KtDbTableImp::createContent(int row, int column, int index)
{
    // The content answers the index it made; a refusal is the same negative status here.
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    return m_content ? m_content->createContent(row, column, index) : Tavo::eNullObjectPointer;
}

Tavo::ErrorStatus KtDbTableImp::moveContent(int row, int column, int fromIndex, int toIndex)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer,
                                 moveContent(row, column, fromIndex, toIndex));
}

Tavo::ErrorStatus KtDbTableImp::deleteContent(int row, int column)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, deleteContent(row, column));
}

Tavo::ErrorStatus KtDbTableImp::deleteContent(int row, int column, int index)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, deleteContent(row, column, index));
}

Tavo::ErrorStatus KtDbTableImp::deleteContent(const KtCellRange &range)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, deleteContent(range));
}

KtDb::CellContentType KtDbTableImp::contentType(int row, int column) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtDb::kCellContentTypeUnknown, contentType(row, column));
}

KtDb::CellContentType KtDbTableImp::contentType(int row, int column, int index) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtDb::kCellContentTypeUnknown, contentType(row, column, index));
}

KtString KtDbTableImp::dataFormat(int row, int column) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtString(), dataFormat(row, column));
}

KtString KtDbTableImp::dataFormat(int row, int column, int index) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtString(), dataFormat(row, column, index));
}

Tavo::ErrorStatus KtDbTableImp::setDataFormat(int row, int column, const wchar_t *format)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, setDataFormat(row, column, format));
}

Tavo::ErrorStatus KtDbTableImp::setDataFormat(int row, int column, int index, const wchar_t *format)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer,
                                 setDataFormat(row, column, index, format));
}

bool KtDbTableImp::hasFormula(int row, int column, int index) const
{
    PV_TABLE_CLOSE_READ_CONTENT(false, hasFormula(row, column, index));
}

KtString KtDbTableImp::getFormula(int row, int column, int index) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtString(), getFormula(row, column, index));
}

Tavo::ErrorStatus KtDbTableImp::setFormula(int row, int column, int index, const wchar_t *formula)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, setFormula(row, column, index, formula));
}

int KtDbTableImp::getCustomData(int row, int column) const
{
    PV_TABLE_CLOSE_READ_CONTENT(0, getCustomData(row, column));
}

Tavo::ErrorStatus KtDbTableImp::getCustomData(int row, int column, const wchar_t *key,
                                              KtValue *value) const
{
    PV_TABLE_CLOSE_READ_CONTENT(Tavo::eNullEntityPointer, getCustomData(row, column, key, value));
}

Tavo::ErrorStatus KtDbTableImp::setCustomData(int row, int column, int data)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullEntityPointer, setCustomData(row, column, data));
}

Tavo::ErrorStatus KtDbTableImp::setCustomData(int row, int column, const wchar_t *key,
                                              const KtValue *value)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullEntityPointer, setCustomData(row, column, key, value));
}

const wchar_t *KtDbTableImp::cellStyle(int row, int column) const
{
    PV_TABLE_CLOSE_READ_CONTENT(L"", cellStyle(row, column));
}

Tavo::ErrorStatus KtDbTableImp::setCellStyle(int row, int column, const wchar_t *name)
{
    if (!name)
        return Tavo::eInvalidInput;
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, setCellStyle(row, column, name));
}

Tavo::ErrorStatus KtDbTableImp::setMargin(int row, int column, KtDb::CellMargin margins,
                                          double value)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, setMargin(row, column, margins, value));
}

double KtDbTableImp::rotation(int row, int column, int index) const
{
    PV_TABLE_CLOSE_READ_CONTENT(0.0, rotation(row, column, index));
}

Tavo::ErrorStatus KtDbTableImp::setRotation(int row, int column, int index, double angle)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, setRotation(row, column, index, angle));
}

double KtDbTableImp::scale(int row, int column, int index) const
{
    PV_TABLE_CLOSE_READ_CONTENT(1.0, scale(row, column, index));
}

Tavo::ErrorStatus KtDbTableImp::setScale(int row, int column, int index, double scale)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, setScale(row, column, index, scale));
}

KtDb::CellContentLayout KtDbTableImp::contentLayout(int row, int column) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtDb::kCellContentLayoutFlow, contentLayout(row, column));
}

Tavo::ErrorStatus KtDbTableImp::setContentLayout(int row, int column,
                                                 KtDb::CellContentLayout layout)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, setContentLayout(row, column, layout));
}

bool KtDbTableImp::isMergeAllEnabled(int row, int column) const
{
    PV_TABLE_CLOSE_READ_CONTENT(false, isMergeAllEnabled(row, column));
}

Tavo::ErrorStatus KtDbTableImp::enableMergeAll(int row, int column, bool enable)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, enableMergeAll(row, column, enable));
}

KtDb::CellProperty KtDbTableImp::getOverride(int row, int column, int index) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtDb::kCellPropInvalid, getOverride(row, column, index));
}

KtDb::GridProperty KtDbTableImp::getOverride(int row, int column, KtDb::GridLineType lineType) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtDb::kGridPropInvalid, getOverride(row, column, lineType));
}

Tavo::ErrorStatus KtDbTableImp::setOverride(int row, int column, int index,
                                            KtDb::CellProperty property)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer,
                                 setOverride(row, column, index, property));
}

Tavo::ErrorStatus KtDbTableImp::setOverride(int row, int column, KtDb::GridLineType lineType,
                                            KtDb::GridProperty property)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer,
                                 setOverride(row, column, lineType, property));
}

Tavo::ErrorStatus KtDbTableImp::removeAllOverrides(int row, int column)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, removeAllOverrides(row, column));
}

KtDb::GridLineStyle KtDbTableImp::gridLineStyle(int row, int column,
                                                KtDb::GridLineType lineType) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtDb::kGridLineStyleSingle, gridLineStyle(row, column, lineType));
}

Tavo::ErrorStatus KtDbTableImp::setGridLineStyle(int row, int column, KtDb::GridLineType lineTypes,
                                                 KtDb::GridLineStyle style)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer,
                                 setGridLineStyle(row, column, lineTypes, style));
}

KtDbObjectId KtDbTableImp::gridLinetype(int row, int column, KtDb::GridLineType lineType) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtDbObjectId(), gridLinetype(row, column, lineType));
}

Tavo::ErrorStatus KtDbTableImp::setGridLinetype(int row, int column, KtDb::GridLineType lineTypes,
                                                const KtDbObjectId &linetypeId)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer,
                                 setGridLinetype(row, column, lineTypes, linetypeId));
}

double KtDbTableImp::gridDoubleLineSpacing(int row, int column, KtDb::GridLineType lineType) const
{
    PV_TABLE_CLOSE_READ_CONTENT(0.0, gridDoubleLineSpacing(row, column, lineType));
}

Tavo::ErrorStatus KtDbTableImp::setGridDoubleLineSpacing(int row, int column,
                                                         KtDb::GridLineType lineTypes,
                                                         double spacing)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer,
                                 setGridDoubleLineSpacing(row, column, lineTypes, spacing));
}

Tavo::ErrorStatus KtDbTableImp::getGridProperty(int row, int column, KtDb::GridLineType lineType,
                                                KtGridProperty &property) const
{
    PV_TABLE_CLOSE_READ_CONTENT(Tavo::eNullObjectPointer,
                                getGridProperty(row, column, lineType, property));
}

Tavo::ErrorStatus KtDbTableImp::setGridProperty(int row, int column, KtDb::GridLineType lineTypes,
                                                const KtGridProperty &property)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer,
                                 setGridProperty(row, column, lineTypes, property));
}

Tavo::ErrorStatus KtDbTableImp::setGridProperty(const KtCellRange &range,
                                                KtDb::GridLineType lineTypes,
                                                const KtGridProperty &property)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer,
                                 setGridProperty(range, lineTypes, property));
}

bool KtDbTableImp::isLinked(int row, int column) const
{
    PV_TABLE_CLOSE_READ_CONTENT(false, isLinked(row, column));
}

KtDbObjectId KtDbTableImp::getDataLink(int row, int column) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtDbObjectId(), getDataLink(row, column));
}

Tavo::ErrorStatus KtDbTableImp::getDataLink(int row, int column, KtDbDataLink *&dataLink,
                                            KtDb::OpenMode mode) const
{
    PV_TABLE_CLOSE_READ_CONTENT(Tavo::eNotImplementedYet, getDataLink(row, column, dataLink, mode));
}

int KtDbTableImp::getDataLink(const KtCellRange *range, KtArray<KtDbObjectId> &dataLinkIds) const
{
    PV_TABLE_CLOSE_READ_CONTENT(0, getDataLink(range, dataLinkIds));
}

Tavo::ErrorStatus KtDbTableImp::setDataLink(int row, int column, const KtDbObjectId &dataLinkId,
                                            bool update)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer,
                                 setDataLink(row, column, dataLinkId, update));
}

Tavo::ErrorStatus KtDbTableImp::setDataLink(const KtCellRange &range,
                                            const KtDbObjectId &dataLinkId, bool update)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, setDataLink(range, dataLinkId, update));
}

KtCellRange KtDbTableImp::getDataLinkRange(int row, int column) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtCellRange(), getDataLinkRange(row, column));
}

Tavo::ErrorStatus KtDbTableImp::removeDataLink(int row, int column)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, removeDataLink(row, column));
}

Tavo::ErrorStatus KtDbTableImp::removeDataLink()
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, removeDataLink());
}

Tavo::ErrorStatus KtDbTableImp::updateDataLink(int, int, KtDb::UpdateDirection, KtDb::UpdateOption)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbTableImp::updateDataLink(KtDb::UpdateDirection, KtDb::UpdateOption)
{
    return Tavo::eNotImplementedYet;
}

KtString KtDbTableImp::getColumnName(int column) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtString(), getColumnName(column));
}

Tavo::ErrorStatus KtDbTableImp::setColumnName(int column, const wchar_t *name)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, setColumnName(column, name));
}

KtString KtDbTableImp::getToolTip(int row, int column) const
{
    PV_TABLE_CLOSE_READ_CONTENT(KtString(), getToolTip(row, column));
}

Tavo::ErrorStatus KtDbTableImp::setToolTip(int row, int column, const wchar_t *text)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, setToolTip(row, column, text));
}

Tavo::ErrorStatus KtDbTableImp::copyFrom(const KtDbLinkedTableData *source, int option)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer, copyFrom(source, option));
}

Tavo::ErrorStatus KtDbTableImp::copyFrom(const KtDbLinkedTableData *source, int option,
                                         const KtCellRange &sourceRange,
                                         const KtCellRange &targetRange, KtCellRange *resultRange)
{
    PV_TABLE_CLOSE_WRITE_CONTENT(Tavo::eNullObjectPointer,
                                 copyFrom(source, option, sourceRange, targetRange, resultRange));
}

Tavo::ErrorStatus KtDbTableImp::copyFrom(const KtDbTable *source, int option,
                                         const KtCellRange &sourceRange,
                                         const KtCellRange &targetRange, KtCellRange *resultRange)
{
    PV_TABLE_CLOSE_WRITE();
    const KtDbTableImp *other = source ? of(source) : nullptr;
    if (!other)
        return Tavo::eInvalidInput;
    if (!m_content || !other->m_content)
        return Tavo::eNullObjectPointer;
    return m_content->copyFrom(other->m_content, option, sourceRange, targetRange, resultRange);
}

Tavo::ErrorStatus KtDbTableImp::fill(const KtCellRange &, const KtCellRange &, int)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::createTemplate(KtDbTableTemplate *&, int)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::getIndicatorSize(double &, double &) const
{
    assertReadEnabled();
    return Tavo::eOk;
}

#undef PV_TABLE_CLOSE_READ_CONTENT
#undef PV_TABLE_CLOSE_WRITE_CONTENT
#undef PV_TABLE_CLOSE_WRITE

// ---- the entity's forwarders ------------------------------------------------------------------

Tavo::ErrorStatus KtDbTable::setSize(int rows, int columns)
{
    return tableImp()->setSize(rows, columns);
}

bool KtDbTable::canInsert(int index, bool row) const
{
    return tableImp()->canInsert(index, row);
}

Tavo::ErrorStatus KtDbTable::insertRowsAndInherit(int index, int inheritFrom, int count)
{
    return tableImp()->insertRowsAndInherit(index, inheritFrom, count);
}

Tavo::ErrorStatus KtDbTable::insertColumnsAndInherit(int index, int inheritFrom, int count)
{
    return tableImp()->insertColumnsAndInherit(index, inheritFrom, count);
}

bool KtDbTable::canDelete(int index, int count, bool row) const
{
    return tableImp()->canDelete(index, count, row);
}

bool KtDbTable::isEmpty(int row, int column) const
{
    return tableImp()->isEmpty(row, column);
}

KtCellRange KtDbTable::getMergeRange(int row, int column) const
{
    return tableImp()->getMergeRange(row, column);
}

KtDbTableIterator *KtDbTable::getIterator() const
{
    return tableImp()->getIterator();
}

KtDbTableIterator *KtDbTable::getIterator(const KtCellRange *range, int option) const
{
    return tableImp()->getIterator(range, option);
}

bool KtDbTable::isContentEditable(int row, int column) const
{
    return tableImp()->isContentEditable(row, column);
}

bool KtDbTable::isFormatEditable(int row, int column) const
{
    return tableImp()->isFormatEditable(row, column);
}

KtDb::CellState KtDbTable::cellState(int row, int column) const
{
    return tableImp()->cellState(row, column);
}

Tavo::ErrorStatus KtDbTable::setCellState(int row, int column, KtDb::CellState state)
{
    return tableImp()->setCellState(row, column, state);
}

int KtDbTable::createContent(int row, int column, int index)
{
    return tableImp()->createContent(row, column, index);
}

Tavo::ErrorStatus KtDbTable::moveContent(int row, int column, int fromIndex, int toIndex)
{
    return tableImp()->moveContent(row, column, fromIndex, toIndex);
}

Tavo::ErrorStatus KtDbTable::deleteContent(int row, int column)
{
    return tableImp()->deleteContent(row, column);
}

Tavo::ErrorStatus KtDbTable::deleteContent(int row, int column, int index)
{
    return tableImp()->deleteContent(row, column, index);
}

Tavo::ErrorStatus KtDbTable::deleteContent(const KtCellRange &range)
{
    return tableImp()->deleteContent(range);
}

KtDb::CellContentType KtDbTable::contentType(int row, int column) const
{
    return tableImp()->contentType(row, column);
}

KtDb::CellContentType KtDbTable::contentType(int row, int column, int index) const
{
    return tableImp()->contentType(row, column, index);
}

KtString KtDbTable::dataFormat(int row, int column) const
{
    return tableImp()->dataFormat(row, column);
}

KtString KtDbTable::dataFormat(int row, int column, int index) const
{
    return tableImp()->dataFormat(row, column, index);
}

Tavo::ErrorStatus KtDbTable::setDataFormat(int row, int column, const wchar_t *format)
{
    return tableImp()->setDataFormat(row, column, format);
}

Tavo::ErrorStatus KtDbTable::setDataFormat(int row, int column, int index, const wchar_t *format)
{
    return tableImp()->setDataFormat(row, column, index, format);
}

bool KtDbTable::hasFormula(int row, int column, int index) const
{
    return tableImp()->hasFormula(row, column, index);
}

KtString KtDbTable::getFormula(int row, int column, int index) const
{
    return tableImp()->getFormula(row, column, index);
}

Tavo::ErrorStatus KtDbTable::setFormula(int row, int column, int index, const wchar_t *formula)
{
    return tableImp()->setFormula(row, column, index, formula);
}

int KtDbTable::getCustomData(int row, int column) const
{
    return tableImp()->getCustomData(row, column);
}

Tavo::ErrorStatus KtDbTable::getCustomData(int row, int column, const wchar_t *key,
                                           KtValue *value) const
{
    return tableImp()->getCustomData(row, column, key, value);
}

Tavo::ErrorStatus KtDbTable::setCustomData(int row, int column, int data)
{
    return tableImp()->setCustomData(row, column, data);
}

Tavo::ErrorStatus KtDbTable::setCustomData(int row, int column, const wchar_t *key,
                                           const KtValue *value)
{
    return tableImp()->setCustomData(row, column, key, value);
}

const wchar_t *KtDbTable::cellStyle(int row, int column) const
{
    return tableImp()->cellStyle(row, column);
}

Tavo::ErrorStatus KtDbTable::setCellStyle(int row, int column, const wchar_t *name)
{
    return tableImp()->setCellStyle(row, column, name);
}

Tavo::ErrorStatus KtDbTable::setMargin(int row, int column, KtDb::CellMargin margins, double value)
{
    return tableImp()->setMargin(row, column, margins, value);
}

double KtDbTable::rotation(int row, int column, int index) const
{
    return tableImp()->rotation(row, column, index);
}

Tavo::ErrorStatus KtDbTable::setRotation(int row, int column, int index, double angle)
{
    return tableImp()->setRotation(row, column, index, angle);
}

double KtDbTable::scale(int row, int column, int index) const
{
    return tableImp()->scale(row, column, index);
}

Tavo::ErrorStatus KtDbTable::setScale(int row, int column, int index, double scale)
{
    return tableImp()->setScale(row, column, index, scale);
}

KtDb::CellContentLayout KtDbTable::contentLayout(int row, int column) const
{
    return tableImp()->contentLayout(row, column);
}

Tavo::ErrorStatus KtDbTable::setContentLayout(int row, int column, KtDb::CellContentLayout layout)
{
    return tableImp()->setContentLayout(row, column, layout);
}

bool KtDbTable::isMergeAllEnabled(int row, int column) const
{
    return tableImp()->isMergeAllEnabled(row, column);
}

Tavo::ErrorStatus KtDbTable::enableMergeAll(int row, int column, bool enable)
{
    return tableImp()->enableMergeAll(row, column, enable);
}

KtDb::CellProperty KtDbTable::getOverride(int row, int column, int index) const
{
    return tableImp()->getOverride(row, column, index);
}

KtDb::GridProperty KtDbTable::getOverride(int row, int column, KtDb::GridLineType lineType) const
{
    return tableImp()->getOverride(row, column, lineType);
}

Tavo::ErrorStatus KtDbTable::setOverride(int row, int column, int index,
                                         KtDb::CellProperty property)
{
    return tableImp()->setOverride(row, column, index, property);
}

Tavo::ErrorStatus KtDbTable::setOverride(int row, int column, KtDb::GridLineType lineType,
                                         KtDb::GridProperty property)
{
    return tableImp()->setOverride(row, column, lineType, property);
}

Tavo::ErrorStatus KtDbTable::removeAllOverrides(int row, int column)
{
    return tableImp()->removeAllOverrides(row, column);
}

KtDb::GridLineStyle KtDbTable::gridLineStyle(int row, int column, KtDb::GridLineType lineType) const
{
    return tableImp()->gridLineStyle(row, column, lineType);
}

Tavo::ErrorStatus KtDbTable::setGridLineStyle(int row, int column, KtDb::GridLineType lineTypes,
                                              KtDb::GridLineStyle style)
{
    return tableImp()->setGridLineStyle(row, column, lineTypes, style);
}

KtDbObjectId KtDbTable::gridLinetype(int row, int column, KtDb::GridLineType lineType) const
{
    return tableImp()->gridLinetype(row, column, lineType);
}

Tavo::ErrorStatus KtDbTable::setGridLinetype(int row, int column, KtDb::GridLineType lineTypes,
                                             const KtDbObjectId &linetypeId)
{
    return tableImp()->setGridLinetype(row, column, lineTypes, linetypeId);
}

double KtDbTable::gridDoubleLineSpacing(int row, int column, KtDb::GridLineType lineType) const
{
    return tableImp()->gridDoubleLineSpacing(row, column, lineType);
}

Tavo::ErrorStatus KtDbTable::setGridDoubleLineSpacing(int row, int column,
                                                      KtDb::GridLineType lineTypes, double spacing)
{
    return tableImp()->setGridDoubleLineSpacing(row, column, lineTypes, spacing);
}

Tavo::ErrorStatus KtDbTable::getGridProperty(int row, int column, KtDb::GridLineType lineType,
                                             KtGridProperty &property) const
{
    return tableImp()->getGridProperty(row, column, lineType, property);
}

Tavo::ErrorStatus KtDbTable::setGridProperty(int row, int column, KtDb::GridLineType lineTypes,
                                             const KtGridProperty &property)
{
    return tableImp()->setGridProperty(row, column, lineTypes, property);
}

Tavo::ErrorStatus KtDbTable::setGridProperty(const KtCellRange &range, KtDb::GridLineType lineTypes,
                                             const KtGridProperty &property)
{
    return tableImp()->setGridProperty(range, lineTypes, property);
}

bool KtDbTable::isLinked(int row, int column) const
{
    return tableImp()->isLinked(row, column);
}

KtDbObjectId KtDbTable::getDataLink(int row, int column) const
{
    return tableImp()->getDataLink(row, column);
}

Tavo::ErrorStatus KtDbTable::getDataLink(int row, int column, KtDbDataLink *&dataLink,
                                         KtDb::OpenMode mode) const
{
    return tableImp()->getDataLink(row, column, dataLink, mode);
}

int KtDbTable::getDataLink(const KtCellRange *range, KtArray<KtDbObjectId> &dataLinkIds) const
{
    return tableImp()->getDataLink(range, dataLinkIds);
}

Tavo::ErrorStatus KtDbTable::setDataLink(int row, int column, const KtDbObjectId &dataLinkId,
                                         bool update)
{
    return tableImp()->setDataLink(row, column, dataLinkId, update);
}

Tavo::ErrorStatus KtDbTable::setDataLink(const KtCellRange &range, const KtDbObjectId &dataLinkId,
                                         bool update)
{
    return tableImp()->setDataLink(range, dataLinkId, update);
}

KtCellRange KtDbTable::getDataLinkRange(int row, int column) const
{
    return tableImp()->getDataLinkRange(row, column);
}

Tavo::ErrorStatus KtDbTable::removeDataLink(int row, int column)
{
    return tableImp()->removeDataLink(row, column);
}

Tavo::ErrorStatus KtDbTable::removeDataLink()
{
    return tableImp()->removeDataLink();
}

Tavo::ErrorStatus KtDbTable::updateDataLink(int row, int column, KtDb::UpdateDirection direction,
                                            KtDb::UpdateOption option)
{
    return tableImp()->updateDataLink(row, column, direction, option);
}

Tavo::ErrorStatus KtDbTable::updateDataLink(KtDb::UpdateDirection direction,
                                            KtDb::UpdateOption option)
{
    return tableImp()->updateDataLink(direction, option);
}

KtString KtDbTable::getColumnName(int column) const
{
    return tableImp()->getColumnName(column);
}

Tavo::ErrorStatus KtDbTable::setColumnName(int column, const wchar_t *name)
{
    return tableImp()->setColumnName(column, name);
}

KtString KtDbTable::getToolTip(int row, int column) const
{
    return tableImp()->getToolTip(row, column);
}

Tavo::ErrorStatus KtDbTable::setToolTip(int row, int column, const wchar_t *text)
{
    return tableImp()->setToolTip(row, column, text);
}

Tavo::ErrorStatus KtDbTable::copyFrom(const KtDbLinkedTableData *source, int option)
{
    return tableImp()->copyFrom(source, option);
}

Tavo::ErrorStatus KtDbTable::copyFrom(const KtDbLinkedTableData *source, int option,
                                      const KtCellRange &sourceRange,
                                      const KtCellRange &targetRange, KtCellRange *resultRange)
{
    return tableImp()->copyFrom(source, option, sourceRange, targetRange, resultRange);
}

Tavo::ErrorStatus KtDbTable::copyFrom(const KtDbTable *source, int option,
                                      const KtCellRange &sourceRange,
                                      const KtCellRange &targetRange, KtCellRange *resultRange)
{
    return tableImp()->copyFrom(source, option, sourceRange, targetRange, resultRange);
}

Tavo::ErrorStatus KtDbTable::fill(const KtCellRange &sourceRange, const KtCellRange &targetRange,
                                  int option)
{
    return tableImp()->fill(sourceRange, targetRange, option);
}

Tavo::ErrorStatus KtDbTable::createTemplate(class KtDbTableTemplate *&templateOut, int option)
{
    return tableImp()->createTemplate(templateOut, option);
}

Tavo::ErrorStatus KtDbTable::getIndicatorSize(double &width, double &height) const
{
    return tableImp()->getIndicatorSize(width, height);
}

void KtDbTable::objectClosed(KtDbObjectId id)
{
    if (KtDbTableImp *imp = tableImp())
        imp->objectClosed(id);
}

void KtDbTable::erased(const KtDbObject *object, bool erasing)
{
    if (KtDbTableImp *imp = tableImp())
        imp->erased(object, erasing);
}

double KtDbTable::rotation() const
{
    return tableImp()->rotation();
}

Tavo::ErrorStatus KtDbTable::setRotation(double angle)
{
    return tableImp()->setRotation(angle);
}
