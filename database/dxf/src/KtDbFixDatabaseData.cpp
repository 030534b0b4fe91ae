#include "KtDbFixDatabaseData.h"

#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVar.h"
#include "KtDbDictionaryVarImp.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDxfInController.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbObject.h"
#include "KtDbPolyline.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyInfo.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbUCSTable.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtDmUtil.h"
#include "KtRxClass.h"
#include "KtString.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

// The record of name in the table of tableId; null when there is none.
KtDbObjectId fxdLookUp(KtDbObjectId tableId, const KtString &name)
{
    if (tableId.isNull() || name.isEmpty())
        return KtDbObjectId();
    KtDbObject *opened = nullptr;
    if (ktdbOpenKtDbObject(opened, tableId, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    KtDbObjectId id;
    if (auto *table = KtDbSymbolTable::cast(opened))
        if (table->getAt(name.kwszPtr(), id) != Tavo::eOk)
            id = KtDbObjectId();
    (void)opened->close();
    return id;
}

// The entry of the style dictionary stylesId that the variable name of vars (null for none)
// names, else its "Standard" entry; null when the dictionary does not open or holds neither.
KtDbObjectId fxdCurrentStyle(KtDbDictionary *vars, const wchar_t *name, KtDbObjectId stylesId)
{
    KtString styleName;
    KtDbDictionaryVar *var = nullptr;
    if (vars
        && KtDbDictionaryVarImp::getDictVarFromDict(vars, name, var, KtDb::kForRead, false)
                   == Tavo::eOk
        && var) {
        styleName = var->value();
        (void)var->close();
    }
    KtDbObject *opened = nullptr;
    if (stylesId.isNull() || ktdbOpenKtDbObject(opened, stylesId, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    KtDbObjectId id;
    if (auto *styles = KtDbDictionary::cast(opened))
        if (styleName.isEmpty() || styles->getAt(styleName.kwszPtr(), id) != Tavo::eOk)
            if (styles->getAt(L"Standard", id) != Tavo::eOk)
                id = KtDbObjectId();
    (void)opened->close();
    return id;
}

// A text style that is a shape file does not name a text style.
KtDbObjectId fxdTextStyle(KtDbDatabase *db, const KtString &name)
{
    const KtDbObjectId id = fxdLookUp(db->textStyleTableId(), name);
    if (id.isNull())
        return id;
    KtDbObject *opened = nullptr;
    if (ktdbOpenKtDbObject(opened, id, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    auto *style = KtDbTextStyleTableRecord::cast(opened);
    const bool shape = !style || style->isShapeFile();
    (void)opened->close();
    return shape ? KtDbObjectId() : id;
}

bool fxdClassIs(const KtDbObject *object, const wchar_t *const *names)
{
    if (!object || !object->isA() || !object->isA()->name())
        return false;
    for (; *names; ++names)
        if (std::wcscmp(object->isA()->name(), *names) == 0)
            return true;
    return false;
}

} // namespace

bool dxfReadOpenUnheard(KtDbImpDatabase *db, KtDbStub *stub)
{
    return db != nullptr && db->readOpenUnheard(stub);
}

namespace {

// The proxy records of the file whose classes this program has become objects of their
// classes, as those of a DWG file do: each placeholder that holds an object's DWG data is
// tried once every object is read, so that the references of its data find their objects. One
// whose data does not read as its class stays as it was read. The records of classes read
// from their own groups hold those groups, not a proxy's data: they stay.
void fxdTurnProxiesToTheirClasses(KtDbImpDatabase *db)
{
    KtDbHandleTable *handles = db->handleTable();
    if (!handles)
        return;
    // The walk first: a conversion changes what the stubs hold.
    std::vector<KtDbObjectId> proxies;
    KtDbStubTableIterator walk(handles);
    for (KtDbStub *stub = walk.stub(); stub; stub = walk.next()) {
        if (stub->isSet(KtDbStub::kErased))
            continue;
        KtDbObject *object = stub->object();
        if (!object || (!KtDbUndeadEntity::cast(object) && !KtDbUndeadObject::cast(object)))
            continue;
        const KtDbProxyInfo *info = pvDbProxyInfoOf(object);
        if (info && !info->isDataDxf() && info->originalClass())
            proxies.push_back(KtDbObjectId(stub));
    }
    for (const KtDbObjectId &id : proxies)
        (void)pvDbResurrectPlaceholder(id);
}

// Walks the stubs of the database's handle table and composes the objects that need it, with
// the layers unlocked meanwhile.
Tavo::ErrorStatus fxdCompose(KtDbImpDatabase *db, bool currentVersion, KtDb::KtDbDwgVersion version)
{
    if (!db || !db->owner())
        return Tavo::eNoDatabase;
    KtDbDatabase *facade = db->owner();
    // A damaged file without a layer table has no layer to unlock; its objects still take back
    // what the file kept for them, which nothing else would.
    KtDbLayerTable *layers = nullptr;
    if (facade->getLayerTable(layers, KtDb::kForRead) != Tavo::eOk)
        layers = nullptr;
    std::vector<KtDbObjectId> locked;
    KtDbSymbolTableIterator *it = nullptr;
    if (layers && layers->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            KtDbObject *opened = nullptr;
            if (it->getRecordId(id) != Tavo::eOk
                || ktdbOpenKtDbObject(opened, id, KtDb::kForRead) != Tavo::eOk)
                continue;
            auto *layer = KtDbLayerTableRecord::cast(opened);
            if (layer && layer->isLocked() && layer->upgradeOpen() == Tavo::eOk) {
                layer->setIsLocked(false);
                locked.push_back(id);
            }
            (void)opened->close();
        }
        delete it;
    }
    if (layers)
        (void)layers->close();

    fxdTurnProxiesToTheirClasses(db);

    const int composeVersion = currentVersion ? 31 : static_cast<int>(version);
    if (KtDbHandleTable *handles = db->handleTable()) {
        KtDbStubTableIterator walk(handles);
        // Whether an object needs composing follows from its class alone, and objects of one
        // class mostly come in runs: the answer for the class met last is kept.
        const KtRxClass *lastClass = nullptr;
        bool lastNeeds = false;
        // The step hands over the next stub itself, null once the walk is done.
        for (KtDbStub *stub = walk.stub(); stub; stub = walk.next()) {
            if (stub->isSet(KtDbStub::kErased))
                continue;
            // One more object of a class that needs nothing is passed by without its open.
            if (currentVersion && lastClass && !lastNeeds && dxfReadOpenUnheard(db, stub)
                && static_cast<KtDbObject *>(stub->pointer())->isA() == lastClass)
                continue;
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, KtDbObjectId(stub), KtDb::kForRead) != Tavo::eOk)
                continue;
            bool needs = true;
            if (currentVersion) {
                const KtRxClass *cls = object->isA();
                if (!cls || cls != lastClass) {
                    lastClass = cls;
                    lastNeeds = isNeedComposeForLoad(object);
                }
                needs = lastNeeds;
            }
            if (needs && object->upgradeOpen() == Tavo::eOk) {
                if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object))
                    (void)imp->composeForLoad(object, 1,
                                              static_cast<KtDb::KtDbDwgVersion>(composeVersion));
                // An object that took the composed one's place (the hatch of an older file's
                // block reference) holds its id now, open as it was made: the composed one is
                // nobody's.
                if (object->objectId().isNull()) {
                    if (KtDbObject *taker = stub->object();
                        taker && taker != object && taker->isWriteEnabled())
                        (void)taker->close();
                    delete object;
                    continue;
                }
                (void)object->downgradeOpen();
            }
            (void)object->close();
        }
    }

    for (const KtDbObjectId &id : locked) {
        KtDbObject *opened = nullptr;
        if (ktdbOpenKtDbObject(opened, id, KtDb::kForWrite) != Tavo::eOk)
            continue;
        if (auto *layer = KtDbLayerTableRecord::cast(opened))
            layer->setIsLocked(true);
        (void)opened->close();
    }
    return Tavo::eOk;
}

} // namespace

