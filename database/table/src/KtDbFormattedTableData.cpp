// Formatted table data: registration, the facade, and the cell formats, merges, inherited
// insertion and field ids of the implementation.

#include "KtDbFormattedTableData.h"

#include "KtDbField.h"
#include "KtDbFormattedTableDataImp.h"
#include "KtDbFunctions.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableStyle.h"

#include <algorithm>

namespace {

// Adapts makeKtDbFormattedTableData to the factory signature handed to the class registration
// below, which deals in KtRxObject pointers.
KtRxObject *makeFormattedTableDataObject()
{
    return makeKtDbFormattedTableData();
}

} // namespace

// Ties the class to its parent KtDbLinkedTableData for run-time typing and hands over the factory
// that creates an empty instance. The names registered are the AcDb ones, not the C++ class names,
// so renaming the C++ class must leave these strings alone.
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbFormattedTableData, KtDbLinkedTableData,
                                L"AcDbFormattedTableData", L"AcDbLinkedTableData", 27, 25, 1152,
                                makeFormattedTableDataObject, L"", L"")

KtDbFormattedTableData *makeKtDbFormattedTableData()
{
    // The object comes from plain new and is attached to nothing here, so the caller owns it.
    return new KtDbFormattedTableData;
}

// ---- the object ------------------------------------------------------------------------------

KtDbFormattedTableData::KtDbFormattedTableData()
    : KtDbLinkedTableData(static_cast<KtDbSystemInternals *>(nullptr))
{
    // Attaches the implementation that each forwarding method reaches through imp(). It has to be
    // a KtDbFormattedTableDataImp or a class derived from it, because imp() casts without
    // checking. The implementation gets this pointer as its facade.
    KtDbSystemInternals::setImpObject(this, new KtDbFormattedTableDataImp(this));
}

// Unlike the default constructor, this one attaches no implementation of its own and only hands
// the token to the base. Code that builds an object this way has to see that a
// KtDbFormattedTableDataImp is in place before a forwarding method is called.
KtDbFormattedTableData::KtDbFormattedTableData(KtDbSystemInternals *token)
    : KtDbLinkedTableData(token)
{}

KtDbFormattedTableData::~KtDbFormattedTableData() = default;

// The cast is static, so a wrong implementation type would not be noticed here. The const_cast is
// there only to fetch the pointer. Since the result is not const, the compiler will not stop a
// const facade method from calling a changing method of the implementation.
KtDbFormattedTableDataImp *KtDbFormattedTableData::imp() const
{
    return static_cast<KtDbFormattedTableDataImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbFormattedTableData *>(this)));
}

// This and the other facade methods pass their arguments on unchanged and return the
// implementation's result. Range checks, locked cells and the write notification are dealt with
// there, so a check added here would miss callers that go straight to the implementation.
int KtDbFormattedTableData::insertRowAndInherit(int index, int inheritFrom, int count)
{
    return imp()->insertRowAndInherit(index, inheritFrom, count);
}

int KtDbFormattedTableData::insertColumnAndInherit(int index, int inheritFrom, int count)
{
    return imp()->insertColumnAndInherit(index, inheritFrom, count);
}

// Acts on the first content of the cell. The overload below takes an explicit content index.
Tavo::ErrorStatus KtDbFormattedTableData::setFieldId(int row, int col, const KtDbObjectId &fieldId,
                                                     KtDb::CellOption option)
{
    return imp()->setFieldId(row, col, fieldId, option);
}

Tavo::ErrorStatus KtDbFormattedTableData::setFieldId(int row, int col, int index,
                                                     const KtDbObjectId &fieldId,
                                                     KtDb::CellOption option)
{
    return imp()->setFieldId(row, col, index, fieldId, option);
}

Tavo::ErrorStatus KtDbFormattedTableData::merge(const KtCellRange &range)
{
    return imp()->merge(range);
}

// Reports eInvalidInput when the table holds no merged range at all.
Tavo::ErrorStatus KtDbFormattedTableData::unmerge(const KtCellRange &range)
{
    return imp()->unmerge(range);
}

bool KtDbFormattedTableData::isMerged(int row, int col) const
{
    return imp()->isMerged(row, col);
}

KtCellRange KtDbFormattedTableData::getMergeRange(int row, int col) const
{
    return imp()->getMergeRange(row, col);
}

// False both for a locked cell and for a position that has no cell.
bool KtDbFormattedTableData::isFormatEditable(int row, int col) const
{
    return imp()->isFormatEditable(row, col);
}

// For formats with two overloads, the one without an index works on content 0 of the cell, while
// the other names a content.
double KtDbFormattedTableData::rotation(int row, int col) const
{
    return imp()->rotation(row, col);
}

double KtDbFormattedTableData::rotation(int row, int col, int index) const
{
    return imp()->rotation(row, col, index);
}

Tavo::ErrorStatus KtDbFormattedTableData::setRotation(int row, int col, double rotation)
{
    return imp()->setRotation(row, col, rotation);
}

Tavo::ErrorStatus KtDbFormattedTableData::setRotation(int row, int col, int index, double rotation)
{
    return imp()->setRotation(row, col, index, rotation);
}

// Throws a wide string instead of returning a value when the position has no record; see the
// implementation.
double KtDbFormattedTableData::scale(int row, int col) const
{
    return imp()->scale(row, col);
}

double KtDbFormattedTableData::scale(int row, int col, int index) const
{
    return imp()->scale(row, col, index);
}

Tavo::ErrorStatus KtDbFormattedTableData::setScale(int row, int col, double scale)
{
    return imp()->setScale(row, col, scale);
}

Tavo::ErrorStatus KtDbFormattedTableData::setScale(int row, int col, int index, double scale)
{
    return imp()->setScale(row, col, index, scale);
}

bool KtDbFormattedTableData::isAutoScale(int row, int col) const
{
    return imp()->isAutoScale(row, col);
}

bool KtDbFormattedTableData::isAutoScale(int row, int col, int index) const
{
    return imp()->isAutoScale(row, col, index);
}

// The flag comes last in both overloads, so a call with three arguments addresses the cell and one
// with four addresses a content.
Tavo::ErrorStatus KtDbFormattedTableData::setAutoScale(int row, int col, bool autoScale)
{
    return imp()->setAutoScale(row, col, autoScale);
}

Tavo::ErrorStatus KtDbFormattedTableData::setAutoScale(int row, int col, int index, bool autoScale)
{
    return imp()->setAutoScale(row, col, index, autoScale);
}

KtDb::CellAlignment KtDbFormattedTableData::alignment(int row, int col) const
{
    return imp()->alignment(row, col);
}

Tavo::ErrorStatus KtDbFormattedTableData::setAlignment(int row, int col,
                                                       KtDb::CellAlignment alignment)
{
    return imp()->setAlignment(row, col, alignment);
}

KtCmColor KtDbFormattedTableData::contentColor(int row, int col) const
{
    return imp()->contentColor(row, col);
}

KtCmColor KtDbFormattedTableData::contentColor(int row, int col, int index) const
{
    return imp()->contentColor(row, col, index);
}

Tavo::ErrorStatus KtDbFormattedTableData::setContentColor(int row, int col, const KtCmColor &color)
{
    return imp()->setContentColor(row, col, color);
}

Tavo::ErrorStatus KtDbFormattedTableData::setContentColor(int row, int col, int index,
                                                          const KtCmColor &color)
{
    return imp()->setContentColor(row, col, index, color);
}

KtDbObjectId KtDbFormattedTableData::textStyle(int row, int col) const
{
    return imp()->textStyle(row, col);
}

KtDbObjectId KtDbFormattedTableData::textStyle(int row, int col, int index) const
{
    return imp()->textStyle(row, col, index);
}

Tavo::ErrorStatus KtDbFormattedTableData::setTextStyle(int row, int col, const KtDbObjectId &id)
{
    return imp()->setTextStyle(row, col, id);
}

Tavo::ErrorStatus KtDbFormattedTableData::setTextStyle(int row, int col, int index,
                                                       const KtDbObjectId &id)
{
    return imp()->setTextStyle(row, col, index, id);
}

double KtDbFormattedTableData::textHeight(int row, int col) const
{
    return imp()->textHeight(row, col);
}

double KtDbFormattedTableData::textHeight(int row, int col, int index) const
{
    return imp()->textHeight(row, col, index);
}

// Heights that are not greater than zero are refused with eInvalidInput.
Tavo::ErrorStatus KtDbFormattedTableData::setTextHeight(int row, int col, double height)
{
    return imp()->setTextHeight(row, col, height);
}

