// The cell styles of a table style: properties by name and the list's management.

#include "KtDbDatabase.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbTableStyleImp.h"
#include "KtDbTextStyleTableRecord.h"

#include <cmath>
#include <cwchar>

namespace {

// Exclusive upper bound for a mask of grid line bits. It equals 1 << 6, so a valid mask uses the
// six lowest bits: 63 passes and 64 is refused.
constexpr int kCellStylesGridMaskLimit = 64;
// The first id given to a style that is added here. getNewCellStyleID starts one below it and
// counts up, so the first custom style gets 101.
constexpr int kCellStylesFirstCustomId = 101;
// The standard styles sit at indexes 0 to 2 of m_cellStyles. Rename and delete compare an index
// with this count, which works as long as custom styles stay behind the standard ones.
constexpr int kCellStylesStandardCount = 3;
// A text style size this close to zero, on either side, counts as no fixed height.
constexpr double kCellStylesFixedHeightTol = 1e-10;

} // namespace

// ---- selection -------------------------------------------------------------------------------

bool KtDbTableStyleImp::isBadGridMask(int gridLineTypes)
{
    // A mask of 0 passes although it selects no line, while a negative one is refused before its
    // bits are looked at.
    return gridLineTypes < 0 || gridLineTypes >= kCellStylesGridMaskLimit;
}

// The height that text in this cell style really gets: a fixed size in the text style wins over
// the height stored in the cell style. A null text style, or one that does not open, falls back to
// the stored height, so the caller gets a value in every case.
double KtDbTableStyleImp::effectiveTextHeight(const KtDbCellStyle &cell)
{
    if (cell.m_textStyle.isNull())
        return cell.m_textHeight;
    KtDbTextStyleTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(cell.m_textStyle, record, KtDb::kForRead) != Tavo::eOk || !record)
        return cell.m_textHeight;
    // The size is copied out first because the record is closed before the decision is made. With
    // a stored height of 4.5, a text size of 2.5 gives 2.5 and a text size of 0 gives 4.5.
    const double fixed = record->textSize();
    (void)record->close();
    return std::fabs(fixed) > kCellStylesFixedHeightTol ? fixed : cell.m_textHeight;
}

KtCmColor KtDbTableStyleImp::colorOf(KtCmEntityColor::ColorMethod method)
{
    // Builds the placeholder colors that color, backgroundColor and gridColor return when there is
    // no cell style or grid line to read from.
    KtCmColor color;
    (void)color.setColorMethod(method);
    return color;
}

// Turns a single grid line bit into its slot in m_gridLines. The value must be exactly one bit: 4
// gives slot 2, while 0 and a combination such as 5 give -1. The getters rely on this to refuse a
// mask of several lines, for which one answer would be ambiguous.
int KtDbTableStyleImp::gridLineIndex(int gridLineType)
{
    for (int slot = 0; slot < KtDbCellStyle::kGridLineCount; ++slot) {
        if (gridLineType == (1 << slot))
            return slot;
    }
    return -1;
}

// The same one-bit rule for margins: 1 gives slot 0 and 2 gives slot 1, while 3 gives -1. A result
// that may be -1 has to be tested before it indexes m_margins.
int KtDbTableStyleImp::cellMarginIndex(int margin)
{
    for (int slot = 0; slot < KtDbCellStyle::kMarginCount; ++slot) {
        if (margin == (1 << slot))
            return slot;
    }
    return -1;
}

// Searches the list alone, so the table cell style is not found here under the names that
// getCellStyle accepts for it. The first match wins, and a null name gives -1 like an unknown one.
// Callers that must tell a list style from the table cell style use this lookup.
int KtDbTableStyleImp::findStyle(const wchar_t *name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < m_cellStyles.length(); ++i) {
        if (m_cellStyles[i].m_name.compare(name) == 0)
            return i;
    }
    return -1;
}

