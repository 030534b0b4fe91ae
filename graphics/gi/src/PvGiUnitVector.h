// The unit vector of a direction that may vanish, shared by the sink's sources.
#pragma once

#include "KtGeVector3d.h"

/// The unit vector of v, or the zero vector where v has no direction.
inline KtGeVector3d unitOrZero(const KtGeVector3d &v)
{
    return v.isZeroLength() ? KtGeVector3d(0.0, 0.0, 0.0) : v.normal();
}
