// Application and layer look-ups of extended data through the database's symbol tables.
#include "KtDbXDataNames.h"

#include "KtDbDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSymbolTable.h"

namespace {

using TableOpener = Tavo::ErrorStatus (KtDbDatabase::*)(KtDbSymbolTable *&, KtDb::OpenMode) const;

KtDbObjectId xdTableLookUp(KtDbDatabase *db, const wchar_t *name, TableOpener open)
{
    KtDbObjectId id;
    if (!db || !name || !*name)
        return id;
    KtDbSymbolTable *table = nullptr;
    if ((db->*open)(table, KtDb::kForRead) != Tavo::eOk || !table)
        return id;
    if (table->getAt(name, id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)table->close();
    return id;
}

template <class Record> bool xdRecordName(KtDbObjectId id, KtString &name)
{
    name.setEmpty();
    if (id.isNull())
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, true) != Tavo::eOk || !object)
        return false;
    bool found = false;
    if (Record *record = Record::cast(object)) {
        const wchar_t *text = nullptr;
        if (record->getName(text) == Tavo::eOk && text) {
            name = text;
            found = true;
        }
    }
    (void)object->close();
    return found;
}

KtDbObjectId xdRegAppId(KtDbDatabase *db, const wchar_t *name)
{
    return xdTableLookUp(db, name, &KtDbDatabase::getRegAppTable);
}

bool xdRegAppName(KtDbObjectId id, KtString &name)
{
    return xdRecordName<KtDbRegAppTableRecord>(id, name);
}

Tavo::ErrorStatus xdAddRegApp(KtDbDatabase *db, const wchar_t *name, KtDbObjectId &id)
{
    id = KtDbObjectId();
    if (!db)
        return Tavo::eNoDatabase;
    if (!name || !*name)
        return Tavo::eInvalidInput;
    KtDbSymbolTable *table = nullptr;
    Tavo::ErrorStatus es = db->getRegAppTable(table, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    if (table->getAt(name, id) == Tavo::eOk) {
        (void)table->close();
        return Tavo::eOk;
    }
    id = KtDbObjectId();
    auto *record = new KtDbRegAppTableRecord;
    es = record->setName(name);
    if (es == Tavo::eOk)
        es = table->add(id, record);
    if (es == Tavo::eOk)
        (void)record->close();
    else
        delete record;
    (void)table->close();
    return es;
}

bool xdHasRegAppTable(KtDbDatabase *db)
{
    KtDbSymbolTable *table = nullptr;
    if (!db || db->getRegAppTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return false;
    (void)table->close();
    return true;
}

KtDbObjectId xdLayerId(KtDbDatabase *db, const wchar_t *name)
{
    return xdTableLookUp(db, name, &KtDbDatabase::getLayerTable);
}

bool xdLayerName(KtDbObjectId id, KtString &name)
{
    return xdRecordName<KtDbLayerTableRecord>(id, name);
}

KtDbXDataNames g_xdNames = KtDbXDataNames::defaults();

} // namespace

KtDbXDataNames KtDbXDataNames::defaults()
{
    KtDbXDataNames names;
    names.regAppId = xdRegAppId;
    names.regAppName = xdRegAppName;
    names.addRegApp = xdAddRegApp;
    names.hasRegAppTable = xdHasRegAppTable;
    names.layerId = xdLayerId;
    names.layerName = xdLayerName;
    return names;
}

const KtDbXDataNames &KtDbXDataNames::current()
{
    return g_xdNames;
}

KtDbXDataNames KtDbXDataNames::install(const KtDbXDataNames *names)
{
    const KtDbXDataNames former = g_xdNames;
    g_xdNames = names ? *names : defaults();
    return former;
}
