// The default contents of a new drawing and the repairs of a drawing read from a file. Every
// object is added here in a fixed order, so the handles of a new drawing follow that order.

#include "KtCmColor.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDimStyleTable.h"
#include "KtDbHandleTable.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbMaterial.h"
#include "KtDbMlineStyle.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPlaceHolder.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbStub.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableStyle.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbUCSTable.h"
#include "KtDbVXTable.h"
#include "KtDbViewTable.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// When a dictionary of the named-object dictionary is made.
enum class DefaultsNodRule {
    kAlways,        // made anew, replacing an entry of the key
    kWhenAbsent,    // only when the key is missing
    kWhenGetAtFails // only when looking the key up fails
};

// Adds object to the database and stores its id in the header slot setId; the object stays open
// for write. On failure it is deleted.
Tavo::ErrorStatus defaultsAddToSlot(KtDbImpDatabase &imp, KtDbObject *object,
                                    void (KtDbImpDatabase::*setId)(const KtDbObjectId &))
{
    if (!object)
        return Tavo::eOutOfMemory;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = imp.addKtDbObject(id, object);
    if (es != Tavo::eOk) {
        delete object;
        return es;
    }
    (imp.*setId)(id);
    return Tavo::eOk;
}

// As defaultsAddToSlot, then closes the object: an empty table or dictionary of the skeleton.
Tavo::ErrorStatus defaultsAddEmpty(KtDbImpDatabase &imp, KtDbObject *object,
                                   void (KtDbImpDatabase::*setId)(const KtDbObjectId &))
{
    const Tavo::ErrorStatus es = defaultsAddToSlot(imp, object, setId);
    if (es == Tavo::eOk)
        (void)object->close();
    return es;
}

// Adds record to table (both open for write) and closes the record; on failure it is deleted.
Tavo::ErrorStatus defaultsAddRecord(KtDbSymbolTable *table, KtDbSymbolTableRecord *record,
                                    const wchar_t *name, KtDbObjectId &id)
{
    if (!record)
        return Tavo::eOutOfMemory;
    Tavo::ErrorStatus es = record->setName(name);
    if (es == Tavo::eOk)
        es = table->add(id, record);
    if (es != Tavo::eOk) {
        delete record;
        return es;
    }
    (void)record->close();
    return Tavo::eOk;
}

