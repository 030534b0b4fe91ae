// The symbol tables and dictionaries of the active drawing through the function interface:
// walking and searching the nine tables by name, record names, application names, symbol-name
// tests and dictionary entries.

#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfBagOutFiler.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtEdFlatFunctions.h"
#include "KtRxModuleGlobal.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"

#include <array>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <string>
#include <utility>

void tavoSetErrno(short value)
{
    resbuf number{};
    number.restype = RB_SHORT;
    number.resval.rint = value;
    (void)ktedSetVar(L"ERRNO", &number);
}

namespace {

using TableGetter = Tavo::ErrorStatus (KtDbDatabase::*)(KtDbSymbolTable *&, KtDb::OpenMode) const;

enum TableKind : int {
    kBlock,
    kLinetype,
    kStyle,
    kLayer,
    kView,
    kDimStyle,
    kUcs,
    kRegApp,
    kViewport,
    kTableCount
};

struct TableName
{
    const wchar_t *name;
    TableGetter get;
};

const TableName kTableNames[kTableCount] = {
        {L"BLOCK", &KtDbDatabase::getBlockTable},
        {L"LTYPE", &KtDbDatabase::getLinetypeTable},
        {L"STYLE", &KtDbDatabase::getTextStyleTable},
        {L"LAYER", &KtDbDatabase::getLayerTable},
        {L"VIEW", &KtDbDatabase::getViewTable},
        {L"DIMSTYLE", &KtDbDatabase::getDimStyleTable},
        {L"UCS", &KtDbDatabase::getUCSTable},
        {L"APPID", &KtDbDatabase::getRegAppTable},
        {L"VPORT", &KtDbDatabase::getViewportTable},
};

bool tablesSameText(const wchar_t *a, const wchar_t *b)
{
    for (; *a && *b; ++a, ++b) {
        if (std::towupper(wint_t(*a)) != std::towupper(wint_t(*b)))
            return false;
    }
    return *a == *b;
}

/// The kind of the table named name (case ignored); -1 for any other name.
int tablesKind(const wchar_t *name)
{
    if (!name || !*name)
        return -1;
    for (int i = 0; i < kTableCount; ++i) {
        if (tablesSameText(name, kTableNames[i].name))
            return i;
    }
    return -1;
}

/// The working drawing of the active document; null without document, data context or
/// working database.
KtDbDatabase *tablesDatabase()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    if (!context || !context->tavoDocDataContext())
        return nullptr;
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

/// The table of kind in db, open in mode (the caller closes it); null when it cannot be opened.
KtDbSymbolTable *tablesOpen(KtDbDatabase *db, int kind, KtDb::OpenMode mode)
{
    KtDbSymbolTable *table = nullptr;
    if (!db || kind < 0 || kind >= kTableCount
        || (db->*kTableNames[kind].get)(table, mode) != Tavo::eOk)
        return nullptr;
    return table;
}

/// The groups object writes as a new list; the older layout writes as the version 16 files did
/// and drops the leading -1 group. Null when the list cannot be made.
resbuf *tablesObjectList(const KtDbObject *object, bool olderLayout)
{
    long long name[2] = {0, 0};
    if (!object || ktdbGetHqsName(name, object->objectId()) != Tavo::eOk)
        return nullptr;
    KtDbDxfBagOutFiler filer(true, object->database());
    if (olderLayout)
        filer.setDwgVersion(KtDb::KtDbDwgVersion(16), KtDb::MaintenanceReleaseVersion(8));
    if (filer.initObjRbName(name[0]) != Tavo::eOk || object->dxfOut(&filer, false) != Tavo::eOk)
        return nullptr;
    resbuf *list = filer.getRbChain();
    if (olderLayout && list && list->restype == -1) {
        resbuf *rest = list->rbnext;
        list->rbnext = nullptr;
        (void)ktutRelRb(list);
        list = rest;
    }
    return list;
}

/// The list of a block: its begin entity's list in the older layout, with a -2 group naming its
/// first entity, or its block end when it holds none.
resbuf *tablesBlockList(KtDbBlockTableRecord *block)
{
    KtDbBlockBegin *begin = nullptr;
    if (block->openBlockBegin(begin, KtDb::kForRead) != Tavo::eOk || !begin)
        return nullptr;
    resbuf *list = tablesObjectList(begin, true);
    (void)begin->close();
    if (!list)
        return nullptr;

    KtDbObjectId first;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (block->newIterator(it) == Tavo::eOk && it) {
        if (!it->done())
            (void)it->getEntityId(first);
        delete it;
    }
    if (first.isNull()) {
        KtDbBlockEnd *end = nullptr;
        if (block->openBlockEnd(end, KtDb::kForRead) == Tavo::eOk && end) {
            first = end->objectId();
            (void)end->close();
        }
    }
    resbuf *group = ktutNewRb(-2);
    if (!group || ktdbGetHqsName(group->resval.rlname, first) != Tavo::eOk) {
        (void)ktutRelRb(group);
        (void)ktutRelRb(list);
        return nullptr;
    }
    ktutInsertResBuf(list, group);
    return list;
}

/// The list a walk or search answers for record of kind.
resbuf *tablesRecordList(KtDbSymbolTableRecord *record, int kind)
{
    if (kind == kBlock) {
        KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(record);
        return block ? tablesBlockList(block) : nullptr;
    }
    return tablesObjectList(record, true);
}

/// Whether a walk passes over a record of kind called name.
bool tablesPassedOver(int kind, const wchar_t *name)
{
    static const wchar_t *const kBlockNames[] = {L"*MODEL_SPACE", L"*PAPER_SPACE", nullptr};
    static const wchar_t *const kLinetypeNames[] = {L"BYLAYER", L"BYBLOCK", nullptr};
    const wchar_t *const *skipped = kind == kBlock      ? kBlockNames
                                    : kind == kLinetype ? kLinetypeNames
                                                        : nullptr;
    if (!skipped || !name)
        return false;
    std::wstring upper(name);
    for (wchar_t &c : upper)
        c = wchar_t(std::towupper(wint_t(c)));
    for (; *skipped; ++skipped) {
        if (upper.find(*skipped) != std::wstring::npos)
            return true;
    }
    return false;
}

/// The record name of id (read open); empty when it cannot be opened.
std::wstring tablesRecordName(const KtDbSymbolTableIterator &it)
{
    KtDbSymbolTableRecord *record = nullptr;
    if (it.getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
        return std::wstring();
    const wchar_t *name = nullptr;
    std::wstring text;
    if (record->getName(name) == Tavo::eOk && name)
        text = name;
    (void)record->close();
    return text;
}

/// Where each table's walk stands: the record it answered last. One position per table for the
/// process, shared by every document; a position that is not in the walked table ends the walk.
struct TablePosition
{
    bool set = false;
    KtDbObjectId record;
};

std::array<TablePosition, kTableCount> &tablePositions()
{
    static std::array<TablePosition, kTableCount> positions;
    return positions;
}

} // namespace

resbuf *ktdbTblNext(const wchar_t *tableName, int rewind)
{
    const int kind = tablesKind(tableName);
    KtDbDatabase *db = tableName && *tableName ? tablesDatabase() : nullptr;
    KtDbSymbolTable *table = tablesOpen(db, kind, KtDb::kForRead);
    if (!table)
        return nullptr;
    KtDbSymbolTableIterator *raw = nullptr;
    (void)table->newIterator(raw, true, true);
    std::unique_ptr<KtDbSymbolTableIterator> it(raw);
    TablePosition &position = tablePositions()[kind];
    resbuf *list = nullptr;
    if (it) {
        bool walk = true;
        if (rewind != 1 && position.set) {
            // Continue behind the record answered last, when this table still holds it.
            KtDbObjectId id;
            for (; !it->done(); it->step()) {
                if (it->getRecordId(id) == Tavo::eOk && id == position.record)
                    break;
            }
            walk = !it->done();
            if (walk)
                it->step();
        }
        while (walk && !it->done() && tablesPassedOver(kind, tablesRecordName(*it).c_str()))
            it->step();
        // The active viewport configuration stands for the view itself: the record after it is
        // answered in its place.
        if (walk && !it->done() && kind == kViewport
            && tablesSameText(tablesRecordName(*it).c_str(), L"*Active"))
            it->step();
        if (walk && !it->done()) {
            KtDbSymbolTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) == Tavo::eOk && record) {
                position.set = true;
                position.record = record->objectId();
                list = tablesRecordList(record, kind);
                (void)record->close();
            }
        } else if (walk) {
            // Past the last record: the walk stays at its end until a rewind.
            position.set = true;
            position.record = KtDbObjectId();
        }
    }
    (void)table->close();
    return list;
}

