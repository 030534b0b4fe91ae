// The table style's DWG record: the three row records of the files before 2010, the cell style
// records of the later ones. The style keeps the description, the flags, the margins and the
// text style and height of each row; the rest of a record is written with the values of the
// standard cell styles and read past.

#include "KtCmColor.h"
#include "KtDbDwgFiler.h"
#include "KtDbTableStyle.h"

namespace {

constexpr int kTableStyleCellStyleForm = 28; // the first version with cell style records
constexpr int kTableStyleRowFormats = 26;    // row records carry their value format from here
constexpr int kTableStyleMostCellStyles = 4096;
constexpr int kTableStyleGridLines = 6;
constexpr double kTableStyleDefaultMargin = 0.06;

KtCmColor tableStyleColor(KtCmEntityColor::ColorMethod method)
{
    KtCmColor color;
    (void)color.setColorMethod(method);
    return color;
}

int tableStyleVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// The standard cell styles: the row type each stands for, its id, cell class, alignment and
// merge flags, in the order of the list's first three slots.
struct TableStyleStandardCell
{
    int rowType;
    int id;
    int cellClass;
    int alignment;
    int mergeFlags;
    const wchar_t *name;
};

constexpr TableStyleStandardCell kTableStyleStandardCells[] = {
        {KtDbTableStyle::kDataRow, 3, 2, 2, 0, L"_DATA"},
        {KtDbTableStyle::kTitleRow, 1, 1, 1, 0x8000, L"_TITLE"},
        {KtDbTableStyle::kHeaderRow, 2, 1, 1, 0, L"_HEADER"},
};

// What a cell style record holds that the style keeps.
struct TableStyleCellRead
{
    KtDbHardPointerId textStyle;
    double textHeight = 0.18;
    bool margins = false;
    double top = kTableStyleDefaultMargin;
    double left = kTableStyleDefaultMargin;
};

void tableStyleWriteCell(KtDbDwgFiler *filer, const TableStyleStandardCell &cell,
                         const KtDbObjectId &textStyle, double textHeight, const double *margins)
{
    const KtCmColor none = tableStyleColor(KtCmEntityColor::kNone);
    const KtCmColor byBlock = tableStyleColor(KtCmEntityColor::kByBlock);
    (void)filer->writeInt32(5); // cell style type of a table style's cell styles
    (void)filer->writeInt16(1); // data flags: the record carries its formatting
    (void)filer->writeInt32(0);
    (void)filer->writeInt32(cell.mergeFlags);
    (void)none.dwgOutAsTrueColor(filer);
    (void)filer->writeInt32(1); // content layout
    (void)filer->writeInt32(0);
    (void)filer->writeInt32(0);
    (void)filer->writeInt32(4); // data type: string
    (void)filer->writeInt32(0);
    (void)filer->writeString(KtString());
    (void)filer->writeDouble(0.0);
    (void)filer->writeDouble(1.0);
    (void)filer->writeInt32(cell.alignment);
    (void)byBlock.dwgOutAsTrueColor(filer);
    (void)filer->writeHardPointerId(KtDbHardPointerId(textStyle));
    (void)filer->writeDouble(textHeight);
    (void)filer->writeInt16(margins ? 1 : 0);
    if (margins) {
        for (int i = 0; i < 6; ++i)
            (void)filer->writeDouble(margins[i]);
    }
    (void)filer->writeInt32(kTableStyleGridLines);
    for (int i = 0; i < kTableStyleGridLines; ++i) {
        (void)filer->writeInt32(1 << i);
        (void)filer->writeInt32(0);
        (void)filer->writeInt32(1); // single line
        (void)byBlock.dwgOutAsTrueColor(filer);
        (void)filer->writeInt32(-2); // lineweight by block
        (void)filer->writeHardPointerId(KtDbHardPointerId());
        (void)filer->writeInt32(0); // visible
        (void)filer->writeDouble(0.045);
    }
}

Tavo::ErrorStatus tableStyleReadColor(KtDbDwgFiler *filer)
{
    KtCmColor color;
    (void)color.dwgInAsTrueColor(filer);
    return filer->filerStatus();
}

Tavo::ErrorStatus tableStyleReadCell(KtDbDwgFiler *filer, TableStyleCellRead &cell)
{
    int value = 0;
    short flags = 0;
    (void)filer->readInt32(&value);
    (void)filer->readInt16(&flags);
    if (filer->filerStatus() != Tavo::eOk || flags == 0)
        return filer->filerStatus();
    KtString text;
    double real = 0.0;
    (void)filer->readInt32(&value);
    (void)filer->readInt32(&value);
    if (tableStyleReadColor(filer) != Tavo::eOk)
        return filer->filerStatus();
    for (int i = 0; i < 5; ++i)
        (void)filer->readInt32(&value);
    (void)filer->readString(text);
    (void)filer->readDouble(&real);
    (void)filer->readDouble(&real);
    (void)filer->readInt32(&value);
    if (tableStyleReadColor(filer) != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->readHardPointerId(&cell.textStyle);
    (void)filer->readDouble(&cell.textHeight);
    short marginOverride = 0;
    (void)filer->readInt16(&marginOverride);
    if (marginOverride == 1) {
        double margins[6] = {};
        for (double &margin : margins)
            (void)filer->readDouble(&margin);
        cell.margins = true;
        cell.top = margins[0];
        cell.left = margins[1];
    }
    int grids = 0;
    (void)filer->readInt32(&grids);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (grids < 0 || grids > kTableStyleGridLines)
        return Tavo::eDwgObjectImproperlyRead;
    for (int i = 0; i < grids; ++i) {
        int type = 0;
        (void)filer->readInt32(&type);
        if (type == 0)
            continue;
        (void)filer->readInt32(&value);
        (void)filer->readInt32(&value);
        if (tableStyleReadColor(filer) != Tavo::eOk)
            return filer->filerStatus();
        KtDbHardPointerId linetype;
        (void)filer->readInt32(&value);
        (void)filer->readHardPointerId(&linetype);
        (void)filer->readInt32(&value);
        (void)filer->readDouble(&real);
    }
    return filer->filerStatus();
}

} // namespace

Tavo::ErrorStatus KtDbTableStyle::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = tableStyleVersion(filer);
    if (version >= kTableStyleCellStyleForm) {
        (void)filer->writeInt8(0);
        (void)filer->writeString(m_description);
        (void)filer->writeInt32(8);
        (void)filer->writeInt32(101);
        (void)filer->writeHardOwnershipId(KtDbHardOwnershipId());
        // The table as a whole: the legacy margins are its cell style's left and top ones.
        const bool margins = m_horzCellMargin != kTableStyleDefaultMargin
                             || m_vertCellMargin != kTableStyleDefaultMargin;
        const double sides[6] = {m_vertCellMargin, m_horzCellMargin, m_vertCellMargin,
                                 m_horzCellMargin, m_horzCellMargin, m_vertCellMargin};
        const TableStyleStandardCell table = {kDataRow, 4, 2, 1, 0, L"Table"};
        tableStyleWriteCell(filer, table, m_textStyles[rowIndex(kDataRow)], 0.18,
                            margins ? sides : nullptr);
        (void)filer->writeInt32(table.id);
        (void)filer->writeInt32(table.cellClass);
        (void)filer->writeString(KtString(table.name));
        (void)filer->writeInt32(3);
        // Title, header, then data, each tagged with its place.
        int tag = 1;
        for (int slot : {1, 2, 0}) {
            const TableStyleStandardCell &cell = kTableStyleStandardCells[slot];
            (void)filer->writeInt32(tag++);
            tableStyleWriteCell(filer, cell, m_textStyles[rowIndex(cell.rowType)],
                                m_textHeights[rowIndex(cell.rowType)], nullptr);
            (void)filer->writeInt32(cell.id);
            (void)filer->writeInt32(cell.cellClass);
            (void)filer->writeString(KtString(cell.name));
        }
        return filer->filerStatus();
    }

