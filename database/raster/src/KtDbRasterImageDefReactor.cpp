// The image definition reactor: each image's link to its definition, passing the definition's
// changes and erasure on to the image; and the file-access reactor class.

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntity.h"
#include "KtDbRasterImage.h"
#include "KtDbRasterImageDef.h"
#include "KtDbRasterImageDefImp.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtGeTol.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {
KtRxObject *makeKtDbRasterImageDefReactor()
{
    return new KtDbRasterImageDefReactor;
}

// The const_cast lets both const and non-const facades reach the implementation. The static_cast
// relies on the constructor below having installed an object of exactly this class.
KtDbImpRasterImageDefReactor *reactorImpOf(const KtDbRasterImageDefReactor *reactor)
{
    return static_cast<KtDbImpRasterImageDefReactor *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbRasterImageDefReactor *>(reactor)));
}
} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbRasterImageDefReactor, KtDbObject, L"AcDbRasterImageDefReactor",
                                L"AcDbObject", 20, 0, 1, makeKtDbRasterImageDefReactor,
                                L"IMAGEDEF_REACTOR", L"PV_T(\"\")")

KTRX_DEFINE_CLASS(KtDbRasterImageDefFileAccessReactor, KtDbObjectReactor,
                  L"AcDbRasterImageDefFileAccessReactor", L"AcDbObjectReactor", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtDbRasterImageDefFileAccessReactor::~KtDbRasterImageDefFileAccessReactor() = default;

// One switch shared by all image definition reactors. While it is false, modified and erased do
// nothing, but onDeleteImage still answers.
bool KtDbImpRasterImageDefReactor::m_bEnable = true;

KtDbRasterImageDefReactor::KtDbRasterImageDefReactor()
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base class was built with a null implementation, so this must run before any method that
    // forwards through reactorImpOf.
    KtDbSystemInternals::setImpObject(this, new KtDbImpRasterImageDefReactor(this));
}

KtDbRasterImageDefReactor::~KtDbRasterImageDefReactor() = default;

void KtDbRasterImageDefReactor::setEnable(bool enable)
{
    KtDbImpRasterImageDefReactor::setEnable(enable);
}

void KtDbRasterImageDefReactor::erased(const KtDbObject *dbObj, bool erasing)
{
    reactorImpOf(this)->erased(dbObj, erasing);
}

void KtDbRasterImageDefReactor::modified(const KtDbObject *dbObj)
{
    reactorImpOf(this)->modified(dbObj);
}

bool KtDbRasterImageDefReactor::onDeleteImage(const KtDbRasterImageDef *imageDef,
                                              Fyil::Image *image, DeleteImageEvent event,
                                              bool cancelAllowed)
{
    return reactorImpOf(this)->onDeleteImage(imageDef, image, event, cancelAllowed);
}

KtDbImpRasterImageDefReactor::KtDbImpRasterImageDefReactor(KtDbObject *facade)
    : KtDbImpObject(facade)
{}

KtDbImpRasterImageDefReactor::~KtDbImpRasterImageDefReactor() = default;

// The reactor's owner is the image, so a change of the definition travels from ownerId() to the
// image and then to the block that holds it. What gets refreshed depends on whether that block is
// a layout.
void KtDbImpRasterImageDefReactor::modified(const KtDbObject *dbObj)
{
    const KtDbRasterImageDef *def = KtDbRasterImageDef::cast(dbObj);
    if (!m_bEnable || !def)
        return;
    KtDbObject *object = nullptr;
    // The image is opened for write because both layout branches below change it. If the open
    // fails, the notification is dropped without an error.
    if (ktdbOpenKtDbObject(object, ownerId(), KtDb::kForWrite) != Tavo::eOk)
        return;
    KtDbRasterImage *image = KtDbRasterImage::cast(object);
    if (!image) {
        (void)object->close();
        return;
    }
    KtDbObject *ownerObject = nullptr;
    if (ktdbOpenKtDbObject(ownerObject, image->ownerId(), KtDb::kForRead) != Tavo::eOk) {
        (void)image->close();
        return;
    }
    // Everything needed from the block is read before it is closed; afterwards the pointer serves
    // only as a null test.
    const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(ownerObject);
    const bool layout = block && block->isLayout();
    const KtDbObjectId blockId = ownerObject->objectId();
    (void)ownerObject->close();
    if (!block) {
        (void)image->close();
        return;
    }
    if (layout) {
        KtGeVector2d size = def->size();
        // With the same size a redraw is enough. If the definition went from 640 x 480 to 800 x
        // 600, the old boundary no longer fits the pixels, so it is reset to the whole picture and
        // any custom clipping is lost.
        if (size.isEqualTo(image->imageSize(true)))
            image->recordGraphicsModified(true);
        else
            (void)image->setClipBoundaryToWholeImage(size);
    } else {
        KtDbObject *opened = nullptr;
        // An image inside a block definition is seen through the references to that block, so
        // these are marked for redraw instead of the image. The ids are collected and the block is
        // closed before the first reference is opened for write.
        if (ktdbOpenKtDbObject(opened, blockId, KtDb::kForRead) == Tavo::eOk) {
            KtDbObjectIdArray refs;
            if (const auto *record = KtDbBlockTableRecord::cast(opened))
                (void)record->getBlockReferenceIds(refs);
            (void)opened->close();
            for (const KtDbObjectId &refId : refs) {
                KtDbObject *ref = nullptr;
                // A reference that cannot be opened for write is skipped, and the rest are still
                // refreshed.
                if (ktdbOpenKtDbObject(ref, refId, KtDb::kForWrite) != Tavo::eOk)
                    continue;
                if (KtDbEntity *entity = KtDbEntity::cast(ref))
                    entity->recordGraphicsModified(true);
                (void)ref->close();
            }
        }
    }
    (void)image->close();
}

