// Reaching the symbol tables, the dictionaries and a few named records of a database.

#include "KtDbBlockTable.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDimStyleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLinetypeTable.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbProxyClass.h"
#include "KtDbPurgeFiler.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSectionManager.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbTextStyleTable.h"
#include "KtDbUCSTable.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewTable.h"
#include "KtDbViewportTable.h"

#include <map>
#include <utility>

namespace {
// The entry key of the named-object dictionary of db; null when either is missing.
KtDbObjectId namedObjectsEntry(const KtDbDatabase &db, const wchar_t *key)
{
    KtDbObjectId id;
    (void)db.getIdFromNamedObjectsDictionary(key, id);
    return id;
}
} // namespace

Tavo::ErrorStatus KtDbDatabase::getBlockTable(KtDbSymbolTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(blockTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getBlockTable(KtDbBlockTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(blockTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getSymbolTable(KtDbBlockTable *&table, KtDb::OpenMode mode) const
{
    return getBlockTable(table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getLayerTable(KtDbSymbolTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(layerTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getLayerTable(KtDbLayerTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(layerTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getSymbolTable(KtDbLayerTable *&table, KtDb::OpenMode mode) const
{
    return getLayerTable(table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getTextStyleTable(KtDbSymbolTable *&table,
                                                  KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(textStyleTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getTextStyleTable(KtDbTextStyleTable *&table,
                                                  KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(textStyleTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getSymbolTable(KtDbTextStyleTable *&table,
                                               KtDb::OpenMode mode) const
{
    return getTextStyleTable(table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getLinetypeTable(KtDbSymbolTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(linetypeTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getLinetypeTable(KtDbLinetypeTable *&table,
                                                 KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(linetypeTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getSymbolTable(KtDbLinetypeTable *&table, KtDb::OpenMode mode) const
{
    return getLinetypeTable(table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getViewTable(KtDbSymbolTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(viewTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getViewTable(KtDbViewTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(viewTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getSymbolTable(KtDbViewTable *&table, KtDb::OpenMode mode) const
{
    return getViewTable(table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getUCSTable(KtDbSymbolTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(UCSTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getUCSTable(KtDbUCSTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(UCSTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getSymbolTable(KtDbUCSTable *&table, KtDb::OpenMode mode) const
{
    return getUCSTable(table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getViewportTable(KtDbSymbolTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(viewportTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getViewportTable(KtDbViewportTable *&table,
                                                 KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(viewportTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getSymbolTable(KtDbViewportTable *&table, KtDb::OpenMode mode) const
{
    return getViewportTable(table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getRegAppTable(KtDbSymbolTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(regAppTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getRegAppTable(KtDbRegAppTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(regAppTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getSymbolTable(KtDbRegAppTable *&table, KtDb::OpenMode mode) const
{
    return getRegAppTable(table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getDimStyleTable(KtDbSymbolTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(dimStyleTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getDimStyleTable(KtDbDimStyleTable *&table,
                                                 KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(dimStyleTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getSymbolTable(KtDbDimStyleTable *&table, KtDb::OpenMode mode) const
{
    return getDimStyleTable(table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getVXTable(KtDbSymbolTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(VXTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getVXTable(KtDbVXTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(VXTableId(), table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getSymbolTable(KtDbVXTable *&table, KtDb::OpenMode mode) const
{
    return getVXTable(table, mode);
}

Tavo::ErrorStatus KtDbDatabase::getGroupDictionary(KtDbDictionary *&dict, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(groupDictionaryId(), dict, mode);
}

Tavo::ErrorStatus KtDbDatabase::getMLStyleDictionary(KtDbDictionary *&dict,
                                                     KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(mLStyleDictionaryId(), dict, mode);
}

Tavo::ErrorStatus KtDbDatabase::getMaterialDictionary(KtDbDictionary *&dict,
                                                      KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(materialDictionaryId(), dict, mode);
}

Tavo::ErrorStatus KtDbDatabase::getColorDictionary(KtDbDictionary *&dict, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(colorDictionaryId(), dict, mode);
}

Tavo::ErrorStatus KtDbDatabase::getPlotSettingsDictionary(KtDbDictionary *&dict,
                                                          KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(plotSettingsDictionaryId(), dict, mode);
}

Tavo::ErrorStatus KtDbDatabase::getTableStyleDictionary(KtDbDictionary *&dict,
                                                        KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(tableStyleDictionaryId(), dict, mode);
}

Tavo::ErrorStatus KtDbDatabase::getMLeaderStyleDictionary(KtDbDictionary *&dict,
                                                          KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(mleaderStyleDictionaryId(), dict, mode);
}

Tavo::ErrorStatus KtDbDatabase::getNamedObjectsDictionary(KtDbDictionary *&dict,
                                                          KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(namedObjectsDictionaryId(), dict, mode);
}

Tavo::ErrorStatus KtDbDatabase::getScaleListDictionary(KtDbDictionary *&dict,
                                                       KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(scaleListDictionaryId(), dict, mode);
}

Tavo::ErrorStatus KtDbDatabase::getVisualStyleDictionary(KtDbDictionary *&dict,
                                                         KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(visualStyleDictionaryId(), dict, mode);
}

Tavo::ErrorStatus KtDbDatabase::getLayoutDictionary(KtDbDictionary *&dict,
                                                    KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(layoutDictionaryId(), dict, mode);
}

Tavo::ErrorStatus KtDbDatabase::getPlotStyleNameDictionary(KtDbDictionaryWithDefault *&dict,
                                                           KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(plotStyleNameDictionaryId(), dict, mode);
}

Tavo::ErrorStatus KtDbDatabase::getDataLinkDictionary(KtDbDictionary *&dict, KtDb::OpenMode) const
{
    dict = nullptr;
    return Tavo::eNullObjectId;
}

Tavo::ErrorStatus KtDbDatabase::getIdFromNamedObjectsDictionary(const wchar_t *key,
                                                                KtDbObjectId &id) const
{
    id = KtDbObjectId();
    KtDbDictionary *dict = nullptr;
    if (getNamedObjectsDictionary(dict, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eOk;
    const Tavo::ErrorStatus es = dict->getAt(key, id);
    (void)dict->close();
    return es;
}

KtDbObjectId KtDbDatabase::layoutDictionaryId() const
{
    KtDbHeaderVar &header = m_pImpl->headerVar();
    if (header.layoutDictionary().isNull()) {
        const KtDbObjectId found = namedObjectsEntry(*this, L"ACAD_LAYOUT");
        if (!found.isNull())
            header._setlayoutDictionary(found);
    }
    return header.layoutDictionary();
}

KtDbObjectId KtDbDatabase::visualStyleDictionaryId() const
{
    KtDbHeaderVar &header = m_pImpl->headerVar();
    const KtDbObjectId found = namedObjectsEntry(*this, L"ACAD_VISUALSTYLE");
    if (!found.isNull())
        header._setvisualStyleDicId(found);
    return header.visualStyleDicId();
}

KtDbObjectId KtDbDatabase::scaleListDictionaryId() const
{
    return namedObjectsEntry(*this, L"ACAD_SCALELIST");
}

KtDbObjectId KtDbDatabase::getSectionManager() const
{
    return namedObjectsEntry(*this, L"ACAD_SECTION_MANAGER");
}

Tavo::ErrorStatus KtDbDatabase::getSectionManager(KtDbSectionManager *&manager,
                                                  KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(getSectionManager(), manager, mode);
}

KtDbObjectId KtDbDatabase::getDetailViewStyleDictionaryId() const
{
    return namedObjectsEntry(*this, L"ACAD_DETAILVIEWSTYLE");
}

KtDbObjectId KtDbDatabase::getSectionViewStyleDictionaryId() const
{
    return namedObjectsEntry(*this, L"ACAD_SECTIONVIEWSTYLE");
}

KtDbObjectId KtDbDatabase::layerZero() const
{
    KtDbSymbolTable *table = nullptr;
    if (getLayerTable(table, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    KtDbObjectId id;
    (void)table->getAt(L"0", id, true);
    (void)table->close();
    return id;
}

Tavo::ErrorStatus KtDbDatabase::getDimStyleStandardId(KtDbObjectId &id) const
{
    id = KtDbObjectId();
    KtDbSymbolTable *table = nullptr;
    const Tavo::ErrorStatus opened = getDimStyleTable(table, KtDb::kForRead);
    if (opened != Tavo::eOk)
        return opened;
    const Tavo::ErrorStatus es = table->getAt(L"Standard", id, false);
    (void)table->close();
    return es;
}

Tavo::ErrorStatus KtDbDatabase::getDimRecentStyleList(KtArray<KtDbObjectId> &ids) const
{
    ids.setLogicalLength(0);
    KtDbDimStyleTable *table = nullptr;
    const Tavo::ErrorStatus opened = getDimStyleTable(table, KtDb::kForRead);
    if (opened != Tavo::eOk)
        return opened;
    const Tavo::ErrorStatus es = table->getDimRecentStyleList(ids);
    (void)table->close();
    return es;
}

bool KtDbDatabase::newRegApp(const wchar_t *name)
{
    KtDbRegAppTable *table = nullptr;
    if (getRegAppTable(table, KtDb::kForWrite) != Tavo::eOk)
        return false;
    if (table->has(name)) {
        (void)table->close();
        return false;
    }
    auto *record = new KtDbRegAppTableRecord;
    bool added = false;
    if (record->setName(name) == Tavo::eOk && table->add(record) == Tavo::eOk) {
        (void)record->close();
        added = true;
    } else {
        delete record;
    }
    (void)table->close();
    return added;
}

Tavo::ErrorStatus KtDbDatabase::purge(KtArray<KtDbObjectId> &ids)
{
    (void)purge(ids, false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDatabase::purge(KtArray<KtDbObjectId> &ids, bool)
{
    return m_pImpl->purge(ids);
}

Tavo::ErrorStatus KtDbImpDatabase::purge(KtArray<KtDbObjectId> &ids,
                                         KtDbPurgeController *controller)
{
    if (ids.length() == 0)
        return Tavo::eOk;
    KtDbPurgeController defaultController;
    if (controller == nullptr)
        controller = &defaultController;
    KtDbPurgeFiler filer(ids, controller);
    (void)controller->purge(m_pOwner, &filer);
    for (int i = ids.length() - 1; i >= 0; --i) {
        KtDbStub *stub = ids[i];
        if (stub != nullptr && ids[i].isValid() && stub->isSet(KtDbStub::kHardReferenced))
            ids.removeAt(i);
    }
    return Tavo::eOk;
}

const wchar_t *KtDbDatabase::classDxfName(const KtRxClass *cls) const
{
    KtDbClassDictionaryEx *classes = m_pImpl->classDictionary();
    if (classes == nullptr || cls == nullptr)
        return nullptr;
    const KtDbProxyClass *record = classes->getProxyClassByRxClass(cls);
    return record ? record->m_pDxfName : nullptr;
}

KtDbClassDictionary *KtDbDatabase::getClassMap() const
{
    return m_pImpl->classDictionary();
}

namespace {
// The viewport entity id of the VX record recordId; null when the record does not open as one.
KtDbObjectId viewportEntityOf(KtDbObjectId recordId)
{
    KtDbVXTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(recordId, record, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    const KtDbObjectId entity = record->viewportEntityId();
    (void)record->close();
    return entity;
}
} // namespace

KtDbObjectId KtDbDatabase::paperSpaceVportId() const
{
    KtDbSymbolTable *table = nullptr;
    if (getVXTable(table, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    const KtDbObjectId recordId = table->recordAt(1);
    (void)table->close();
    return viewportEntityOf(recordId);
}

KtDbObjectId KtDbDatabase::currentSpaceId() const
{
    const KtDbHeaderVar &header = m_pImpl->headerVar();
    if (header.tilemode())
        return header.modelSpace();
    KtDbObject *viewport = nullptr;
    if (ktdbOpenKtDbObject(viewport, viewportEntityOf(header.topvpind()), KtDb::kForRead)
        != Tavo::eOk)
        return KtDbObjectId();
    const KtDbObjectId owner = viewport->ownerId();
    (void)viewport->close();
    return owner;
}

Tavo::ErrorStatus KtDbDatabase::countHardReferences(const KtArray<KtDbObjectId> &ids,
                                                    KtArray<unsigned int> &counts)
{
    return m_pImpl->countHardReferences(ids, counts);
}

Tavo::ErrorStatus KtDbImpDatabase::countHardReferences(const KtArray<KtDbObjectId> &ids,
                                                       KtArray<unsigned int> &counts,
                                                       KtDbPurgeController *controller)
{
    while (counts.length() < ids.length())
        counts.append(0u);
    std::map<KtDbObjectId, unsigned int *> counters;
    for (int i = 0; i < ids.length(); ++i) {
        // A repeated id counts into the counter of its last occurrence.
        if (!ids[i].isErased())
            counters[ids[i]] = &counts[i];
    }
    KtDbPurgeController defaultController;
    if (controller == nullptr)
        controller = &defaultController;
    KtDbCountFiler filer(std::move(counters), controller);
    return controller->purge(m_pOwner, &filer);
}
