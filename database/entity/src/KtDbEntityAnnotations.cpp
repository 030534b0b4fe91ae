// Annotative entities in files of versions that cannot hold their per-scale data: the per-scale
// layers they are put on.

#include "KtDbAnnotationScale.h"
#include "KtDbAnnotativeObjectPE.h"
#include "KtDbAnnotativeSave.h"
#include "KtDbAttribute.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimension.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFcf.h"
#include "KtDbFilesUtil.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayerTableRecordImp.h"
#include "KtDbMText.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectContextDataManager.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbScale.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <memory>
#include <string>

namespace {

constexpr const wchar_t *kAnnoScaleInfoKey = L"ASDK_XREC_ANNO_SCALE_INFO";
constexpr const wchar_t *kAnnoDecomposition = L"AcadAnnotativeDecomposition";

// Builds the name of a per-scale layer. For layer Walls and s = 50 it is "Walls @ 50" with n = 0,
// "Walls @ 50 (1)" with n = 1 and "Walls @ 50 (2)" with n = 2.
KtString annoLayerName(const wchar_t *layer, double s, int n)
{
    wchar_t suffix[64];
    if (n > 0)
        std::swprintf(suffix, 64, L" @ %g (%d)", s, n);
    else
        std::swprintf(suffix, 64, L" @ %g", s);
    return KtString((std::wstring(layer) + suffix).c_str());
}

// The id of the layer name of table; null when there is none.
KtDbObjectId annoLayerAt(KtDbLayerTable *table, const KtString &name)
{
    KtDbObjectId id;
    if (table->getAt(name.kwszPtr(), id) != Tavo::eOk)
        id.setNull();
    return id;
}

} // namespace

