#pragma once

// Not public: the data of a block representation object and of the dynamic-block purge
// preventer, and their filing.

#include "KtDbImpObject.h"
#include "KtDbObjectId.h"

#include <cstdint>

class KtDbDwgFiler;
class KtDbDxfFiler;

class PVDATABASE_EXPORT KtDbBlockRepresentationDataImpl : public KtDbImpObject
{
public:
    explicit KtDbBlockRepresentationDataImpl(KtDbObject *facade) : KtDbImpObject(facade) {}

    /// The object's fields, then the version and the block.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// The object's groups, then its subclass marker with the version (70) and the block (340).
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    /// Data version.
    std::int16_t mVersion = 1;
    /// The block that represents the owner.
    KtDbObjectId mBlockId;
};

class PVDATABASE_EXPORT KtDbDynamicBlockPurgePreventerImpl : public KtDbBlockRepresentationDataImpl
{
public:
    using KtDbBlockRepresentationDataImpl::KtDbBlockRepresentationDataImpl;

    /// As the representation data, but a purge filer is not shown the block: the preventer
    /// must not count as a use of it.
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// The object's groups, then, after its marker, the version; the block is in DWG only.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    /// The object's groups, the marker and the version; the block goes to DWG only.
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
};
