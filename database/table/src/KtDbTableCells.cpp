// Cell properties of single cells, cell types and the edge overrides shared by neighbouring cells.

#include "KtCmEntityColor.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "PvException.h"

#include <cmath>
#include <cstdint>

namespace {

// Legacy cell property keys.
constexpr int kCellsKeyAlignment = 130;
constexpr int kCellsKeyBackgroundNone = 131;
constexpr int kCellsKeyBackgroundColor = 132;
constexpr int kCellsKeyContentColor = 133;
constexpr int kCellsKeyTextStyle = 134;
constexpr int kCellsKeyTextHeight = 135;
// Each edge property owns four keys in a row, for top, right, bottom and left: colour 136 to 139,
// line weight 140 to 143, visibility 144 to 147. cellsEdgeKey counts on this spacing.
constexpr int kCellsKeyEdgeColor = 136;
constexpr int kCellsKeyEdgeLineWeight = 140;
constexpr int kCellsKeyEdgeVisibility = 144;

// Edge property kinds.
constexpr int kCellsEdgeColor = 0;
constexpr int kCellsEdgeLineWeight = 1;
// The kinds are factors in cellsEdgeKey as well as labels, so they must stay 0, 1 and 2 in the
// order of the key blocks.
constexpr int kCellsEdgeVisibility = 2;

// Heights closer than this count as equal.
constexpr double kCellsHeightTolerance = 1e-10;

const KtDb::CellEdgeMask kCellsEdges[] = {KtDb::kTopMask, KtDb::kRightMask, KtDb::kBottomMask,
                                          KtDb::kLeftMask};

// The place of an edge in the key quadruples top, right, bottom, left.
int cellsEdgeIndex(int edge)
{
    switch (edge) {
    case KtDb::kRightMask:
        return 1;
    case KtDb::kBottomMask:
        return 2;
    case KtDb::kLeftMask:
        return 3;
    default:
        return 0;
    }
}

int cellsEdgeKey(int edge, int kind)
{
    if (kind < kCellsEdgeColor || kind > kCellsEdgeVisibility)
        return cellsEdgeIndex(edge);
    // Line weight of the left edge: 136 + 4 * 1 + 3 = 143.
    return kCellsKeyEdgeColor + 4 * kind + cellsEdgeIndex(edge);
}

// A line between two cells has a different name on each side: one cell's right is the next one's
// left. Storing and clearing edge values rely on this to address the same line from the adjoining
// cell.
KtDb::CellEdgeMask cellsOppositeEdge(int edge)
{
    switch (edge) {
    case KtDb::kTopMask:
        return KtDb::kBottomMask;
    case KtDb::kRightMask:
        return KtDb::kLeftMask;
    case KtDb::kBottomMask:
        return KtDb::kTopMask;
    case KtDb::kLeftMask:
        return KtDb::kRightMask;
    default:
        return KtDb::kTopMask;
    }
}

// The content's grid line of an edge: right maps to the right vertical line, the others keep
// their bit.
KtDb::GridLineType cellsEdgeGridLine(int edge)
{
    // The mask 13 keeps bits 1, 4 and 8 and drops bit 2, the right edge, which comes back as 2 *
    // 16 = 32. The other bits times 16 give 16, 64 and 128, and none of these survives the mask
    // 32.
    return static_cast<KtDb::GridLineType>((edge & 13) | ((edge * 16) & 32));
}

// The neighbour's bit for a key it holds a share of; kept in 0..31 for any key.
std::int32_t cellsNeighbourBit(int key)
{
    // The edge keys 136 to 147 land on bits 6 to 17 without overlap, for instance (136 - 2) % 32 =
    // 6. Adding 32 lifts the negative remainder of a key below 2 into range, since a negative
    // shift would be undefined.
    const int shift = ((key - 2) % 32 + 32) % 32;
    return static_cast<std::int32_t>(std::uint32_t{1} << shift);
}

const KtTableCell *cellsLegacyCell(const KtDbTableImp &imp, int row, int column)
{
    // getCell is not const, so the cast lets const readers use it. The result is const again, and
    // they cannot change the cell through it.
    return const_cast<KtDbTableImp &>(imp).getCell(row, column);
}

// A cell without its own style, on a row without one, takes the style its legacy row type
// names, so that the content resolves its properties through a named cell style.
void cellsFillInStyle(const KtDbTableImp &imp, int row, int column)
{
    // Called from const readers, yet it may write a style name into the content. A cell that
    // already answers with a name is left alone.
    KtDbTableContent *content = imp.getContentPtr();
    if (!content)
        return;
    const wchar_t *name = content->cellStyle(row, column);
    if (name && *name)
        return;
    // Title and header rows have styles of their own; any other row type, unknown included, counts
    // as data.
    const wchar_t *chosen = L"_DATA";
    switch (imp.rowType(row)) {
    case KtDb::kTitleRow:
        chosen = L"_TITLE";
        break;
    case KtDb::kHeaderRow:
        chosen = L"_HEADER";
        break;
    default:
        break;
    }
    try {
        (void)content->setCellStyle(row, column, chosen);
    } catch (const PvErrorStatus &) {
        // Without a table style or a cell there is no style to name; the reader answers the
        // content's default.
    }
}

void cellsSetOrRemove(KtTableCell &cell, bool same, int key, const KtTableVariant &value)
{
    // An override equal to the row type's value is removed, not stored, so the cell goes on
    // following its row type when that value changes later.
    if (same)
        cell.removeValue(key);
    else
        (void)cell.setValue(key, value);
}

// Each edge of the mask, lowest bit first, against the row type's value of its grid line.
template <class Same, class Make>
Tavo::ErrorStatus cellsSetEdges(KtDbTableImp &imp, int row, int column, short edges, int kind,
                                Same same, Make make)
{
    // Checked before the loop, so a bad address changes no edge at all.
    if (!imp.getCell(row, column))
        return Tavo::eInvalidInput;
    for (KtDb::CellEdgeMask edge : kCellsEdges) {
        // Bits outside the four edges are ignored, and a mask of 0 ends in eOk with nothing
        // changed.
        if (!(edges & edge))
            continue;
        KtDb::RowType rowType = KtDb::kUnknownRow;
        // The row type is found anew for each edge, because the bottom edge of a merged cell can
        // belong to a later row than the cell itself. One call may therefore clear the value on
        // one edge and store it on another.
        const KtDb::GridLineType lineType = imp.getGridLineType(row, column, edge, rowType);
        if (same(lineType, rowType))
            imp.clearEgdeProperty(row, column, edge, kind);
        else
            imp.setEgdeProperty(row, column, edge, kind, make());
    }
    return Tavo::eOk;
}

bool cellsIsBadHeight(double height)
{
    return !(height >= 0.0) || !std::isfinite(height);
}

} // namespace

