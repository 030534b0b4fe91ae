// The conveyor node that grows an extents box with the geometry it is given.
#pragma once

#include "KtArray.h"
#include "KtGiConveyorNode.h"

class KtDbExtents;
class KtGiConveyorContext;

/// A sink: what reaches its geometry is measured, nothing goes on to its destination.
/// Polylines are broken down first, so every segment, arc, quad and shell counts.
class PVDATABASE_EXPORT KtGiExtAccum : public KtGiConveyorNode
{
    KTRX_DECLARE_CLASS(KtGiExtAccum)
public:
    ~KtGiExtAccum() override;

    /// Kept, never read.
    virtual void setDrawContext(KtGiConveyorContext *context) = 0;
    /// One deviation per KtGiDeviationType, for the wide arcs of polylines.
    virtual void setDeviation(const KtArray<double> &deviations) = 0;
    /// Where geometry to be measured goes.
    virtual KtGiConveyorGeometry &geometry() = 0;
    /// The box so far; false, extents untouched, while it is empty.
    virtual bool getExtents(KtDbExtents &extents) const = 0;
    virtual void resetExtents(const KtDbExtents &extents) = 0;
    virtual void addExtents(const KtDbExtents &extents) = 0;

    /// A new accumulator with an empty box; the caller deletes it.
    static KtGiExtAccum *create();
};
