// Making and modifying drawing objects from lists of DXF groups. Complex entities arrive over
// several lists around one held main object of the active document, which lands in the drawing
// when its closing list comes.

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbAttribute.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDxfBagInFiler.h"
#include "KtDbFaceRecord.h"
#include "KtDbGlobals.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbListOutput.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSymbolTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewportTableRecord.h"
#include "KtEdFlatFunctions.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// The longest type name a modifying list is matched by.
constexpr std::size_t kMaxTypeName = 512;
// The result of a refused list.
constexpr int kRefused = 1;
// The result of a list without a document or a drawing to work in.
constexpr int kNoDrawing = -1;
// The result of a completed block definition.
constexpr int kBlockDefined = -2;
// The modifying list names a class the object is not of.
constexpr int kWrongClass = 3;

bool makeIsString(const resbuf *item, int code)
{
    return item && item->restype == code && item->resval.rstring;
}

bool makeSameText(const wchar_t *a, const wchar_t *b)
{
    return a && b && std::wcscmp(a, b) == 0;
}

bool makeSameTextNoCase(const wchar_t *a, const wchar_t *b)
{
    return a && b && wcscasecmp(a, b) == 0;
}

// The group 0 of a list: its first element, or its second behind a group -1. A 5020 element
// stands for group 0 and is given that code.
resbuf *makeTypeItem(resbuf *list)
{
    resbuf *item = list;
    if (item && item->restype == -1)
        item = item->rbnext;
    if (!item || (item->restype != 0 && item->restype != RB_DXF0) || !item->resval.rstring)
        return nullptr;
    item->restype = 0;
    return item;
}

void makeUpperCase(wchar_t *text)
{
    for (; *text; ++text)
        *text = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(*text)));
}

// The first group of code holding a 16-bit value; null when there is none.
const resbuf *makeFirstGroup(const resbuf *list, int code)
{
    for (const resbuf *item = list; item; item = item->rbnext)
        if (item->restype == code)
            return item;
    return nullptr;
}

// The string of the last group 100; null without markers.
const wchar_t *makeLastMarker(const resbuf *list)
{
    const wchar_t *last = nullptr;
    for (const resbuf *item = list; item; item = item->rbnext)
        if (makeIsString(item, 100))
            last = item->resval.rstring;
    return last;
}

bool makeHasMarkers(const resbuf *list)
{
    for (const resbuf *item = list; item; item = item->rbnext)
        if (item->restype == 100)
            return true;
    return false;
}

KtDbClassDictionary *makeFixedClassMap()
{
    try {
        return KtDbDwgClassMap::ktdbDwgClassMap();
    } catch (...) {
        return nullptr;
    }
}

KtRxClass *makeClassByClassName(KtDbDatabase *db, const wchar_t *name)
{
    KtDbClassDictionary *drawing = db ? db->getClassMap() : nullptr;
    KtRxClass *cls = drawing ? drawing->getRxClassAtClassName(name) : nullptr;
    KtDbClassDictionary *fixed = cls ? nullptr : makeFixedClassMap();
    return cls ? cls : fixed ? fixed->getRxClassAtClassName(name) : nullptr;
}

// The class of a DXF name: the drawing's class map, the fixed classes, then every class of the
// system's class dictionary by its DXF name, case ignored.
KtRxClass *makeClassByDxfName(KtDbDatabase *db, const wchar_t *dxfName)
{
    KtDbClassDictionary *drawing = db ? db->getClassMap() : nullptr;
    if (KtRxClass *cls = drawing ? drawing->getRxClassAtDxfName(dxfName) : nullptr)
        return cls;
    KtDbClassDictionary *fixed = makeFixedClassMap();
    if (KtRxClass *cls = fixed ? fixed->getRxClassAtDxfName(dxfName) : nullptr)
        return cls;
    KtRxDictionary *registry = ktrxSysRegistry();
    auto *classes = registry ? KtRxDictionary::cast(registry->at(L"ClassDictionary")) : nullptr;
    KtRxDictionaryIterator *it = classes ? classes->newIterator() : nullptr;
    KtRxClass *found = nullptr;
    for (; it && !it->done() && !found; it->next()) {
        KtRxClass *cls = KtRxClass::cast(it->object());
        if (cls && makeSameTextNoCase(cls->dxfName(), dxfName))
            found = cls;
    }
    delete it;
    return found;
}

