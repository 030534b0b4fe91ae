#pragma once

// Not public: what the block reference and the multiple insert hold while they draw a block.

#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtGiGeometry.h"
#include "TavoErrorStatus.h"

#include <algorithm>
#include <vector>

/// Pops a pushed clip boundary and closes the record, also when a drawable throws.
class KtDbBlockDrawScope
{
public:
    KtDbBlockDrawScope(KtGiGeometry &geometry, KtDbObject *record)
        : m_geometry(geometry), m_record(record)
    {}

    ~KtDbBlockDrawScope()
    {
        popClip();
        if (m_record)
            (void)m_record->close();
    }

    KtDbBlockDrawScope(const KtDbBlockDrawScope &) = delete;
    KtDbBlockDrawScope &operator=(const KtDbBlockDrawScope &) = delete;

    void popClip()
    {
        if (m_clipPushed)
            m_geometry.popClipBoundary();
        m_clipPushed = false;
    }

    /// Pops the clip boundary and closes the record now; the status of the close.
    Tavo::ErrorStatus close()
    {
        popClip();
        KtDbObject *record = m_record;
        m_record = nullptr;
        return record->close();
    }

    bool m_clipPushed = false;

private:
    KtGiGeometry &m_geometry;
    KtDbObject *m_record;
};

/// Enters a record on a path of records being drawn for as long as it lives.
class KtDbBlockDrawPathEntry
{
public:
    KtDbBlockDrawPathEntry(std::vector<KtDbObjectId> &path, KtDbObjectId id) : m_path(path)
    {
        m_path.push_back(id);
    }

    ~KtDbBlockDrawPathEntry() { m_path.pop_back(); }

    KtDbBlockDrawPathEntry(const KtDbBlockDrawPathEntry &) = delete;
    KtDbBlockDrawPathEntry &operator=(const KtDbBlockDrawPathEntry &) = delete;

    /// Whether path holds id.
    static bool holds(const std::vector<KtDbObjectId> &path, KtDbObjectId id)
    {
        return std::find(path.begin(), path.end(), id) != path.end();
    }

private:
    std::vector<KtDbObjectId> &m_path;
};