// Ids stay with a style when the list shifts after a removal, whereas indexes do not. An id is
// therefore turned into an index again for each use.
int KtDbTableStyleImp::findStyleById(int id) const
{
    for (int i = 0; i < m_cellStyles.length(); ++i) {
        if (m_cellStyles[i].m_id == id)
            return i;
    }
    return -1;
}

// The lookup behind most properties. An empty name or exactly "Table" means the table cell style
// and is decided before the list is searched; null and unknown names give null. The result may
// point into m_cellStyles, so use it at once and do not keep it across a call that adds or removes
// styles.
KtDbCellStyle *KtDbTableStyleImp::getCellStyle(const wchar_t *name)
{
    if (!name)
        return nullptr;
    if (!*name || std::wcscmp(name, L"Table") == 0)
        return &m_tableCellStyle;
    const int index = findStyle(name);
    return index < 0 ? nullptr : &m_cellStyles[index];
}

const KtDbCellStyle *KtDbTableStyleImp::getCellStyle(const wchar_t *name) const
{
    // The cast lets both overloads share one set of name rules. It is sound because the lookup
    // itself changes nothing, and the result becomes const again on return.
    return const_cast<KtDbTableStyleImp *>(this)->getCellStyle(name);
}

// ---- properties by name ----------------------------------------------------------------------

KtDbObjectId KtDbTableStyleImp::textStyle(const wchar_t *cellStyle) const
{
    // Uses the list search, so an empty name is not redirected to the table cell style as it is in
    // textHeight; without a match the result is a null id.
    const int index = findStyle(cellStyle);
    return index < 0 ? KtDbObjectId() : m_cellStyles[index].m_textStyle;
}

Tavo::ErrorStatus KtDbTableStyleImp::setTextStyle(const KtDbObjectId &id, const wchar_t *cellStyle)
{
    const int index = findStyle(cellStyle);
    // An unknown name changes nothing and still reports eOk. The height, alignment, color and
    // background setters answer the same way, so their status does not tell whether the style
    // exists.
    if (index >= 0)
        m_cellStyles[index].m_textStyle = id;
    return Tavo::eOk;
}

double KtDbTableStyleImp::textHeight(const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    // Returns the effective height rather than the stored one, so the text style may be opened for
    // reading on each call.
    return cell ? effectiveTextHeight(*cell) : 0.0;
}

Tavo::ErrorStatus KtDbTableStyleImp::setTextHeight(double height, const wchar_t *cellStyle)
{
    // Sets the stored height, which textHeight reports only while the text style has no fixed
    // size. After setting 3.0 with a text style fixed at 2.5, textHeight still returns 2.5.
    if (KtDbCellStyle *cell = getCellStyle(cellStyle))
        cell->m_textHeight = height;
    return Tavo::eOk;
}

KtDb::CellAlignment KtDbTableStyleImp::alignment(const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    // The member holds a plain integer, hence the cast; a missing style reads as top left.
    return cell ? static_cast<KtDb::CellAlignment>(cell->m_alignment) : KtDb::kTopLeft;
}

Tavo::ErrorStatus KtDbTableStyleImp::setAlignment(KtDb::CellAlignment alignment,
                                                  const wchar_t *cellStyle)
{
    if (KtDbCellStyle *cell = getCellStyle(cellStyle))
        cell->m_alignment = alignment;
    return Tavo::eOk;
}

KtCmColor KtDbTableStyleImp::color(const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    // The kNone method marks the answer for a missing style, where gridColor uses kByLayer
    // instead.
    return cell ? cell->m_contentColor : colorOf(KtCmEntityColor::kNone);
}

Tavo::ErrorStatus KtDbTableStyleImp::setColor(const KtCmColor &color, const wchar_t *cellStyle)
{
    if (KtDbCellStyle *cell = getCellStyle(cellStyle))
        cell->m_contentColor = color;
    return Tavo::eOk;
}