// ---- readers --------------------------------------------------------------------------------

KtDb::CellAlignment KtDbTableImp::alignment(int row, int column) const
{
    if (!m_content)
        return KtDb::kTopLeft;
    // The style has to be named before the read, because the content resolves the alignment
    // through it. Both textHeight readers keep the same order.
    cellsFillInStyle(*this, row, column);
    return m_content->alignment(row, column);
}

bool KtDbTableImp::isBackgroundColorNone(int row, int column) const
{
    if (!m_content)
        return true;
    // In the content, no fill is a colour method and not a separate flag; the legacy store keeps
    // it under a key of its own.
    return m_content->backgroundColor(row, column).colorMethod() == KtCmEntityColor::kNone;
}

KtCmColor KtDbTableImp::backgroundColor(int row, int column) const
{
    return m_content ? m_content->backgroundColor(row, column) : KtCmColor();
}

KtCmColor KtDbTableImp::contentColor(int row, int column) const
{
    return m_content ? m_content->contentColor(row, column) : KtCmColor();
}

KtCmColor KtDbTableImp::contentColor(int row, int column, int content) const
{
    return m_content ? m_content->contentColor(row, column, content) : KtCmColor();
}

Tavo::ErrorStatus KtDbTableImp::getDataType(int row, int column, int &dataType, int &unitType) const
{
    if (!m_content)
        return Tavo::eNullObjectPointer;
    // The caller's numbers go in as well as out: they seed the enum variables and are overwritten
    // afterwards whatever the status is. Without content they stay untouched.
    auto type = static_cast<KtValue::DataType>(dataType);
    auto unit = static_cast<KtValue::UnitType>(unitType);
    const Tavo::ErrorStatus es = m_content->getDataType(row, column, type, unit);
    dataType = type;
    unitType = unit;
    return es;
}

Tavo::ErrorStatus KtDbTableImp::getDataType(int row, int column, int content, int &dataType,
                                            int &unitType) const
{
    if (!m_content)
        return Tavo::eNullObjectPointer;
    auto type = static_cast<KtValue::DataType>(dataType);
    auto unit = static_cast<KtValue::UnitType>(unitType);
    const Tavo::ErrorStatus es = m_content->getDataType(row, column, content, type, unit);
    dataType = type;
    unitType = unit;
    return es;
}

