#pragma once

// Not public: the implementation of table styles.

#include "KtArray.h"
#include "KtDbCellStyle.h"
#include "KtDbImpObject.h"
#include "KtDbTableStyle.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

#include <cstdint>
#include <set>
#include <string>

using KtDbCellStyleArray = KtArray<KtDbCellStyle, KtArrayObjectCopyReallocator<KtDbCellStyle>>;

/// The data of a table style: the legacy row values, the list of cell styles (slot 0 "_DATA",
/// 1 "_TITLE", 2 "_HEADER", then custom ones) and the table cell style "Table".
class PVDATABASE_EXPORT KtDbTableStyleImp : public KtDbImpObject
{
public:
    explicit KtDbTableStyleImp(KtDbObject *facade);
    ~KtDbTableStyleImp() override;

    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                  KtDbIdMapping &idMap, bool isPrimary) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// Derives the margins, spacing, backgrounds and title merging of the cell styles from the
    /// legacy fields of a file that carried no round-trip data for them.
    void correctDefaultValue(int fileType, KtDb::KtDbDwgVersion version);
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    // The style's own operations, in the order of the facade.
    virtual Tavo::ErrorStatus getName(wchar_t *&name) const;
    virtual Tavo::ErrorStatus setName(const wchar_t *name);
    virtual const wchar_t *description() const;
    virtual Tavo::ErrorStatus setDescription(const wchar_t *description);
    virtual std::uint32_t bitFlags() const;
    virtual Tavo::ErrorStatus setBitFlags(std::uint32_t flags);
    virtual KtDb::FlowDirection flowDirection() const;
    virtual Tavo::ErrorStatus setFlowDirection(KtDb::FlowDirection direction);
    virtual double horzCellMargin() const;
    virtual Tavo::ErrorStatus setHorzCellMargin(double margin);
    virtual double vertCellMargin() const;
    virtual Tavo::ErrorStatus setVertCellMargin(double margin);
    virtual bool isTitleSuppressed() const;
    virtual Tavo::ErrorStatus suppressTitleRow(bool suppress);
    virtual bool isHeaderSuppressed() const;
    virtual Tavo::ErrorStatus suppressHeaderRow(bool suppress);
    virtual KtDbObjectId textStyle(int rowType) const;
    virtual Tavo::ErrorStatus setTextStyle(const KtDbObjectId &id, int rowTypes);
    virtual double textHeight(int rowType) const;
    virtual Tavo::ErrorStatus setTextHeight(double height, int rowTypes);
    virtual KtDb::CellAlignment alignment(int rowType) const;
    virtual Tavo::ErrorStatus setAlignment(KtDb::CellAlignment alignment, int rowTypes);
    virtual KtCmColor color(int rowType) const;
    virtual Tavo::ErrorStatus setColor(const KtCmColor &color, int rowTypes);
    virtual KtCmColor backgroundColor(int rowType) const;
    virtual Tavo::ErrorStatus setBackgroundColor(const KtCmColor &color, int rowTypes);
    virtual bool isBackgroundColorNone(int rowType) const;
    virtual Tavo::ErrorStatus setBackgroundColorNone(bool none, int rowTypes);
    virtual Tavo::ErrorStatus getDataType(int &dataType, int &unitType) const;
    virtual Tavo::ErrorStatus getDataType(int &dataType, int &unitType, int rowType) const;
    virtual Tavo::ErrorStatus setDataType(int dataType, int unitType);
    virtual Tavo::ErrorStatus setDataType(int dataType, int unitType, int rowTypes);
    virtual const wchar_t *format() const;
    virtual const wchar_t *format(int rowType) const;
    virtual Tavo::ErrorStatus setFormat(const wchar_t *format);
    virtual Tavo::ErrorStatus setFormat(const wchar_t *format, int rowTypes);
    virtual KtDb::LineWeight gridLineWeight(int gridLineType, int rowType) const;
    virtual Tavo::ErrorStatus setGridLineWeight(KtDb::LineWeight lineWeight, int gridLineTypes,
                                                int rowTypes);
    virtual KtCmColor gridColor(int gridLineType, int rowType) const;
    virtual Tavo::ErrorStatus setGridColor(const KtCmColor &color, int gridLineTypes, int rowTypes);
    virtual KtDb::Visibility gridVisibility(int gridLineType, int rowType) const;
    virtual Tavo::ErrorStatus setGridVisibility(KtDb::Visibility visibility, int gridLineTypes,
                                                int rowTypes);
    virtual Tavo::ErrorStatus postTableStyleToDb(KtDbDatabase *db, const wchar_t *name,
                                                 KtDbObjectId &tableStyleId);

    static bool isValidName(const wchar_t *name);

    KtDbObjectId getTemplate();
    Tavo::ErrorStatus getTemplate(KtDbTableTemplate *&tableTemplate, KtDb::OpenMode mode);
    Tavo::ErrorStatus setTemplate(const KtDbObjectId &templateId,
                                  KtDb::MergeCellStyleOption option);
    Tavo::ErrorStatus setTemplate(KtDbTableTemplate *tableTemplate,
                                  KtDb::MergeCellStyleOption option, KtDbObjectId &templateId);
    KtDbObjectId removeTemplate();

    // Cell styles by name (see KtDbTableStyle).
    KtDbObjectId textStyle(const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setTextStyle(const KtDbObjectId &id, const wchar_t *cellStyle);
    double textHeight(const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setTextHeight(double height, const wchar_t *cellStyle);
    KtDb::CellAlignment alignment(const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setAlignment(KtDb::CellAlignment alignment, const wchar_t *cellStyle);
    KtCmColor color(const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setColor(const KtCmColor &color, const wchar_t *cellStyle);
    KtCmColor backgroundColor(const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setBackgroundColor(const KtCmColor &color, const wchar_t *cellStyle);
    Tavo::ErrorStatus getDataType(int &dataType, int &unitType, const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setDataType(int dataType, int unitType, const wchar_t *cellStyle);
    KtString format(const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setFormat(const wchar_t *format, const wchar_t *cellStyle);
    int cellClass(const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setCellClass(int cellClass, const wchar_t *cellStyle);
    double rotation(const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setRotation(double rotation, const wchar_t *cellStyle);
    bool isMergeAllEnabled(const wchar_t *cellStyle) const;
    Tavo::ErrorStatus enableMergeAll(bool enable, const wchar_t *cellStyle);
    double margin(KtDb::CellMargin margin, const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setMargin(int margins, double value, const wchar_t *cellStyle);
    KtDb::LineWeight gridLineWeight(int gridLineType, const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setGridLineWeight(KtDb::LineWeight lineWeight, int gridLineTypes,
                                        const wchar_t *cellStyle);
    KtCmColor gridColor(int gridLineType, const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setGridColor(const KtCmColor &color, int gridLineTypes,
                                   const wchar_t *cellStyle);
    KtDb::Visibility gridVisibility(int gridLineType, const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setGridVisibility(KtDb::Visibility visibility, int gridLineTypes,
                                        const wchar_t *cellStyle);
    double gridDoubleLineSpacing(int gridLineType, const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setGridDoubleLineSpacing(double spacing, int gridLineTypes,
                                               const wchar_t *cellStyle);
    KtDb::GridLineStyle gridLineStyle(int gridLineType, const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setGridLineStyle(KtDb::GridLineStyle style, int gridLineTypes,
                                       const wchar_t *cellStyle);
    KtDbObjectId gridLinetype(int gridLineType, const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setGridLinetype(const KtDbObjectId &linetype, int gridLineTypes,
                                      const wchar_t *cellStyle);
    Tavo::ErrorStatus getGridProperty(KtGridProperty &property, int gridLineType,
                                      const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setGridProperty(const KtGridProperty &property, int gridLineTypes,
                                      const wchar_t *cellStyle);

    // Cell style management.
    int numCellStyles() const;
    int getCellStyles(KtArray<KtString> &names) const;
    /// The name of the list's cell style with that id, owned by the style: the same pointer for
    /// the same name as long as the style lives; null when none.
    const wchar_t *cellStyleName(int id) const;
    /// The id of the list's cell style with that name; 0 when none.
    int cellStyleId(const KtString &name) const;
    /// One more than the largest id in the list, at least 101.
    int getNewCellStyleID() const;
    const wchar_t *createCellStyle();
    Tavo::ErrorStatus createCellStyle(const wchar_t *name);
    Tavo::ErrorStatus createCellStyle(const wchar_t *name, const wchar_t *fromCellStyle);
    Tavo::ErrorStatus renameCellStyle(const wchar_t *oldName, const wchar_t *newName);
    Tavo::ErrorStatus deleteCellStyle(const wchar_t *name);
    Tavo::ErrorStatus copyCellStyle(const wchar_t *source, const wchar_t *target);
    Tavo::ErrorStatus copyCellStyle(const KtDbTableStyleImp *other, const wchar_t *source,
                                    const wchar_t *target);
    Tavo::ErrorStatus getUniqueCellStyleName(const wchar_t *baseName, KtString &name) const;
    bool isCellStyleInUse(const wchar_t *name) const;

    /// The slot 0..5 of a grid line type bit; -1 for any other value.
    static int gridLineIndex(int gridLineType);
    /// The slot 0..5 of a margin code; -1 for any other value.
    static int cellMarginIndex(int margin);
    /// True for a grid line mask that names a bit past the six grid lines, or is negative.
    static bool isBadGridMask(int gridLineTypes);

    /// Applies set to every grid line slot of cell (none when null) that the mask names,
    /// marking it present.
    template <class Set> static void forGridLines(KtDbCellStyle *cell, int gridLineTypes, Set set)
    {
        if (!cell)
            return;
        for (int slot = 0; slot < KtDbCellStyle::kGridLineCount; ++slot) {
            if (gridLineTypes & (1 << slot)) {
                set(cell->m_gridLines[slot]);
                cell->m_gridLines[slot].m_hasData = 1;
            }
        }
    }

    /// The fixed height of the cell's text style, or the stored one when the style has none (or
    /// does not open as a text style).
    static double effectiveTextHeight(const KtDbCellStyle &cell);
    /// A color of that method only.
    static KtCmColor colorOf(KtCmEntityColor::ColorMethod method);
    /// The list index of the cell style with that name (case-sensitive) or id; -1 when none.
    int findStyle(const wchar_t *name) const;
    int findStyleById(int id) const;
    /// The cell style selected by name: null for a null name, the table cell style for the
    /// empty text or "Table", else the first of the list with that name; null when none.
    KtDbCellStyle *getCellStyle(const wchar_t *name);
    const KtDbCellStyle *getCellStyle(const wchar_t *name) const;
    /// The standard cell style of one row type; null when the list lacks it.
    KtDbCellStyle *rowCellStyle(int rowType);
    const KtDbCellStyle *rowCellStyle(int rowType) const;

    /// The list itself, for the filing of the style and its round trip.
    KtDbCellStyleArray &cellStyles() { return m_cellStyles; }

    const KtDbCellStyleArray &cellStyles() const { return m_cellStyles; }

    KtDbCellStyle &tableCellStyle() { return m_tableCellStyle; }

    const KtDbCellStyle &tableCellStyle() const { return m_tableCellStyle; }

    /// A cell style as a table style makes it: type 5, data flags 1, string data, all grid
    /// lines present.
    static KtDbCellStyle makeStyleCell(const wchar_t *name, int id, int cellClass,
                                       double textHeight, int alignment, int mergeFlags);

private:
    /// Adds a fresh cell style of that name to the list; its list index.
    int appendNewCellStyle(const wchar_t *name);
    /// A copy of the name that the style keeps as long as it lives.
    const wchar_t *heldName(const KtString &name) const;

    KtString m_description;
    std::uint32_t m_flowWord = 0;
    std::uint16_t m_bitFlags = 0;
    double m_horzCellMargin = 0.06;
    double m_vertCellMargin = 0.06;
    bool m_titleSuppressed = false;
    bool m_headerSuppressed = false;
    KtDbCellStyleArray m_cellStyles;
    KtDbCellStyle m_tableCellStyle;
    std::uint8_t m_headByte = 0;
    std::int32_t m_tableFlags = 8;
    std::int32_t m_cellStyleCounter = 101;
    KtDbObjectId m_template;
    // A cell style map the extension dictionary held before a save put its own in the place;
    // it comes back when the save is taken back.
    KtDbObjectId m_saveKeptMap;
    // The save made the extension dictionary: taking it back lets the dictionary go.
    bool m_saveMadeDictionary = false;
    // Names handed out as pointers: the list moves its records as it grows and shrinks, so
    // callers get these stable copies (set nodes never move), one per distinct name.
    mutable std::set<std::wstring> m_heldNames;
};

/// The name of a text style record, empty when it does not open; the table styles and the
/// tables file their text styles by it.
KtString tableStyleTextStyleName(const KtDbObjectId &id);
/// The text style of that name in db, null when it is missing or a shape file.
KtDbObjectId tableStyleFindTextStyle(KtDbDatabase *db, const wchar_t *name);