// The class name of an old-style polyline or vertex list without markers, from its first group
// 70; null when the flags are missing or -1.
const wchar_t *makeFlagClassName(const resbuf *list, bool vertex)
{
    const resbuf *flags = makeFirstGroup(list, 70);
    if (!flags || flags->resval.rint == -1)
        return nullptr;
    const int bits = flags->resval.rint;
    if (!vertex) {
        if (bits & 8)
            return L"AcDb3dPolyline";
        if (bits & 16)
            return L"AcDbPolygonMesh";
        if (bits & 64)
            return L"AcDbPolyFaceMesh";
        return L"AcDb2dPolyline";
    }
    if (bits & 32)
        return L"AcDb3dPolylineVertex";
    if ((bits & 64) && (bits & 128))
        return L"AcDbPolyFaceMeshVertex";
    if (bits & 64)
        return L"AcDbPolygonMeshVertex";
    if (bits & 128)
        return L"AcDbFaceRecord";
    return L"AcDb2dVertex";
}

// The class a making list asks for (its type name upper-cased in place); null when the list is
// refused.
KtRxClass *getObjectClassType(resbuf *list, KtDbDatabase *db)
{
    resbuf *type = makeTypeItem(list);
    if (!type)
        return nullptr;
    makeUpperCase(type->resval.rstring);
    const wchar_t *name = type->resval.rstring;
    // Dimensions are not made from lists: their kind and block come from the drawing's own
    // dimension code.
    if (makeSameText(name, L"DIMENSION"))
        return nullptr;
    const bool polyline = makeSameText(name, L"POLYLINE");
    if (polyline || makeSameText(name, L"VERTEX")) {
        const wchar_t *className = makeLastMarker(list);
        if (!className)
            className = makeFlagClassName(list, !polyline);
        if (!className)
            return nullptr;
        if (KtRxClass *cls = makeClassByClassName(db, className))
            return cls;
        return makeClassByDxfName(db, name);
    }
    return makeClassByDxfName(db, name);
}

// A list that opens a complex entity: a polyline, a block definition, or a block reference
// whose first group 66 holds 1.
bool makeIsComplexMain(const KtRxClass *cls, const resbuf *list)
{
    const wchar_t *dxfName = cls ? cls->dxfName() : nullptr;
    if (makeSameTextNoCase(dxfName, L"POLYLINE") || makeSameTextNoCase(dxfName, L"BLOCK"))
        return true;
    if (!makeSameTextNoCase(dxfName, L"INSERT"))
        return false;
    const resbuf *follows = makeFirstGroup(list, 66);
    return follows && follows->resval.rint == 1;
}

// Sets filer up over list for db: making or modifying, the version of a list without markers,
// and the leading groups -1 and 0 read.
void makeStartFiler(KtDbDxfBagInFiler &filer, const resbuf *list, bool modifying)
{
    filer.setModifyingExistingObject(modifying);
    if (!makeHasMarkers(list))
        filer.setDwgVersion(KtDb::kDwgAC1009, KtDb::kMaintenanceRelease0);
    for (int i = 0; i < 2; ++i) {
        resbuf item{};
        if (filer.readResBuf(&item) != Tavo::eOk)
            return;
        if (item.restype != -1 && item.restype != 0) {
            (void)filer.pushBackItem();
            return;
        }
    }
}

