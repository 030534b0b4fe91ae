#pragma once

// The dynamic-block view of a block reference. This system does not evaluate dynamic blocks: a
// dynamic block reference is drawn and edited as the block reference it is stored as, and this
// view answers as for a reference that is not dynamic. The one real query is whether a block
// carries the marks of a dynamic block.

#include "KtArray.h"
#include "KtDbBlockReference.h"
#include "KtDbEvalVariant.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDynBlockReferenceProperty;
class KtDbImpDynBlockReference;

using KtDbEvalVariantArray =
        KtArray<KtDbEvalVariant, KtArrayObjectCopyReallocator<KtDbEvalVariant>>;
using KtDbDynBlockReferencePropertyArray =
        KtArray<KtDbDynBlockReferenceProperty,
                KtArrayObjectCopyReallocator<KtDbDynBlockReferenceProperty>>;

/// A property of a dynamic block reference; it holds no data and answers as an unknown one.
class PVDATABASE_EXPORT KtDbDynBlockReferenceProperty
{
public:
    /// The property type of a property that has none.
    static constexpr short kNoPropertyType = -9999;

    KtDbDynBlockReferenceProperty();
    /// Nothing is copied.
    KtDbDynBlockReferenceProperty(const KtDbDynBlockReferenceProperty &other);
    virtual ~KtDbDynBlockReferenceProperty();
    /// Nothing is copied; returns the property itself.
    KtDbDynBlockReferenceProperty &operator=(const KtDbDynBlockReferenceProperty &other);

    /// The null id.
    KtDbObjectId blockId() const;
    /// Empty.
    KtString propertyName() const;
    /// Empty.
    KtString description() const;
    /// kNoPropertyType.
    short propertyType() const;
    /// False.
    bool readOnly() const;
    /// False.
    bool show() const;
    /// 0.
    int unitsType() const;
    /// eNotImplementedYet; values is left as it was.
    Tavo::ErrorStatus getAllowedValues(KtDbEvalVariantArray &values) const;
    /// A new, empty variant.
    KtDbEvalVariant value() const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setValue(const KtDbEvalVariant &value);
};

/// The dynamic-block view of one block reference. The reference itself is not kept: the view
/// never changes it.
class PVDATABASE_EXPORT KtDbDynBlockReference
{
public:
    /// No implementation; every operation still answers.
    KtDbDynBlockReference();
    explicit KtDbDynBlockReference(const KtDbObjectId &blockReferenceId);
    explicit KtDbDynBlockReference(KtDbBlockReference *blockReference);
    virtual ~KtDbDynBlockReference();
    KtDbDynBlockReference(const KtDbDynBlockReference &) = delete;
    KtDbDynBlockReference &operator=(const KtDbDynBlockReference &) = delete;

    /// False: no reference is evaluated as dynamic.
    bool isDynamicBlock() const;
    /// True when the block table record of blockTableRecordId carries the extended data of a
    /// dynamic block's true name; false when it cannot be opened for read.
    static bool isDynamicBlock(const KtDbObjectId &blockTableRecordId);

    /// The null id.
    KtDbObjectId blockId() const;
    /// The null id.
    KtDbObjectId dynamicBlockTableRecord() const;
    /// The null id.
    KtDbObjectId anonymousBlockTableRecord() const;
    /// Leaves properties as it was.
    void getBlockProperties(KtDbDynBlockReferencePropertyArray &properties) const;

    // Each answers eNotImplementedYet and changes nothing.
    Tavo::ErrorStatus resetBlock();
    Tavo::ErrorStatus convertToStaticBlock();
    Tavo::ErrorStatus convertToStaticBlock(const KtString &newBlockName);

private:
    KtDbImpDynBlockReference *m_pImp = nullptr;
};
