#pragma once

// The format record of tables and table styles: content format, grid lines, margins and the
// identity of a named cell style, with the enumerations the table subsystem shares.

#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDwgFiler;
class KtDbDxfFiler;

namespace KtDb {

/// Property bits of a format record, the same in its override word and its content flag word.
enum CellProperty : int {
    kCellPropInvalid = 0,
    kCellPropDataType = 0x1,
    kCellPropDataFormat = 0x2,
    kCellPropRotation = 0x4,
    kCellPropScale = 0x8,
    kCellPropAlignment = 0x10,
    kCellPropContentColor = 0x20,
    kCellPropTextStyle = 0x40,
    kCellPropTextHeight = 0x80,
    kCellPropBackgroundColor = 0x200,
    kCellPropMarginLeft = 0x400,
    kCellPropMarginTop = 0x800,
    kCellPropMarginRight = 0x1000,
    kCellPropMarginBottom = 0x2000,
    kCellPropContentLayout = 0x4000,
    kCellPropMergeAll = 0x8000,
    kCellPropFlowDirBtoT = 0x10000,
    kCellPropMarginHorzSpacing = 0x20000,
    kCellPropMarginVertSpacing = 0x40000,
};

/// Property bits of a grid line's override bits and of KtGridProperty's mask.
enum GridProperty : int {
    kGridPropInvalid = 0,
    kGridPropLineStyle = 0x1,
    kGridPropLineWeight = 0x2,
    kGridPropLinetype = 0x4,
    kGridPropColor = 0x8,
    kGridPropVisibility = 0x10,
    kGridPropDoubleLineSpacing = 0x20,
    kGridPropAll = 0x3F,
};

/// The edges of a cell, single bits that masks combine; a record keeps them in this order.
enum GridLineType : int {
    kInvalidGridLine = 0,
    kHorzTop = 1,
    kHorzInside = 2,
    kHorzBottom = 4,
    kVertLeft = 8,
    kVertInside = 16,
    kVertRight = 32,
    kHorzGridLineTypes = kHorzTop | kHorzInside | kHorzBottom,
    kVertGridLineTypes = kVertLeft | kVertInside | kVertRight,
    kOuterGridLineTypes = kHorzTop | kHorzBottom | kVertLeft | kVertRight,
    kInnerGridLineTypes = kHorzInside | kVertInside,
    kAllGridLineTypes = kOuterGridLineTypes | kInnerGridLineTypes,
};

/// 1 single, 2 double.
enum GridLineStyle : int { kGridLineStyleSingle = 1, kGridLineStyleDouble = 2 };

/// 0 visible, 1 invisible.
enum Visibility : int { kVisible = 0, kInvisible = 1 };

/// Margin codes, single bits; margin slot n holds the n-th code in this order.
enum CellMargin : int {
    kCellMarginTop = 1,
    kCellMarginLeft = 2,
    kCellMarginBottom = 4,
    kCellMarginRight = 8,
    kCellMarginHorzSpacing = 16,
    kCellMarginVertSpacing = 32,
};

enum CellAlignment : int {
    kTopLeft = 1,
    kTopCenter = 2,
    kTopRight = 3,
    kMiddleLeft = 4,
    kMiddleCenter = 5,
    kMiddleRight = 6,
    kBottomLeft = 7,
    kBottomCenter = 8,
    kBottomRight = 9,
};

/// 0 top to bottom, 1 bottom to top.
enum FlowDirection : int { kTtoB = 0, kBtoT = 1 };

/// Row types of the older table interface; setters take a mask of them.
enum RowType : int { kUnknownRow = 0, kDataRow = 1, kTitleRow = 2, kHeaderRow = 4 };

} // namespace KtDb

/// How the contents of a cell look: text style, height, alignment, colour, data type and
/// format, rotation and scale, with the two words that say which of them the record sets.
class PVDATABASE_EXPORT KtContentFormat
{
public:
    KtContentFormat();
    KtContentFormat(const KtContentFormat &other);
    KtContentFormat &operator=(const KtContentFormat &other);
    ~KtContentFormat();

    /// Reads the block after its group 300 "CONTENTFORMAT"; answers the filer status (eOk with
    /// nothing read when the next group is no begin marker).
    Tavo::ErrorStatus dxfInCONTENTFORMAT(KtDbDxfFiler *filer);
    /// Writes 300 "CONTENTFORMAT", 1 "CONTENTFORMAT_BEGIN" ... 309 "CONTENTFORMAT_END".
    Tavo::ErrorStatus dxfOutCONTENTFORMAT(KtDbDxfFiler *filer) const;

    /// Content flag word: property bits (KtDb::CellProperty) set at content level.
    int m_propertyOverrideFlags = 0;
    /// Second content word: carried and filed, never interpreted.
    int m_propertyFlags = 0;
    KtDbObjectId m_textStyle;
    double m_textHeight = 0.18;
    int m_alignment = KtDb::kTopLeft;
    KtCmColor m_contentColor;
    /// A KtValue data type; 512 is the general type.
    int m_dataType = 512;
    /// A KtValue unit type; 0 unitless.
    int m_unitType = 0;
    KtString m_format;
    double m_rotation = 0.0;
    double m_scale = 1.0;
    /// Has-data flag: 1 when the record holds values of its own; filed as 16 bits.
    int m_dataFlags = 0;
};

/// One edge of a cell.
class PVDATABASE_EXPORT KtDbTableGridLine
{
public:
    /// A grid line of the given type with the defaults: by-block weight and colour, visible,
    /// single, no linetype, spacing 0.045.
    explicit KtDbTableGridLine(int type = KtDb::kHorzTop);
    KtDbTableGridLine(const KtDbTableGridLine &other);
    KtDbTableGridLine &operator=(const KtDbTableGridLine &other);
    ~KtDbTableGridLine();

