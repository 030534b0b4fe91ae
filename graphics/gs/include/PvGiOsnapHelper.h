// The finder of a drawable's object-snap points.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

class KtGiDrawable;
class KtGsView;
class PvDoDisplayObject;

/// Finds the geometry points of a drawable for object snap. Geometry snap is answered by the
/// snap modes of the application, so this finder yields no points: each operation leaves its
/// output as it was.
class PVGRAPHICS_EXPORT PvGiOsnapHelper
{
public:
    PvGiOsnapHelper() = default;
    virtual ~PvGiOsnapHelper();
    PvGiOsnapHelper(const PvGiOsnapHelper &) = delete;
    PvGiOsnapHelper &operator=(const PvGiOsnapHelper &) = delete;

    virtual void getOsnapPoints(KtGiDrawable *drawable, PvVector<KtArray<KtGePoint3d>> &points);
    virtual void setGsView(KtGsView *view);
    virtual KtGsView *getGsView() const;
    virtual void setPickPoints(const KtGePoint3d &first, const KtGePoint3d &second);
    virtual void regenOsnapDrawable(KtGiDrawable *drawable, PvDoDisplayObject **displayObject);
    virtual void dealWithDo(PvDoDisplayObject *displayObject,
                            PvVector<KtArray<KtGePoint3d>> &points);
};
