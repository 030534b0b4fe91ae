#pragma once

// The walk over the work set of a long transaction.

#include "KtDbIdMapping.h"
#include "KtDbLongTransaction.h"

/// The walk over the work set of a long transaction, in ascending key order.
class PVDATABASE_EXPORT KtDbLongTransWorkSetIteratorImp : public KtDbLongTransWorkSetIterator
{
    KTRX_DECLARE_CLASS(KtDbLongTransWorkSetIteratorImp)
public:
    explicit KtDbLongTransWorkSetIteratorImp(const KtDbIdMapping &workSet) : m_iter(workSet) {}

    void start(bool includeErased, bool includeRemoved) override
    {
        m_includeErased = includeErased;
        m_includeRemoved = includeRemoved;
        m_iter.start();
        settle();
    }

    bool done() override { return m_iter.done(); }

    void step() override
    {
        if (m_iter.done())
            return;
        (void)m_iter.next();
        settle();
    }

    KtDbObjectId objectId() const override { return m_current.key(); }

    bool curObjectIsErased() const override { return m_current.key().isErased(); }

    bool curObjectIsRemoved() const override { return m_current.isOwnerXlated(); }

    bool curObjectIsPrimary() const override { return m_current.isPrimary(); }

private:
    bool skipped(const KtDbIdPair &pair) const
    {
        if (!m_includeErased && pair.isOwnerXlated() && pair.key().isErased())
            return true;
        return !m_includeRemoved && !pair.isPrimary();
    }

    /// Moves over skipped pairs; the current pair is null when none is left.
    void settle()
    {
        for (; !m_iter.done(); (void)m_iter.next()) {
            KtDbIdPair pair;
            if (m_iter.getMap(pair) && !skipped(pair)) {
                m_current = pair;
                return;
            }
        }
        m_current = KtDbIdPair();
    }

    KtDbIdMappingIter m_iter;
    KtDbIdPair m_current;
    bool m_includeErased = false;
    bool m_includeRemoved = false;
};
