// The object-snap points of a view's drawables, computed once each.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

#include <map>
#include <memory>

class KtGiDrawable;
class KtGsView;
class PvGiOsnapHelper;

/// Keeps the object-snap point sets found for each drawable of a view until they are reset. The
/// view is borrowed.
class PVGRAPHICS_EXPORT PvGsOsnapManager
{
public:
    using PointSets = PvVector<KtArray<KtGePoint3d>>;

    PvGsOsnapManager() = default;
    virtual ~PvGsOsnapManager();
    PvGsOsnapManager(const PvGsOsnapManager &) = delete;
    PvGsOsnapManager &operator=(const PvGsOsnapManager &) = delete;

    virtual void setPickPoints(const KtGePoint3d &first, const KtGePoint3d &second,
                               const KtGePoint3d &third);
    virtual void getPickPoints(KtGePoint3d &first, KtGePoint3d &second, KtGePoint3d &third) const;
    /// The drawable's point sets into points: the cached ones when there are, else those a
    /// finder for the view yields (points is emptied first), cached when there is any. Nothing
    /// for a null drawable or without a view.
    virtual void getOsnapPoints(KtGiDrawable *drawable, PointSets &points);
    /// Forgets the drawable's points; null forgets every drawable's.
    virtual void resetOsnapPoints(KtGiDrawable *drawable);

    virtual void setGsView(KtGsView *view) { m_pView = view; }

    virtual KtGsView *getGsView() const { return m_pView; }

    bool isCached(const KtGiDrawable *drawable) const { return m_cache.count(drawable) != 0; }

protected:
    /// A finder of a drawable's points.
    virtual std::unique_ptr<PvGiOsnapHelper> newOsnapHelper() const;

private:
    KtGePoint3d m_pickSecond;
    KtGePoint3d m_pickThird;
    KtGePoint3d m_pickFirst;
    KtGsView *m_pView = nullptr;
    std::map<const KtGiDrawable *, PointSets> m_cache;
};
