// The table style's DWG and DXF records.

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbTableStyleImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "TavoResBuf.h"

namespace {

constexpr int kTableStyleCellStyleForm = 28; // cell style records from the 2010 format on
constexpr int kTableStyleRowFormats = 26;    // row records carry their value format from here
// The older DWG layout and the DXF record hold exactly these rows, in the order of the first three
// list entries.
constexpr int kTableStyleStandardRows = 3;
// A table style of a real drawing holds a handful of cell styles; far more is a damaged count.
constexpr int kTableStyleMostCellStyles = 4096;

// The version decides which layout is read or written. Both variables start as current, so a filer
// that does not fill them in is treated as using the newest layout.
int tableStyleDwgVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

int tableStyleDxfVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// Replaces a color index outside 0 to 257 with 256, so 257 stays and 300 becomes 256. Colors set
// by value are left alone, since their index is not what defines them.
void tableStyleRepairColor(KtCmColor &color)
{
    if (color.colorMethod() == KtCmEntityColor::kByColor)
        return;
    const unsigned short index = color.colorIndex();
    if ((index & 0x8000) || index > 257)
        (void)color.setColorIndex(256);
}

void tableStyleReadColor(KtDbDwgFiler *filer, KtCmColor &color)
{
    (void)color.dwgInAsTrueColor(filer);
    // The repair follows each color read in the older row layout, so damaged indexes do not reach
    // the cell styles.
    tableStyleRepairColor(color);
}

} // namespace

// The name of a text style record, empty when it does not open.
KtString tableStyleTextStyleName(const KtDbObjectId &id)
{
    KtString name;
    KtDbSymbolTableRecord *record = nullptr;
    // The order matters: a null id is not opened at all, and the record is tested last because a
    // successful status alone does not prove that the pointer was set.
    if (id.isNull() || ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk || !record)
        return name;
    (void)record->getName(name);
    (void)record->close();
    return name;
}

// The text style of that name in db, null when it is missing or a shape file.
KtDbObjectId tableStyleFindTextStyle(KtDbDatabase *db, const wchar_t *name)
{
    KtDbObjectId id;
    if (!db || !name)
        return id;
    KtDbSymbolTable *table = nullptr;
    if (db->getTextStyleTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return id;
    // The hit is kept apart from the return value until the record has been opened and found not
    // to be a shape file; each earlier exit returns the null id.
    KtDbObjectId found;
    // The result is stored so that the table can be closed before the test, whichever way the
    // lookup went.
    const bool has = table->getAt(name, found) == Tavo::eOk;
    (void)table->close();
    if (!has)
        return id;
    KtDbTextStyleTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(found, record, KtDb::kForRead) != Tavo::eOk || !record)
        return id;
    if (!record->isShapeFile())
        id = found;
    (void)record->close();
    return id;
}

