// The table entity's row types: which rows are title, header and data rows, the properties
// read and set for a whole row type, and the suppression of the title and header rows.

#include "KtDbDatabase.h"
#include "KtDbObject.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyle.h"
#include "KtTableVariant.h"

namespace {

// A content row has no separate type field here: it counts as title, header or data when the cell
// style set for the whole row bears one of these three names.
const wchar_t *const kRowTypesTitle = L"_TITLE";
const wchar_t *const kRowTypesHeader = L"_HEADER";
const wchar_t *const kRowTypesData = L"_DATA";

// Table-level override keys.
constexpr int kRowTypesKeyTitleSuppressed = 1;
constexpr int kRowTypesKeyHeaderSuppressed = 2;
// The alignment, text style and format keys each start a run of three, to which rowTypeKeyOffset
// adds 0 for title, 1 for header and 2 for data. Alignment thus takes 15 to 17, text style 18 to
// 20 and format 24 to 26, and a new key must stay out of those runs.
constexpr int kRowTypesKeyAlignment = 15;
constexpr int kRowTypesKeyTextStyle = 18;
constexpr int kRowTypesKeyFormat = 24;
// Each grid key starts a run of six, one for each line bit: title uses 100 to 105, header 106 to
// 111 and data 112 to 117. The runs touch, so a seventh line bit would spill into the keys of the
// next row type.
constexpr int kRowTypesKeyGridTitle = 100;
constexpr int kRowTypesKeyGridHeader = 106;
constexpr int kRowTypesKeyGridData = 112;
// The row-type values serve as bits of a mask. Setters called without row types pass this mask to
// reach all three.
constexpr int kRowTypesAll = KtDb::kDataRow | KtDb::kTitleRow | KtDb::kHeaderRow;

bool rowTypesIsName(const KtString &name, const wchar_t *wanted)
{
    return name.compare(wanted) == 0;
}

} // namespace

KtTableStyleReader::KtTableStyleReader(const KtDbObjectId &id)
{
    const KtRxClass *cls = KtDbTableStyle::desc();
    KtDbObject *object = nullptr;
    // Without the class descriptor nothing is opened and the reader only carries the error. An
    // opened style stays open for read until the destructor runs, so the scope of a reader decides
    // how long the style is held.
    m_status =
            cls ? ktdbOpenKtDbObject(object, id, KtDb::kForRead, cls) : Tavo::eNotThatKindOfClass;
    if (m_status == Tavo::eOk)
        m_style = KtDbTableStyle::cast(object);
    // An object that opens but is no table style is closed at once, because the destructor closes
    // only through m_style. It also keeps the rule that an eOk status comes with a usable style,
    // on which suppressRowOfType relies when it uses style() after testing status() alone.
    if (m_status == Tavo::eOk && !m_style) {
        (void)object->close();
        m_status = Tavo::eNotThatKindOfClass;
    }
}

KtTableStyleReader::~KtTableStyleReader()
{
    if (m_style)
        (void)m_style->close();
}

// ---- the content seam -----------------------------------------------------------------------

KtDbTableContent *KtDbTableImp::newTableContent()
{
    return new KtDbTableContent;
}

void KtDbTableImp::deleteTableContent(KtDbTableContent *content)
{
    delete content;
}

KtDbObjectId KtDbTableImp::contentTableStyle(const KtDbTableContent *content)
{
    return content ? content->tableStyleId() : KtDbObjectId();
}

Tavo::ErrorStatus KtDbTableImp::setContentTableStyle(KtDbTableContent *content,
                                                     const KtDbObjectId &id)
{
    return content ? content->setTableStyleId(id) : Tavo::eInvalidInput;
}

KtDb::FlowDirection KtDbTableImp::contentFlowDirection(const KtDbTableContent *content)
{
    // A null content is allowed in these helpers: readers answer with a default, here top to
    // bottom, and setters return eInvalidInput.
    return content ? content->flowDirection() : KtDb::kTtoB;
}