namespace {

/// The full list of a text style: the font file of an empty group 3 comes from the style's
/// first 1000 group of extended data, with ".TTF" added when it has no extension.
resbuf *tablesStyleList(KtDbSymbolTableRecord *style)
{
    resbuf *list = tablesObjectList(style, false);
    resbuf *font = list;
    while (font && font->restype != 3)
        font = font->rbnext;
    if (!font || (font->resval.rstring && *font->resval.rstring))
        return list;
    resbuf *xdata = style->xData(nullptr);
    const resbuf *text = xdata;
    while (text && text->restype != 1000)
        text = text->rbnext;
    if (text && text->resval.rstring) {
        std::wstring name(text->resval.rstring);
        if (name.find(L'.') == std::wstring::npos)
            name += L".TTF";
        ktutFreeRbString(font);
        ktutBuildRbString(font, name.c_str());
    }
    (void)ktutRelRb(xdata);
    return list;
}

/// Whether block comes from an external reference that no reference uses any more.
bool tablesUnusedXrefBlock(KtDbBlockTableRecord *block)
{
    if (!block->isFromExternalReference())
        return false;
    KtDbObjectIdArray references;
    return block->getBlockReferenceIds(references) == Tavo::eOk && references.isEmpty();
}

} // namespace

namespace {

/// Whether name is a valid symbol name under the extended or the short rules. The rules accept a
/// vertical bar inside a name whatever they are told, so a name with one is refused here unless
/// bars are allowed.
bool tablesValidName(const wchar_t *name, bool extended, bool allowVerticalBar)
{
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    if (!name || !symbols || (!allowVerticalBar && symbols->hasVerticalBar(name)))
        return false;
    const Tavo::ErrorStatus valid =
            extended ? symbols->validateSymbolName(name, allowVerticalBar)
                     : symbols->validatePreExtendedSymbolName(name, allowVerticalBar);
    return valid == Tavo::eOk;
}

} // namespace

