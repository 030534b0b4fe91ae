/*
 * Keeps a table as a list of typed columns, each owning its cells, and files it to DWG and DXF. A
 * cell pairs a variant value with a type tag, a column holds an array of cells with a name and a
 * type, and the table object forwards to an implementation that owns the columns by pointer. Rows
 * exist only as equal positions across the columns, so row operations run over the columns one by
 * one and the row count is that of the first column. Filing goes by the column's type and not the
 * cell's, with mismatched cells replaced by a zero value. The stored row and column counts serve
 * filing and are refreshed just before writing.
 */
#include "KtDbDataTable.h"

#include "KtDbDataTableImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDwgVersion.h"
#include "KtDbDxfFiler.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cstring>
#include <cwchar>

namespace {

KtRxObject *makeKtDbDataCell()
{
    return new KtDbDataCell;
}

KtRxObject *makeKtDbDataColumn()
{
    return new KtDbDataColumn;
}

KtRxObject *makeKtDbDataTable()
{
    return new KtDbDataTable;
}

// The subclass marker of a data table for the filer's version: 2000 files keep the older name.
const wchar_t *dataTableMarker(const KtDbDxfFiler *filer)
{
    // A starting value in case the filer does not fill version in, since the status of dwgVersion
    // is not looked at.
    KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    // Reader and writer both get the marker from here, so a file is searched for the same spelling
    // it would be written with for that version.
    return static_cast<int>(version) <= 23 ? L"ACDBDATATABLE" : L"AcDbDataTable";
}

} // namespace

KTRX_DEFINE_CLASS(KtDbDataCell, KtRxObject, L"AcDbDataCell", L"AcDbObject", 0, 0, 0,
                  makeKtDbDataCell, nullptr, nullptr)

KTRX_DEFINE_CLASS(KtDbDataColumn, KtRxObject, L"AcDbDataColumn", L"AcDbObject", 0, 0, 0,
                  makeKtDbDataColumn, nullptr, nullptr)

KTRX_DEFINE_CLASS(KtDbDataTable, KtDbObject, L"AcDbDataTable", L"AcDbObject", 23, 14, 0,
                  makeKtDbDataTable, L"DATATABLE", L"VuzoduDED Classes")

// ---- cells -----------------------------------------------------------------------------------

KtDbDataCell::KtDbDataCell() : m_record(new KtDbDataCellRecord) {}

// Builds an empty cell first and then assigns, as the converting constructors below do. The
// delegated constructor has finished by then, so if the assignment throws, the destructor still
// runs and frees m_record.
KtDbDataCell::KtDbDataCell(const KtDbDataCell &other) : KtDbDataCell()
{
    *this = other;
}

KtDbDataCell::KtDbDataCell(bool value) : KtDbDataCell()
{
    *this = value;
}

KtDbDataCell::KtDbDataCell(int value) : KtDbDataCell()
{
    *this = value;
}

KtDbDataCell::KtDbDataCell(double value) : KtDbDataCell()
{
    *this = value;
}

KtDbDataCell::KtDbDataCell(const wchar_t *text) : KtDbDataCell()
{
    *this = text;
}

KtDbDataCell::KtDbDataCell(const KtGePoint3d &point) : KtDbDataCell()
{
    *this = point;
}

KtDbDataCell::KtDbDataCell(const KtGeVector3d &vector) : KtDbDataCell()
{
    *this = vector;
}

KtDbDataCell::KtDbDataCell(const KtDbObjectId &id) : KtDbDataCell()
{
    *this = id;
}

KtDbDataCell::KtDbDataCell(const KtDbHardOwnershipId &id) : KtDbDataCell()
{
    *this = id;
}

KtDbDataCell::KtDbDataCell(const KtDbSoftOwnershipId &id) : KtDbDataCell()
{
    *this = id;
}

KtDbDataCell::KtDbDataCell(const KtDbHardPointerId &id) : KtDbDataCell()
{
    *this = id;
}

KtDbDataCell::KtDbDataCell(const KtDbSoftPointerId &id) : KtDbDataCell()
{
    *this = id;
}

KtDbDataCell::~KtDbDataCell()
{
    // The record is owned by this one cell. Copies get a record of their own, because copying goes
    // through operator= and not through the pointer.
    delete m_record;
}

// Resets only the type tag. The variant keeps its old value, which is why operator== ignores the
// value of cells tagged kUnknown.
void KtDbDataCell::init()
{
    m_record->m_type = kUnknown;
}

// Copies by type: the source is converted to the C++ type that belongs to its tag, and the
// matching typed assignment below stores the value and sets the tag again. A new cell type
// therefore needs a case here as well as its own pair of operators.
KtDbDataCell &KtDbDataCell::operator=(const KtDbDataCell &other)
{
    if (&other == this)
        return *this;
    init();
    const int type = other.m_record->m_type;
    m_record->m_type = type;
    switch (type) {
    case kUnknown:
        break;
    case kInteger:
        *this = static_cast<int>(other);
        break;
    case kDouble:
        *this = static_cast<double>(other);
        break;
    case kCharPtr:
        *this = static_cast<const wchar_t *>(other);
        break;
    case kPoint:
        *this = static_cast<KtGePoint3d>(other);
        break;
    case kObjectId:
        *this = static_cast<KtDbObjectId>(other);
        break;
    case kHardOwnerId:
        *this = static_cast<KtDbHardOwnershipId>(other);
        break;
    case kSoftOwnerId:
        *this = static_cast<KtDbSoftOwnershipId>(other);
        break;
    case kHardPtrId:
        *this = static_cast<KtDbHardPointerId>(other);
        break;
    case kSoftPtrId:
        *this = static_cast<KtDbSoftPointerId>(other);
        break;
    case kBool:
        *this = static_cast<bool>(other);
        break;
    case kVector:
        *this = static_cast<KtGeVector3d>(other);
        break;
    default:
        // Reached for a tag outside the cases above, for instance one cast from an unknown number.
        // The exception is an error status thrown by value.
        throw Tavo::ErrorStatus(Tavo::eWrongCellType);
    }
    return *this;
}

// This and the following assignments set value and tag together. The overload chosen by the
// argument's type decides the tag, so an argument should have exactly the intended type: true
// gives kBool, 1 gives kInteger, 1.0 gives kDouble.
KtDbDataCell &KtDbDataCell::operator=(bool value)
{
    m_record->m_value.setBool(value);
    m_record->m_type = kBool;
    return *this;
}

KtDbDataCell &KtDbDataCell::operator=(int value)
{
    m_record->m_value.setInt32(value);
    m_record->m_type = kInteger;
    return *this;
}

