// Tables and table styles kept through older file versions in round-trip records.

#include "KtDbBlockReference.h"
#include "KtDbCellStyleMap.h"
#include "KtDbCellStyleMapImp.h"
#include "KtDbDataTable.h"
#include "KtDbDatabase.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbDictionary.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbFilerController.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyleImp.h"
#include "KtDbXrecord.h"
#include "KtDwgFileHandle.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cwchar>
#include <memory>

namespace {

// Before a save, moves the table and table style data that the target format lacks into extension
// dictionary entries, and folds it back after the save or when such a file is loaded. Each
// decomposeForSave writes the entries and lists its object with the database; the matching
// composeForLoad reads them, erases what the save made and takes the object off the file's list.
// Writer and reader must agree on group codes and on their order, because the readers tell equal
// codes apart by position. The m_saveKept members and m_saveMadeDictionary carry the drawing's own
// state from a save to the take-back that follows it, so a new save may overwrite none of them
// before that.
const wchar_t kTableRtRecord[] = L"ACAD_XREC_ROUNDTRIP";
const wchar_t kTableRtStyleMap[] = L"ACAD_ROUNDTRIP_2008_TABLESTYLE_CELLSTYLEMAP";
const wchar_t kTableRtStylePre2007[] = L"ACAD_ROUNDTRIP_PRE2007_TABLESTYLE";
// Used as a 102 group by the table writer and accepted as a 102 or a 2 group by the readers, so
// the text has to stay the same for both.
const wchar_t kTableRtPre2007CellsMarker[] = L"ACAD_ROUNDTRIP_PRE2007_TABLECELL";

// Version values of the DWG version enumeration.
constexpr int kTableRtLast2004 = 25;
constexpr int kTableRtLast2007 = 27;
constexpr int kTableRtFirst2010 = 28;

// List slots of the standard cell styles of a table style.
constexpr int kTableRtDataSlot = 0;
// The slot order is data, title, header, while the ids stored in a cell style map run title 1,
// header 2, data 3. tableRtTakeCellStyles translates between the two.
constexpr int kTableRtTitleSlot = 1;
constexpr int kTableRtHeaderSlot = 2;
constexpr int kTableRtStandardSlots = 3;

// Margin slots of a cell style.
constexpr int kTableRtTop = 0;
constexpr int kTableRtLeft = 1;
constexpr int kTableRtBottom = 2;
constexpr int kTableRtRight = 3;
constexpr int kTableRtHorzSpacing = 4;
constexpr int kTableRtVertSpacing = 5;

constexpr int kTableRtMergeAll = 0x8000;

bool tableRtIsText(const resbuf *rb, int code, const wchar_t *text)
{
    // A null item, another group code or a missing string all answer false. The code is tested
    // before the string is touched, because resval is a union and the string member means
    // something only for text groups.
    return rb && rb->restype == code && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, text) == 0;
}

const wchar_t *tableRtText(const resbuf *rb)
{
    // A string group without a buffer reads as empty text. The item itself must not be null here.
    return rb->resval.rstring ? rb->resval.rstring : L"";
}

// Whether the save now ending put the object aside, or the file read names it as put aside by
// the save that wrote it. The database empties its own list before it composes what a save
// decomposed, so the take-back pass counts for that list.
bool tableRtIsRecomposed(KtDbDatabase *db, const KtDbObjectId &id)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!imp || id.isNull())
        return false;
    // Three states count: the save being taken back right now, a save of this drawing that listed
    // the object, and a file whose own list names it. Without one of them the entries are treated
    // as the drawing's own data and are not folded in by this test.
    return imp->isTakingBackSave() || imp->isInRecomposeSet(id) || imp->isRecomposed(id);
}

// A copy of the table's round-trip record as it stands; null without one.
std::shared_ptr<resbuf> tableRtRecordChain(KtDbTable *table)
{
    std::shared_ptr<resbuf> kept;
    KtDbDictionary *dictionary = nullptr;
    if (!table || table->extensionDictionary().isNull()
        || ktdbOpenObjectAs(table->extensionDictionary(), dictionary, KtDb::kForRead) != Tavo::eOk
        || !dictionary)
        return kept;
    KtDbObject *entry = nullptr;
    if (dictionary->getAt(kTableRtRecord, entry, KtDb::kForRead) == Tavo::eOk && entry) {
        resbuf *chain = nullptr;
        if (const KtDbXrecord *xrecord = KtDbXrecord::cast(entry))
            (void)xrecord->rbChain(&chain, table->database());
        // The chain belongs to the caller of rbChain, so the shared pointer gets a deleter that
        // frees it as a result buffer list. An ordinary delete would free the first item only. An
        // empty record gives the same null pointer as a missing one.
        if (chain)
            kept.reset(chain, [](resbuf *rb) { (void)ktutRelRb(rb); });
        (void)entry->close();
    }
    (void)dictionary->close();
    return kept;
}

bool tableRtIsTakingBack(KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp && imp->isTakingBackSave();
}

// The save lists the object in the file, so that a later load of the file takes back what
// the save put aside.
// Whether a save of this drawing put the object aside (rather than the file read).
bool tableRtIsOwnSave(KtDbDatabase *db, const KtDbObjectId &id)
{
    // Leaves out isRecomposed, which tableRtIsRecomposed does accept: an object named just by the
    // file read has no earlier state kept in this session that could be given back.
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp && (imp->isTakingBackSave() || imp->isInRecomposeSet(id));
}

void tableRtAddToRecompose(KtDbDatabase *db, const KtDbObjectId &id)
{
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(db))
        imp->listForRecompose(id);
}

// A load that took back what its file's save put aside drops the object from the file's list.
void tableRtUnlist(KtDbDatabase *db, const KtDbObjectId &id)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (imp && !imp->isTakingBackSave())
        imp->unlistRecomposed(id);
}

// A null map gives a null result, so callers test the returned pointer once instead of testing the
// map as well.
KtDbCellStyleMapImp *tableRtMapImp(KtDbCellStyleMap *map)
{
    return map ? static_cast<KtDbCellStyleMapImp *>(KtDbSystemInternals::getImpObject(map))
               : nullptr;
}

// Takes the cell styles of the map into list: the three standard ones to their slots (by the
// ids 3 data, 1 title, 2 header), the others appended. With named, the standard slots are named
// after their rows as well.
void tableRtTakeCellStyles(KtDbCellStyleArray &list, const KtDbCellStyleMapImp &map, bool named)
{
    // Custom styles are dropped first, since the loop below appends those of the map; otherwise a
    // second fold would double them. The three standard slots stay and keep their values if the
    // map has no entry for them.
    while (list.length() > kTableRtStandardSlots)
        list.removeLast();
    for (int i = 0; i < map.m_entries.length(); ++i) {
        const KtDbCellStyle &cell = map.m_entries[i];
        int slot = -1;
        const wchar_t *name = nullptr;
        // With map ids 3, 1, 2 and 101, the first goes to slot 0, the second to slot 1, the third
        // to slot 2, and the last one has no slot and is appended at index 3.
        switch (cell.m_id) {
        case 3:
            slot = kTableRtDataSlot;
            name = L"_DATA";
            break;
        case 1:
            slot = kTableRtTitleSlot;
            name = L"_TITLE";
            break;
        case 2:
            slot = kTableRtHeaderSlot;
            name = L"_HEADER";
            break;
        default:
            break;
        }
        // A standard style whose slot does not exist in a short list is appended as well, and then
        // keeps the name it had in the map.
        if (slot < 0 || slot >= list.length()) {
            list.append(cell);
            continue;
        }
        list[slot] = cell;
        // The name is set after the copy, which would otherwise overwrite it with the name from
        // the map.
        if (named)
            list[slot].m_name = name;
    }
}

// A style may lack the row, in which case rowCellStyle gave null and the setting is dropped.
void tableRtSetRowFormat(KtDbCellStyle *cell, const resbuf *rb)
{
    if (cell)
        cell->m_format = tableRtText(rb);
}

// The member pointer lets one helper fill m_dataType or m_unitType of whichever row the group code
// selects. As above, a missing row is passed over.
void tableRtSetRowInt(KtDbCellStyle *cell, int KtDbCellStyle::*member, const resbuf *rb)
{
    if (cell)
        cell->*member = rb->resval.rlong;
}

} // namespace

