// The tracking engine of a drawing view as the screen-point pipeline and the point requests
// reach it.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

class KtGsView;

/// Polar and object-snap tracking of one drawing view.
class PVAPPBASE_EXPORT ITavoAutoSnapManager
{
public:
    virtual ~ITavoAutoSnapManager();
    /// Computes the tracked point nearest to cursor (screen pixels, z 0) into out with its track
    /// kind (1 polar); whether one was found.
    virtual bool doCalculateTrackPath(KtGsView *view, const KtGePoint3d &cursor,
                                      bool rubberBandShown, int modeWord, bool unused, bool skip,
                                      KtGePoint3d &out, int &kind) = 0;
    /// Hides the shown tracking result.
    virtual void resetAutoSnapContex() = 0;
    /// Forgets the acquired points, tracking points and results.
    virtual void clearAllContexData() = 0;
    /// Whether the last calculation changed what is shown.
    virtual bool isTrackResultChanged() = 0;
    /// Adds a temporary tracking point; whether it was taken.
    virtual bool addTemporaryTrackPoint(const KtGePoint3d &world, const KtGePoint3d &ucs) = 0;
};

/// The tracking engine each graphics holds. Nothing is tracked yet: no path is found and no
/// point is taken.
class PVAPPBASE_EXPORT TavoAutoSnapManager : public ITavoAutoSnapManager
{
public:
    bool doCalculateTrackPath(KtGsView *view, const KtGePoint3d &cursor, bool rubberBandShown,
                              int modeWord, bool unused, bool skip, KtGePoint3d &out,
                              int &kind) override;
    void resetAutoSnapContex() override;
    void clearAllContexData() override;
    bool isTrackResultChanged() override;
    bool addTemporaryTrackPoint(const KtGePoint3d &world, const KtGePoint3d &ucs) override;
};