KtDbDataCell &KtDbDataCell::operator=(double value)
{
    m_record->m_value.setDouble(value);
    m_record->m_type = kDouble;
    return *this;
}

KtDbDataCell &KtDbDataCell::operator=(const wchar_t *text)
{
    // Null is stored as an empty string, and the cell still becomes kCharPtr and not kUnknown.
    m_record->m_value.setString(KtString(text ? text : L""));
    m_record->m_type = kCharPtr;
    return *this;
}

KtDbDataCell &KtDbDataCell::operator=(const KtGePoint3d &point)
{
    m_record->m_value.setPoint3d(point);
    m_record->m_type = kPoint;
    return *this;
}

KtDbDataCell &KtDbDataCell::operator=(const KtGeVector3d &vector)
{
    // A vector is stored as a point, so the two share one kind of variant value and only the tag
    // tells them apart. The conversion to KtGeVector3d turns it back.
    m_record->m_value.setPoint3d(KtGePoint3d(vector.x, vector.y, vector.z));
    m_record->m_type = kVector;
    return *this;
}

KtDbDataCell &KtDbDataCell::operator=(const KtDbObjectId &id)
{
    // The five id assignments store the same kind of value and differ in the tag alone. The tag
    // decides later which kind of reference is filed, so passing a plain KtDbObjectId where an
    // owner id is meant loses that distinction.
    m_record->m_value.setObjectId(id);
    m_record->m_type = kObjectId;
    return *this;
}

KtDbDataCell &KtDbDataCell::operator=(const KtDbHardOwnershipId &id)
{
    m_record->m_value.setObjectId(id);
    m_record->m_type = kHardOwnerId;
    return *this;
}

KtDbDataCell &KtDbDataCell::operator=(const KtDbSoftOwnershipId &id)
{
    m_record->m_value.setObjectId(id);
    m_record->m_type = kSoftOwnerId;
    return *this;
}

KtDbDataCell &KtDbDataCell::operator=(const KtDbHardPointerId &id)
{
    m_record->m_value.setObjectId(id);
    m_record->m_type = kHardPtrId;
    return *this;
}

KtDbDataCell &KtDbDataCell::operator=(const KtDbSoftPointerId &id)
{
    m_record->m_value.setObjectId(id);
    m_record->m_type = kSoftPtrId;
    return *this;
}

// The conversions do not look at the tag: they ask the variant for a value of that kind. Check
// type() first, or go through dataTableFiledCell as the filing code does.
KtDbDataCell::operator bool() const
{
    return m_record->m_value.getBool();
}

KtDbDataCell::operator int() const
{
    return m_record->m_value.getInt32();
}

KtDbDataCell::operator double() const
{
    return m_record->m_value.getDouble();
}

KtDbDataCell::operator const wchar_t *() const
{
    return m_record->m_value.getString().kwszPtr();
}

KtDbDataCell::operator KtGePoint3d() const
{
    return m_record->m_value.getPoint3d();
}

KtDbDataCell::operator KtGeVector3d() const
{
    const KtGePoint3d p = m_record->m_value.getPoint3d();
    return KtGeVector3d(p.x, p.y, p.z);
}

KtDbDataCell::operator KtDbObjectId() const
{
    return m_record->m_value.getObjectId();
}

KtDbDataCell::operator KtDbHardOwnershipId() const
{
    return KtDbHardOwnershipId(m_record->m_value.getObjectId());
}

KtDbDataCell::operator KtDbSoftOwnershipId() const
{
    return KtDbSoftOwnershipId(m_record->m_value.getObjectId());
}

KtDbDataCell::operator KtDbHardPointerId() const
{
    return KtDbHardPointerId(m_record->m_value.getObjectId());
}

KtDbDataCell::operator KtDbSoftPointerId() const
{
    return KtDbSoftPointerId(m_record->m_value.getObjectId());
}

// Cells are equal when both tag and value agree. A point and a vector with the same coordinates
// differ, as do a soft and a hard pointer to the same object, and so do the integer 1 and the
// double 1.0.
bool KtDbDataCell::operator==(const KtDbDataCell &other) const
{
    if (&other == this)
        return true;
    if (m_record->m_type != other.m_record->m_type)
        return false;
    // An empty cell holds no value: what its variant kept from before does not count.
    return m_record->m_type == kUnknown || m_record->m_value == other.m_record->m_value;
}

bool KtDbDataCell::operator!=(const KtDbDataCell &other) const
{
    return !(*this == other);
}

KtDbDataCell::CellType KtDbDataCell::type() const
{
    return static_cast<CellType>(m_record->m_type);
}

// ---- columns ---------------------------------------------------------------------------------

KtDbImpDataColumn::KtDbImpDataColumn() : m_cells(0, 8) {}

KtDbDataColumn::KtDbDataColumn() : m_imp(new KtDbImpDataColumn) {}

// The delegated constructor creates the implementation that the assignment then fills, so the copy
// shares no cells with the source.
KtDbDataColumn::KtDbDataColumn(const KtDbDataColumn &other) : KtDbDataColumn()
{
    *this = other;
}

// The type describes how the column is filed. The cells added later are not checked against it.
KtDbDataColumn::KtDbDataColumn(KtDbDataCell::CellType type, const wchar_t *name) : KtDbDataColumn()
{
    m_imp->m_type = type;
    m_imp->m_name = KtString(name ? name : L"");
}

KtDbDataColumn::~KtDbDataColumn()
{
    delete m_imp;
}

std::uint32_t KtDbDataColumn::physicalLength() const
{
    return static_cast<std::uint32_t>(m_imp->m_cells.physicalLength());
}

std::uint32_t KtDbDataColumn::growLength() const
{
    return static_cast<std::uint32_t>(m_imp->m_cells.growLength());
}

