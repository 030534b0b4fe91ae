#pragma once

// The record of one clone operation: which source id became which destination id.

#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbImpIdMapping;

/// One source id and what it maps to, with the three flags of the pair.
class PVDATABASE_EXPORT KtDbIdPair
{
public:
    KtDbIdPair() = default;

    KtDbIdPair(KtDbObjectId key, KtDbObjectId value, bool isCloned, bool isPrimary = false,
               bool isOwnerXlated = true)
        : m_key(key),
          m_value(value),
          m_isCloned(isCloned),
          m_isPrimary(isPrimary),
          m_isOwnerXlated(isOwnerXlated)
    {}

    KtDbObjectId key() const { return m_key; }

    KtDbObjectId value() const { return m_value; }

    bool isCloned() const { return m_isCloned; }

    bool isPrimary() const { return m_isPrimary; }

    bool isOwnerXlated() const { return m_isOwnerXlated; }

    void setKey(KtDbObjectId key) { m_key = key; }

    void setValue(KtDbObjectId value) { m_value = value; }

    void setIsCloned(bool isCloned) { m_isCloned = isCloned; }

    void setIsPrimary(bool isPrimary) { m_isPrimary = isPrimary; }

    void setIsOwnerXlated(bool isOwnerXlated) { m_isOwnerXlated = isOwnerXlated; }

private:
    KtDbObjectId m_key;
    KtDbObjectId m_value;
    bool m_isCloned = false;
    bool m_isPrimary = false;
    bool m_isOwnerXlated = false;
};

/// The pairs of one clone operation with its destination database, clone kind and
/// duplicate-record rule. Without an implementation (it could not be made) the setters answer
/// eInvalidInput and the queries false or 0.
class PVDATABASE_EXPORT KtDbIdMapping : public KtRxObject
{
public:
    KtDbIdMapping();
    ~KtDbIdMapping() override;

    KtDbIdMapping(const KtDbIdMapping &) = delete;
    KtDbIdMapping &operator=(const KtDbIdMapping &) = delete;

    /// Records the pair, replacing what its key mapped to.
    virtual Tavo::ErrorStatus assign(const KtDbIdPair &pair);
    /// Fills the value and flags of the pair whose key is set; false when the key is unknown.
    virtual bool compute(KtDbIdPair &pair) const;
    /// Replaces value and flags of a known key; false when the key is unknown.
    virtual bool change(const KtDbIdPair &pair);
    /// Forgets the key; false when it is unknown.
    virtual bool del(KtDbObjectId key);

    Tavo::ErrorStatus destDb(KtDbDatabase *&db) const;
    Tavo::ErrorStatus setDestDb(KtDbDatabase *db);
    int deepCloneContext() const;
    int duplicateRecordCloning() const;

private:
    friend class KtDbSystemInternals;

    KtDbImpIdMapping *m_pImpl;
};