// ---- the table style -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableStyleImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                      KtDbObject *&replaceObj,
                                                      KtDbObjectId &replaceId, bool &exchangeXData)
{
    // Both outputs are cleared before the base class sees them, so a caller finds no leftover
    // replacement if the base sets none.
    replaceObj = nullptr;
    replaceId.setNull();
    (void)KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    const int value = static_cast<int>(version);

    // The legacy format has one horizontal and one vertical margin, taken here from left and top.
    // The right and bottom margins have no place in these two fields; correctDefaultValue spreads
    // the pair over all four sides again for older files.
    m_horzCellMargin = m_tableCellStyle.m_margins[kTableRtLeft];
    m_vertCellMargin = m_tableCellStyle.m_margins[kTableRtTop];

    KtDbObject *object = facade();
    KtDbDatabase *db = database();
    // A DXF record of any version carries only the three standard rows: cell styles of its
    // own would be lost, so they go aside in the map as for the older formats. The standard
    // rows' other settings are derived again on loading, as without a map.
    const bool keepMap =
            value <= kTableRtFirst2010
            || (curSaveFileTypeFormat() != 0 && m_cellStyles.length() > kTableRtStandardSlots);
    // keepMap holds for every version value up to 28, and above that for a DXF save with more than
    // three cell styles: five styles give a map, three do not. The flag must be set before the
    // steps below create a dictionary, because afterwards nobody could tell whose it was.
    if (keepMap && object && object->extensionDictionary().isNull())
        m_saveMadeDictionary = true;
    // Formats up to this version get an extra record with data type, unit type and format text per
    // row: groups 90, 91, 1 for data, 92, 93, 2 for title and 94, 95, 3 for header. composeForLoad
    // reads the same codes.
    if (value <= kTableRtLast2004) {
        if (KtDbXrecord *xrecord = createXrecord(object, kTableRtRecord)) {
            const KtDbCellStyle *data = rowCellStyle(KtDb::kDataRow);
            const KtDbCellStyle *title = rowCellStyle(KtDb::kTitleRow);
            const KtDbCellStyle *header = rowCellStyle(KtDb::kHeaderRow);
            // Stands in for a row the style does not have, so the list below has its full nine
            // values in every case.
            const KtDbCellStyle none;
            const KtDbCellStyle &d = data ? *data : none;
            const KtDbCellStyle &t = title ? *title : none;
            const KtDbCellStyle &h = header ? *header : none;
            // RB_NONE ends the argument list. A format without a buffer is passed as empty text,
            // because the list builder expects a string pointer after a text code.
            resbuf *chain = ktutBuildList(
                    102, kTableRtStylePre2007, 90, d.m_dataType, 91, d.m_unitType, 1,
                    d.m_format.kwszPtr() ? d.m_format.kwszPtr() : L"", 92, t.m_dataType, 93,
                    t.m_unitType, 2, t.m_format.kwszPtr() ? t.m_format.kwszPtr() : L"", 94,
                    h.m_dataType, 95, h.m_unitType, 3,
                    h.m_format.kwszPtr() ? h.m_format.kwszPtr() : L"", RB_NONE);
            if (chain)
                (void)xrecord->setFromRbChain(*chain, db);
            (void)ktutRelRb(chain);
            (void)xrecord->close();
        }
    }

    if (keepMap && object && db) {
        if (object->extensionDictionary().isNull())
            (void)object->createExtensionDictionary();
        KtDbDictionary *dictionary = nullptr;
        if (ktdbOpenObjectAs(object->extensionDictionary(), dictionary, KtDb::kForWrite)
                    == Tavo::eOk
            && dictionary) {
            auto *map = new KtDbCellStyleMap;
            if (KtDbCellStyleMapImp *mapImp = tableRtMapImp(map)) {
                // Whatever entries a new map starts with are dropped, so that it holds exactly the
                // style's cell styles in list order.
                mapImp->m_entries.setLogicalLength(0);
                for (int i = 0; i < m_cellStyles.length(); ++i)
                    mapImp->m_entries.append(m_cellStyles[i]);
            }
            // A map of the drawing's own (kept from its file) steps aside rather than go.
            KtDbObjectId kept;
            // Runs only while no map is remembered. If the style were decomposed twice before a
            // take-back, the map found the second time would be the first save's, and remembering
            // it would lose the drawing's own. The id is kept only once the key is really free.
            if (m_saveKeptMap.isNull() && dictionary->getAt(kTableRtStyleMap, kept) == Tavo::eOk
                && !kept.isNull() && dictionary->remove(kTableRtStyleMap) == Tavo::eOk)
                m_saveKeptMap = kept;
            KtDbObjectId mapId;
            // The style is listed for recomposing only when the map is in the dictionary, because
            // composeForLoad folds the map in for listed styles alone.
            if (dictionary->setAt(kTableRtStyleMap, map, mapId) == Tavo::eOk) {
                tableRtAddToRecompose(db, objectId());
                (void)map->close();
            } else {
                // A map the dictionary refused is an ordinary heap object, so it is deleted rather
                // than closed.
                delete map;
            }
            (void)dictionary->close();
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableStyleImp::composeForLoad(KtDbObject *object, int fileType,
                                                    KtDb::KtDbDwgVersion version)
{
    (void)KtDbImpObject::composeForLoad(object, fileType, version);
    if (!object)
        object = facade();
    // Taking a save back finds the style's own settings: only what the save added goes.
    const bool takingBack = tableRtIsTakingBack(database());
    // Without a dictionary nothing was put aside. A real load still has to fill the margins from
    // the legacy values; a take-back skips that, since the style in memory kept its own.
    if (!object || object->extensionDictionary().isNull()) {
        if (!takingBack)
            correctDefaultValue(fileType, version);
        m_saveMadeDictionary = false;
        return Tavo::eOk;
    }
    KtDbDictionary *dictionary = nullptr;
    const Tavo::ErrorStatus opened =
            ktdbOpenObjectAs(object->extensionDictionary(), dictionary, KtDb::kForWrite);
    if (opened != Tavo::eOk || !dictionary) {
        correctDefaultValue(fileType, version);
        return opened != Tavo::eOk ? opened : Tavo::eNullObjectId;
    }
    KtDbDatabase *db = database();
    // Asked once before the entries are handled, because tableRtUnlist further down changes the
    // answer.
    const bool recomposed = tableRtIsRecomposed(db, objectId());
    // Set when cell styles came back from a map. It decides between the full default correction
    // and the margin-only step near the end.
    bool folded = false;
    // Set when an entry was erased, which means the dictionary may now be empty and can be offered
    // for release.
    bool removed = false;

    KtDbObject *entry = nullptr;
    if (dictionary->getAt(kTableRtRecord, entry, KtDb::kForWrite) == Tavo::eOk && entry) {
        KtDbXrecord *xrecord = KtDbXrecord::cast(entry);
        resbuf *chain = nullptr;
        if (xrecord)
            (void)xrecord->rbChain(&chain, db);
        // Skips any groups before the first 102. If there is none, marker stays null, both text
        // tests fail and the record is left alone.
        const resbuf *marker = chain;
        while (marker && marker->restype != 102)
            marker = marker->rbnext;
        bool erase = false;
        // This branch does not ask for recomposed: the marker alone identifies the record. A group
        // 94 with value 2, for example, sets m_dataType of the header row to 2.
        if (tableRtIsText(marker, 102, kTableRtStylePre2007)) {
            KtDbCellStyle *data = rowCellStyle(KtDb::kDataRow);
            KtDbCellStyle *title = rowCellStyle(KtDb::kTitleRow);
            KtDbCellStyle *header = rowCellStyle(KtDb::kHeaderRow);
            for (const resbuf *rb = marker->rbnext; rb && rb->restype != 102; rb = rb->rbnext) {
                switch (rb->restype) {
                case 1:
                    tableRtSetRowFormat(data, rb);
                    break;
                case 2:
                    tableRtSetRowFormat(title, rb);
                    break;
                case 3:
                    tableRtSetRowFormat(header, rb);
                    break;
                case 90:
                    tableRtSetRowInt(data, &KtDbCellStyle::m_dataType, rb);
                    break;
                case 91:
                    tableRtSetRowInt(data, &KtDbCellStyle::m_unitType, rb);
                    break;
                case 92:
                    tableRtSetRowInt(title, &KtDbCellStyle::m_dataType, rb);
                    break;
                case 93:
                    tableRtSetRowInt(title, &KtDbCellStyle::m_unitType, rb);
                    break;
                case 94:
                    tableRtSetRowInt(header, &KtDbCellStyle::m_dataType, rb);
                    break;
                case 95:
                    tableRtSetRowInt(header, &KtDbCellStyle::m_unitType, rb);
                    break;
                default:
                    break;
                }
            }
            erase = true;
        } else if (tableRtIsText(marker, 102, kTableRtStyleMap) && recomposed) {
            // In this form the record does not hold the styles but names a map object in a 360
            // group. A handle that cannot be resolved or opened is skipped, and the walk ends at
            // the next 102 group.
            for (const resbuf *rb = marker->rbnext; rb && rb->restype != 102; rb = rb->rbnext) {
                if (rb->restype != 360)
                    continue;
                KtDbObjectId mapId;
                if (ktdbGetObjectId(mapId, rb->resval.rlname) != Tavo::eOk || mapId.isNull())
                    continue;
                KtDbCellStyleMap *map = nullptr;
                if (ktdbOpenObjectAs(mapId, map, KtDb::kForRead) != Tavo::eOk || !map)
                    continue;
                if (const KtDbCellStyleMapImp *mapImp = tableRtMapImp(map))
                    tableRtTakeCellStyles(m_cellStyles, *mapImp, false);
                (void)map->close();
            }
            // The record goes once its section was walked, also when no map could be opened.
            erase = true;
            folded = true;
        }
        (void)ktutRelRb(chain);
        // The entry leaves the dictionary at once: a load that is still reading the drawing
        // may not yet have told the dictionary of the erasure, and the release below counts
        // the entries.
        if (erase) {
            (void)dictionary->remove(kTableRtRecord);
            removed = entry->erase(true) == Tavo::eOk;
        }
        (void)entry->close();
    }

    entry = nullptr;
    if (dictionary->getAt(kTableRtStyleMap, entry, KtDb::kForWrite) == Tavo::eOk && entry) {
        KtDbCellStyleMap *map = KtDbCellStyleMap::cast(entry);
        const KtDbCellStyleMapImp *mapImp = tableRtMapImp(map);
        // A map of a style that was not put aside is the drawing's own and stays in the dictionary
        // untouched.
        if (map && mapImp && recomposed) {
            // For file type 1 or a version below 28, the rows just read from the file outrank the
            // map in the settings the old format can express, so an edit made there survives.
            const bool legacyWins = fileType == 1 || static_cast<int>(version) < kTableRtFirst2010;
            // What the file's legacy rows set.
            KtDbCellStyle before[kTableRtStandardSlots];
            // The list may be shorter than three, and before has exactly three places, so this is
            // the smaller of the two. The copy must be taken before tableRtTakeCellStyles
            // overwrites the slots.
            const int standard = m_cellStyles.length() < kTableRtStandardSlots
                                         ? m_cellStyles.length()
                                         : kTableRtStandardSlots;
            for (int slot = 0; slot < standard; ++slot)
                before[slot] = m_cellStyles[slot];
            tableRtTakeCellStyles(m_cellStyles, *mapImp, true);
            if (legacyWins) {
                // Just text style, text height, alignment and content colour go back to the file's
                // values. Say the file gives the title a height of 0.25 and the map 0.18: the
                // title ends with 0.25 but keeps the map's other settings.
                for (int slot = 0; slot < standard && slot < m_cellStyles.length(); ++slot) {
                    KtDbCellStyle &cell = m_cellStyles[slot];
                    cell.m_textStyle = before[slot].m_textStyle;
                    cell.m_textHeight = before[slot].m_textHeight;
                    cell.m_alignment = before[slot].m_alignment;
                    cell.m_contentColor = before[slot].m_contentColor;
                }
            }
            (void)dictionary->remove(kTableRtStyleMap);
            // The erase stands first in the expression so that it runs even if removed is already
            // true.
            removed = entry->erase(true) == Tavo::eOk || removed;
            folded = true;
        }
        (void)entry->close();
    }
    // Comes after the block above, which has freed the key by removing the map the save added. The
    // drawing's own map then returns under the same key, and the remembered id is cleared so the
    // next save can note a new one.
    if (takingBack && !m_saveKeptMap.isNull()) {
        KtDbObject *kept = nullptr;
        KtDbObjectId keptId;
        if (ktdbOpenKtDbObject(kept, m_saveKeptMap, KtDb::kForWrite) == Tavo::eOk) {
            if (dictionary->setAt(kTableRtStyleMap, kept, keptId) == Tavo::eOk)
                removed = false;
            (void)kept->close();
        }
        m_saveKeptMap.setNull();
    }

    // Has an effect only for a load, since tableRtUnlist leaves the list alone during a take-back.
    if (folded)
        tableRtUnlist(db, objectId());
    // A style without a folded map knows its cell margins only through the legacy pair, so the
    // full correction applies. A folded one got its cell styles from the map, and running the
    // correction would overwrite their margins; just the table-wide ones are filled below.
    if (!folded) {
        if (!takingBack)
            correctDefaultValue(fileType, version);
    } else if (static_cast<int>(version) <= kTableRtLast2007 && !takingBack) {
        // A file of that version held only the legacy margins; a save's own objects coming
        // back found the style's margins where they were.
        m_tableCellStyle.m_margins[kTableRtTop] = m_vertCellMargin;
        m_tableCellStyle.m_margins[kTableRtBottom] = m_vertCellMargin;
        m_tableCellStyle.m_margins[kTableRtLeft] = m_horzCellMargin;
        m_tableCellStyle.m_margins[kTableRtRight] = m_horzCellMargin;
        m_tableCellStyle.m_margins[kTableRtHorzSpacing] = 0.06;
        m_tableCellStyle.m_margins[kTableRtVertSpacing] = 0.06;
    }
    (void)dictionary->close();
    // A dictionary that was there before the save stays: only one emptied here by a load, or
    // made by the save taken back, goes.
    if (takingBack ? m_saveMadeDictionary : removed)
        (void)object->releaseExtensionDictionary();
    // Cleared after the decision above has used it, so the next save judges the dictionary anew.
    if (takingBack)
        m_saveMadeDictionary = false;
    return Tavo::eOk;
}

// Brings the legacy margin pair and the per-side margins into line. For older or non-binary input
// the pair is the source; for newer files the per-side values are, and the pair is derived from
// them.
void KtDbTableStyleImp::correctDefaultValue(int fileType, KtDb::KtDbDwgVersion version)
{
    if (fileType != 0 || static_cast<int>(version) < kTableRtFirst2010) {
        KtDbDatabase *db = database();
        // A drawing with a nonzero measurement gets 0.18 as cell spacing, others 0.06. A style
        // without a database counts as the second case.
        const double spacing = db && db->measurement() != 0 ? 0.18 : 0.06;
        const auto takeLegacy = [this, spacing](KtDbCellStyle &cell) {
            cell.m_margins[kTableRtTop] = m_vertCellMargin;
            cell.m_margins[kTableRtBottom] = m_vertCellMargin;
            cell.m_margins[kTableRtLeft] = m_horzCellMargin;
            cell.m_margins[kTableRtRight] = m_horzCellMargin;
            cell.m_margins[kTableRtHorzSpacing] = spacing;
            cell.m_margins[kTableRtVertSpacing] = spacing;
        };
        takeLegacy(m_tableCellStyle);
        for (int slot = 0; slot < kTableRtStandardSlots && slot < m_cellStyles.length(); ++slot) {
            KtDbCellStyle &cell = m_cellStyles[slot];
            takeLegacy(cell);
            // Marks the margins just set as the cell style's own.
            cell.m_marginOverride = 1;
            // Without a fill the stored background colour carries no meaning, so it is set to none
            // instead of keeping a stray value.
            if (!cell.m_backgroundFill)
                cell.m_backgroundColor = colorOf(KtCmEntityColor::kNone);
        }
        // Assigned, not combined, so other value flags of the title are cleared.
        if (kTableRtTitleSlot < m_cellStyles.length())
            m_cellStyles[kTableRtTitleSlot].m_valueFlags = kTableRtMergeAll;
        return;
    }
    // With the override set, the data row decides: a top margin of 0.1 and a left one of 0.2
    // become the legacy pair and then the table's top and bottom 0.1, left and right 0.2. The data
    // cell style itself is not changed.
    if (m_tableCellStyle.m_marginOverride != 0 && m_cellStyles.length() > kTableRtDataSlot) {
        const KtDbCellStyle &data = m_cellStyles[kTableRtDataSlot];
        m_vertCellMargin = data.m_margins[kTableRtTop];
        m_horzCellMargin = data.m_margins[kTableRtLeft];
        m_tableCellStyle.m_margins[kTableRtTop] = m_vertCellMargin;
        m_tableCellStyle.m_margins[kTableRtBottom] = m_vertCellMargin;
        m_tableCellStyle.m_margins[kTableRtLeft] = m_horzCellMargin;
        m_tableCellStyle.m_margins[kTableRtRight] = m_horzCellMargin;
        return;
    }
    // Without the override the table-wide margins are the source and just the legacy pair changes.
    m_vertCellMargin = m_tableCellStyle.m_margins[kTableRtTop];
    m_horzCellMargin = m_tableCellStyle.m_margins[kTableRtLeft];
}

// ---- the table entity ------------------------------------------------------------------------

namespace {

const wchar_t kTableRt2008[] = L"ACAD_ROUNDTRIP_2008_TABLE_ENTITY";
const wchar_t kTableRtPre2007[] = L"ACAD_ROUNDTRIP_PRE2007_TABLE";
const wchar_t *const kTableRtPre2007Cells = kTableRtPre2007CellsMarker;

constexpr int kTableRtR12 = 16;
// Largest difference at which two cell checksums still count as equal; they are doubles that went
// through a file.
constexpr double kTableRtChecksumTolerance = 1e-10;
// The low 18 bits, the part of a cell's flags that setRoudtripData compares with what the file
// gave.
constexpr std::uint32_t kTableRtFiledCellFlags = 0x3FFFF;
// Table overrides of the data formats of the title, header and data rows, with their bits in
// the table mask.
constexpr int kTableRtTitleFormatKey = 24;
constexpr int kTableRtHeaderFormatKey = 25;
constexpr int kTableRtDataFormatKey = 26;
// A file's table holds at most this many cells; more is a damaged count.
constexpr long long kTableRtMostCells = 1000000;

// Appends one item to the chain and answers it; null when memory is exhausted (the chain
// stays as it is).
resbuf *tableRtAdd(resbuf *&head, resbuf *&tail, resbuf *item)
{
    if (!item)
        return nullptr;
    // With a null head the item starts the chain and tail is not read. Otherwise tail must be the
    // last item of the chain that head begins, or the items after it would be cut off.
    if (!head)
        head = item;
    else
        tail->rbnext = item;
    tail = item;
    // The item may itself be a list of several groups, as ktutBuildList returns, so tail moves to
    // its true end before the next append.
    while (tail->rbnext)
        tail = tail->rbnext;
    return item;
}

// The group is added even for a null id, with no handle filled in. The reader relies on groups by
// position, and tableRtIdOf turns an empty handle back into a null id.
void tableRtAddName(resbuf *&head, resbuf *&tail, int code, const KtDbObjectId &id)
{
    resbuf *item = tableRtAdd(head, tail, ktutNewRb(code));
    if (item && !id.isNull())
        (void)ktdbGetHqsName(item->resval.rlname, id);
}

void tableRtAddPoint(resbuf *&head, resbuf *&tail, int code, const KtGePoint3d &point)
{
    if (resbuf *item = tableRtAdd(head, tail, ktutNewRb(code))) {
        item->resval.rpoint[0] = point.x;
        item->resval.rpoint[1] = point.y;
        item->resval.rpoint[2] = point.z;
    }
}

void tableRtAddInt(resbuf *&head, resbuf *&tail, int code, int value)
{
    tableRtAdd(head, tail, ktutBuildList(code, value, RB_NONE));
}

// An empty handle and one that cannot be resolved both give a null id, so callers need a single
// test. The item must be of a handle group, because rlname shares its storage with the other value
// types.
KtDbObjectId tableRtIdOf(const resbuf *rb)
{
    KtDbObjectId id;
    if (rb && rb->resval.rlname[0] != 0)
        (void)ktdbGetObjectId(id, rb->resval.rlname);
    return id;
}

// The value of a numeric group as a 32-bit integer, whatever its integer width.
int tableRtInt(const resbuf *rb)
{
    const int code = rb->restype;
    // These code ranges store a 16-bit value. Reading rlong for them would take in bytes that were
    // not set: code 70 is read from rint, code 90 from rlong.
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289)
        || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070))
        return rb->resval.rint;
    return rb->resval.rlong;
}

// Asking a value of another kind for its format data can throw a wide string. It is turned into
// false here so that one odd override does not end a save.
bool tableRtFormatOf(const KtTableVariant &value, KtFormatData &format)
{
    try {
        format = value.getFormatData();
        return true;
    } catch (const wchar_t *) {
        return false;
    }
}

// Erases the object of id when owner owns it; true when it went.
bool tableRtEraseOwned(const KtDbObjectId &id, const KtDbObjectId &owner)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk)
        return false;
    // The owner test keeps an object that merely is referenced from being erased. A null owner
    // never matches.
    const bool owned = !owner.isNull() && object->ownerId() == owner;
    const bool erased = owned && object->erase(true) == Tavo::eOk;
    (void)object->close();
    return erased;
}