// ---- DWG -------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableStyleImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    // The base class data comes first in the stream, and dwgInFields reads it first as well. The
    // order of the writes below is the file layout, so a change here needs the same change there.
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = tableStyleDwgVersion(filer);
    // From this version on the whole list is stored, with the table cell style in front. Older
    // versions get the fixed three-row layout further down.
    if (version >= kTableStyleCellStyleForm) {
        (void)filer->writeInt8(static_cast<char>(m_headByte));
        (void)filer->writeString(m_description);
        (void)filer->writeInt32(m_tableFlags);
        (void)filer->writeInt32(m_cellStyleCounter);
        (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(m_template));
        (void)m_tableCellStyle.dwgOut(filer);
        (void)filer->writeInt32(m_tableCellStyle.m_id);
        (void)filer->writeInt32(m_tableCellStyle.m_cellClass);
        (void)filer->writeString(m_tableCellStyle.m_name);
        (void)filer->writeInt32(m_cellStyles.length());
        // Title, header and data come first, tagged 1, 2 and 3; custom ones by their id.
        for (int i = 0; i < m_cellStyles.length(); ++i) {
            // Slot 0 holds the style with id 3, slot 1 that with id 1 and slot 2 that with id 2,
            // so the list is rotated for the file: i = 0 writes slot 1 with tag 1, i = 1 slot 2
            // with tag 2, and i = 2 slot 0 with tag 3. From i = 3 on, the slot is i itself.
            int slot = i;
            int tag = m_cellStyles[i].m_id;
            if (i < kTableStyleStandardRows) {
                slot = (i + 1) % kTableStyleStandardRows;
                tag = i + 1;
            }
            const KtDbCellStyle &cell = m_cellStyles[slot];
            (void)filer->writeInt32(tag);
            (void)cell.dwgOut(filer);
            (void)filer->writeInt32(cell.m_id);
            (void)filer->writeInt32(cell.m_cellClass);
            (void)filer->writeString(cell.m_name);
        }
        // The results of the single writes are dropped above; the filer's status is what the
        // caller gets for all of them.
        return filer->filerStatus();
    }

    (void)filer->writeString(m_description);
    (void)filer->writeInt16(static_cast<short>(m_flowWord));
    (void)filer->writeInt16(static_cast<short>(m_bitFlags));
    (void)filer->writeDouble(m_horzCellMargin);
    (void)filer->writeDouble(m_vertCellMargin);
    (void)filer->writeBool(m_titleSuppressed);
    (void)filer->writeBool(m_headerSuppressed);
    // This layout has no count and no names, so custom styles are not written. The second
    // condition keeps the loop inside a list with fewer than three entries.
    for (int slot = 0; slot < kTableStyleStandardRows && slot < m_cellStyles.length(); ++slot) {
        const KtDbCellStyle &cell = m_cellStyles[slot];
        (void)filer->writeHardPointerId(KtDbHardPointerId(cell.m_textStyle));
        (void)filer->writeDouble(cell.m_textHeight);
        (void)filer->writeInt16(static_cast<short>(cell.m_alignment));
        (void)cell.m_contentColor.dwgOutAsTrueColor(filer);
        (void)cell.m_backgroundColor.dwgOutAsTrueColor(filer);
        (void)filer->writeBool(cell.m_backgroundFill);
        // Each line is reduced to weight, visibility and color. Line style, linetype and double
        // line spacing have no place in this layout and are lost on a round trip.
        for (const KtDbTableGridLine &line : cell.m_gridLines) {
            (void)filer->writeInt16(static_cast<short>(line.m_lineWeight));
            (void)filer->writeBool(line.m_visibility == KtDb::kVisible);
            (void)line.m_color.dwgOutAsTrueColor(filer);
        }
        if (version >= kTableStyleRowFormats) {
            (void)filer->writeInt32(cell.m_dataType);
            (void)filer->writeInt32(cell.m_unitType);
            (void)filer->writeString(cell.m_format);
        }
    }
    return filer->filerStatus();
}

