#pragma once

// Not public: the pair store and the settings of an id mapping.

#include "KtDbIdMapping.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <map>

/// The stored entry of one key of a mapping.
class PVDATABASE_EXPORT KtDbStubInIdMap
{
public:
    enum Flags : unsigned int { kCloned = 1, kPrimary = 2, kOwnerXlated = 4, kDeleted = 8 };

    virtual ~KtDbStubInIdMap();

    unsigned int m_flags = 0;
    KtDbObjectId m_value;
};

/// The pairs by key, with the databases, clone kind, duplicate-record rule and cloning flag.
class PVDATABASE_EXPORT KtDbImpIdMapping : public KtBaseClassWithNew
{
public:
    KtDbImpIdMapping() = default;
    virtual ~KtDbImpIdMapping();

    KtDbImpIdMapping(const KtDbImpIdMapping &) = delete;
    KtDbImpIdMapping &operator=(const KtDbImpIdMapping &) = delete;

    /// As the mapping's operations of the same names.
    virtual Tavo::ErrorStatus assign(const KtDbIdPair &pair);
    virtual bool compute(KtDbIdPair &pair) const;
    virtual bool change(const KtDbIdPair &pair);
    virtual bool del(KtDbObjectId key);
    /// Takes over the pairs and settings of other (not its origin); eInvalidInput for null.
    virtual Tavo::ErrorStatus copyFrom(const KtDbImpIdMapping *other);

    KtDbDatabase *destDb() const { return m_pDestDb; }

    /// eOk when none was set or db is the one set; eWrongDatabase otherwise, nothing changed.
    Tavo::ErrorStatus setDestDb(KtDbDatabase *db);

    KtDbDatabase *origDb() const { return m_pOrigDb; }

    /// The origin as the clone kind defines it (see KtDbIdMapping::origDb).
    Tavo::ErrorStatus origDb(KtDbDatabase *&db) const;

    void setOrigDb(KtDbDatabase *db) { m_pOrigDb = db; }

    KtDb::DeepCloneType deepCloneContext() const { return m_deepCloneContext; }

    /// Stored unchecked: a value outside the enumeration is kept as given.
    void setDeepCloneContext(KtDb::DeepCloneType context) { m_deepCloneContext = context; }

    KtDb::DeepCloneType cloneType() const { return m_deepCloneContext; }

    void setCloneType(KtDb::DeepCloneType context) { setDeepCloneContext(context); }

    KtDb::DuplicateRecordCloning duplicateRecordCloning() const { return m_duplicateRecordCloning; }

    /// Stored unchecked, as setDeepCloneContext.
    void setDuplicateRecordCloning(KtDb::DuplicateRecordCloning rule)
    {
        m_duplicateRecordCloning = rule;
    }

    bool isCloning() const { return m_isCloning; }

    void setIsCloning(bool cloning) { m_isCloning = cloning; }

    /// Stored keys, deleted ones included.
    int numIds() const { return static_cast<int>(m_pairs.size()); }

    /// False for the null id.
    bool isInIdMapping(KtDbObjectId id) const;

    using PairStore = std::map<KtDbObjectId, KtDbStubInIdMap *>;

    const PairStore &pairs() const { return m_pairs; }

private:
    void clearPairs();

    KtDbDatabase *m_pDestDb = nullptr;
    KtDbDatabase *m_pOrigDb = nullptr;
    bool m_isCloning = false;
    KtDb::DeepCloneType m_deepCloneContext = KtDb::kDcObjects;
    KtDb::DuplicateRecordCloning m_duplicateRecordCloning = KtDb::kDrcNotApplicable;
    PairStore m_pairs;
};

/// The position of a mapping iterator: the current key, looked up anew at each step, so the
/// walk stays sound whatever happens to the store in between.
class PVDATABASE_EXPORT KtDbImpIdMappingIter : public KtBaseClassWithNew
{
public:
    explicit KtDbImpIdMappingIter(const KtDbIdMapping &mapping);
    virtual ~KtDbImpIdMappingIter();

    virtual Tavo::ErrorStatus iterateOn(const KtDbIdMapping &mapping);
    virtual void start();
    virtual bool getMap(KtDbIdPair &pair);
    virtual bool next();
    virtual bool done();

private:
    const KtDbImpIdMapping *store() const;

    KtDbObjectId m_currentKey;
    const KtDbIdMapping *m_pMapping = nullptr;
    bool m_atEnd = true;
};