// Erases the data table of the cell part of a round-trip chain, with the value records of its
// cells, when the record owns it.
void tableRtEraseCellData(const resbuf *chain, const KtDbObjectId &recordId)
{
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        // The data table's handle must follow the marker directly in a 360 group; other groups are
        // passed over.
        if ((!tableRtIsText(rb, 2, kTableRtPre2007CellsMarker)
             && !tableRtIsText(rb, 102, kTableRtPre2007CellsMarker))
            || !rb->rbnext || rb->rbnext->restype != 360)
            continue;
        KtDbObjectId cellsId;
        if (rb->rbnext->resval.rlname[0] != 0)
            (void)ktdbGetObjectId(cellsId, rb->rbnext->resval.rlname);
        KtDbDataTable *cells = nullptr;
        if (cellsId.isNull() || ktdbOpenObjectAs(cellsId, cells, KtDb::kForWrite) != Tavo::eOk
            || !cells)
            continue;
        if (cells->ownerId() == recordId) {
            // The value records sit in column 3 of a four-column table, the layout
            // decomposeForSave writes. A table with another column count is erased without looking
            // for records in it. They go first, because their ids are read from the table.
            const std::uint32_t rows = cells->numColumns() == 4 ? cells->numRows() : 0;
            for (std::uint32_t row = 0; row < rows; ++row) {
                KtDbDataCell value;
                if (cells->getCellAt(row, 3, value) == Tavo::eOk)
                    (void)tableRtEraseOwned(static_cast<KtDbObjectId>(value), cellsId);
            }
            (void)cells->erase(true);
        }
        (void)cells->close();
    }
}

