#pragma once

// A dictionary that names one of its entries as the default.

#include "KtDbDictionary.h"

class KtDbImpDictionaryWithDefault;

/// A dictionary that names one of its entries as the default (the plot style name dictionary's
/// "Normal", for one).
class PVDATABASE_EXPORT KtDbDictionaryWithDefault : public KtDbDictionary
{
    KTRX_DECLARE_CLASS(KtDbDictionaryWithDefault)
public:
    /// An empty dictionary with a null default.
    KtDbDictionaryWithDefault();
    ~KtDbDictionaryWithDefault() override;

    KtDbObjectId defaultId() const;
    /// Takes id as the default only when it is an entry; always eOk.
    Tavo::ErrorStatus setDefaultId(const KtDbObjectId &id);
    /// AC1500, maintenance release 37; eOk.
    Tavo::ErrorStatus getObjectBirthVersion(KtDb::KtDbDwgVersion &version,
                                            KtDb::MaintenanceReleaseVersion &release) const;

private:
    KtDbImpDictionaryWithDefault *imp() const;
};
