// The part that world and viewport draw objects have in common.
#pragma once

#include "KtGiTypes.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtGePoint3d;
class KtGiGeometry;
class KtGiSubEntityTraits;

/// What a vectoriser shows a drawable while it draws: why it draws, whether to stop, the traits
/// of what comes next, the geometry sink and the drawing context. Owned by the vectoriser.
class PVDATABASE_EXPORT KtGiCommonDraw : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiCommonDraw)
public:
    ~KtGiCommonDraw() override;

    virtual KtGiRegenType regenType() const = 0;
    /// True when the drawable is to stop drawing.
    virtual bool regenAbort() const = 0;
    /// The traits that receive changes; they apply to what is drawn next.
    virtual KtGiSubEntityTraits &subEntityTraits() const = 0;
    virtual KtGiGeometry *rawGeometry() const = 0;
    virtual bool isDragging() const = 0;
    /// The largest deviation allowed for curves of type near point.
    virtual double deviation(KtGiDeviationType type, const KtGePoint3d &point) const = 0;
    virtual std::uint32_t numberOfIsolines() const = 0;
    virtual KtGiContext *context() = 0;

    /// false here.
    virtual bool secondaryCall() const { return false; }
};
