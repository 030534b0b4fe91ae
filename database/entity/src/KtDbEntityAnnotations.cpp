// Annotative entities in files of versions that cannot hold their per-scale data: the per-scale
// layers they are put on.

#include "KtDbAnnotationScale.h"
#include "KtDbAnnotativeSave.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFilesUtil.h"
#include "KtDbImpXrecord.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbScale.h"
#include "KtDbXrecord.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <string>

namespace {

constexpr const wchar_t *kAnnoScaleInfoKey = L"ASDK_XREC_ANNO_SCALE_INFO";
constexpr const wchar_t *kAnnoDecomposition = L"AcadAnnotativeDecomposition";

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
    const KtDbObjectId dictionaryId = layer->extensionDictionary();
    (void)layer->close();
    KtDbDictionary *dictionary = nullptr;
    if (dictionaryId.isNull()
        || ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    KtDbObject *entry = nullptr;
    resbuf *chain = nullptr;
    if (dictionary->getAt(kAnnoScaleInfoKey, entry, KtDb::kForRead) == Tavo::eOk) {
        if (KtDbXrecord *xrecord = KtDbXrecord::cast(entry))
            (void)xrecord->rbChain(&chain, layerId.database());
        (void)entry->close();
    }
    (void)dictionary->close();
    KtDbObjectId scale;
    const resbuf *scaleItem = chain ? chain->rbnext : nullptr;
    const resbuf *sourceItem = scaleItem ? scaleItem->rbnext : nullptr;
    if (sourceItem != nullptr) {
        // A layer whose scale is gone stands for none; it stays as it is.
        (void)ktdbGetObjectId(scale, scaleItem->resval.rlname);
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
    auto *annotation = new KtDbAnnotationScale;
    annotation->setScaleId(scale);
    return annotation;
}

void setAcadAnnotativeDecompositionXdata(KtDbObject *object, const wchar_t *application)
{
    if (object == nullptr || application == nullptr)
        return;
    (void)addRecToRegAppTable(application, object->database());
    resbuf *chain = ktutBuildList(1001, application, 1000, L"AnnotativeData", 1002, L"{", 1070,
                                  short{1}, 1070, short{1}, 1002, L"}", RB_NONE);
    (void)object->setXData(chain);
    (void)ktutRelRb(chain);
}

void ktdbSetAnnotationLayer(KtDbEntity *entity, KtDbObjectId scaleId)
{
    KtDbDatabase *db = entity ? entity->database() : nullptr;
    KtDbLayerTable *table = nullptr;
    if (db == nullptr || db->getLayerTable(table, KtDb::kForWrite) != Tavo::eOk)
        return;
    KtDbScale *scale = nullptr;
    if (ktdbOpenObjectAs(scaleId, scale, KtDb::kForRead) != Tavo::eOk) {
        (void)table->close();
        return;
    }
    const double s = scale->scale() != 0.0 ? 1.0 / scale->scale() : 0.0;
    (void)scale->close();
    const KtDbObjectId previous = entity->layerId();
    KtDbLayerTableRecord *current = nullptr;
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
    if (!annoLayerAt(table, annoLayerName(layerName.kwszPtr(), s, 1)).isNull()) {
        for (int n = 1;; ++n) {
            const KtString name = annoLayerName(layerName.kwszPtr(), s, n);
            const KtDbObjectId id = annoLayerAt(table, name);
            if (id.isNull()) {
                newName = name;
                break;
            }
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
                (void)other->setName(annoLayerName(layerName.kwszPtr(), s, 1).kwszPtr());
                (void)other->close();
            }
            newName = annoLayerName(layerName.kwszPtr(), s, 2);
        }
    }

    if (!target.isNull()) {
        (void)current->close();
        (void)table->close();
        (void)entity->setLayer(target, false);
        return;
    }
    auto *made = KtDbLayerTableRecord::cast(current->clone());
    (void)current->close();
    if (made == nullptr || made->setName(newName.kwszPtr()) != Tavo::eOk
        || table->add(target, made) != Tavo::eOk) {
        delete made;
        (void)table->close();
        return;
    }
    (void)table->close();
    (void)entity->setLayer(target, false);
    if (KtDbXrecord *xrecord = createXrecord(made, kAnnoScaleInfoKey)) {
        long long scaleName[2] = {0, 0};
        long long layerNameWords[2] = {0, 0};
        (void)ktdbGetHqsName(scaleName, scaleId);
        (void)ktdbGetHqsName(layerNameWords, previous);
        resbuf *chain = ktutBuildList(70, short{1}, 340, scaleName, 340, layerNameWords, 70,
                                      short{-1}, RB_NONE);
        if (chain != nullptr)
            (void)xrecord->setFromRbChain(*chain, db);
        (void)ktutRelRb(chain);
        (void)xrecord->close();
    }
    setAcadAnnotativeDecompositionXdata(made, kAnnoDecomposition);
    (void)made->close();
}

bool KtDbEntityImp::decomposeAnnotations(KtDbObject *object, int fileType,
                                         KtDb::KtDbDwgVersion version)
{
    if (object == nullptr || object->objectId().isNull())
        return false;
    // 2010 and later DWG files hold the annotation data themselves.
    if (fileType == 0 && static_cast<int>(version) >= 29)
        return false;
    // The per-scale data lives in the object context data of the entity, which entities do
    // not keep yet: nothing is turned into per-scale layers or blocks.
    return false;
}
