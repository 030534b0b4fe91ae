// The block representation object and the dynamic-block purge preventer, with their filing.

#include "KtDbBlockRepresentationData.h"

#include "KtDbBlockRepresentationDataImpl.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

// The registered names are the subclass markers the files carry.
constexpr const wchar_t *kBlockRepresentationClassName = L"AcDbBlockRepresentationData";
constexpr const wchar_t *kPurgePreventerClassName = L"AcDbDynamicBlockPurgePreventer";
// The object names of the files' class records. An object of a class without one would be
// written to DXF with an empty name, which no reader takes.
constexpr const wchar_t *kBlockRepresentationDxfName = L"ACDB_BLOCKREPRESENTATION_DATA";
constexpr const wchar_t *kPurgePreventerDxfName = L"ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION";

// Both are made by the readers, so that what a save wrote comes back as it was (a record of a
// class with no factory is only kept as its bytes).
KtRxObject *makeBlockRepresentationData()
{
    return new KtDbBlockRepresentationData;
}

KtRxObject *makeDynamicBlockPurgePreventer()
{
    return new KtDbDynamicBlockPurgePreventer;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbBlockRepresentationData, KtDbObject, kBlockRepresentationClassName,
                  L"AcDbObject", 0, 0, 0, makeBlockRepresentationData, kBlockRepresentationDxfName,
                  nullptr)

KTRX_DEFINE_CLASS(KtDbDynamicBlockPurgePreventer, KtDbBlockRepresentationData,
                  kPurgePreventerClassName, kBlockRepresentationClassName, 0, 0, 0,
                  makeDynamicBlockPurgePreventer, kPurgePreventerDxfName, nullptr)

// ---- the facades ----

KtDbBlockRepresentationData::KtDbBlockRepresentationData()
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbBlockRepresentationDataImpl(this));
}

KtDbBlockRepresentationData::KtDbBlockRepresentationData(KtDbSystemInternals *internals)
    : KtDbObject(internals)
{}

Tavo::ErrorStatus KtDbBlockRepresentationData::setBlock(const KtDbObjectId &id)
{
    auto *imp =
            static_cast<KtDbBlockRepresentationDataImpl *>(KtDbSystemInternals::getImpObject(this));
    const Tavo::ErrorStatus es = imp->assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    imp->mBlockId = id;
    return Tavo::eOk;
}

KtDbDynamicBlockPurgePreventer::KtDbDynamicBlockPurgePreventer()
    : KtDbBlockRepresentationData(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbDynamicBlockPurgePreventerImpl(this));
}

// ---- the representation data's filing ----

Tavo::ErrorStatus KtDbBlockRepresentationDataImpl::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    short version = 0;
    KtDbHardOwnershipId block;
    if ((es = filer->readInt16(&version)) != Tavo::eOk
        || (es = filer->readHardOwnershipId(&block)) != Tavo::eOk)
        return es;
    mVersion = version;
    mBlockId = block;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockRepresentationDataImpl::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    if ((es = filer->writeInt16(mVersion)) != Tavo::eOk)
        return es;
    return filer->writeHardPointerId(mBlockId);
}

Tavo::ErrorStatus KtDbBlockRepresentationDataImpl::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kBlockRepresentationClassName))
        return Tavo::eBadDxfSequence;
    // Read back, so that a DXF round trip keeps the block.
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 70) {
            mVersion = rb.resval.rint;
        } else if (rb.restype == 340) {
            KtDbObjectId block;
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(block, rb.resval.rlname);
            mBlockId = block;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockRepresentationDataImpl::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kBlockRepresentationClassName);
    (void)filer->writeInt16(70, mVersion);
    (void)filer->writeObjectId(340, mBlockId);
    return filer->filerStatus();
}

// ---- the purge preventer's filing ----

Tavo::ErrorStatus KtDbDynamicBlockPurgePreventerImpl::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk || filer->filerType() == KtDb::kPurgeFiler)
        return es;
    if ((es = filer->writeInt16(mVersion)) != Tavo::eOk)
        return es;
    return filer->writeHardPointerId(mBlockId);
}

Tavo::ErrorStatus KtDbDynamicBlockPurgePreventerImpl::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk || !filer->atSubclassData(kPurgePreventerClassName))
        return es;
    // The groups written are taken back: a load refuses an object that leaves groups unread.
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 70)
            mVersion = rb.resval.rint;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDynamicBlockPurgePreventerImpl::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kPurgePreventerClassName);
    (void)filer->writeInt16(70, mVersion);
    return filer->filerStatus();
}
