// The table entity's runtime class, its construction and the facade over its implementation.

#include "KtDbTable.h"

#include "KtDbSystemInternals.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbTable, KtDbBlockReference, L"AcDbTable", L"AcDbBlockReference", 25, 20, 1025,
                  makeKtDbTable, L"ACAD_TABLE", L"VuzoduDED Classes")

KtRxObject *makeKtDbTable()
{
    return new KtDbTable;
}

KtRxClass *KtDbTable::rxInit(AppNameChangeFuncPtr callback)
{
    if (!callback)
        return rxInit();
    // A class kept and still registered is checked and answered as by the plain registration;
    // otherwise the class is made anew, so that the callback is not lost.
    if (gpDesc && ktrxFindClass(L"AcDbTable"))
        return rxInit();
    return gpDesc = newKtRxClass(L"AcDbTable", L"AcDbBlockReference", 25, 20, 1025, makeKtDbTable,
                                 L"ACAD_TABLE", L"VuzoduDED Classes", callback);
}

KtDbTable::KtDbTable() : KtDbBlockReference(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbTableImp(this));
}

KtDbTable::KtDbTable(const KtDbLinkedTableData *data, KtDb::TableCopyOption option)
    : KtDbBlockReference(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbTableImp(this, data, option));
}

KtDbTable::KtDbTable(KtDbSystemInternals *internals) : KtDbBlockReference(internals) {}

KtDbTable::~KtDbTable() = default;

KtDbTableImp *KtDbTable::tableImp()
{
    return KtDbTableImp::of(this);
}

const KtDbTableImp *KtDbTable::tableImp() const
{
    return KtDbTableImp::of(this);
}

// ---- style, direction, flow, breaking -------------------------------------------------------

KtDbObjectId KtDbTable::tableStyle() const
{
    return tableImp()->tableStyle();
}

Tavo::ErrorStatus KtDbTable::setTableStyle(const KtDbObjectId &id)
{
    return tableImp()->setTableStyle(id);
}

KtGeVector3d KtDbTable::direction() const
{
    return tableImp()->direction();
}

Tavo::ErrorStatus KtDbTable::setDirection(const KtGeVector3d &direction)
{
    return tableImp()->setDirection(direction);
}

int KtDbTable::numRows() const
{
    return tableImp()->numRows();
}

int KtDbTable::numColumns() const
{
    return tableImp()->numColumns();
}

double KtDbTable::height() const
{
    return tableImp()->height();
}

KtDb::FlowDirection KtDbTable::flowDirection() const
{
    return tableImp()->flowDirection();
}

Tavo::ErrorStatus KtDbTable::setFlowDirection(KtDb::FlowDirection direction)
{
    return tableImp()->setFlowDirection(direction);
}

bool KtDbTable::isBreakEnabled() const
{
    return tableImp()->isBreakEnabled();
}

// ---- row types ------------------------------------------------------------------------------

bool KtDbTable::isTitleSuppressed() const
{
    return tableImp()->isTitleSuppressed();
}

Tavo::ErrorStatus KtDbTable::suppressTitleRow(bool suppress)
{
    return tableImp()->suppressTitleRow(suppress);
}

bool KtDbTable::isHeaderSuppressed() const
{
    return tableImp()->isHeaderSuppressed();
}

Tavo::ErrorStatus KtDbTable::suppressHeaderRow(bool suppress)
{
    return tableImp()->suppressHeaderRow(suppress);
}

KtDb::CellAlignment KtDbTable::alignment(KtDb::RowType rowType) const
{
    return tableImp()->alignment(rowType);
}

Tavo::ErrorStatus KtDbTable::setAlignment(KtDb::CellAlignment alignment, int rowTypes)
{
    return tableImp()->setAlignment(alignment, rowTypes);
}

bool KtDbTable::isBackgroundColorNone(KtDb::RowType rowType) const
{
    return tableImp()->isBackgroundColorNone(rowType);
}

Tavo::ErrorStatus KtDbTable::setBackgroundColorNone(bool none, int rowTypes)
{
    return tableImp()->setBackgroundColorNone(none, rowTypes);
}

KtCmColor KtDbTable::backgroundColor(KtDb::RowType rowType) const
{
    return tableImp()->backgroundColor(rowType);
}

