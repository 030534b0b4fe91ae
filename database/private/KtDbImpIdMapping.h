#pragma once

// Not public: the pair store and the settings of an id mapping.

#include "KtDbIdMapping.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <map>

/// The pairs by key, with the databases, clone kind, duplicate-record rule and cloning flag.
class PVDATABASE_EXPORT KtDbImpIdMapping : public KtBaseClassWithNew
{
public:
    virtual ~KtDbImpIdMapping();

    virtual Tavo::ErrorStatus assign(const KtDbIdPair &pair);
    virtual bool compute(KtDbIdPair &pair) const;
    virtual bool change(const KtDbIdPair &pair);
    virtual bool del(KtDbObjectId key);

    KtDbDatabase *destDb() const { return m_pDestDb; }

    void setDestDb(KtDbDatabase *db) { m_pDestDb = db; }

    KtDbDatabase *origDb() const { return m_pOrigDb; }

    void setOrigDb(KtDbDatabase *db) { m_pOrigDb = db; }

    int deepCloneContext() const { return m_deepCloneContext; }

    void setDeepCloneContext(int context) { m_deepCloneContext = context; }

    int duplicateRecordCloning() const { return m_duplicateRecordCloning; }

    void setDuplicateRecordCloning(int rule) { m_duplicateRecordCloning = rule; }

    bool isCloning() const { return m_isCloning; }

    void setIsCloning(bool cloning) { m_isCloning = cloning; }

    int numIds() const { return static_cast<int>(m_pairs.size()); }

private:
    KtDbDatabase *m_pDestDb = nullptr;
    KtDbDatabase *m_pOrigDb = nullptr;
    bool m_isCloning = false;
    int m_deepCloneContext = 8;
    int m_duplicateRecordCloning = 0;
    std::map<KtDbStub *, KtDbIdPair> m_pairs;
};