    (void)filer->writeString(m_description);
    (void)filer->writeInt16(0); // flow direction: top to bottom
    (void)filer->writeInt16(static_cast<short>(m_flags));
    (void)filer->writeDouble(m_horzCellMargin);
    (void)filer->writeDouble(m_vertCellMargin);
    (void)filer->writeBool(false);
    (void)filer->writeBool(false);
    const KtCmColor none = tableStyleColor(KtCmEntityColor::kNone);
    const KtCmColor byBlock = tableStyleColor(KtCmEntityColor::kByBlock);
    for (const TableStyleStandardCell &cell : kTableStyleStandardCells) {
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_textStyles[rowIndex(cell.rowType)]));
        (void)filer->writeDouble(m_textHeights[rowIndex(cell.rowType)]);
        (void)filer->writeInt16(static_cast<short>(cell.alignment));
        (void)byBlock.dwgOutAsTrueColor(filer);
        (void)none.dwgOutAsTrueColor(filer);
        (void)filer->writeBool(false);
        for (int grid = 0; grid < kTableStyleGridLines; ++grid) {
            (void)filer->writeInt16(-2);
            (void)filer->writeBool(true);
            (void)byBlock.dwgOutAsTrueColor(filer);
        }
        if (version >= kTableStyleRowFormats) {
            (void)filer->writeInt32(4);
            (void)filer->writeInt32(0);
            (void)filer->writeString(KtString());
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbTableStyle::dwgInFields(KtDbDwgFiler *filer)
{
    assertWriteEnabled();
    Tavo::ErrorStatus es = KtDbObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = tableStyleVersion(filer);
    KtString description;
    if (version >= kTableStyleCellStyleForm) {
        char head = 0;
        int flags = 0;
        int counter = 0;
        KtDbHardOwnershipId templateId;
        (void)filer->readInt8(&head);
        (void)filer->readString(description);
        (void)filer->readInt32(&flags);
        (void)filer->readInt32(&counter);
        (void)filer->readHardOwnershipId(&templateId);
        TableStyleCellRead table;
        if ((es = filer->filerStatus()) != Tavo::eOk
            || (es = tableStyleReadCell(filer, table)) != Tavo::eOk)
            return es;
        int id = 0;
        int count = 0;
        KtString name;
        (void)filer->readInt32(&id);
        (void)filer->readInt32(&id);
        (void)filer->readString(name);
        (void)filer->readInt32(&count);
        if ((es = filer->filerStatus()) != Tavo::eOk)
            return es;
        if (count < 0 || count > kTableStyleMostCellStyles)
            return Tavo::eDwgObjectImproperlyRead;
        for (int i = 0; i < count; ++i) {
            int tag = 0;
            TableStyleCellRead cell;
            (void)filer->readInt32(&tag);
            if ((es = tableStyleReadCell(filer, cell)) != Tavo::eOk)
                return es;
            (void)filer->readInt32(&id);
            (void)filer->readInt32(&tag);
            (void)filer->readString(name);
            if ((es = filer->filerStatus()) != Tavo::eOk)
                return es;
            for (const TableStyleStandardCell &standard : kTableStyleStandardCells) {
                if (standard.id == id) {
                    m_textStyles[rowIndex(standard.rowType)] = cell.textStyle;
                    m_textHeights[rowIndex(standard.rowType)] = cell.textHeight;
                }
            }
        }
        m_description = description;
        if (flags == 0 || flags == 8)
            m_flags = static_cast<std::uint32_t>(flags);
        if (table.margins) {
            m_horzCellMargin = table.left;
            m_vertCellMargin = table.top;
        }
        return Tavo::eOk;
    }

    short flow = 0;
    short flags = 0;
    double horizontal = 0.0;
    double vertical = 0.0;
    bool suppressed = false;
    (void)filer->readString(description);
    (void)filer->readInt16(&flow);
    (void)filer->readInt16(&flags);
    (void)filer->readDouble(&horizontal);
    (void)filer->readDouble(&vertical);
    (void)filer->readBool(&suppressed);
    (void)filer->readBool(&suppressed);
    if ((es = filer->filerStatus()) != Tavo::eOk)
        return es;
    KtDbHardPointerId styles[3];
    double heights[3] = {};
    for (int slot = 0; slot < 3; ++slot) {
        short word = 0;
        bool on = false;
        (void)filer->readHardPointerId(&styles[slot]);
        (void)filer->readDouble(&heights[slot]);
        (void)filer->readInt16(&word);
        if (tableStyleReadColor(filer) != Tavo::eOk || tableStyleReadColor(filer) != Tavo::eOk)
            return filer->filerStatus();
        (void)filer->readBool(&on);
        for (int grid = 0; grid < kTableStyleGridLines; ++grid) {
            (void)filer->readInt16(&word);
            (void)filer->readBool(&on);
            if (tableStyleReadColor(filer) != Tavo::eOk)
                return filer->filerStatus();
        }
        if (version >= kTableStyleRowFormats) {
            int value = 0;
            KtString format;
            (void)filer->readInt32(&value);
            (void)filer->readInt32(&value);
            (void)filer->readString(format);
        }
        if ((es = filer->filerStatus()) != Tavo::eOk)
            return es;
    }
    m_description = description;
    m_flags = static_cast<std::uint16_t>(flags);
    m_horzCellMargin = horizontal;
    m_vertCellMargin = vertical;
    for (int slot = 0; slot < 3; ++slot) {
        const int row = rowIndex(kTableStyleStandardCells[slot].rowType);
        m_textStyles[row] = styles[slot];
        m_textHeights[row] = heights[slot];
    }
    return Tavo::eOk;
}