KtDbFixDatabaseData::KtDbFixDatabaseData(KtDbDatabase *database) : m_pDb(database) {}

KtDbFixDatabaseData::~KtDbFixDatabaseData() = default;

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfDatabaseData(KtDbDxfInController *controller)
{
    if (m_pController == nullptr)
        m_pController = controller;
    if (!m_pDb)
        return Tavo::eNoDatabase;
    if (!m_pController)
        return Tavo::eInvalidInput;
    (void)fixDxfNamedDictionaryData();
    (void)fixDxfTableRecordData();
    (void)fixDxfMLineStyleIdData();
    (void)fixDxfDimData();
    (void)fixDxfUcsTableData();
    const Tavo::ErrorStatus es = fixDxfPlotStyleData();
    if (es != Tavo::eOk)
        return es;
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDb);
    // The file has no header variable for the current annotation scale: it keeps its name in
    // the variable dictionary.
    if (imp)
        (void)KtDbDictionaryVarImp::updateCannoscaleFromDictionary(&imp->headerVar());
    if (m_pController->version() == KtDb::kDwgAC1027)
        (void)ktdbComposeCurrentVerObjectsForDxf(imp);
    else
        (void)ktdbComposeObjectsFromVersionForDxf(imp, m_pController->version());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfNamedDictionaryData()
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDb);
    if (!imp)
        return Tavo::eNoDatabase;
    const Tavo::ErrorStatus es = imp->openCheckDictionarys();
    // A DXF header has no field for the current table and multileader styles: the file names
    // them in the variable dictionary, and without a valid name the standard style is current.
    KtDbDictionary *vars = nullptr;
    if (KtDbDictionaryVarImp::getVariableDictionary(m_pDb, vars, KtDb::kForRead, false)
        != Tavo::eOk)
        vars = nullptr;
    KtDbHeaderVar &header = imp->headerVar();
    KtDbObjectId style = fxdCurrentStyle(vars, L"CTABLESTYLE", header.tableStyleDictionary());
    if (!style.isNull())
        (void)header.setTablestyle(style);
    style = fxdCurrentStyle(vars, L"CMLEADERSTYLE", header.mleaderStyleDictionary());
    if (!style.isNull())
        (void)header.setMLeaderstyle(style);
    if (vars)
        (void)vars->close();
    return es;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfTableRecordData()
{
    if (!m_pDb || !m_pController)
        return Tavo::eNoDatabase;
    using C = KtDbDxfInController;
    // A name the file gives but the tables lack leaves the standard record current, not none.
    KtDbObjectId layer = fxdLookUp(m_pDb->layerTableId(), m_pController->headerName(C::kClayer));
    if (layer.isNull())
        layer = fxdLookUp(m_pDb->layerTableId(), KtString(L"0"));
    (void)m_pDb->setClayer(layer);

    const KtDbObjectId linetypes = m_pDb->linetypeTableId();
    KtDbObjectId linetype = fxdLookUp(linetypes, m_pController->headerName(C::kCeltype));
    if (linetype.isNull())
        linetype = fxdLookUp(linetypes, KtString(L"ByLayer"));
    (void)m_pDb->setCeltype(linetype);

    KtDbObjectId style = fxdTextStyle(m_pDb, m_pController->headerName(C::kTextStyle));
    if (style.isNull())
        style = fxdTextStyle(m_pDb, KtString(L"Standard"));
    (void)m_pDb->setTextstyle(style);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfMLineStyleIdData()
{
    if (!m_pDb || !m_pController)
        return Tavo::eNoDatabase;
    KtDbObjectId id;
    const KtString &name = m_pController->headerName(KtDbDxfInController::kCmlstyle);
    if (m_pController->getMlStyObjIdByName(name.kwszPtr(), id) == Tavo::eOk && !id.isNull())
        return m_pDb->setCmlstyleID(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfDimData()
{
    if (!m_pDb || !m_pController)
        return Tavo::eNoDatabase;
    using C = KtDbDxfInController;
    const KtDbDxfInController &in = *m_pController;
    KtDbObjectId id = fxdTextStyle(m_pDb, in.headerName(C::kDimtxsty));
    if (!id.isNull())
        (void)m_pDb->setDimtxsty(id);
    if (!(id = fxdLookUp(m_pDb->dimStyleTableId(), in.headerName(C::kDimstyle))).isNull())
        (void)m_pDb->setDimstyle(id);
    const KtDbObjectId linetypes = m_pDb->linetypeTableId();
    if (!(id = fxdLookUp(linetypes, in.headerName(C::kDimltype))).isNull())
        (void)m_pDb->setDimltype(id);
    if (!(id = fxdLookUp(linetypes, in.headerName(C::kDimltex1))).isNull())
        (void)m_pDb->setDimltex1(id);
    if (!(id = fxdLookUp(linetypes, in.headerName(C::kDimltex2))).isNull())
        (void)m_pDb->setDimltex2(id);
    if (KtDmUtil::findArrowId(in.headerName(C::kDimblk).kwszPtr(), id, m_pDb) == Tavo::eOk)
        (void)m_pDb->setDimblk(id);
    if (KtDmUtil::findArrowId(in.headerName(C::kDimblk1).kwszPtr(), id, m_pDb) == Tavo::eOk)
        (void)m_pDb->setDimblk1(id);
    if (KtDmUtil::findArrowId(in.headerName(C::kDimblk2).kwszPtr(), id, m_pDb) == Tavo::eOk)
        (void)m_pDb->setDimblk2(id);
    if (static_cast<int>(in.version()) > 21) {
        if (KtDmUtil::findArrowId(in.headerName(C::kDimldrblk).kwszPtr(), id, m_pDb) == Tavo::eOk)
            (void)m_pDb->setDimldrblk(id);
    } else {
        // Files of this age have no leader arrowhead of their own.
        const KtDbObjectId blk1 = m_pDb->dimblk1();
        (void)m_pDb->setDimldrblk(m_pDb->dimsah() && blk1.isValid() ? blk1 : m_pDb->dimblk());
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfUcsTableData()
{
    if (!m_pDb || !m_pController)
        return Tavo::eNoDatabase;
    KtDbUCSTable *table = nullptr;
    Tavo::ErrorStatus es = m_pDb->getUCSTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    using C = KtDbDxfInController;
    KtDbHeaderVar &header = KtDbImpDatabase::of(m_pDb)->headerVar();
    auto find = [&](C::HeaderName which) {
        KtDbObjectId id;
        const KtString &name = m_pController->headerName(which);
        if (name.isEmpty() || table->getAt(name.kwszPtr(), id) != Tavo::eOk)
            id = KtDbObjectId();
        return id;
    };
    KtDbObjectId id;
    if (!(id = find(C::kUcsname)).isNull())
        (void)header._setUcsname(id);
    if (!(id = find(C::kPucsname)).isNull())
        (void)header._setPucsname(id);
    if (!(id = find(C::kUcsbase)).isNull())
        (void)header.setUcsBase(id);
    if (!(id = find(C::kPucsbase)).isNull())
        (void)header.setPucsBase(id);
    if (!(id = find(C::kUcsorthoref)).isNull())
        (void)header._setUcsOrthoRef(id);
    if (!(id = find(C::kPucsorthoref)).isNull())
        (void)header._setPucsOrthoRef(id);
    (void)table->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfPlotStyleData()
{
    if (!m_pDb || !m_pController)
        return Tavo::eNoDatabase;
    KtDbHeaderVar &header = KtDbImpDatabase::of(m_pDb)->headerVar();
    const KtDbObjectId id = m_pController->currentPlotStyleId();
    Tavo::ErrorStatus es = Tavo::eOk;
    if (!id.isNull() && (es = header.setcePlotStyleName(id)) != Tavo::eOk)
        return es;
    const KtDb::PlotStyleNameType type = header.cePlotStyleNameType();
    if (!id.isNull() && type != KtDb::kPlotStyleNameById)
        es = header.setcePlotStyleNameType(KtDb::kPlotStyleNameById);
    else if (id.isNull() && type == KtDb::kPlotStyleNameById)
        es = header.setcePlotStyleNameType(KtDb::kPlotStyleNameByLayer);
    return es;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDwgDatabaseData()
{
    return Tavo::eOk;
}

bool has3DSolid(KtDbObject *object)
{
    static const wchar_t *const names[] = {L"AcDbBody",
                                           L"AcDbRegion",
                                           L"AcDb3dSolid",
                                           L"AcDbSurface",
                                           L"AcDbPlaneSurface",
                                           L"AcDbSweptSurface",
                                           L"AcDbExtrudedSurface",
                                           L"AcDbLoftedSurface",
                                           L"AcDbRevolvedSurface",
                                           nullptr};
    return fxdClassIs(object, names);
}

bool hasMtextAttribute(KtDbObject *object)
{
    static const wchar_t *const names[] = {L"AcDbAttribute", L"AcDbAttributeDefinition",
                                           L"AcDbMText", nullptr};
    return fxdClassIs(object, names);
}

bool isNeedComposeForLoad(KtDbObject *object)
{
    // A spatial filter takes its inverted clip back from the record the file carries; a
    // material its channel textures, tilings and advanced values. A table builds its content
    // from the legacy cells every DXF file carries, and a table style the settings of its cell
    // styles that DXF leaves out.
    static const wchar_t *const filters[] = {L"AcDbSpatialFilter", L"AcDbMaterial", L"AcDbTable",
                                             L"AcDbTableStyle", nullptr};
    return has3DSolid(object) || hasMtextAttribute(object) || fxdClassIs(object, filters);
}

Tavo::ErrorStatus ktdbComposeCurrentVerObjectsForDxf(KtDbImpDatabase *db)
{
    return fxdCompose(db, true, KtDb::kDwgAC1027);
}

Tavo::ErrorStatus ktdbComposeObjectsFromVersionForDxf(KtDbImpDatabase *db,
                                                      KtDb::KtDbDwgVersion version)
{
    return fxdCompose(db, false, version);
}