// Gives the objects the content owns to the table.
void tableRtAdoptOwned(KtDbTableContent *content, const KtDbObjectId &tableId)
{
    if (!content || tableId.isNull())
        return;
    // Writing the content to a deep clone filer changes nothing in it but makes the filer note the
    // ids of owned objects, which the loop then fetches one by one.
    KtDbDeepCloneFiler filer;
    (void)content->dwgOutFields(&filer);
    KtDbObjectId id;
    while (filer.getNextOwnedObject(id)) {
        KtDbObject *owned = nullptr;
        if (id.isNull() || ktdbOpenKtDbObject(owned, id, KtDb::kForWrite) != Tavo::eOk)
            continue;
        (void)owned->setOwnerId(tableId);
        (void)owned->close();
    }
}

} // namespace

// Collects what the older format drops from a cell, plus a checksum of its value format by which
// setRoudtripData later recognises the cell. The caller must release the chain, which is null when
// the value gives none.
void KtTableCell::getRoudtripData(double &checksum, std::uint32_t &cellFlags,
                                  std::uint32_t &extendedFlags, resbuf *&chain) const
{
    checksum = KtDbTableImp::cellChecksum(m_value.format());
    cellFlags = static_cast<std::uint32_t>(m_neighbourOverrides);
    extendedFlags = static_cast<std::uint32_t>(m_furtherWord);
    chain = nullptr;
    // A failed get may leave the pointer in any state, so it is reset before the caller releases
    // it.
    if (!m_value.get(&chain))
        chain = nullptr;
}