const wchar_t *KtDbTableImp::format(int row, int column) const
{
    const KtTableCell *cell = cellsLegacyCell(*this, row, column);
    const wchar_t *own = cell ? cell->m_value.getFormat() : nullptr;
    // A missing cell, a null format and an empty one are treated alike: the row type's format
    // answers.
    if (!own || !*own)
        return format(rowType(row));
    // A copy, so that the text outlives a later change of the cell's value.
    m_cellsFormatText = own;
    // The pointer leads into a member of the table, so the next call that finds a cell with its
    // own format replaces the text behind it. Callers that need two formats at once must copy the
    // first.
    return m_cellsFormatText.kwszPtr();
}

KtDbObjectId KtDbTableImp::textStyle(int row, int column) const
{
    const KtTableCell *cell = cellsLegacyCell(*this, row, column);
    // Four things have to hold before the override counts: the cell exists, is a text cell, has a
    // value under the key, and that value is an object id. Otherwise the row type's style answers.
    KtTableVariant value;
    // A text cell without the override has the style of its row type.
    if (cell && cell->m_cellType == KtDb::kTextCell && cell->getValue(kCellsKeyTextStyle, value)
        && value.varType() == KtTableVariant::kObjectId)
        return value.getObjectId();
    return textStyle(rowType(row));
}

KtDbObjectId KtDbTableImp::textStyle(int row, int column, int content) const
{
    return m_content ? m_content->textStyle(row, column, content) : KtDbObjectId();
}

double KtDbTableImp::textHeight(int row, int column) const
{
    if (!m_content)
        return 0.0;
    cellsFillInStyle(*this, row, column);
    return m_content->textHeight(row, column);
}

double KtDbTableImp::textHeight(int row, int column, int content) const
{
    if (!m_content)
        return 0.0;
    cellsFillInStyle(*this, row, column);
    return m_content->textHeight(row, column, content);
}

KtDb::LineWeight KtDbTableImp::gridLineWeight(int row, int column, KtDb::CellEdgeMask edge) const
{
    return gridLineWeight(row, column, cellsEdgeGridLine(edge));
}

KtDb::LineWeight KtDbTableImp::gridLineWeight(int row, int column,
                                              KtDb::GridLineType lineType) const
{
    if (!m_content)
        return static_cast<KtDb::LineWeight>(0);
    // The content reports a missing grid line by throwing a wide string; the handler takes that
    // type and lets other exceptions pass.
    try {
        return m_content->gridLineWeight(row, column, lineType);
    } catch (const wchar_t *) {
        // An address without that grid line answers as a table without content does.
        return static_cast<KtDb::LineWeight>(0);
    }
}

KtCmColor KtDbTableImp::gridColor(int row, int column, KtDb::CellEdgeMask edge) const
{
    return gridColor(row, column, cellsEdgeGridLine(edge));
}

KtCmColor KtDbTableImp::gridColor(int row, int column, KtDb::GridLineType lineType) const
{
    return m_content ? m_content->gridColor(row, column, lineType) : KtCmColor();
}

KtDb::Visibility KtDbTableImp::gridVisibility(int row, int column, KtDb::CellEdgeMask edge) const
{
    return gridVisibility(row, column, cellsEdgeGridLine(edge));
}

KtDb::Visibility KtDbTableImp::gridVisibility(int row, int column,
                                              KtDb::GridLineType lineType) const
{
    return m_content ? m_content->gridVisibility(row, column, lineType) : KtDb::kInvisible;
}

KtDb::CellType KtDbTableImp::cellType(int row, int column) const
{
    if (!m_content)
        return KtDb::kTextCell;
    // The type is worked out from the contents: none counts as text, more than one as multiple,
    // and a single one is judged by its kind, with a field treated as text. addRowContent uses the
    // answer to choose between placing text and placing a block.
    const int contents = m_content->numContents(row, column);
    if (contents == 0)
        return KtDb::kTextCell;
    if (contents > 1)
        return KtDb::kMultipleContentCell;
    switch (m_content->contentType(row, column, 0)) {
    case KtDb::kCellContentTypeValue:
    case KtDb::kCellContentTypeField:
        return KtDb::kTextCell;
    case KtDb::kCellContentTypeBlock:
        return KtDb::kBlockCell;
    default:
        return KtDb::kUnknownCell;
    }
}