Tavo::ErrorStatus KtDbTableImp::setContentFlowDirection(KtDbTableContent *content,
                                                        KtDb::FlowDirection direction)
{
    return content ? content->setFlowDirection(direction) : Tavo::eInvalidInput;
}

int KtDbTableImp::contentNumRows(const KtDbTableContent *content)
{
    return content ? content->numRows() : 0;
}

int KtDbTableImp::contentNumColumns(const KtDbTableContent *content)
{
    return content ? content->numColumns() : 0;
}

double KtDbTableImp::contentRowHeight(const KtDbTableContent *content, int row)
{
    return content ? content->rowHeight(row) : 0.0;
}

KtString KtDbTableImp::contentRowStyle(const KtDbTableContent *content, int row)
{
    // Column -1 addresses the row as a whole and not one of its cells. A null name is replaced
    // before the KtString is built, so callers can compare the result without testing it first.
    const wchar_t *name = content ? content->cellStyle(row, -1) : nullptr;
    return KtString(name ? name : L"");
}

// ---- rows of a type -------------------------------------------------------------------------

int KtDbTableImp::getTitleRow(const KtDbTableContent *content)
{
    if (!content || contentNumRows(content) < 1)
        return -1;
    // A title counts only in row 0. If row 1 bears the title style and row 0 does not, the answer
    // is -1, although rowTypeContent(1) still reports a title.
    return rowTypesIsName(contentRowStyle(content, 0), kRowTypesTitle) ? 0 : -1;
}

int KtDbTableImp::getHeaderRow(const KtDbTableContent *content)
{
    if (!content || contentNumRows(content) < 1)
        return -1;
    // The header is looked for in rows 0 and 1 only: row 0 when there is no title above it, row 1
    // when there is. A header style on row 2 is not found here. The row count is tested before row
    // 1 is read, so a table of one row never asks for it.
    if (rowTypesIsName(contentRowStyle(content, 0), kRowTypesHeader))
        return 0;
    if (contentNumRows(content) >= 2
        && rowTypesIsName(contentRowStyle(content, 1), kRowTypesHeader))
        return 1;
    return -1;
}

int KtDbTableImp::getDataRow(const KtDbTableContent *content)
{
    if (!content)
        return -1;
    const int rows = contentNumRows(content);
    // Data rows can start anywhere, so this scans down and returns the first match. With title,
    // header, data, data it returns 2; with no data row it returns -1, which callers must test
    // before using it as an index.
    for (int row = 0; row < rows; ++row)
        if (rowTypesIsName(contentRowStyle(content, row), kRowTypesData))
            return row;
    return -1;
}

int KtDbTableImp::getRowByType(const KtDbTableContent *content, KtDb::RowType rowType)
{
    // One row type is expected here, not a mask: a combination such as title plus header matches
    // no case and gives -1. For data the answer is the first data row, which then stands for all
    // of them in the readers below.
    switch (rowType) {
    case KtDb::kDataRow:
        return getDataRow(content);
    case KtDb::kHeaderRow:
        return getHeaderRow(content);
    case KtDb::kTitleRow:
        return getTitleRow(content);
    default:
        return -1;
    }
}

int KtDbTableImp::contentRowOfType(KtDb::RowType rowType) const
{
    // The offset doubles as the index into m_rowTypeMemo, so title, header and data use slots 0, 1
    // and 2. An unknown type has no slot and goes to the direct search, as does every call made
    // while no RowTypeMemo is alive.
    const int slot = rowTypeKeyOffset(rowType);
    if (!m_rowTypeMemoOn || slot < 0)
        return getRowByType(m_content, rowType);
    // -2 means not looked up yet, while -1 is a valid remembered answer meaning that the table has
    // no such row. Keeping the two apart spares a table without a header from being searched again
    // on each call.
    if (m_rowTypeMemo[slot] == -2)
        m_rowTypeMemo[slot] = getRowByType(m_content, rowType);
    return m_rowTypeMemo[slot];
}

