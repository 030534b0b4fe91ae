// The grid snap of a drawing view.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

class KtGsView;

/// Moves a UCS point onto the snap grid of a view.
class PVAPPBASE_EXPORT ITavoGridSnapManager
{
public:
    virtual ~ITavoGridSnapManager();
    /// Always true; result keeps point's z.
    virtual bool doGridSnap(const KtGePoint3d &point, KtGsView *view, KtGePoint3d &result) = 0;
};

/// The grid snap each graphics holds. The grid is not read yet: the point stays where it is.
class PVAPPBASE_EXPORT TavoGridSnapManager : public ITavoGridSnapManager
{
public:
    bool doGridSnap(const KtGePoint3d &point, KtGsView *view, KtGePoint3d &result) override;
};