bool KtDbTableImp::cellStyleOverrides(int row, int column, KtArray<int> &overrides) const
{
    // Keys are appended to what the array already holds, and the result tells whether it is
    // non-empty at the end, so the caller has to pass an empty array for the answer to be about
    // this cell.
    if (!m_content)
        return false;

    // Pairs a flag of the content's override mask with the legacy key it is reported as, so
    // callers see the legacy numbering although the answer comes from the content.
    struct CellFlag
    {
        int flag;
        int key;
    };

    // The background fill's own key has no flag of its own: it is never listed.
    static const CellFlag cellFlags[] = {{KtDb::kCellPropAlignment, kCellsKeyAlignment},
                                         {KtDb::kCellPropBackgroundColor, kCellsKeyBackgroundColor},
                                         {KtDb::kCellPropContentColor, kCellsKeyContentColor},
                                         {KtDb::kCellPropTextStyle, kCellsKeyTextStyle},
                                         {KtDb::kCellPropTextHeight, kCellsKeyTextHeight}};
    const int cellOverride = m_content->getOverride(row, column, 0);
    for (const CellFlag &entry : cellFlags)
        if (cellOverride & entry.flag)
            overrides.append(entry.key);
    static const CellFlag gridFlags[] = {{KtDb::kGridPropColor, kCellsKeyEdgeColor},
                                         {KtDb::kGridPropLineWeight, kCellsKeyEdgeLineWeight},
                                         {KtDb::kGridPropVisibility, kCellsKeyEdgeVisibility}};
    // The keys come out edge by edge, not kind by kind: colour and visibility on top and colour on
    // the right give 136, 144, 137.
    for (KtDb::CellEdgeMask edge : kCellsEdges) {
        const int gridOverride = m_content->getOverride(row, column, cellsEdgeGridLine(edge));
        for (const CellFlag &entry : gridFlags)
            if (gridOverride & entry.flag)
                overrides.append(entry.key + cellsEdgeIndex(edge));
    }
    return !overrides.isEmpty();
}

// ---- setters on the content -----------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::setContentColor(int row, int column, const KtCmColor &color)
{
    // The content is checked first, then write access is obtained, and the colour is set after
    // that, so either refusal leaves the colour unchanged.
    if (!m_content)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const Tavo::ErrorStatus set = m_content->setContentColor(row, column, color);
    // The recompute is requested after the change and whatever its status; the content's own
    // status is what the caller gets.
    setRecomputeTableBlock(true);
    return set;
}

Tavo::ErrorStatus KtDbTableImp::setContentColor(int row, int column, int content,
                                                const KtCmColor &color)
{
    return editContent(
            [&](KtDbTableContent *data) {
                return data->setContentColor(row, column, content, color);
            },
            Tavo::eInvalidInput);
}

Tavo::ErrorStatus KtDbTableImp::setDataType(int row, int column, int dataType, int unitType)
{
    return editContent([&](KtDbTableContent *data) {
        return data->setDataType(row, column, static_cast<KtValue::DataType>(dataType),
                                 static_cast<KtValue::UnitType>(unitType));
    });
}

Tavo::ErrorStatus KtDbTableImp::setDataType(int row, int column, int content, int dataType,
                                            int unitType)
{
    return editContent([&](KtDbTableContent *data) {
        return data->setDataType(row, column, content, static_cast<KtValue::DataType>(dataType),
                                 static_cast<KtValue::UnitType>(unitType));
    });
}

Tavo::ErrorStatus KtDbTableImp::setFormat(int row, int column, const wchar_t *format)
{
    return m_content ? m_content->setDataFormat(row, column, format) : Tavo::eNullObjectPointer;
}

Tavo::ErrorStatus KtDbTableImp::setTextStyle(int row, int column, int content,
                                             const KtDbObjectId &id)
{
    if (!m_content)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const Tavo::ErrorStatus set = m_content->setTextStyle(row, column, content, id);
    setRecomputeTableBlock(true);
    return set;
}

Tavo::ErrorStatus KtDbTableImp::setTextHeight(int row, int column, int content, double height)
{
    if (!m_content || cellsIsBadHeight(height))
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    return m_content->setTextHeight(row, column, content, height);
}

Tavo::ErrorStatus KtDbTableImp::setGridLineWeight(int row, int column, KtDb::GridLineType lineType,
                                                  KtDb::LineWeight weight)
{
    return m_content ? m_content->setGridLineWeight(row, column, lineType, weight)
                     : Tavo::eNullObjectPointer;
}

Tavo::ErrorStatus KtDbTableImp::setGridColor(int row, int column, KtDb::GridLineType lineType,
                                             const KtCmColor &color)
{
    return editContent(
            [&](KtDbTableContent *data) {
                return data->setGridColor(row, column, lineType, color);
            },
            Tavo::eInvalidInput);
}

Tavo::ErrorStatus KtDbTableImp::setGridVisibility(int row, int column, KtDb::GridLineType lineType,
                                                  KtDb::Visibility visibility)
{
    return editContent(
            [&](KtDbTableContent *data) {
                return data->setGridVisibility(row, column, lineType, visibility);
            },
            Tavo::eInvalidInput);
}