KtDbTableImp::RowTypeMemo::RowTypeMemo(const KtDbTableImp &imp)
    : m_imp(imp), m_outer(!imp.m_rowTypeMemoOn)
{
    // Guards may nest. Only the one that found the memo off switches it on, resets it and later
    // switches it off; an inner guard leaves the remembered rows alone.
    if (!m_outer)
        return;
    m_imp.m_rowTypeMemoOn = true;
    // The slots are reset when the memo is switched on, since they may hold rows from an earlier
    // guard. Nothing resets them during the life of the guard, so row styles and row counts must
    // not change while one is alive.
    for (int &row : m_imp.m_rowTypeMemo)
        row = -2;
}

KtDbTableImp::RowTypeMemo::~RowTypeMemo()
{
    // An inner guard must not switch the memo off, or the outer one would lose it halfway through
    // its scope.
    if (m_outer)
        m_imp.m_rowTypeMemoOn = false;
}

KtDb::RowType KtDbTableImp::rowTypeContent(int row) const
{
    // This goes by the style name the row carries, at any position, whereas rowType goes by
    // position and the suppression flags. The two can differ, for example for a data style placed
    // on row 0 of a table whose title is not suppressed.
    const KtString name = contentRowStyle(m_content, row);
    if (rowTypesIsName(name, kRowTypesTitle))
        return KtDb::kTitleRow;
    if (rowTypesIsName(name, kRowTypesHeader))
        return KtDb::kHeaderRow;
    if (rowTypesIsName(name, kRowTypesData))
        return KtDb::kDataRow;
    return KtDb::kUnknownRow;
}

KtDb::RowType KtDbTableImp::rowType(int row) const
{
    // Below the first two rows the answer needs no suppression flag: each may open the table
    // style, and readers ask this for every edge of every cell.
    if (row > 1)
        return KtDb::kDataRow;
    // Title and header take the top rows in that order, and a suppressed one gives up its place.
    // With neither suppressed rows 0 and 1 are title and header; with only the title suppressed
    // row 0 is the header and row 1 is data; with only the header suppressed row 0 is the title
    // and row 1 is data.
    const bool title = isTitleSuppressed();
    const bool header = isHeaderSuppressed();
    if (title && header)
        return KtDb::kDataRow;
    if (title)
        return row == 0 ? KtDb::kHeaderRow : KtDb::kDataRow;
    if (header)
        return row == 0 ? KtDb::kTitleRow : KtDb::kDataRow;
    return row == 0 ? KtDb::kTitleRow : KtDb::kHeaderRow;
}

KtArray<int> KtDbTableImp::rowsOfTypes(int rowTypes) const
{
    KtArray<int> rows;
    // The empty list for a missing content lets setters such as setAlignment loop over the result
    // without a null test of their own, because the loop body is then never entered.
    if (!m_content)
        return rows;
    // The mask is tested bit by bit and rows are appended as title, header, then data. At most one
    // title and one header row are added, but every data row is.
    if (rowTypes & KtDb::kTitleRow) {
        const int title = getTitleRow(m_content);
        if (title >= 0)
            rows.append(title);
    }
    if (rowTypes & KtDb::kHeaderRow) {
        const int header = getHeaderRow(m_content);
        if (header >= 0)
            rows.append(header);
    }
    if (rowTypes & KtDb::kDataRow) {
        const int first = getDataRow(m_content);
        const int count = contentNumRows(m_content);
        // The scan starts at the first data row and tests each later row again, because rows of
        // other styles may lie between data rows. When there is none, first is -1 and the loop
        // ends before its first pass.
        for (int row = first; first >= 0 && row < count; ++row)
            if (rowTypesIsName(contentRowStyle(m_content, row), kRowTypesData))
                rows.append(row);
    }
    return rows;
}

// ---- suppression ----------------------------------------------------------------------------

bool KtDbTableImp::isTitleSuppressed() const
{
    KtTableVariant value;
    // A table-level override wins over the style, but only when it holds a bool; a value of
    // another type is passed over and the style decides. Without a readable style the row counts
    // as shown.
    if (getValue(kRowTypesKeyTitleSuppressed, value) && value.varType() == KtVariant::kBool)
        return value.getBool();
    KtTableStyleReader reader(tableStyleIdLazy());
    return reader.style() && reader.style()->isTitleSuppressed();
}