KtDbObjectId ktdbGetScaleFromLayer(KtDbObjectId layerId, KtDbObjectId *sourceLayer)
{
    KtDbObject *layer = nullptr;
    if (layerId.isNull() || ktdbOpenKtDbObject(layer, layerId, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    // Only the id of the extension dictionary is needed from the layer, so the layer is closed
    // before the dictionary is opened.
    const KtDbObjectId dictionaryId = layer->extensionDictionary();
    (void)layer->close();
    KtDbDictionary *dictionary = nullptr;
    if (dictionaryId.isNull()
        || ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    KtDbObject *entry = nullptr;
    resbuf *chain = nullptr;
    if (dictionary->getAt(kAnnoScaleInfoKey, entry, KtDb::kForRead) == Tavo::eOk) {
        // The values are copied into a list of their own, so the record and the dictionary can be
        // closed before they are read. The list has to be released at the end.
        if (KtDbXrecord *xrecord = KtDbXrecord::cast(entry))
            (void)xrecord->rbChain(&chain, layerId.database());
        (void)entry->close();
    }
    (void)dictionary->close();
    KtDbObjectId scale;
    // The record is written by annoSetLayer as 70, 340, 340, 70: the second item names the scale
    // and the third the source layer. A list that is too short for both leaves the scale null.
    const resbuf *scaleItem = chain ? chain->rbnext : nullptr;
    const resbuf *sourceItem = scaleItem ? scaleItem->rbnext : nullptr;
    if (sourceItem != nullptr) {
        // A layer whose scale is gone stands for none; it stays as it is.
        (void)ktdbGetObjectId(scale, scaleItem->resval.rlname);
        // The source layer is filled only when the scale was found. With a scale but an unusable
        // layer name it is set to null, which tells the caller to keep the present layer.
        if (sourceLayer != nullptr && !scale.isNull()
            && ktdbGetObjectId(*sourceLayer, sourceItem->resval.rlname) != Tavo::eOk)
            sourceLayer->setNull();
    }
    (void)ktutRelRb(chain);
    return scale;
}

KtDbAnnotationScale *ktdbGetAnnotationScaleFromLayer(KtDbObjectId layerId,
                                                     KtDbObjectId *sourceLayer)
{
    const KtDbObjectId scale = ktdbGetScaleFromLayer(layerId, sourceLayer);
    if (scale.isNull())
        return nullptr;
    // The caller owns the new scale object and has to delete it. It is made only once a scale id
    // was found, so null means that the layer stands for no scale.
    auto *annotation = new KtDbAnnotationScale;
    annotation->setScaleId(scale);
    return annotation;
}

void setAcadAnnotativeDecompositionXdata(KtDbObject *object, const wchar_t *application)
{
    if (object == nullptr || application == nullptr)
        return;
    (void)addRecToRegAppTable(application, object->database());
    // The application name comes first and must be known to the database, hence the registration
    // above. The list belongs to this function and is released whether or not the object took it.
    resbuf *chain = ktutBuildList(1001, application, 1000, L"AnnotativeData", 1002, L"{", 1070,
                                  short{1}, 1070, short{1}, 1002, L"}", RB_NONE);
    (void)object->setXData(chain);
    (void)ktutRelRb(chain);
}

namespace {

// ktdbSetAnnotationLayer; with saving, the layers made and renamed are noted there so that
// the drawing gets rid of them once the file is written.
void annoSetLayer(KtDbEntity *entity, KtDbObjectId scaleId, KtDbImpDatabase *saving)
{
    // An entity outside a database has no layers to choose from, so the copies have to be added to
    // the drawing before they are given their layer.
    KtDbDatabase *db = entity ? entity->database() : nullptr;
    KtDbLayerTable *table = nullptr;
    if (db == nullptr || db->getLayerTable(table, KtDb::kForWrite) != Tavo::eOk)
        return;
    KtDbScale *scale = nullptr;
    if (ktdbOpenObjectAs(scaleId, scale, KtDb::kForRead) != Tavo::eOk) {
        (void)table->close();
        return;
    }
    // The layer name shows the inverse of the factor: a 1:50 scale has the factor 0.02, and 1 /
    // 0.02 gives 50. A factor of 0 is caught so that nothing is divided by it.
    const double s = scale->scale() != 0.0 ? 1.0 / scale->scale() : 0.0;
    (void)scale->close();
    const KtDbObjectId previous = entity->layerId();
    KtDbLayerTableRecord *current = nullptr;
    // An entity already on a layer of this scale stays there. Without this test a second call
    // would build a per-scale layer on top of a per-scale layer.
    if (ktdbGetScaleFromLayer(previous) == scaleId
        || ktdbOpenObjectAs(previous, current, KtDb::kForRead) != Tavo::eOk) {
        (void)table->close();
        return;
    }
    const wchar_t *layerText = nullptr;
    (void)current->getName(layerText);
    const KtString layerName(layerText ? layerText : L"");

    KtString newName;
    KtDbObjectId target;
    // A layer numbered 1 shows that the plain name has been shared out between scales already, so
    // the numbered names are searched from 1 upwards. The search ends at a layer of this scale or
    // at the first free number.
    if (!annoLayerAt(table, annoLayerName(layerName.kwszPtr(), s, 1)).isNull()) {
        for (int n = 1;; ++n) {
            const KtString name = annoLayerName(layerName.kwszPtr(), s, n);
            const KtDbObjectId id = annoLayerAt(table, name);
            if (id.isNull()) {
                newName = name;
                break;
            }
            // Two scales can have the same factor and thus the same name, so a name that matches
            // is not enough; the scale stored with the layer decides.
            if (ktdbGetScaleFromLayer(id) == scaleId) {
                target = id;
                break;
            }
        }
    } else {
        const KtString plain = annoLayerName(layerName.kwszPtr(), s, 0);
        const KtDbObjectId id = annoLayerAt(table, plain);
        if (id.isNull()) {
            newName = plain;
        } else if (ktdbGetScaleFromLayer(id) == scaleId) {
            target = id;
        } else {
            KtDbLayerTableRecord *other = nullptr;
            if (ktdbOpenObjectAs(id, other, KtDb::kForWrite) == Tavo::eOk) {
                // The old name is noted before it is changed, as it is what the layer has to get
                // back after the save.
                if (saving != nullptr)
                    saving->addRenamedForAnnotativeSave(id, plain);
                (void)other->setName(annoLayerName(layerName.kwszPtr(), s, 1).kwszPtr());
                (void)other->close();
            }
            // The plain name was held by a layer of another scale. With 50 for both, that layer
            // turns into "Walls @ 50 (1)" and the new one becomes "Walls @ 50 (2)".
            newName = annoLayerName(layerName.kwszPtr(), s, 2);
        }
    }

    // A layer for this scale exists, so nothing is made or noted and the entity is just moved to
    // it.
    if (!target.isNull()) {
        (void)current->close();
        (void)table->close();
        (void)entity->setLayer(target, false);
        return;
    }
    // The clone carries over the settings of the entity's layer, so the copy on it looks the same;
    // only the name is changed.
    auto *made = KtDbLayerTableRecord::cast(current->clone());
    (void)current->close();
    if (made == nullptr || made->setName(newName.kwszPtr()) != Tavo::eOk
        || table->add(target, made) != Tavo::eOk) {
        // The table did not take the layer, so it still belongs to this function and is deleted.
        // The entity stays on its former layer.
        delete made;
        (void)table->close();
        return;
    }
    (void)table->close();
    if (saving != nullptr)
        saving->addMadeForAnnotativeSave(target);
    (void)entity->setLayer(target, false);
    if (KtDbXrecord *xrecord = createXrecord(made, kAnnoScaleInfoKey)) {
        if (saving != nullptr) {
            // The extension dictionary and the record are database objects of their own, so each
            // is noted beside the layer for removal after the save.
            saving->addMadeForAnnotativeSave(made->extensionDictionary());
            saving->addMadeForAnnotativeSave(xrecord->objectId());
        }
        // Each of the two names is an array of two words, cleared first so that a failed
        // conversion leaves zeros and not leftover memory.
        long long scaleName[2] = {0, 0};
        long long layerNameWords[2] = {0, 0};
        (void)ktdbGetHqsName(scaleName, scaleId);
        (void)ktdbGetHqsName(layerNameWords, previous);
        // The order matters to ktdbGetScaleFromLayer, which reads by position: the scale second,
        // the layer the entity was on before third.
        resbuf *chain = ktutBuildList(70, short{1}, 340, scaleName, 340, layerNameWords, 70,
                                      short{-1}, RB_NONE);
        if (chain != nullptr)
            (void)xrecord->setFromRbChain(*chain, db);
        (void)ktutRelRb(chain);
        (void)xrecord->close();
    }
    // The mark on the layer is what the reading side looks for first; the record with the scale is
    // consulted only when the mark is there.
    setAcadAnnotativeDecompositionXdata(made, kAnnoDecomposition);
    (void)made->close();
}

} // namespace

void ktdbSetAnnotationLayer(KtDbEntity *entity, KtDbObjectId scaleId)
{
    // Outside a save there is nothing to undo, so layers made this way stay in the drawing.
    annoSetLayer(entity, scaleId, nullptr);
}

// ---- Annotative entities ----------------------------------------------------------------------

namespace {

constexpr const wchar_t *kAnnoScalesName = L"ACDB_ANNOTATIONSCALES";
constexpr const wchar_t *kAnnoApplication = L"AcadAnnotative";
constexpr const wchar_t *kAnnoMTextDecomposition = L"AcadAnnotativeMTextDecomposition";
constexpr const wchar_t *kAnnoMAttDecomposition = L"AcadMAttdefInAnnoBlockDecomposition";

// Makes the same test as the entity facade: the cast is allowed only for an implementation that
// marks itself as an entity's.
KtDbEntityImp *annoEntityImp(KtDbObject *object)
{
    KtDbImpObject *imp = object ? KtDbSystemInternals::getImpObject(object) : nullptr;
    return imp && imp->isAnEntity() ? static_cast<KtDbEntityImp *>(imp) : nullptr;
}

// The SCALE object of a record's context; null when it has none.
KtDbObjectId annoScaleOf(const KtDbObjectContextData *data)
{
    const auto *scale = data ? KtDbAnnotationScale::cast(data->context()) : nullptr;
    return scale ? scale->scaleId() : KtDbObjectId();
}

// A dimension or tolerance frame drawn at one scale in a file that knows no scales gets the
// scale's factor as its DIMSCALE (1 / scale), so that it is built at the size that scale shows.
void annoSetDimscale(KtDbEntity *copy, double scale)
{
    // annoScaleFactor returns 0 for a scale that cannot be opened; DIMSCALE is then left alone.
    // Otherwise a factor of 0.02 gives a DIMSCALE of 50.
    if (scale == 0.0)
        return;
    if (auto *dimension = KtDbDimension::cast(copy))
        (void)dimension->setDimscale(1.0 / scale);
    else if (auto *frame = KtDbFcf::cast(copy))
        (void)frame->setDimscale(1.0 / scale);
}

// The factor of the scale object scaleId; 0 when it cannot be opened.
double annoScaleFactor(KtDbObjectId scaleId)
{
    KtDbScale *scale = nullptr;
    if (ktdbOpenObjectAs(scaleId, scale, KtDb::kForRead) != Tavo::eOk)
        return 0.0;
    const double factor = scale->scale();
    (void)scale->close();
    return factor;
}

// Removes the data of application from object (open for write).
void annoDropXData(KtDbObject *object, const wchar_t *application)
{
    // A list with the application name and no values after it asks for the removal of that
    // application's data.
    resbuf *bare = ktutBuildList(1001, application, RB_NONE);
    if (bare != nullptr)
        (void)object->setXData(bare);
    (void)ktutRelRb(bare);
}

// A plain copy of entity that is not in a database: no extension dictionary, no
// "AcadAnnotative" data and no per-scale records.
KtDbEntity *annoPlainCopy(const KtDbEntity *entity)
{
    KtDbEntity *copy = KtDbEntity::cast(entity->clone());
    if (copy == nullptr)
        return nullptr;
    // The clone would still name the extension dictionary of the original, which belongs to that
    // entity alone, so the link is cut on the copy.
    if (KtDbEntityImp *imp = annoEntityImp(copy)) {
        (void)imp->setExtensionDictionary(KtDbObjectId());
        // Throws away the per-scale records that came with the clone. An empty manager is made
        // again when one is asked for.
        imp->createContextDataManager();
    }
    annoDropXData(copy, kAnnoApplication);
    return copy;
}

// Gives the stand-in at away (closed, in entity's database) entity's place for the file being
// written: the two swap ids, and entity, away from its place now, is erased until the save hands
// the place back. False when the ids could not be swapped; the stand-in then goes after the save.
bool annoTakePlace(KtDbEntity *entity, KtDbObjectId away, KtDbImpDatabase *saving,
                   KtDb::KtDbDwgVersion version)
{
    // Taken before the swap, because the entity answers with the other id afterwards.
    const KtDbObjectId home = entity->objectId();
    if (entity->swapIdWith(away, false, false) != Tavo::eOk) {
        saving->addMadeForAnnotativeSave(away);
        return false;
    }
    (void)entity->erase(true);
    saving->keepAnnotativeStandIn(home, away);
    saving->addToRecompose(home);
    // The stand-in is prepared for the version as every entity of the drawing is.
    KtDbObject *placed = nullptr;
    if (ktdbOpenKtDbObject(placed, home, KtDb::kForWrite) == Tavo::eOk) {
        KtDbObject *replaceObj = nullptr;
        KtDbObjectId replaceId;
        bool exchange = false;
        (void)placed->decomposeForSave(version, replaceObj, replaceId, exchange);
        (void)placed->close();
    }
    return true;
}

} // namespace

KtDbObjectContextDataManager *KtDbEntityImp::contextDataManager() const
{
    // The manager is made on the first request, and only for entities that are marked as keeping
    // context data, so others do not pay for it. The result can be null.
    if (!heldContextData() && m_keepsContextData)
        rareData().contextDataManager = std::make_unique<KtDbObjectContextDataManager>();
    return heldContextData();
}

void KtDbEntityImp::createContextDataManager()
{
    // Drops what is held and sets the mark; the new manager itself is made by the next call of
    // contextDataManager.
    if (RareData *rare = rarePointer())
        rare->contextDataManager.reset();
    m_keepsContextData = true;
}

KtDbObjectContextDataManager *KtDbEntityImp::contextDataManagerToRead(const KtDbObject *object)
{
    // Used when reading: a manager already held is returned at once, and a new one is made only if
    // there is a dictionary it could be filled from.
    if (heldContextData())
        return heldContextData();
    // Without an extension dictionary an empty manager would stay empty.
    if (object == nullptr || object->extensionDictionary().isNull())
        return nullptr;
    return contextDataManager();
}

bool KtDbEntityImp::isAnnotative() const
{
    if (!heldContextData() || heldContextData()->subManagers().empty())
        return false;
    const KtDbContextDataSubManager *scales =
            heldContextData()->getSubManager(KtString(kAnnoScalesName));
    // Records alone do not make an entity annotative, nor does the mark in its extended data
    // alone; both must be present.
    return scales != nullptr && scales->getDataCount() > 0 && isAnnotativeByXdata();
}

KtDbObjectContextData *KtDbEntityImp::getCurrentContextData(const KtDbObject *object) const
{
    KtDbDatabase *db = database();
    const KtString name(kAnnoScalesName);
    const KtDbContextDataSubManager *scales =
            heldContextData() ? heldContextData()->getSubManager(name) : nullptr;
    // Stops early when there is no database to ask for the current scale or no record to choose
    // from.
    if (db == nullptr || scales == nullptr || scales->getDataCount() == 0)
        return nullptr;
    KtDbObjectContextManager *contexts = db->objectContextManager();
    KtDbObjectContextCollection *collection =
            contexts ? contexts->contextCollection(name) : nullptr;
    if (collection == nullptr)
        return nullptr;
    // The record of the current scale is preferred. If no scale is current, or the entity has no
    // record for it, the default record is used.
    if (KtDbObjectContext *current = collection->currentContext(object))
        if (KtDbObjectContextData *data = scales->getContextData(*current))
            return data;
    return scales->getDefaultContextData();
}

void KtDbEntityImp::copyFromContextData(KtDbObject *, KtDbObjectContextData *,
                                        KtDbObjectContextData *)
{}

// Reduces a block reference and its attributes to the one scale of data. Called for the copies in
// the anonymous block, each of which shows a single scale.
void KtDbEntityImp::decomposeAnnotativeAttributes(KtDbBlockReference *reference,
                                                  KtDbObjectContextData *data)
{
    KtDbEntityImp *imp = annoEntityImp(reference);
    if (imp == nullptr || data == nullptr || data->context() == nullptr)
        return;
    const KtString name(kAnnoScalesName);
    const KtDbObjectContext &context = *data->context();
    if (KtDbContextDataSubManager *scales =
                imp->heldContextData() ? imp->heldContextData()->getSubManager(name) : nullptr) {
        // The reference keeps a copy of data alone.
        auto *copy = KtDbObjectContextData::cast(data->clone());
        // The clone is taken before the records are removed, so that it does not depend on them.
        // True clears the default as well; the clone becomes the new default.
        scales->removeAllContextData(true);
        if (copy != nullptr) {
            copy->setIsDefault(true);
            scales->addContextData(copy);
        }
    }
    std::unique_ptr<KtDbObjectIterator> attributes(reference->attributeIterator());
    for (; attributes && !attributes->done(); attributes->step()) {
        KtDbObject *attribute = nullptr;
        // An attribute that does not open for writing is passed over, and the others are still
        // handled.
        if (ktdbOpenKtDbObject(attribute, attributes->objectId(), KtDb::kForWrite) != Tavo::eOk)
            continue;
        KtDbEntityImp *own = annoEntityImp(attribute);
        KtDbContextDataSubManager *scales = own && own->heldContextData()
                                                    ? own->heldContextData()->getSubManager(name)
                                                    : nullptr;
        // Making the scale the default succeeds only for an attribute that has a record for it.
        // Its other records are then removed, with false so that the default is kept for the step
        // below.
        const bool defaulted = scales != nullptr && scales->setDefaultContext(context) == Tavo::eOk;
        if (defaulted)
            scales->removeAllContextData(false);
        // A multiline attribute of the copy is marked as such for the file and composed again
        // after the save.
        const auto *text = KtDbAttribute::cast(attribute);
        if (text != nullptr && text->isMTextAttribute()) {
            setAcadAnnotativeDecompositionXdata(attribute, kAnnoMAttDecomposition);
            if (KtDbImpDatabase *saving = KtDbImpDatabase::of(attribute->database()))
                saving->addToRecompose(attribute->objectId());
        }
        // The attribute takes over the values of the remaining record, so its plain data shows
        // this scale in a file without records.
        if (defaulted)
            own->copyFromContextData(attribute, scales->getDefaultContextData(), nullptr);
        (void)attribute->close();
    }
}

bool KtDbEntityImp::decomposeAnnotations(KtDbObject *object, int fileType,
                                         KtDb::KtDbDwgVersion version)
{
    // The replacement works by swapping ids, so an object that is not in a database cannot be
    // handled.
    if (object == nullptr || object->objectId().isNull())
        return false;
    const int target = static_cast<int>(version);
    // 2010 and later DWG files, and 2007 and later DXF files, hold the annotation data
    // themselves.
    if ((fileType == 0 && target >= 29) || (fileType != 0 && target >= 27))
        return false;
    KtDbImpDatabase *saving = KtDbImpDatabase::of(database());
    if (saving == nullptr)
        return false;
    // R12 files know no annotative objects: the mark goes for the file and comes back after.
    if (target <= KtDb::kDwgAC1009) {
        // The data is handed to the save before it is removed from the object, and the object is
        // registered to get it back.
        if (hasXData(kAnnoApplication)) {
            saving->keepAnnotativeXData(objectId(), xData(kAnnoApplication));
            annoDropXData(object, kAnnoApplication);
            takeBackAfterSave();
        }
        return false;
    }
    // Without per-scale data there is nothing to stand in for.
    if ((fileType != 0 && target < 22) || heldContextData() == nullptr)
        return false;
    const KtString name(kAnnoScalesName);
    KtDbContextDataSubManager *scales = heldContextData()->getSubManager(name);
    auto *annotative = KtDbAnnotativeObjectPE::cast(object->queryX(KtDbAnnotativeObjectPE::desc()));
    KtDbEntity *entity = KtDbEntity::cast(object);
    // Every condition has to hold before anything is built: records exist, the object counts as
    // annotative and it is an entity.
    if (scales == nullptr || scales->getDataCount() == 0 || annotative == nullptr
        || !annotative->annotative(object) || entity == nullptr)
        return false;
    KtDbObjectContextPE *contexts = KtDbObjectContextPE::getObjectContextPE(object);
    KtDbDatabase *db = database();
    KtDbObjectContextManager *manager = db->objectContextManager();
    KtDbObjectContextCollection *collection = manager ? manager->contextCollection(name) : nullptr;
    KtDbObjectContext *current = collection ? collection->currentContext(object) : nullptr;
    KtDbObjectContextData *defaultData =
            contexts ? contexts->getDefaultContextData(object, name) : nullptr;
    // The default record is the base the copies are built from, so without it the entity is
    // written as it is.
    if (contexts == nullptr || defaultData == nullptr)
        return false;

    // The drawing keeps the annotative entity; the file gets a plain stand-in in its place.
    if (scales->getDataCount() == 1) {
        KtDbEntity *standIn = annoPlainCopy(entity);
        if (standIn == nullptr)
            return false;
        // The single record need not belong to the current scale. If it does not, data is null and
        // the copy keeps the values it was cloned with.
        KtDbObjectContextData *data =
                current ? contexts->getContextData(object, *current) : nullptr;
        if (data != nullptr)
            annoEntityImp(standIn)->copyFromContextData(standIn, data, defaultData);
        KtDbObjectId away;
        if (db->addKtDbObject(away, standIn) != Tavo::eOk) {
            delete standIn;
            return false;
        }
        (void)standIn->setOwnerId(entity->ownerId());
        // The layer is chosen after the copy was added, as that step needs the copy's database.
        // Without a record for the current scale, the scale of the default record is used.
        annoSetLayer(standIn, annoScaleOf(data ? data : defaultData), saving);
        // Stays 0 when there is no current annotation scale, and annoSetDimscale then leaves
        // DIMSCALE as it was.
        double currentScale = 0.0;
        if (const auto *annotation = KtDbAnnotationScale::cast(current))
            (void)annotation->getScale(currentScale);
        annoSetDimscale(standIn, currentScale);
        (void)standIn->close();
        (void)annoTakePlace(entity, away, saving, version);
        return false;
    }

    // Several scales: an anonymous block of one copy per scale, each on the layer of its scale,
    // and a reference to it in the entity's place.
    KtDbBlockTable *blocks = nullptr;
    if (db->getBlockTable(blocks, KtDb::kForWrite) != Tavo::eOk)
        return false;
    // The name "*U" asks for an anonymous block, and the table completes it with a number. Uniform
    // scaling is set before the block is added.
    auto *block = new KtDbBlockTableRecord;
    KtDbObjectId blockId;
    if (block->setName(L"*U") != Tavo::eOk
        || block->setBlockScaling(KtDbBlockTableRecord::kUniform) != Tavo::eOk
        || blocks->add(blockId, block) != Tavo::eOk) {
        // Any failure so far means that the table has not taken the block, so it is deleted here.
        delete block;
        (void)blocks->close();
        return false;
    }
    (void)blocks->close();
    // Noted as soon as it exists, so that it is removed after the save even if a later step fails.
    // The begin and end entities are objects of their own and are noted below for the same reason.
    saving->addMadeForAnnotativeSave(blockId);
    KtDbBlockBegin *begin = nullptr;
    if (block->openBlockBegin(begin, KtDb::kForRead) == Tavo::eOk) {
        saving->addMadeForAnnotativeSave(begin->objectId());
        (void)begin->close();
    }
    KtDbBlockEnd *end = nullptr;
    if (block->openBlockEnd(end, KtDb::kForRead) == Tavo::eOk) {
        saving->addMadeForAnnotativeSave(end->objectId());
        (void)end->close();
    }
    for (KtDbObjectContextDataIterator it(scales); !it.done(); it.next()) {
        KtDbObjectContextData *data = it.contextData();
        KtDbEntity *copy = annoPlainCopy(entity);
        KtDbObjectId copyId;
        // If one copy fails, the whole replacement is given up. What was made before is already
        // noted for removal, and the entity keeps its place.
        if (copy == nullptr || block->appendKtDbEntity(copyId, copy) != Tavo::eOk) {
            delete copy;
            (void)block->close();
            return false;
        }
        saving->addMadeForAnnotativeSave(copyId);
        // The values of this scale are written into the copy before its layer and DIMSCALE are set
        // for the same scale.
        annoEntityImp(copy)->copyFromContextData(copy, data, defaultData);
        // A copied reference can have attributes with records of their own, so these are reduced
        // to the same scale.
        if (auto *reference = KtDbBlockReference::cast(copy))
            decomposeAnnotativeAttributes(reference, data);
        annoSetLayer(copy, annoScaleOf(data), saving);
        annoSetDimscale(copy, annoScaleFactor(annoScaleOf(data)));
        (void)copy->close();
    }
    (void)block->close();

    // The copies keep the coordinates of the entity, so a reference inserted at the origin shows
    // them where the entity was.
    auto *reference = new KtDbBlockReference(KtGePoint3d::kOrigin, blockId);
    (void)reference->setPropertiesFrom(entity, false);
    KtDbObjectId away;
    if (db->addKtDbObject(away, reference) != Tavo::eOk) {
        // Only the reference is deleted; the block and its contents are in the database and on the
        // list for removal.
        delete reference;
        return false;
    }
    (void)reference->setOwnerId(entity->ownerId());
    // The mark tells a reader that the reference stands for an annotative object. Multiline text
    // has a mark of its own, so that it can be told from the other kinds.
    setAcadAnnotativeDecompositionXdata(reference, KtDbMText::cast(object) ? kAnnoMTextDecomposition
                                                                           : kAnnoDecomposition);
    (void)reference->close();
    return annoTakePlace(entity, away, saving, version);
}

bool KtDbEntityImp::takeBackAnnotationsAfterSave()
{
    KtDbImpDatabase *saving = KtDbImpDatabase::of(database());
    if (saving == nullptr || !saving->isTakingBackSave())
        return false;
    // The older format removed only the annotative mark. It is given back, and as no ids were
    // swapped in that case, the work ends here.
    if (resbuf *kept = saving->takeAnnotativeXData(objectId())) {
        (void)setXData(kept, false);
        (void)ktutRelRb(kept);
        return false;
    }
    const KtDbObjectId away = saving->takeAnnotativeStandIn(objectId());
    KtDbObject *original = nullptr;
    if (away.isNull() || ktdbOpenKtDbObject(original, away, KtDb::kForWrite, true) != Tavo::eOk)
        return false;
    (void)original->erase(false);
    (void)original->close();
    // The stand-in leaves the place it held for the file and goes.
    if (facade()->swapIdWith(away, false, false) != Tavo::eOk) {
        // The entity is no longer erased but could not return to its place; its temporary id is
        // noted with the save.
        saving->addMadeForAnnotativeSave(away);
        return false;
    }
    (void)facade()->erase(true);
    return true;
}

namespace {

// The implementation of the layer record of id when opening it for read and closing it again
// would tell nobody and change nothing, null otherwise: the database has no reactors; the record
// is in memory, closed, outside transactions and without reactors, of the layer record class
// itself, and names its linetype (the close gives one that names none the continuous linetype).
const KtDbImpObject *annoLayerReadUnheard(KtDbObjectId id)
{
    KtDbStub *stub = id;
    // These flags are tested before the pointer is used, as several of them mean that no ordinary
    // object stands behind the id.
    if (stub == nullptr
        || stub->isSet(KtDbStub::kErased | KtDbStub::kUnappended | KtDbStub::kLongTransaction
                       | KtDbStub::kStillInFile | KtDbStub::kHasReactors | KtDbStub::kRedirected
                       | KtDbStub::kSpaceStub))
        return nullptr;
    KtDbImpDatabase *db = KtDbImpDatabase::of(id.database());
    if (db == nullptr || !db->reactors().isEmpty())
        return nullptr;
    auto *object = static_cast<KtDbObject *>(stub->pointer());
    // The class must be exactly the layer record's. This also makes the cast of the implementation
    // below valid, and a derived class, which might act on open or close, is left to the normal
    // path.
    if (object == nullptr || object->isA() != KtDbLayerTableRecord::desc())
        return nullptr;
    const auto *layer =
            static_cast<const KtDbLayerTableRecordImp *>(KtDbSystemInternals::getImpObject(object));
    // A record that is open, in a transaction or watched would be affected by an open, and so
    // would one without a linetype, which the close changes.
    if (layer == nullptr
        || (layer->state() & (KtDbImpObject::kOpenBits | KtDbImpObject::kTransactionOutside)) != 0
        || layer->isMarkOpenIgnoreLockedLayer() || layer->isTransactionResident()
        || layer->hasReactorList() || layer->linetypeObjectId().isNull())
        return nullptr;
    return layer;
}

} // namespace

void KtDbEntityImp::composeAnnotationsFromSavefidelityRepresentation(KtDbObject *object)
{
    // Records stored in the extension dictionary are loaded first, so that the test for an
    // existing scale further down sees them.
    if (KtDbObjectContextDataManager *manager = contextDataManagerToRead(object))
        (void)manager->updateFromExtensionDictionary(object);
    if (!m_layerId.isNull()) {
        bool decomposed = false;
        bool isLayer = false;
        // Every text read asks this of its layer: one whose open would tell nobody is looked at
        // unopened.
        if (const KtDbImpObject *quiet = annoLayerReadUnheard(m_layerId)) {
            decomposed = quiet->hasXData(kAnnoDecomposition);
            isLayer = true;
        } else {
            // The normal path opens the layer, even an erased one, and reads the same two facts.
            // If it cannot be opened, the work ends here.
            KtDbObject *layer = nullptr;
            if (ktdbOpenKtDbObject(layer, m_layerId, KtDb::kForRead, true) != Tavo::eOk)
                return;
            const KtDbImpObject *layerImp = KtDbSystemInternals::getImpObject(layer);
            decomposed = layerImp != nullptr && layerImp->hasXData(kAnnoDecomposition);
            isLayer = KtDbLayerTableRecord::cast(layer) != nullptr;
            (void)layer->close();
        }
        if (decomposed) {
            KtDbObjectId source;
            // Held by a smart pointer because the function hands over a new object. It is null
            // when the layer carries the mark but its scale no longer exists.
            std::unique_ptr<KtDbAnnotationScale> scale(
                    ktdbGetAnnotationScaleFromLayer(m_layerId, &source));
            KtDbObjectContextPE *contexts = KtDbObjectContextPE::getObjectContextPE(object);
            if (scale) {
                // A scale the entity has already is not added again. The entity is marked
                // annotative only when a scale was added here.
                if (contexts != nullptr && !contexts->hasContext(object, *scale)) {
                    (void)contexts->addContext(object, *scale);
                    auto *annotative = KtDbAnnotativeObjectPE::cast(
                            object->queryX(KtDbAnnotativeObjectPE::desc()));
                    if (annotative != nullptr)
                        (void)annotative->setAnnotative(object, true);
                }
                // The entity returns to the layer it had before the save. With no usable source
                // layer it stays on the per-scale layer.
                if (!source.isNull())
                    m_layerId = source;
            } else if (m_layerId.isErased()) {
                KtDbObject *erased = nullptr;
                // The scale is gone and the layer is erased, yet this entity still needs it, so
                // the layer is brought back. If that is not possible, layer 0 takes over.
                if (isLayer
                    && ktdbOpenKtDbObject(erased, m_layerId, KtDb::kForWrite, true) == Tavo::eOk) {
                    (void)erased->erase(false);
                    (void)erased->close();
                } else if (KtDbDatabase *db = database()) {
                    m_layerId = db->layerZero();
                }
            }
        }
    }
    // Most entities read hold no context data: the collection's name is made only for those that do.
    KtDbContextDataSubManager *scales =
            heldContextData() ? heldContextData()->getSubManager(KtString(kAnnoScalesName))
                              : nullptr;
    // The entity's plain values are set from the default record last, after a scale may have been
    // added above, so that both agree once the entity is read.
    if (scales != nullptr)
        copyFromContextData(object, scales->getDefaultContextData(), nullptr);
}
