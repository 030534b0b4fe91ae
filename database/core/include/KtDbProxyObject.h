#pragma once

// An object that stands for an object of a class not available.

#include "KtArray.h"
#include "KtDbObject.h"

/// An object that stands for an object of a class not available: it keeps the object's data
/// and answers what its class record says about the class.
class PVDATABASE_EXPORT KtDbProxyObject : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbProxyObject)
public:
    KtDbProxyObject();
    ~KtDbProxyObject() override;

    virtual int proxyFlags() const = 0;
    virtual const wchar_t *originalClassName() const = 0;
    virtual const wchar_t *originalDxfName() const = 0;
    virtual const wchar_t *applicationDescription() const = 0;
    /// Appends each reference the original object wrote and a number for its kind.
    virtual Tavo::ErrorStatus getReferences(KtArray<KtDbObjectId> &ids, KtArray<int> &types) = 0;
};
