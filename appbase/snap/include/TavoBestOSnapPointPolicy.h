// The choice of the best of the snap points found during one object snap.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "TavoOSnapManager.h"

class KtGsView;
class TavoViewport;

/// Keeps the best of the candidates offered: a strong snap inside the aperture beats any weak
/// one, then the nearer in the view plane wins, then the shallower. Two records exchange roles,
/// so no candidate allocates.
class PVAPPBASE_EXPORT TavoBestOSnapPointPolicy
{
public:
    /// cursor in screen pixels of view, z 0.
    TavoBestOSnapPointPolicy(TavoOSnapManager *manager, KtGsView *view, const KtGePoint3d &cursor);
    TavoBestOSnapPointPolicy(const TavoBestOSnapPointPolicy &) = delete;
    TavoBestOSnapPointPolicy &operator=(const TavoBestOSnapPointPolicy &) = delete;

    /// Keeps a copy of candidate when it beats the best so far.
    void addNewSnapPoint(const TavoOSnapContext::Output &candidate);

    /// Whether no candidate was kept yet.
    bool isEmpty() const { return m_recordA.entityId.isNull(); }

    const TavoOSnapContext::Output &best() const { return *m_best; }

    TavoOSnapContext::Output &best() { return *m_best; }

    /// Whether the best is strong and lies in the aperture.
    bool hasStrongBestInAperture() const;

    /// The cursor and the aperture square in display coordinates.
    const KtGePoint3d &cursor() const { return m_cursor; }

    const KtGePoint3d &apertureMin() const { return m_apertureMin; }

    const KtGePoint3d &apertureMax() const { return m_apertureMax; }

    KtGsView *view() const { return m_view; }

    TavoOSnapManager *manager() const { return m_manager; }

private:
    void store(const TavoOSnapContext::Output &candidate, const KtGePoint3d &display,
               double distance);

    KtGsView *m_view = nullptr;
    KtGePoint3d m_cursor;
    KtGePoint3d m_apertureMin;
    KtGePoint3d m_apertureMax;
    TavoOSnapContext::Output m_recordA;
    TavoOSnapContext::Output m_recordB;
    TavoOSnapContext::Output *m_best = &m_recordA;
    TavoOSnapContext::Output *m_spare = &m_recordB;
    TavoOSnapManager *m_manager = nullptr;
    const TavoViewport *m_viewport = nullptr;
};
