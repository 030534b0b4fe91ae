// The draw object for geometry that depends on the view.
#pragma once

#include "KtDbObjectId.h"
#include "KtGiCommonDraw.h"

#include <cstdint>

class KtGiViewport;
class KtGiViewportGeometry;

/// Handed to KtGiDrawable::viewportDraw when worldDraw answered false.
class PVDATABASE_EXPORT KtGiViewportDraw : public KtGiCommonDraw
{
    KTRX_DECLARE_CLASS(KtGiViewportDraw)
public:
    ~KtGiViewportDraw() override;

    /// The view being drawn.
    virtual KtGiViewport &viewport() const = 0;
    virtual KtGiViewportGeometry &geometry() const = 0;
    virtual std::uint32_t sequenceNumber() const = 0;
    virtual bool isValidId(std::uint64_t viewportId) const = 0;
    /// The viewport entity being drawn; the null id when there is none.
    virtual KtDbObjectId viewportObjectId() const = 0;
};
