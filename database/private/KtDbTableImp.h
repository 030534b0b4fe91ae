#pragma once

// Not public: the data of a table entity, its legacy cell store, its table-level overrides and
// the routines that find its title, header and data rows.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbTable.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "KtTableVariant.h"
#include "KtValue.h"
#include "PvDatabaseExport.h"

#include <cstdint>
#include <memory>

class KtDbBlockTableRecord;
class KtDbBlockTableRecordIterator;
class KtDbBlockReference;
class KtDbEntity;
class KtDbFullSubentPath;
class KtDbLinkedTableData;
class KtDbTableContent;
class KtDbTableStyle;
struct resbuf;

/// A property key and its value; a key occurs at most once in a list.
struct PVDATABASE_EXPORT KtPropertyValuePair
{
    std::int32_t key = 0;
    KtTableVariant value;
};

/// The attribute definition and the text of one attribute of a block cell.
struct PVDATABASE_EXPORT KtTableAttrDef
{
    KtDbObjectId attDefId;
    KtString text;
    /// 1 for the block's first non-constant attribute definition, counting up.
    std::int32_t index = 0;
};

/// A cell of the legacy cell store.
class PVDATABASE_EXPORT KtTableCell
{
public:
    KtTableCell();
    KtTableCell(const KtTableCell &other);
    KtTableCell &operator=(const KtTableCell &other);
    ~KtTableCell();

    bool getValue(int key, KtTableVariant &value) const;
    Tavo::ErrorStatus setValue(int key, const KtTableVariant &value);
    void removeValue(int key);
    void setText(const KtString &text);
    KtString getText() const;

    // ---- DWG filing ----
    /// Reads one cell record into a fresh cell. eOk, the filer's error, or eMakeMeProxy for an
    /// attribute count the record cannot hold.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    /// Writes one cell record; the database and the text style convert an old-style text to
    /// the drawing's code page.
    void dwgOut(KtDbDwgFiler *filer, KtDbDatabase *database, const KtDbObjectId &textStyleId) const;
    /// The colour, lineweight and visibility of one edge, as far as flags >> shift announce
    /// them.
    void dwgInEdgeProperty(KtDbDwgFiler *filer, std::uint32_t flags, int shift);
    void dwgOutEdgeProperty(KtDbDwgFiler *filer, std::uint32_t flags, int shift) const;

    // ---- DXF filing ----
    /// Reads one cell's groups, from its group 171 up to the next cell's. False when the first
    /// group read is no 171, or when the record is damaged (the filer then holds the error).
    bool dxfIn(KtDbDxfFiler *filer, KtDbDatabase *database);
    /// The text of an old-format file goes through the code page of database for that style.
    void dxfOut(KtDbDxfFiler *filer, KtDbDatabase *database, const KtDbObjectId &textStyleId) const;

    // ---- legacy model conversion and override bookkeeping ----
    /// Sets bit key - 130 of the cell flags for each of the cell's own overrides; other bits stay.
    void updateFlagOverrides();
    bool isOverrided(int key) const;
    /// The edge keys of the shared edges the cell flags mark (colour, line weight, visibility
    /// of each edge top, right, bottom, left), then the keys of the cell's own overrides.
    void getOverrides(KtArray<int> &keys) const;

    // ---- round trip through older file versions ----
    /// The checksum of the cell's formatted value, its cell flags, its extended flags and its
    /// value as a new chain the caller frees.
    void getRoudtripData(double &checksum, std::uint32_t &cellFlags, std::uint32_t &extendedFlags,
                         resbuf *&chain) const;
    /// Takes back what an older file could not hold: the extended flags and the value only
    /// while the text is the one the checksum was made of, the upper cell flags only while the
    /// lower ones are unchanged.
    void setRoudtripData(double checksum, std::uint32_t cellFlags, std::uint32_t extendedFlags,
                         const resbuf *chain);

    /// 1 text cell, 2 block cell.
    std::int32_t m_cellType = KtDb::kTextCell;
    /// Edges (top 1, right 2, bottom 4, left 8) with an edge override, here or next door.
    std::int32_t m_edgeBits = 0;
    /// Edges whose override the adjoining cell holds.
    std::uint8_t m_sharedEdgeBits = 0;
    /// While non-zero, setting the text leaves the legacy value alone.
    std::uint8_t m_valueLock = 0;
    /// 1 once the cell is made a block cell.
    std::int16_t m_blockOption = 0;
    std::int32_t m_mergedColumns = 1;
    std::int32_t m_mergedRows = 1;
    double m_blockRotation = 0.0;
    /// The field of a text cell, the block table record of a block cell.
    KtDbObjectId m_objectId;
    double m_blockScale = 1.0;
    KtArray<KtTableAttrDef> m_attributes;
    /// Bit (key - 2) mod 32 for each edge property an adjoining cell set on the shared edge.
    std::int32_t m_neighbourOverrides = 0;
    std::int32_t m_furtherWord = 0;
    KtValue m_value;
    /// Cell-level overrides.
    KtArray<KtPropertyValuePair> m_properties;
};

/// The key 130 + k of the lowest bit k of a cell's flags among bits 0 to 17; 0 for none.
PVDATABASE_EXPORT std::uint32_t getCellOverrideByMask(std::uint32_t mask);

/// The height limit of one part of a broken table.
struct PVDATABASE_EXPORT KtTableBreakHeight
{
    KtGePoint3d m_position;
    double m_height = 0.0;
    std::int32_t m_word = 0;
};

/// One part of a broken table: where its first row lies from the table origin, in block
/// coordinates, and the data rows it holds (both inclusive).
struct PVDATABASE_EXPORT KtTableBreakRowRange
{
    KtGePoint3d m_origin;
    std::int32_t m_firstRow = 0;
    std::int32_t m_lastRow = 0;
};

/// The table-breaking settings; bit 0 of the option word enables breaking.
struct PVDATABASE_EXPORT KtTableBreakData
{
    /// 1 enabled, 2 repeat the top label rows, 4 the bottom ones, 0x10 heights per part.
    std::int32_t m_option = 0;
    /// Where the next part goes: 1 right, 2 along the rows, 4 left.
    std::int32_t m_flowDirection = 1;
    KtArray<KtTableBreakHeight> m_heights;
    KtArray<KtTableBreakRowRange> m_ranges;
    /// The tables a save into an older version split this one into.
    KtArray<KtDbObjectId> m_splitTables;
    /// The gap between parts.
    double m_spacing = 0.99;
    /// Filed with the break layout and kept as read.
    std::int32_t m_furtherWord1 = 0;
    std::int32_t m_furtherWord2 = 0;
};

