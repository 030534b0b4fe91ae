// Tables and table styles kept through older file versions in round-trip records.

#include "KtDbCellStyleMap.h"
#include "KtDbCellStyleMapImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyleImp.h"
#include "KtDbXrecord.h"
#include "TavoResBuf.h"

#include <cwchar>

namespace {

const wchar_t kTableRtRecord[] = L"ACAD_XREC_ROUNDTRIP";
const wchar_t kTableRtStyleMap[] = L"ACAD_ROUNDTRIP_2008_TABLESTYLE_CELLSTYLEMAP";
const wchar_t kTableRtStylePre2007[] = L"ACAD_ROUNDTRIP_PRE2007_TABLESTYLE";

// Version values of the DWG version enumeration.
constexpr int kTableRtLast2004 = 25;
constexpr int kTableRtLast2007 = 27;
constexpr int kTableRtFirst2010 = 28;

// List slots of the standard cell styles of a table style.
constexpr int kTableRtDataSlot = 0;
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
    return rb && rb->restype == code && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, text) == 0;
}

const wchar_t *tableRtText(const resbuf *rb)
{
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
    return imp->isTakingBackSave() || imp->isInRecomposeSet(id) || imp->isRecomposed(id);
}

bool tableRtIsTakingBack(KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp && imp->isTakingBackSave();
}

void tableRtAddToRecompose(KtDbDatabase *db, const KtDbObjectId &id)
{
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(db))
        imp->addToRecompose(id);
}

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
    while (list.length() > kTableRtStandardSlots)
        list.removeLast();
    for (int i = 0; i < map.m_entries.length(); ++i) {
        const KtDbCellStyle &cell = map.m_entries[i];
        int slot = -1;
        const wchar_t *name = nullptr;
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
        if (slot < 0 || slot >= list.length()) {
            list.append(cell);
            continue;
        }
        list[slot] = cell;
        if (named)
            list[slot].m_name = name;
    }
}

void tableRtSetRowFormat(KtDbCellStyle *cell, const resbuf *rb)
{
    if (cell)
        cell->m_format = tableRtText(rb);
}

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
    replaceObj = nullptr;
    replaceId.setNull();
    (void)KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    const int value = static_cast<int>(version);

    m_horzCellMargin = m_tableCellStyle.m_margins[kTableRtLeft];
    m_vertCellMargin = m_tableCellStyle.m_margins[kTableRtTop];

    KtDbObject *object = facade();
    KtDbDatabase *db = database();
    if (value <= kTableRtLast2004) {
        if (KtDbXrecord *xrecord = createXrecord(object, kTableRtRecord)) {
            const KtDbCellStyle *data = rowCellStyle(KtDb::kDataRow);
            const KtDbCellStyle *title = rowCellStyle(KtDb::kTitleRow);
            const KtDbCellStyle *header = rowCellStyle(KtDb::kHeaderRow);
            const KtDbCellStyle none;
            const KtDbCellStyle &d = data ? *data : none;
            const KtDbCellStyle &t = title ? *title : none;
            const KtDbCellStyle &h = header ? *header : none;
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

    if (value <= kTableRtFirst2010 && object && db) {
        if (object->extensionDictionary().isNull())
            (void)object->createExtensionDictionary();
        KtDbDictionary *dictionary = nullptr;
        if (ktdbOpenObjectAs(object->extensionDictionary(), dictionary, KtDb::kForWrite)
                    == Tavo::eOk
            && dictionary) {
            auto *map = new KtDbCellStyleMap;
            if (KtDbCellStyleMapImp *mapImp = tableRtMapImp(map)) {
                mapImp->m_entries.setLogicalLength(0);
                for (int i = 0; i < m_cellStyles.length(); ++i)
                    mapImp->m_entries.append(m_cellStyles[i]);
            }
            KtDbObjectId mapId;
            if (dictionary->setAt(kTableRtStyleMap, map, mapId) == Tavo::eOk) {
                tableRtAddToRecompose(db, objectId());
                (void)map->close();
            } else {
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
    if (!object || object->extensionDictionary().isNull()) {
        correctDefaultValue(fileType, version);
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
    const bool recomposed = tableRtIsRecomposed(db, objectId());
    bool folded = false;

    KtDbObject *entry = nullptr;
    if (dictionary->getAt(kTableRtRecord, entry, KtDb::kForWrite) == Tavo::eOk && entry) {
        KtDbXrecord *xrecord = KtDbXrecord::cast(entry);
        resbuf *chain = nullptr;
        if (xrecord)
            (void)xrecord->rbChain(&chain, db);
        const resbuf *marker = chain;
        while (marker && marker->restype != 102)
            marker = marker->rbnext;
        bool erase = false;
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
            erase = true;
            folded = true;
        }
        (void)ktutRelRb(chain);
        if (erase)
            (void)entry->erase(true);
        (void)entry->close();
        // An erased entry leaves its dictionary; one that stays listed goes explicitly.
        if (erase && folded && dictionary->has(kTableRtRecord))
            (void)dictionary->remove(kTableRtRecord);
    }

    entry = nullptr;
    if (dictionary->getAt(kTableRtStyleMap, entry, KtDb::kForWrite) == Tavo::eOk && entry) {
        KtDbCellStyleMap *map = KtDbCellStyleMap::cast(entry);
        const KtDbCellStyleMapImp *mapImp = tableRtMapImp(map);
        if (map && mapImp && recomposed) {
            const bool legacyWins = fileType == 1 || static_cast<int>(version) < kTableRtFirst2010;
            // What the file's legacy rows set.
            KtDbCellStyle before[kTableRtStandardSlots];
            const int standard = m_cellStyles.length() < kTableRtStandardSlots
                                         ? m_cellStyles.length()
                                         : kTableRtStandardSlots;
            for (int slot = 0; slot < standard; ++slot)
                before[slot] = m_cellStyles[slot];
            tableRtTakeCellStyles(m_cellStyles, *mapImp, true);
            if (legacyWins) {
                for (int slot = 0; slot < standard && slot < m_cellStyles.length(); ++slot) {
                    KtDbCellStyle &cell = m_cellStyles[slot];
                    cell.m_textStyle = before[slot].m_textStyle;
                    cell.m_textHeight = before[slot].m_textHeight;
                    cell.m_alignment = before[slot].m_alignment;
                    cell.m_contentColor = before[slot].m_contentColor;
                }
            }
            (void)entry->erase(true);
            folded = true;
        }
        (void)entry->close();
    }

    if (!folded) {
        correctDefaultValue(fileType, version);
    } else if (static_cast<int>(version) <= kTableRtLast2007 && !tableRtIsTakingBack(db)) {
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
    (void)object->releaseExtensionDictionary();
    return Tavo::eOk;
}

void KtDbTableStyleImp::correctDefaultValue(int fileType, KtDb::KtDbDwgVersion version)
{
    if (fileType != 0 || static_cast<int>(version) < kTableRtFirst2010) {
        KtDbDatabase *db = database();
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
            cell.m_marginOverride = 1;
            if (!cell.m_backgroundFill)
                cell.m_backgroundColor = colorOf(KtCmEntityColor::kNone);
        }
        if (kTableRtTitleSlot < m_cellStyles.length())
            m_cellStyles[kTableRtTitleSlot].m_valueFlags = kTableRtMergeAll;
        return;
    }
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
    m_vertCellMargin = m_tableCellStyle.m_margins[kTableRtTop];
    m_horzCellMargin = m_tableCellStyle.m_margins[kTableRtLeft];
}
