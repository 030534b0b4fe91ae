// Table geometry: registration, the facade, and the DWG and DXF forms of its grid of cell
// geometry records.

#include "KtDbTableGeometry.h"

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableGeometryImp.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

constexpr const wchar_t *kTableGeometrySubclass = L"AcDbTableGeometry";
// The fewest values one cell and one data record take in DWG.
constexpr long long kTableGeometryCellValues = 5;
constexpr long long kTableGeometryDataValues = 7;

KtRxObject *makeTableGeometryObject()
{
    return makeKtDbTableGeometry();
}

// The cell count of a grid, or -1 when a count is negative or the grid cannot be held.
long long tableGeometryCellCount(long long rows, long long cols)
{
    if (rows < 0 || cols < 0)
        return -1;
    const long long cells = rows * cols;
    return cells > INT_MAX ? -1 : cells;
}

// A count read from DWG is taken only when that many records of valuesEach values still fit.
bool tableGeometryDwgFits(const KtDbDwgFiler *filer, long long count, long long valuesEach)
{
    if (count < 0)
        return false;
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    return left < 0 || count * valuesEach <= left;
}

Tavo::ErrorStatus tableGeometryDwgBad(KtDbDwgFiler *filer)
{
    filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
    return Tavo::eDwgObjectImproperlyRead;
}

// The rectangle of cells a write covers: the counts as far as the grid holds them, so that the
// counts written always describe the cells that follow.
void tableGeometryWrittenShape(const KtDbTableGeometryImp &grid, int &rows, int &cols)
{
    rows = std::max(0, std::min<int>(grid.m_rowCount, grid.m_cells.length()));
    cols = std::max(0, static_cast<int>(grid.m_columnCount));
    for (int r = 0; r < rows; ++r)
        cols = std::min(cols, grid.m_cells[r].length());
}

KtGeVector3d tableGeometryVector(const resbuf &rb)
{
    return KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

// One data record: 10 and 11 the vectors, 43 to 46 the numbers; 95 with value 0 ends it, any
// other group is skipped. False when the object ends first.
bool tableGeometryReadData(KtDbDxfFiler *filer, KtDbCellGeometryData &data)
{
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 0:
            (void)filer->pushBackItem();
            return false;
        case 10:
            data.m_vector1 = tableGeometryVector(rb);
            break;
        case 11:
            data.m_vector2 = tableGeometryVector(rb);
            break;
        case 43:
        case 44:
        case 45:
        case 46:
            data.m_values[rb.restype - 43] = rb.resval.rreal;
            break;
        case 95:
            if (rb.resval.rlong == 0)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// One cell: 93, 40, 41 and 330, up to 94 with its data count and that many data records.
// False when the filer ends first or the count is negative.
bool tableGeometryReadCell(KtDbDxfFiler *filer, KtCellGeometry &cell)
{
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 0:
            (void)filer->pushBackItem();
            return false;
        case 93:
            cell.m_flags = rb.resval.rlong;
            break;
        case 40:
            cell.m_width = rb.resval.rreal;
            break;
        case 41:
            cell.m_height = rb.resval.rreal;
            break;
        case 330: {
            KtDbObjectId id;
            (void)ktdbGetObjectId(id, rb.resval.rlname);
            cell.m_objectId = id;
            break;
        }
        case 94: {
            const int count = rb.resval.rlong;
            if (count < 0)
                return false;
            // The records are appended as they arrive, so a large count costs only what the
            // file really holds.
            cell.m_data.removeAll();
            for (int i = 0; i < count; ++i) {
                KtDbCellGeometryData data;
                if (!tableGeometryReadData(filer, data))
                    break;
                cell.m_data.append(data);
            }
            cell.m_dataCount = cell.m_data.length();
            return cell.m_dataCount == count;
        }
        default:
            break;
        }
    }
    return false;
}

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbTableGeometry, KtDbObject, L"AcDbTableGeometry", L"AcDbObject",
                                25, 21, 1152, makeTableGeometryObject, L"TABLEGEOMETRY",
                                L"VuzoduDED Classes")

KtDbTableGeometry *makeKtDbTableGeometry()
{
    return new KtDbTableGeometry;
}

// ---- the object ------------------------------------------------------------------------------

KtDbTableGeometry::KtDbTableGeometry() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbTableGeometryImp(this));
}

KtDbTableGeometry::KtDbTableGeometry(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbTableGeometry::~KtDbTableGeometry() = default;

KtDbTableGeometryImp *KtDbTableGeometry::imp() const
{
    return static_cast<KtDbTableGeometryImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbTableGeometry *>(this)));
}

Tavo::ErrorStatus KtDbTableGeometry::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbTableGeometry::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbTableGeometry::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbTableGeometry::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

// ---- the implementation ----------------------------------------------------------------------

KtDbTableGeometryImp::KtDbTableGeometryImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbTableGeometryImp::~KtDbTableGeometryImp() = default;

bool KtDbTableGeometryImp::setGridSize(int rows, int cols)
{
    const long long count = tableGeometryCellCount(rows, cols);
    if (count < 0)
        return false;
    // A grid without cells holds no rows either, however many its other count names.
    if (count == 0)
        rows = cols = 0;
    KtArray<KtArray<KtCellGeometry>> cells(rows, 8);
    for (int r = 0; r < rows; ++r) {
        KtArray<KtCellGeometry> row(cols, 8);
        row.setLogicalLength(cols);
        cells.append(row);
    }
    m_cells = cells;
    m_rowCount = rows;
    m_columnCount = cols;
    return true;
}