// Puts the kept data back where the cell still matches what was saved. If the format's checksum
// differs, the file's cell has changed and its own value stands. The chain remains the caller's.
void KtTableCell::setRoudtripData(double checksum, std::uint32_t cellFlags,
                                  std::uint32_t extendedFlags, const resbuf *chain)
{
    const double current = KtDbTableImp::cellChecksum(m_value.format());
    if (std::fabs(current - checksum) <= kTableRtChecksumTolerance) {
        m_furtherWord = static_cast<std::int32_t>(extendedFlags);
        if (chain)
            (void)m_value.set(*chain);
    }
    // Compares the low 18 bits and, if they agree, takes the full word with its upper bits. Stored
    // 0x40005 against a current 0x5 matches and restores 0x40005; against a current 0x7 the cell
    // keeps 0x7.
    if ((cellFlags & kTableRtFiledCellFlags) == static_cast<std::uint32_t>(m_neighbourOverrides))
        m_neighbourOverrides = static_cast<std::int32_t>(cellFlags);
}

// Handles three levels of target: up to R12 the table becomes a block reference, up to 2004 the
// record gets two sections, and later formats that need one get the first section alone.
Tavo::ErrorStatus KtDbTableImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                 KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                 bool &exchangeXData)
{
    replaceObj = nullptr;
    replaceId.setNull();
    (void)KtDbBlockReferenceImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    auto *table = static_cast<KtDbTable *>(facade());
    KtDbDatabase *db = database();
    const int value = static_cast<int>(version);
    // What a save changes is the file's: the table's block stays as it is.
    suppressRegenerateTable(true);

    if (value <= kTableRtR12) {
        // The fields are captured before the hand-over, since afterwards the id belongs to the
        // reference. The filer is rewound so the reference can read from the start.
        KtDbDwgCopyFiler filer;
        filer.setDatabase(db);
        (void)table->dwgOutFields(&filer);
        (void)filer.seek(0, 0);
        auto *reference = new KtDbBlockReference;
        const KtDbObjectId id = objectId();
        // This status means that the hand-over succeeded and the old object is now spare. With
        // another status the reference never entered the database, so it is deleted and the table
        // stays as it was.
        if (table->handOverTo(reference, true, true) != Tavo::eObjectToBeDeleted) {
            delete reference;
            return Tavo::eOk;
        }
        // A save takes the table back once the file is written; the drawing keeps the table.
        KtDbImpDatabase *dbImp = KtDbImpDatabase::of(db);
        if (dbImp && dbImp->isDecomposingForSave())
            dbImp->noteTurnedForSave(id, table, true, true);
        else
            (void)table->erase(true);
        const Tavo::ErrorStatus es = reference->dwgInFields(&filer);
        (void)reference->close();
        return es;
    }

    // Breaks are worked out before the content is read back below, and a table is split only if it
    // has more than one row range.
    if (isBreakEnabled()) {
        calcBreakData(table, false);
        if (m_breakData.m_ranges.length() > 1)
            splitTable(table, m_breakData);
    }
    setFromContent(m_content, true);
    // Such a format holds the content itself, so without break data there is nothing to put aside.
    if (value >= kTableRtFirst2010 && m_breakDataFlag == 0)
        return Tavo::eOk;
    if (!db || !m_content)
        return Tavo::eOk;

    // A database copy of the content is made for the file, so the version-specific decomposition
    // further down changes the copy and leaves m_content alone.
    auto *copy = new KtDbTableContent;
    KtDbObjectId copyId;
    if (db->addKtDbObject(copyId, copy) == Tavo::eOk) {
        (void)static_cast<KtDbObject *>(copy)->copyFrom(static_cast<const KtRxObject *>(m_content));
        m_filingIds[0] = copyId;
        (void)copy->close();
    } else {
        delete copy;
    }
    // Remembers the drawing's own geometry object once; a second pass before the take-back keeps
    // the first id. The slot is cleared so that geometry made for this file does not get mixed up
    // with it.
    if (m_saveKeptGeometry.isNull())
        m_saveKeptGeometry = m_filingIds[1];
    m_filingIds[1].setNull();
    makeTableGeometryData(table);

    // Both objects stay open until after the record is written, because their owner can be set
    // only once the record exists. Replacements they might offer are ignored.
    KtDbObject *copyObject = nullptr;
    KtDbObject *geometry = nullptr;
    if (!m_filingIds[0].isNull()
        && ktdbOpenKtDbObject(copyObject, m_filingIds[0], KtDb::kForWrite) == Tavo::eOk) {
        KtDbObject *ignored = nullptr;
        KtDbObjectId ignoredId;
        (void)copyObject->decomposeForSave(version, ignored, ignoredId, exchangeXData);
    }
    if (!m_filingIds[1].isNull()
        && ktdbOpenKtDbObject(geometry, m_filingIds[1], KtDb::kForWrite) == Tavo::eOk) {
        KtDbObject *ignored = nullptr;
        KtDbObjectId ignoredId;
        (void)geometry->decomposeForSave(version, ignored, ignoredId, exchangeXData);
    }
    tableRtAddToRecompose(db, objectId());

    // A record of the file the drawing came from is rewritten for this one: the drawing gets
    // it back as it was once the file is written.
    const KtDbImpDatabase *saving = KtDbImpDatabase::of(db);
    // Has to run before createXrecord, as the record is then rewritten. A copy already kept is not
    // replaced, since by then the record could hold a save's data.
    if (saving && saving->isDecomposingForSave() && !m_saveKeptRecord)
        m_saveKeptRecord = tableRtRecordChain(table);

    if (KtDbXrecord *xrecord = createXrecord(table, kTableRtRecord)) {
        // composeForLoad erases and copies from these objects only if the record owns them, so
        // this ownership is what marks them as made by the save.
        if (copyObject)
            (void)copyObject->setOwnerId(xrecord->objectId());
        if (geometry)
            (void)geometry->setOwnerId(xrecord->objectId());
        resbuf *head = nullptr;
        resbuf *tail = nullptr;
        tableRtAdd(head, tail, ktutBuildList(102, kTableRt2008, RB_NONE));
        tableRtAddName(head, tail, 360, m_filingIds[0]);
        // The order is fixed: 70, option, flow direction, 40, two words, the heights, the ranges,
        // the split tables. The first three loose 90 groups are told apart by counting in
        // read2008RoundTripData.
        if (m_breakData.m_option != 0) {
            tableRtAdd(head, tail, ktutBuildList(70, 1, RB_NONE));
            tableRtAddInt(head, tail, 90, m_breakData.m_option);
            tableRtAddInt(head, tail, 90, m_breakData.m_flowDirection);
            tableRtAdd(head, tail, ktutBuildList(40, m_breakData.m_spacing, RB_NONE));
            tableRtAddInt(head, tail, 90, m_breakData.m_furtherWord1);
            tableRtAddInt(head, tail, 90, m_breakData.m_furtherWord2);
            tableRtAddInt(head, tail, 90, m_breakData.m_heights.length());
            for (const KtTableBreakHeight &height : m_breakData.m_heights) {
                tableRtAddPoint(head, tail, 10, height.m_position);
                tableRtAdd(head, tail, ktutBuildList(40, height.m_height, RB_NONE));
                tableRtAddInt(head, tail, 90, height.m_word);
            }
            tableRtAddInt(head, tail, 90, m_breakData.m_ranges.length());
            for (const KtTableBreakRowRange &range : m_breakData.m_ranges) {
                tableRtAddPoint(head, tail, 10, range.m_origin);
                tableRtAddInt(head, tail, 90, range.m_firstRow);
                tableRtAddInt(head, tail, 90, range.m_lastRow);
            }
            tableRtAddInt(head, tail, 90, m_breakData.m_splitTables.length());
            for (const KtDbObjectId &split : m_breakData.m_splitTables)
                tableRtAddName(head, tail, 330, split);
        } else {
            // Without break options the table is one range from row 0 to the last. For five rows
            // that gives 70 = 2, 90 = 1, the origin, 90 = 0 and 90 = 4.
            tableRtAdd(head, tail, ktutBuildList(70, 2, RB_NONE));
            tableRtAddInt(head, tail, 90, 1);
            tableRtAddPoint(head, tail, 10, KtGePoint3d::kOrigin);
            tableRtAddInt(head, tail, 90, 0);
            tableRtAddInt(head, tail, 90, contentNumRows(m_content) - 1);
        }
        tableRtAddName(head, tail, 361, m_filingIds[1]);
        if (head)
            (void)xrecord->setFromRbChain(*head, db);
        (void)ktutRelRb(head);
        (void)xrecord->close();
    }
    if (copyObject)
        (void)copyObject->close();
    if (geometry)
        (void)geometry->close();

    // Later formats need no legacy section, so the record is finished.
    if (value > kTableRtLast2004)
        return Tavo::eOk;
    KtDbXrecord *xrecord = createXrecord(table, kTableRtRecord);
    if (!xrecord)
        return Tavo::eOk;
    // Setting a record replaces its whole content, so the section just written is read back and
    // the next one is appended to it.
    resbuf *head = nullptr;
    (void)xrecord->rbChain(&head, db);
    resbuf *tail = head;
    while (tail && tail->rbnext)
        tail = tail->rbnext;
    tableRtAdd(head, tail, ktutBuildList(102, kTableRtPre2007, RB_NONE));
    // The row and column counts let the reader check that the table still has the same shape
    // before it assigns cell data.
    tableRtAddInt(head, tail, 90, m_legacyRows);
    tableRtAddInt(head, tail, 91, m_legacyColumns);

    // One row kind: its override key, its bit in the override mask and the codes for data type,
    // unit type and format text. The bit is 1 shifted left by key minus 1, so key 24 gives
    // 0x800000.
    struct RowFormat
    {
        int key;
        std::uint32_t bit;
        int codes[3];
    };

    const RowFormat rows[] = {{kTableRtTitleFormatKey, 0x800000u, {92, 93, 1}},
                              {kTableRtHeaderFormatKey, 0x1000000u, {94, 95, 2}},
                              {kTableRtDataFormatKey, 0x2000000u, {96, 97, 3}}};
    for (const RowFormat &row : rows) {
        KtTableVariant override;
        KtFormatData format;
        // A row is written only if the override is set, stored and really a format. The codes
        // differ per row, so a skipped row leaves no doubt about the others.
        if (!(m_overrideFlags[0] & row.bit) || !getValue(row.key, override)
            || !tableRtFormatOf(override, format))
            continue;
        tableRtAddInt(head, tail, row.codes[0], format.m_dataType);
        tableRtAddInt(head, tail, row.codes[1], format.m_unitType);
        tableRtAdd(head, tail,
                   ktutBuildList(row.codes[2],
                                 format.m_format.kwszPtr() ? format.m_format.kwszPtr() : L"",
                                 RB_NONE));
    }
    tableRtAdd(head, tail, ktutBuildList(102, kTableRtPre2007Cells, RB_NONE));
    auto *cells = new KtDbDataTable;
    KtDbObjectId cellsId;
    // Without a data table the marker is still written, followed by an empty handle, and the
    // function ends once the record is stored.
    if (db->addKtDbObject(cellsId, cells) != Tavo::eOk) {
        delete cells;
        cells = nullptr;
        cellsId.setNull();
    } else {
        // The record owns the cell data, the cell data its value records: they go together.
        (void)cells->setOwnerId(xrecord->objectId());
    }
    tableRtAddName(head, tail, 360, cellsId);
    if (head)
        (void)xrecord->setFromRbChain(*head, db);
    (void)ktutRelRb(head);
    (void)xrecord->close();
    if (!cells)
        return Tavo::eOk;

    (void)cells->appendColumn(KtDbDataCell::kDouble, L"");
    (void)cells->appendColumn(KtDbDataCell::kInteger, L"");
    (void)cells->appendColumn(KtDbDataCell::kInteger, L"");
    (void)cells->appendColumn(KtDbDataCell::kHardOwnerId, L"");
    // Rows of the data table follow the cells row by row, which is the order the reader's index
    // depends on.
    for (int row = 0; row < m_legacyRows; ++row) {
        for (int column = 0; column < m_legacyColumns; ++column) {
            const KtTableCell *cell = getCell(row, column);
            // A cell that getCell does not find still yields a row with these zeros. Leaving it
            // out would shift all cells after it by one.
            double checksum = 0.0;
            std::uint32_t cellFlags = 0;
            std::uint32_t extendedFlags = 0;
            resbuf *valueChain = nullptr;
            if (cell)
                cell->getRoudtripData(checksum, cellFlags, extendedFlags, valueChain);
            KtDbObjectId valueId;
            // Every cell gets a value record of its own, empty if it has no value. It is owned by
            // the data table so that tableRtEraseCellData can find and erase it.
            auto *valueRecord = new KtDbXrecord;
            if (db->addKtDbObject(valueId, valueRecord) == Tavo::eOk) {
                (void)valueRecord->setOwnerId(cellsId);
                if (valueChain)
                    (void)valueRecord->setFromRbChain(*valueChain, db);
                (void)valueRecord->close();
            } else {
                delete valueRecord;
                valueId.setNull();
            }
            (void)ktutRelRb(valueChain);
            // The items must follow the column order set above: checksum, cell flags, extended
            // flags, value record.
            KtDbDataCellArray rowCells;
            rowCells.append(KtDbDataCell(checksum));
            rowCells.append(KtDbDataCell(static_cast<int>(cellFlags)));
            rowCells.append(KtDbDataCell(static_cast<int>(extendedFlags)));
            rowCells.append(KtDbDataCell(KtDbHardOwnershipId(valueId)));
            (void)cells->appendRow(rowCells, true);
        }
    }
    (void)cells->close();
    return Tavo::eOk;
}

