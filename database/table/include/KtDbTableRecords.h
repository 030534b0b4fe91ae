#pragma once

// The records of table data: columns, rows, cells, contents.

#include "KtArray.h"
#include "KtDbCellStyle.h"
#include "KtDbObjectId.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "KtValue.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDwgFiler;
class KtDbDxfFiler;

namespace KtDb {

/// Bits of a cell's state word.
enum CellState : int {
    kCellStateNone = 0,
    /// The content may not be edited.
    kCellStateContentLocked = 0x1,
    /// The content may not be edited either.
    kCellStateContentReadOnly = 0x2,
    /// The cell lies inside a data-linked block; only a read drawing or copied cells set it.
    kCellStateLinked = 0x4,
    kCellStateContentModifiedAfterUpdate = 0x8,
    /// The format is locked; a state of this bit alone also refuses data type and format
    /// changes at cell level.
    kCellStateFormatLocked = 0x10,
    kCellStateFormatReadOnly = 0x20,
    kCellStateFormatModifiedAfterUpdate = 0x40,
    kAllCellStates = 0x7F
};

/// What a cell content holds.
enum CellContentType : int {
    kCellContentTypeUnknown = 0,
    kCellContentTypeValue = 1,
    kCellContentTypeField = 2,
    kCellContentTypeBlock = 4
};

/// How the contents of a cell are laid out.
enum CellContentLayout : int {
    kCellContentLayoutFlow = 1,
    kCellContentLayoutStackedHorizontal = 2,
    kCellContentLayoutStackedVertical = 4
};

} // namespace KtDb

/// A rectangle of cells: top row, left column, bottom row, right column, all inclusive.
struct PVDATABASE_EXPORT KtCellRange
{
    std::int32_t m_topRow = 0;
    std::int32_t m_leftColumn = 0;
    std::int32_t m_bottomRow = 0;
    std::int32_t m_rightColumn = 0;

    KtCellRange() = default;

    KtCellRange(int topRow, int leftColumn, int bottomRow, int rightColumn)
        : m_topRow(topRow),
          m_leftColumn(leftColumn),
          m_bottomRow(bottomRow),
          m_rightColumn(rightColumn)
    {}

    bool contains(int row, int col) const
    {
        return m_topRow <= row && row <= m_bottomRow && m_leftColumn <= col && col <= m_rightColumn;
    }

    bool operator==(const KtCellRange &other) const
    {
        return m_topRow == other.m_topRow && m_leftColumn == other.m_leftColumn
               && m_bottomRow == other.m_bottomRow && m_rightColumn == other.m_rightColumn;
    }

    bool operator!=(const KtCellRange &other) const { return !(*this == other); }
};

/// One entry of a custom data map: a key, unique and compared case-sensitively within its map,
/// and its value. Shared by the table records and the data links.
class PVDATABASE_EXPORT KtDbCustomData
{
public:
    KtString m_key;
    KtValue m_value;

    // Filed in KtDbLinkedTableDataFiling.cpp.
    /// Key string and the value's DWG form; the filer's status.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;
};

/// A custom data map.
using KtDbCustomDataMap = KtArray<KtDbCustomData>;

// Filed in KtDbLinkedTableDataFiling.cpp.
/// A whole map in DWG: Int32 entry count, then each entry; the filer's status.
PVDATABASE_EXPORT Tavo::ErrorStatus dwgInCUSTOMDATA(KtDbDwgFiler *filer, KtDbCustomDataMap &map);
PVDATABASE_EXPORT Tavo::ErrorStatus dwgOutCUSTOMDATA(KtDbDwgFiler *filer,
                                                     const KtDbCustomDataMap &map);
/// The data map blocks ("DATAMAP_BEGIN" … "DATAMAP_END"); the 301 "CUSTOMDATA" introducer is
/// the caller's.
PVDATABASE_EXPORT Tavo::ErrorStatus dxfInCUSTOMDATA(KtDbDxfFiler *filer, KtDbCustomDataMap &map);
PVDATABASE_EXPORT Tavo::ErrorStatus dxfOutCUSTOMDATA(KtDbDxfFiler *filer,
                                                     const KtDbCustomDataMap &map);

/// The value of one non-constant attribute definition of a block content.
class PVDATABASE_EXPORT KtDbAttrContent
{
public:
    KtString m_value;
    KtDbObjectId m_attDefId;
    /// 1 for the block's first non-constant attribute definition, counting up.
    std::int32_t m_sequence = 0;
};

/// One content of a cell: a value, a field or a block with attribute values, and the
/// content-format part of its format.
class PVDATABASE_EXPORT KtDbCellContent
{
public:
    /// KtDb::CellContentType.
    std::int32_t m_contentType = KtDb::kCellContentTypeUnknown;
    KtValue m_value;
    /// The field of a field content, the block table record of a block content.
    KtDbObjectId m_objectId;
    /// Whether the content-format part of m_format is filed (filed as 16 bits).
    std::int32_t m_hasFormat = 1;
    /// Only its content-format part is used.
    KtDbCellStyle m_format;
    KtArray<KtDbAttrContent> m_attributes{0, 8};

    // Filed in KtDbLinkedTableDataFiling.cpp.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;
    /// The content-format item: Int16 has-format, then the content format when non-zero.
    Tavo::ErrorStatus dwgInCONTENTFORMAT(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutCONTENTFORMAT(KtDbDwgFiler *filer) const;
    /// Reads the blocks that follow 302 "CONTENT".
    Tavo::ErrorStatus dxfIn(KtDbDxfFiler *filer);
    /// 302 "CONTENT" and both blocks.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer) const;
    Tavo::ErrorStatus dxfOutCONTENT(KtDbDxfFiler *filer) const;
    Tavo::ErrorStatus dxfOutFORMATTEDCELLCONTENT(KtDbDxfFiler *filer) const;
};

/// Two vectors and four numbers of a cell's geometry; copied bytewise.
class PVDATABASE_EXPORT KtDbCellGeometryData
{
public:
    KtGeVector3d m_vector1;
    KtGeVector3d m_vector2;
    double m_values[4] = {0.0, 0.0, 0.0, 0.0};
    /// Always written as 0, never kept when read.
    std::int32_t m_reserved = 0;