    /// The grid record; a type of 0 read ends the record. eOk.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;

    /// Weight, visibility, colour, type, style and linetype equal, spacing within 1e-10.
    bool isEqualTo(const KtDbTableGridLine &other) const;

    int m_lineWeight = KtDb::kLnWtByBlock;
    int m_visibility = KtDb::kVisible;
    KtCmColor m_color;
    int m_type = KtDb::kHorzTop;
    int m_lineStyle = KtDb::kGridLineStyleSingle;
    KtDbObjectId m_linetype;
    double m_doubleLineSpacing = 0.045;
    /// KtDb::GridProperty bits this line overrides.
    int m_overrideFlags = 0;
    /// Set by every grid setter; only lines with it set are filed in the newer formats.
    unsigned char m_hasData = 0;
};

/// Grid properties bundled for the grid-property operations; the mask (KtDb::GridProperty)
/// selects the members that count.
struct PVDATABASE_EXPORT KtGridProperty
{
    KtGridProperty();

    int m_propMask = KtDb::kGridPropInvalid;
    int m_lineStyle = KtDb::kGridLineStyleSingle;
    int m_lineWeight = KtDb::kLnWtByBlock;
    KtDbObjectId m_linetype;
    KtCmColor m_color;
    int m_visibility = KtDb::kVisible;
    double m_doubleLineSpacing = 0.045;
};

/// The format of a table, row, column, cell or content, and a named cell style of a table style
/// or cell style map. A plain value, copied field by field.
class PVDATABASE_EXPORT KtDbCellStyle : public KtContentFormat
{
public:
    static constexpr int kGridLineCount = 6;
    static constexpr int kMarginCount = 6;

    /// The defaults: grid line slots typed 1, 2, 4, 8, 16, 32, margins 0.06, no background.
    KtDbCellStyle();
    KtDbCellStyle(const KtDbCellStyle &other);
    KtDbCellStyle &operator=(const KtDbCellStyle &other);
    ~KtDbCellStyle();

    /// The grid line whose stored type equals type; null for any other value, masks included.
    KtDbTableGridLine *getGridLine(int type);
    const KtDbTableGridLine *getGridLine(int type) const;
    /// The slot of the grid line whose stored type equals type; 0 when none does.
    int getGridIndexByType(int type) const;
    /// The property bit of one margin code (1 -> 0x800, 2 -> 0x400, 4 -> 0x2000, 8 -> 0x1000,
    /// 16 -> 0x20000, 32 -> 0x40000); 0 for anything else.
    static int getMarginFlag(int margin);

    /// Id, text style, height, alignment, content colour, data and unit type, background equal;
    /// rotation and scale within 1e-10. Name, class, format, flags, margins and grid lines are
    /// not compared.
    bool isEqualTo(const KtDbCellStyle &other) const;

    /// The cell style record (kind word, has-data flag and, when it is set, the body). eOk, or
    /// the filer's status of a short record.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;

    /// The CELLSTYLE block: 1 "CELLSTYLE_BEGIN", 90 id, 91 class, 300 name, 309 "CELLSTYLE_END".
    Tavo::ErrorStatus dxfIn(KtDbDxfFiler *filer);
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer) const;
    /// The TABLEFORMAT block with its CONTENTFORMAT, MARGIN and GRIDFORMAT blocks.
    Tavo::ErrorStatus dxfInTABLEFORMAT(KtDbDxfFiler *filer);
    Tavo::ErrorStatus dxfOutTABLEFORMAT(KtDbDxfFiler *filer) const;
    /// 301 "MARGIN", 1 "CELLMARGIN_BEGIN", six 40 groups, 309 "CELLMARGIN_END".
    Tavo::ErrorStatus dxfInCELLMARGIN(KtDbDxfFiler *filer);
    Tavo::ErrorStatus dxfOutCELLMARGIN(KtDbDxfFiler *filer) const;
    /// 302 "GRIDFORMAT", 1 "GRIDFORMAT_BEGIN" ... 309 "GRIDFORMAT_END" of one grid line.
    Tavo::ErrorStatus dxfInGRIDFORMAT(KtDbDxfFiler *filer, KtDbTableGridLine &gridLine);
    Tavo::ErrorStatus dxfOutGRIDFORMAT(KtDbDxfFiler *filer,
                                       const KtDbTableGridLine &gridLine) const;

    KtCmColor m_backgroundColor;
    /// Background on: the colour is not "none".
    bool m_backgroundFill = false;
    /// Slots for the types 1, 2, 4, 8, 16, 32.
    KtDbTableGridLine m_gridLines[kGridLineCount];
    /// Number of a named cell style.
    int m_id = 0;
    /// Cell class of a named cell style: 0 none, 1 label, 2 data.
    int m_cellClass = 0;
    /// Value flags (merge flags): 0x8000 merge all, 0x10000 flow bottom to top.
    int m_valueFlags = 0;
    KtString m_name;
    /// Slots for the margin codes 1, 2, 4, 8, 16, 32.
    double m_margins[kMarginCount];
    /// Margins-present flag: 1 once a margin was set; filed as 16 bits.
    int m_marginOverride = 0;
    /// Kind word (cell style type): 1 by default, 2 row, 3 column, 5 in table styles.
    int m_kind = 1;
    /// Override word: KtDb::CellProperty bits this record overrides.
    int m_overrideFlags = 0;
    /// Content layout (KtDb::CellContentLayout); 1 is flow.
    int m_contentLayout = 1;
};