KtCmColor KtDbTableStyleImp::backgroundColor(const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    return cell ? cell->m_backgroundColor : colorOf(KtCmEntityColor::kNone);
}

Tavo::ErrorStatus KtDbTableStyleImp::setBackgroundColor(const KtCmColor &color,
                                                        const wchar_t *cellStyle)
{
    if (KtDbCellStyle *cell = getCellStyle(cellStyle))
        cell->m_backgroundColor = color;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableStyleImp::getDataType(int &dataType, int &unitType,
                                                 const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    // The outputs are left untouched on failure, so a caller's initial values survive an unknown
    // name. From here on, the setters that take no grid mask report such a name as eInvalidInput.
    if (!cell)
        return Tavo::eInvalidInput;
    dataType = cell->m_dataType;
    unitType = cell->m_unitType;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableStyleImp::setDataType(int dataType, int unitType,
                                                 const wchar_t *cellStyle)
{
    KtDbCellStyle *cell = getCellStyle(cellStyle);
    if (!cell)
        return Tavo::eInvalidInput;
    // Data type and unit type are replaced together; to change one of them, read both with
    // getDataType first.
    cell->m_dataType = dataType;
    cell->m_unitType = unitType;
    return Tavo::eOk;
}

KtString KtDbTableStyleImp::format(const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    return cell ? cell->m_format : KtString();
}

Tavo::ErrorStatus KtDbTableStyleImp::setFormat(const wchar_t *format, const wchar_t *cellStyle)
{
    KtDbCellStyle *cell = getCellStyle(cellStyle);
    if (!cell)
        return Tavo::eInvalidInput;
    // A null format clears the stored one, so the member is not assigned from a null pointer.
    cell->m_format = format ? format : L"";
    return Tavo::eOk;
}

int KtDbTableStyleImp::cellClass(const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    return cell ? cell->m_cellClass : 0;
}

Tavo::ErrorStatus KtDbTableStyleImp::setCellClass(int cellClass, const wchar_t *cellStyle)
{
    KtDbCellStyle *cell = getCellStyle(cellStyle);
    if (!cell)
        return Tavo::eInvalidInput;
    cell->m_cellClass = cellClass;
    return Tavo::eOk;
}

double KtDbTableStyleImp::rotation(const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    return cell ? cell->m_rotation : 0.0;
}

Tavo::ErrorStatus KtDbTableStyleImp::setRotation(double rotation, const wchar_t *cellStyle)
{
    KtDbCellStyle *cell = getCellStyle(cellStyle);
    if (!cell)
        return Tavo::eInvalidInput;
    cell->m_rotation = rotation;
    return Tavo::eOk;
}

bool KtDbTableStyleImp::isMergeAllEnabled(const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    // The flag is one bit of m_valueFlags, which holds other properties as well, such as the flow
    // direction that filing reads from the table cell style. Both this test and enableMergeAll
    // must therefore mask out that single bit.
    return cell && (cell->m_valueFlags & KtDb::kCellPropMergeAll) != 0;
}

Tavo::ErrorStatus KtDbTableStyleImp::enableMergeAll(bool enable, const wchar_t *cellStyle)
{
    KtDbCellStyle *cell = getCellStyle(cellStyle);
    if (!cell)
        return Tavo::eInvalidInput;
    if (enable)
        cell->m_valueFlags |= KtDb::kCellPropMergeAll;
    else
        cell->m_valueFlags &= ~KtDb::kCellPropMergeAll;
    return Tavo::eOk;
}

double KtDbTableStyleImp::margin(KtDb::CellMargin margin, const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    // Takes one margin, while setMargin takes a mask. A combination of bits gives slot -1 and so
    // reads as 0.0.
    const int slot = cellMarginIndex(margin);
    return cell && slot >= 0 ? cell->m_margins[slot] : 0.0;
}

Tavo::ErrorStatus KtDbTableStyleImp::setMargin(int margins, double value, const wchar_t *cellStyle)
{
    KtDbCellStyle *cell = getCellStyle(cellStyle);
    if (!cell)
        return Tavo::eInvalidInput;
    // Each set bit selects one slot: a mask of 5 writes slots 0 and 2. Bits beyond the margin
    // slots are ignored rather than refused.
    for (int slot = 0; slot < KtDbCellStyle::kMarginCount; ++slot) {
        if (margins & (1 << slot))
            cell->m_margins[slot] = value;
    }
    // Marks the margins as overridden even when the mask matched no slot.
    cell->m_marginOverride = 1;
    return Tavo::eOk;
}

KtDb::LineWeight KtDbTableStyleImp::gridLineWeight(int gridLineType, const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    const int slot = gridLineIndex(gridLineType);
    // Both the style and the slot are checked before m_gridLines is indexed, since gridLineIndex
    // returns -1 for 0 and for several bits at once.
    if (!cell || slot < 0)
        return KtDb::kLnWtByLayer;
    return static_cast<KtDb::LineWeight>(cell->m_gridLines[slot].m_lineWeight);
}

Tavo::ErrorStatus KtDbTableStyleImp::setGridLineWeight(KtDb::LineWeight lineWeight,
                                                       int gridLineTypes, const wchar_t *cellStyle)
{
    // The mask is checked before the style is looked up, so a bad mask is an error even with an
    // unknown name. With a good mask the result is eOk whether or not the name was found.
    if (isBadGridMask(gridLineTypes))
        return Tavo::eInvalidInput;
    forGridLines(getCellStyle(cellStyle), gridLineTypes,
                 [&](KtDbTableGridLine &line) { line.m_lineWeight = lineWeight; });
    return Tavo::eOk;
}

KtCmColor KtDbTableStyleImp::gridColor(int gridLineType, const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    const int slot = gridLineIndex(gridLineType);
    if (!cell || slot < 0)
        return colorOf(KtCmEntityColor::kByLayer);
    return cell->m_gridLines[slot].m_color;
}

Tavo::ErrorStatus KtDbTableStyleImp::setGridColor(const KtCmColor &color, int gridLineTypes,
                                                  const wchar_t *cellStyle)
{
    if (isBadGridMask(gridLineTypes))
        return Tavo::eInvalidInput;
    forGridLines(getCellStyle(cellStyle), gridLineTypes,
                 [&](KtDbTableGridLine &line) { line.m_color = color; });
    return Tavo::eOk;
}

KtDb::Visibility KtDbTableStyleImp::gridVisibility(int gridLineType, const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    const int slot = gridLineIndex(gridLineType);
    // A line that cannot be found reads as visible, and gridLineStyle answers single for it, so a
    // caller sees an ordinary line instead of an error.
    if (!cell || slot < 0)
        return KtDb::kVisible;
    return static_cast<KtDb::Visibility>(cell->m_gridLines[slot].m_visibility);
}

Tavo::ErrorStatus KtDbTableStyleImp::setGridVisibility(KtDb::Visibility visibility,
                                                       int gridLineTypes, const wchar_t *cellStyle)
{
    if (isBadGridMask(gridLineTypes))
        return Tavo::eInvalidInput;
    forGridLines(getCellStyle(cellStyle), gridLineTypes,
                 [&](KtDbTableGridLine &line) { line.m_visibility = visibility; });
    return Tavo::eOk;
}

double KtDbTableStyleImp::gridDoubleLineSpacing(int gridLineType, const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    const int slot = gridLineIndex(gridLineType);
    // 0.0 stands both for a line that cannot be found and for a stored spacing of zero;
    // getGridProperty tells the two apart through its status.
    return cell && slot >= 0 ? cell->m_gridLines[slot].m_doubleLineSpacing : 0.0;
}

Tavo::ErrorStatus KtDbTableStyleImp::setGridDoubleLineSpacing(double spacing, int gridLineTypes,
                                                              const wchar_t *cellStyle)
{
    if (isBadGridMask(gridLineTypes))
        return Tavo::eInvalidInput;
    forGridLines(getCellStyle(cellStyle), gridLineTypes,
                 [&](KtDbTableGridLine &line) { line.m_doubleLineSpacing = spacing; });
    return Tavo::eOk;
}

KtDb::GridLineStyle KtDbTableStyleImp::gridLineStyle(int gridLineType,
                                                     const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    const int slot = gridLineIndex(gridLineType);
    if (!cell || slot < 0)
        return KtDb::kGridLineStyleSingle;
    return static_cast<KtDb::GridLineStyle>(cell->m_gridLines[slot].m_lineStyle);
}

Tavo::ErrorStatus KtDbTableStyleImp::setGridLineStyle(KtDb::GridLineStyle style, int gridLineTypes,
                                                      const wchar_t *cellStyle)
{
    if (isBadGridMask(gridLineTypes))
        throw Tavo::eInvalidInput;
    forGridLines(getCellStyle(cellStyle), gridLineTypes,
                 [&](KtDbTableGridLine &line) { line.m_lineStyle = style; });
    return Tavo::eOk;
}

KtDbObjectId KtDbTableStyleImp::gridLinetype(int gridLineType, const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    const int slot = gridLineIndex(gridLineType);
    return cell && slot >= 0 ? cell->m_gridLines[slot].m_linetype : KtDbObjectId();
}

Tavo::ErrorStatus KtDbTableStyleImp::setGridLinetype(const KtDbObjectId &linetype,
                                                     int gridLineTypes, const wchar_t *cellStyle)
{
    if (isBadGridMask(gridLineTypes))
        return Tavo::eInvalidInput;
    forGridLines(getCellStyle(cellStyle), gridLineTypes,
                 [&](KtDbTableGridLine &line) { line.m_linetype = linetype; });
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableStyleImp::getGridProperty(KtGridProperty &property, int gridLineType,
                                                     const wchar_t *cellStyle) const
{
    const KtDbCellStyle *cell = getCellStyle(cellStyle);
    const KtDbTableGridLine *line = cell ? cell->getGridLine(gridLineType) : nullptr;
    if (!line)
        return Tavo::eInvalidInput;
    // m_propMask is input here: the caller sets the bits of the fields it wants, and the fields
    // whose bits are clear keep their earlier values. A mask of 0 succeeds and copies nothing.
    const int mask = property.m_propMask;
    if (mask & KtDb::kGridPropLineStyle)
        property.m_lineStyle = line->m_lineStyle;
    if (mask & KtDb::kGridPropLineWeight)
        property.m_lineWeight = line->m_lineWeight;
    if (mask & KtDb::kGridPropLinetype)
        property.m_linetype = line->m_linetype;
    if (mask & KtDb::kGridPropColor)
        property.m_color = line->m_color;
    if (mask & KtDb::kGridPropVisibility)
        property.m_visibility = line->m_visibility;
    if (mask & KtDb::kGridPropDoubleLineSpacing)
        property.m_doubleLineSpacing = line->m_doubleLineSpacing;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableStyleImp::setGridProperty(const KtGridProperty &property,
                                                     int gridLineTypes, const wchar_t *cellStyle)
{
    KtDbCellStyle *cell = getCellStyle(cellStyle);
    if (!cell)
        return Tavo::eInvalidInput;
    const int mask = property.m_propMask;
    // Walks the known slots and picks those in the mask, so higher bits in gridLineTypes have no
    // effect and there is no range check. For a mask of 3, slots 0 and 1 are changed and the rest
    // are skipped.
    for (int slot = 0; slot < KtDbCellStyle::kGridLineCount; ++slot) {
        const int type = 1 << slot;
        KtDbTableGridLine *line = cell->getGridLine(type);
        if (!line || !(gridLineTypes & type))
            continue;
        if (mask & KtDb::kGridPropLineStyle)
            line->m_lineStyle = property.m_lineStyle;
        if (mask & KtDb::kGridPropLineWeight)
            line->m_lineWeight = property.m_lineWeight;
        if (mask & KtDb::kGridPropLinetype)
            line->m_linetype = property.m_linetype;
        if (mask & KtDb::kGridPropColor)
            line->m_color = property.m_color;
        if (mask & KtDb::kGridPropVisibility)
            line->m_visibility = property.m_visibility;
        if (mask & KtDb::kGridPropDoubleLineSpacing)
            line->m_doubleLineSpacing = property.m_doubleLineSpacing;
        // Set for each selected line, whatever m_propMask contains.
        line->m_hasData = 1;
    }
    return Tavo::eOk;
}

// ---- the list --------------------------------------------------------------------------------

int KtDbTableStyleImp::numCellStyles() const
{
    // Counts the list, standard styles included, but not the separate table cell style.
    return m_cellStyles.length();
}

int KtDbTableStyleImp::getCellStyles(KtArray<KtString> &names) const
{
    // Names are appended without clearing the array, so the return value is the number of styles
    // and can be smaller than the length of an array that was already filled.
    for (const KtDbCellStyle &cell : m_cellStyles)
        (void)names.append(cell.m_name);
    return m_cellStyles.length();
}

const wchar_t *KtDbTableStyleImp::cellStyleName(int id) const
{
    const int index = findStyleById(id);
    return index < 0 ? nullptr : heldName(m_cellStyles[index].m_name);
}

// Keeps a copy of the name in m_heldNames and returns a pointer into that copy, so a later rename
// or removal of the style does not pull the text away from the caller. Inserting a name that is
// already held yields the existing entry, so repeated calls do not add to the set.
const wchar_t *KtDbTableStyleImp::heldName(const KtString &name) const
{
    return m_heldNames.insert(std::wstring(name.kwszPtr())).first->c_str();
}

int KtDbTableStyleImp::cellStyleId(const KtString &name) const
{
    const int index = findStyle(name.kwszPtr());
    // 0 means that no list style has this name.
    return index < 0 ? 0 : m_cellStyles[index].m_id;
}

int KtDbTableStyleImp::getNewCellStyleID() const
{
    // The search for the highest id starts at 100, so the standard ids 1 to 3 do not count. With
    // ids 1, 2, 3, 101 and 104 the next one is 105: gaps are not filled, but the id of a deleted
    // style is given out again if it was the highest.
    int id = kCellStylesFirstCustomId - 1;
    for (const KtDbCellStyle &cell : m_cellStyles) {
        if (cell.m_id > id)
            id = cell.m_id;
    }
    return id + 1;
}

// Adds a style without checking the name, so callers must make sure that it is non-null and
// unused. The return value is the index of the new entry, which createCellStyle uses to read the
// name back.
int KtDbTableStyleImp::appendNewCellStyle(const wchar_t *name)
{
    const KtDbDatabase *db = database();
    // Without a database the style gets the English height of 0.18; a database measured in
    // anything but English units gives 4.5.
    const bool metric = db && db->measurement() != KtDb::kEnglish;
    KtDbCellStyle cell =
            makeStyleCell(name, getNewCellStyleID(), 2, metric ? 4.5 : 0.18, KtDb::kTopLeft, 0);
    // A new cell style writes in the style of the data rows.
    if (const KtDbCellStyle *data = rowCellStyle(KtDb::kDataRow))
        cell.m_textStyle = data->m_textStyle;
    return m_cellStyles.append(cell);
}

const wchar_t *KtDbTableStyleImp::createCellStyle()
{
    KtString name;
    (void)getUniqueCellStyleName(L"Cell Style", name);
    const int index = appendNewCellStyle(name.kwszPtr());
    return heldName(m_cellStyles[index].m_name);
}

Tavo::ErrorStatus KtDbTableStyleImp::createCellStyle(const wchar_t *name)
{
    // Names are the lookup key, and findStyle stops at the first match, so a duplicate would be
    // unreachable by name.
    if (!name || findStyle(name) >= 0)
        return Tavo::eInvalidInput;
    (void)appendNewCellStyle(name);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableStyleImp::createCellStyle(const wchar_t *name,
                                                     const wchar_t *fromCellStyle)
{
    if (!name || findStyle(name) >= 0)
        return Tavo::eInvalidInput;
    const int source = findStyle(fromCellStyle);
    // A missing source adds nothing and still reports eOk, so success does not prove that the new
    // style exists.
    if (source < 0)
        return Tavo::eOk;
    KtDbCellStyle cell = m_cellStyles[source];
    cell.m_name = name;
    // The copy carries the source's id until this line; without a new one, findStyleById would
    // keep finding the source.
    cell.m_id = getNewCellStyleID();
    (void)m_cellStyles.append(cell);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableStyleImp::renameCellStyle(const wchar_t *oldName, const wchar_t *newName)
{
    // The new name is tested against the whole list, so renaming a style to its present name is
    // refused too.
    if (!newName || findStyle(newName) >= 0)
        return Tavo::eInvalidInput;
    const int index = findStyle(oldName);
    // One comparison covers two cases: -1 for an unknown name and 0 to 2 for the standard styles.
    // The first custom style, at index 3, passes.
    if (index < kCellStylesStandardCount)
        return Tavo::eInvalidInput;
    m_cellStyles[index].m_name = newName;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableStyleImp::deleteCellStyle(const wchar_t *name)
{
    const int index = findStyle(name);
    // Keeps the standard styles in place, because filing addresses them by index. Removing a
    // custom style moves the later ones down by one.
    if (index < kCellStylesStandardCount)
        return Tavo::eInvalidInput;
    (void)m_cellStyles.removeAt(index);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableStyleImp::copyCellStyle(const wchar_t *source, const wchar_t *target)
{
    return copyCellStyle(this, source, target);
}

Tavo::ErrorStatus KtDbTableStyleImp::copyCellStyle(const KtDbTableStyleImp *other,
                                                   const wchar_t *source, const wchar_t *target)
{
    if (!other)
        return Tavo::eInvalidInput;
    const int from = other->findStyle(source);
    // An unknown source is an error within one table style, but a copy from another one reports
    // eOk and changes nothing.
    if (from < 0)
        return other == this ? Tavo::eInvalidInput : Tavo::eOk;
    if (!target)
        return Tavo::eInvalidInput;
    // A copy first: the source may live in the list that grows.
    KtDbCellStyle cell = other->m_cellStyles[from];
    const int to = findStyle(target);
    if (to >= 0) {
        // Overwriting keeps the target's own name and id, so lookups by either still find it. If
        // the target has id 102 and the source 101, the entry keeps 102 and takes over the
        // remaining properties.
        cell.m_name = m_cellStyles[to].m_name;
        cell.m_id = m_cellStyles[to].m_id;
        m_cellStyles[to] = cell;
        return Tavo::eOk;
    }
    cell.m_name = target;
    cell.m_id = getNewCellStyleID();
    (void)m_cellStyles.append(cell);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableStyleImp::getUniqueCellStyleName(const wchar_t *baseName,
                                                            KtString &name) const
{
    const wchar_t *base = baseName ? baseName : L"";
    name = base;
    // Tries the bare name first and then counts from 2: with "Cell Style" and "Cell Style (2)"
    // taken, the result is "Cell Style (3)". The loop ends because the list is finite and each
    // number gives a new name.
    for (int n = 2; findStyle(name.kwszPtr()) >= 0; ++n)
        (void)name.format(L"%ls (%d)", base, n);
    return Tavo::eOk;
}

bool KtDbTableStyleImp::isCellStyleInUse(const wchar_t *) const
{
    return false;
}