// A block definition opened by a "BLOCK" list: a block record named by group 2, its base point
// from group 10 and its description from group 4. Null without a name.
KtDbBlockTableRecord *makeBlockRecord(const resbuf *list)
{
    const resbuf *name = makeFirstGroup(list, 2);
    if (!makeIsString(name, 2) || !*name->resval.rstring)
        return nullptr;
    auto *record = new KtDbBlockTableRecord;
    if (record->setName(name->resval.rstring) != Tavo::eOk) {
        delete record;
        return nullptr;
    }
    if (const resbuf *origin = makeFirstGroup(list, 10))
        (void)record->setOrigin(KtGePoint3d(origin->resval.rpoint[0], origin->resval.rpoint[1],
                                            origin->resval.rpoint[2]));
    const resbuf *comments = makeFirstGroup(list, 4);
    if (makeIsString(comments, 4))
        (void)record->setComments(comments->resval.rstring);
    return record;
}

enum class Appended { kTaken, kDropped, kRefused };

// Appends piece to the held main object by the held object's class.
Appended makeAppendToHeld(KtDbObject *held, KtDbObject *piece)
{
    auto taken = [](Tavo::ErrorStatus es) {
        return es == Tavo::eOk ? Appended::kTaken : Appended::kRefused;
    };
    if (auto *polyline = KtDb2dPolyline::cast(held)) {
        auto *vertex = KtDb2dVertex::cast(piece);
        return vertex ? taken(polyline->appendVertex(vertex)) : Appended::kRefused;
    }
    if (auto *polyline = KtDb3dPolyline::cast(held)) {
        auto *vertex = KtDb3dPolylineVertex::cast(piece);
        return vertex ? taken(polyline->appendVertex(vertex)) : Appended::kRefused;
    }
    if (auto *mesh = KtDbPolygonMesh::cast(held)) {
        auto *vertex = KtDbPolygonMeshVertex::cast(piece);
        return vertex ? taken(mesh->appendVertex(vertex)) : Appended::kRefused;
    }
    if (auto *mesh = KtDbPolyFaceMesh::cast(held)) {
        if (auto *vertex = KtDbPolyFaceMeshVertex::cast(piece))
            return taken(mesh->appendVertex(vertex));
        if (auto *face = KtDbFaceRecord::cast(piece))
            return taken(mesh->appendFaceRecord(face));
        return Appended::kDropped;
    }
    if (auto *record = KtDbBlockTableRecord::cast(held)) {
        auto *entity = KtDbEntity::cast(piece);
        return entity ? taken(record->appendKtDbEntity(entity)) : Appended::kRefused;
    }
    if (auto *reference = KtDbBlockReference::cast(held)) {
        auto *attribute = KtDbAttribute::cast(piece);
        return attribute ? taken(reference->appendAttribute(attribute)) : Appended::kRefused;
    }
    return Appended::kRefused;
}

// The table of db open for write that takes record; null for other record classes.
KtDbSymbolTable *makeTableFor(KtDbDatabase *db, const KtDbObject *record)
{
    KtDbSymbolTable *table = nullptr;
    Tavo::ErrorStatus es = Tavo::eNotThatKindOfClass;
    if (KtDbBlockTableRecord::cast(record))
        es = db->getBlockTable(table, KtDb::kForWrite);
    else if (KtDbLayerTableRecord::cast(record))
        es = db->getLayerTable(table, KtDb::kForWrite);
    else if (KtDbTextStyleTableRecord::cast(record))
        es = db->getTextStyleTable(table, KtDb::kForWrite);
    else if (KtDbLinetypeTableRecord::cast(record))
        es = db->getLinetypeTable(table, KtDb::kForWrite);
    else if (KtDbDimStyleTableRecord::cast(record))
        es = db->getDimStyleTable(table, KtDb::kForWrite);
    else if (KtDbViewTableRecord::cast(record))
        es = db->getViewTable(table, KtDb::kForWrite);
    else if (KtDbViewportTableRecord::cast(record))
        es = db->getViewportTable(table, KtDb::kForWrite);
    else if (KtDbUCSTableRecord::cast(record))
        es = db->getUCSTable(table, KtDb::kForWrite);
    else if (KtDbRegAppTableRecord::cast(record))
        es = db->getRegAppTable(table, KtDb::kForWrite);
    return es == Tavo::eOk ? table : nullptr;
}

