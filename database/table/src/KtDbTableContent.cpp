// Table content: registration, the facade, the cell-style names, row heights and column widths
// of the implementation, and its filing.

#include "KtDbTableContent.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableContentImp.h"
#include "KtDbTableStyle.h"
#include "KtDbTableStyleImp.h"
#include "PvException.h"
#include "TavoResBuf.h"

namespace {

// One constant serves both directions: dxfOutFields writes it as the subclass marker and
// dxfInFields looks for it. The two have to stay equal, or a written style link is no longer found
// on reading.
constexpr const wchar_t *kTableContentSubclass = L"AcDbTableContent";

KtRxObject *makeTableContentObject()
{
    return makeKtDbTableContent();
}

// The table style opened for read, closed again when the scope ends.
struct TableContentStyleReader
{
    // Null whenever nothing usable is open: the open failed, or the object turned out to be of
    // another class. The destructor and style() both go by this pointer alone.
    KtDbObject *object = nullptr;

    explicit TableContentStyleReader(const KtDbObjectId &id)
    {
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            object = nullptr;
        else if (!KtDbTableStyle::cast(object)) {
            (void)object->close();
            // Cleared after the close, so that the destructor doesn't close the same object a
            // second time.
            object = nullptr;
        }
    }

    ~TableContentStyleReader()
    {
        if (object)
            (void)object->close();
    }

    // A copy would hold the same open object and close it again at the end of its own scope, so
    // copying is ruled out.
    TableContentStyleReader(const TableContentStyleReader &) = delete;
    TableContentStyleReader &operator=(const TableContentStyleReader &) = delete;

    // The cast needs no test of its own, since the constructor keeps only objects that pass
    // KtDbTableStyle::cast. The answer is null when the style could not be opened, and callers
    // have to test for that.
    const KtDbTableStyleImp *style() const
    {
        return object ? static_cast<const KtDbTableStyleImp *>(
                       KtDbSystemInternals::getImpObject(object))
                      : nullptr;
    }
};

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbTableContent, KtDbFormattedTableData, L"AcDbTableContent",
                                L"AcDbFormattedTableData", 25, 21, 1152, makeTableContentObject,
                                L"TABLECONTENT", L"VuzoduDED Classes")

KtDbTableContent *makeKtDbTableContent()
{
    return new KtDbTableContent;
}

// ---- the object ------------------------------------------------------------------------------

KtDbTableContent::KtDbTableContent()
    : KtDbFormattedTableData(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The implementation gets this facade as its back pointer; cellStyle on the implementation
    // goes through that link to reach a derived class's override.
    KtDbSystemInternals::setImpObject(this, new KtDbTableContentImp(this));
}

// Attaches no implementation. A derived class that takes this path has to attach one descending
// from KtDbTableContentImp before any forwarding method runs, because imp() casts without a check.
KtDbTableContent::KtDbTableContent(KtDbSystemInternals *token) : KtDbFormattedTableData(token) {}

KtDbTableContent::~KtDbTableContent() = default;

// Constness ends here: a const facade still yields a writable implementation. The const methods
// therefore keep their promise only by calling const methods on it.
KtDbTableContentImp *KtDbTableContent::imp() const
{
    return static_cast<KtDbTableContentImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbTableContent *>(this)));
}

KtDbObjectId KtDbTableContent::tableStyleId() const
{
    return imp()->tableStyleId();
}

Tavo::ErrorStatus KtDbTableContent::setTableStyleId(const KtDbObjectId &id)
{
    return imp()->setTableStyleId(id);
}

const wchar_t *KtDbTableContent::cellStyle(int row, int col) const
{
    return imp()->cellStyle(row, col);
}

Tavo::ErrorStatus KtDbTableContent::setCellStyle(int row, int col, const wchar_t *name)
{
    return imp()->setCellStyle(row, col, name);
}

double KtDbTableContent::rowHeight(int row) const
{
    return imp()->rowHeight(row);
}

Tavo::ErrorStatus KtDbTableContent::setRowHeight(int row, double height)
{
    return imp()->setRowHeight(row, height);
}