// Chooses which side is the source: below version 28, or for a nonzero file type, the content is
// built from the table's cells; otherwise the table's fields are filled from the content.
void KtDbTableImp::composeData(KtDbObject *object, int version, int fileType, KtDbTableContent *)
{
    auto *table = KtDbTable::cast(object ? object : facade());
    if (version < kTableRtFirst2010 || fileType != 0)
        makeContent(table, m_content);
    else
        setFromContent(m_content, false);
}

// Reads one section from its marker and answers the next 102 group, or null at the end of the
// chain or when a fixed sequence breaks off early. Break settings go to breakData, but the break
// flag and the two filing ids are set on the table at once.
const resbuf *KtDbTableImp::read2008RoundTripData(const resbuf *chain, int fileType,
                                                  KtTableBreakData &breakData)
{
    KtDbImpDatabase *dbImp = KtDbImpDatabase::of(database());
    KtDbFilerController *controller = nullptr;
    // References are reported only while a file of type 0 is being read through an input filer;
    // otherwise controller stays null and ids are just stored.
    if (fileType == 0 && dbImp && dbImp->inputFiler())
        controller = dbImp->inputFiler()->controller();
    int handled90 = 0;
    const resbuf *rb = chain ? chain->rbnext : nullptr;
    for (; rb && rb->restype != 102; rb = rb->rbnext) {
        switch (rb->restype) {
        case 70: {
            // The writer uses 2 for a table without break options, which is 0 in memory.
            const int flag = tableRtInt(rb);
            m_breakDataFlag = flag == 2 ? 0 : flag;
            break;
        }
        case 90: {
            ++handled90;
            // With break data the first loose 90 is the option, the second the flow direction and
            // the third the range count. With flag 0 the very first is the range count already.
            // The 90 groups inside heights and ranges do not count, because the loops there
            // consume them.
            if (m_breakDataFlag != 0 && handled90 == 1) {
                breakData.m_option = tableRtInt(rb);
                break;
            }
            if (m_breakDataFlag != 0 && handled90 == 2) {
                breakData.m_flowDirection = tableRtInt(rb);
                break;
            }
            // Later lone counts (the split tables) are passed over.
            if (m_breakDataFlag != 0 && handled90 > 3)
                break;
            const int count = tableRtInt(rb);
            for (int i = 0; i < count; ++i) {
                KtTableBreakRowRange range;
                // Each range takes exactly three groups. One with an unexpected code leaves its
                // field at a default but is still consumed, so the ranges after it stay aligned.
                const resbuf *point = rb->rbnext;
                if (!point)
                    return nullptr;
                if (point->restype == 10)
                    range.m_origin.set(point->resval.rpoint[0], point->resval.rpoint[1],
                                       point->resval.rpoint[2]);
                const resbuf *first = point->rbnext;
                if (!first)
                    return nullptr;
                range.m_firstRow = first->restype == 90 ? tableRtInt(first) : 0;
                const resbuf *last = first->rbnext;
                if (!last)
                    return nullptr;
                range.m_lastRow = last->restype == 90 ? tableRtInt(last) : 0;
                breakData.m_ranges.append(range);
                // Moves to the last group consumed; the outer loop then steps to the one after it.
                // A count of zero or less leaves rb where it is.
                rb = last;
            }
            break;
        }
        case 40: {
            // The spacing heads a fixed run: two words, the height count, then point, height and
            // word for each entry. Taking it as a whole keeps its 90 groups out of handled90.
            breakData.m_spacing = rb->resval.rreal;
            const resbuf *first = rb->rbnext;
            if (!first)
                return nullptr;
            // Narrowed to 16 bits, so larger values are cut to their low half.
            breakData.m_furtherWord1 =
                    static_cast<std::int16_t>(first->restype == 90 ? tableRtInt(first) : 0);
            const resbuf *second = first->rbnext;
            if (!second)
                return nullptr;
            breakData.m_furtherWord2 =
                    static_cast<std::int16_t>(second->restype == 90 ? tableRtInt(second) : 0);
            const resbuf *counted = second->rbnext;
            if (!counted)
                return nullptr;
            const int count = counted->restype == 90 ? tableRtInt(counted) : 0;
            rb = counted;
            for (int i = 0; i < count; ++i) {
                KtTableBreakHeight height;
                const resbuf *point = rb->rbnext;
                if (!point)
                    return nullptr;
                if (point->restype == 10)
                    height.m_position.set(point->resval.rpoint[0], point->resval.rpoint[1],
                                          point->resval.rpoint[2]);
                const resbuf *size = point->rbnext;
                if (!size)
                    return nullptr;
                height.m_height = size->restype == 40 ? size->resval.rreal : 0.0;
                const resbuf *word = size->rbnext;
                if (!word)
                    return nullptr;
                height.m_word =
                        static_cast<std::int16_t>(word->restype == 90 ? tableRtInt(word) : 0);
                breakData.m_heights.append(height);
                rb = word;
            }
            break;
        }
        case 330:
            breakData.m_splitTables.append(tableRtIdOf(rb));
            break;
        case 360:
        case 361: {
            const KtDbObjectId id = tableRtIdOf(rb);
            // Slot 0 is the content copy from group 360, slot 1 the geometry from group 361.
            m_filingIds[rb->restype == 360 ? 0 : 1] = id;
            if (controller && !id.isNull())
                controller->addReference(id, KtDb::kHardOwnershipRef);
            break;
        }
        default:
            break;
        }
    }
    return rb;
}

