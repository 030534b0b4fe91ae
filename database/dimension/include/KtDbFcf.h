#pragma once

// A feature control frame.

#include "KtArray.h"
#include "KtDbEntity.h"
#include "KtGePoint3d.h"

/// A feature control frame.
class PVDATABASE_EXPORT KtDbFcf : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbFcf)

public:
    // Outline.
    /// The outline points of the frame, in order; none while the frame has no laid-out
    /// contents.
    virtual void getBoundingPline(KtArray<KtGePoint3d> &points) const;
};
