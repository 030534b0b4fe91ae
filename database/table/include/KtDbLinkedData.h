#pragma once

// Named table data.

#include "KtDbObject.h"
#include "KtRxClass.h"

class KtDbLinkedDataImp;
class KtDbSystemInternals;

/// The base of the table data chain: a database object with a name and a description. Readers
/// need the object open for read, setters open for write.
class PVDATABASE_EXPORT KtDbLinkedData : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbLinkedData)
public:
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// Binds a new implementation with an empty name and description.
    KtDbLinkedData();
    /// Constructs the base only, for a derived class that binds its own implementation.
    explicit KtDbLinkedData(KtDbSystemInternals *);
    ~KtDbLinkedData() override;

    /// eNotImplementedYet here; the table data empty themselves.
    virtual Tavo::ErrorStatus clear();
    /// Always false.
    virtual bool isEmpty() const;
    /// Valid until the name changes.
    virtual const wchar_t *name() const;
    /// eOk.
    virtual Tavo::ErrorStatus setName(const wchar_t *name);
    /// Valid until the description changes.
    virtual const wchar_t *description() const;
    /// eOk.
    virtual Tavo::ErrorStatus setDescription(const wchar_t *description);

private:
    KtDbLinkedDataImp *imp() const;
};

/// A new linked-data object; the caller owns it.
PVDATABASE_EXPORT KtDbLinkedData *makeKtDbLinkedData();