// Adds record to its table: 0 with id, else refused. Every failure of the add refuses, not only
// a taken name, and the record is deleted.
int makeAddRecord(KtDbDatabase *db, KtDbSymbolTableRecord *record, KtDbObjectId &id)
{
    KtDbSymbolTable *table = makeTableFor(db, record);
    if (!table) {
        delete record;
        return kRefused;
    }
    const Tavo::ErrorStatus es = table->add(id, record);
    (void)table->close();
    if (es != Tavo::eOk) {
        delete record;
        id = KtDbObjectId();
        return kRefused;
    }
    (void)record->close();
    return 0;
}

// A refusal carried as a positive status.
int makeRefusal(Tavo::ErrorStatus es)
{
    return es > 0 ? static_cast<int>(es) : kRefused;
}

// Maps the result of making to the result code of the interface.
int makeResultCode(int result)
{
    switch (result) {
    case 0:
        return Tavo::RTNORMAL;
    case kNoDrawing:
        return Tavo::RTFAILED;
    case kBlockDefined:
        return Tavo::RTKWORD;
    default:
        return Tavo::RTREFUSED;
    }
}

} // namespace

void clearMainObject(bool deleteObject)
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data)
        return;
    if (deleteObject)
        data->_heldMainObject.reset();
    else
        (void)data->_heldMainObject.release();
}

KtDbObjectId getObjectIdFromRbChain(const resbuf *list, bool &markers)
{
    markers = makeHasMarkers(list);
    for (const resbuf *item = list; item; item = item->rbnext) {
        if (item->restype != -1)
            continue;
        KtDbObjectId id;
        if (ktdbGetObjectId(id, item->resval.rlname) != Tavo::eOk)
            return KtDbObjectId();
        return id;
    }
    return KtDbObjectId();
}

bool ktdbClassNameFromFetchedItems(const resbuf *list, wchar_t *buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    bool found = false;
    for (const resbuf *item = list; item; item = item->rbnext) {
        if (!makeIsString(item, 100))
            continue;
        std::wcsncpy(buffer, item->resval.rstring, static_cast<std::size_t>(size - 1));
        buffer[size - 1] = L'\0';
        found = true;
    }
    return found;
}

int ktdbEntMakeImpl(resbuf *list, KtDbObjectId &added)
{
    added = KtDbObjectId();
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!data || !db)
        return kNoDrawing;
    if (!list) {
        clearMainObject(true);
        return kRefused;
    }
    KtRxClass *cls = getObjectClassType(list, db);
    if (!cls) {
        clearMainObject(true);
        return kRefused;
    }
    KtDbObject *held = KtDbObject::cast(data->_heldMainObject.get());

    // The closing list of a held polyline or reference.
    if (held && cls->isDerivedFrom(KtDbSequenceEnd::desc())) {
        KtDbEntity *entity = KtDbEntity::cast(held);
        KtDbObjectId id;
        if (!entity || ktdbAddEntityToCurrentSpace(entity, id, db) != Tavo::eOk) {
            clearMainObject(true);
            return kRefused;
        }
        clearMainObject(false);
        added = id;
        (void)entity->close();
        return 0;
    }
    // The closing list of a held block definition.
    if (held && cls->isDerivedFrom(KtDbBlockEnd::desc())) {
        auto *record = KtDbBlockTableRecord::cast(held);
        if (!record) {
            clearMainObject(true);
            return kRefused;
        }
        clearMainObject(false);
        KtDbObjectId id;
        if (makeAddRecord(db, record, id) != 0)
            return kRefused;
        added = id;
        return kBlockDefined;
    }

    const resbuf *type = makeTypeItem(list);
    const bool blockDefinition = type && makeSameText(type->resval.rstring, L"BLOCK");
    KtDbObject *object = nullptr;
    if (blockDefinition) {
        object = makeBlockRecord(list);
    } else {
        KtRxObject *made = cls->create();
        object = KtDbObject::cast(made);
        if (!object)
            delete made;
    }
    if (!object) {
        clearMainObject(true);
        return kRefused;
    }
    if (!blockDefinition) {
        KtDbDxfBagInFiler filer(list, db);
        makeStartFiler(filer, list, false);
        Tavo::ErrorStatus es = filer.filerStatus();
        if (es == Tavo::eOk)
            es = object->dxfIn(&filer);
        if (es == Tavo::eOk)
            es = filer.filerStatus();
        if (es != Tavo::eOk) {
            delete object;
            clearMainObject(true);
            return makeRefusal(es);
        }
    }

    if (makeIsComplexMain(cls, list)) {
        if (held) {
            delete object;
            clearMainObject(true);
            return kRefused;
        }
        data->_heldMainObject.reset(object);
        return 0;
    }
    if (held) {
        switch (makeAppendToHeld(held, object)) {
        case Appended::kTaken:
            return 0;
        case Appended::kDropped:
            delete object;
            return 0;
        case Appended::kRefused:
            break;
        }
        delete object;
        clearMainObject(true);
        return kRefused;
    }
    if (auto *entity = KtDbEntity::cast(object)) {
        KtDbObjectId id;
        if (ktdbAddEntityToCurrentSpace(entity, id, db) != Tavo::eOk) {
            delete object;
            return kRefused;
        }
        added = id;
        (void)entity->close();
        return 0;
    }
    if (auto *record = KtDbSymbolTableRecord::cast(object)) {
        KtDbObjectId id;
        const int result = makeAddRecord(db, record, id);
        added = id;
        return result;
    }
    KtDbObjectId id;
    if (db->addKtDbObject(id, object) != Tavo::eOk) {
        delete object;
        return kRefused;
    }
    added = id;
    (void)object->close();
    return 0;
}