double KtDbTableContent::columnWidth(int col) const
{
    return imp()->columnWidth(col);
}

Tavo::ErrorStatus KtDbTableContent::setColumnWidth(int col, double width)
{
    return imp()->setColumnWidth(col, width);
}

Tavo::ErrorStatus KtDbTableContent::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbTableContent::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbTableContent::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbTableContent::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

// ---- the implementation ----------------------------------------------------------------------

KtDbTableContentImp::KtDbTableContentImp(KtDbObject *facade) : KtDbFormattedTableDataImp(facade) {}

KtDbTableContentImp::~KtDbTableContentImp() = default;

KtDbObjectId KtDbTableContentImp::tableStyleId() const
{
    assertReadEnabled();
    return m_tableStyleId;
}

// The id is stored as given, a null one included. Whether it names a table style shows only later,
// when cellStyle or setCellStyle opens it.
Tavo::ErrorStatus KtDbTableContentImp::setTableStyleId(const KtDbObjectId &id)
{
    (void)assertWriteEnabled(true, true);
    m_tableStyleId = id;
    return Tavo::eOk;
}

// Resolves a name in steps, with -1 standing for "no row" or "no column". (-1, 3) asks column 3
// and (2, -1) asks row 2; (2, 3) asks the cell first and falls back to (2, -1) if the cell has no
// style id. Null means that there is no table style or that it could not be opened; a row or
// column without data answers with the name of id 0.
const wchar_t *KtDbTableContentImp::cellStyle(int row, int col) const
{
    assertReadEnabled();
    if (m_tableStyleId.isNull())
        return nullptr;
    const TableContentStyleReader reader(m_tableStyleId);
    const KtDbTableStyleImp *style = reader.style();
    if (!style)
        return nullptr;
    // The names stay owned by the table style, which outlives its closing here.
    if (row == -1 && col != -1 && col < columns()) {
        const KtDbColumnData *column = getColumnData(col);
        return style->cellStyleName(column ? column->m_cellStyleId : 0);
    }
    if (row != -1 && col == -1 && row < rows()) {
        const KtDbRowData *data = getRow(row);
        return style->cellStyleName(data ? data->m_cellStyleId : 0);
    }
    const KtDbCellData *cell = getCell(row, col);
    if (!cell)
        return style->cellStyleName(0);
    // Id 0 marks a cell without a style of its own, so a nonzero id ends the search here.
    if (cell->m_cellStyleId != 0)
        return style->cellStyleName(cell->m_cellStyleId);
    // Through the facade, so that a derived class's answer for the row applies.
    return static_cast<const KtDbTableContent *>(facade())->cellStyle(row, -1);
}

// Reports failure in two ways, and callers have to expect both: it throws when no table style is
// set or the cell doesn't exist, but returns eNullObjectPointer when the style can't be opened.
Tavo::ErrorStatus KtDbTableContentImp::setCellStyle(int row, int col, const wchar_t *name)
{
    (void)assertWriteEnabled(true, true);
    if (m_tableStyleId.isNull())
        throw PvErrorStatus(Tavo::eNotApplicable);
    const TableContentStyleReader reader(m_tableStyleId);
    const KtDbTableStyleImp *style = reader.style();
    if (!style)
        return Tavo::eNullObjectPointer;
    // The name is turned into the table style's numeric id, and only that id is stored. A null
    // name is looked up as an empty one.
    int id = style->cellStyleId(KtString(name ? name : L""));
    if (row == -1 && col >= 0 && col < columns()) {
        getColumnData(col)->m_cellStyleId = id;
        return Tavo::eOk;
    }
    if (col == -1 && row >= 0 && row < rows()) {
        // A row whose name gives id 0 takes the id of _DATA instead. Columns and cells keep the 0,
        // which for a cell is what makes cellStyle fall back to its row.
        if (id == 0)
            id = style->cellStyleId(KtString(L"_DATA"));
        getRow(row)->m_cellStyleId = id;
        return Tavo::eOk;
    }
    KtDbCellData *cell = getCell(row, col);
    if (!cell)
        throw PvErrorStatus(Tavo::eInvalidInput);
    cell->m_cellStyleId = id;
    return Tavo::eOk;
}