Tavo::ErrorStatus KtDbTableGeometryImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    int rows = 0;
    int cols = 0;
    int ignored = 0;
    (void)filer->readInt32(&rows);
    (void)filer->readInt32(&cols);
    (void)filer->readInt32(&ignored);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    const long long count = tableGeometryCellCount(rows, cols);
    if (count < 0 || !tableGeometryDwgFits(filer, count, kTableGeometryCellValues))
        return tableGeometryDwgBad(filer);
    if (count == 0)
        rows = cols = 0;
    KtArray<KtArray<KtCellGeometry>> cells(rows, 8);
    for (int r = 0; r < rows; ++r) {
        KtArray<KtCellGeometry> row(cols, 8);
        for (int c = 0; c < cols; ++c) {
            KtCellGeometry cell;
            (void)filer->readInt32(&cell.m_flags);
            (void)filer->readDouble(&cell.m_width);
            (void)filer->readDouble(&cell.m_height);
            KtDbSoftPointerId id;
            (void)filer->readSoftPointerId(&id);
            cell.m_objectId = id;
            int n = 0;
            (void)filer->readInt32(&n);
            if (filer->filerStatus() != Tavo::eOk)
                return filer->filerStatus();
            if (!tableGeometryDwgFits(filer, n, kTableGeometryDataValues))
                return tableGeometryDwgBad(filer);
            for (int i = 0; i < n; ++i) {
                KtDbCellGeometryData data;
                if (data.dwgIn(filer) != Tavo::eOk)
                    return filer->filerStatus();
                cell.m_data.append(data);
            }
            cell.m_dataCount = n;
            row.append(cell);
        }
        cells.append(row);
    }
    m_rowCount = rows;
    m_columnCount = cols;
    m_cells = cells;
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbTableGeometryImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt32(m_rowCount);
    (void)filer->writeInt32(m_columnCount);
    (void)filer->writeInt32(
            static_cast<int>(tableGeometryCellCount(m_rowCount, m_columnCount) < 0
                                     ? 0
                                     : static_cast<long long>(m_rowCount) * m_columnCount));
    const KtCellGeometry empty;
    for (int r = 0; r < m_rowCount; ++r) {
        for (int c = 0; c < m_columnCount; ++c) {
            // A grid the table left short is written with default cells, so the counts hold.
            const bool present = r < m_cells.length() && c < m_cells[r].length();
            const KtCellGeometry &cell = present ? m_cells[r][c] : empty;
            (void)filer->writeInt32(cell.m_flags);
            (void)filer->writeDouble(cell.m_width);
            (void)filer->writeDouble(cell.m_height);
            (void)filer->writeSoftPointerId(KtDbSoftPointerId(cell.m_objectId));
            (void)filer->writeInt32(cell.m_data.length());
            for (int i = 0; i < cell.m_data.length(); ++i)
                (void)cell.m_data[i].dwgOut(filer);
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbTableGeometryImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kTableGeometrySubclass))
        return Tavo::eOk;
    // A refused record leaves the object as it was.
    const std::int32_t formerRows = m_rowCount;
    const std::int32_t formerColumns = m_columnCount;
    const auto refuse = [&](const wchar_t *format, int first, int second) {
        m_rowCount = formerRows;
        m_columnCount = formerColumns;
        return filer->setError(Tavo::eBadDxfSequence, format, first, second);
    };
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 0) {
            (void)filer->pushBackItem();
            break;
        }
        switch (rb.restype) {
        case 90:
            m_rowCount = rb.resval.rlong;
            break;
        case 91:
            m_columnCount = rb.resval.rlong;
            break;
        case 92: {
            const long long count = tableGeometryCellCount(m_rowCount, m_columnCount);
            if (count < 0)
                return refuse(L"table geometry of %d x %d cells", m_rowCount, m_columnCount);
            // Cells are read before the grid is sized, so a count the file does not back
            // allocates nothing.
            KtArray<KtCellGeometry> read(0, 8);
            for (long long i = 0; i < count; ++i) {
                KtCellGeometry cell;
                if (!tableGeometryReadCell(filer, cell))
                    return refuse(L"table geometry ends after %d of %d cells", read.length(),
                                  static_cast<int>(count));
                read.append(cell);
            }
            if (count == 0)
                m_rowCount = m_columnCount = 0;
            KtArray<KtArray<KtCellGeometry>> cells(m_rowCount, 8);
            for (int r = 0; r < m_rowCount; ++r) {
                KtArray<KtCellGeometry> row(m_columnCount, 8);
                for (int c = 0; c < m_columnCount; ++c)
                    row.append(read[r * m_columnCount + c]);
                cells.append(row);
            }
            m_cells = cells;
            break;
        }
        default:
            break;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbTableGeometryImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kTableGeometrySubclass);
    int rows = 0;
    int cols = 0;
    tableGeometryWrittenShape(*this, rows, cols);
    (void)filer->writeInt32(90, rows);
    (void)filer->writeInt32(91, cols);
    (void)filer->writeInt32(92, rows * cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const KtCellGeometry &cell = m_cells[r][c];
            (void)filer->writeInt32(93, cell.m_flags);
            (void)filer->writeDouble(40, cell.m_width);
            (void)filer->writeDouble(41, cell.m_height);
            (void)filer->writeObjectId(330, cell.m_objectId);
            (void)filer->writeInt32(94, cell.m_data.length());
            for (int i = 0; i < cell.m_data.length(); ++i)
                (void)cell.m_data[i].dxfOut(filer);
        }
    }
    return filer->filerStatus();
}