    KtDbCellGeometryData() : m_vector1(0.0, 0.0, 0.0), m_vector2(0.0, 0.0, 0.0) {}

    // Filed in KtDbLinkedTableDataFiling.cpp.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;
    /// Groups 10, 11, 43 to 46 and 95 (0), for the table geometry object.
    Tavo::ErrorStatus dxfIn(KtDbDxfFiler *filer);
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer) const;
};

/// One cell: state, tooltip, custom data, data-link marks, contents, its own format and the
/// table values the table entity keeps in it.
class PVDATABASE_EXPORT KtDbCellData
{
public:
    /// KtDb::CellState bits.
    std::int32_t m_state = KtDb::kCellStateNone;
    KtString m_toolTip;
    std::int32_t m_customData = 0;
    KtDbCustomDataMap m_customDataMap{0, 8};
    /// Non-zero in the top-left cell of a data-linked block.
    std::int32_t m_linkAnchor = 0;
    KtDbObjectId m_dataLinkId;
    std::int32_t m_linkRowCount = 0;
    std::int32_t m_linkColumnCount = 0;
    /// Kept, copied and filed only.
    std::int32_t m_linkExtra = 0;
    /// Number of field contents; recounted when the cell is read from DWG.
    std::int32_t m_fieldContentCount = 0;
    KtArray<KtDbCellContent> m_contents{0, 8};
    KtDbCellStyle m_format;
    // Table values: kept, copied and filed only.
    std::int32_t m_tableFlagA = 0;
    std::int32_t m_tableFlagB = 0;
    std::int32_t m_geometryFlag = 0;
    double m_tableValue1 = 0.0;
    double m_tableValue2 = 0.0;
    KtDbObjectId m_tableId;
    /// Cell style of the table style; 0 means the row's cell style applies.
    std::int32_t m_cellStyleId = 0;
    /// Filed in DWG only, when the geometry flag is set.
    KtDbCellGeometryData m_geometry;

    // Filed in KtDbLinkedTableDataFiling.cpp.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;
    /// Reads the blocks that follow 300 "CELL".
    Tavo::ErrorStatus dxfIn(KtDbDxfFiler *filer);
    /// The three blocks of the cell.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer) const;
    Tavo::ErrorStatus dxfOutLINKEDTABLEDATACELL(KtDbDxfFiler *filer) const;
    Tavo::ErrorStatus dxfOutFORMATTEDTABLEDATACELL(KtDbDxfFiler *filer) const;
    Tavo::ErrorStatus dxfOutTABLECELL(KtDbDxfFiler *filer) const;
};

/// One row: its cells, format, custom data, cell style and height.
class PVDATABASE_EXPORT KtDbRowData
{
public:
    KtArray<KtDbCellData> m_cells{0, 8};
    /// The table operations set its kind word to 2.
    KtDbCellStyle m_format;
    std::int32_t m_customData = 0;
    KtDbCustomDataMap m_customDataMap{0, 8};
    std::int32_t m_cellStyleId = 0;
    double m_height = 0.0;

    // Filed in KtDbLinkedTableDataFiling.cpp.
    /// Reads the row's own cell count and that many cells.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    /// Writes exactly cellCount cells (default cells past the row's own).
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer, int cellCount) const;
    /// Reads the blocks that follow 301 "ROW".
    Tavo::ErrorStatus dxfIn(KtDbDxfFiler *filer);
    /// 301 "ROW" and the three blocks of the row.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer) const;
    Tavo::ErrorStatus dxfOutLINKEDTABLEDATAROW(KtDbDxfFiler *filer) const;
    Tavo::ErrorStatus dxfOutTABLEFORMAT(KtDbDxfFiler *filer) const;
    Tavo::ErrorStatus dxfOutTABLEROW(KtDbDxfFiler *filer) const;
};

/// One column: name, custom data, format, cell style and width.
class PVDATABASE_EXPORT KtDbColumnData
{
public:
    KtString m_name;
    std::int32_t m_customData = 0;
    KtDbCustomDataMap m_customDataMap{0, 8};
    /// The table operations set its kind word to 3.
    KtDbCellStyle m_format;
    std::int32_t m_cellStyleId = 0;
    double m_width = 1.0;

    // Filed in KtDbLinkedTableDataFiling.cpp.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;
    /// Reads the blocks that follow 300 "COLUMN".
    Tavo::ErrorStatus dxfIn(KtDbDxfFiler *filer);
    /// 300 "COLUMN" and the three blocks of the column.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer) const;
    Tavo::ErrorStatus dxfOutLINKEDTABLEDATACOLUMN(KtDbDxfFiler *filer) const;
    Tavo::ErrorStatus dxfOutFORMATTEDTABLEDATACOLUMN(KtDbDxfFiler *filer) const;
    Tavo::ErrorStatus dxfOutTABLECOLUMN(KtDbDxfFiler *filer) const;
};

/// Sets an array of records to n entries, the new ones default records (the array's own
/// growth keeps stale entries past its length); n below 0 counts as 0.
template <class T> void ktdbResizeTableArray(KtArray<T> &array, int n)
{
    if (n < 0)
        n = 0;
    const int old = array.length();
    array.setLogicalLength(n);
    for (int i = old; i < n; ++i)
        array[i] = T();
}