// A row without data answers 0.0, the same as a stored height of zero, so the result can't be used
// to test whether a row exists.
double KtDbTableContentImp::rowHeight(int row) const
{
    assertReadEnabled();
    const KtDbRowData *data = getRow(row);
    return data ? data->m_height : 0.0;
}

// An unknown row is reported by return value here, whereas setColumnWidth throws for an unknown
// column. The height itself is stored unchecked, zero and negative values included.
Tavo::ErrorStatus KtDbTableContentImp::setRowHeight(int row, double height)
{
    (void)assertWriteEnabled(true, true);
    KtDbRowData *data = getRow(row);
    if (!data)
        return Tavo::eInvalidInput;
    data->m_height = height;
    return Tavo::eOk;
}

double KtDbTableContentImp::columnWidth(int col) const
{
    assertReadEnabled();
    const KtDbColumnData *column = getColumnData(col);
    return column ? column->m_width : 0.0;
}

Tavo::ErrorStatus KtDbTableContentImp::setColumnWidth(int col, double width)
{
    (void)assertWriteEnabled(true, true);
    KtDbColumnData *column = getColumnData(col);
    if (!column)
        throw PvErrorStatus(Tavo::eInvalidIndex);
    column->m_width = width;
    return Tavo::eOk;
}

// ---- filing ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableContentImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The base fields come first in the record and the style pointer follows them, in the order
    // dwgOutFields writes. Changing one side alone would make the pointer be read from the wrong
    // place.
    const Tavo::ErrorStatus es = KtDbFormattedTableDataImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Read into a local first, so that a failed read leaves the former style link in place.
    KtDbHardPointerId style;
    (void)filer->readHardPointerId(&style);
    if (filer->filerStatus() == Tavo::eOk)
        m_tableStyleId = style;
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbTableContentImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbFormattedTableDataImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeHardPointerId(m_tableStyleId);
    return filer->filerStatus();
}

// withData decides whether the base data precedes the style pointer. It has to match the value
// given to dwgOut for the same record; with false, the pointer is the sole thing read. The table
// entity passes true on both sides.
Tavo::ErrorStatus KtDbTableContentImp::dwgIn(KtDbDwgFiler *filer, bool withData)
{
    if (withData) {
        const Tavo::ErrorStatus es = KtDbFormattedTableDataImp::dwgIn(filer, true);
        if (es != Tavo::eOk)
            return es;
    }
    KtDbHardPointerId style;
    (void)filer->readHardPointerId(&style);
    if (filer->filerStatus() == Tavo::eOk)
        m_tableStyleId = style;
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbTableContentImp::dwgOut(KtDbDwgFiler *filer, bool withData) const
{
    if (withData) {
        const Tavo::ErrorStatus es = KtDbFormattedTableDataImp::dwgOut(filer, true);
        if (es != Tavo::eOk)
            return es;
    }
    (void)filer->writeHardPointerId(m_tableStyleId);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbTableContentImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The base read starts from an empty table; the style id is this level's and stays unless
    // the record names another.
    const KtDbObjectId formerStyle = m_tableStyleId;
    const Tavo::ErrorStatus es = KtDbFormattedTableDataImp::dxfInFields(filer);
    // Put back before the status is tested, so that a base read which fails still leaves the
    // former link.
    m_tableStyleId = formerStyle;
    if (es != Tavo::eOk)
        return es;
    // A record without the marker is no error: the load ends well and the former style link stays.
    if (!filer->atSubclassData(kTableContentSubclass))
        return Tavo::eOk;
    resbuf rb{};
    // Just one item after the marker is looked at. Group 340 is taken as the style link; any other
    // group is pushed back for whoever reads next.
    if (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 340) {
            KtDbObjectId id;
            (void)ktdbGetObjectId(id, rb.resval.rlname);
            m_tableStyleId = id;
        } else {
            (void)filer->pushBackItem();
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbTableContentImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbFormattedTableDataImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kTableContentSubclass);
    (void)filer->writeObjectId(340, m_tableStyleId);
    return filer->filerStatus();
}
