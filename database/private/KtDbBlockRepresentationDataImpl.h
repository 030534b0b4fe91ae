#pragma once

// Not public: the data of a block representation object and of the dynamic-block purge
// preventer.

#include "KtDbImpObject.h"
#include "KtDbObjectId.h"

#include <cstdint>

class PVDATABASE_EXPORT KtDbBlockRepresentationDataImpl : public KtDbImpObject
{
public:
    explicit KtDbBlockRepresentationDataImpl(KtDbObject *facade) : KtDbImpObject(facade) {}

    /// Data version.
    std::int16_t mVersion = 1;
    /// The block that represents the owner.
    KtDbObjectId mBlockId;
};

class PVDATABASE_EXPORT KtDbDynamicBlockPurgePreventerImpl : public KtDbBlockRepresentationDataImpl
{
public:
    using KtDbBlockRepresentationDataImpl::KtDbBlockRepresentationDataImpl;
};