extern "C" int ktdbEntMake(resbuf *list)
{
    KtDbObjectId added;
    return makeResultCode(ktdbEntMakeImpl(list, added));
}

extern "C" int ktdbEntMakeX(resbuf *list, long long name[2])
{
    KtDbObjectId added;
    const int result = makeResultCode(ktdbEntMakeImpl(list, added));
    if (name) {
        name[0] = name[1] = 0;
        if (!added.isNull() && ktdbGetHqsName(name, added) == Tavo::eOk)
            ktdbInitHqsNameKey(name);
    }
    return result;
}

int ktdbEntModImpl(resbuf *list)
{
    bool markers = false;
    const KtDbObjectId id = getObjectIdFromRbChain(list, markers);
    if (id.isNull() || !id.isValid())
        return kRefused;
    KtDbDatabase *db = id.database();
    KtDbDxfBagInFiler filer(list, db);
    makeStartFiler(filer, list, true);
    if (filer.filerStatus() != Tavo::eOk)
        return kRefused;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite, false) != Tavo::eOk || !object)
        return kRefused;

    const resbuf *type = nullptr;
    for (const resbuf *item = list; item && !type; item = item->rbnext)
        if ((item->restype == 0 || item->restype == RB_DXF0) && item->resval.rstring)
            type = item;
    KtRxClass *cls = nullptr;
    if (type) {
        std::wstring name(type->resval.rstring, wcsnlen(type->resval.rstring, kMaxTypeName));
        for (wchar_t &c : name)
            c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        if (name == L"VERTEX" || name == L"DIMENSION" || name == L"POLYLINE" || name == L"INSERT") {
            if (const wchar_t *className = makeLastMarker(list))
                cls = makeClassByClassName(db, className);
        } else {
            cls = makeClassByDxfName(db, name.c_str());
        }
    }
    if (cls && !ktrxIsKindOf(object, cls)) {
        (void)object->close();
        return kWrongClass;
    }
    const Tavo::ErrorStatus es = object->dxfIn(&filer);
    (void)object->close();
    return es == Tavo::eOk ? 0 : makeRefusal(es);
}

extern "C" int ktdbEntMod(resbuf *list)
{
    return ktdbEntModImpl(list) == 0 ? Tavo::RTNORMAL : Tavo::RTREFUSED;
}