/// What measuring one cell leaves: the size it needs and the entity built for it.
struct PVDATABASE_EXPORT KtTableCellCalcCache
{
    std::uint8_t m_hasEntity = 0;
    double m_height = 0.0;
    double m_width = 0.0;
    double m_scale = 1.0;
    KtDbEntity *m_entity = nullptr;
    double m_position[3] = {0.0, 0.0, 0.0};
};

// ---- DWG filing ----
/// The override key of the lowest set bit b among bits 0 to 17 of a border mask: 40 + b for
/// colours, 70 + b for lineweights, 100 + b for visibilities; 0 when none is set.
PVDATABASE_EXPORT std::uint32_t getBorderColorOverrideByMask(std::uint32_t mask);
PVDATABASE_EXPORT std::uint32_t getBorderLWOverrideByMask(std::uint32_t mask);
PVDATABASE_EXPORT std::uint32_t getBorderVisibilityOverrideByMask(std::uint32_t mask);

/// Opens a table style for read and closes it when the scope ends; style() is null when the
/// id opens no table style, and status() says why.
class KtTableStyleReader
{
public:
    explicit KtTableStyleReader(const KtDbObjectId &id);
    ~KtTableStyleReader();

    KtTableStyleReader(const KtTableStyleReader &) = delete;
    KtTableStyleReader &operator=(const KtTableStyleReader &) = delete;

    const KtDbTableStyle *style() const { return m_style; }

    Tavo::ErrorStatus status() const { return m_status; }

private:
    KtDbTableStyle *m_style = nullptr;
    Tavo::ErrorStatus m_status = Tavo::eOk;
};

/// The implementation of KtDbTable: the block reference's data followed by the table's.
class PVDATABASE_EXPORT KtDbTableImp : public KtDbBlockReferenceImp
{
public:
    explicit KtDbTableImp(KtDbTable *table);
    /// The same empty table: neither the data nor the option is used.
    KtDbTableImp(KtDbTable *table, const KtDbLinkedTableData *data, KtDb::TableCopyOption option);
    ~KtDbTableImp() override;

    static KtDbTableImp *of(KtDbTable *table);
    static const KtDbTableImp *of(const KtDbTable *table);

    /// Deletes the entities of a layout run and the generated block record.
    void releaseLayoutEntities();

    KtDbTableContent *getContentPtr() const { return m_content; }

    // ---- table style ----
    KtDbObjectId tableStyle() const;
    Tavo::ErrorStatus setTableStyle(const KtDbObjectId &id);
    void setDefaultTableStyle(KtDbDatabase *database);
    /// The table style id after the lazy default: the database's current style when unset.
    KtDbObjectId tableStyleIdLazy() const;

    // ---- direction and flow ----
    KtGeVector3d direction() const { return m_direction; }

    Tavo::ErrorStatus setDirection(const KtGeVector3d &direction);
    KtDb::FlowDirection flowDirection() const;
    Tavo::ErrorStatus setFlowDirection(KtDb::FlowDirection direction);
    void setRecomputeTableBlock(bool recompute);

    bool isRecomputeTableBlock() const { return (m_stateBits & 1) != 0; }

    bool isBreakEnabled() const { return (m_breakData.m_option & 1) != 0; }

    // ---- sizes used by the Parts here ----
    int numRows() const;
    int numColumns() const;
    double height() const;

    // ---- row types of the content ----
    static int getTitleRow(const KtDbTableContent *content);
    static int getHeaderRow(const KtDbTableContent *content);
    static int getDataRow(const KtDbTableContent *content);
    static int getRowByType(const KtDbTableContent *content, KtDb::RowType rowType);
    /// The first row of a type in the table's own content, remembered while a
    /// `RowTypeMemo` is alive: a whole-table walk asks it for every cell and edge, and
    /// a table without data rows would be searched to its end each time.
    int contentRowOfType(KtDb::RowType rowType) const;

    /// While alive, the table's content keeps its row styles, so the first rows of each
    /// type are looked up once.
    class RowTypeMemo
    {
    public:
        explicit RowTypeMemo(const KtDbTableImp &imp);
        ~RowTypeMemo();
        RowTypeMemo(const RowTypeMemo &) = delete;
        RowTypeMemo &operator=(const RowTypeMemo &) = delete;

    private:
        const KtDbTableImp &m_imp;
        const bool m_outer;
    };

    KtDb::RowType rowTypeContent(int row) const;
    /// The legacy rule from the suppression of the title and header rows.
    KtDb::RowType rowType(int row) const;
    /// The place of a row type in the override key triples title, header, data; -1 for others.
    static int rowTypeKeyOffset(KtDb::RowType rowType);

    // ---- legacy store ----
    KtTableCell *getCell(int row, int column);
    bool getCell(int row, int column, KtTableCell &cell) const;
    KtTableCell *getAdjoiningCell(int row, int column, KtDb::CellEdgeMask edge);

    int legacyRowCount() const { return m_legacyRows; }

    int legacyColumnCount() const { return m_legacyColumns; }

    // ---- table-level overrides ----
    bool getValue(int key, KtTableVariant &value) const;
    void setValue(int key, const KtTableVariant &value);
    void removeValue(int key);

    // ---- row-type properties ----
    bool isTitleSuppressed() const;
    Tavo::ErrorStatus suppressTitleRow(bool suppress);
    bool isHeaderSuppressed() const;
    Tavo::ErrorStatus suppressHeaderRow(bool suppress);
    KtDb::CellAlignment alignment(KtDb::RowType rowType) const;
    Tavo::ErrorStatus setAlignment(KtDb::CellAlignment alignment, int rowTypes);
    bool isBackgroundColorNone(KtDb::RowType rowType) const;
    Tavo::ErrorStatus setBackgroundColorNone(bool none, int rowTypes);
    KtCmColor backgroundColor(KtDb::RowType rowType) const;
    Tavo::ErrorStatus setBackgroundColor(const KtCmColor &color, int rowTypes);
    KtCmColor contentColor(KtDb::RowType rowType) const;
    Tavo::ErrorStatus setContentColor(const KtCmColor &color, int rowTypes);
    Tavo::ErrorStatus getDataType(int &dataType, int &unitType, KtDb::RowType rowType) const;
    Tavo::ErrorStatus setDataType(int dataType, int unitType);
    Tavo::ErrorStatus setDataType(int dataType, int unitType, int rowTypes);
    const wchar_t *format(KtDb::RowType rowType) const;
    Tavo::ErrorStatus setFormat(const wchar_t *format);
    Tavo::ErrorStatus setFormat(const wchar_t *format, int rowTypes);
    KtDbObjectId textStyle(KtDb::RowType rowType) const;
    Tavo::ErrorStatus setTextStyle(const KtDbObjectId &id, int rowTypes);
    double textHeight(KtDb::RowType rowType) const;
    Tavo::ErrorStatus setTextHeight(double height, int rowTypes);
    KtDb::LineWeight gridLineWeight(KtDb::GridLineType lineType, KtDb::RowType rowType) const;
    Tavo::ErrorStatus setGridLineWeight(KtDb::LineWeight weight, int lineTypes, int rowTypes);
    KtCmColor gridColor(KtDb::GridLineType lineType, KtDb::RowType rowType) const;
    Tavo::ErrorStatus setGridColor(const KtCmColor &color, int lineTypes, int rowTypes);
    KtDb::Visibility gridVisibility(KtDb::GridLineType lineType, KtDb::RowType rowType) const;
    Tavo::ErrorStatus setGridVisibility(KtDb::Visibility visibility, int lineTypes, int rowTypes);
    bool tableStyleOverrides(KtArray<int> &overrides) const;
    Tavo::ErrorStatus clearTableStyleOverrides(int option);