Tavo::ErrorStatus KtDbTable::setBackgroundColor(const KtCmColor &color, int rowTypes)
{
    return tableImp()->setBackgroundColor(color, rowTypes);
}

KtCmColor KtDbTable::contentColor(KtDb::RowType rowType) const
{
    return tableImp()->contentColor(rowType);
}

Tavo::ErrorStatus KtDbTable::setContentColor(const KtCmColor &color, int rowTypes)
{
    return tableImp()->setContentColor(color, rowTypes);
}

Tavo::ErrorStatus KtDbTable::getDataType(int &dataType, int &unitType, KtDb::RowType rowType) const
{
    return tableImp()->getDataType(dataType, unitType, rowType);
}

Tavo::ErrorStatus KtDbTable::setDataType(int dataType, int unitType)
{
    return tableImp()->setDataType(dataType, unitType);
}

Tavo::ErrorStatus KtDbTable::setDataType(int dataType, int unitType, int rowTypes)
{
    return tableImp()->setDataType(dataType, unitType, rowTypes);
}

const wchar_t *KtDbTable::format(KtDb::RowType rowType) const
{
    return tableImp()->format(rowType);
}

Tavo::ErrorStatus KtDbTable::setFormat(const wchar_t *format)
{
    return tableImp()->setFormat(format);
}

Tavo::ErrorStatus KtDbTable::setFormat(const wchar_t *format, int rowTypes)
{
    return tableImp()->setFormat(format, rowTypes);
}

KtDbObjectId KtDbTable::textStyle(KtDb::RowType rowType) const
{
    return tableImp()->textStyle(rowType);
}

Tavo::ErrorStatus KtDbTable::setTextStyle(const KtDbObjectId &id, int rowTypes)
{
    return tableImp()->setTextStyle(id, rowTypes);
}

double KtDbTable::textHeight(KtDb::RowType rowType) const
{
    return tableImp()->textHeight(rowType);
}

Tavo::ErrorStatus KtDbTable::setTextHeight(double height, int rowTypes)
{
    return tableImp()->setTextHeight(height, rowTypes);
}

KtDb::LineWeight KtDbTable::gridLineWeight(KtDb::GridLineType lineType, KtDb::RowType rowType) const
{
    return tableImp()->gridLineWeight(lineType, rowType);
}

Tavo::ErrorStatus KtDbTable::setGridLineWeight(KtDb::LineWeight weight, int lineTypes, int rowTypes)
{
    return tableImp()->setGridLineWeight(weight, lineTypes, rowTypes);
}

KtCmColor KtDbTable::gridColor(KtDb::GridLineType lineType, KtDb::RowType rowType) const
{
    return tableImp()->gridColor(lineType, rowType);
}

Tavo::ErrorStatus KtDbTable::setGridColor(const KtCmColor &color, int lineTypes, int rowTypes)
{
    return tableImp()->setGridColor(color, lineTypes, rowTypes);
}

KtDb::Visibility KtDbTable::gridVisibility(KtDb::GridLineType lineType, KtDb::RowType rowType) const
{
    return tableImp()->gridVisibility(lineType, rowType);
}

Tavo::ErrorStatus KtDbTable::setGridVisibility(KtDb::Visibility visibility, int lineTypes,
                                               int rowTypes)
{
    return tableImp()->setGridVisibility(visibility, lineTypes, rowTypes);
}

bool KtDbTable::tableStyleOverrides(KtArray<int> &overrides) const
{
    return tableImp()->tableStyleOverrides(overrides);
}

Tavo::ErrorStatus KtDbTable::clearTableStyleOverrides(int option)
{
    return tableImp()->clearTableStyleOverrides(option);
}

KtDb::RowType KtDbTable::rowType(int row) const
{
    return tableImp()->rowType(row);
}

// ---- the cell text style on the content -----------------------------------------------------

KtDbObjectId KtDbTable::textStyle(int row, int column) const
{
    const KtDbTableContent *content = tableImp()->getContentPtr();
    return content ? content->textStyle(row, column) : KtDbObjectId();
}

Tavo::ErrorStatus KtDbTable::setTextStyle(int row, int column, const KtDbObjectId &id)
{
    KtDbTableContent *content = tableImp()->getContentPtr();
    return content ? content->setTextStyle(row, column, id) : Tavo::eInvalidContext;
}