// Reads what dwgOutFields writes, choosing the layout by the same version test. Data goes into the
// object as it arrives, so after an error the table style may be partly updated.
Tavo::ErrorStatus KtDbTableStyleImp::dwgInFields(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = tableStyleDwgVersion(filer);
    if (version >= kTableStyleCellStyleForm) {
        char head = 0;
        int flags = 0;
        KtDbHardOwnershipId templateId;
        (void)filer->readInt8(&head);
        m_headByte = static_cast<std::uint8_t>(head);
        (void)filer->readString(m_description);
        (void)filer->readInt32(&flags);
        m_tableFlags = flags;
        // Two flag values also set the older flow and bit words; other values leave both as they
        // were. The flow word is set again below from the table cell style.
        if (flags == 0) {
            m_flowWord = 0;
            m_bitFlags = 0;
        } else if (flags == 8) {
            m_flowWord = 1;
            m_bitFlags = 8;
        }
        (void)filer->readInt32(&m_cellStyleCounter);
        (void)filer->readHardOwnershipId(&templateId);
        m_template = templateId;
        // The record says which grid lines are present: the table cell style starts afresh.
        KtDbCellStyle table;
        // The filer is checked before the cell is read, so that a failed stream is not interpreted
        // further. The assignments inside the condition keep the first error for the return.
        if ((es = filer->filerStatus()) != Tavo::eOk || (es = table.dwgIn(filer)) != Tavo::eOk)
            return es;
        (void)filer->readInt32(&table.m_id);
        (void)filer->readInt32(&table.m_cellClass);
        (void)filer->readString(table.m_name);
        // Copied once its id, class and name have been read too, so the member changes in a single
        // step.
        m_tableCellStyle = table;
        // The direction bit of the table cell style decides the flow word in this layout, whatever
        // the flags gave. The next two lines likewise copy the left and top margins into the older
        // pair, which the older DWG layout and the DXF record write out.
        m_flowWord = (m_tableCellStyle.m_valueFlags & KtDb::kCellPropFlowDirBtoT) ? 1u : 0u;
        m_horzCellMargin = m_tableCellStyle.m_margins[cellMarginIndex(KtDb::kCellMarginLeft)];
        m_vertCellMargin = m_tableCellStyle.m_margins[cellMarginIndex(KtDb::kCellMarginTop)];
        int count = 0;
        (void)filer->readInt32(&count);
        if ((es = filer->filerStatus()) != Tavo::eOk)
            return es;
        // Checked before the list is touched: 4096 is accepted, while 4097 and -1 are refused.
        // Otherwise a damaged count could drive the loop below through a huge number of records.
        if (count < 0 || count > kTableStyleMostCellStyles)
            return Tavo::eDwgObjectImproperlyRead;
        // Custom styles from an earlier read are dropped so that they do not appear twice. The
        // standard entries stay because the loop below overwrites them by slot.
        while (m_cellStyles.length() > kTableStyleStandardRows)
            (void)m_cellStyles.removeLast();
        for (int i = 0; i < count; ++i) {
            int tag = 0;
            // A fresh cell for each record, so that nothing carries over from the previous one.
            KtDbCellStyle cell;
            (void)filer->readInt32(&tag);
            if ((es = cell.dwgIn(filer)) != Tavo::eOk)
                return es;
            (void)filer->readInt32(&cell.m_id);
            (void)filer->readInt32(&cell.m_cellClass);
            (void)filer->readString(cell.m_name);
            // Leaves before the cell is stored, so a record cut off in the middle does not enter
            // the list.
            if ((es = filer->filerStatus()) != Tavo::eOk)
                return es;
            // The standard styles keep their slots whatever order the file lists them in.
            const int slot = cell.m_id == 3 ? 0 : cell.m_id == 1 ? 1 : cell.m_id == 2 ? 2 : -1;
            if (slot >= 0 && slot < m_cellStyles.length())
                m_cellStyles[slot] = cell;
            else
                (void)m_cellStyles.append(cell);
        }
        return Tavo::eOk;
    }

    short flow = 0;
    short flags = 0;
    (void)filer->readString(m_description);
    (void)filer->readInt16(&flow);
    (void)filer->readInt16(&flags);
    (void)filer->readDouble(&m_horzCellMargin);
    (void)filer->readDouble(&m_vertCellMargin);
    (void)filer->readBool(&m_titleSuppressed);
    (void)filer->readBool(&m_headerSuppressed);
    // Checked before the values are used, because flow and flags still hold 0 when their reads
    // fail.
    if ((es = filer->filerStatus()) != Tavo::eOk)
        return es;
    // A flow word other than 0 or 1 is not cast to the enumeration, and the present direction
    // stays.
    if (flow == 0 || flow == 1)
        (void)setFlowDirection(static_cast<KtDb::FlowDirection>(flow));
    // Assigned after setFlowDirection, so the flags from the file have the last word.
    m_bitFlags = static_cast<std::uint16_t>(flags);
    // The older formats keep the table's margins only as these two.
    m_tableCellStyle.m_margins[cellMarginIndex(KtDb::kCellMarginLeft)] = m_horzCellMargin;
    m_tableCellStyle.m_margins[cellMarginIndex(KtDb::kCellMarginTop)] = m_vertCellMargin;
    while (m_cellStyles.length() > kTableStyleStandardRows)
        (void)m_cellStyles.removeLast();
    // The rows are filled in place. Members that this layout does not store, such as the name and
    // id, therefore keep the values they had before the read.
    for (int slot = 0; slot < kTableStyleStandardRows && slot < m_cellStyles.length(); ++slot) {
        KtDbCellStyle &cell = m_cellStyles[slot];
        KtDbHardPointerId textStyle;
        short alignment = 0;
        (void)filer->readHardPointerId(&textStyle);
        cell.m_textStyle = textStyle;
        (void)filer->readDouble(&cell.m_textHeight);
        (void)filer->readInt16(&alignment);
        cell.m_alignment = alignment;
        tableStyleReadColor(filer, cell.m_contentColor);
        tableStyleReadColor(filer, cell.m_backgroundColor);
        (void)filer->readBool(&cell.m_backgroundFill);
        // Weight, visibility and color must be read in this order for each line, as they were
        // written. The locals match the widths in the file and are then converted to the types of
        // the members.
        for (KtDbTableGridLine &line : cell.m_gridLines) {
            short weight = 0;
            bool visible = true;
            (void)filer->readInt16(&weight);
            (void)filer->readBool(&visible);
            line.m_lineWeight = weight;
            line.m_visibility = visible ? KtDb::kVisible : KtDb::kInvisible;
            tableStyleReadColor(filer, line.m_color);
        }
        if (version >= kTableStyleRowFormats) {
            (void)filer->readInt32(&cell.m_dataType);
            (void)filer->readInt32(&cell.m_unitType);
            (void)filer->readString(cell.m_format);
        }
        // Checked once per row: a failure stops the read, but the rows before it and parts of this
        // one have already changed.
        if ((es = filer->filerStatus()) != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

// ---- DXF -------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableStyleImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = tableStyleDxfVersion(filer);
    (void)filer->writeString(100, L"AcDbTableStyle");
    (void)filer->writeString(3, m_description);
    (void)filer->writeInt16(70, static_cast<short>(m_flowWord));
    (void)filer->writeInt16(71, static_cast<short>(m_bitFlags));
    (void)filer->writeDouble(40, m_horzCellMargin);
    (void)filer->writeDouble(41, m_vertCellMargin);
    (void)filer->writeInt8(280, m_titleSuppressed ? 1 : 0);
    (void)filer->writeInt8(281, m_headerSuppressed ? 1 : 0);
    // Each row begins with group 7, and dxfInFields counts these groups to tell the rows apart.
    // The text style therefore has to be the first value written for a row.
    for (int slot = 0; slot < kTableStyleStandardRows && slot < m_cellStyles.length(); ++slot) {
        const KtDbCellStyle &cell = m_cellStyles[slot];
        (void)filer->writeString(7, tableStyleTextStyleName(cell.m_textStyle));
        (void)filer->writeDouble(140, cell.m_textHeight);
        (void)filer->writeInt16(170, static_cast<short>(cell.m_alignment));
        (void)cell.m_contentColor.dxfOut(filer, 0);
        (void)cell.m_backgroundColor.dxfOut(filer, 1);
        (void)filer->writeInt8(283, cell.m_backgroundFill ? 1 : 0);
        if (version >= kTableStyleRowFormats) {
            (void)filer->writeInt32(90, cell.m_dataType);
            (void)filer->writeInt32(91, cell.m_unitType);
            (void)filer->writeString(1, cell.m_format);
        }
        for (int i = 0; i < KtDbCellStyle::kGridLineCount; ++i) {
            const KtDbTableGridLine &line = cell.m_gridLines[i];
            (void)filer->writeInt16(short(274 + i), static_cast<short>(line.m_lineWeight));
            (void)filer->writeInt8(short(284 + i), line.m_visibility == KtDb::kVisible ? 1 : 0);
            (void)line.m_color.dxfOut(filer, 2 + i);
        }
    }
    return filer->filerStatus();
}

// Reads groups until the filer has no more and sorts them by code. Within a row the order is free
// once its group 7 has been seen; groups that do not occur leave the present values alone.
Tavo::ErrorStatus KtDbTableStyleImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without this subclass marker nothing is read, and the present values stay.
    if (!filer->atSubclassData(L"AcDbTableStyle"))
        return Tavo::eOk;
    KtDbDatabase *db = filer->database();
    // rowsSeen counts the group 7 items met so far, and row is the row that later groups belong
    // to. Since row starts at 0, row values that come before the first group 7 go to the first
    // row.
    int rowsSeen = 0;
    int row = 0;
    bool marginsRead = false;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const int code = rb.restype;
        // Rows beyond the standard three are not the DXF record's.
        KtDbCellStyle *cell =
                row >= 0 && row < kTableStyleStandardRows && row < m_cellStyles.length()
                        ? &m_cellStyles[row]
                        : nullptr;
        // Group 7 opens the next row: the first one gives row 0 and the third gives row 2. A
        // fourth gives row 3, for which cell is null, so its values are skipped instead of landing
        // in the last standard row.
        if (code == 7) {
            row = rowsSeen++;
            cell = row < kTableStyleStandardRows && row < m_cellStyles.length() ? &m_cellStyles[row]
                                                                                : nullptr;
            if (cell && db) {
                const KtDbObjectId id = tableStyleFindTextStyle(db, rb.resval.rstring);
                // A text style that is missing or a shape file leaves the row's present text style
                // in place.
                if (!id.isNull())
                    cell->m_textStyle = id;
            }
            continue;
        }
        if (code >= 62 && code <= 69) {
            (void)filer->pushBackItem();
            KtCmColor color;
            (void)color.dxfIn(filer, code - 62);
            // Tested after the color has been read, so that its data is consumed even for a row
            // that is not kept.
            if (!cell)
                continue;
            if (code == 62)
                cell->m_contentColor = color;
            else if (code == 63)
                cell->m_backgroundColor = color;
            else
                cell->m_gridLines[code - 64].m_color = color;
            continue;
        }
        if (code >= 274 && code <= 279) {
            if (cell)
                cell->m_gridLines[code - 274].m_lineWeight = rb.resval.rint;
            continue;
        }
        if (code >= 284 && code <= 289) {
            if (cell)
                cell->m_gridLines[code - 284].m_visibility =
                        rb.resval.rint != 0 ? KtDb::kVisible : KtDb::kInvisible;
            continue;
        }
        switch (code) {
        case 3:
            // A group without a string clears the description instead of assigning from a null
            // pointer.
            m_description = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 70:
            // The same restriction as in the DWG read: values other than 0 and 1 leave the
            // direction unchanged.
            if (rb.resval.rint == 0 || rb.resval.rint == 1)
                (void)setFlowDirection(static_cast<KtDb::FlowDirection>(rb.resval.rint));
            break;
        case 71:
            m_bitFlags = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 40:
            m_horzCellMargin = rb.resval.rreal;
            marginsRead = true;
            break;
        case 41:
            m_vertCellMargin = rb.resval.rreal;
            marginsRead = true;
            break;
        case 280:
            m_titleSuppressed = rb.resval.rint != 0;
            break;
        case 281:
            m_headerSuppressed = rb.resval.rint != 0;
            break;
        case 140:
            if (cell)
                cell->m_textHeight = rb.resval.rreal;
            break;
        case 170:
            if (cell)
                cell->m_alignment = rb.resval.rint;
            break;
        case 283:
            if (cell)
                cell->m_backgroundFill = rb.resval.rint != 0;
            break;
        case 90:
            if (cell)
                cell->m_dataType = rb.resval.rlong;
            break;
        case 91:
            if (cell)
                cell->m_unitType = rb.resval.rlong;
            break;
        case 1:
            if (cell)
                cell->m_format = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        default:
            break;
        }
    }
    // The table cell style takes its left and top margins from the two values, but just when the
    // record held at least one of them. If only group 40 was present, the top margin is set from
    // the vertical margin the object already had.
    if (marginsRead) {
        m_tableCellStyle.m_margins[cellMarginIndex(KtDb::kCellMarginLeft)] = m_horzCellMargin;
        m_tableCellStyle.m_margins[cellMarginIndex(KtDb::kCellMarginTop)] = m_vertCellMargin;
    }
    // The loop ends on an error as well as at the end of the data, so the filer's status is what
    // tells the caller which it was.
    return filer->filerStatus();
}
