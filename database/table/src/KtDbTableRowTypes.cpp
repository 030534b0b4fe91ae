// The table entity's row types: which rows are title, header and data rows, the properties
// read and set for a whole row type, and the suppression of the title and header rows.

#include "KtDbDatabase.h"
#include "KtDbObject.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyle.h"

namespace {

const wchar_t *const kRowTypesTitle = L"_TITLE";
const wchar_t *const kRowTypesHeader = L"_HEADER";
const wchar_t *const kRowTypesData = L"_DATA";

// Table-level override keys.
constexpr int kRowTypesKeyTitleSuppressed = 1;
constexpr int kRowTypesKeyHeaderSuppressed = 2;

// Opens a table style for read and closes it when the scope ends.
class RowTypesStyleReader
{
public:
    explicit RowTypesStyleReader(const KtDbObjectId &id)
    {
        const KtRxClass *cls = KtDbTableStyle::desc();
        KtDbObject *object = nullptr;
        m_status = cls ? ktdbOpenKtDbObject(object, id, KtDb::kForRead, cls)
                       : Tavo::eNotThatKindOfClass;
        if (m_status == Tavo::eOk)
            m_style = KtDbTableStyle::cast(object);
        if (m_status == Tavo::eOk && !m_style) {
            (void)object->close();
            m_status = Tavo::eNotThatKindOfClass;
        }
    }

    ~RowTypesStyleReader()
    {
        if (m_style)
            (void)m_style->close();
    }

    RowTypesStyleReader(const RowTypesStyleReader &) = delete;
    RowTypesStyleReader &operator=(const RowTypesStyleReader &) = delete;

    const KtDbTableStyle *style() const { return m_style; }

    Tavo::ErrorStatus status() const { return m_status; }

private:
    KtDbTableStyle *m_style = nullptr;
    Tavo::ErrorStatus m_status = Tavo::eOk;
};

bool rowTypesIsName(const KtString &name, const wchar_t *wanted)
{
    return name.compare(wanted) == 0;
}

} // namespace

// ---- the content seam -----------------------------------------------------------------------

KtDbTableContent *KtDbTableImp::newTableContent()
{
    return nullptr;
}

void KtDbTableImp::deleteTableContent(KtDbTableContent *) {}

