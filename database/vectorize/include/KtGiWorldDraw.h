// The draw object for geometry that does not depend on the view.
#pragma once

#include "KtGiCommonDraw.h"

class KtGiWorldGeometry;

/// Handed to KtGiDrawable::worldDraw.
class PVDATABASE_EXPORT KtGiWorldDraw : public KtGiCommonDraw
{
    KTRX_DECLARE_CLASS(KtGiWorldDraw)
public:
    ~KtGiWorldDraw() override;

    virtual KtGiWorldGeometry &geometry() const = 0;
};
