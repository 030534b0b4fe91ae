#pragma once

// A dictionary with a default entry.

#include "KtDbDictionary.h"

/// A dictionary with a default entry.
class PVDATABASE_EXPORT KtDbDictionaryWithDefault : public KtDbDictionary
{
    KTRX_DECLARE_CLASS(KtDbDictionaryWithDefault)
public:
    KtDbDictionaryWithDefault() = default;

    KtDbObjectId defaultId() const { return m_defaultId; }

    Tavo::ErrorStatus setDefaultId(const KtDbObjectId &id)
    {
        m_defaultId = id;
        return Tavo::eOk;
    }

private:
    KtDbObjectId m_defaultId;
};