Tavo::ErrorStatus KtDbTableImp::suppressRowOfType(int key, bool suppress)
{
    bool styleValue = false;
    {
        // The inner block closes the style before the table is made writable and its overrides
        // change. A style that cannot be read ends the call here, with the table still untouched.
        KtTableStyleReader reader(tableStyleIdLazy());
        if (reader.status() != Tavo::eOk)
            return reader.status();
        styleValue = key == kRowTypesKeyTitleSuppressed ? reader.style()->isTitleSuppressed()
                                                        : reader.style()->isHeaderSuppressed();
    }
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // An override is kept only while it differs from the style. If the style suppresses the title,
    // asking for suppression removes key 1 and asking for a visible title stores false under it.
    // After a removal the table follows later changes of the style again.
    if (suppress == styleValue) {
        removeValue(key);
    } else {
        KtTableVariant value;
        value.setBool(suppress);
        setValue(key, value);
    }
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::suppressTitleRow(bool suppress)
{
    return suppressRowOfType(kRowTypesKeyTitleSuppressed, suppress);
}

bool KtDbTableImp::isHeaderSuppressed() const
{
    KtTableVariant value;
    if (getValue(kRowTypesKeyHeaderSuppressed, value) && value.varType() == KtVariant::kBool)
        return value.getBool();
    KtTableStyleReader reader(tableStyleIdLazy());
    return reader.style() && reader.style()->isHeaderSuppressed();
}

Tavo::ErrorStatus KtDbTableImp::suppressHeaderRow(bool suppress)
{
    return suppressRowOfType(kRowTypesKeyHeaderSuppressed, suppress);
}

// ---- override-then-style readers ------------------------------------------------------------

KtDb::CellAlignment KtDbTableImp::alignment(KtDb::RowType rowType) const
{
    const int offset = KtDbTableImp::rowTypeKeyOffset(rowType);
    KtTableVariant value;
    // For a header the offset is 1, so the key read is 16. The type is checked before the value is
    // taken, and an unknown row type skips the overrides and leaves the answer to the style.
    if (offset >= 0 && getValue(kRowTypesKeyAlignment + offset, value)
        && value.varType() == KtVariant::kInt16)
        return static_cast<KtDb::CellAlignment>(value.getInt16());
    KtTableStyleReader reader(tableStyleIdLazy());
    return reader.style() ? reader.style()->alignment(rowType) : KtDb::kTopLeft;
}

KtDbObjectId KtDbTableImp::textStyle(KtDb::RowType rowType) const
{
    const int offset = KtDbTableImp::rowTypeKeyOffset(rowType);
    KtTableVariant value;
    if (offset >= 0 && getValue(kRowTypesKeyTextStyle + offset, value)
        && value.varType() == KtTableVariant::kObjectId)
        return value.getObjectId();
    KtTableStyleReader reader(tableStyleIdLazy());
    return reader.style() ? reader.style()->textStyle(rowType) : KtDbObjectId();
}

const wchar_t *KtDbTableImp::format(KtDb::RowType rowType) const
{
    const int offset = KtDbTableImp::rowTypeKeyOffset(rowType);
    KtTableVariant value;
    if (offset >= 0 && getValue(kRowTypesKeyFormat + offset, value)
        && value.varType() == KtTableVariant::kFormatData) {
        // Kept by the table until the next call.
        m_formatBuffer = value.getFormatData().m_format;
        // The pointer leads into m_formatBuffer and not into the local variant, which is gone on
        // return. A later call that finds an override replaces the buffer, so a caller that needs
        // two formats at once must copy the first.
        return m_formatBuffer.kwszPtr();
    }
    KtTableStyleReader reader(m_tableStyleId);
    return reader.style() ? reader.style()->format(rowType) : nullptr;
}

Tavo::ErrorStatus KtDbTableImp::getDataType(int &dataType, int &unitType,
                                            KtDb::RowType rowType) const
{
    const int offset = KtDbTableImp::rowTypeKeyOffset(rowType);
    KtTableVariant value;
    if (offset >= 0 && getValue(kRowTypesKeyFormat + offset, value)
        && value.varType() == KtTableVariant::kFormatData) {
        // Data type and unit type come from the same override as the format string, so format()
        // and this method look under the same key, 24 to 26.
        dataType = value.getFormatData().m_dataType;
        unitType = value.getFormatData().m_unitType;
        return Tavo::eOk;
    }
    KtTableStyleReader reader(m_tableStyleId);
    if (reader.style())
        (void)reader.style()->getDataType(dataType, unitType, rowType);
    else if (database())
        const_cast<KtDbTableImp *>(this)->setDefaultTableStyle(database());
    return Tavo::eOk;
}

// ---- content-row readers --------------------------------------------------------------------

bool KtDbTableImp::isBackgroundColorNone(KtDb::RowType rowType) const
{
    const int row = contentRowOfType(rowType);
    // No row of that type means no background, so the answer is true, which also covers a missing
    // content. The test must come before m_content is used: contentRowOfType returns 0 or more
    // only when there is a content.
    if (row < 0)
        return true;
    return m_content->backgroundColor(row, -1).colorMethod() == KtCmEntityColor::kNone;
}

KtCmColor KtDbTableImp::backgroundColor(KtDb::RowType rowType) const
{
    const int row = contentRowOfType(rowType);
    // For data rows this is the colour of the first data row; later data rows with a colour of
    // their own do not affect it.
    return row < 0 ? KtCmColor() : m_content->backgroundColor(row, -1);
}

KtCmColor KtDbTableImp::contentColor(KtDb::RowType rowType) const
{
    const int row = contentRowOfType(rowType);
    return row < 0 ? KtCmColor() : m_content->contentColor(row, -1);
}

double KtDbTableImp::textHeight(KtDb::RowType rowType) const
{
    const int row = contentRowOfType(rowType);
    return row < 0 ? 0.0 : m_content->textHeight(row, -1);
}

KtDb::LineWeight KtDbTableImp::gridLineWeight(KtDb::GridLineType lineType,
                                              KtDb::RowType rowType) const
{
    const int row = contentRowOfType(rowType);
    if (row >= 0) {
        // The content answers a grid line it does not hold by throwing a text. It is caught here
        // so that control falls through to the style below, just as when the table has no row of
        // this type.
        try {
            return m_content->gridLineWeight(row, -1, lineType);
        } catch (const wchar_t *) {
            // a row without that grid line answers as if it had no row
        }
    }
    if (!m_content)
        return static_cast<KtDb::LineWeight>(0);
    // The fallback takes the style of the content, not the one behind tableStyleIdLazy that the
    // override readers above use.
    KtTableStyleReader reader(contentTableStyle(m_content));
    return reader.style() ? reader.style()->gridLineWeight(lineType, rowType)
                          : static_cast<KtDb::LineWeight>(0);
}

KtCmColor KtDbTableImp::gridColor(KtDb::GridLineType lineType, KtDb::RowType rowType) const
{
    const int row = contentRowOfType(rowType);
    if (row >= 0)
        return m_content->gridColor(row, -1, lineType);
    if (!m_content)
        return KtCmColor();
    KtTableStyleReader reader(contentTableStyle(m_content));
    return reader.style() ? reader.style()->gridColor(lineType, rowType) : KtCmColor();
}

KtDb::Visibility KtDbTableImp::gridVisibility(KtDb::GridLineType lineType,
                                              KtDb::RowType rowType) const
{
    const int row = contentRowOfType(rowType);
    if (row >= 0)
        return m_content->gridVisibility(row, -1, lineType);
    if (!m_content)
        return KtDb::kInvisible;
    KtTableStyleReader reader(contentTableStyle(m_content));
    return reader.style() ? reader.style()->gridVisibility(lineType, rowType) : KtDb::kInvisible;
}

// ---- writers --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::setAlignment(KtDb::CellAlignment alignment, int rowTypes)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const KtArray<int> rows = rowsOfTypes(rowTypes);
    // Column -1 sets the property for the row as a whole. Results of single rows are dropped, so
    // the caller gets eOk once the table is writable, even if a row refused the value.
    for (int i = 0; i < rows.length(); ++i)
        (void)m_content->setAlignment(rows[i], -1, alignment);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setBackgroundColor(const KtCmColor &color, int rowTypes)
{
    if (!m_content)
        return Tavo::eInvalidInput;
    const KtArray<int> rows = rowsOfTypes(rowTypes);
    for (int i = 0; i < rows.length(); ++i) {
        const Tavo::ErrorStatus es = m_content->setBackgroundColor(rows[i], -1, color);
        // The first refusal ends the loop. Rows already passed keep the new colour, and the
        // recompute mark below is not reached.
        if (es != Tavo::eOk)
            return es;
    }
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setContentColor(const KtCmColor &color, int rowTypes)
{
    if (!m_content)
        return Tavo::eInvalidInput;
    const KtArray<int> rows = rowsOfTypes(rowTypes);
    for (int i = 0; i < rows.length(); ++i) {
        const Tavo::ErrorStatus es = m_content->setContentColor(rows[i], -1, color);
        if (es != Tavo::eOk)
            return es;
    }
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setTextStyle(const KtDbObjectId &id, int rowTypes)
{
    if (!m_content)
        return Tavo::eInvalidInput;
    const KtArray<int> rows = rowsOfTypes(rowTypes);
    for (int i = 0; i < rows.length(); ++i) {
        const Tavo::ErrorStatus es = m_content->setTextStyle(rows[i], -1, id);
        if (es != Tavo::eOk)
            return es;
    }
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setBackgroundColorNone(bool none, int rowTypes)
{
    if (!m_content)
        return Tavo::eInvalidInput;
    const KtArray<int> rows = rowsOfTypes(rowTypes);
    for (int i = 0; i < rows.length(); ++i) {
        KtCmColor color = m_content->backgroundColor(rows[i], -1);
        if (none)
            (void)color.setColorMethod(KtCmEntityColor::kNone);
        const Tavo::ErrorStatus es = m_content->setBackgroundColor(rows[i], -1, color);
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setTextHeight(double height, int rowTypes)
{
    // Zero is accepted and negative heights are refused. The input is checked before the table is
    // made writable, so a bad call leaves no trace.
    if (height < 0.0 || !m_content)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The mark is set before the loop, so the table block is recomputed even when a later row
    // fails and the method returns early.
    setRecomputeTableBlock(true);
    const KtArray<int> rows = rowsOfTypes(rowTypes);
    for (int i = 0; i < rows.length(); ++i) {
        const Tavo::ErrorStatus set = m_content->setTextHeight(rows[i], -1, height);
        if (set != Tavo::eOk)
            return set;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setGridLineWeight(KtDb::LineWeight weight, int lineTypes,
                                                  int rowTypes)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const KtArray<int> rows = rowsOfTypes(rowTypes);
    for (int i = 0; i < rows.length(); ++i)
        (void)m_content->setGridLineWeight(rows[i], -1, static_cast<KtDb::GridLineType>(lineTypes),
                                           weight);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setGridColor(const KtCmColor &color, int lineTypes, int rowTypes)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!m_content)
        return Tavo::eInvalidInput;
    const KtArray<int> rows = rowsOfTypes(rowTypes);
    for (int i = 0; i < rows.length(); ++i) {
        const Tavo::ErrorStatus set = m_content->setGridColor(
                rows[i], -1, static_cast<KtDb::GridLineType>(lineTypes), color);
        if (set != Tavo::eOk)
            return set;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setGridVisibility(KtDb::Visibility visibility, int lineTypes,
                                                  int rowTypes)
{
    struct Pass
    {
        int bit;
        KtDb::RowType rowType;
        int base;
    };

    // Each pass ties a bit of the row mask to the row type asked of the style and to the first key
    // of its grid run.
    const Pass passes[] = {{KtDb::kDataRow, KtDb::kDataRow, kRowTypesKeyGridData},
                           {KtDb::kHeaderRow, KtDb::kHeaderRow, kRowTypesKeyGridHeader},
                           {KtDb::kTitleRow, KtDb::kTitleRow, kRowTypesKeyGridTitle}};
    for (const Pass &pass : passes) {
        if (!(rowTypes & pass.bit))
            continue;
        // Bit i of the line mask belongs to key base + i. For the title and line bit 4, i is 2 and
        // the key is 102. Bits above the sixth are ignored.
        for (int i = 0; i < 6; ++i) {
            const int line = 1 << i;
            if (!(lineTypes & line))
                continue;
            KtTableStyleReader reader(contentTableStyle(m_content));
            // A value equal to the one in the style removes the override. If the style cannot be
            // opened there is nothing to compare with, so the override is stored.
            if (reader.style()
                && reader.style()->gridVisibility(line, pass.rowType) == visibility) {
                removeValue(pass.base + i);
            } else {
                // The override holds whether the line shows, as the cell edges' do and as the
                // files carry it (0 there for a visible line).
                KtTableVariant value;
                value.setBool(visibility == KtDb::kVisible);
                setValue(pass.base + i, value);
            }
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setFormat(const wchar_t *format)
{
    return setFormat(format, kRowTypesAll);
}

Tavo::ErrorStatus KtDbTableImp::setFormat(const wchar_t *, int)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    return es != Tavo::eOk ? es : Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbTableImp::setDataType(int dataType, int unitType)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    return setDataType(dataType, unitType, kRowTypesAll);
}

Tavo::ErrorStatus KtDbTableImp::setDataType(int, int, int)
{
    // As with formats, the data types of row types live in their cell styles.
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    return es != Tavo::eOk ? es : Tavo::eNotImplementedYet;
}

// ---- override listing -----------------------------------------------------------------------

bool KtDbTableImp::tableStyleOverrides(KtArray<int> &overrides) const
{
    // The caller's array is emptied first, so it ends up holding only the keys of the current
    // overrides, in their stored order.
    overrides.setLogicalLength(0);
    for (int i = 0; i < m_tableOverrides.length(); ++i)
        overrides.append(m_tableOverrides[i].key);
    return true;
}

Tavo::ErrorStatus KtDbTableImp::clearTableStyleOverrides(int option)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Options 0 and 1 drop the table-level overrides together with their flag words; option 2
    // leaves those alone and clears the cells. Any other value changes nothing and still returns
    // eOk.
    if (option == 0 || option == 1) {
        m_tableOverrides.setLogicalLength(0);
        for (std::uint32_t &word : m_overrideFlags)
            word = 0;
    } else if (option == 2) {
        // The walk goes by the legacy row and column counts and skips positions without a cell.
        // Properties and edge bits are cleared together so that no bit is left without its
        // property.
        for (int row = 0; row < m_legacyRows; ++row)
            for (int column = 0; column < m_legacyColumns; ++column)
                if (KtTableCell *cell = getCell(row, column)) {
                    cell->m_properties.setLogicalLength(0);
                    cell->m_edgeBits = 0;
                    cell->m_sharedEdgeBits = 0;
                    cell->m_neighbourOverrides = 0;
                }
    }
    return Tavo::eOk;
}

int KtDbTableImp::rowTypeKeyOffset(KtDb::RowType rowType)
{
    // The result is both the distance from a base key and the index into the row memo. Changing
    // the order would make existing overrides be read for the wrong row type, and -1 must be
    // tested before the result is used.
    switch (rowType) {
    case KtDb::kTitleRow:
        return 0;
    case KtDb::kHeaderRow:
        return 1;
    case KtDb::kDataRow:
        return 2;
    default:
        return -1;
    }
}