// Reads the older section from its marker. It answers the group at which it stopped, or null at
// the end of the chain; cellDataRead becomes true only when the cells of a matching data table
// were walked.
const resbuf *KtDbTableImp::read2007RoundTripData(const resbuf *chain, bool &cellDataRead)
{
    // One format gathers data and unit type until a text group closes the row and stores it. With
    // 92 = 4, 93 = 0 and a text in group 1, the title override gets all three. A value not given
    // for the next row carries over from the last.
    KtFormatData format;
    int rows = 0;
    int columns = 0;
    bool seen90 = false;
    bool seen91 = false;
    bool seen92 = false;
    const auto setFormat = [this, &format](int key) {
        KtTableVariant value;
        value.setFormatData(format);
        setValue(key, value);
    };
    const resbuf *rb = chain ? chain->rbnext : nullptr;
    for (; rb; rb = rb->rbnext) {
        switch (rb->restype) {
        case 90:
            // The first 90 and the first 91 are the table's size; repeats must not overwrite it,
            // since the size is checked before cells are restored.
            if (!seen90)
                rows = static_cast<std::int16_t>(tableRtInt(rb));
            seen90 = true;
            break;
        case 91:
            if (!seen91) {
                columns = tableRtInt(rb);
            } else {
                // A repeated 91 stores the header format gathered so far with an empty text, and a
                // repeated 92 does the same for the data rows.
                format.m_format = L"";
                setFormat(kTableRtHeaderFormatKey);
            }
            seen91 = true;
            break;
        case 92:
            if (!seen92) {
                format.m_dataType = tableRtInt(rb);
            } else {
                format.m_format = L"";
                setFormat(kTableRtDataFormatKey);
            }
            seen92 = true;
            break;
        case 93:
        case 95:
        case 97:
            format.m_unitType = tableRtInt(rb);
            break;
        case 94:
        case 96:
            format.m_dataType = tableRtInt(rb);
            break;
        case 1:
            format.m_format = tableRtText(rb);
            setFormat(kTableRtTitleFormatKey);
            break;
        case 3:
            format.m_format = tableRtText(rb);
            setFormat(kTableRtDataFormatKey);
            break;
        case 102:
        case 2: {
            // Files carry the cell marker as a 102 group; a group 2 marker is read alike.
            const bool marker = tableRtIsText(rb, rb->restype, kTableRtPre2007Cells);
            // Another section begins here, so its marker goes back to the caller to be examined.
            if (rb->restype == 102 && !marker)
                return rb;
            // A group 2 that is not the marker is the header row's format text.
            if (!marker) {
                format.m_format = tableRtText(rb);
                setFormat(kTableRtHeaderFormatKey);
                break;
            }
            const resbuf *named = rb->rbnext;
            // Cell data is assigned by position, so a table of another shape cannot use it. The
            // handle group after the marker is skipped and reading goes on.
            if (rows != m_legacyRows || columns != m_legacyColumns) {
                if (!named)
                    return nullptr;
                rb = named;
                break;
            }
            if (!named || named->restype != 360) {
                cellDataRead = false;
                return named;
            }
            const KtDbObjectId cellsId = tableRtIdOf(named);
            rb = named;
            if (cellsId.isNull())
                break;
            KtDbDataTable *cells = nullptr;
            if (ktdbOpenObjectAs(cellsId, cells, KtDb::kForWrite) != Tavo::eOk || !cells) {
                cellDataRead = false;
                return named;
            }
            // Multiplied in 64 bits: 30000 rows by 100000 columns make 3000000000, which does not
            // fit an int. The limit and the row count can then be checked on the true product.
            const long long count = static_cast<long long>(rows) * columns;
            if (cells->numColumns() != 4 || count > kTableRtMostCells
                || static_cast<long long>(cells->numRows()) != count) {
                (void)cells->close();
                break;
            }
            KtDbDatabase *db = database();
            for (int row = 0; row < rows; ++row) {
                for (int column = 0; column < columns; ++column) {
                    KtTableCell *cell = getCell(row, column);
                    // Rows are numbered across, then down: in a table with 4 columns, row 2 and
                    // column 1 give index 2 * 4 + 1 = 9.
                    const auto index = static_cast<std::uint32_t>(row * columns + column);
                    KtDbDataCell checksum;
                    KtDbDataCell cellFlags;
                    KtDbDataCell extendedFlags;
                    KtDbDataCell valueRecord;
                    // A cell that is missing or cannot be read is passed over by itself; the index
                    // is computed afresh, so the others are not affected.
                    if (!cell || cells->getCellAt(index, 0, checksum) != Tavo::eOk
                        || cells->getCellAt(index, 1, cellFlags) != Tavo::eOk
                        || cells->getCellAt(index, 2, extendedFlags) != Tavo::eOk
                        || cells->getCellAt(index, 3, valueRecord) != Tavo::eOk)
                        continue;
                    resbuf *valueChain = nullptr;
                    KtDbXrecord *xrecord = nullptr;
                    const KtDbObjectId valueId = static_cast<KtDbObjectId>(valueRecord);
                    // Without a readable record the chain stays null, and the cell still gets its
                    // flags back if its checks pass.
                    if (!valueId.isNull()
                        && ktdbOpenObjectAs(valueId, xrecord, KtDb::kForRead) == Tavo::eOk
                        && xrecord) {
                        (void)xrecord->rbChain(&valueChain, db);
                        (void)xrecord->close();
                    }
                    cell->setRoudtripData(
                            static_cast<double>(checksum),
                            static_cast<std::uint32_t>(static_cast<int>(cellFlags)),
                            static_cast<std::uint32_t>(static_cast<int>(extendedFlags)),
                            valueChain);
                    (void)ktutRelRb(valueChain);
                }
            }
            (void)cells->close();
            cellDataRead = true;
            break;
        }
        default:
            break;
        }
        if (!rb)
            return nullptr;
    }
    return nullptr;
}