    // ---- cell properties, cell types and edge overrides ----
    KtDb::CellAlignment alignment(int row, int column) const;
    Tavo::ErrorStatus setAlignment(int row, int column, KtDb::CellAlignment alignment);
    bool isBackgroundColorNone(int row, int column) const;
    Tavo::ErrorStatus setBackgroundColorNone(int row, int column, bool none);
    KtCmColor backgroundColor(int row, int column) const;
    Tavo::ErrorStatus setBackgroundColor(int row, int column, const KtCmColor &color);
    KtCmColor contentColor(int row, int column) const;
    KtCmColor contentColor(int row, int column, int content) const;
    Tavo::ErrorStatus setContentColor(int row, int column, const KtCmColor &color);
    Tavo::ErrorStatus setContentColor(int row, int column, int content, const KtCmColor &color);
    Tavo::ErrorStatus getDataType(int row, int column, int &dataType, int &unitType) const;
    Tavo::ErrorStatus getDataType(int row, int column, int content, int &dataType,
                                  int &unitType) const;
    Tavo::ErrorStatus setDataType(int row, int column, int dataType, int unitType);
    Tavo::ErrorStatus setDataType(int row, int column, int content, int dataType, int unitType);
    /// The legacy cell's format, else its row type's.
    const wchar_t *format(int row, int column) const;
    Tavo::ErrorStatus setFormat(int row, int column, const wchar_t *format);
    /// The legacy cell's text style, else its row type's.
    KtDbObjectId textStyle(int row, int column) const;
    KtDbObjectId textStyle(int row, int column, int content) const;
    /// The legacy store's override.
    Tavo::ErrorStatus setTextStyle(int row, int column, const KtDbObjectId &id);
    Tavo::ErrorStatus setTextStyle(int row, int column, int content, const KtDbObjectId &id);
    double textHeight(int row, int column) const;
    double textHeight(int row, int column, int content) const;
    Tavo::ErrorStatus setTextHeight(int row, int column, double height);
    Tavo::ErrorStatus setTextHeight(int row, int column, int content, double height);
    KtDb::LineWeight gridLineWeight(int row, int column, KtDb::CellEdgeMask edge) const;
    KtDb::LineWeight gridLineWeight(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setGridLineWeight(int row, int column, short edges, KtDb::LineWeight weight);
    Tavo::ErrorStatus setGridLineWeight(int row, int column, KtDb::GridLineType lineType,
                                        KtDb::LineWeight weight);
    KtCmColor gridColor(int row, int column, KtDb::CellEdgeMask edge) const;
    KtCmColor gridColor(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setGridColor(int row, int column, short edges, const KtCmColor &color);
    Tavo::ErrorStatus setGridColor(int row, int column, KtDb::GridLineType lineType,
                                   const KtCmColor &color);
    KtDb::Visibility gridVisibility(int row, int column, KtDb::CellEdgeMask edge) const;
    KtDb::Visibility gridVisibility(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setGridVisibility(int row, int column, short edges,
                                        KtDb::Visibility visibility);
    Tavo::ErrorStatus setGridVisibility(int row, int column, KtDb::GridLineType lineType,
                                        KtDb::Visibility visibility);
    KtDb::CellType cellType(int row, int column) const;
    Tavo::ErrorStatus setCellType(int row, int column, KtDb::CellType type);
    bool cellStyleOverrides(int row, int column, KtArray<int> &overrides) const;
    Tavo::ErrorStatus clearCellOverrides(int row, int column);
    Tavo::ErrorStatus deleteCellContent(int row, int column);
    /// The grid-line type of the cell's edge in the legacy layout, and the row type it counts in.
    KtDb::GridLineType getGridLineType(int row, int column, KtDb::CellEdgeMask edge,
                                       KtDb::RowType &rowType) const;
    /// Edge kinds: 0 colour, 1 line weight, 2 visibility. Keeps the edge shared with the
    /// adjoining cell consistent.
    void setEgdeProperty(int row, int column, KtDb::CellEdgeMask edge, int kind,
                         const KtTableVariant &value);
    void clearEgdeProperty(int row, int column, KtDb::CellEdgeMask edge, int kind);

    // ---- values, text and fields ----
    KtValue value(int row, int column) const;
    KtValue value(int row, int column, int content) const;
    KtValue value(int row, int column, int content, KtValue::FormatOption option) const;
    Tavo::ErrorStatus setValue(int row, int column, const KtValue &value);
    Tavo::ErrorStatus setValue(int row, int column, const wchar_t *text,
                               KtValue::ParseOption option);
    Tavo::ErrorStatus setValue(int row, int column, int content, const KtValue &value);
    Tavo::ErrorStatus setValue(int row, int column, int content, const KtValue &value,
                               KtValue::ParseOption option);
    Tavo::ErrorStatus setValue(int row, int column, int content, const wchar_t *text,
                               KtValue::ParseOption option);
    Tavo::ErrorStatus resetValue(int row, int column);
    const wchar_t *textStringConst(int row, int column) const;
    wchar_t *textString(int row, int column) const;
    Tavo::ErrorStatus textString(int row, int column, KtValue::FormatOption option,
                                 KtString &text) const;
    KtString textString(int row, int column, int content) const;
    Tavo::ErrorStatus textString(int row, int column, int content, KtValue::FormatOption option,
                                 KtString &text) const;
    Tavo::ErrorStatus setTextString(int row, int column, const wchar_t *text);
    Tavo::ErrorStatus setTextString(int row, int column, int content, const wchar_t *text);
    KtDbObjectId fieldId(int row, int column) const;
    KtDbObjectId fieldId(int row, int column, int content) const;
    Tavo::ErrorStatus setFieldId(int row, int column, const KtDbObjectId &id);
    Tavo::ErrorStatus setFieldId(int row, int column, const KtDbObjectId &id,
                                 KtDb::CellOption option);
    Tavo::ErrorStatus setFieldId(int row, int column, int content, const KtDbObjectId &id,
                                 KtDb::CellOption option);

    // ---- structural edits and block cells ----
    KtDb::RotationAngle textRotation(int row, int column) const;
    Tavo::ErrorStatus setTextRotation(int row, int column, KtDb::RotationAngle angle);
    bool isAutoScale(int row, int column) const;
    bool isAutoScale(int row, int column, int content) const;
    Tavo::ErrorStatus setAutoScale(int row, int column, bool autoScale);
    Tavo::ErrorStatus setAutoScale(int row, int column, int content, bool autoScale);
    KtDbObjectId blockTableRecordId(int row, int column) const;
    KtDbObjectId blockTableRecordId(int row, int column, int content) const;
    Tavo::ErrorStatus setBlockTableRecordId(int row, int column, const KtDbObjectId &id,
                                            bool autoFit);
    Tavo::ErrorStatus setBlockTableRecordId(int row, int column, int content,
                                            const KtDbObjectId &id, bool autoFit);
    double blockScale(int row, int column) const;
    Tavo::ErrorStatus setBlockScale(int row, int column, double scale);
    double blockRotation(int row, int column) const;
    Tavo::ErrorStatus setBlockRotation(int row, int column, double rotation);
    Tavo::ErrorStatus getBlockAttributeValue(int row, int column, const KtDbObjectId &attDefId,
                                             wchar_t *&text) const;
    Tavo::ErrorStatus getBlockAttributeValue(int row, int column, int content,
                                             const KtDbObjectId &attDefId, wchar_t *&text) const;
    Tavo::ErrorStatus setBlockAttributeValue(int row, int column, const KtDbObjectId &attDefId,
                                             const wchar_t *text);
    Tavo::ErrorStatus setBlockAttributeValue(int row, int column, int content,
                                             const KtDbObjectId &attDefId, const wchar_t *text);
    Tavo::ErrorStatus insertColumns(int column, double width, int count);
    Tavo::ErrorStatus deleteColumns(int column, int count);
    Tavo::ErrorStatus insertRows(int row, double height, int count);
    Tavo::ErrorStatus deleteRows(int row, int count);
    Tavo::ErrorStatus mergeCells(int minRow, int maxRow, int minColumn, int maxColumn);
    Tavo::ErrorStatus unmergeCells(int minRow, int maxRow, int minColumn, int maxColumn);
    bool isMergedCell(int row, int column, int *minRow, int *maxRow, int *minColumn,
                      int *maxColumn) const;
    Tavo::ErrorStatus generateLayout();

    // ---- sizes and cell geometry ----
    Tavo::ErrorStatus setNumRows(int rows);
    Tavo::ErrorStatus setNumColumns(int columns);
    double width() const;
    Tavo::ErrorStatus setWidth(double width);
    double columnWidth(int column) const;
    Tavo::ErrorStatus setColumnWidth(int column, double width);
    Tavo::ErrorStatus setColumnWidth(double width);
    Tavo::ErrorStatus setHeight(double height);
    double rowHeight(int row) const;
    Tavo::ErrorStatus setRowHeight(int row, double height);
    Tavo::ErrorStatus setRowHeight(double height);
    double minimumColumnWidth(int column) const;
    double minimumRowHeight(int row) const;
    double minimumTableWidth() const;
    double minimumTableHeight() const;
    double horzCellMargin() const;
    Tavo::ErrorStatus setHorzCellMargin(double margin);
    double vertCellMargin() const;
    Tavo::ErrorStatus setVertCellMargin(double margin);
    double margin(int row, int column, KtDb::CellMargin kind) const;
    /// Takes the table's margins, bounded by five data text heights, off the sizes.
    void adjustMargin(double &width, double &height) const;
    /// The cell's corners in table space: top left, top right, bottom left, bottom right.
    void getCellCorners(int row, int column, KtArray<KtGePoint3d> &points) const;
    Tavo::ErrorStatus getCellExtents(int row, int column, bool outer,
                                     KtArray<KtGePoint3d> &points) const;
    Tavo::ErrorStatus getCellExtents(int row, int column, double &width, double &height,
                                     bool adjustForMargins) const;
    /// Table space to world space.
    KtGeMatrix3d tableTranform(KtDb::FlowDirection flow) const;
    KtGePoint3d attachmentPoint(int row, int column) const;
    KtGePoint3d attachmentPoint(int row, int column, int content) const;
    /// Measure one cell into the cache; content -1 is the cell's single content.
    static void calcTextCell(const KtDbTable *table, int row, int column, double width,
                             double height, KtTableCellCalcCache &cache, int content);
    static void calcBlockCell(const KtDbTable *table, int row, int column, double width,
                              double height, KtTableCellCalcCache &cache, int content);
    /// Measures a cell of several contents into one block reference.
    static void calcMultipleContentCell(const KtDbTable *table, int row, int column, double width,
                                        double height, KtTableCellCalcCache &cache);

    // ---- the generated block and table breaks ----
    Tavo::ErrorStatus recomputeTableBlock(bool force);
    /// Puts one generated entity into the block, in the place of the next old one.
    KtDbObjectId setEntity(KtDbBlockTableRecord *record, KtDbEntity *entity);
    void startSettingEntities(KtDbBlockTableRecord *record);
    void finishSettingEntities(KtDbBlockTableRecord *record, const KtGeMatrix3d &matrix);
    Tavo::ErrorStatus updateBlock();
    int breakOption() const;
    Tavo::ErrorStatus setBreakOption(int option);
    Tavo::ErrorStatus enableBreak(bool enable);
    int breakFlowDirection() const;
    Tavo::ErrorStatus setBreakFlowDirection(int direction);
    double breakHeight(int part) const;
    Tavo::ErrorStatus setBreakHeight(int part, double height);
    double breakSpacing() const;
    Tavo::ErrorStatus setBreakSpacing(double spacing);
    void suppressRegenerateTable(bool suppress);
    bool isRegenerateTableSuppressed() const;
    /// The last row of the rows that merges starting in row tie together.
    static int getLastNoMergedRow(const KtDbTable *table, int row);
    /// The repeated label rows: first becomes the number of top ones, end the first bottom one.
    static double heightLabelRows(const KtDbTable *table, int &first, int &end);
    KtGeVector3d breakOffset(int part) const;
    Tavo::ErrorStatus setBreakOffset(int part, const KtGeVector3d &offset);

    /// The parts the last break layout made.
    const KtArray<KtTableBreakRowRange> &breakRowRanges() const { return m_breakData.m_ranges; }

    /// The entities of the block of a table outside a database, null before the first layout.
    const KtArray<KtDbEntity *> *pendingEntities() const { return m_layoutEntities; }

    /// Rebuilds the block when a change is closed.
    Tavo::ErrorStatus subClose() override;
    /// Measures every anchor cell into the grid, sized to rows of columns.
    static void calcCells(const KtDbTable *table, KtArray<KtArray<KtTableCellCalcCache>> &grid);
    /// Grows rows, then columns, to what their cells need; true when a size changed.
    static bool adjustRowColumnSize(KtDbTable *table,
                                    const KtArray<KtArray<KtTableCellCalcCache>> &grid);
    /// Splits the rows into the parts of the break layout; with recomputeSizes the rows and
    /// columns first grow to their cells.
    static void calcBreakData(KtDbTable *table, bool recomputeSizes);
    /// The label rows repeated at the top and at the bottom of every part.
    static void getTopBottomLabels(const KtDbTable *table, int &top, int &bottom);

    // ---- hit testing and sub-selection ----
    bool hitTestEx(const KtGePoint3d &point, const KtGeVector3d &viewDirection, double xAperture,
                   double yAperture, int &row, int &column) const;
    bool hitTest(const KtGePoint3d &point, const KtGeVector3d &viewDirection, double xAperture,
                 double yAperture, int &row, int &column) const;
    bool hitTest(const KtGePoint3d &point, const KtGeVector3d &viewDirection, double xAperture,
                 double yAperture, int &row, int &column, int &content,
                 KtDb::TableHitItem &item) const;
    bool isHitGridLine(int row, int column, double xAperture, double yAperture) const;
    static int findHitContent(const KtDbTable *table, int row, int column,
                              const KtGePoint3d &origin, double width, double height);
    int numContents(int row, int column) const;
    Tavo::ErrorStatus select(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                             const KtGeVector3d &viewXDirection, double xAperture, double yAperture,
                             bool allowOutside, bool inPickFirst, int &row, int &column,
                             KtArray<KtDbFullSubentPath> *paths) const;
    /// eOk; a window over the cells selects nothing.
    Tavo::ErrorStatus selectSubRegion(const KtGePoint3d &point1, const KtGePoint3d &point2,
                                      const KtGeVector3d &viewDirection,
                                      const KtGeVector3d &viewXDirection, double xAperture,
                                      double yAperture, int selectType,
                                      bool includeCurrentSelection, bool inPickFirst,
                                      KtArray<KtDbFullSubentPath> *paths) const;
    bool reselectSubRegion(KtArray<KtDbFullSubentPath> &paths) const;
    /// eSubSelectionSetEmpty without a sub-selection; the stored bounds are handed out either
    /// way (-1 each once cleared).
    Tavo::ErrorStatus getSubSelection(int &minRow, int &maxRow, int &minColumn,
                                      int &maxColumn) const;
    KtCellRange getSubSelection() const;
    Tavo::ErrorStatus setSubSelection(int minRow, int maxRow, int minColumn, int maxColumn);
    Tavo::ErrorStatus setSubSelection(const KtCellRange &range);
    void clearSubSelection();
    void setHasSubSelection(bool has);
    bool getMinMerged(int &row, int &column) const;
    bool getMaxMerged(int &row, int &column) const;

    bool hasSubSelection() const { return (m_selectionFlags & 1) != 0; }

    // ---- DWG filing ----
    /// The legacy model up to the 2007 format, the content and the break layout from 2010 on.
    /// A record whose counts the data cannot hold, or whose newer form fails, answers
    /// eMakeMeProxy.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    void dwgInTableOverrides(KtDbDwgFiler *filer);
    void dwgInBorderColorOverrides(KtDbDwgFiler *filer);
    void dwgInBorderLWOverrides(KtDbDwgFiler *filer);
    void dwgInBorderVisibilityOverrides(KtDbDwgFiler *filer);
    void dwgOutTableOverrides(KtDbDwgFiler *filer) const;
    void dwgOutBorderColorOverrides(KtDbDwgFiler *filer) const;
    void dwgOutBorderLWOverrides(KtDbDwgFiler *filer) const;
    void dwgOutBorderVisibilityOverrides(KtDbDwgFiler *filer) const;
    /// Rebuilds the legacy model from content; with useFirstRowRange a broken table keeps the
    /// rows of its first part only.
    void setFromContent(KtDbTableContent *content, bool useFirstRowRange);
    /// The content holds other counts or sizes than the legacy model, which DXF and the older
    /// DWG formats file.
    bool isLegacyModelBehindContent() const;

    /// 6, plus 0x20 for a suppressed title row, plus 0x10 for a top-to-bottom flow.
    std::uint32_t legacyValueFlags() const { return m_legacyFlags; }

    const KtArray<double> &legacyColumnWidths() const { return m_legacyColumnWidths; }

    const KtArray<double> &legacyRowHeights() const { return m_legacyRowHeights; }

    /// 0 the table mask, 1 border colours, 2 border lineweights, 3 border visibilities.
    std::uint32_t overrideMask(int which) const
    {
        return which >= 0 && which < 4 ? m_overrideFlags[which] : 0u;
    }

    void setOverrideMask(int which, std::uint32_t mask)
    {
        if (which >= 0 && which < 4)
            m_overrideFlags[which] = mask;
    }

    const KtArray<KtPropertyValuePair> &tableOverrides() const { return m_tableOverrides; }

    /// Nonzero when the break layout travels with the table in the 2010 formats.
    std::int32_t breakDataFlag() const { return m_breakDataFlag; }

    void setBreakDataFlag(std::int32_t flag) { m_breakDataFlag = flag; }

    /// Set while the table is read through a wblock-clone filer, until the id translation.
    bool isWblockCloned() const { return m_wblockCloned; }

    const KtTableBreakData &breakData() const { return m_breakData; }

private:
    Tavo::ErrorStatus dwgInLegacyFields(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgInContentFields(KtDbDwgFiler *filer, int version);
    void dwgOutLegacyFields(KtDbDwgFiler *filer) const;
    void dwgOutContentFields(KtDbDwgFiler *filer, int version) const;

    // Kept from the 2010 record and written back unchanged.
    std::uint8_t m_preambleByte = 0;
    KtDbObjectId m_preambleId;
    // Whether the 2010 record carries the break layout.
    std::int32_t m_breakDataFlag = 0;
    bool m_wblockCloned = false;

public:
    // ---- DXF filing ----
    /// The legacy model; a damaged record answers the filer's error and leaves the counts,
    /// sizes, cells and content as they were.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    // ---- legacy model conversion and override bookkeeping ----
    /// Builds content (the table's own when null) from the legacy model read from a file.
    void makeContent(KtDbTable *table, KtDbTableContent *content);
    /// Rebuilds the four table override masks and every cell's flags from the override lists.
    void updateFlagOverrides();
    /// Drops the table overrides of the row types the table does not show.
    void correctValueOverrides();
    /// Recomputes the shared-edge bits of every cell's flags from the adjoining cells.
    void adjustCellFlags();
    /// Decodes the text of plain text cells read from a file of 8-bit text.
    void correctTextCoding();
    /// Makes the table geometry object when the table has none; nothing outside a database.
    void makeTableGeometryData(KtDbTable *table);
    /// The sum of (k + 1) times the code of character k; 0 for empty or null text.
    static double cellChecksum(const wchar_t *text);

    // ---- closing, style reactor, audit, listing and the content interface ----
    /// A style closed with a change (bit 0x08 of its flags) brings the table up to it.
    void objectClosed(KtDbObjectId id) override;
    /// The table does nothing when an object it follows is erased.
    void erased(const KtDbObject *object, bool erasing) override;
    /// The block reference's audit, then the table style of the content.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    void list() const override;
    /// Merges the first row of a new table unless cells after the first hold content, and gives
    /// the rows "_TITLE", "_HEADER" and "_DATA".
    static void subCloseNewTable(KtDbTable *table);
    void setTableFlagBit(std::uint16_t bits, bool set);

    std::uint16_t tableFlagBits() const { return m_stateBits; }

    /// 0x04 the table block was cloned with the table; the close clears 0x02 and 0x04.
    void setCloneFlagBit(std::uint8_t bits, bool set);

    std::uint8_t cloneFlags() const { return m_cloneFlags; }

    /// A block cell with a block, a text cell with a field or a text; false for no cell.
    static bool isCellNotEmpty(const KtTableCell *cell);
    /// No legacy cell of the row holds anything.
    bool isRowEmpty(int row) const;

    using KtDbBlockReferenceImp::copyFrom;
    using KtDbBlockReferenceImp::rotation;
    using KtDbBlockReferenceImp::setRotation;

    Tavo::ErrorStatus setSize(int rows, int columns);
    bool canInsert(int index, bool row) const;
    Tavo::ErrorStatus insertRowsAndInherit(int index, int inheritFrom, int count);
    Tavo::ErrorStatus insertColumnsAndInherit(int index, int inheritFrom, int count);
    bool canDelete(int index, int count, bool row) const;
    bool isEmpty(int row, int column) const;
    KtCellRange getMergeRange(int row, int column) const;
    KtDbTableIterator *getIterator() const;
    KtDbTableIterator *getIterator(const KtCellRange *range, int option) const;
    bool isContentEditable(int row, int column) const;
    bool isFormatEditable(int row, int column) const;
    KtDb::CellState cellState(int row, int column) const;
    Tavo::ErrorStatus setCellState(int row, int column, KtDb::CellState state);
    int createContent(int row, int column, int index);
    Tavo::ErrorStatus moveContent(int row, int column, int fromIndex, int toIndex);
    Tavo::ErrorStatus deleteContent(int row, int column);
    Tavo::ErrorStatus deleteContent(int row, int column, int index);
    Tavo::ErrorStatus deleteContent(const KtCellRange &range);
    KtDb::CellContentType contentType(int row, int column) const;
    KtDb::CellContentType contentType(int row, int column, int index) const;
    KtString dataFormat(int row, int column) const;
    KtString dataFormat(int row, int column, int index) const;
    Tavo::ErrorStatus setDataFormat(int row, int column, const wchar_t *format);
    Tavo::ErrorStatus setDataFormat(int row, int column, int index, const wchar_t *format);
    bool hasFormula(int row, int column, int index) const;
    KtString getFormula(int row, int column, int index) const;
    Tavo::ErrorStatus setFormula(int row, int column, int index, const wchar_t *formula);
    int getCustomData(int row, int column) const;
    Tavo::ErrorStatus getCustomData(int row, int column, const wchar_t *key, KtValue *value) const;
    Tavo::ErrorStatus setCustomData(int row, int column, int data);
    Tavo::ErrorStatus setCustomData(int row, int column, const wchar_t *key, const KtValue *value);
    const wchar_t *cellStyle(int row, int column) const;
    Tavo::ErrorStatus setCellStyle(int row, int column, const wchar_t *name);
    Tavo::ErrorStatus setMargin(int row, int column, KtDb::CellMargin margins, double value);
    double rotation(int row, int column, int index) const;
    Tavo::ErrorStatus setRotation(int row, int column, int index, double angle);
    double scale(int row, int column, int index) const;
    Tavo::ErrorStatus setScale(int row, int column, int index, double scale);
    KtDb::CellContentLayout contentLayout(int row, int column) const;
    Tavo::ErrorStatus setContentLayout(int row, int column, KtDb::CellContentLayout layout);
    bool isMergeAllEnabled(int row, int column) const;
    Tavo::ErrorStatus enableMergeAll(int row, int column, bool enable);
    KtDb::CellProperty getOverride(int row, int column, int index) const;
    KtDb::GridProperty getOverride(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setOverride(int row, int column, int index, KtDb::CellProperty property);
    Tavo::ErrorStatus setOverride(int row, int column, KtDb::GridLineType lineType,
                                  KtDb::GridProperty property);
    Tavo::ErrorStatus removeAllOverrides(int row, int column);
    KtDb::GridLineStyle gridLineStyle(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setGridLineStyle(int row, int column, KtDb::GridLineType lineTypes,
                                       KtDb::GridLineStyle style);
    KtDbObjectId gridLinetype(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setGridLinetype(int row, int column, KtDb::GridLineType lineTypes,
                                      const KtDbObjectId &linetypeId);
    double gridDoubleLineSpacing(int row, int column, KtDb::GridLineType lineType) const;
    Tavo::ErrorStatus setGridDoubleLineSpacing(int row, int column, KtDb::GridLineType lineTypes,
                                               double spacing);
    Tavo::ErrorStatus getGridProperty(int row, int column, KtDb::GridLineType lineType,
                                      KtGridProperty &property) const;
    Tavo::ErrorStatus setGridProperty(int row, int column, KtDb::GridLineType lineTypes,
                                      const KtGridProperty &property);
    Tavo::ErrorStatus setGridProperty(const KtCellRange &range, KtDb::GridLineType lineTypes,
                                      const KtGridProperty &property);
    bool isLinked(int row, int column) const;
    KtDbObjectId getDataLink(int row, int column) const;
    Tavo::ErrorStatus getDataLink(int row, int column, KtDbDataLink *&dataLink,
                                  KtDb::OpenMode mode) const;
    int getDataLink(const KtCellRange *range, KtArray<KtDbObjectId> &dataLinkIds) const;
    Tavo::ErrorStatus setDataLink(int row, int column, const KtDbObjectId &dataLinkId, bool update);
    Tavo::ErrorStatus setDataLink(const KtCellRange &range, const KtDbObjectId &dataLinkId,
                                  bool update);
    KtCellRange getDataLinkRange(int row, int column) const;
    Tavo::ErrorStatus removeDataLink(int row, int column);
    Tavo::ErrorStatus removeDataLink();
    Tavo::ErrorStatus updateDataLink(int row, int column, KtDb::UpdateDirection direction,
                                     KtDb::UpdateOption option);
    Tavo::ErrorStatus updateDataLink(KtDb::UpdateDirection direction, KtDb::UpdateOption option);
    KtString getColumnName(int column) const;
    Tavo::ErrorStatus setColumnName(int column, const wchar_t *name);
    KtString getToolTip(int row, int column) const;
    Tavo::ErrorStatus setToolTip(int row, int column, const wchar_t *text);
    Tavo::ErrorStatus copyFrom(const KtDbLinkedTableData *source, int option);
    Tavo::ErrorStatus copyFrom(const KtDbLinkedTableData *source, int option,
                               const KtCellRange &sourceRange, const KtCellRange &targetRange,
                               KtCellRange *resultRange);
    Tavo::ErrorStatus copyFrom(const KtDbTable *source, int option, const KtCellRange &sourceRange,
                               const KtCellRange &targetRange, KtCellRange *resultRange);
    Tavo::ErrorStatus fill(const KtCellRange &sourceRange, const KtCellRange &targetRange,
                           int option);
    Tavo::ErrorStatus createTemplate(class KtDbTableTemplate *&templateOut, int option);
    Tavo::ErrorStatus getIndicatorSize(double &width, double &height) const;

private:
    std::uint8_t m_cloneFlags = 0;

public:
    // ---- transformation, extents, navigation, drawing and grips ----
    /// Moves, turns, mirrors and scales the table: eCannotScaleNonUniformly for a matrix that is
    /// not uniformly scaled orthogonal, eNullObjectId for a scaling one when the table style
    /// does not open; the table is left as it was in both cases.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// The four corners of the outline; eOk.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    /// The entity's explode of the table's graphics, not of its block's entities.
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    /// The block reference's setters; the table block is to be rebuilt afterwards.
    Tavo::ErrorStatus setPosition(const KtGePoint3d &position) override;
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal) override;
    void setRegen();
    /// Needs no write access.
    void suppressInvisibleGrid(bool suppress);

    bool isInvisibleGridSuppressed() const { return (m_stateBits & 0x80) != 0; }

    /// Moves the current cell one step: 5 up, 4 down, 3 left, any other right, wrapping at the
    /// row ends. eInvalidInput for a start cell outside the table or a move past the first or
    /// last cell, the cell left as it was. The table's path joins paths once the start cell
    /// is accepted.
    Tavo::ErrorStatus select_next_cell(int direction, int &row, int &column,
                                       KtArray<KtDbFullSubentPath> *paths, bool flag) const;
    /// The copy keeps its source's block when the clone took that block along.
    Tavo::ErrorStatus appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                    KtDbIdMapping &idMap) override;
    /// Destroys the attributes of a reference that is in no database; true when the reference
    /// gave an attribute iterator. Attributes of a database are left alone.
    static bool deleteAttributes(KtDbBlockReference *reference);
    Tavo::ErrorStatus subGetClassID(_GUID *classId) const;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    /// Outside a database the table draws the entities of its last layout, rebuilt first when
    /// due; true.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The insertion corner, the outline's far end, the column boundaries of the first row and
    /// the two far corners (columns + 5 points); modes and ids are left alone. eOk.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const;
    /// eInvalidInput for no indices, a negative index or a zero offset; otherwise the moves of
    /// the indices in order, the last column boundary move giving the status.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    /// The smallest width a grip move leaves the column, and height the row.
    double gripColumnLowerBound(int column) const;
    double gripRowLowerBound(int row) const;

public:
    // ---- multiple-content cells and table breaking ----
    /// Arrange the measured contents of one cell around the origin of the cell's group: side by
    /// side, one under the other, or flowing (side by side, or one under the other when the
    /// room is narrow). A record of scale 0 is a block fitted to the room: its scale, size and
    /// offset take the fitting factor. Invalid records take no place.
    static void multipleHorizontal(const KtDbTable *table, int row, int column, double width,
                                   double height, KtArray<KtTableCellCalcCache> &records);
    static void multipleVertical(const KtDbTable *table, int row, int column, double width,
                                 double height, KtArray<KtTableCellCalcCache> &records);
    static void multipleFlow(const KtDbTable *table, int row, int column, double width,
                             bool vertical, KtArray<KtTableCellCalcCache> &records);
    /// The heights of rows first to last, both inclusive, of the rows the table has.
    static double heightRows(const KtDbTable *table, int first, int last);
    /// Turns every part of a broken table after the first into a table of its own in the
    /// table's owner, listed in the split tables of data; nothing when breaking is off or the
    /// owner cannot be opened for write.
    static void splitTable(KtDbTable *table, KtTableBreakData &data);

    // ---- round trip through older file versions ----
    /// Puts what the version cannot hold into the round-trip record of the extension
    /// dictionary; for R12 a plain block reference takes the table's place.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// Reads the round-trip record back, rebuilds the content and removes what a save added;
    /// eOk when a record with data was found, eNotImplementedYet otherwise.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// Rebuilds the content from the legacy model, or the legacy model from the content for a
    /// DWG file of the 2010 format or later.
    void composeData(KtDbObject *object, int version, int fileType, KtDbTableContent *content);
    /// Read one block of the round-trip chain from its 102 group; the group they stopped at,
    /// null at the end of the chain.
    const resbuf *read2008RoundTripData(const resbuf *chain, int fileType,
                                        KtTableBreakData &breakData);
    const resbuf *read2007RoundTripData(const resbuf *chain, bool &cellDataRead);

private:
    // The geometry object the table had before a save made one for the file; it comes back
    // when the save is taken back.
    KtDbObjectId m_saveKeptGeometry;
    // The round-trip record the table held before a save rewrote it for the file (a record
    // of the file the drawing came from), given back when the save is taken back; null when
    // the save made the record.
    std::shared_ptr<resbuf> m_saveKeptRecord;

public:
private:
    // The content as the table uses it; without content the readers answer the defaults of
    // a table without content and the writers eInvalidInput.
    static KtDbTableContent *newTableContent();
    static void deleteTableContent(KtDbTableContent *content);
    static KtDbObjectId contentTableStyle(const KtDbTableContent *content);
    static Tavo::ErrorStatus setContentTableStyle(KtDbTableContent *content,
                                                  const KtDbObjectId &id);
    static KtDb::FlowDirection contentFlowDirection(const KtDbTableContent *content);
    static Tavo::ErrorStatus setContentFlowDirection(KtDbTableContent *content,
                                                     KtDb::FlowDirection direction);
    static int contentNumRows(const KtDbTableContent *content);
    static int contentNumColumns(const KtDbTableContent *content);
    static double contentRowHeight(const KtDbTableContent *content, int row);
    /// The cell style name of the row, empty when there is none.
    static KtString contentRowStyle(const KtDbTableContent *content, int row);

    void initTable();
    /// Sets or removes the suppression override of the key against the style's own setting.
    Tavo::ErrorStatus suppressRowOfType(int key, bool suppress);
    /// The table's rows of the types of the mask, at column -1, in the order title, header,
    /// data rows.
    KtArray<int> rowsOfTypes(int rowTypes) const;

    KtDbObjectId m_tableStyleId;
    KtGeVector3d m_direction = KtGeVector3d::kXAxis;
    std::uint32_t m_legacyFlags = 0;
    std::int32_t m_legacyColumns = 0;
    std::int32_t m_legacyRows = 0;
    // The first title, header and data rows while a RowTypeMemo is alive (-2: not looked up).
    mutable bool m_rowTypeMemoOn = false;
    mutable int m_rowTypeMemo[3] = {-2, -2, -2};
    KtArray<double> m_legacyColumnWidths;
    KtArray<double> m_legacyRowHeights;
    std::uint16_t m_stateBits = 0;
    std::uint32_t m_overrideFlags[4] = {0, 0, 0, 0};
    KtArray<KtPropertyValuePair> m_tableOverrides;
    KtArray<KtArray<KtTableCell>> m_legacyCells;
    KtDbObjectId m_filingIds[2];
    KtTableBreakData m_breakData;
    KtDbBlockTableRecord *m_tableBlock = nullptr;
    KtDbTableContent *m_content = nullptr;
    // the state of the block recomputation and of the filing
    std::uint8_t m_layoutByte = 0;
    void *m_layoutStub = nullptr;
    std::uint32_t m_layoutWord = 0;
    std::uint8_t m_layoutByte2 = 1;
    std::uint32_t m_layoutWord2 = 0;
    std::uint16_t m_layoutShort = 38;
    std::int32_t m_subMinRow = -1;
    std::int32_t m_subMaxRow = -1;
    std::int32_t m_subMinColumn = -1;
    std::int32_t m_subMaxColumn = -1;
    std::uint8_t m_selectionFlags = 0;
    KtDbBlockTableRecordIterator *m_blockIterator = nullptr;
    KtArray<KtDbEntity *> *m_layoutEntities = nullptr;
    std::uint8_t m_layoutFlag = 0;
    /// The text format() of a row type hands out when it comes from an override.
    mutable KtString m_formatBuffer;

    // ---- hit testing and sub-selection (helpers) ----
public:
    /// What a measured content of a cell counts as when the hit walk shares out the cell.
    enum HitContentKind : int {
        /// Measured without an entity: walked with its size, shares nothing.
        kHitContentPlain = 0,
        /// A text measured into an MText.
        kHitContentText = 1,
        /// A block at its own scale: its size is fixed.
        kHitContentBlock = 2,
        /// A block fitted to the room the cell leaves it.
        kHitContentAutoFit = 3,
    };

    struct HitContentSize
    {
        double width = 0.0;
        double height = 0.0;
        HitContentKind kind = kHitContentPlain;
    };

    /// The cell's room and spacing and the hit point, in the table's local frame.
    struct HitContentCell
    {
        KtDb::CellContentLayout layout = KtDb::kCellContentLayoutFlow;
        double x0 = 0.0;
        double y0 = 0.0;
        double width = 0.0;
        double height = 0.0;
        double spacing = 0.0;
        double leftMargin = 0.0;
        double topMargin = 0.0;
        double textHeight = 0.0;
        double hitX = 0.0;
        double hitY = 0.0;
    };

    /// The index of the content the hit lies in, walking the measured contents in the cell's
    /// layout; the last one when the hit lies past them all, 0 for no contents.
    static int findHitContentWalk(const HitContentCell &cell, KtArray<HitContentSize> contents);

    const KtGePoint3d &lastHitPoint() const { return m_lastHitPoint; }

private:
    /// World to the table's local frame; false when the frame is degenerate.
    bool hitTestWorldToLocal(KtGeMatrix3d &toLocal) const;
    /// The merge range of the cell bounded to the table; false for no merge or an empty one.
    bool hitTestMergeRange(int row, int column, KtCellRange &range) const;

    /// Where the latest ray met the table's plane, in its local frame.
    mutable KtGePoint3d m_lastHitPoint;

    // ---- cell properties, values and text ----
    /// The text format() of a cell hands out, kept until the next call.
    mutable KtString m_cellsFormatText;
    /// The text textStringConst() hands out, kept until the next call.
    mutable KtString m_valuesFieldText;

    // ---- shared by several parts ----
public:
    /// The widths of count columns from first on, as far as the table has them; a count below
    /// 1 adds none.
    double columnsWidth(int first, std::int64_t count) const;
    /// The heights of count rows from first on, as far as the table has them.
    double rowsHeight(int first, std::int64_t count) const;

private:
    /// Opens the table for a change and hands the content to edit, whose status it returns;
    /// without content withoutContent, and nothing is opened.
    template <typename Edit>
    Tavo::ErrorStatus editContent(Edit edit,
                                  Tavo::ErrorStatus withoutContent = Tavo::eNullObjectPointer)
    {
        if (!m_content)
            return withoutContent;
        const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
        if (es != Tavo::eOk)
            return es;
        return edit(m_content);
    }

    /// editContent, and a change the content took marks the block for rebuilding.
    template <typename Edit> Tavo::ErrorStatus editContentAndBlock(Edit edit)
    {
        const Tavo::ErrorStatus result = editContent(edit);
        if (result == Tavo::eOk)
            setRecomputeTableBlock(true);
        return result;
    }
};