// Only erasing is passed on. When the definition is unerased, erasing is false and the image stays
// as it is. The owner is erased only if it really is a raster image.
void KtDbImpRasterImageDefReactor::erased(const KtDbObject *dbObj, bool erasing)
{
    if (!m_bEnable || !dbObj || !erasing || !KtDbRasterImageDef::cast(dbObj))
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, ownerId(), KtDb::kForWrite) != Tavo::eOk)
        return;
    if (KtDbRasterImage::cast(object))
        (void)object->erase(true);
    (void)object->close();
}

// Answers by trial: the image is opened for write and closed again unchanged. Only a locked layer
// gives true; every other outcome, including other open errors, gives false. The arguments play no
// part.
bool KtDbImpRasterImageDefReactor::onDeleteImage(const KtDbRasterImageDef *, Fyil::Image *,
                                                 KtDbRasterImageDefReactor::DeleteImageEvent, bool)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, ownerId(), KtDb::kForWrite);
    if (es == Tavo::eOk)
        (void)object->close();
    return es == Tavo::eOnLockedLayer;
}

Tavo::ErrorStatus KtDbImpRasterImageDefReactor::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    (void)KtDbImpObject::dwgInFields(filer);
    // The value kept if the read leaves the variable untouched.
    int version = 2;
    (void)filer->readInt32(&version);
    m_classVersion = version;
    return filer->filerStatus();
}

// The order must match dwgInFields, base class data first and then one 32-bit version, because the
// DWG stream carries no tags to tell the fields apart.
Tavo::ErrorStatus KtDbImpRasterImageDefReactor::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbImpObject::dwgOutFields(filer);
    (void)filer->writeInt32(m_classVersion);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpRasterImageDefReactor::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // Unlike dwgInFields, a failing base class ends the reading here, before the subclass marker
    // is looked for.
    const Tavo::ErrorStatus base = KtDbImpObject::dxfInFields(filer);
    if (base != Tavo::eOk)
        return base;
    // Without the marker the fields keep their values, and this still counts as success.
    if (!filer->atSubclassData(L"AcDbRasterImageDefReactor"))
        return Tavo::eOk;
    resbuf rb{};
    // Groups other than 90 and 330 are passed over, so their order does not matter.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 90) {
            // The 32-bit group value is cut to 16 bits: 2 stays 2, while 65538 would also become
            // 2.
            m_classVersion = static_cast<std::int16_t>(rb.resval.rlong);
        } else if (rb.restype == 330 && ownerId().isNull()) {
            // Reached only while the reactor has no owner, so an owner already set wins over the
            // file, and of several 330 groups the first that resolves counts.
            KtDbObjectId id;
            if (rb.resval.rlname[0] != 0 && ktdbGetObjectId(id, rb.resval.rlname) == Tavo::eOk)
                (void)setOwnerId(id, false);
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpRasterImageDefReactor::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    // The groups after the marker are the ones dxfInFields looks for: 90 for the version and 330
    // for the owning image.
    const Tavo::ErrorStatus base = KtDbImpObject::dxfOutFields(filer);
    if (base != Tavo::eOk)
        return base;
    (void)filer->writeString(100, L"AcDbRasterImageDefReactor");
    (void)filer->writeInt32(90, m_classVersion);
    (void)filer->writeObjectId(330, ownerId());
    return filer->filerStatus();
}