Tavo::ErrorStatus KtDbFormattedTableData::setTextHeight(int row, int col, int index, double height)
{
    return imp()->setTextHeight(row, col, index, height);
}

KtCmColor KtDbFormattedTableData::backgroundColor(int row, int col) const
{
    return imp()->backgroundColor(row, col);
}

// Passing a color whose method is kNone removes the fill and the override instead of setting one.
Tavo::ErrorStatus KtDbFormattedTableData::setBackgroundColor(int row, int col,
                                                             const KtCmColor &color)
{
    return imp()->setBackgroundColor(row, col, color);
}

KtDb::CellContentLayout KtDbFormattedTableData::contentLayout(int row, int col) const
{
    return imp()->contentLayout(row, col);
}

Tavo::ErrorStatus KtDbFormattedTableData::setContentLayout(int row, int col,
                                                           KtDb::CellContentLayout layout)
{
    return imp()->setContentLayout(row, col, layout);
}

// The direction belongs to the whole table, which is why it takes no row or column.
KtDb::FlowDirection KtDbFormattedTableData::flowDirection() const
{
    return imp()->flowDirection();
}

Tavo::ErrorStatus KtDbFormattedTableData::setFlowDirection(KtDb::FlowDirection direction)
{
    return imp()->setFlowDirection(direction);
}

double KtDbFormattedTableData::margin(int row, int col, KtDb::CellMargin margin) const
{
    return imp()->margin(row, col, margin);
}

// The margins argument is a mask, so one call can give several margins the same value.
Tavo::ErrorStatus KtDbFormattedTableData::setMargin(int row, int col, KtDb::CellMargin margins,
                                                    double value)
{
    return imp()->setMargin(row, col, margins, value);
}

bool KtDbFormattedTableData::isMergeAllEnabled(int row, int col) const
{
    return imp()->isMergeAllEnabled(row, col);
}

Tavo::ErrorStatus KtDbFormattedTableData::enableMergeAll(int row, int col, bool enable)
{
    return imp()->enableMergeAll(row, col, enable);
}

KtDb::GridLineStyle KtDbFormattedTableData::gridLineStyle(int row, int col,
                                                          KtDb::GridLineType type) const
{
    return imp()->gridLineStyle(row, col, type);
}

// The types argument of the grid setters is a mask of edges, while the grid getters ask about one
// edge type.
Tavo::ErrorStatus KtDbFormattedTableData::setGridLineStyle(int row, int col,
                                                           KtDb::GridLineType types,
                                                           KtDb::GridLineStyle style)
{
    return imp()->setGridLineStyle(row, col, types, style);
}