// Grows the column to n cells: the logical length follows the physical one, so numCells() changes
// too. It does not shrink. With 3 cells, a request for 5 gives 5 cells, and a request for 2
// changes nothing and still returns eOk. The table uses this to bring columns to a common row
// count.
Tavo::ErrorStatus KtDbDataColumn::setPhysicalLength(std::uint32_t n)
{
    KtDbDataCellArray &cells = m_imp->m_cells;
    // An array indexes with int: a length beyond that cannot be held.
    if (n <= static_cast<std::uint32_t>(cells.length()) || n > 0x7fffffffu)
        return Tavo::eOk;
    cells.setPhysicalLength(static_cast<int>(n));
    cells.setLogicalLength(static_cast<int>(n));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataColumn::setGrowLength(std::uint32_t n)
{
    // Zero or a length beyond the int range is ignored without an error, and the old grow length
    // stays.
    if (n != 0 && n <= 0x7fffffffu)
        m_imp->m_cells.setGrowLength(static_cast<int>(n));
    return Tavo::eOk;
}

// Copies name, type and cells, but not the reserved or grow length of the source array.
KtDbDataColumn &KtDbDataColumn::operator=(const KtDbDataColumn &other)
{
    // Needed because the cells are dropped before they are copied: without this test a
    // self-assignment would empty the column.
    if (&other == this)
        return *this;
    if (!m_imp)
        m_imp = new KtDbImpDataColumn;
    KtDbDataCellArray &cells = m_imp->m_cells;
    cells.setLogicalLength(0);
    for (const KtDbDataCell &cell : other.m_imp->m_cells)
        cells.append(cell);
    m_imp->m_name = other.m_imp->m_name;
    m_imp->m_type = other.m_imp->m_type;
    return *this;
}

Tavo::ErrorStatus KtDbDataColumn::setColumnType(KtDbDataCell::CellType type)
{
    m_imp->m_type = type;
    return Tavo::eOk;
}

KtDbDataCell::CellType KtDbDataColumn::columnType() const
{
    return m_imp->m_type;
}

Tavo::ErrorStatus KtDbDataColumn::setColumnName(const wchar_t *name)
{
    m_imp->m_name = KtString(name ? name : L"");
    return Tavo::eOk;
}

const wchar_t *KtDbDataColumn::columnName() const
{
    return m_imp->m_name.kwszPtr();
}

// Leaves cell untouched when the index is out of range. The table's row reading and filing rely on
// that: they pass in a fresh empty cell and get an empty cell for a row this column does not have.
Tavo::ErrorStatus KtDbDataColumn::getCellAt(std::uint32_t index, KtDbDataCell &cell) const
{
    if (index >= numCells())
        return Tavo::eNotApplicable;
    cell = m_imp->m_cells[static_cast<int>(index)];
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataColumn::setCellAt(std::uint32_t index, const KtDbDataCell &cell)
{
    // An index past the end is ignored and the column is not extended; appendCell is the way to
    // add one.
    if (index < numCells())
        m_imp->m_cells[static_cast<int>(index)] = cell;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataColumn::appendCell(const KtDbDataCell &cell)
{
    m_imp->m_cells.append(cell);
    return Tavo::eOk;
}

// Inserts before an existing cell, so the index must be below numCells(). With 3 cells, index 2 is
// accepted and index 3 is refused; adding at the end is left to appendCell.
Tavo::ErrorStatus KtDbDataColumn::insertCellAt(std::uint32_t index, const KtDbDataCell &cell)
{
    if (index >= numCells())
        return Tavo::eInvalidInput;
    // A copy first: cell may be one of this column's own.
    const KtDbDataCell copy(cell);
    m_imp->m_cells.insertAt(static_cast<int>(index), copy);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataColumn::removeCellAt(std::uint32_t index)
{
    if (index >= numCells())
        return Tavo::eInvalidInput;
    m_imp->m_cells.removeAt(static_cast<int>(index));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataColumn::getIndexAtCell(const KtDbDataCell &, std::uint32_t &) const
{
    return Tavo::eNotImplementedYet;
}

std::uint32_t KtDbDataColumn::numCells() const
{
    return static_cast<std::uint32_t>(m_imp->m_cells.length());
}

// ---- the table -------------------------------------------------------------------------------

KtDbDataTable::KtDbDataTable() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // As the base was built with a null token, the implementation has to be attached here, before
    // any method reaches for it through imp().
    KtDbSystemInternals::setImpObject(this, new KtDbDataTableImp(this));
}

KtDbDataTable::KtDbDataTable(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbDataTable::~KtDbDataTable() = default;

KtDbDataTableImp *KtDbDataTable::imp() const
{
    // An unchecked cast: the attached implementation must be a KtDbDataTableImp. The const_cast
    // lets the const methods use the same accessor as the others.
    return static_cast<KtDbDataTableImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbDataTable *>(this)));
}

KtDbDataTable &KtDbDataTable::operator=(const KtDbDataTable &other)
{
    // Copies the contents into the existing implementation and does not replace it, so this table
    // keeps its own identity in the database.
    if (&other != this)
        imp()->assign(*other.imp());
    return *this;
}

std::uint32_t KtDbDataTable::numColumns() const
{
    return imp()->numColumns();
}

std::uint32_t KtDbDataTable::numRows() const
{
    return imp()->numRows();
}

// This and most of the editing methods below return eOk whatever the implementation did, since
// those implementation methods return nothing. Calls with an index out of range or a row of the
// wrong width change nothing, so check the range beforehand if it matters.
Tavo::ErrorStatus KtDbDataTable::setNumRowsPhysicalSize(std::uint32_t n)
{
    imp()->setNumRowsPhysicalSize(n);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataTable::setNumRowsGrowSize(std::uint32_t n)
{
    imp()->setNumRowsGrowSize(n);
    return Tavo::eOk;
}

std::uint32_t KtDbDataTable::numRowsPhysicalSize() const
{
    return imp()->numRowsPhysicalSize();
}

std::uint32_t KtDbDataTable::numRowsGrowSize() const
{
    return imp()->numRowsGrowSize();
}

Tavo::ErrorStatus KtDbDataTable::setNumColsPhysicalSize(std::uint32_t n)
{
    imp()->setNumColsPhysicalSize(n);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataTable::setNumColsGrowSize(std::uint32_t n)
{
    imp()->setNumColsGrowSize(n);
    return Tavo::eOk;
}

std::uint32_t KtDbDataTable::numColsPhysicalSize() const
{
    return imp()->numColsPhysicalSize();
}

std::uint32_t KtDbDataTable::numColsGrowSize() const
{
    return imp()->numColsGrowSize();
}

const wchar_t *KtDbDataTable::tableName() const
{
    return imp()->tableName();
}

Tavo::ErrorStatus KtDbDataTable::setTableName(const wchar_t *name)
{
    imp()->setTableName(name);
    return Tavo::eOk;
}

// Returns eOk for a bad index too, with column set to null, so test the pointer. The column stays
// owned by the table, and the pointer is invalid once the column is removed or the table is
// assigned, read again or destroyed.
Tavo::ErrorStatus KtDbDataTable::getColumnAt(std::uint32_t index,
                                             const KtDbDataColumn *&column) const
{
    column = imp()->getColumnAt(index);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataTable::getColumnNameAt(std::uint32_t index, wchar_t *&name) const
{
    return imp()->getColumnNameAt(index, name);
}

Tavo::ErrorStatus KtDbDataTable::getColumnTypeAt(std::uint32_t index,
                                                 KtDbDataCell::CellType &type) const
{
    return imp()->getColumnTypeAt(index, type);
}

Tavo::ErrorStatus KtDbDataTable::getColumnIndexAtName(const wchar_t *name,
                                                      std::uint32_t &index) const
{
    return imp()->getColumnIndexAtName(name, index);
}

Tavo::ErrorStatus KtDbDataTable::appendColumn(KtDbDataCell::CellType type, const wchar_t *name)
{
    imp()->appendColumn(type, name);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataTable::insertColumnAt(std::uint32_t index, KtDbDataCell::CellType type,
                                                const wchar_t *name)
{
    imp()->insertColumnAt(index, type, name);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataTable::removeColumnAt(std::uint32_t index)
{
    imp()->removeColumnAt(index);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataTable::getRowAt(std::uint32_t row, KtDbDataCellArray &cells) const
{
    imp()->getRowAt(row, cells);
    return Tavo::eOk;
}

// The unnamed flag is accepted for the interface and has no effect, here and in the append and
// insert methods below.
Tavo::ErrorStatus KtDbDataTable::setRowAt(std::uint32_t row, const KtDbDataCellArray &cells, bool)
{
    imp()->setRowAt(row, cells);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataTable::appendRow(const KtDbDataCellArray &cells, bool)
{
    imp()->appendRow(cells);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataTable::insertRowAt(std::uint32_t row, const KtDbDataCellArray &cells,
                                             bool)
{
    imp()->insertRowAt(row, cells);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataTable::removeRowAt(std::uint32_t row)
{
    imp()->removeRowAt(row);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataTable::getCellAt(std::uint32_t row, std::uint32_t column,
                                           KtDbDataCell &cell) const
{
    return imp()->getCellAt(row, column, cell);
}

Tavo::ErrorStatus KtDbDataTable::setCellAt(std::uint32_t row, std::uint32_t column,
                                           const KtDbDataCell &cell)
{
    imp()->setCellAt(row, column, cell);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataTable::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbDataTable::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbDataTable::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbDataTable::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbDataTable::audit(KtDbAuditInfo *auditInfo)
{
    return imp()->audit(auditInfo);
}

Tavo::ErrorStatus KtDbDataTable::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                  KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                  bool &exchangeXData)
{
    return imp()->decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

// ---- the implementation ----------------------------------------------------------------------

KtDbDataTableImp::KtDbDataTableImp(KtDbObject *facade) : KtDbImpObject(facade), m_columns(0, 8) {}

KtDbDataTableImp::~KtDbDataTableImp()
{
    clearColumns();
}

// The table owns its columns by plain pointer, so they are deleted before the list is emptied.
// Both steps belong together: pointers left in the list would be deleted a second time later.
void KtDbDataTableImp::clearColumns()
{
    for (KtDbDataColumn *column : m_columns)
        delete column;
    m_columns.setLogicalLength(0);
}

void KtDbDataTableImp::assign(const KtDbDataTableImp &other)
{
    (void)assertWriteEnabled(true, true);
    // Must come before clearColumns(), which would otherwise destroy the columns about to be
    // copied.
    if (&other == this)
        return;
    clearColumns();
    // A deep copy: each column is cloned, because both tables delete their own columns in the end.
    for (const KtDbDataColumn *column : other.m_columns)
        m_columns.append(new KtDbDataColumn(*column));
    m_flag = other.m_flag;
    m_rowCount = other.m_rowCount;
    m_columnCount = other.m_columnCount;
    m_tableName = other.m_tableName;
}

std::uint32_t KtDbDataTableImp::numColumns() const
{
    assertReadEnabled();
    return static_cast<std::uint32_t>(m_columns.length());
}

std::uint32_t KtDbDataTableImp::numRows() const
{
    assertReadEnabled();
    // The first column speaks for the table. The row methods keep the columns equally long, but a
    // DXF file can fill them unevenly, so code that reaches into another column must check that
    // column's own length.
    return m_columns.isEmpty() ? 0u : m_columns[0]->numCells();
}

// Adds rows and does not merely reserve memory, as setPhysicalLength also extends the cell count.
// A table of 2 rows has 5 after a call with 5; a call with 1 leaves the 2 rows alone. Without
// columns it does nothing, and the number is not remembered for later ones.
void KtDbDataTableImp::setNumRowsPhysicalSize(std::uint32_t n)
{
    (void)assertWriteEnabled(true, true);
    for (KtDbDataColumn *column : m_columns)
        (void)column->setPhysicalLength(n);
}

void KtDbDataTableImp::setNumRowsGrowSize(std::uint32_t n)
{
    (void)assertWriteEnabled(true, true);
    for (KtDbDataColumn *column : m_columns)
        (void)column->setGrowLength(n);
}

std::uint32_t KtDbDataTableImp::numRowsPhysicalSize() const
{
    assertReadEnabled();
    return m_columns.isEmpty() ? 0u : m_columns[0]->physicalLength();
}

std::uint32_t KtDbDataTableImp::numRowsGrowSize() const
{
    assertReadEnabled();
    return m_columns.isEmpty() ? 0u : m_columns[0]->growLength();
}

void KtDbDataTableImp::setNumColsPhysicalSize(std::uint32_t n)
{
    (void)assertWriteEnabled(true, true);
    // Only dropping: a column list never holds a null column.
    while (static_cast<std::uint32_t>(m_columns.length()) > n) {
        // Deleted before it is taken off the list, because the list's last entry is the only
        // pointer to it. With 4 columns and n of 2, the fourth and then the third go, along with
        // their cells.
        delete m_columns.last();
        m_columns.removeLast();
    }
}

void KtDbDataTableImp::setNumColsGrowSize(std::uint32_t n)
{
    assertReadEnabled();
    if (n != 0 && n <= 0x7fffffffu)
        m_columns.setGrowLength(static_cast<int>(n));
}

std::uint32_t KtDbDataTableImp::numColsPhysicalSize() const
{
    assertReadEnabled();
    return static_cast<std::uint32_t>(m_columns.physicalLength());
}

std::uint32_t KtDbDataTableImp::numColsGrowSize() const
{
    assertReadEnabled();
    return static_cast<std::uint32_t>(m_columns.growLength());
}

const wchar_t *KtDbDataTableImp::tableName() const
{
    assertReadEnabled();
    return m_tableName.kwszPtr();
}

void KtDbDataTableImp::setTableName(const wchar_t *name)
{
    (void)assertWriteEnabled(true, true);
    m_tableName = KtString(name ? name : L"");
}

// Out of range gives null. The pointer belongs to the table and must not be deleted by the caller.
const KtDbDataColumn *KtDbDataTableImp::getColumnAt(std::uint32_t index) const
{
    assertReadEnabled();
    return index < numColumns() ? m_columns[static_cast<int>(index)] : nullptr;
}

// Hands out a copy of the name that the caller owns and must release with delete[], unlike
// tableName(), which returns a pointer into the table's own string.
Tavo::ErrorStatus KtDbDataTableImp::getColumnNameAt(std::uint32_t index, wchar_t *&name) const
{
    assertReadEnabled();
    // Cleared first, so a caller that gets eInvalidInput holds a null pointer and not a stale one.
    name = nullptr;
    if (index >= numColumns())
        return Tavo::eInvalidInput;
    const wchar_t *text = m_columns[static_cast<int>(index)]->columnName();
    const std::size_t length = std::wcslen(text);
    // One more than the length, for the terminating zero, which the copy below includes.
    name = new wchar_t[length + 1];
    std::wmemcpy(name, text, length + 1);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDataTableImp::getColumnTypeAt(std::uint32_t index,
                                                    KtDbDataCell::CellType &type) const
{
    assertReadEnabled();
    if (index >= numColumns())
        return Tavo::eInvalidInput;
    type = m_columns[static_cast<int>(index)]->columnType();
    return Tavo::eOk;
}

// Returns the first column whose name matches exactly. Names need not be unique, so a later column
// of the same name cannot be found this way. index is untouched when the result is eKeyNotFound.
Tavo::ErrorStatus KtDbDataTableImp::getColumnIndexAtName(const wchar_t *name,
                                                         std::uint32_t &index) const
{
    assertReadEnabled();
    // A null name is looked up as an empty one, in line with the column constructor, which stores
    // a null name as empty text.
    const KtString wanted(name ? name : L"");
    for (int i = 0; i < m_columns.length(); ++i) {
        if (wanted.compare(m_columns[i]->columnName()) == 0) {
            index = static_cast<std::uint32_t>(i);
            return Tavo::eOk;
        }
    }
    return Tavo::eKeyNotFound;
}

// Fills the new column up to the present number of rows before it joins the table, so the rows
// stay complete. In a table of 4 rows the column arrives with 4 cells. The very first column
// starts with none, as there are no rows to match yet.
void KtDbDataTableImp::appendColumn(KtDbDataCell::CellType type, const wchar_t *name)
{
    (void)assertWriteEnabled(true, true);
    auto *column = new KtDbDataColumn(type, name);
    if (!m_columns.isEmpty())
        (void)column->setPhysicalLength(m_columns[0]->numCells());
    m_columns.append(column);
}

void KtDbDataTableImp::insertColumnAt(std::uint32_t index, KtDbDataCell::CellType type,
                                      const wchar_t *name)
{
    (void)assertWriteEnabled(true, true);
    // Inserts before an existing column only, so an index equal to the number of columns is
    // ignored. The test also guarantees that m_columns[0] exists below, since an empty table fails
    // it for any index.
    if (index >= numColumns())
        return;
    auto *column = new KtDbDataColumn(type, name);
    (void)column->setPhysicalLength(m_columns[0]->numCells());
    // Done after the row count was taken from m_columns[0]. For index 0 the new column becomes the
    // first one itself, and it must have its rows by then because numRows() will ask it.
    m_columns.insertAt(static_cast<int>(index), column);
}

void KtDbDataTableImp::removeColumnAt(std::uint32_t index)
{
    (void)assertWriteEnabled(true, true);
    if (index >= numColumns())
        return;
    // The object goes first and then its place in the list, since removeAt drops just the pointer.
    delete m_columns[static_cast<int>(index)];
    m_columns.removeAt(static_cast<int>(index));
}

// Appends the row to cells without emptying the array first, one cell per column in column order.
// A row out of range leaves the array as it was.
void KtDbDataTableImp::getRowAt(std::uint32_t row, KtDbDataCellArray &cells) const
{
    assertReadEnabled();
    if (m_columns.isEmpty() || row >= numRows())
        return;
    for (const KtDbDataColumn *column : m_columns) {
        // Declared inside the loop so that a column too short for this row contributes an empty
        // cell and not the value of the column before it.
        KtDbDataCell cell;
        (void)column->getCellAt(row, cell);
        cells.append(cell);
    }
}

void KtDbDataTableImp::setRowAt(std::uint32_t row, const KtDbDataCellArray &cells)
{
    (void)assertWriteEnabled(true, true);
    // A row is taken whole or not at all: the array must have exactly one cell per column. Cell
    // types are not compared with column types; a mismatch is dealt with when the table is filed.
    if (m_columns.isEmpty() || row >= numRows() || cells.length() != m_columns.length())
        return;
    for (int i = 0; i < m_columns.length(); ++i)
        (void)m_columns[i]->setCellAt(row, cells[i]);
}

void KtDbDataTableImp::appendRow(const KtDbDataCellArray &cells)
{
    (void)assertWriteEnabled(true, true);
    // A table without columns has nowhere to put a row, so columns have to be added first. The
    // width test keeps the columns equally long.
    if (m_columns.isEmpty() || cells.length() != m_columns.length())
        return;
    for (int i = 0; i < m_columns.length(); ++i)
        (void)m_columns[i]->appendCell(cells[i]);
}

void KtDbDataTableImp::insertRowAt(std::uint32_t row, const KtDbDataCellArray &cells)
{
    (void)assertWriteEnabled(true, true);
    // Row must be an existing one, and the new row goes in front of it. With 3 rows, index 3 is
    // ignored and appendRow is the way to add at the end.
    if (m_columns.isEmpty() || row >= numRows() || cells.length() != m_columns.length())
        return;
    for (int i = 0; i < m_columns.length(); ++i)
        (void)m_columns[i]->insertCellAt(row, cells[i]);
}

void KtDbDataTableImp::removeRowAt(std::uint32_t row)
{
    (void)assertWriteEnabled(true, true);
    if (m_columns.isEmpty() || row >= numRows())
        return;
    // Removes the same position from the columns one after another. A column too short to have
    // that row refuses the index and stays as it is.
    for (KtDbDataColumn *column : m_columns)
        (void)column->removeCellAt(row);
}

Tavo::ErrorStatus KtDbDataTableImp::getCellAt(std::uint32_t row, std::uint32_t column,
                                              KtDbDataCell &cell) const
{
    assertReadEnabled();
    // Checks the length of the very column asked for and not numRows(), as columns read from a DXF
    // file may differ in length. The order of the two tests matters: the column index must be
    // known to be valid before it is used.
    if (column >= numColumns() || row >= m_columns[static_cast<int>(column)]->numCells())
        return Tavo::eInvalidInput;
    return m_columns[static_cast<int>(column)]->getCellAt(row, cell);
}

void KtDbDataTableImp::setCellAt(std::uint32_t row, std::uint32_t column, const KtDbDataCell &cell)
{
    (void)assertWriteEnabled(true, true);
    // Only the column is checked here, because the column itself ignores a row past its end.
    if (column >= numColumns())
        return;
    (void)m_columns[static_cast<int>(column)]->setCellAt(row, cell);
}

Tavo::ErrorStatus KtDbDataTableImp::audit(KtDbAuditInfo *auditInfo)
{
    return KtDbImpObject::audit(auditInfo);
}

Tavo::ErrorStatus KtDbDataTableImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                     KtDbObject *&replaceObj,
                                                     KtDbObjectId &replaceId, bool &exchangeXData)
{
    // Both outputs are reset first, so the caller finds no leftover replacement when the version
    // is refused below.
    replaceObj = nullptr;
    replaceId = KtDbObjectId();
    if (static_cast<int>(version) <= 16)
        return Tavo::eNotImplementedYet;
    (void)KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    return Tavo::eOk;
}

// ---- filing ----------------------------------------------------------------------------------

namespace {

// Most cells a record may announce: beyond it the counts are taken as damage rather than
// allocated (columns of no type file nothing, so the data left cannot bound them).
constexpr long long kDataTableUnsizedCellLimit = 1LL << 20;

// Writes one value in the form that belongs to the column's type. cell must already hold that kind
// of value, which the caller ensures through dataTableFiledCell. The cases have to mirror
// dataTableReadDwgCell, because the record does not repeat the type for each value.
void dataTableWriteDwgCell(KtDbDwgFiler *filer, int type, const KtDbDataCell &cell)
{
    switch (type) {
    case KtDbDataCell::kInteger:
        (void)filer->writeInt32(static_cast<int>(cell));
        break;
    case KtDbDataCell::kDouble:
        (void)filer->writeDouble(static_cast<double>(cell));
        break;
    case KtDbDataCell::kCharPtr:
        (void)filer->writeString(static_cast<const wchar_t *>(cell));
        break;
    case KtDbDataCell::kPoint:
        (void)filer->writePoint3d(static_cast<KtGePoint3d>(cell));
        break;
    // A plain object id is filed as a hard pointer. The column's type, written ahead of the cells,
    // is what lets the reader tell the two apart again.
    case KtDbDataCell::kObjectId:
    case KtDbDataCell::kHardPtrId:
        (void)filer->writeHardPointerId(static_cast<KtDbHardPointerId>(cell));
        break;
    case KtDbDataCell::kHardOwnerId:
        (void)filer->writeHardOwnershipId(static_cast<KtDbHardOwnershipId>(cell));
        break;
    case KtDbDataCell::kSoftOwnerId:
        (void)filer->writeSoftOwnershipId(static_cast<KtDbSoftOwnershipId>(cell));
        break;
    case KtDbDataCell::kSoftPtrId:
        (void)filer->writeSoftPointerId(static_cast<KtDbSoftPointerId>(cell));
        break;
    case KtDbDataCell::kBool:
        (void)filer->writeBool(static_cast<bool>(cell));
        break;
    case KtDbDataCell::kVector:
        (void)filer->writeVector3d(static_cast<KtGeVector3d>(cell));
        break;
    default:
        break;
    }
}

// One cell of a column of that type; an empty cell for a type that files nothing.
KtDbDataCell dataTableReadDwgCell(KtDbDwgFiler *filer, int type)
{
    KtDbDataCell cell;
    switch (type) {
    case KtDbDataCell::kInteger: {
        int value = 0;
        (void)filer->readInt32(&value);
        cell = value;
        break;
    }
    case KtDbDataCell::kDouble: {
        double value = 0.0;
        (void)filer->readDouble(&value);
        cell = value;
        break;
    }
    case KtDbDataCell::kCharPtr: {
        KtString text;
        (void)filer->readString(text);
        // Assigning from the pointer picks the text overload, so the cell is tagged kCharPtr and
        // keeps its own string after text is gone.
        cell = text.kwszPtr();
        break;
    }
    case KtDbDataCell::kPoint: {
        KtGePoint3d point;
        (void)filer->readPoint3d(&point);
        cell = point;
        break;
    }
    case KtDbDataCell::kObjectId:
    case KtDbDataCell::kHardPtrId: {
        KtDbHardPointerId id;
        (void)filer->readHardPointerId(&id);
        // The value just read is a hard pointer id in both cases. Casting it to a reference to the
        // base class selects the plain id overload, so a kObjectId column gets cells tagged
        // kObjectId and not kHardPtrId.
        if (type == KtDbDataCell::kObjectId)
            cell = static_cast<const KtDbObjectId &>(id);
        else
            cell = id;
        break;
    }
    case KtDbDataCell::kHardOwnerId: {
        KtDbHardOwnershipId id;
        (void)filer->readHardOwnershipId(&id);
        cell = id;
        break;
    }
    case KtDbDataCell::kSoftOwnerId: {
        KtDbSoftOwnershipId id;
        (void)filer->readSoftOwnershipId(&id);
        cell = id;
        break;
    }
    case KtDbDataCell::kSoftPtrId: {
        KtDbSoftPointerId id;
        (void)filer->readSoftPointerId(&id);
        cell = id;
        break;
    }
    case KtDbDataCell::kBool: {
        bool value = false;
        (void)filer->readBool(&value);
        cell = value;
        break;
    }
    case KtDbDataCell::kVector: {
        KtGeVector3d vector;
        (void)filer->readVector3d(&vector);
        cell = vector;
        break;
    }
    // A type that files nothing must not consume anything either, or the reads that follow would
    // be out of step.
    default:
        break;
    }
    return cell;
}

// Decides for both formats whether a column's cells are written and read at all. It relies on the
// cell types lying in one unbroken range from kInteger to kVector, so a type added outside that
// range would not be filed. kUnknown and unknown numbers in a file fail the test.
bool dataTableTypeFilesCells(int type)
{
    return type >= KtDbDataCell::kInteger && type <= KtDbDataCell::kVector;
}

// The kind of value a cell type holds: the id types share one, points and vectors another.
int dataTableValueKind(int type)
{
    // Depends on the id types being consecutive in the enumeration, from kObjectId to kSoftPtrId.
    if (type >= KtDbDataCell::kObjectId && type <= KtDbDataCell::kSoftPtrId)
        return KtDbDataCell::kObjectId;
    return type == KtDbDataCell::kVector ? KtDbDataCell::kPoint : type;
}

// What a column of that type files for cell: the cell when it holds that kind of value, else
// the type's zero value. A DXF file may put any cell in any column, and reading a value of
// another kind would throw.
KtDbDataCell dataTableFiledCell(int type, const KtDbDataCell &cell)
{
    // Kinds are compared and not types, so a soft pointer cell in a hard pointer column keeps its
    // id, and a point in a vector column keeps its coordinates. An integer in a double column is
    // of another kind and is filed as 0.0, not converted.
    if (dataTableValueKind(cell.type()) == dataTableValueKind(type))
        return cell;
    switch (type) {
    case KtDbDataCell::kInteger:
        return KtDbDataCell(0);
    case KtDbDataCell::kDouble:
        return KtDbDataCell(0.0);
    case KtDbDataCell::kCharPtr:
        return KtDbDataCell(L"");
    case KtDbDataCell::kPoint:
        return KtDbDataCell(KtGePoint3d());
    case KtDbDataCell::kBool:
        return KtDbDataCell(false);
    case KtDbDataCell::kVector:
        return KtDbDataCell(KtGeVector3d());
    // Callers pass only types that file cells, so what is left here are the id types, whose zero
    // value is a null id.
    default:
        return KtDbDataCell(KtDbObjectId());
    }
}

} // namespace

// Writes flag, column count, row count and table name, and then for each column its type, its name
// and one value per row. dwgInFields reads in the same order and has no markers to fall back on.
Tavo::ErrorStatus KtDbDataTableImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbImpObject::dwgOutFields(filer);
    // The method is const, but the stored counts are brought up to date from the real columns
    // before they are written. They may be stale, since adding or removing rows and columns does
    // not touch them.
    auto *self = const_cast<KtDbDataTableImp *>(this);
    self->m_columnCount = static_cast<std::int32_t>(numColumns());
    self->m_rowCount = static_cast<std::int32_t>(numRows());
    (void)filer->writeInt16(m_flag);
    (void)filer->writeInt32(m_columnCount);
    (void)filer->writeInt32(m_rowCount);
    (void)filer->writeString(m_tableName);
    for (const KtDbDataColumn *column : m_columns) {
        const int type = column->columnType();
        (void)filer->writeInt32(type);
        (void)filer->writeString(column->columnName());
        // A column of no type files no cells: its rows are not walked at all.
        if (!dataTableTypeFilesCells(type))
            continue;
        // Runs to the row count announced in the header and not to the column's own length, since
        // the reader takes exactly that many values. If the first column has 3 cells and an
        // integer column has 2, the third read leaves the cell empty and 0 is written for it.
        for (std::int32_t row = 0; row < m_rowCount; ++row) {
            KtDbDataCell cell;
            (void)column->getCellAt(static_cast<std::uint32_t>(row), cell);
            dataTableWriteDwgCell(filer, type, dataTableFiledCell(type, cell));
        }
    }
    return Tavo::eOk;
}

// Rebuilds the table from a record in the order of dwgOutFields. The old columns go first, so a
// failed read leaves the columns read so far and not the former ones.
Tavo::ErrorStatus KtDbDataTableImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    (void)KtDbImpObject::dwgInFields(filer);
    clearColumns();
    // The header is read into locals and stored only after the filer's status has been checked, so
    // a broken header does not overwrite flag, name or counts.
    short flag = 0;
    int columnCount = 0;
    int rowCount = 0;
    KtString name;
    (void)filer->readInt16(&flag);
    (void)filer->readInt32(&columnCount);
    (void)filer->readInt32(&rowCount);
    (void)filer->readString(name);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    m_flag = flag;
    m_tableName = name;
    // The counts come from the record: every column files at least its type and name, and a
    // typed column one value per row (ids in the handle stream), so what they announce must
    // fit in what is left. Untyped columns file nothing; the cell limit bounds them.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // Widened before multiplying, because the product of two int counts can overflow: 100000
    // columns by 100000 rows is 10000000000.
    const long long cells = static_cast<long long>(columnCount) * rowCount;
    // With 3 columns, 300000 rows pass at 900000 cells, while 400000 rows exceed the limit of
    // 1048576 and are refused. The 3 columns also need at least 6 values left, a type and a name
    // each. A negative result from valuesLeft skips that last test.
    const bool fits = columnCount >= 0 && rowCount >= 0 && cells <= kDataTableUnsizedCellLimit
                      && (left < 0 || 2LL * columnCount <= left);
    if (!fits) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return Tavo::eDwgObjectImproperlyRead;
    }
    m_columnCount = columnCount;
    m_rowCount = rowCount;
    for (int c = 0; c < columnCount; ++c) {
        int type = 0;
        KtString columnName;
        (void)filer->readInt32(&type);
        (void)filer->readString(columnName);
        if (filer->filerStatus() != Tavo::eOk)
            return filer->filerStatus();
        // Ids are measured with idsMayFollow and not valuesLeft because they lie in a separate
        // stream.
        const bool ids = dataTableValueKind(type) == KtDbDataCell::kObjectId;
        const long long now = KtDbDwgFilerUtil::valuesLeft(filer);
        // Tested per column, since the type is known only now. A double column announcing 500 rows
        // with 300 values left is refused before a single cell is read. A column that files no
        // cells passes without a test.
        const bool rowsFit = !dataTableTypeFilesCells(type)
                             || (ids ? KtDbDwgFilerUtil::idsMayFollow(filer, rowCount)
                                     : now < 0 || rowCount <= now);
        if (!rowsFit) {
            filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
            return Tavo::eDwgObjectImproperlyRead;
        }
        auto *column =
                new KtDbDataColumn(static_cast<KtDbDataCell::CellType>(type), columnName.kwszPtr());
        // Appended before its cells are read, so that the table already owns the column if one of
        // the reads below returns early.
        m_columns.append(column);
        // No cells are in the record for such a column, but it still gets its rows, so that it
        // lines up with the others and numRows() is right when it comes first.
        if (!dataTableTypeFilesCells(type)) {
            (void)column->setPhysicalLength(static_cast<std::uint32_t>(rowCount));
            continue;
        }
        for (int row = 0; row < rowCount; ++row) {
            const KtDbDataCell cell = dataTableReadDwgCell(filer, type);
            // Checked after each cell, so that a failed read ends the loop and its placeholder
            // value is not added.
            if (filer->filerStatus() != Tavo::eOk)
                return filer->filerStatus();
            (void)column->appendCell(cell);
        }
    }
    return Tavo::eOk;
}

// Writes the header groups, and then for each column group 92 with the type, group 2 with the name
// and one group per cell. Group 92 must come first, since the reader takes it as the start of a
// new column.
Tavo::ErrorStatus KtDbDataTableImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    auto *self = const_cast<KtDbDataTableImp *>(this);
    self->m_columnCount = static_cast<std::int32_t>(numColumns());
    self->m_rowCount = static_cast<std::int32_t>(numRows());
    (void)filer->writeString(100, dataTableMarker(filer));
    (void)filer->writeInt16(70, m_flag);
    (void)filer->writeInt32(90, m_columnCount);
    (void)filer->writeInt32(91, m_rowCount);
    (void)filer->writeString(1, m_tableName);
    for (const KtDbDataColumn *column : m_columns) {
        const int type = column->columnType();
        (void)filer->writeInt32(92, type);
        (void)filer->writeString(2, column->columnName());
        // A column of no type has no group for its cells: its rows are not walked at all.
        if (!dataTableTypeFilesCells(type))
            continue;
        for (std::int32_t row = 0; row < m_rowCount; ++row) {
            KtDbDataCell read;
            (void)column->getCellAt(static_cast<std::uint32_t>(row), read);
            // Makes sure the cell holds the kind of value the case below asks for. An empty cell,
            // or one missing because the column is short, comes out as the type's zero value.
            const KtDbDataCell cell = dataTableFiledCell(type, read);
            switch (type) {
            case KtDbDataCell::kInteger:
                (void)filer->writeInt32(93, static_cast<int>(cell));
                break;
            case KtDbDataCell::kDouble:
                (void)filer->writeDouble(40, static_cast<double>(cell));
                break;
            case KtDbDataCell::kCharPtr:
                (void)filer->writeString(3, static_cast<const wchar_t *>(cell));
                break;
            case KtDbDataCell::kPoint:
                (void)filer->writePoint3d(10, static_cast<KtGePoint3d>(cell));
                break;
            // The id types get a group code each, and the reader restores the cell's tag from the
            // code alone. The codes here must therefore match the chain of tests in dxfInFields.
            case KtDbDataCell::kObjectId:
                (void)filer->writeObjectId(331, static_cast<KtDbObjectId>(cell));
                break;
            case KtDbDataCell::kHardOwnerId:
                (void)filer->writeObjectId(360, static_cast<KtDbObjectId>(cell));
                break;
            case KtDbDataCell::kSoftOwnerId:
                (void)filer->writeObjectId(350, static_cast<KtDbObjectId>(cell));
                break;
            case KtDbDataCell::kHardPtrId:
                (void)filer->writeObjectId(340, static_cast<KtDbObjectId>(cell));
                break;
            case KtDbDataCell::kSoftPtrId:
                (void)filer->writeObjectId(330, static_cast<KtDbObjectId>(cell));
                break;
            // Booleans travel as 1 or 0, and the reader takes exactly 1 for true.
            case KtDbDataCell::kBool:
                (void)filer->writeInt16(71, static_cast<bool>(cell) ? 1 : 0);
                break;
            case KtDbDataCell::kVector:
                (void)filer->writeVector3d(11, static_cast<KtGeVector3d>(cell));
                break;
            default:
                break;
            }
        }
    }
    return filer->filerStatus();
}

// Builds columns from a flat sequence of groups. The column being filled is kept in current and
// joins the table when the next group 92 arrives or the input ends. For the groups 92, 2, 93, 93,
// 92, 2, 40 the second 92 stores a column of two integers, and the column with one double is
// stored after the loop.
Tavo::ErrorStatus KtDbDataTableImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Comes before clearColumns(), so a record without the table's marker leaves the present
    // contents alone.
    if (!filer->atSubclassData(dataTableMarker(filer)))
        return filer->filerStatus();
    clearColumns();
    // Cells come one group each, so the file bounds them; the counts of groups 90 and 91 are
    // kept for the record only.
    auto *current = new KtDbDataColumn;
    // started tells whether a group 92 has been seen, and holdsCells whether a cell has been taken
    // in. Together they decide at the end whether current is a real column.
    bool started = false;
    bool holdsCells = false;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        KtDbDataCell cell;
        // Assumed true and taken back by the groups that carry no cell, including unknown ones. A
        // new group without a cell value must clear it too, or an empty cell is appended.
        bool isCell = true;
        switch (rb.restype) {
        case 1:
            m_tableName = KtString(rb.resval.rstring ? rb.resval.rstring : L"");
            isCell = false;
            break;
        case 2:
            (void)current->setColumnName(rb.resval.rstring);
            isCell = false;
            break;
        case 70:
            m_flag = rb.resval.rint;
            isCell = false;
            break;
        case 90:
            m_columnCount = rb.resval.rlong;
            isCell = false;
            break;
        case 91:
            m_rowCount = rb.resval.rlong;
            isCell = false;
            break;
        case 92:
            // The first 92 describes the column that already exists, so nothing is stored yet.
            // Cells that came before it stay in that column.
            if (started) {
                m_columns.append(current);
                current = new KtDbDataColumn;
            }
            started = true;
            (void)current->setColumnType(static_cast<KtDbDataCell::CellType>(
                    static_cast<std::int16_t>(rb.resval.rlong)));
            isCell = false;
            break;
        case 93:
            // The cast selects the int assignment whatever integer type rlong has, so the cell is
            // tagged kInteger.
            cell = static_cast<int>(rb.resval.rlong);
            break;
        case 40:
            cell = rb.resval.rreal;
            break;
        case 3:
            cell = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 10:
            cell = KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 11:
            cell = KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 71:
            cell = rb.resval.rint == 1;
            break;
        case 330:
        case 331:
        case 340:
        case 350:
        case 360: {
            // Declared inside the loop, so an id that cannot be resolved stays null and does not
            // repeat the one before. The cell is appended anyway, which keeps the rows in step.
            KtDbObjectId id;
            (void)ktdbGetObjectId(id, rb.resval.rlname);
            // Wrapping the id in the matching class picks the assignment that sets the right tag.
            // Group 331 stands for a plain object id.
            if (rb.restype == 330)
                cell = KtDbSoftPointerId(id);
            else if (rb.restype == 331)
                cell = id;
            else if (rb.restype == 340)
                cell = KtDbHardPointerId(id);
            else if (rb.restype == 350)
                cell = KtDbSoftOwnershipId(id);
            else
                cell = KtDbHardOwnershipId(id);
            break;
        }
        default:
            isCell = false;
            break;
        }
        if (isCell) {
            (void)current->appendCell(cell);
            holdsCells = true;
        }
    }
    // A table without column groups or cells gains no column of its own making.
    if (started || holdsCells)
        m_columns.append(current);
    else
        delete current;
    // The loop ends on the first read that does not succeed, be it the end of the data or an
    // error, so the filer's own status is returned to tell the caller which.
    return filer->filerStatus();
}