KtDbObjectId KtDbTableImp::contentTableStyle(const KtDbTableContent *)
{
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbTableImp::setContentTableStyle(KtDbTableContent *, const KtDbObjectId &)
{
    return Tavo::eInvalidInput;
}

KtDb::FlowDirection KtDbTableImp::contentFlowDirection(const KtDbTableContent *)
{
    return KtDb::kTtoB;
}

Tavo::ErrorStatus KtDbTableImp::setContentFlowDirection(KtDbTableContent *, KtDb::FlowDirection)
{
    return Tavo::eInvalidInput;
}

int KtDbTableImp::contentNumRows(const KtDbTableContent *)
{
    return 0;
}

int KtDbTableImp::contentNumColumns(const KtDbTableContent *)
{
    return 0;
}

double KtDbTableImp::contentRowHeight(const KtDbTableContent *, int)
{
    return 0.0;
}

KtString KtDbTableImp::contentRowStyle(const KtDbTableContent *, int)
{
    return KtString();
}

// ---- rows of a type -------------------------------------------------------------------------

int KtDbTableImp::getTitleRow(const KtDbTableContent *content)
{
    if (!content || contentNumRows(content) < 1)
        return -1;
    return rowTypesIsName(contentRowStyle(content, 0), kRowTypesTitle) ? 0 : -1;
}

int KtDbTableImp::getHeaderRow(const KtDbTableContent *content)
{
    if (!content || contentNumRows(content) < 1)
        return -1;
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
    for (int row = 0; row < rows; ++row)
        if (rowTypesIsName(contentRowStyle(content, row), kRowTypesData))
            return row;
    return -1;
}

int KtDbTableImp::getRowByType(const KtDbTableContent *content, KtDb::RowType rowType)
{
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

KtDb::RowType KtDbTableImp::rowTypeContent(int row) const
{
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
    const bool title = isTitleSuppressed();
    const bool header = isHeaderSuppressed();
    if (row > 1 || (title && header))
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
    if (!m_content)
        return rows;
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
        for (int row = first; first >= 0 && row < count; ++row)
            if (rowTypesIsName(contentRowStyle(m_content, row), kRowTypesData))
                rows.append(row);
    }
    return rows;
}

// ---- suppression ----------------------------------------------------------------------------

bool KtDbTableImp::isTitleSuppressed() const
{
    RowTypesStyleReader reader(tableStyleIdLazy());
    return reader.style() && reader.style()->isTitleSuppressed();
}

Tavo::ErrorStatus KtDbTableImp::suppressTitleRow(bool)
{
    RowTypesStyleReader reader(tableStyleIdLazy());
    if (reader.status() != Tavo::eOk)
        return reader.status();
    return Tavo::eNotImplementedYet;
}

bool KtDbTableImp::isHeaderSuppressed() const
{
    RowTypesStyleReader reader(tableStyleIdLazy());
    return reader.style() && reader.style()->isHeaderSuppressed();
}

Tavo::ErrorStatus KtDbTableImp::suppressHeaderRow(bool)
{
    RowTypesStyleReader reader(tableStyleIdLazy());
    if (reader.status() != Tavo::eOk)
        return reader.status();
    return Tavo::eNotImplementedYet;
}

// ---- override-then-style readers ------------------------------------------------------------

KtDb::CellAlignment KtDbTableImp::alignment(KtDb::RowType rowType) const
{
    RowTypesStyleReader reader(tableStyleIdLazy());
    return reader.style() ? reader.style()->alignment(rowType) : KtDb::kTopLeft;
}

KtDbObjectId KtDbTableImp::textStyle(KtDb::RowType rowType) const
{
    RowTypesStyleReader reader(tableStyleIdLazy());
    return reader.style() ? reader.style()->textStyle(rowType) : KtDbObjectId();
}

const wchar_t *KtDbTableImp::format(KtDb::RowType rowType) const
{
    RowTypesStyleReader reader(m_tableStyleId);
    return reader.style() ? reader.style()->format(rowType) : nullptr;
}

Tavo::ErrorStatus KtDbTableImp::getDataType(int &dataType, int &unitType,
                                            KtDb::RowType rowType) const
{
    RowTypesStyleReader reader(m_tableStyleId);
    if (reader.style())
        (void)reader.style()->getDataType(dataType, unitType, rowType);
    else if (!reader.style() && database() && !m_tableStyleId.isValid())
        const_cast<KtDbTableImp *>(this)->setDefaultTableStyle(database());
    return Tavo::eOk;
}

// ---- content-row readers --------------------------------------------------------------------

bool KtDbTableImp::isBackgroundColorNone(KtDb::RowType) const
{
    return true;
}

KtCmColor KtDbTableImp::backgroundColor(KtDb::RowType) const
{
    return KtCmColor();
}

KtCmColor KtDbTableImp::contentColor(KtDb::RowType) const
{
    return KtCmColor();
}

double KtDbTableImp::textHeight(KtDb::RowType) const
{
    return 0.0;
}

KtDb::LineWeight KtDbTableImp::gridLineWeight(KtDb::GridLineType lineType,
                                              KtDb::RowType rowType) const
{
    RowTypesStyleReader reader(contentTableStyle(m_content));
    return reader.style() ? reader.style()->gridLineWeight(lineType, rowType)
                          : static_cast<KtDb::LineWeight>(0);
}

KtCmColor KtDbTableImp::gridColor(KtDb::GridLineType lineType, KtDb::RowType rowType) const
{
    RowTypesStyleReader reader(contentTableStyle(m_content));
    return reader.style() ? reader.style()->gridColor(lineType, rowType) : KtCmColor();
}

KtDb::Visibility KtDbTableImp::gridVisibility(KtDb::GridLineType lineType,
                                              KtDb::RowType rowType) const
{
    RowTypesStyleReader reader(contentTableStyle(m_content));
    return reader.style() ? reader.style()->gridVisibility(lineType, rowType) : KtDb::kInvisible;
}

// ---- writers --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::setAlignment(KtDb::CellAlignment, int)
{
    return assertWriteEnabled(true, true);
}

Tavo::ErrorStatus KtDbTableImp::setBackgroundColor(const KtCmColor &, int)
{
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbTableImp::setContentColor(const KtCmColor &, int)
{
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbTableImp::setTextStyle(const KtDbObjectId &, int)
{
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbTableImp::setBackgroundColorNone(bool, int)
{
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbTableImp::setTextHeight(double, int)
{
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbTableImp::setGridLineWeight(KtDb::LineWeight, int, int)
{
    return assertWriteEnabled(true, true);
}

Tavo::ErrorStatus KtDbTableImp::setGridColor(const KtCmColor &, int, int)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    return es != Tavo::eOk ? es : Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbTableImp::setGridVisibility(KtDb::Visibility, int, int)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setFormat(const wchar_t *format)
{
    return setFormat(format, KtDb::kDataRow | KtDb::kTitleRow | KtDb::kHeaderRow);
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
    return setDataType(dataType, unitType, KtDb::kDataRow | KtDb::kTitleRow | KtDb::kHeaderRow);
}

Tavo::ErrorStatus KtDbTableImp::setDataType(int, int, int)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    return es != Tavo::eOk ? es : Tavo::eNotImplementedYet;
}

// ---- override listing -----------------------------------------------------------------------

bool KtDbTableImp::tableStyleOverrides(KtArray<int> &overrides) const
{
    overrides.setLogicalLength(0);
    return true;
}

Tavo::ErrorStatus KtDbTableImp::clearTableStyleOverrides(int option)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (option == 0 || option == 1) {
        for (std::uint32_t &word : m_overrideFlags)
            word = 0;
    } else if (option == 2) {
        for (int row = 0; row < m_legacyRows; ++row)
            for (int column = 0; column < m_legacyColumns; ++column)
                if (KtTableCell *cell = getCell(row, column)) {
                    cell->m_edgeBits = 0;
                    cell->m_sharedEdgeBits = 0;
                    cell->m_neighbourOverrides = 0;
                }
    }
    return Tavo::eOk;
}
