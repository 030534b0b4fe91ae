// A set of selected objects of a document.
#pragma once

#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"

#include <vector>

/// Selected objects in the order they were added. The previous-selection set of a document is
/// made with isPrevious true.
class PVAPPBASE_EXPORT TavoSelectSet
{
public:
    explicit TavoSelectSet(bool isPrevious = false) : m_isPrevious(isPrevious) {}

    bool isPreviousSet() const { return m_isPrevious; }

    int count() const { return int(m_ids.size()); }

    /// false, id unchanged, when index is outside the set.
    bool getAt(int index, KtDbObjectId &id) const;
    /// Adds id at the end; a null id is ignored.
    void append(const KtDbObjectId &id);

    void clear() { m_ids.clear(); }

private:
    bool m_isPrevious;
    std::vector<KtDbObjectId> m_ids;
};

/// Picks at point (the active viewport's UCS, three doubles) into set through the active
/// graphics; false without graphics or when nothing was picked.
PVAPPBASE_EXPORT bool tavoPickSelect(const double point[3], TavoSelectSet *set);