resbuf *ktdbTblSearchImpl(const wchar_t *tableName, const wchar_t *recordName, int setNext,
                          KtDbObjectId *found)
{
    if (found)
        *found = KtDbObjectId();
    if (!tableName || !*tableName || !recordName || !*recordName)
        return nullptr;
    const int kind = tablesKind(tableName);
    KtDbSymbolTable *table = tablesOpen(tablesDatabase(), kind, KtDb::kForRead);
    if (!table)
        return nullptr;

    KtDbObjectId id;
    if (setNext == 1) {
        KtDbSymbolTableIterator *raw = nullptr;
        (void)table->newIterator(raw, true, true);
        std::unique_ptr<KtDbSymbolTableIterator> it(raw);
        for (; it && !it->done(); it->step()) {
            KtDbSymbolTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
                break;
            const wchar_t *name = nullptr;
            const bool match =
                    record->getName(name) == Tavo::eOk && name && tablesSameText(name, recordName);
            const KtDbObjectId recordId = record->objectId();
            (void)record->close();
            if (match) {
                id = recordId;
                TablePosition &position = tablePositions()[kind];
                position.set = true;
                position.record = recordId;
                break;
            }
        }
    } else {
        (void)table->getAt(recordName, id);
    }
    (void)table->close();
    if (id.isNull())
        return nullptr;

    KtDbSymbolTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk || !record)
        return nullptr;
    resbuf *list = nullptr;
    if (kind == kBlock) {
        KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(record);
        if (block && tablesUnusedXrefBlock(block)) {
            // A reference that nothing uses any more goes when it is looked for.
            if (block->upgradeOpen() == Tavo::eOk)
                (void)block->erase(true);
        } else if (block) {
            list = tablesBlockList(block);
        }
    } else if (kind == kStyle) {
        list = tablesStyleList(record);
    } else {
        list = tablesObjectList(record, true);
    }
    (void)record->close();
    if (list && found)
        *found = id;
    return list;
}

resbuf *ktdbTblSearch(const wchar_t *tableName, const wchar_t *recordName, int setNext)
{
    return ktdbTblSearchImpl(tableName, recordName, setNext, nullptr);
}

KtDbObjectId ktdbTblObjNameImpl(const wchar_t *tableName, const wchar_t *recordName)
{
    // The record of the last lookup.
    static KtDbObjectId lastRecord;
    lastRecord = KtDbObjectId();
    const int kind = tablesKind(tableName);
    KtDbSymbolTable *table = tablesOpen(tablesDatabase(), kind, KtDb::kForRead);
    if (!table)
        return lastRecord;
    if (recordName && *recordName)
        (void)table->getAt(recordName, lastRecord);
    (void)table->close();
    if (kind == kBlock && !lastRecord.isNull()) {
        KtDbBlockTableRecord *block = nullptr;
        KtDbObjectId beginId;
        if (ktdbOpenObjectAs(lastRecord, block, KtDb::kForRead) == Tavo::eOk && block) {
            KtDbBlockBegin *begin = nullptr;
            if (block->openBlockBegin(begin, KtDb::kForRead) == Tavo::eOk && begin) {
                beginId = begin->objectId();
                (void)begin->close();
            }
            (void)block->close();
        }
        lastRecord = beginId;
    }
    return lastRecord;
}

