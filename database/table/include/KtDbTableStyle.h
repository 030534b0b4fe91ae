#pragma once

// The table style: the named look of tables, kept in the dictionary "ACAD_TABLESTYLE".

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDbCellStyle.h"
#include "KtDbObject.h"
#include "KtString.h"

#include <cstdint>

class KtDbDatabase;
class KtDbSystemInternals;
class KtDbTableStyleImp;
class KtDbTableTemplate;

namespace KtDb {

/// How a template's cell styles join a table style.
enum MergeCellStyleOption : int {
    kMergeCellStyleNone = 0,
    kMergeCellStyleCopyDuplicates = 1,
    kMergeCellStyleOverwriteDuplicates = 2,
    kMergeCellStyleConvertDuplicatesToOverrides = 4,
    kMergeCellStyleIgnoreNewStyles = 8,
};

} // namespace KtDb

/// A table style: the three standard cell styles "_DATA", "_TITLE" and "_HEADER", the table
/// cell style "Table" and any custom cell styles, read through row types (the older interface)
/// or cell style names. Getters need the style open for read, setters open for write. A name
/// argument selects nothing when null, the table cell style when empty or "Table" (except for
/// the text style operations), else the first cell style of that name (case-sensitive).
class PVDATABASE_EXPORT KtDbTableStyle : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbTableStyle)
public:
    // The row types of the older interface, kept under the class for its callers.
    static constexpr KtDb::RowType kDataRow = KtDb::kDataRow;
    static constexpr KtDb::RowType kTitleRow = KtDb::kTitleRow;
    static constexpr KtDb::RowType kHeaderRow = KtDb::kHeaderRow;

    /// Binds a new implementation with the three standard cell styles and the table cell style.
    KtDbTableStyle();
    /// Constructs the base only, for the object model's own use.
    explicit KtDbTableStyle(KtDbSystemInternals *);
    ~KtDbTableStyle() override;

    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

    /// The key under which the owning dictionary holds the style, as a new text the caller frees
    /// with ktutDelBuffer. Throws eOwnerNotSet without owner and eInvalidOwnerObject when the
    /// owner does not open as a dictionary.
    virtual Tavo::ErrorStatus getName(wchar_t *&name) const;
    /// Renames the dictionary entry. eInvalidInput for a null, empty, too long or forbidden name
    /// and for a name the dictionary has already; eOwnerNotSet, eInvalidOwnerObject.
    virtual Tavo::ErrorStatus setName(const wchar_t *name);
    virtual const wchar_t *description() const;
    /// eInvalidInput for a null text and for one of 256 characters or more.
    virtual Tavo::ErrorStatus setDescription(const wchar_t *description);
    virtual std::uint32_t bitFlags() const;
    /// eInvalidInput above 15.
    virtual Tavo::ErrorStatus setBitFlags(std::uint32_t flags);
    virtual KtDb::FlowDirection flowDirection() const;
    /// eInvalidInput above 1.
    virtual Tavo::ErrorStatus setFlowDirection(KtDb::FlowDirection direction);
    virtual double horzCellMargin() const;
    /// Also the table cell style's left margin.
    virtual Tavo::ErrorStatus setHorzCellMargin(double margin);
    virtual double vertCellMargin() const;
    /// Also the table cell style's top margin.
    virtual Tavo::ErrorStatus setVertCellMargin(double margin);
    virtual bool isTitleSuppressed() const;
    virtual Tavo::ErrorStatus suppressTitleRow(bool suppress);
    virtual bool isHeaderSuppressed() const;
    virtual Tavo::ErrorStatus suppressHeaderRow(bool suppress);

    // Row types: the standard cell style of the row. Setters take a row mask (1 data, 2 title,
    // 4 header) and refuse one above 7 with eInvalidInput; mask 0 changes nothing.
    virtual KtDbObjectId textStyle(int rowType = KtDb::kDataRow) const;
    /// eInvalidInput also for a null or invalid id.
    virtual Tavo::ErrorStatus setTextStyle(const KtDbObjectId &id, int rowTypes = 7);
    /// The fixed height of the row's text style when it has one, else the stored height.
    virtual double textHeight(int rowType = KtDb::kDataRow) const;
    /// eInvalidInput also for a height of 0 or less.
    virtual Tavo::ErrorStatus setTextHeight(double height, int rowTypes = 7);
    virtual KtDb::CellAlignment alignment(int rowType = KtDb::kDataRow) const;
    /// eInvalidInput also above 9.
    virtual Tavo::ErrorStatus setAlignment(KtDb::CellAlignment alignment, int rowTypes = 7);
    virtual KtCmColor color(int rowType = KtDb::kDataRow) const;
    virtual Tavo::ErrorStatus setColor(const KtCmColor &color, int rowTypes = 7);
    virtual KtCmColor backgroundColor(int rowType = KtDb::kDataRow) const;
    /// Also turns the background on.
    virtual Tavo::ErrorStatus setBackgroundColor(const KtCmColor &color, int rowTypes = 7);
    virtual bool isBackgroundColorNone(int rowType = KtDb::kDataRow) const;
    virtual Tavo::ErrorStatus setBackgroundColorNone(bool none, int rowTypes = 7);
    /// The data row's data and unit type (KtValue numbers).
    virtual Tavo::ErrorStatus getDataType(int &dataType, int &unitType) const;
    /// eInvalidInput for a row type without its cell style.
    virtual Tavo::ErrorStatus getDataType(int &dataType, int &unitType, int rowType) const;
    /// All three rows.
    virtual Tavo::ErrorStatus setDataType(int dataType, int unitType);
    virtual Tavo::ErrorStatus setDataType(int dataType, int unitType, int rowTypes);
    /// The data row's format.
    virtual const wchar_t *format() const;
    /// Null for a row type without its cell style.
    virtual const wchar_t *format(int rowType) const;
    /// All three rows.
    virtual Tavo::ErrorStatus setFormat(const wchar_t *format);
    virtual Tavo::ErrorStatus setFormat(const wchar_t *format, int rowTypes);
    /// -3 for a grid type that is not one of the six.
    virtual KtDb::LineWeight gridLineWeight(int gridLineType, int rowType = KtDb::kDataRow) const;
    /// eInvalidInput also for a grid mask of 64 or more.
    virtual Tavo::ErrorStatus setGridLineWeight(KtDb::LineWeight lineWeight, int gridLineTypes,
                                                int rowTypes);
    virtual KtCmColor gridColor(int gridLineType, int rowType = KtDb::kDataRow) const;
    virtual Tavo::ErrorStatus setGridColor(const KtCmColor &color, int gridLineTypes, int rowTypes);
    virtual KtDb::Visibility gridVisibility(int gridLineType, int rowType = KtDb::kDataRow) const;
    /// Applies to the first row of the mask only (data, title, header); eInvalidInput also for
    /// a mask naming no row.
    virtual Tavo::ErrorStatus setGridVisibility(KtDb::Visibility visibility, int gridLineTypes,
                                                int rowTypes);
    /// Adds the style to db's table-style dictionary under name. eAlreadyInDb, eInvalidInput,
    /// eDuplicateKey, or the status of opening the dictionary or of the store.
    virtual Tavo::ErrorStatus postTableStyleToDb(KtDbDatabase *db, const wchar_t *name,
                                                 KtDbObjectId &tableStyleId);

    /// At most 254 characters and none of < > / \ " : ; * + ? | , (an empty name passes).
    static bool isValidName(const wchar_t *name);

    // Templates are not kept: these change nothing.
    KtDbObjectId getTemplate();
    /// eOk with a null template.
    Tavo::ErrorStatus getTemplate(KtDbTableTemplate *&tableTemplate, KtDb::OpenMode mode);
    Tavo::ErrorStatus setTemplate(const KtDbObjectId &templateId,
                                  KtDb::MergeCellStyleOption option);
    Tavo::ErrorStatus setTemplate(KtDbTableTemplate *tableTemplate,
                                  KtDb::MergeCellStyleOption option, KtDbObjectId &templateId);
    KtDbObjectId removeTemplate();

    // Cell styles by name.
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
    /// One margin code; 0.0 for anything else.
    double margin(KtDb::CellMargin margin, const wchar_t *cellStyle) const;
    /// Every slot the margin bits name; marks the margins as set.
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
    /// Throws the status eInvalidInput for a grid mask of 64 or more.
    Tavo::ErrorStatus setGridLineStyle(KtDb::GridLineStyle style, int gridLineTypes,
                                       const wchar_t *cellStyle);
    KtDbObjectId gridLinetype(int gridLineType, const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setGridLinetype(const KtDbObjectId &linetype, int gridLineTypes,
                                      const wchar_t *cellStyle);
    /// Copies the masked members of the grid line of that type; eInvalidInput when none.
    Tavo::ErrorStatus getGridProperty(KtGridProperty &property, int gridLineType,
                                      const wchar_t *cellStyle) const;
    Tavo::ErrorStatus setGridProperty(const KtGridProperty &property, int gridLineTypes,
                                      const wchar_t *cellStyle);

    // Cell style management; the table cell style is not part of the list.
    int numCellStyles() const;
    /// Appends the names in list order; the number of cell styles.
    int getCellStyles(KtArray<KtString> &names) const;
    /// Empty when no cell style of the list has the id.
    KtString cellStyleName(int id) const;
    /// 0 when no cell style of the list has the name.
    int cellStyleId(const wchar_t *name) const;
    /// A new cell style "Cell Style" or "Cell Style (N)"; its name, valid until the list changes.
    const wchar_t *createCellStyle();
    /// eInvalidInput when the name is taken.
    Tavo::ErrorStatus createCellStyle(const wchar_t *name);
    /// A copy of the source under name; eInvalidInput when the name is taken, eOk with nothing
    /// made when there is no source.
    Tavo::ErrorStatus createCellStyle(const wchar_t *name, const wchar_t *fromCellStyle);
    /// eInvalidInput when the new name is taken, the old one missing or a standard one.
    Tavo::ErrorStatus renameCellStyle(const wchar_t *oldName, const wchar_t *newName);
    /// eInvalidInput when missing or a standard one.
    Tavo::ErrorStatus deleteCellStyle(const wchar_t *name);
    /// eInvalidInput when the source is missing.
    Tavo::ErrorStatus copyCellStyle(const wchar_t *source, const wchar_t *target);
    /// eInvalidInput for a null style; eOk with nothing done when it lacks the source.
    Tavo::ErrorStatus copyCellStyle(const KtDbTableStyle *other, const wchar_t *source,
                                    const wchar_t *target);
    Tavo::ErrorStatus getUniqueCellStyleName(const wchar_t *baseName, KtString &name) const;
    /// Always false.
    bool isCellStyleInUse(const wchar_t *name) const;

private:
    KtDbTableStyleImp *imp() const;
};