Tavo::ErrorStatus KtDbTableImp::clearCellOverrides(int row, int column)
{
    return editContent(
            [&](KtDbTableContent *data) { return data->removeAllOverrides(row, column); },
            Tavo::eOk);
}

Tavo::ErrorStatus KtDbTableImp::deleteCellContent(int row, int column)
{
    return editContent([&](KtDbTableContent *data) { return data->deleteContent(row, column); });
}

// ---- setters on the legacy store ------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::setAlignment(int row, int column, KtDb::CellAlignment alignment)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtTableCell *cell = getCell(row, column);
    // Only the nine alignments place text; any other number would reach the layout unchecked.
    if (!cell || alignment < KtDb::kTopLeft || alignment > KtDb::kBottomRight)
        return Tavo::eInvalidInput;
    KtTableVariant value;
    value.setInt16(static_cast<std::int16_t>(alignment));
    cellsSetOrRemove(*cell, alignment == this->alignment(rowType(row)), kCellsKeyAlignment, value);
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setBackgroundColorNone(int row, int column, bool none)
{
    KtTableCell *cell = getCell(row, column);
    if (!cell)
        return Tavo::eInvalidInput;
    KtTableVariant value;
    // The flag and the colour have separate keys: setting no fill leaves a colour stored under 132
    // in place, and setting a colour does not touch the flag under 131.
    value.setBool(none);
    cellsSetOrRemove(*cell, none == isBackgroundColorNone(rowType(row)), kCellsKeyBackgroundNone,
                     value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setBackgroundColor(int row, int column, const KtCmColor &color)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtTableCell *cell = getCell(row, column);
    if (!cell)
        return Tavo::eInvalidInput;
    KtTableVariant value;
    value.setCmColor(color);
    cellsSetOrRemove(*cell, color == backgroundColor(rowType(row)), kCellsKeyBackgroundColor,
                     value);
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setTextStyle(int row, int column, const KtDbObjectId &id)
{
    KtTableCell *cell = getCell(row, column);
    // Only a text cell takes this override, which matches the reader: it ignores a stored style on
    // a cell of another type.
    if (!cell || cell->m_cellType != KtDb::kTextCell)
        return Tavo::eInvalidInput;
    KtTableVariant value;
    value.setObjectId(id);
    cellsSetOrRemove(*cell, id == textStyle(rowType(row)), kCellsKeyTextStyle, value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setTextHeight(int row, int column, double height)
{
    if (cellsIsBadHeight(height))
        return Tavo::eInvalidInput;
    KtTableCell *cell = getCell(row, column);
    if (!cell || cell->m_cellType != KtDb::kTextCell)
        return Tavo::eInvalidInput;
    KtTableVariant value;
    value.setDouble(height);
    // The tolerance is absolute. A height that differs from the row type's by less than 1e-10, as
    // rounding may cause, removes the override instead of pinning the cell to a nearly equal
    // number.
    const bool same = std::fabs(height - textHeight(rowType(row))) <= kCellsHeightTolerance;
    cellsSetOrRemove(*cell, same, kCellsKeyTextHeight, value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setGridLineWeight(int row, int column, short edges,
                                                  KtDb::LineWeight weight)
{
    // The first lambda says whether the row type already has this weight on the line; the second
    // builds the value and runs just for the edges that store one.
    return cellsSetEdges(
            *this, row, column, edges, kCellsEdgeLineWeight,
            [this, weight](KtDb::GridLineType lineType, KtDb::RowType rowType) {
                return weight == gridLineWeight(lineType, rowType);
            },
            [weight] {
                KtTableVariant value;
                value.setInt16(static_cast<std::int16_t>(weight));
                return value;
            });
}

Tavo::ErrorStatus KtDbTableImp::setGridColor(int row, int column, short edges,
                                             const KtCmColor &color)
{
    // Capturing the colour by reference is enough, since cellsSetEdges calls both lambdas before
    // it returns and keeps neither.
    return cellsSetEdges(
            *this, row, column, edges, kCellsEdgeColor,
            [this, &color](KtDb::GridLineType lineType, KtDb::RowType rowType) {
                return color == gridColor(lineType, rowType);
            },
            [&color] {
                KtTableVariant value;
                value.setCmColor(color);
                return value;
            });
}

Tavo::ErrorStatus KtDbTableImp::setGridVisibility(int row, int column, short edges,
                                                  KtDb::Visibility visibility)
{
    return cellsSetEdges(
            *this, row, column, edges, kCellsEdgeVisibility,
            [this, visibility](KtDb::GridLineType lineType, KtDb::RowType rowType) {
                return visibility == gridVisibility(lineType, rowType);
            },
            [visibility] {
                KtTableVariant value;
                // Stored as a bool, so what survives is just visible or not: kInvisible gives
                // false and anything else true.
                value.setBool(visibility != KtDb::kInvisible);
                return value;
            });
}

Tavo::ErrorStatus KtDbTableImp::setCellType(int row, int column, KtDb::CellType type)
{
    // Multiple content cannot be set here: the reader derives it from the number of contents.
    if (type != KtDb::kTextCell && type != KtDb::kBlockCell)
        return Tavo::eInvalidInput;
    KtTableCell *cell = getCell(row, column);
    if (!cell)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // A cell that already has the type keeps its block option and object id; the lines below reset
    // one of them, and they run on a real change of type.
    if (cell->m_cellType == type)
        return Tavo::eOk;
    cell->m_cellType = type;
    if (type == KtDb::kBlockCell)
        cell->m_blockOption = 1;
    else
        cell->m_objectId = KtDbObjectId();
    return Tavo::eOk;
}

// ---- edges shared with the adjoining cell ---------------------------------------------------

KtDb::GridLineType KtDbTableImp::getGridLineType(int row, int column, KtDb::CellEdgeMask edge,
                                                 KtDb::RowType &rowType) const
{
    // Names the grid line an edge lies on, as the row type's settings know it, and returns through
    // rowType the row type whose settings apply. cellsSetEdges needs both to tell an override from
    // a default.
    const KtTableCell *cell = cellsLegacyCell(*this, row, column);
    const bool merged = cell && (cell->m_mergedColumns >= 2 || cell->m_mergedRows >= 2);
    // A cell in column 1 that spans 3 columns ends at column 1 + 3 - 1 = 3. The 0 for an unmerged
    // cell does not disturb the comparisons below: it equals the last index just when the table
    // has a single column or row, and then the cell's own index matches too.
    const int lastMergedColumn = merged ? column + cell->m_mergedColumns - 1 : 0;
    const int lastMergedRow = merged ? row + cell->m_mergedRows - 1 : 0;
    rowType = this->rowType(row);
    switch (edge) {
    case KtDb::kTopMask: {
        if (rowType == KtDb::kTitleRow || rowType == KtDb::kHeaderRow)
            return KtDb::kHorzTop;
        // With title and header shown the first data row is 2, with one of them suppressed 1, with
        // both 0. That row takes the top line, and later data rows take the inside line.
        const int firstDataRow = (isTitleSuppressed() ? 0 : 1) + (isHeaderSuppressed() ? 0 : 1);
        return row == firstDataRow ? KtDb::kHorzTop : KtDb::kHorzInside;
    }
    case KtDb::kRightMask: {
        // A merged cell that reaches the last column has the table's outer line on its right,
        // though its own column lies further left.
        const int last = m_legacyColumns - 1;
        return column == last || lastMergedColumn == last ? KtDb::kVertRight : KtDb::kVertInside;
    }
    case KtDb::kBottomMask: {
        // The bottom edge of a merged cell lies below its last row, so that row's type decides and
        // is also what the caller receives.
        if (merged)
            rowType = this->rowType(lastMergedRow);
        if (rowType == KtDb::kTitleRow || rowType == KtDb::kHeaderRow)
            return KtDb::kHorzBottom;
        const int last = m_legacyRows - 1;
        return row == last || lastMergedRow == last ? KtDb::kHorzBottom : KtDb::kHorzInside;
    }
    case KtDb::kLeftMask:
        return column == 0 ? KtDb::kVertLeft : KtDb::kVertInside;
    }
    // Reached for a mask that is not exactly one of the four edges.
    return KtDb::kHorzTop;
}

void KtDbTableImp::setEgdeProperty(int row, int column, KtDb::CellEdgeMask edge, int kind,
                                   const KtTableVariant &value)
{
    // A line between two cells is stored once, in the cell that set it first. Setting the right
    // line weight of cell (0, 0) stores key 141 there and marks cell (0, 1) as sharing its left
    // edge. Setting the left line weight of (0, 1) later sees that mark and writes key 141 in (0,
    // 0).
    KtTableCell *cell = getCell(row, column);
    if (!cell)
        return;
    KtTableCell *neighbour = getAdjoiningCell(row, column, edge);
    const KtDb::CellEdgeMask opposite = cellsOppositeEdge(edge);
    const int neighbourKey = cellsEdgeKey(opposite, kind);
    // An edge the neighbour already holds stays with the neighbour.
    if ((cell->m_edgeBits & edge) && (cell->m_sharedEdgeBits & edge)) {
        if (neighbour)
            (void)neighbour->setValue(neighbourKey, value);
        // Returning without storing a value here keeps the two cells from holding different values
        // for one line.
        return;
    }
    (void)cell->setValue(cellsEdgeKey(edge, kind), value);
    cell->m_edgeBits |= edge;
    if (!neighbour)
        return;
    // The bit is made from the neighbour's key, not this cell's: 143 for a left line weight gives
    // bit (143 - 2) % 32 = 13. The two masks set next are what sends later calls from the
    // neighbour back to this cell.
    neighbour->m_neighbourOverrides |= cellsNeighbourBit(neighbourKey);
    neighbour->m_edgeBits |= opposite;
    neighbour->m_sharedEdgeBits |= static_cast<std::uint8_t>(opposite);
}

void KtDbTableImp::clearEgdeProperty(int row, int column, KtDb::CellEdgeMask edge, int kind)
{
    KtTableCell *cell = getCell(row, column);
    if (!cell)
        return;
    KtTableCell *neighbour = getAdjoiningCell(row, column, edge);
    const int neighbourKey = cellsEdgeKey(cellsOppositeEdge(edge), kind);
    // The same test as in setEgdeProperty finds the holder, so a shared edge is cleared where its
    // value is stored, whichever side the call comes from.
    if ((cell->m_edgeBits & edge) && (cell->m_sharedEdgeBits & edge)) {
        if (neighbour)
            neighbour->removeValue(neighbourKey);
        return;
    }
    // The edge masks stay set: one bit there serves colour, line weight and visibility alike, and
    // another kind may still be stored. The neighbour loses just the bit of this kind.
    cell->removeValue(cellsEdgeKey(edge, kind));
    if (neighbour)
        neighbour->m_neighbourOverrides &= ~cellsNeighbourBit(neighbourKey);
}

// ---- facade ---------------------------------------------------------------------------------

KtDb::CellType KtDbTable::cellType(int row, int column) const
{
    // The public class forwards to tableImp() without checks of its own, so statuses, defaults and
    // the order of checks are those of the KtDbTableImp methods above.
    return tableImp()->cellType(row, column);
}

Tavo::ErrorStatus KtDbTable::setCellType(int row, int column, KtDb::CellType type)
{
    return tableImp()->setCellType(row, column, type);
}

KtDb::CellAlignment KtDbTable::alignment(int row, int column) const
{
    return tableImp()->alignment(row, column);
}

Tavo::ErrorStatus KtDbTable::setAlignment(int row, int column, KtDb::CellAlignment alignment)
{
    return tableImp()->setAlignment(row, column, alignment);
}

bool KtDbTable::isBackgroundColorNone(int row, int column) const
{
    return tableImp()->isBackgroundColorNone(row, column);
}

Tavo::ErrorStatus KtDbTable::setBackgroundColorNone(int row, int column, bool none)
{
    return tableImp()->setBackgroundColorNone(row, column, none);
}

KtCmColor KtDbTable::backgroundColor(int row, int column) const
{
    return tableImp()->backgroundColor(row, column);
}

Tavo::ErrorStatus KtDbTable::setBackgroundColor(int row, int column, const KtCmColor &color)
{
    return tableImp()->setBackgroundColor(row, column, color);
}

KtCmColor KtDbTable::contentColor(int row, int column) const
{
    return tableImp()->contentColor(row, column);
}

KtCmColor KtDbTable::contentColor(int row, int column, int content) const
{
    return tableImp()->contentColor(row, column, content);
}

Tavo::ErrorStatus KtDbTable::setContentColor(int row, int column, const KtCmColor &color)
{
    return tableImp()->setContentColor(row, column, color);
}

Tavo::ErrorStatus KtDbTable::setContentColor(int row, int column, int content,
                                             const KtCmColor &color)
{
    return tableImp()->setContentColor(row, column, content, color);
}

Tavo::ErrorStatus KtDbTable::getDataType(int row, int column, int &dataType, int &unitType) const
{
    return tableImp()->getDataType(row, column, dataType, unitType);
}

Tavo::ErrorStatus KtDbTable::getDataType(int row, int column, int content, int &dataType,
                                         int &unitType) const
{
    return tableImp()->getDataType(row, column, content, dataType, unitType);
}

Tavo::ErrorStatus KtDbTable::setDataType(int row, int column, int dataType, int unitType)
{
    return tableImp()->setDataType(row, column, dataType, unitType);
}

Tavo::ErrorStatus KtDbTable::setDataType(int row, int column, int content, int dataType,
                                         int unitType)
{
    return tableImp()->setDataType(row, column, content, dataType, unitType);
}

const wchar_t *KtDbTable::format(int row, int column) const
{
    // The text may be replaced by the next call for a cell with its own format; copy it to keep
    // it.
    return tableImp()->format(row, column);
}

Tavo::ErrorStatus KtDbTable::setFormat(int row, int column, const wchar_t *format)
{
    return tableImp()->setFormat(row, column, format);
}

KtDbObjectId KtDbTable::textStyle(int row, int column, int content) const
{
    return tableImp()->textStyle(row, column, content);
}

Tavo::ErrorStatus KtDbTable::setTextStyle(int row, int column, int content, const KtDbObjectId &id)
{
    return tableImp()->setTextStyle(row, column, content, id);
}

double KtDbTable::textHeight(int row, int column) const
{
    return tableImp()->textHeight(row, column);
}

double KtDbTable::textHeight(int row, int column, int content) const
{
    return tableImp()->textHeight(row, column, content);
}

Tavo::ErrorStatus KtDbTable::setTextHeight(int row, int column, double height)
{
    return tableImp()->setTextHeight(row, column, height);
}

Tavo::ErrorStatus KtDbTable::setTextHeight(int row, int column, int content, double height)
{
    // The content index selects the overload that writes to the content; the form without it
    // writes the legacy cell and needs a text cell.
    return tableImp()->setTextHeight(row, column, content, height);
}

KtDb::LineWeight KtDbTable::gridLineWeight(int row, int column, KtDb::CellEdgeMask edge) const
{
    return tableImp()->gridLineWeight(row, column, edge);
}

KtDb::LineWeight KtDbTable::gridLineWeight(int row, int column, KtDb::GridLineType lineType) const
{
    return tableImp()->gridLineWeight(row, column, lineType);
}

Tavo::ErrorStatus KtDbTable::setGridLineWeight(int row, int column, short edges,
                                               KtDb::LineWeight weight)
{
    // Takes a mask, so one call can set several edges, and drops values equal to the row type's.
    // The grid line form passes its line straight to the content without that comparison.
    return tableImp()->setGridLineWeight(row, column, edges, weight);
}

Tavo::ErrorStatus KtDbTable::setGridLineWeight(int row, int column, KtDb::GridLineType lineType,
                                               KtDb::LineWeight weight)
{
    return tableImp()->setGridLineWeight(row, column, lineType, weight);
}

KtCmColor KtDbTable::gridColor(int row, int column, KtDb::CellEdgeMask edge) const
{
    return tableImp()->gridColor(row, column, edge);
}

KtCmColor KtDbTable::gridColor(int row, int column, KtDb::GridLineType lineType) const
{
    return tableImp()->gridColor(row, column, lineType);
}

Tavo::ErrorStatus KtDbTable::setGridColor(int row, int column, short edges, const KtCmColor &color)
{
    return tableImp()->setGridColor(row, column, edges, color);
}

Tavo::ErrorStatus KtDbTable::setGridColor(int row, int column, KtDb::GridLineType lineType,
                                          const KtCmColor &color)
{
    return tableImp()->setGridColor(row, column, lineType, color);
}

KtDb::Visibility KtDbTable::gridVisibility(int row, int column, KtDb::CellEdgeMask edge) const
{
    return tableImp()->gridVisibility(row, column, edge);
}

KtDb::Visibility KtDbTable::gridVisibility(int row, int column, KtDb::GridLineType lineType) const
{
    return tableImp()->gridVisibility(row, column, lineType);
}

Tavo::ErrorStatus KtDbTable::setGridVisibility(int row, int column, short edges,
                                               KtDb::Visibility visibility)
{
    // This form stores any visibility other than kInvisible as visible; the grid line form passes
    // the value on as it is.
    return tableImp()->setGridVisibility(row, column, edges, visibility);
}

Tavo::ErrorStatus KtDbTable::setGridVisibility(int row, int column, KtDb::GridLineType lineType,
                                               KtDb::Visibility visibility)
{
    return tableImp()->setGridVisibility(row, column, lineType, visibility);
}

bool KtDbTable::cellStyleOverrides(int row, int column, KtArray<int> &overrides) const
{
    // Pass an empty array: elements already in it are kept and make the result true.
    return tableImp()->cellStyleOverrides(row, column, overrides);
}

Tavo::ErrorStatus KtDbTable::clearCellOverrides(int row, int column)
{
    return tableImp()->clearCellOverrides(row, column);
}

Tavo::ErrorStatus KtDbTable::deleteCellContent(int row, int column)
{
    return tableImp()->deleteCellContent(row, column);
}