int ktdbTblObjName(const wchar_t *tableName, const wchar_t *recordName, long long name[2])
{
    if (!name)
        return Tavo::RTFAILED;
    const KtDbObjectId id = ktdbTblObjNameImpl(tableName, recordName);
    if (id.isNull() || ktdbGetHqsName(name, id) != Tavo::eOk)
        return Tavo::RTFAILED;
    return Tavo::RTNORMAL;
}

int ktdbRegApp(const wchar_t *appName)
{
    if (!appName || !*appName)
        return Tavo::RTFAILED;
    if (!tablesValidName(appName, true, false))
        return Tavo::RTFAILED;
    KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    KtDbRegAppTable *table = nullptr;
    if (!db || db->getRegAppTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return Tavo::RTFAILED;
    int result = Tavo::RTFAILED;
    if (!table->has(appName) && table->upgradeOpen() == Tavo::eOk) {
        auto *record = new KtDbRegAppTableRecord;
        if (record->setName(appName) == Tavo::eOk && table->add(record) == Tavo::eOk) {
            (void)record->close();
            result = Tavo::RTNORMAL;
        } else {
            delete record;
        }
    }
    (void)table->close();
    return result;
}

int ktdbSNValid(const wchar_t *name, int allowVerticalBar)
{
    KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    if (!db || !symbols)
        return Tavo::RTFAILED;
    if (tablesValidName(name, symbols->compatibilityMode(db), allowVerticalBar != 0))
        return Tavo::RTNORMAL;
    tavoSetErrno(1);
    return Tavo::RTFAILED;
}

namespace {

/// The dictionary named dictName opened for read (the caller closes it); null when the name is
/// not valid or names no dictionary.
KtDbDictionary *dictOpen(const long long *dictName)
{
    KtDbObjectId id;
    KtDbDictionary *dict = nullptr;
    if (!dictName || ktdbValKey(dictName) != Tavo::eOk || ktdbGetObjectId(id, dictName) != Tavo::eOk
        || id.isNull() || ktdbOpenObjectAs(id, dict, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    return dict;
}

/// The list of an entry (newer layout, no extended data); null for an entry that does not open
/// or is a proxy.
resbuf *dictEntryList(KtDbObjectId entry)
{
    KtDbObject *object = nullptr;
    if (entry.isNull() || ktdbOpenKtDbObject(object, entry, KtDb::kForRead) != Tavo::eOk || !object)
        return nullptr;
    resbuf *list = object->isAProxy() ? nullptr : tablesObjectList(object, false);
    (void)object->close();
    return list;
}

} // namespace

resbuf *ktdbDictSearch(const long long *dictName, const wchar_t *key, int)
{
    KtDbDictionary *dict = key ? dictOpen(dictName) : nullptr;
    if (!dict)
        return nullptr;
    KtDbObjectId entry;
    const bool found = dict->getAt(key, entry) == Tavo::eOk;
    (void)dict->close();
    return found ? dictEntryList(entry) : nullptr;
}

resbuf *ktdbDictNext(const long long *dictName, int rewind)
{
    KtDbDictionary *dict = dictOpen(dictName);
    if (!dict)
        return nullptr;
    // Each document walks each dictionary on its own; a document without data walks nothing.
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data) {
        (void)dict->close();
        return nullptr;
    }
    TavoDocData::DictWalkPosition &position = data->_dictWalkPositions[dict->objectId()];
    if (rewind) {
        position.entry = KtDbObjectId();
        position.ended = false;
    }
    resbuf *list = nullptr;
    std::unique_ptr<KtDbDictionaryIterator> it(position.ended ? nullptr : dict->newIterator());
    bool walk = it != nullptr;
    if (walk && !position.entry.isNull()) {
        // Behind the entry answered last; an entry removed since then ends the walk.
        walk = it->setPosition(position.entry) && it->next();
    }
    for (; walk && !it->done(); it->next()) {
        const KtDbObjectId entry = it->objectId();
        list = dictEntryList(entry);
        if (list) {
            position.entry = entry;
            break;
        }
    }
    if (!list) {
        position.entry = KtDbObjectId();
        position.ended = true;
    }
    (void)dict->close();
    return list;
}
