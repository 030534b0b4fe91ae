#pragma once

// The record of one clone operation: which source id became which destination id.

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbImpIdMapping;
class KtDbImpIdMappingIter;

/// One source id and what it maps to, with the three flags of the pair.
class PVDATABASE_EXPORT KtDbIdPair
{
public:
    /// Both ids null, every flag false.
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

    /// The value is a clone that this operation made for the key.
    bool isCloned() const { return m_isCloned; }

    /// The caller of the clone operation named the key; it was not found through references.
    bool isPrimary() const { return m_isPrimary; }

    /// The owner of the value is already translated, or needs no translation.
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
/// duplicate-record rule. Without an implementation (it could not be made) the database
/// operations and copyFrom answer eInvalidInput and the queries false or 0.
class PVDATABASE_EXPORT KtDbIdMapping : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbIdMapping)

    KtDbIdMapping();
    ~KtDbIdMapping() override;

    KtDbIdMapping(const KtDbIdMapping &) = delete;
    KtDbIdMapping &operator=(const KtDbIdMapping &) = delete;

    /// Replaces every own pair by the pairs of other (deleted marks are not taken over) and
    /// takes its cloning flag, clone kind, duplicate-record rule and destination; the origin
    /// stays. eInvalidInput, nothing changed, when other is not an id mapping.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

    /// Records a new key with the pair's value and flags: eOk. A key already recorded keeps
    /// what it had (eOk too); a null key gives eNullObjectId.
    virtual Tavo::ErrorStatus assign(const KtDbIdPair &pair);
    /// Fills value and flags of the pair whose key is set from the record: true. An unknown
    /// key gives false, with the value set to the key itself when the key lives in the
    /// destination database and to null otherwise; a null key gives a null value and false.
    virtual bool compute(KtDbIdPair &pair) const;
    /// Replaces value and flags of a recorded key; false for an unknown or deleted key.
    virtual bool change(const KtDbIdPair &pair);
    /// Marks the key deleted: change refuses it from then on, everything else still sees it.
    /// False for a null or unknown key.
    virtual bool del(KtDbObjectId key);

    /// eNullObjectId (db null) when no destination is set, else eOk.
    Tavo::ErrorStatus destDb(KtDbDatabase *&db) const;
    /// Sets the destination once: eOk when none was set or db is the one set, else
    /// eWrongDatabase and the first one stays.
    Tavo::ErrorStatus setDestDb(KtDbDatabase *db);
    /// The database the sources come from as the clone kind defines it: eOk, eNoDatabase when
    /// that database is not set, eNotApplicable for the kinds without an origin, eInvalidIdMap
    /// (db unchanged) for a kind that is not known.
    Tavo::ErrorStatus origDb(KtDbDatabase *&db) const;
    /// 0 for a mapping without implementation.
    KtDb::DeepCloneType deepCloneContext() const;
    /// 0 for a mapping without implementation.
    KtDb::DuplicateRecordCloning duplicateRecordCloning() const;

private:
    friend class KtDbSystemInternals;

    KtDbImpIdMapping *m_pImpl;
};

/// Walks the pairs of a mapping in ascending key order. Call start before done or getMap.
class PVDATABASE_EXPORT KtDbIdMappingIter : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbIdMappingIter)

    explicit KtDbIdMappingIter(const KtDbIdMapping &mapping);
    ~KtDbIdMappingIter() override;

    KtDbIdMappingIter(const KtDbIdMappingIter &) = delete;
    KtDbIdMappingIter &operator=(const KtDbIdMappingIter &) = delete;

    /// Walks mapping from now on; call start next. eOk.
    virtual Tavo::ErrorStatus iterateOn(const KtDbIdMapping &mapping);
    /// To the first pair.
    virtual void start();
    /// Copies the current pair: true; false when the walk is done.
    virtual bool getMap(KtDbIdPair &pair);
    /// To the next pair; true while not done.
    virtual bool next();
    virtual bool done();

private:
    KtDbImpIdMappingIter *m_pImpl;
};
