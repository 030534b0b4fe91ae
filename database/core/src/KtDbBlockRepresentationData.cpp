// The block representation object and the dynamic-block purge preventer.

#include "KtDbBlockRepresentationData.h"

#include "KtDbBlockRepresentationDataImpl.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbBlockRepresentationData, KtDbObject, L"KtDbBlockRepresentationData",
                  L"AcDbObject", 0, 0, 0, nullptr, nullptr, nullptr)

KTRX_DEFINE_CLASS(KtDbDynamicBlockPurgePreventer, KtDbBlockRepresentationData,
                  L"KtDbDynamicBlockPurgePreventer", L"KtDbBlockRepresentationData", 0, 0, 0,
                  nullptr, nullptr, nullptr)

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