// Sets key of the named-object dictionary of db to dict by rule. made tells whether dict went
// in; it then stays open and id is its id, otherwise it is deleted. The open status of the
// named-object dictionary or of the setAt.
Tavo::ErrorStatus defaultsAddNodEntry(KtDbDatabase *db, const wchar_t *key, DefaultsNodRule rule,
                                      KtDbDictionary *dict, KtDbObjectId &id, bool &made)
{
    made = false;
    if (!dict)
        return Tavo::eOutOfMemory;
    KtDbDictionary *nod = nullptr;
    Tavo::ErrorStatus es = db->getNamedObjectsDictionary(nod, KtDb::kForWrite);
    if (es != Tavo::eOk) {
        delete dict;
        return es;
    }
    bool make = true;
    if (rule == DefaultsNodRule::kWhenAbsent) {
        make = !nod->has(key);
    } else if (rule == DefaultsNodRule::kWhenGetAtFails) {
        KtDbObjectId present;
        make = nod->getAt(key, present) != Tavo::eOk;
    }
    if (!make) {
        delete dict;
        (void)nod->close();
        return Tavo::eOk;
    }
    es = nod->setAt(key, dict, id);
    (void)nod->close();
    if (es != Tavo::eOk) {
        delete dict;
        return es;
    }
    made = true;
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDbImpDatabase::buildDefaultDatabase(bool addActiveViewport)
{
    (void)createHandleTable();
    int version = 31;
    bool reduced = false;
    if (m_loading) {
        // The readers set the original version from the file before they ask for the skeleton.
        version = m_pInputFile ? m_originalFileVersion : m_inputFileVersion;
        reduced = m_inputKind == 0;
    }
    const bool preR13Names = version < 17;

    (void)createDefaultBlockTable();
    (void)createDefaultLinetypeTable();
    (void)createDefaultLayerTable();
    (void)createDefaultViewTable();
    (void)createDefaultUCSTable();
    (void)createDefaultViewportTable(addActiveViewport);
    (void)createDefaultRegAppTable(!reduced);
    (void)createDefaultTextStyleTable(!reduced);
    (void)createDefaultDimStyleTable();
    (void)createDefaultVXTable();
    (void)createDefaultLinetypes(!reduced);
    if (reduced) {
        (void)createDefaultNOD();
        (void)createDefaultGroupTable();
        (void)createDefaultPlotStyleNameTable();
        (void)createDefaultMlineTable();
        (void)createDefaultPlotSettingsTable();
        (void)createDefaultLayoutTable();
        (void)createDefaultColorTable();
        (void)createDefaultPaperSpace(preR13Names);
        (void)createDefaultModelSpace(preR13Names);
        return Tavo::eOk;
    }
    (void)createDefaultLayers();
    (void)createDefaultNOD();
    (void)createDefaultGroupTable();
    (void)createDefaultPlotStyleNameTable();
    (void)createDefaultMlineTable();
    (void)createDefaultPlotSettingsTable();
    (void)createDefaultLayoutTable();
    (void)createDefaultMaterialTable();
    (void)createDefaultColorTable();
    (void)createDefaultTableStyleTable();
    (void)createDefaultMLeaderStyleTable();
    (void)createDefaultPaperSpace(preR13Names);
    (void)createDefaultModelSpace(preR13Names);
    (void)createDefaultSpace(false, true, false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabase::createHandleTable()
{
    if (m_pHandleTable)
        return Tavo::eOk;
    m_pHandleTable = new (std::nothrow) KtDbHandleTable(m_pOwner);
    return m_pHandleTable ? Tavo::eOk : Tavo::eOutOfMemory;
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultBlockTable()
{
    return defaultsAddEmpty(*this, new KtDbBlockTable, &KtDbImpDatabase::setBlockTableId);
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultLinetypeTable()
{
    return defaultsAddEmpty(*this, new KtDbLinetypeTable, &KtDbImpDatabase::setLinetypeTableId);
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultLayerTable()
{
    return defaultsAddEmpty(*this, new KtDbLayerTable, &KtDbImpDatabase::setLayerTableId);
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultViewTable()
{
    return defaultsAddEmpty(*this, new KtDbViewTable, &KtDbImpDatabase::setViewTableId);
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultUCSTable()
{
    return defaultsAddEmpty(*this, new KtDbUCSTable, &KtDbImpDatabase::setUCSTableId);
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultDimStyleTable()
{
    return defaultsAddEmpty(*this, new KtDbDimStyleTable, &KtDbImpDatabase::setDimStyleTableId);
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultVXTable()
{
    return defaultsAddEmpty(*this, new KtDbVXTable, &KtDbImpDatabase::setVXTableId);
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultViewportTable(bool addActive)
{
    auto *table = new KtDbViewportTable;
    Tavo::ErrorStatus es = defaultsAddToSlot(*this, table, &KtDbImpDatabase::setViewportTableId);
    if (es != Tavo::eOk)
        return es;
    if (addActive) {
        KtDbObjectId recordId;
        es = defaultsAddRecord(table, new KtDbViewportTableRecord, L"*Active", recordId);
    }
    (void)table->close();
    return es;
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultRegAppTable(bool addAcad)
{
    auto *table = new KtDbRegAppTable;
    Tavo::ErrorStatus es = defaultsAddToSlot(*this, table, &KtDbImpDatabase::setRegAppTableId);
    if (es != Tavo::eOk)
        return es;
    if (addAcad) {
        KtDbObjectId recordId;
        es = defaultsAddRecord(table, new KtDbRegAppTableRecord, L"ACAD", recordId);
    }
    (void)table->close();
    return es;
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultTextStyleTable(bool addStandard)
{
    auto *table = new KtDbTextStyleTable;
    Tavo::ErrorStatus es = defaultsAddToSlot(*this, table, &KtDbImpDatabase::setTextStyleTableId);
    if (es != Tavo::eOk)
        return es;
    if (addStandard) {
        auto *style = new KtDbTextStyleTableRecord;
        (void)style->setPriorSize(m_headerVar.textsize());
        (void)style->setXScale(1.0);
        (void)style->setFileName(L"txt.shx");
        KtDbObjectId styleId;
        es = defaultsAddRecord(table, style, L"Standard", styleId);
        if (es == Tavo::eOk)
            es = m_headerVar.setTextstyle(styleId);
    }
    (void)table->close();
    return es;
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultLinetypes(bool addContinuous)
{
    KtDbLinetypeTable *table = nullptr;
    Tavo::ErrorStatus es = m_pOwner->getSymbolTable(table, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbObjectId id;
    es = defaultsAddRecord(table, new KtDbLinetypeTableRecord, L"ByBlock", id);
    if (es != Tavo::eOk) {
        (void)table->close();
        return es;
    }
    (void)setByBlockLinetype(id);
    es = defaultsAddRecord(table, new KtDbLinetypeTableRecord, L"ByLayer", id);
    if (es != Tavo::eOk) {
        (void)table->close();
        return es;
    }
    (void)setByLayerLinetype(id);
    (void)m_headerVar.setCeltype(id);
    if (addContinuous) {
        auto *continuous = new KtDbLinetypeTableRecord;
        continuous->setIsScaledToFit(false);
        (void)continuous->setComments(L"Solid line");
        es = defaultsAddRecord(table, continuous, L"Continuous", id);
        if (es != Tavo::eOk) {
            (void)table->close();
            return es;
        }
        (void)setContinuousLinetype(id);
    }
    (void)table->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultLayers()
{
    KtDbLayerTable *table = nullptr;
    Tavo::ErrorStatus es = m_pOwner->getSymbolTable(table, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    auto *layer = new KtDbLayerTableRecord;
    KtCmColor color;
    (void)color.setColorIndex(7);
    layer->setColor(color);
    layer->setLinetypeObjectId(continuousLinetype());
    KtDbObjectId id;
    es = defaultsAddRecord(table, layer, L"0", id);
    (void)table->close();
    if (es != Tavo::eOk)
        return es;
    return m_headerVar.setClayer(id);
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultNOD()
{
    return defaultsAddEmpty(*this, new KtDbDictionary,
                            &KtDbImpDatabase::setNamedObjectsDictionaryId);
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultGroupTable()
{
    auto *dict = new KtDbDictionary;
    KtDbObjectId id;
    bool made = false;
    const Tavo::ErrorStatus es =
            defaultsAddNodEntry(m_pOwner, L"ACAD_GROUP", DefaultsNodRule::kAlways, dict, id, made);
    if (made) {
        setGroupDictionaryId(id);
        (void)dict->close();
    }
    return es;
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultPlotStyleNameTable()
{
    auto *dict = new KtDbDictionaryWithDefault;
    KtDbObjectId id;
    bool made = false;
    Tavo::ErrorStatus es = defaultsAddNodEntry(m_pOwner, L"ACAD_PLOTSTYLENAME",
                                               DefaultsNodRule::kWhenAbsent, dict, id, made);
    if (made) {
        setPlotStyleNameDictionaryId(id);
        es = addDefaultPlotStyleName(dict);
        (void)dict->close();
    }
    return es;
}

Tavo::ErrorStatus KtDbImpDatabase::addDefaultPlotStyleName(KtDbDictionaryWithDefault *dict)
{
    if (!dict)
        return Tavo::eNullObjectPointer;
    auto *normal = new KtDbPlaceHolder;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = dict->setAt(L"Normal", normal, id);
    if (es != Tavo::eOk) {
        delete normal;
        return es;
    }
    (void)normal->close();
    return dict->setDefaultId(id);
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultMlineTable()
{
    auto *dict = new KtDbDictionary;
    KtDbObjectId id;
    bool made = false;
    Tavo::ErrorStatus es = defaultsAddNodEntry(m_pOwner, L"ACAD_MLINESTYLE",
                                               DefaultsNodRule::kWhenAbsent, dict, id, made);
    if (es != Tavo::eOk)
        return es;
    if (made) {
        setMLStyleDictionaryId(id);
        (void)dict->close();
    }
    KtDbDictionary *styles = nullptr;
    es = ktdbOpenObjectAs(mLStyleDictionaryId(), styles, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbMlineStyle *style = createStandardMlineStyle();
    if (!style) {
        (void)styles->close();
        return Tavo::eOutOfMemory;
    }
    KtDbObjectId styleId;
    es = styles->setAt(L"Standard", style, styleId);
    (void)styles->close();
    if (es != Tavo::eOk) {
        delete style;
        return es;
    }
    (void)style->close();
    return m_headerVar.setCmlstyleID(styleId);
}

KtDbMlineStyle *KtDbImpDatabase::createStandardMlineStyle()
{
    auto *style = new KtDbMlineStyle;
    if (!style)
        return nullptr;
    style->initMlineStyle();
    (void)style->setName(L"Standard");
    KtCmColor byLayer;
    (void)byLayer.setColorIndex(256);
    int index = 0;
    (void)style->addElement(index, 0.5, byLayer, byLayerLinetype(), false);
    (void)style->addElement(index, -0.5, byLayer, byLayerLinetype(), false);
    return style;
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultPlotSettingsTable()
{
    auto *dict = new KtDbDictionary;
    KtDbObjectId id;
    bool made = false;
    const Tavo::ErrorStatus es = defaultsAddNodEntry(m_pOwner, L"ACAD_PLOTSETTINGS",
                                                     DefaultsNodRule::kAlways, dict, id, made);
    if (made) {
        setPlotSettingsDictionaryId(id);
        (void)dict->close();
    }
    return es;
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultLayoutTable()
{
    auto *dict = new KtDbDictionary;
    KtDbObjectId id;
    bool made = false;
    const Tavo::ErrorStatus es =
            defaultsAddNodEntry(m_pOwner, L"ACAD_LAYOUT", DefaultsNodRule::kAlways, dict, id, made);
    if (made) {
        setLayoutDictionaryId(id);
        (void)dict->close();
    }
    return es;
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultMaterialTable()
{
    auto *dict = new KtDbDictionary;
    KtDbObjectId id;
    bool made = false;
    Tavo::ErrorStatus es = defaultsAddNodEntry(m_pOwner, L"ACAD_MATERIAL",
                                               DefaultsNodRule::kWhenAbsent, dict, id, made);
    if (es != Tavo::eOk)
        return es;
    if (made) {
        setMaterialDictionaryId(id);
        (void)dict->close();
    }
    KtDbDictionary *materials = nullptr;
    es = ktdbOpenObjectAs(materialDictionaryId(), materials, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbObjectId *const slots[] = {&m_byLayerMaterial, &m_byBlockMaterial, &m_globalMaterial};
    const wchar_t *const names[] = {L"ByLayer", L"ByBlock", L"Global"};
    for (int i = 0; i < 3; ++i) {
        // A new material holds the default values of every channel and setting.
        auto *material = new KtDbMaterial;
        (void)material->setName(names[i]);
        es = materials->setAt(names[i], material, *slots[i]);
        if (es != Tavo::eOk) {
            delete material;
            (void)materials->close();
            return es;
        }
        (void)material->close();
        if (i == 0)
            (void)m_headerVar.setcmaterial(m_byLayerMaterial);
    }
    (void)materials->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultColorTable()
{
    auto *dict = new KtDbDictionary;
    KtDbObjectId id;
    bool made = false;
    const Tavo::ErrorStatus es = defaultsAddNodEntry(m_pOwner, L"ACAD_COLOR",
                                                     DefaultsNodRule::kWhenAbsent, dict, id, made);
    if (made) {
        setColorDictionaryId(id);
        (void)dict->close();
    }
    return es;
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultTableStyleTable()
{
    auto *dict = new KtDbDictionary;
    KtDbObjectId id;
    bool made = false;
    Tavo::ErrorStatus es = defaultsAddNodEntry(m_pOwner, L"ACAD_TABLESTYLE",
                                               DefaultsNodRule::kWhenGetAtFails, dict, id, made);
    if (es != Tavo::eOk)
        return es;
    if (made) {
        setTableStyleDictionaryId(id);
        (void)dict->close();
    }
    KtDbTableStyle *style = createStandardTableStyle();
    if (!style)
        return Tavo::eOutOfMemory;
    // The style goes into the table-style dictionary under "Standard".
    KtDbDictionary *styles = nullptr;
    es = ktdbOpenObjectAs(tableStyleDictionaryId(), styles, KtDb::kForWrite);
    KtDbObjectId styleId;
    if (es == Tavo::eOk) {
        es = styles->setAt(L"Standard", style, styleId);
        (void)styles->close();
    }
    if (es != Tavo::eOk) {
        delete style;
        return Tavo::eOk;
    }
    if (m_headerVar.measurement() == KtDb::kMetric) {
        (void)style->setHorzCellMargin(1.5);
        (void)style->setVertCellMargin(1.5);
        (void)style->setTextHeight(6.0, KtDbTableStyle::kTitleRow);
        (void)style->setTextHeight(4.5, KtDbTableStyle::kHeaderRow | KtDbTableStyle::kDataRow);
    }
    (void)m_headerVar.setTablestyle(styleId);
    (void)style->close();
    return Tavo::eOk;
}

KtDbTableStyle *KtDbImpDatabase::createStandardTableStyle()
{
    auto *style = new KtDbTableStyle;
    if (!style)
        return nullptr;
    (void)style->setDescription(L"Standard");
    KtDbObjectId standard;
    if (const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc())
        standard = services->textStyleStandardId(m_pOwner);
    (void)style->setTextStyle(standard, KtDbTableStyle::kTitleRow | KtDbTableStyle::kHeaderRow
                                                | KtDbTableStyle::kDataRow);
    (void)style->setBitFlags(style->bitFlags() & ~std::uint32_t(8));
    return style;
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultMLeaderStyleTable()
{
    auto *dict = new KtDbDictionary;
    KtDbObjectId id;
    bool made = false;
    Tavo::ErrorStatus es = defaultsAddNodEntry(m_pOwner, L"ACAD_MLEADERSTYLE",
                                               DefaultsNodRule::kWhenGetAtFails, dict, id, made);
    if (es != Tavo::eOk)
        return es;
    if (made) {
        setMLeaderStyleDictionaryId(id);
        (void)dict->close();
    }
    KtDbMLeaderStyle *style = createStandardMLeaderStyle();
    if (!style)
        return Tavo::eOutOfMemory;
    KtDbDictionary *styles = nullptr;
    bool added = false;
    if (ktdbOpenObjectAs(mleaderStyleDictionaryId(), styles, KtDb::kForWrite) == Tavo::eOk) {
        KtDbObjectId styleId;
        if (styles->setAt(L"Standard", style, styleId) == Tavo::eOk) {
            added = true;
            (void)m_headerVar.setMLeaderstyle(styleId);
        }
        (void)styles->close();
    }
    if (added)
        (void)style->close();
    else
        delete style;
    return Tavo::eOk;
}

KtDbMLeaderStyle *KtDbImpDatabase::createStandardMLeaderStyle()
{
    auto *style = new KtDbMLeaderStyle;
    if (!style)
        return nullptr;
    (void)style->setDescription(L"Standard");
    if (const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc()) {
        (void)style->setTextStyleId(services->textStyleStandardId(m_pOwner));
        (void)style->setLeaderLineTypeId(services->linetypeByBlockId(m_pOwner));
    }
    (void)style->setTextAttachmentType(KtDbMLeaderStyle::kAttachMiddleOfTopLine,
                                       KtDbMLeaderStyle::kDirectionRight);
    return style;
}

Tavo::ErrorStatus KtDbImpDatabase::createDefaultSpace(bool isModel, bool secondLayout,
                                                      bool preR13Names)
{
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = m_pOwner->getSymbolTable(table, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    const wchar_t *name = isModel ? (preR13Names ? L"$MODEL_SPACE" : L"*Model_Space")
                                  : (preR13Names ? L"$PAPER_SPACE" : L"*Paper_Space");
    auto *record = new KtDbBlockTableRecord;
    es = record->setName(name);
    if (es != Tavo::eOk) {
        delete record;
        (void)table->close();
        return es;
    }
    auto *layout = new KtDbLayout;
    es = layout->setLayoutName(isModel ? L"Model" : (secondLayout ? L"Layout2" : L"Layout1"));
    if (es == Tavo::eOk)
        es = layout->setTabOrder(isModel ? 0 : (secondLayout ? 2 : 1));
    if (es != Tavo::eOk) {
        delete layout;
        delete record;
        (void)table->close();
        return es;
    }
    KtDbObjectId recordId;
    if (secondLayout) {
        es = table->add(recordId, record);
    } else {
        es = addKtDbObject(recordId, record);
        if (es == Tavo::eOk) {
            auto *tableImp =
                    static_cast<KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(table));
            tableImp->setSpaceId(isModel, recordId);
        }
    }
    if (es != Tavo::eOk) {
        delete layout;
        delete record;
        (void)table->close();
        return es;
    }
    (void)record->setOwnerId(table->objectId());
    (void)record->close();
    (void)table->close();
    es = layout->addToLayoutDict(m_pOwner, recordId);
    if (isModel)
        setModelSpace(recordId);
    else if (!secondLayout)
        setPaperSpace(recordId);
    if (layout->objectId().isNull())
        delete layout;
    else
        (void)layout->close();
    return es;
}

// The repairs. Each finds the dictionary of its key or the header's slot, puts back what lost
// track of the other and falls back to making the dictionary anew.

namespace {

// Where the repair of a style dictionary looks: its key in the named-object dictionary, the
// header's slot of the dictionary and the header's current style of that kind.
struct DefaultsStyleDictionary
{
    const wchar_t *key;
    KtDbObjectId (KtDbImpDatabase::*slot)() const;
    void (KtDbImpDatabase::*setSlot)(const KtDbObjectId &);
    KtDbHardPointerId (KtDbHeaderVar::*current)() const;
    Tavo::ErrorStatus (KtDbHeaderVar::*setCurrent)(KtDbHardPointerId);
};

// A header without a current style takes the dictionary's "Standard" entry.
void defaultsTakeStandard(KtDbHeaderVar &header, KtDbDictionary *styles,
                          const DefaultsStyleDictionary &kind)
{
    KtDbObjectId standard;
    if (styles->getAt(L"Standard", standard) == Tavo::eOk && (header.*kind.current)().isNull())
        (void)(header.*kind.setCurrent)(standard);
}

// Puts the dictionary back under its key from the header's slot, or the slot back from the key.
// False when neither knows it, so that the caller makes it anew.
bool defaultsRepairStyleDictionary(KtDbImpDatabase &db, KtDbDictionary *nod,
                                   const DefaultsStyleDictionary &kind)
{
    KtDbObjectId keyId;
    KtDbDictionary *styles = nullptr;
    if (nod->getAt(kind.key, keyId) != Tavo::eOk) {
        bool done = false;
        if (ktdbOpenObjectAs((db.*kind.slot)(), styles, KtDb::kForWrite) == Tavo::eOk) {
            KtDbObjectId id;
            if (nod->upgradeOpen() == Tavo::eOk && nod->setAt(kind.key, styles, id) == Tavo::eOk) {
                defaultsTakeStandard(db.headerVar(), styles, kind);
                done = true;
            }
            (void)styles->close();
        }
        return done;
    }
    if ((db.*kind.slot)().isNull())
        (db.*kind.setSlot)(keyId);
    if (ktdbOpenObjectAs((db.*kind.slot)(), styles, KtDb::kForRead) == Tavo::eOk) {
        defaultsTakeStandard(db.headerVar(), styles, kind);
        (void)styles->close();
    }
    return true;
}

} // namespace

Tavo::ErrorStatus KtDbImpDatabase::openCheckTableStyleTable()
{
    KtDbDictionary *nod = nullptr;
    const Tavo::ErrorStatus es = m_pOwner->getNamedObjectsDictionary(nod, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const bool done = defaultsRepairStyleDictionary(
            *this, nod,
            {L"ACAD_TABLESTYLE", &KtDbImpDatabase::tableStyleDictionaryId,
             &KtDbImpDatabase::setTableStyleDictionaryId, &KtDbHeaderVar::tablestyle,
             &KtDbHeaderVar::setTablestyle});
    (void)nod->close();
    return done ? Tavo::eOk : createDefaultTableStyleTable();
}

Tavo::ErrorStatus KtDbImpDatabase::openCheckMLeaderStyleTable()
{
    KtDbDictionary *nod = nullptr;
    const Tavo::ErrorStatus es = m_pOwner->getNamedObjectsDictionary(nod, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const bool done = defaultsRepairStyleDictionary(
            *this, nod,
            {L"ACAD_MLEADERSTYLE", &KtDbImpDatabase::mleaderStyleDictionaryId,
             &KtDbImpDatabase::setMLeaderStyleDictionaryId, &KtDbHeaderVar::mleaderstyle,
             &KtDbHeaderVar::setMLeaderstyle});
    (void)nod->close();
    return done ? Tavo::eOk : createDefaultMLeaderStyleTable();
}

Tavo::ErrorStatus KtDbImpDatabase::openCheckMLineStyleTable()
{
    KtDbDictionary *nod = nullptr;
    const Tavo::ErrorStatus es = m_pOwner->getNamedObjectsDictionary(nod, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    // A null slot never opens, so a missing key then makes the dictionary anew.
    const bool done = defaultsRepairStyleDictionary(
            *this, nod,
            {L"ACAD_MLINESTYLE", &KtDbImpDatabase::mLStyleDictionaryId,
             &KtDbImpDatabase::setMLStyleDictionaryId, &KtDbHeaderVar::cmlstyleID,
             &KtDbHeaderVar::setCmlstyleID});
    (void)nod->close();
    if (!done)
        (void)createDefaultMlineTable();
    return Tavo::eOk;
}

namespace {

// A dictionary of the named-object dictionary without entries of its own to check: its key, the
// header's slot and how a new drawing makes it.
struct DefaultsNodEntry
{
    const wchar_t *key;
    KtDbObjectId (KtDbImpDatabase::*slot)() const;
    void (KtDbImpDatabase::*setSlot)(const KtDbObjectId &);
    Tavo::ErrorStatus (KtDbImpDatabase::*create)();
};

// Puts the dictionary back under its key from the header's slot, or the slot back from the key;
// makes it anew when neither knows it. eOk also without a named-object dictionary.
Tavo::ErrorStatus defaultsRepairNodEntry(KtDbImpDatabase &db, const DefaultsNodEntry &entry)
{
    KtDbDictionary *nod = nullptr;
    if (db.owner()->getNamedObjectsDictionary(nod, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eOk;
    KtDbObjectId keyId;
    if (nod->getAt(entry.key, keyId) != Tavo::eOk) {
        KtDbDictionary *dict = nullptr;
        if (ktdbOpenObjectAs((db.*entry.slot)(), dict, KtDb::kForWrite) != Tavo::eOk) {
            (void)nod->close();
            (void)(db.*entry.create)();
            return Tavo::eOk;
        }
        KtDbObjectId id;
        if (nod->upgradeOpen() == Tavo::eOk)
            (void)nod->setAt(entry.key, dict, id);
        (void)dict->close();
    } else if ((db.*entry.slot)().isNull()) {
        (db.*entry.setSlot)(keyId);
    }
    (void)nod->close();
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDbImpDatabase::openCheckMaterialTable()
{
    KtDbDictionary *nod = nullptr;
    if (m_pOwner->getNamedObjectsDictionary(nod, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eOk;
    (void)nod->close();
    // A dictionary made anew comes with its three materials.
    (void)defaultsRepairNodEntry(*this, {L"ACAD_MATERIAL", &KtDbImpDatabase::materialDictionaryId,
                                         &KtDbImpDatabase::setMaterialDictionaryId,
                                         &KtDbImpDatabase::createDefaultMaterialTable});

    KtDbDictionary *materials = nullptr;
    if (ktdbOpenObjectAs(materialDictionaryId(), materials, KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eOk;
    KtDbObjectId *const slots[] = {&m_byLayerMaterial, &m_byBlockMaterial, &m_globalMaterial};
    const wchar_t *const names[] = {L"ByLayer", L"ByBlock", L"Global"};
    for (int i = 0; i < 3; ++i) {
        if (materials->getAt(names[i], *slots[i]) == Tavo::eOk)
            continue;
        auto *material = new KtDbMaterial;
        (void)material->setName(names[i]);
        if (materials->setAt(names[i], material, *slots[i]) == Tavo::eOk)
            (void)material->close();
        else
            delete material;
    }
    (void)materials->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabase::openCheckColorTable()
{
    return defaultsRepairNodEntry(*this, {L"ACAD_COLOR", &KtDbImpDatabase::colorDictionaryId,
                                          &KtDbImpDatabase::setColorDictionaryId,
                                          &KtDbImpDatabase::createDefaultColorTable});
}

Tavo::ErrorStatus KtDbImpDatabase::openCheckDictionarys()
{
    (void)openCheckMaterialTable();
    (void)openCheckColorTable();
    (void)openCheckTableStyleTable();
    (void)openCheckMLineStyleTable();
    (void)openCheckMLeaderStyleTable();
    return Tavo::eOk;
}

// Completing a drawing read from a file. A damaged or partial file may leave out tables, the
// named-object dictionary, a space or the framing of a block; what is missing is made as a new
// drawing has it, and records the block table lost are listed again.

namespace {

// Whether id opens as a live object of cls (or a class derived from it).
bool defaultsOpensAs(KtDbObjectId id, const KtRxClass *cls)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return false;
    const bool opens = ktrxIsKindOf(object, cls);
    (void)object->close();
    return opens;
}

// A symbol table of the header: its slot, its class and how a new drawing makes it with its
// standard records.
struct DefaultsTable
{
    KtDbObjectId (KtDbImpDatabase::*slot)() const;
    KtRxClass *(*desc)();
    Tavo::ErrorStatus (*make)(KtDbImpDatabase &);
};

// The model-space (isModel) or paper-space record of the block table; null when the slot is
// empty or its record does not open.
KtDbObjectId defaultsSpaceOf(KtDbBlockTable *table, bool isModel)
{
    const KtDbObjectId id = isModel ? table->modelSpaceId() : table->paperSpaceId();
    return defaultsOpensAs(id, KtDbBlockTableRecord::desc()) ? id : KtDbObjectId();
}

KtDbBlockTableImp *defaultsBlockTableImp(KtDbBlockTable *table)
{
    return static_cast<KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(table));
}

// Lists again the block records the block table does not know, a space record in its empty
// slot. Every object of the drawing is opened for it.
void defaultsRelistBlockRecords(KtDbImpDatabase &db)
{
    KtDbBlockTable *table = nullptr;
    if (db.owner()->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return;
    std::vector<KtDbObjectId> lost;
    if (KtDbHandleTable *handles = db.handleTable()) {
        KtDbStubTableIterator walk(handles);
        for (walk.start(); !walk.done(); walk.next()) {
            KtDbStub *stub = walk.stub();
            if (!stub || stub->isSet(KtDbStub::kErased))
                continue;
            const KtDbObjectId id(stub);
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
                continue;
            if (KtDbBlockTableRecord::cast(object) && !table->has(id))
                lost.push_back(id);
            (void)object->close();
        }
    }
    if (lost.empty() || table->upgradeOpen() != Tavo::eOk) {
        (void)table->close();
        return;
    }
    for (const KtDbObjectId &id : lost) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk)
            continue;
        // A record of a name the table already holds stays out of it.
        (void)table->add(KtDbBlockTableRecord::cast(object));
        (void)object->close();
    }
    (void)table->close();
}

// Empties a space slot whose record does not open and fills an empty one: from the header's
// space when that record is a block record the table does not list, else from a record the
// table lists among its other blocks under the space's name. Whether the slot is filled.
bool defaultsCheckSpaceSlot(KtDbImpDatabase &db, bool isModel)
{
    KtDbBlockTable *table = nullptr;
    if (db.owner()->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return false;
    if (!defaultsSpaceOf(table, isModel).isNull()) {
        (void)table->close();
        return true;
    }
    const KtDbObjectId header = isModel ? db.headerVar().modelSpace() : db.headerVar().paperSpace();
    const bool fromHeader =
            !table->has(header) && defaultsOpensAs(header, KtDbBlockTableRecord::desc());
    if (table->upgradeOpen() == Tavo::eOk) {
        KtDbBlockTableImp *imp = defaultsBlockTableImp(table);
        imp->setSpaceId(isModel, fromHeader ? header : KtDbObjectId());
        KtDbObject *record = nullptr;
        if (fromHeader && ktdbOpenKtDbObject(record, header, KtDb::kForWrite) == Tavo::eOk) {
            record->setOwnerId(table->objectId());
            (void)record->close();
        }
        if (!fromHeader)
            (void)imp->takeSpaceFromList(isModel);
    }
    const bool filled = !defaultsSpaceOf(table, isModel).isNull();
    (void)table->close();
    return filled;
}

// Whether the framing id of a block opens as an object of cls. The DXF reader's placeholder
// names none.
bool defaultsFramingOpens(KtDbObjectId id, KtRxClass *cls)
{
    return id != KtDbImpBlockTableRecord::dxfPlaceholderId() && defaultsOpensAs(id, cls);
}

// Gives every block record of the table whose BLOCK or ENDBLK is missing or does not open a new
// one. A record is closed while its framing is opened: some files read a BLOCK only so.
Tavo::ErrorStatus defaultsRepairFraming(KtDbDatabase *db)
{
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = db->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTableIterator *walk = nullptr;
    es = table->newIterator(walk);
    (void)table->close();
    if (es != Tavo::eOk)
        return es;
    std::vector<KtDbObjectId> records;
    for (; !walk->done(); walk->step()) {
        KtDbObjectId id;
        if (walk->getRecordId(id) == Tavo::eOk)
            records.push_back(id);
    }
    delete walk;
    for (const KtDbObjectId &id : records) {
        KtDbBlockTableRecord *record = nullptr;
        if (ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
            continue;
        auto *imp =
                static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
        const KtDbObjectId begin = imp->blockBeginId();
        const KtDbObjectId end = imp->blockEndId();
        (void)record->close();
        const bool beginLost = !defaultsFramingOpens(begin, KtDbBlockBegin::desc());
        const bool endLost = !defaultsFramingOpens(end, KtDbBlockEnd::desc());
        if (!beginLost && !endLost)
            continue;
        if (ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
            continue;
        const Tavo::ErrorStatus repaired = imp->repairFraming(beginLost, endLost);
        (void)record->close();
        if (repaired != Tavo::eOk && es == Tavo::eOk)
            es = repaired;
    }
    return es;
}

// The ids of the block records of the table, in table order.
std::vector<KtDbObjectId> defaultsBlockRecordIds(KtDbDatabase *db)
{
    std::vector<KtDbObjectId> records;
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return records;
    KtDbBlockTableIterator *walk = nullptr;
    const Tavo::ErrorStatus es = table->newIterator(walk);
    (void)table->close();
    if (es != Tavo::eOk || walk == nullptr)
        return records;
    for (; !walk->done(); walk->step()) {
        KtDbObjectId id;
        if (walk->getRecordId(id) == Tavo::eOk)
            records.push_back(id);
    }
    delete walk;
    return records;
}

// A layout that names a block which does not open, while a block record names the layout as
// its own, is given back to that record: only the layout's side of the link is broken. Files
// of R14 and older keep the link on the layout's side alone, so a layout left so would not
// come back from such a save.
void defaultsRelinkLayouts(KtDbDatabase *db)
{
    for (const KtDbObjectId &recordId : defaultsBlockRecordIds(db)) {
        KtDbBlockTableRecord *record = nullptr;
        if (ktdbOpenObjectAs(recordId, record, KtDb::kForRead) != Tavo::eOk)
            continue;
        const KtDbObjectId layoutId = record->getLayoutId();
        (void)record->close();
        KtDbLayout *layout = nullptr;
        if (layoutId.isNull() || ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead) != Tavo::eOk)
            continue;
        const KtDbObjectId named = layout->getBlockTableRecordId();
        if (named != recordId && !defaultsOpensAs(named, KtDbBlockTableRecord::desc())
            && layout->upgradeOpen() == Tavo::eOk)
            (void)layout->setBlockTableRecordId(recordId);
        (void)layout->close();
    }
}

// The layouts the layout dictionary lists.
std::vector<KtDbObjectId> defaultsLayoutIds(KtDbDatabase *db)
{
    std::vector<KtDbObjectId> ids;
    KtDbDictionary *dict = nullptr;
    if (ktdbOpenObjectAs(db->layoutDictionaryId(), dict, KtDb::kForRead) != Tavo::eOk)
        return ids;
    if (KtDbDictionaryIterator *it = dict->newIterator()) {
        for (; !it->done(); it->next())
            ids.push_back(it->objectId());
        delete it;
    }
    (void)dict->close();
    return ids;
}

// Whether the space record has a layout that names it back. A layout of the record that names
// a block which does not open is given back to the record.
bool defaultsHasLayout(KtDbObjectId recordId)
{
    KtDbBlockTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(recordId, record, KtDb::kForRead) != Tavo::eOk)
        return false;
    const KtDbObjectId layoutId = record->getLayoutId();
    (void)record->close();
    KtDbLayout *layout = nullptr;
    if (ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead) != Tavo::eOk)
        return false;
    const KtDbObjectId named = layout->getBlockTableRecordId();
    if (named != recordId && !defaultsOpensAs(named, KtDbBlockTableRecord::desc())
        && layout->upgradeOpen() == Tavo::eOk)
        (void)layout->setBlockTableRecordId(recordId);
    const bool has = layout->getBlockTableRecordId() == recordId;
    (void)layout->close();
    return has;
}

// Whether the block record holds a viewport: a paper space that was shown has its sheet.
bool defaultsHoldsViewport(KtDbObjectId recordId)
{
    KtDbBlockTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(recordId, record, KtDb::kForRead) != Tavo::eOk)
        return false;
    bool found = false;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (record->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done() && !found; it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                continue;
            found = KtDbViewport::cast(entity) != nullptr;
            (void)entity->close();
        }
        delete it;
    }
    (void)record->close();
    return found;
}

} // namespace

Tavo::ErrorStatus KtDbImpDatabase::completeLoadedDatabase(KtDb::KtDbDwgVersion fileVersion,
                                                          int fileType)
{
    static const DefaultsTable tables[] = {
            {&KtDbImpDatabase::blockTableId, &KtDbBlockTable::desc,
             [](KtDbImpDatabase &db) { return db.createDefaultBlockTable(); }},
            {&KtDbImpDatabase::linetypeTableId, &KtDbLinetypeTable::desc,
             [](KtDbImpDatabase &db) {
                 const Tavo::ErrorStatus es = db.createDefaultLinetypeTable();
                 return es == Tavo::eOk ? db.createDefaultLinetypes(true) : es;
             }},
            {&KtDbImpDatabase::layerTableId, &KtDbLayerTable::desc,
             [](KtDbImpDatabase &db) {
                 const Tavo::ErrorStatus es = db.createDefaultLayerTable();
                 return es == Tavo::eOk ? db.createDefaultLayers() : es;
             }},
            {&KtDbImpDatabase::viewTableId, &KtDbViewTable::desc,
             [](KtDbImpDatabase &db) { return db.createDefaultViewTable(); }},
            {&KtDbImpDatabase::UCSTableId, &KtDbUCSTable::desc,
             [](KtDbImpDatabase &db) { return db.createDefaultUCSTable(); }},
            {&KtDbImpDatabase::viewportTableId, &KtDbViewportTable::desc,
             // Its active viewport is made below, as for a table read without one.
             [](KtDbImpDatabase &db) { return db.createDefaultViewportTable(false); }},
            {&KtDbImpDatabase::regAppTableId, &KtDbRegAppTable::desc,
             [](KtDbImpDatabase &db) { return db.createDefaultRegAppTable(true); }},
            {&KtDbImpDatabase::textStyleTableId, &KtDbTextStyleTable::desc,
             [](KtDbImpDatabase &db) { return db.createDefaultTextStyleTable(true); }},
            {&KtDbImpDatabase::dimStyleTableId, &KtDbDimStyleTable::desc,
             [](KtDbImpDatabase &db) { return db.createDefaultDimStyleTable(); }},
    };
    Tavo::ErrorStatus es = createHandleTable();
    if (es != Tavo::eOk)
        return es;
    bool blockTableMade = false;
    for (const DefaultsTable &table : tables) {
        if (defaultsOpensAs((this->*table.slot)(), table.desc()))
            continue;
        if ((es = table.make(*this)) != Tavo::eOk)
            return es;
        blockTableMade = blockTableMade || table.slot == &KtDbImpDatabase::blockTableId;
    }

    // A drawing that saved no active viewport, with or without its table, opens in one made
    // with the defaults of a new drawing.
    auditViewport(nullptr, true);

    if (!defaultsOpensAs(namedObjectsDictionaryId(), KtDbDictionary::desc())
        && (es = createDefaultNOD()) != Tavo::eOk)
        return es;
    static const DefaultsNodEntry entries[] = {
            {L"ACAD_GROUP", &KtDbImpDatabase::groupDictionaryId,
             &KtDbImpDatabase::setGroupDictionaryId, &KtDbImpDatabase::createDefaultGroupTable},
            {L"ACAD_LAYOUT", &KtDbImpDatabase::layoutDictionaryId,
             &KtDbImpDatabase::setLayoutDictionaryId, &KtDbImpDatabase::createDefaultLayoutTable},
            {L"ACAD_PLOTSETTINGS", &KtDbImpDatabase::plotSettingsDictionaryId,
             &KtDbImpDatabase::setPlotSettingsDictionaryId,
             &KtDbImpDatabase::createDefaultPlotSettingsTable},
            {L"ACAD_PLOTSTYLENAME", &KtDbImpDatabase::plotStyleNameDictionaryId,
             &KtDbImpDatabase::setPlotStyleNameDictionaryId,
             &KtDbImpDatabase::createDefaultPlotStyleNameTable},
    };
    for (const DefaultsNodEntry &entry : entries)
        (void)defaultsRepairNodEntry(*this, entry);
    (void)openCheckDictionarys();

    // The spaces: the table's own, the header's, a record the table lost, or new ones.
    const bool model = defaultsCheckSpaceSlot(*this, true);
    const bool paper = defaultsCheckSpaceSlot(*this, false);
    if (blockTableMade || !model || !paper)
        defaultsRelistBlockRecords(*this);
    KtDbBlockTable *blocks = nullptr;
    if ((es = m_pOwner->getBlockTable(blocks, KtDb::kForRead)) != Tavo::eOk)
        return es;
    const bool modelLost = defaultsSpaceOf(blocks, true).isNull();
    const bool paperLost = defaultsSpaceOf(blocks, false).isNull();
    (void)blocks->close();
    if (paperLost && (es = createDefaultPaperSpace(false)) != Tavo::eOk)
        return es;
    if (modelLost && (es = createDefaultModelSpace(false)) != Tavo::eOk)
        return es;
    if ((es = m_pOwner->getBlockTable(blocks, KtDb::kForRead)) != Tavo::eOk)
        return es;
    const KtDbObjectId modelId = defaultsSpaceOf(blocks, true);
    const KtDbObjectId paperId = defaultsSpaceOf(blocks, false);
    (void)blocks->close();
    if (modelId.isNull() || paperId.isNull())
        return Tavo::eNullObjectId;
    if (m_headerVar.modelSpace() != modelId)
        setModelSpace(modelId);
    if (m_headerVar.paperSpace() != paperId)
        setPaperSpace(paperId);

    if ((es = defaultsRepairFraming(m_pOwner)) != Tavo::eOk)
        return es;
    defaultsRelinkLayouts(m_pOwner);
    if (!defaultsHasLayout(modelId) || !defaultsHasLayout(paperId)) {
        const std::vector<KtDbObjectId> before = defaultsLayoutIds(m_pOwner);
        KtAdjustLayouts(m_pOwner);
        // Files of R13 and R14 keep what their layouts had in round-trip records, the
        // self-reference on the block record among them: the layouts made for them here take
        // it back as those read from a file do.
        const int version = fileVersion == KtDb::kDwgVersionUnknown
                                    ? static_cast<int>(m_inputFileVersion)
                                    : static_cast<int>(fileVersion);
        if (version >= KtDb::kDwgAC1012 && version <= KtDb::kDwgAC1014) {
            for (const KtDbObjectId &id : defaultsLayoutIds(m_pOwner)) {
                KtDbObject *layout = nullptr;
                if (std::find(before.begin(), before.end(), id) != before.end()
                    || ktdbOpenKtDbObject(layout, id, KtDb::kForWrite) != Tavo::eOk)
                    continue;
                if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(layout))
                    (void)imp->composeForLoad(layout, fileType,
                                              static_cast<KtDb::KtDbDwgVersion>(version));
                // Without such records a shown paper space has its paper in the header's
                // limits alone, as in older files: its sheet lies on them.
                const KtDbLayout *made = KtDbLayout::cast(layout);
                const KtDbObjectId space = made ? made->getBlockTableRecordId() : KtDbObjectId();
                if (made && space != modelId && defaultsHoldsViewport(space))
                    static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout))
                            ->takePaperFromHeaderLimits();
                (void)layout->close();
            }
        }
    }
    if (!defaultsHasLayout(modelId) || !defaultsHasLayout(paperId))
        return Tavo::eNullObjectId;
    return Tavo::eOk;
}