// Runs in four stages: the legacy fields are corrected, the record is read and removed or
// restored, parts split off by a save are erased, and at last content and table are brought into
// line.
Tavo::ErrorStatus KtDbTableImp::composeForLoad(KtDbObject *object, int fileType,
                                               KtDb::KtDbDwgVersion version)
{
    KtDbDatabase *db = database();
    // Read before the record is handled, because unlisting the table would change the answer.
    const bool recomposed = tableRtIsRecomposed(db, objectId());
    // Taking a save back rebuilds what the table held already: its block stays as it is.
    if (tableRtIsTakingBack(db))
        suppressRegenerateTable(true);
    (void)KtDbBlockReferenceImp::composeForLoad(object, fileType, version);
    auto *table = KtDbTable::cast(object ? object : facade());
    const int value = static_cast<int>(version);
    // Without legacy rows and columns there are no cells whose flags or text could be corrected.
    if (m_legacyRows != 0 && m_legacyColumns != 0) {
        if (fileType == 1 || value < kTableRtFirst2010)
            updateFlagOverrides();
        // The cells of a save taken back hold the drawing's own text, not a code page's.
        if (value < kTableRtLast2007 && !tableRtIsTakingBack(db))
            correctTextCoding();
    }

    // Break settings are gathered aside, so a record that is cut short does not leave half of them
    // in m_breakData. They are taken over further down if they name split tables.
    KtTableBreakData local;
    KtDbObjectId recordId;
    bool read2008 = false;
    bool readCells = false;
    bool hadData = false;
    KtDbDictionary *dictionary = nullptr;
    KtDbObject *entry = nullptr;
    const KtDbObjectId dictionaryId = table ? table->extensionDictionary() : KtDbObjectId();
    if (!dictionaryId.isNull()
        && ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForWrite) == Tavo::eOk && dictionary
        && dictionary->getAt(kTableRtRecord, entry, KtDb::kForWrite) == Tavo::eOk && entry) {
        KtDbXrecord *xrecord = KtDbXrecord::cast(entry);
        recordId = entry->objectId();
        resbuf *chain = nullptr;
        if (xrecord)
            (void)xrecord->rbChain(&chain, db);
        hadData = chain != nullptr;
        // Keeps the start of the chain for tableRtEraseCellData, which looks for the cell marker
        // from the beginning.
        const resbuf *recordChain = chain;
        bool remove = false;
        for (const resbuf *rb = chain; rb;) {
            if (tableRtIsText(rb, 102, kTableRt2008)) {
                read2008 = true;
                const resbuf *stop = read2008RoundTripData(rb, fileType, local);
                // For a table that was put aside, the content copy named in this section is
                // enough, so the walk ends here and a legacy section behind it is not read.
                // Otherwise reading goes on at the group where the section ended.
                if (recomposed) {
                    remove = true;
                    break;
                }
                rb = stop;
                continue;
            }
            if (tableRtIsText(rb, 102, kTableRtPre2007)) {
                bool cells = false;
                const resbuf *stop = read2007RoundTripData(rb, cells);
                if (cells) {
                    readCells = true;
                    updateFlagOverrides();
                }
                // A null stop or the same group would halt the walk or repeat it without end, so
                // it moves on by one group instead.
                rb = stop && stop != rb ? stop : rb->rbnext;
                continue;
            }
            rb = rb->rbnext;
        }
        if (recomposed && read2008)
            tableRtUnlist(db, objectId());
        // A record with just the legacy section has served its purpose once its cells were
        // restored. If they were not, it stays.
        remove = remove || (!read2008 && readCells);
        if (remove) {
            // What a save made for the file goes with the record: the geometry object and the
            // cell data it owns, whether this drawing's save or the one that wrote the file
            // made them (left behind, they would belong to an erased record and no later save
            // would write them). After a save of this drawing the table gets its own geometry
            // object back.
            if (!m_filingIds[1].isNull() && tableRtEraseOwned(m_filingIds[1], recordId))
                m_filingIds[1].setNull();
            // Must run while the chain and the record still exist: the handles come from one, the
            // ownership test from the other.
            tableRtEraseCellData(recordChain, recordId);
            // Comes after the save's geometry was erased, so that the drawing's own id is not
            // tested or overwritten by that step.
            if (tableRtIsOwnSave(db, objectId()) && !m_saveKeptGeometry.isNull()) {
                m_filingIds[1] = m_saveKeptGeometry;
                m_saveKeptGeometry.setNull();
            }
            if (tableRtIsTakingBack(db) && m_saveKeptRecord && xrecord) {
                // The record was the drawing's before the save rewrote it.
                (void)xrecord->setFromRbChain(*m_saveKeptRecord, db);
            } else {
                (void)entry->erase(true);
                (void)entry->close();
                // Both pointers are cleared after closing so that the end of the function does not
                // close them again. The dictionary is closed before the table is asked to release
                // it.
                entry = nullptr;
                (void)dictionary->close();
                dictionary = nullptr;
                if (table)
                    (void)table->releaseExtensionDictionary();
            }
        }
        (void)ktutRelRb(chain);
    }
    if (tableRtIsTakingBack(db))
        m_saveKeptRecord.reset();

    bool restored = false;
    if (!local.m_splitTables.isEmpty()) {
        for (const KtDbObjectId &id : local.m_splitTables) {
            // Only the parts a save split this table into go: tables of the same owner.
            KtDbTable *part = nullptr;
            if (id.isNull() || ktdbOpenObjectAs(id, part, KtDb::kForWrite) != Tavo::eOk || !part)
                continue;
            // The table itself may be in its own list and must not be erased.
            if (table && part != table && part->ownerId() == table->ownerId())
                (void)part->erase(true);
            (void)part->close();
        }
        // The parts are gone, so their ids are dropped before the settings are taken over; kept,
        // they would point at erased tables.
        local.m_splitTables.setLogicalLength(0);
        m_breakData = local;
        restored = true;
    }

    // No content copy was named, so version and file type alone decide the direction, with the
    // same split at 27 and 28 as in composeData.
    if (m_filingIds[0].isNull()) {
        if (fileType != 0 || value <= kTableRtLast2007)
            makeContent(table, m_content);
        else
            setFromContent(m_content, false);
    } else {
        KtDbTableContent *copy = nullptr;
        const bool opened =
                ktdbOpenObjectAs(m_filingIds[0], copy, KtDb::kForWrite) == Tavo::eOk && copy;
        // Only the copy this table's round trip made: it is owned by the round-trip record of
        // this table's extension dictionary.
        const bool ours = opened && !recordId.isNull()
                          && (copy->ownerId() == recordId || copy->ownerId() == dictionaryId);
        if (ours && m_content)
            (void)static_cast<KtDbObject *>(m_content)->copyFrom(
                    static_cast<const KtRxObject *>(copy));
        // After restored breaks, or without legacy cells, the content is the fuller source and
        // fills the table. Otherwise the cells read from the file are, and the content is rebuilt
        // from them.
        if (restored || m_legacyRows == 0 || m_legacyColumns == 0)
            setFromContent(m_content, false);
        else
            makeContent(table, m_content);
        if (ours)
            (void)copy->erase(true);
        if (opened)
            (void)copy->close();
        // Cleared even if the copy could not be opened, so a later load does not try the same id
        // again.
        m_filingIds[0].setNull();
        // Objects the content took over in the copy still have their former owner. They are moved
        // to the table, which lives on after the copy.
        tableRtAdoptOwned(m_content, objectId());
        // A content without a style takes the table's own, and if that is null too, the database's
        // current table style. Both places then hold the same id.
        if (m_content && contentTableStyle(m_content).isNull()) {
            KtDbObjectId style = m_tableStyleId;
            if (style.isNull() && db)
                style = db->tablestyle();
            m_tableStyleId = style;
            (void)setContentTableStyle(m_content, style);
        }
    }
    // Entry and dictionary are still open here unless the record was erased above, for example
    // when it was restored or was not a round-trip section.
    if (entry)
        (void)entry->close();
    if (dictionary)
        (void)dictionary->close();
    // eOk means that a record with data was found, whatever became of it. A table without one
    // answers eNotImplementedYet although its content was set up all the same, so callers should
    // not take that status as a failed load.
    return hadData ? Tavo::eOk : Tavo::eNotImplementedYet;
}
