// The state of one selection request's exclusion rules: which rules run, their counters, the
// filter list and what the rules look up once.
#pragma once

#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"
#include "TavoSelUtil.h"

class KtDbEntity;
class TavoEntExcludeContext;
struct resbuf;

/// One exclusion rule: true keeps the open entity, false excludes it.
typedef bool (*TavoEntExcludeRule)(KtDbEntity *entity, TavoEntExcludeContext &context);

/// A record of the rule table: the entities the rule excluded since the last reset, its bit,
/// the rule and the next record of the active chain.
struct TavoEntExcludeRecord
{
    int count = 0;
    int flag = 0;
    TavoEntExcludeRule rule = nullptr;
    TavoEntExcludeRecord *next = nullptr;
};

/// The exclusion state of one selection request. The rule table (one record per bit of
/// TavoSelUtil::eExcludeFlag, in bit order) is made on the first build and kept; a build links
/// the records of the requested bits into the active chain.
class PVAPPBASE_EXPORT TavoEntExcludeContext
{
public:
    /// The number of rules, one per bit from 0x1 to 0x400.
    static constexpr int kRuleCount = 11;

    TavoEntExcludeContext();
    ~TavoEntExcludeContext();
    TavoEntExcludeContext(const TavoEntExcludeContext &) = delete;
    TavoEntExcludeContext &operator=(const TavoEntExcludeContext &) = delete;

    /// Links exactly the rules whose bit is set in flags, in table order, into the active chain
    /// (making the table on first use); whether the chain is not empty. Bits above 0x400 are
    /// ignored.
    bool buildExcluder(int flags);
    /// Sets every counter to 0 and empties the chain.
    void reset();
    /// The filter list the filter rule applies (not owned; null: none).
    void setFilterRb(const resbuf *filter);

    const resbuf *filterRb() const { return m_filter; }

    /// The counter of the active rule with that one bit; 0 when the rule is not active.
    int excludeCounts(TavoSelUtil::eExcludeFlag flag) const;

    /// The selection type of the running query, which the edge rule reads.
    int selType() const { return m_selType; }

    void setSelType(int type) { m_selType = type; }

    /// The first record of the active chain, or null.
    TavoEntExcludeRecord *activeChain() const { return m_head; }

    /// The block of the editor's current space, looked up on first use and kept once found;
    /// null when it cannot be determined.
    KtDbObjectId currentSpaceId();

private:
    int m_selType = 0;
    const resbuf *m_filter = nullptr;
    TavoEntExcludeRecord *m_table = nullptr;
    TavoEntExcludeRecord *m_head = nullptr;
    KtDbObjectId m_currentSpaceId;
};

/// Checks a sub-entity through its owner: for a vertex, a face record, a sequence end or an
/// attribute the owner is opened for read and closed again at the end of the scope; when the
/// owner does not open, the entity itself is checked.
class PVAPPBASE_EXPORT CAutoRestoreSubEntsParent
{
public:
    explicit CAutoRestoreSubEntsParent(KtDbEntity *entity);
    ~CAutoRestoreSubEntsParent();
    CAutoRestoreSubEntsParent(const CAutoRestoreSubEntsParent &) = delete;
    CAutoRestoreSubEntsParent &operator=(const CAutoRestoreSubEntsParent &) = delete;

    /// The owner when one was opened, else the entity given.
    KtDbEntity *EntityToCheck() const { return m_parentOpened ? m_parent : m_entity; }

private:
    bool m_parentOpened = false;
    KtDbEntity *m_entity = nullptr;
    KtDbEntity *m_parent = nullptr;
};
