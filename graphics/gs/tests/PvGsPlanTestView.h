// A view of a given window and viewport entity that a test sets looking straight down.
#pragma once

#include "KtDbObjectId.h"
#include "PvGsViewImpl.h"

/// A view of window windowId for the viewport entity viewport (none by default).
class PvGsPlanTestView : public PvGsViewImpl
{
public:
    explicit PvGsPlanTestView(unsigned short windowId = 0, KtDbObjectId viewport = KtDbObjectId())
        : PvGsViewImpl(info(windowId, viewport), false)
    {}

    static const KtGsClientViewInfo *info(unsigned short windowId, KtDbObjectId viewport)
    {
        static KtGsClientViewInfo s;
        s = KtGsClientViewInfo();
        s.tavoWindowId = windowId;
        s.viewportObjectId = viewport;
        return &s;
    }

    /// A rectangle of width x height pixels looking down at the origin with a field of
    /// fieldWidth x fieldHeight.
    void plan(double width, double height, double fieldWidth, double fieldHeight)
    {
        KtGsDCRectDouble r;
        r.m_max.x = width;
        r.m_max.y = height;
        setViewport(r);
        setView(KtGePoint3d(0, 0, 10), KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, fieldWidth,
                fieldHeight);
    }
};
