#pragma once

// A feature control frame.

#include "KtArray.h"
#include "KtDbEntity.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

/// A feature control frame.
class PVDATABASE_EXPORT KtDbFcf : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbFcf)

public:
    // Outline.
    /// The outline points of the frame, in order; none while the frame has no laid-out
    /// contents.
    virtual void getBoundingPline(KtArray<KtGePoint3d> &points) const;

    // Placement, as leaders attached to the frame ask it. Until frames keep their contents the
    // frame sits at the origin of the XY plane, along the X axis, with no corners.
    virtual KtGeVector3d normal() const;
    virtual KtGePoint3d location() const;
    virtual KtGeVector3d direction() const;
    /// The four corners of the frame: 0 and 1 span its height, 0 and 3 its width.
    virtual void getBoundingPoints(KtArray<KtGePoint3d> &points) const;
};
