// Drawables made by the graphics tests: transient ones, with no id and no graphics node, that
// draw what the test gives them.
#pragma once

#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGiDrawable.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"

#include <cstdint>

/// A drawable that is not persistent, has no id, keeps no graphics node and draws nothing for a
/// viewport: a test gives its attributes and its world draw.
class PvGiTransientTestDrawable : public KtGiDrawable
{
public:
    void viewportDraw(KtGiViewportDraw *) override {}

    bool isPersistent() const override { return false; }

    KtDbObjectId id() const override { return KtDbObjectId(); }

    void setGsNode(KtGsNode *) override {}

    KtGsNode *gsNode() const override { return nullptr; }
};

/// A transient drawable of one line from (0, 0) to (10, 10), with no attributes.
class PvGiTestLine : public PvGiTransientTestDrawable
{
public:
    std::uint32_t setAttributes(KtGiDrawableTraits *) override { return 0; }

    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        const KtGePoint3d points[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0)};
        (void)worldDraw->geometry().polyline(2, points);
        return true;
    }
};