// Throws when the position has no grid line of this type, where the other grid getters return a
// fallback value.
KtDb::LineWeight KtDbFormattedTableData::gridLineWeight(int row, int col,
                                                        KtDb::GridLineType type) const
{
    return imp()->gridLineWeight(row, col, type);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridLineWeight(int row, int col,
                                                            KtDb::GridLineType types,
                                                            KtDb::LineWeight lineWeight)
{
    return imp()->setGridLineWeight(row, col, types, lineWeight);
}

KtDbObjectId KtDbFormattedTableData::gridLinetype(int row, int col, KtDb::GridLineType type) const
{
    return imp()->gridLinetype(row, col, type);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridLinetype(int row, int col,
                                                          KtDb::GridLineType types,
                                                          const KtDbObjectId &linetype)
{
    return imp()->setGridLinetype(row, col, types, linetype);
}

KtCmColor KtDbFormattedTableData::gridColor(int row, int col, KtDb::GridLineType type) const
{
    return imp()->gridColor(row, col, type);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridColor(int row, int col, KtDb::GridLineType types,
                                                       const KtCmColor &color)
{
    return imp()->setGridColor(row, col, types, color);
}

KtDb::Visibility KtDbFormattedTableData::gridVisibility(int row, int col,
                                                        KtDb::GridLineType type) const
{
    return imp()->gridVisibility(row, col, type);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridVisibility(int row, int col,
                                                            KtDb::GridLineType types,
                                                            KtDb::Visibility visibility)
{
    return imp()->setGridVisibility(row, col, types, visibility);
}

double KtDbFormattedTableData::gridDoubleLineSpacing(int row, int col,
                                                     KtDb::GridLineType type) const
{
    return imp()->gridDoubleLineSpacing(row, col, type);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridDoubleLineSpacing(int row, int col,
                                                                   KtDb::GridLineType types,
                                                                   double spacing)
{
    return imp()->setGridDoubleLineSpacing(row, col, types, spacing);
}

Tavo::ErrorStatus KtDbFormattedTableData::getGridProperty(int row, int col, KtDb::GridLineType type,
                                                          KtGridProperty &property) const
{
    return imp()->getGridProperty(row, col, type, property);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridProperty(int row, int col,
                                                          KtDb::GridLineType types,
                                                          const KtGridProperty &property)
{
    return imp()->setGridProperty(row, col, types, property);
}

Tavo::ErrorStatus KtDbFormattedTableData::setGridProperty(const KtCellRange &range,
                                                          KtDb::GridLineType types,
                                                          const KtGridProperty &property)
{
    return imp()->setGridProperty(range, types, property);
}

// The two getOverride overloads differ only in the type of the third argument. A plain int selects
// this one for cell properties, and a KtDb::GridLineType selects the one for grid lines.
KtDb::CellProperty KtDbFormattedTableData::getOverride(int row, int col, int index) const
{
    return imp()->getOverride(row, col, index);
}

KtDb::GridProperty KtDbFormattedTableData::getOverride(int row, int col,
                                                       KtDb::GridLineType type) const
{
    return imp()->getOverride(row, col, type);
}

// Marks properties as overridden without giving them a value. The value already held in the record
// is what takes effect.
Tavo::ErrorStatus KtDbFormattedTableData::setOverride(int row, int col, int index,
                                                      KtDb::CellProperty properties)
{
    return imp()->setOverride(row, col, index, properties);
}

Tavo::ErrorStatus KtDbFormattedTableData::setOverride(int row, int col, KtDb::GridLineType type,
                                                      KtDb::GridProperty properties)
{
    return imp()->setOverride(row, col, type, properties);
}

Tavo::ErrorStatus KtDbFormattedTableData::removeAllOverrides(int row, int col)
{
    return imp()->removeAllOverrides(row, col);
}

Tavo::ErrorStatus KtDbFormattedTableData::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbFormattedTableData::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbFormattedTableData::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbFormattedTableData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

// ---- the implementation ----------------------------------------------------------------------

namespace {

// Either of these bits in a cell's m_state is enough to make isFormatEditable answer false.
constexpr int kFmtdLockedStates = 0x10 | 0x20;
// The same bit serves twice in the table format: in m_valueFlags it holds the direction, and in
// m_overrideFlags it says that the direction departs from the table style.
constexpr int kFmtdFlowBottomToTop = 0x10000;
// Used as a value bit in m_valueFlags and as an override bit in both override masks, in the same
// double role as the flow bit.
constexpr int kFmtdMergeAll = 0x8000;
// Each entry is a single bit, so a mask of edges can be taken apart by testing the entries one
// after another.
constexpr int kFmtdEdgeTypes[] = {1, 2, 4, 8, 16, 32};

// Builds a color that carries nothing but a method such as ByLayer or ByBlock, for use as a
// fallback result.
KtCmColor fmtdColor(KtCmEntityColor::ColorMethod method)
{
    KtCmColor color;
    (void)color.setColorMethod(method);
    return color;
}

// The table style of a formatted table data, open for read for one lookup.
class FmtdStyle
{
public:
    // Opening may yield null, either because the data names no table style or because the open
    // failed. Users must therefore test get() before following it.
    explicit FmtdStyle(const KtDbFormattedTableDataImp &data) : m_style(data.openTableStyle()) {}

    // Closing in the destructor covers each return path of a lookup, so the style does not stay
    // open after an early return. A null style is accepted.
    ~FmtdStyle() { KtDbFormattedTableDataImp::closeTableStyle(m_style); }

    // A copy would hold the same pointer, and the style would then be closed twice.
    FmtdStyle(const FmtdStyle &) = delete;
    FmtdStyle &operator=(const FmtdStyle &) = delete;

    const KtDbTableStyle *get() const { return m_style; }

private:
    // Open for read while this object lives; the pointer must not be kept beyond it.
    KtDbTableStyle *m_style;
};

// The lookup of one property asked by cell position: the record at the address, the cell, the
// row (or the table for a column query), the table, the table style by the cell style name, the
// default.
template <class Value, class Get, class Ask>
Value fmtdResolve(const KtDbFormattedTableDataImp &data, int row, int col, int index, int bit,
                  bool contentFlags, const Value &missing, const Value &byDefault,
                  const Value &styleFailed, Get get, Ask ask)
{
    // For a content index this is the content's format, for index -1 the format of the position
    // itself. With no record, the missing value is returned, which a caller may choose to differ
    // from the default.
    const KtDbCellStyle *record = data.getStyleData(row, col, index);
    if (!record)
        return missing;
    // Content formats may carry their override in m_propertyOverrideFlags alone, as the indexed
    // setters for color, text style and text height leave it. The contentFlags argument makes
    // those count, but just for this first record; the levels above are judged by m_overrideFlags.
    if ((record->m_overrideFlags & bit)
        || (contentFlags && (record->m_propertyOverrideFlags & bit)))
        return get(*record);
    // Reached when the content has no override of its own. Only a real cell has this extra level,
    // since for a row, column or table position the record above already stands for the position.
    if (row != -1 && col != -1) {
        const KtDbCellStyle *cell = data.getStyleData(row, col, -1);
        if (cell && (cell->m_overrideFlags & bit))
            return get(*cell);
    }
    // With a real row this is the row's format. For a column query row is -1, so the same call
    // yields the table's format. A row query skips the step because its own record was tested
    // first.
    if (col != -1) {
        const KtDbCellStyle *level = data.getStyleData(row, -1, -1);
        if (level && (level->m_overrideFlags & bit))
            return get(*level);
    }
    // Skipped for row -1, where the table's format has already been looked at. For cell (2, 3) the
    // full order is content, cell (2, 3), row 2, table, style.
    if (row != -1 && (data.m_tableFormat.m_overrideFlags & bit))
        return get(data.m_tableFormat);
    // Having no table style and having one that cannot be opened are separate outcomes with
    // separate values, so the id is tested before the open.
    if (data.tableStyleId().isNull())
        return byDefault;
    // The style is opened only after all overrides have been ruled out, which spares the open for
    // formatted cells. It must stay open until ask has returned.
    FmtdStyle style(data);
    if (!style.get())
        return styleFailed;
    // The name is kept in a local string so that the pointer given to ask stays valid for the
    // whole call.
    const KtString name = data.cellStyle(row, col);
    return ask(*style.get(), name.kwszPtr());
}

// The grid lookup of one edge type: the position's line, the neighbour's line of the same edge,
// the row's (or table's) line, the table style, the default.
template <class Value, class Get, class Ask>
Value fmtdResolveGrid(const KtDbFormattedTableDataImp &data, int row, int col, int type, int bit,
                      const Value &byDefault, const Value &styleFailed, Get get, Ask ask)
{
    // The line is followed without a test, so callers must first make sure that getGridLine finds
    // one for this position and type. The public getters below do this and pick their own result
    // for the missing case.
    const KtDbTableGridLine *line = data.getGridLine(row, col, type);
    if (line->m_overrideFlags & bit)
        return get(*line);
    // Copies are given to the neighbour lookup so that row and col still hold the asked position
    // for the steps after it.
    int r = row;
    int c = col;
    // An edge between two cells can be described from either side. The position's own line has
    // priority, and the neighbour counts only if it carries the override bit. The const_cast is
    // needed because getAdjoiningLine is not const; the line is only read.
    const KtDbTableGridLine *adjoining =
            const_cast<KtDbFormattedTableDataImp &>(data).getAdjoiningLine(r, c, type);
    if (adjoining && (adjoining->m_overrideFlags & bit))
        return get(*adjoining);
    // For a cell this is the line of its row. For a column query row is -1, which makes it the
    // table's line, as in fmtdResolve.
    const KtDbTableGridLine *level = data.getGridLine(row, -1, type);
    if (level && (level->m_overrideFlags & bit))
        return get(*level);
    // As in fmtdResolve, the answer without a style and the answer for a style that fails to open
    // are given separately. They differ for the double line spacing, with 0.045 and 0.0.
    if (data.tableStyleId().isNull())
        return byDefault;
    FmtdStyle style(data);
    if (!style.get())
        return styleFailed;
    const KtString name = data.cellStyle(row, col);
    return ask(*style.get(), name.kwszPtr());
}

// The slot of the first margin code present in a code; -1 when none is.
int fmtdMarginSlot(int code)
{
    // Slot n belongs to bit 1 << n, and the scan goes upward, so the lowest bit wins when several
    // are set. Code 4 gives slot 2, and code 6 gives slot 1.
    for (int slot = 0; slot < KtDbCellStyle::kMarginCount; ++slot) {
        if (code & (1 << slot))
            return slot;
    }
    return -1;
}

} // namespace

KtDbFormattedTableDataImp::KtDbFormattedTableDataImp(KtDbObject *facade)
    : KtDbLinkedTableDataImp(facade)
{}

KtDbFormattedTableDataImp::~KtDbFormattedTableDataImp() = default;

// Returns the style open for read, or null if there is none to open. Whoever gets a style from
// here must give it back through closeTableStyle; FmtdStyle does this by its lifetime.
KtDbTableStyle *KtDbFormattedTableDataImp::openTableStyle() const
{
    if (m_tableStyleId.isNull())
        return nullptr;
    KtDbObject *object = nullptr;
    // The class descriptor is passed so that an id naming another kind of object is refused by the
    // open instead of being cast below.
    if (ktdbOpenKtDbObject(object, m_tableStyleId, KtDb::kForRead, KtDbTableStyle::desc())
        != Tavo::eOk)
        return nullptr;
    return KtDbTableStyle::cast(object);
}

// Accepts null, so the result of openTableStyle can be passed on untested.
void KtDbFormattedTableDataImp::closeTableStyle(KtDbTableStyle *style)
{
    if (style)
        (void)style->close();
}

// ---- merges, inherited insertion and field ids ----

int KtDbFormattedTableDataImp::insertRowAndInherit(int index, int inheritFrom, int count)
{
    // A count below 1 is refused before the write notification, so such a call leaves the object
    // untouched.
    if (count < 1)
        return -1;
    (void)assertWriteEnabled(true, true);
    // The index that insertRow returns is used from here on, not the one asked for, and it is also
    // the result of this method.
    const int first = insertRow(index, count);
    // In these cases the rows stay inserted but plain, and the call still succeeds. The source row
    // is looked up after the insertion, so inheritFrom counts rows of the grown table.
    if (first < 0 || inheritFrom == -1 || inheritFrom == first || !getRow(inheritFrom))
        return first;
    // Copies first: the rows grow while the new ones are filled.
    const KtDbRowData source = *getRow(inheritFrom);
    for (int i = first; i < first + count; ++i) {
        KtDbRowData *target = getRow(i);
        if (!target)
            continue;
        target->m_height = source.m_height;
        target->m_format = source.m_format;
        target->m_cellStyleId = source.m_cellStyleId;
        // The shorter of the two rows sets the limit, so neither cell array is read past its end
        // if the lengths differ.
        const int cells = std::min(target->m_cells.length(), source.m_cells.length());
        for (int j = 0; j < cells; ++j) {
            const KtDbCellData &from = source.m_cells[j];
            KtDbCellData &cell = target->m_cells[j];
            // One new content is made for each source content, carrying its format but not its
            // value or object. A source cell with two contents thus gives the new cell two
            // contents without values, each keeping its own rotation, color, text style and so on.
            for (const KtDbCellContent &content : from.m_contents) {
                KtDbCellContent added;
                added.m_contentType = KtDb::kCellContentTypeValue;
                // Marks the content as having a format of its own, to go with the format copied in
                // the next step.
                added.m_hasFormat = 1;
                added.m_format = content.m_format;
                cell.m_contents.append(added);
            }
            cell.m_format = from.m_format;
            cell.m_cellStyleId = from.m_cellStyleId;
        }
    }
    // Merges are repeated in a second pass, once all the new rows have their formats.
    const int cols = source.m_cells.length();
    // The loop header has no step because a merged range is skipped as a whole further down.
    for (int j = 0; j < cols;) {
        if (!isMerged(inheritFrom, j)) {
            ++j;
            continue;
        }
        const KtCellRange range = getMergeRange(inheritFrom, j);
        // Only a merge that lies wholly within the source row is repeated; one that spans several
        // rows is not. With columns 1 to 3 merged in the source row, first 5 and count 2, the new
        // ranges are (5, 1, 5, 3) and (6, 1, 6, 3), given as top, left, bottom, right.
        if (range.m_topRow == inheritFrom && range.m_bottomRow == inheritFrom) {
            for (int i = first; i < first + count; ++i)
                KtDbLinkedTableDataImp::merge(
                        KtCellRange(i, range.m_leftColumn, i, range.m_rightColumn));
        }
        // Continues behind the merged range. At column 1 of a merge ending in column 3, the next
        // column is 4. Taking at least j + 1 guarantees progress whatever right column the range
        // reports.
        j = std::max(j + 1, range.m_rightColumn + 1);
    }
    // The result is the first new row even when a new row was skipped on the way.
    return first;
}

// The column counterpart of insertRowAndInherit, with the same return values. Cells are stored by
// row, so it has to visit each row to reach the cells of a column.
int KtDbFormattedTableDataImp::insertColumnAndInherit(int index, int inheritFrom, int count)
{
    if (count < 1)
        return -1;
    (void)assertWriteEnabled(true, true);
    const int first = insertColumn(index, count);
    // As with rows, the columns are already inserted at this point. A missing source, or a source
    // equal to the first new column, just means that nothing is inherited.
    if (first < 0 || inheritFrom == -1 || inheritFrom == first || !getColumnData(inheritFrom))
        return first;
    // A copy, so that the values written to the new columns do not depend on the column storage
    // staying where it is.
    const KtDbColumnData source = *getColumnData(inheritFrom);
    // Read once, since inserting columns and copying formats does not alter the number of rows in
    // this method.
    const int rowCount = rows();
    for (int i = first; i < first + count; ++i) {
        KtDbColumnData *target = getColumnData(i);
        if (!target)
            continue;
        target->m_width = source.m_width;
        target->m_format = source.m_format;
        target->m_cellStyleId = source.m_cellStyleId;
        for (int r = 0; r < rowCount; ++r) {
            const KtDbCellData *found = getCell(r, inheritFrom);
            KtDbCellData *cell = getCell(r, i);
            // A row that lacks either cell is passed over, and the remaining rows are still
            // filled.
            if (!found || !cell)
                continue;
            // The source cell is copied before contents are appended, so the loop does not walk an
            // array that could be affected by the appending.
            const KtDbCellData from = *found;
            for (const KtDbCellContent &content : from.m_contents) {
                KtDbCellContent added;
                added.m_contentType = KtDb::kCellContentTypeValue;
                added.m_hasFormat = 1;
                added.m_format = content.m_format;
                cell->m_contents.append(added);
            }
            cell->m_format = from.m_format;
            cell->m_cellStyleId = from.m_cellStyleId;
        }
    }
    // Walks down the source column and jumps over each merged range, just as the row version walks
    // to the right.
    for (int r = 0; r < rowCount;) {
        if (!isMerged(r, inheritFrom)) {
            ++r;
            continue;
        }
        const KtCellRange range = getMergeRange(r, inheritFrom);
        // Here a merge is repeated if it is exactly one column wide. Rows 2 to 4 merged in the
        // source column become (2, i, 4, i) for each new column i, and wider merges are left out.
        if (range.m_leftColumn == inheritFrom && range.m_rightColumn == inheritFrom) {
            for (int i = first; i < first + count; ++i)
                KtDbLinkedTableDataImp::merge(KtCellRange(range.m_topRow, i, range.m_bottomRow, i));
        }
        // Moves past the bottom of the range, by at least one row, so the loop ends in any case.
        r = std::max(r + 1, range.m_bottomRow + 1);
    }
    return first;
}

// Turns the cell's first content into a field content. The cell must already have a content, as
// none is created here; an empty or absent cell gives eInvalidInput.
Tavo::ErrorStatus KtDbFormattedTableDataImp::setFieldId(int row, int col,
                                                        const KtDbObjectId &fieldId,
                                                        KtDb::CellOption option)
{
    (void)assertWriteEnabled(true, true);
    KtDbCellData *cell = getCell(row, col);
    if (!cell || cell->m_contents.isEmpty())
        return Tavo::eInvalidInput;
    // Only the type and the object id are replaced. The format of the content and any further
    // contents stay as they were.
    KtDbCellContent &content = cell->m_contents[0];
    content.m_contentType = KtDb::kCellContentTypeField;
    content.m_objectId = fieldId;
    // With this option the field takes over the format string of the cell, not that of the
    // content. It needs the field open for write. If the field cannot be opened, its format stays
    // as it is and the call still returns eOk, because the id has been stored by then.
    if (option == KtDb::kInheritCellFormat && !fieldId.isNull()) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, fieldId, KtDb::kForWrite, KtDbField::desc()) == Tavo::eOk) {
            (void)KtDbField::cast(object)->setFormat(cell->m_format.m_format.kwszPtr());
            (void)object->close();
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setFieldId(int, int, int, const KtDbObjectId &,
                                                        KtDb::CellOption)
{
    return Tavo::eNotImplementedYet;
}

// Announces the change and leaves the work to the base class. The base gives no status back here,
// so the result is eOk for whatever range is passed.
Tavo::ErrorStatus KtDbFormattedTableDataImp::merge(const KtCellRange &range)
{
    (void)assertWriteEnabled(true, true);
    KtDbLinkedTableDataImp::merge(range);
    return Tavo::eOk;
}

// The only test made here is that some merged range exists. Whether the given range matches one of
// them does not show in the status.
Tavo::ErrorStatus KtDbFormattedTableDataImp::unmerge(const KtCellRange &range)
{
    (void)assertWriteEnabled(true, true);
    if (m_mergedRanges.isEmpty())
        return Tavo::eInvalidInput;
    KtDbLinkedTableDataImp::unmerge(range);
    return Tavo::eOk;
}

bool KtDbFormattedTableDataImp::isMerged(int row, int col) const
{
    return KtDbLinkedTableDataImp::isMerged(row, col);
}

KtCellRange KtDbFormattedTableDataImp::getMergeRange(int row, int col) const
{
    return KtDbLinkedTableDataImp::getMergeRange(row, col);
}

// ---- cell formats ----

bool KtDbFormattedTableDataImp::isFormatEditable(int row, int col) const
{
    // A position without a cell counts as not editable. For this reason the setters ask only when
    // both row and col are real; a row, column or table position must not be rejected on these
    // grounds.
    const KtDbCellData *cell = getCell(row, col);
    return cell && (cell->m_state & kFmtdLockedStates) == 0;
}

double KtDbFormattedTableDataImp::rotation(int row, int col) const
{
    // Content 0 stands for the cell. If it has no override, the lookup goes on to the cell itself
    // and upward.
    return rotation(row, col, 0);
}

double KtDbFormattedTableDataImp::rotation(int row, int col, int index) const
{
    assertReadEnabled();
    // All three fallbacks are 0.0, so a caller cannot tell an unrotated cell from a position
    // without a record. The flag true lets a bit in m_propertyOverrideFlags count for the first
    // record.
    return fmtdResolve<double>(
            *this, row, col, index, KtDb::kCellPropRotation, true, 0.0, 0.0, 0.0,
            [](const KtDbCellStyle &r) { return r.m_rotation; },
            [](const KtDbTableStyle &s, const wchar_t *name) { return s.rotation(name); });
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setRotation(int row, int col, double rotation)
{
    // Asks with index 0, the same record that the getter tests first, so a value set here is the
    // one found there.
    KtDbCellStyle *record = getStyleData(row, col, 0);
    if (!record)
        return Tavo::eInvalidInput;
    // Both checks come before assertWriteEnabled, so a refused call does not announce a change.
    if (row != -1 && col != -1 && !isFormatEditable(row, col))
        return Tavo::eIsWriteProtected;
    (void)assertWriteEnabled(true, true);
    record->m_rotation = rotation;
    // Without this flag the record would not be filed, and the new rotation would be lost on
    // saving.
    record->m_dataFlags = 1;
    // Both masks are set because readers differ. The cell, row and table steps of fmtdResolve look
    // at m_overrideFlags, while some indexed getters test m_propertyOverrideFlags of the content.
    record->m_overrideFlags |= KtDb::kCellPropRotation;
    record->m_propertyOverrideFlags |= KtDb::kCellPropRotation;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setRotation(int row, int col, int index,
                                                         double rotation)
{
    // Addresses one content of one real cell, so unlike the form without an index it has no row,
    // column or table meaning.
    const KtDbCellData *cell = getCell(row, col);
    if (!cell || index < 0 || index >= cell->m_contents.length())
        return Tavo::eInvalidInput;
    if (!isFormatEditable(row, col))
        return Tavo::eIsWriteProtected;
    (void)assertWriteEnabled(true, true);
    // The cell is fetched again after the write notification, this time for writing; the pointer
    // above served only for the checks.
    KtDbCellStyle &format = getCell(row, col)->m_contents[index].m_format;
    format.m_rotation = rotation;
    format.m_propertyOverrideFlags |= KtDb::kCellPropRotation;
    format.m_overrideFlags |= KtDb::kCellPropRotation;
    return Tavo::eOk;
}

double KtDbFormattedTableDataImp::scale(int row, int col) const
{
    return scale(row, col, 0);
}

double KtDbFormattedTableDataImp::scale(int row, int col, int index) const
{
    assertReadEnabled();
    // Does not go through fmtdResolve because a stored scale of 0.0 has to count as not set, even
    // when its override bit is on.
    const KtDbCellStyle *record = getStyleData(row, col, index);
    // A missing record cannot be expressed by a return value here, so a wide string literal is
    // thrown. A handler has to catch const wchar_t *.
    if (!record)
        throw L"eInvalidInput";
    const int bit = KtDb::kCellPropScale;
    // With the bit set and m_scale 2.5 the answer is 2.5. With the bit set and m_scale 0.0 the
    // search moves on to the cell, and ends at 1.0 if that has nothing either.
    if (((record->m_overrideFlags | record->m_propertyOverrideFlags) & bit)
        && record->m_scale != 0.0)
        return record->m_scale;
    if (row != -1 && col != -1) {
        const KtDbCellStyle *cell = getStyleData(row, col, -1);
        if (cell && (cell->m_overrideFlags & bit) && cell->m_scale != 0.0)
            return cell->m_scale;
    }
    // Rows, the table and the table style are not consulted for the scale.
    return 1.0;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setScale(int, int, double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setScale(int, int, int, double)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbFormattedTableDataImp::isAutoScale(int, int) const
{
    return false;
}

bool KtDbFormattedTableDataImp::isAutoScale(int, int, int) const
{
    return false;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setAutoScale(int, int, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setAutoScale(int, int, int, bool)
{
    return Tavo::eNotImplementedYet;
}

KtDb::CellAlignment KtDbFormattedTableDataImp::alignment(int row, int col) const
{
    assertReadEnabled();
    // Top left is the answer in each of the three fallback cases: no record, no table style, and a
    // style that fails to open.
    return fmtdResolve<KtDb::CellAlignment>(
            *this, row, col, 0, KtDb::kCellPropAlignment, true, KtDb::kTopLeft, KtDb::kTopLeft,
            KtDb::kTopLeft,
            [](const KtDbCellStyle &r) { return static_cast<KtDb::CellAlignment>(r.m_alignment); },
            [](const KtDbTableStyle &s, const wchar_t *name) { return s.alignment(name); });
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setAlignment(int, int, KtDb::CellAlignment)
{
    return Tavo::eNotImplementedYet;
}

KtCmColor KtDbFormattedTableDataImp::contentColor(int row, int col) const
{
    assertReadEnabled();
    // A position without a record answers ByLayer, while a missing or unopenable table style
    // answers ByBlock. Callers may see the difference, so the two should not be folded into one.
    return fmtdResolve<KtCmColor>(
            *this, row, col, 0, KtDb::kCellPropContentColor, true,
            fmtdColor(KtCmEntityColor::kByLayer), fmtdColor(KtCmEntityColor::kByBlock),
            fmtdColor(KtCmEntityColor::kByBlock),
            [](const KtDbCellStyle &r) { return r.m_contentColor; },
            [](const KtDbTableStyle &s, const wchar_t *name) { return s.color(name); });
}

KtCmColor KtDbFormattedTableDataImp::contentColor(int row, int col, int index) const
{
    assertReadEnabled();
    const KtDbCellData *cell = getCell(row, col);
    if (!cell)
        return fmtdColor(KtCmEntityColor::kByLayer);
    // An index that names no content is not an error; the question is answered for the position as
    // a whole.
    if (index < 0 || index >= cell->m_contents.length())
        return contentColor(row, col);
    const int bit = KtDb::kCellPropContentColor;
    const KtDbCellStyle &content = cell->m_contents[index].m_format;
    // The content is judged by m_propertyOverrideFlags alone, which is the mask that the indexed
    // setter fills.
    if (content.m_propertyOverrideFlags & bit)
        return content.m_contentColor;
    // For the cell's own format a bit in either mask is enough.
    if ((cell->m_format.m_overrideFlags | cell->m_format.m_propertyOverrideFlags) & bit)
        return cell->m_format.m_contentColor;
    // With no override on content or cell, the table style answers by the name of the cell's
    // style. If no style opens, the result is ByLayer, not the ByBlock of the overload without an
    // index.
    FmtdStyle style(*this);
    if (style.get())
        return style.get()->color(cellStyle(row, col).kwszPtr());
    return fmtdColor(KtCmEntityColor::kByLayer);
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setContentColor(int row, int col,
                                                             const KtCmColor &color)
{
    // A color equal to the inherited one is not stored; the override is dropped instead. The
    // position then keeps following its row or style when that changes later.
    KtDbCellStyle *record = getStyleData(row, col, 0);
    if (!record)
        return Tavo::eInvalidInput;
    if (row != -1 && col != -1 && !isFormatEditable(row, col))
        return Tavo::eIsWriteProtected;
    (void)assertWriteEnabled(true, true);
    const int bit = KtDb::kCellPropContentColor;
    // Positions with row -1 take the color without a comparison, and their override bits are left
    // as they are.
    if (row == -1) {
        record->m_contentColor = color;
        record->m_dataFlags = 1;
        return Tavo::eOk;
    }
    bool inherited = false;
    // A whole row inherits from the table style, so it is compared with the style's color for the
    // row's cell style. An empty style name, or a style that does not open, leaves inherited false
    // and the color is stored.
    if (col == -1) {
        const KtString name = cellStyle(row, -1);
        if (!name.isEmpty()) {
            FmtdStyle style(*this);
            inherited = style.get() && style.get()->color(name.kwszPtr()) == color;
        }
    } else {
        // A cell is compared with the color that its row resolves to, whether that comes from the
        // row, the table or the style. This must happen before the record is altered.
        inherited = contentColor(row, -1) == color;
    }
    // If row 2 resolves to red and cell (2, 3) is set to red, only the bits are cleared. The old
    // m_contentColor stays in the record, where it has no effect without a bit.
    if (inherited) {
        record->m_overrideFlags &= ~bit;
        record->m_propertyOverrideFlags &= ~bit;
        return Tavo::eOk;
    }
    record->m_contentColor = color;
    record->m_dataFlags = 1;
    record->m_overrideFlags |= bit;
    record->m_propertyOverrideFlags |= bit;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setContentColor(int row, int col, int index,
                                                             const KtCmColor &color)
{
    const KtDbCellData *cell = getCell(row, col);
    if (!cell || index < 0 || index >= cell->m_contents.length())
        return Tavo::eInvalidInput;
    if (!isFormatEditable(row, col))
        return Tavo::eIsWriteProtected;
    (void)assertWriteEnabled(true, true);
    KtDbCellStyle &format = getCell(row, col)->m_contents[index].m_format;
    format.m_contentColor = color;
    // Only the content mask is set here. The indexed getter tests this mask, and fmtdResolve
    // accepts it too because the color lookup passes true for contentFlags.
    format.m_propertyOverrideFlags |= KtDb::kCellPropContentColor;
    return Tavo::eOk;
}

KtDbObjectId KtDbFormattedTableDataImp::textStyle(int row, int col) const
{
    assertReadEnabled();
    // Each fallback is a null id, so callers have to be ready for one.
    return fmtdResolve<KtDbObjectId>(
            *this, row, col, 0, KtDb::kCellPropTextStyle, true, KtDbObjectId(), KtDbObjectId(),
            KtDbObjectId(), [](const KtDbCellStyle &r) { return r.m_textStyle; },
            [](const KtDbTableStyle &s, const wchar_t *name) { return s.textStyle(name); });
}

KtDbObjectId KtDbFormattedTableDataImp::textStyle(int row, int col, int index) const
{
    assertReadEnabled();
    const KtDbCellData *cell = getCell(row, col);
    if (!cell)
        return KtDbObjectId();
    const int bit = KtDb::kCellPropTextStyle;
    // For an index that names no content, the overrides are skipped and the table style is asked
    // directly. The color getter instead answers such an index by its overload without an index.
    if (index >= 0 && index < cell->m_contents.length()) {
        const KtDbCellStyle &content = cell->m_contents[index].m_format;
        if (content.m_propertyOverrideFlags & bit)
            return content.m_textStyle;
        if ((cell->m_format.m_overrideFlags | cell->m_format.m_propertyOverrideFlags) & bit)
            return cell->m_format.m_textStyle;
    }
    FmtdStyle style(*this);
    if (style.get())
        return style.get()->textStyle(cellStyle(row, col).kwszPtr());
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setTextStyle(int row, int col, const KtDbObjectId &id)
{
    // The id is checked before the position, so a null or invalid id gives eInvalidInput even for
    // a locked cell.
    if (id.isNull() || !id.isValid())
        return Tavo::eInvalidInput;
    KtDbCellStyle *record = getStyleData(row, col, 0);
    if (!record)
        return Tavo::eInvalidInput;
    if (row != -1 && col != -1 && !isFormatEditable(row, col))
        return Tavo::eIsWriteProtected;
    (void)assertWriteEnabled(true, true);
    const int bit = KtDb::kCellPropTextStyle;
    // The steps from here on match setContentColor: no comparison for row -1, rows compared with
    // the table style, cells compared with their row.
    if (row == -1) {
        record->m_textStyle = id;
        record->m_dataFlags = 1;
        return Tavo::eOk;
    }
    bool inherited = false;
    if (col == -1) {
        const KtString name = cellStyle(row, -1);
        if (!name.isEmpty()) {
            FmtdStyle style(*this);
            inherited = style.get() && style.get()->textStyle(name.kwszPtr()) == id;
        }
    } else {
        inherited = textStyle(row, -1) == id;
    }
    // Dropping the override rather than storing an equal id lets the position follow later changes
    // of its row or style.
    if (inherited) {
        record->m_overrideFlags &= ~bit;
        record->m_propertyOverrideFlags &= ~bit;
        return Tavo::eOk;
    }
    record->m_textStyle = id;
    record->m_dataFlags = 1;
    record->m_overrideFlags |= bit;
    record->m_propertyOverrideFlags |= bit;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setTextStyle(int row, int col, int index,
                                                          const KtDbObjectId &id)
{
    if (id.isNull() || !id.isValid())
        return Tavo::eInvalidInput;
    const KtDbCellData *cell = getCell(row, col);
    if (!cell)
        return Tavo::eInvalidInput;
    // Index 0 of a cell without contents is allowed and creates the content. Any other index has
    // to exist already, so index 1 on an empty cell gives eInvalidInput.
    const bool appendFirst = index == 0 && cell->m_contents.isEmpty();
    if (!appendFirst && (index < 0 || index >= cell->m_contents.length()))
        return Tavo::eInvalidInput;
    if (!isFormatEditable(row, col))
        return Tavo::eIsWriteProtected;
    (void)assertWriteEnabled(true, true);
    // Done only after the lock check, so a locked cell does not gain a content. The content has to
    // exist before it is indexed below, which is also why the cell is fetched again there.
    if (appendFirst)
        (void)createContent(row, col, -1);
    KtDbCellStyle &format = getCell(row, col)->m_contents[index].m_format;
    format.m_textStyle = id;
    format.m_propertyOverrideFlags |= KtDb::kCellPropTextStyle;
    return Tavo::eOk;
}

double KtDbFormattedTableDataImp::textHeight(int row, int col) const
{
    assertReadEnabled();
    // 0.0 means that the position has no record. A missing table style and one that cannot be
    // opened both give 0.18.
    return fmtdResolve<double>(
            *this, row, col, 0, KtDb::kCellPropTextHeight, true, 0.0, 0.18, 0.18,
            [](const KtDbCellStyle &r) { return r.m_textHeight; },
            [](const KtDbTableStyle &s, const wchar_t *name) { return s.textHeight(name); });
}

double KtDbFormattedTableDataImp::textHeight(int row, int col, int index) const
{
    assertReadEnabled();
    const KtDbCellData *cell = getCell(row, col);
    if (!cell)
        return 0.0;
    if (index < 0 || index >= cell->m_contents.length())
        return textHeight(row, col);
    const int bit = KtDb::kCellPropTextHeight;
    const KtDbCellStyle &content = cell->m_contents[index].m_format;
    if (content.m_propertyOverrideFlags & bit)
        return content.m_textHeight;
    if ((cell->m_format.m_overrideFlags | cell->m_format.m_propertyOverrideFlags) & bit)
        return cell->m_format.m_textHeight;
    // Unlike the indexed color and text style getters, this one also looks at the row before it
    // turns to the table style.
    const KtDbRowData *rowData = getRow(row);
    if (rowData && (rowData->m_format.m_overrideFlags & bit))
        return rowData->m_format.m_textHeight;
    FmtdStyle style(*this);
    if (style.get())
        return style.get()->textHeight(cellStyle(row, col).kwszPtr());
    // The same height that the overload without an index uses when no style can answer.
    return 0.18;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setTextHeight(int row, int col, double height)
{
    // Written as a negated comparison so that NaN is refused as well; a test for height <= 0.0
    // would let it through.
    if (!(height > 0.0))
        return Tavo::eInvalidInput;
    KtDbCellStyle *record = getStyleData(row, col, 0);
    if (!record)
        return Tavo::eInvalidInput;
    if (row != -1 && col != -1 && !isFormatEditable(row, col))
        return Tavo::eIsWriteProtected;
    (void)assertWriteEnabled(true, true);
    // The height is stored as an override even if it equals the inherited one. There is no
    // comparison as in setContentColor, so the position stops following its row or style.
    record->m_textHeight = height;
    record->m_dataFlags = 1;
    record->m_overrideFlags |= KtDb::kCellPropTextHeight;
    record->m_propertyOverrideFlags |= KtDb::kCellPropTextHeight;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setTextHeight(int row, int col, int index,
                                                           double height)
{
    if (!(height > 0.0))
        return Tavo::eInvalidInput;
    const KtDbCellData *cell = getCell(row, col);
    if (!cell || index < 0 || index >= cell->m_contents.length())
        return Tavo::eInvalidInput;
    if (!isFormatEditable(row, col))
        return Tavo::eIsWriteProtected;
    (void)assertWriteEnabled(true, true);
    // Sets just the mask that the indexed getter tests on a content, in the same way as the
    // indexed color setter.
    KtDbCellStyle &format = getCell(row, col)->m_contents[index].m_format;
    format.m_textHeight = height;
    format.m_propertyOverrideFlags |= KtDb::kCellPropTextHeight;
    return Tavo::eOk;
}

KtCmColor KtDbFormattedTableDataImp::backgroundColor(int row, int col) const
{
    assertReadEnabled();
    const KtCmColor byLayer = fmtdColor(KtCmEntityColor::kByLayer);
    // The background belongs to the cell rather than to a content, so contentFlags is false and a
    // bit in m_propertyOverrideFlags alone does not count.
    return fmtdResolve<KtCmColor>(
            *this, row, col, 0, KtDb::kCellPropBackgroundColor, false, byLayer, byLayer, byLayer,
            [](const KtDbCellStyle &r) { return r.m_backgroundColor; },
            [](const KtDbTableStyle &s, const wchar_t *name) { return s.backgroundColor(name); });
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setBackgroundColor(int row, int col,
                                                                const KtCmColor &color)
{
    KtDbCellStyle *record = getStyleData(row, col, -1);
    // A position without a record and a locked cell share one status here, whereas the other
    // setters report eInvalidInput for the missing record.
    if (!record || (row != -1 && col != -1 && !isFormatEditable(row, col)))
        return Tavo::eIsWriteProtected;
    (void)assertWriteEnabled(true, true);
    const int bit = KtDb::kCellPropBackgroundColor;
    record->m_dataFlags = 1;
    record->m_backgroundColor = color;
    // A color of method kNone means no background. The fill goes off and the bits are cleared, so
    // the getter passes this record by and asks the levels above, although the color itself has
    // been stored.
    if (color.colorMethod() == KtCmEntityColor::kNone) {
        record->m_backgroundFill = false;
        record->m_overrideFlags &= ~bit;
        record->m_propertyOverrideFlags &= ~bit;
    } else {
        // The fill switch and the override bits have to change together with the color.
        record->m_backgroundFill = true;
        record->m_overrideFlags |= bit;
        record->m_propertyOverrideFlags |= bit;
    }
    return Tavo::eOk;
}

KtDb::CellContentLayout KtDbFormattedTableDataImp::contentLayout(int row, int col) const
{
    assertReadEnabled();
    // Reads the value of this one record. Neither its override bit nor the row, table or style is
    // consulted, and flow is the answer when there is no record.
    const KtDbCellStyle *record = getStyleData(row, col, -1);
    if (!record)
        return KtDb::kCellContentLayoutFlow;
    return static_cast<KtDb::CellContentLayout>(record->m_contentLayout);
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setContentLayout(int row, int col,
                                                              KtDb::CellContentLayout layout)
{
    KtDbCellStyle *record = getStyleData(row, col, -1);
    if (!record)
        return Tavo::eInvalidInput;
    if (row != -1 && col != -1 && !isFormatEditable(row, col))
        return Tavo::eIsWriteProtected;
    (void)assertWriteEnabled(true, true);
    // Flow counts as the default and therefore clears the override bit; any other layout sets it.
    if (layout == KtDb::kCellContentLayoutFlow)
        record->m_overrideFlags &= ~KtDb::kCellPropContentLayout;
    else
        record->m_overrideFlags |= KtDb::kCellPropContentLayout;
    // Stored in both cases because contentLayout() returns this value without looking at the
    // override bit. Leaving it out for flow would keep the previous layout visible.
    record->m_contentLayout = layout;
    // The record is filed only with its has-data flag set.
    record->m_dataFlags = 1;
    return Tavo::eOk;
}

KtDb::FlowDirection KtDbFormattedTableDataImp::flowDirection() const
{
    assertReadEnabled();
    // Once the table format holds data, its value bit alone decides, and the style is no longer
    // asked. The bit set means bottom to top, clear means top to bottom.
    if (m_tableFormat.m_dataFlags)
        return (m_tableFormat.m_valueFlags & kFmtdFlowBottomToTop) ? KtDb::kBtoT : KtDb::kTtoB;
    FmtdStyle style(*this);
    return style.get() ? style.get()->flowDirection() : KtDb::kTtoB;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setFlowDirection(KtDb::FlowDirection direction)
{
    (void)assertWriteEnabled(true, true);
    // Without a table style there is nothing to compare with, so the direction always counts as an
    // override.
    if (m_tableStyleId.isNull()) {
        m_tableFormat.m_overrideFlags |= kFmtdFlowBottomToTop;
    } else {
        FmtdStyle style(*this);
        // If the style cannot be opened, the override bit keeps its former state, and only the
        // value below changes.
        if (style.get()) {
            // With a top to bottom style, setting kBtoT turns on both the override bit and the
            // value bit, and going back to kTtoB clears both.
            if (style.get()->flowDirection() == direction)
                m_tableFormat.m_overrideFlags &= ~kFmtdFlowBottomToTop;
            else
                m_tableFormat.m_overrideFlags |= kFmtdFlowBottomToTop;
        }
    }
    // The value is written whether or not it overrides the style, because flowDirection() reads
    // this bit as soon as the table format has data.
    if (direction != KtDb::kTtoB)
        m_tableFormat.m_valueFlags |= kFmtdFlowBottomToTop;
    else
        m_tableFormat.m_valueFlags &= ~kFmtdFlowBottomToTop;
    // Besides filing, this flag is what makes flowDirection() use the value bit instead of asking
    // the style.
    m_tableFormat.m_dataFlags = 1;
    return Tavo::eOk;
}

double KtDbFormattedTableDataImp::margin(int row, int col, KtDb::CellMargin margin) const
{
    assertReadEnabled();
    // The same margin is addressed in two ways: by an override bit in m_overrideFlags and by a
    // slot in m_margins. The argument should name one margin, since a slot can stand for only one.
    const int flag = KtDbCellStyle::getMarginFlag(margin);
    const int slot = fmtdMarginSlot(margin);
    const KtDbCellStyle *record = getStyleData(row, col, -1);
    if (!record)
        return 0.0;
    if (record->m_overrideFlags & flag)
        return record->m_margins[slot];
    // The table position has no level above it but the style, which is asked under the fixed name
    // of the table cell style.
    if (row == -1 && col == -1) {
        FmtdStyle style(*this);
        return style.get() ? style.get()->margin(margin, L"Table") : 0.06;
    }
    // The table's override is tried before the row's here, the reverse of the order in
    // fmtdResolve. Moving this lookup onto that template would change results where both levels
    // set the same margin.
    if (m_tableFormat.m_overrideFlags & flag)
        return m_tableFormat.m_margins[slot];
    if (row != -1) {
        const KtDbCellStyle *rowFormat = getStyleData(row, -1, -1);
        if (rowFormat && (rowFormat->m_overrideFlags & flag))
            return rowFormat->m_margins[slot];
    }
    // Opened only when no record overrides the margin. The fallback of 0.06 covers both a missing
    // style and one that fails to open.
    FmtdStyle style(*this);
    return style.get() ? style.get()->margin(margin, cellStyle(row, col).kwszPtr()) : 0.06;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setMargin(int row, int col, KtDb::CellMargin margins,
                                                       double value)
{
    KtDbCellStyle *record = getStyleData(row, col, -1);
    if (!record)
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    // Each bit of the mask writes its own slot and sets its own override bit. A mask of 5 fills
    // slots 0 and 2 and leaves the others with their values and bits.
    for (int slot = 0; slot < KtDbCellStyle::kMarginCount; ++slot) {
        const int code = 1 << slot;
        if (margins & code) {
            record->m_margins[slot] = value;
            record->m_overrideFlags |= KtDbCellStyle::getMarginFlag(code);
        }
    }
    record->m_marginOverride = 1;
    // The record is filed only with its has-data flag set.
    record->m_dataFlags = 1;
    return Tavo::eOk;
}

bool KtDbFormattedTableDataImp::isMergeAllEnabled(int row, int col) const
{
    assertReadEnabled();
    // The same constant is the override bit and the value bit. The first decides which level
    // answers, and the getter function then reads the second at that level.
    return fmtdResolve<bool>(
            *this, row, col, 0, kFmtdMergeAll, true, false, false, false,
            [](const KtDbCellStyle &r) { return (r.m_valueFlags & kFmtdMergeAll) != 0; },
            [](const KtDbTableStyle &s, const wchar_t *name) { return s.isMergeAllEnabled(name); });
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::enableMergeAll(int row, int col, bool enable)
{
    KtDbCellStyle *record = getStyleData(row, col, 0);
    if (!record)
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    record->m_dataFlags = 1;
    if (enable) {
        record->m_valueFlags = kFmtdMergeAll;
        // The value bit would go unnoticed without these, since fmtdResolve looks at a record's
        // value only when an override bit is set.
        record->m_overrideFlags |= kFmtdMergeAll;
        record->m_propertyOverrideFlags |= kFmtdMergeAll;
    } else {
        // The override bits are left alone. A position that was enabled before therefore answers
        // false by itself and does not fall back to its row or table.
        record->m_valueFlags = 0;
    }
    return Tavo::eOk;
}

KtDb::GridLineStyle KtDbFormattedTableDataImp::gridLineStyle(int row, int col,
                                                             KtDb::GridLineType type) const
{
    assertReadEnabled();
    // This test is what allows fmtdResolveGrid to follow the line without a check of its own. The
    // other grid getters begin in the same way.
    if (!getGridLine(row, col, type))
        return KtDb::kGridLineStyleSingle;
    return fmtdResolveGrid<KtDb::GridLineStyle>(
            *this, row, col, type, KtDb::kGridPropLineStyle, KtDb::kGridLineStyleSingle,
            KtDb::kGridLineStyleSingle,
            [](const KtDbTableGridLine &l) {
                // The line keeps the style in its raw stored form, so it is turned back into the
                // enumeration here.
                return static_cast<KtDb::GridLineStyle>(l.m_lineStyle);
            },
            [type](const KtDbTableStyle &s, const wchar_t *name) {
                // The edge type is captured because fmtdResolveGrid hands over only the style and
                // the cell style name.
                return s.gridLineStyle(type, name);
            });
}

KtDb::LineWeight KtDbFormattedTableDataImp::gridLineWeight(int row, int col,
                                                           KtDb::GridLineType type) const
{
    assertReadEnabled();
    // Throws a wide string literal, as scale() does, so callers have to check the position or be
    // ready to catch const wchar_t *.
    if (!getGridLine(row, col, type))
        throw L"eInvalidInput";
    // ByBlock is returned both without a table style and when the style cannot be opened.
    return fmtdResolveGrid<KtDb::LineWeight>(
            *this, row, col, type, KtDb::kGridPropLineWeight, KtDb::kLnWtByBlock,
            KtDb::kLnWtByBlock,
            [](const KtDbTableGridLine &l) {
                return static_cast<KtDb::LineWeight>(l.m_lineWeight);
            },
            [type](const KtDbTableStyle &s, const wchar_t *name) {
                return s.gridLineWeight(type, name);
            });
}

KtDbObjectId KtDbFormattedTableDataImp::gridLinetype(int row, int col,
                                                     KtDb::GridLineType type) const
{
    assertReadEnabled();
    if (!getGridLine(row, col, type))
        return KtDbObjectId();
    return fmtdResolveGrid<KtDbObjectId>(
            *this, row, col, type, KtDb::kGridPropLinetype, KtDbObjectId(), KtDbObjectId(),
            [](const KtDbTableGridLine &l) { return l.m_linetype; },
            [type](const KtDbTableStyle &s, const wchar_t *name) {
                return s.gridLinetype(type, name);
            });
}

KtCmColor KtDbFormattedTableDataImp::gridColor(int row, int col, KtDb::GridLineType type) const
{
    assertReadEnabled();
    // ByLayer marks a position without a grid line, while the fallbacks for the style are ByBlock,
    // the same split as in contentColor.
    if (!getGridLine(row, col, type))
        return fmtdColor(KtCmEntityColor::kByLayer);
    return fmtdResolveGrid<KtCmColor>(
            *this, row, col, type, KtDb::kGridPropColor, fmtdColor(KtCmEntityColor::kByBlock),
            fmtdColor(KtCmEntityColor::kByBlock),
            [](const KtDbTableGridLine &l) { return l.m_color; },
            [type](const KtDbTableStyle &s, const wchar_t *name) {
                return s.gridColor(type, name);
            });
}

KtDb::Visibility KtDbFormattedTableDataImp::gridVisibility(int row, int col,
                                                           KtDb::GridLineType type) const
{
    assertReadEnabled();
    if (!getGridLine(row, col, type))
        return KtDb::kVisible;
    return fmtdResolveGrid<KtDb::Visibility>(
            *this, row, col, type, KtDb::kGridPropVisibility, KtDb::kVisible, KtDb::kVisible,
            [](const KtDbTableGridLine &l) {
                return static_cast<KtDb::Visibility>(l.m_visibility);
            },
            [type](const KtDbTableStyle &s, const wchar_t *name) {
                return s.gridVisibility(type, name);
            });
}

double KtDbFormattedTableDataImp::gridDoubleLineSpacing(int row, int col,
                                                        KtDb::GridLineType type) const
{
    assertReadEnabled();
    if (!getGridLine(row, col, type))
        return 0.0;
    // Without a table style the spacing is 0.045, but a style that is named and fails to open
    // gives 0.0.
    return fmtdResolveGrid<double>(
            *this, row, col, type, KtDb::kGridPropDoubleLineSpacing, 0.045, 0.0,
            [](const KtDbTableGridLine &l) { return l.m_doubleLineSpacing; },
            [type](const KtDbTableStyle &s, const wchar_t *name) {
                return s.gridDoubleLineSpacing(type, name);
            });
}

namespace {

// Gives every edge of the mask the value and its override bit; eInvalidInput, nothing changed,
// for a position without a record.
template <class Set>
Tavo::ErrorStatus fmtdSetGrid(KtDbFormattedTableDataImp &data, int row, int col, int types, int bit,
                              Set set)
{
    // The record of the position is fetched as well as its lines, because its has-data flag must
    // be raised for the lines to be filed with it.
    KtDbCellStyle *record = data.getStyleData(row, col, -1);
    if (!record)
        return Tavo::eInvalidInput;
    (void)data.assertWriteEnabled(true, true);
    // Visits the edges one by one, so a mask of 5 sets edges 1 and 4. A mask with none of the
    // known bits changes no line and still returns eOk.
    for (int type : kFmtdEdgeTypes) {
        if (!(types & type))
            continue;
        // An edge for which the position has no line is passed over, and the remaining edges are
        // still set.
        KtDbTableGridLine *line = data.getGridLine(row, col, type);
        if (!line)
            continue;
        set(*line);
        // Only the line of the asked position is marked. The neighbour's line for the same edge is
        // not touched, and it need not be for this position, since fmtdResolveGrid tries the own
        // line first.
        line->m_overrideFlags |= bit;
        line->m_hasData = 1;
        record->m_dataFlags = 1;
    }
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridLineStyle(int row, int col,
                                                              KtDb::GridLineType types,
                                                              KtDb::GridLineStyle style)
{
    // The setters differ only in the override bit and in the field that the lambda writes; the
    // loop over the edges and the flags is shared.
    return fmtdSetGrid(*this, row, col, types, KtDb::kGridPropLineStyle,
                       [style](KtDbTableGridLine &l) { l.m_lineStyle = style; });
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridLineWeight(int, int, KtDb::GridLineType,
                                                               KtDb::LineWeight)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridLinetype(int row, int col,
                                                             KtDb::GridLineType types,
                                                             const KtDbObjectId &linetype)
{
    // Capturing by reference is enough because fmtdSetGrid calls the lambda before it returns and
    // does not keep it.
    return fmtdSetGrid(*this, row, col, types, KtDb::kGridPropLinetype,
                       [&linetype](KtDbTableGridLine &l) { l.m_linetype = linetype; });
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridColor(int row, int col,
                                                          KtDb::GridLineType types,
                                                          const KtCmColor &color)
{
    return fmtdSetGrid(*this, row, col, types, KtDb::kGridPropColor,
                       [&color](KtDbTableGridLine &l) { l.m_color = color; });
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridVisibility(int row, int col,
                                                               KtDb::GridLineType types,
                                                               KtDb::Visibility visibility)
{
    return fmtdSetGrid(*this, row, col, types, KtDb::kGridPropVisibility,
                       [visibility](KtDbTableGridLine &l) { l.m_visibility = visibility; });
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridDoubleLineSpacing(int row, int col,
                                                                      KtDb::GridLineType types,
                                                                      double spacing)
{
    return fmtdSetGrid(*this, row, col, types, KtDb::kGridPropDoubleLineSpacing,
                       [spacing](KtDbTableGridLine &l) { l.m_doubleLineSpacing = spacing; });
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::getGridProperty(int, int, KtDb::GridLineType,
                                                             KtGridProperty &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridProperty(int, int, KtDb::GridLineType,
                                                             const KtGridProperty &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setGridProperty(const KtCellRange &,
                                                             KtDb::GridLineType,
                                                             const KtGridProperty &)
{
    return Tavo::eNotImplementedYet;
}

KtDb::CellProperty KtDbFormattedTableDataImp::getOverride(int row, int col, int index) const
{
    assertReadEnabled();
    // Looks at this record alone, without the levels above. An index of -1 asks for the position's
    // own format, and other values ask for a content.
    const KtDbCellStyle *record = getStyleData(row, col, index);
    // Reports m_overrideFlags only, so a bit held just in m_propertyOverrideFlags does not appear.
    // A result of 0 can mean no overrides or no record.
    return static_cast<KtDb::CellProperty>(record ? record->m_overrideFlags : 0);
}

KtDb::GridProperty KtDbFormattedTableDataImp::getOverride(int row, int col,
                                                          KtDb::GridLineType type) const
{
    assertReadEnabled();
    // Only the position's own line is read. An override that fmtdResolveGrid would find on the
    // neighbour's line is not reported here.
    const KtDbTableGridLine *line = getGridLine(row, col, type);
    return static_cast<KtDb::GridProperty>(line ? line->m_overrideFlags : 0);
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setOverride(int row, int col, int index,
                                                         KtDb::CellProperty properties)
{
    KtDbCellStyle *record = getStyleData(row, col, index);
    if (!record)
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    // Bits are added and never removed, so passing 0 clears nothing. From here on the getters that
    // test m_overrideFlags return whatever value the record holds, which makes it sensible to
    // store that value first.
    record->m_overrideFlags |= properties;
    // The record is filed only with its has-data flag set.
    record->m_dataFlags = 1;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::setOverride(int, int, KtDb::GridLineType,
                                                         KtDb::GridProperty)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFormattedTableDataImp::removeAllOverrides(int, int)
{
    return Tavo::eNotImplementedYet;
}
