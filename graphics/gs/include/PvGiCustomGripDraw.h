// The world draw in which an entity's grip data draws the glyph of one grip.
#pragma once

#include "KtDbGripData.h"
#include "KtDbObjectId.h"
#include "PvDoCommonDisplayObject.h"
#include "PvGiContextImpl.h"
#include "PvGraphicsExport.h"

class KtGePoint3d;

/// A world draw for one custom grip: its traits are reset, with lineweight 0 and the colour
/// index it is made with; bound to a view with setCurrentGsView. Nothing drawn into it stores
/// extents.
class PVGRAPHICS_EXPORT PvGiCustomGripDraw : public PvGiWorldDrawImpl
{
public:
    explicit PvGiCustomGripDraw(int colorIndex);
    ~PvGiCustomGripDraw() override;

    /// The base's internalDraw with noExtents set: grip glyphs never store extents.
    PvDoDisplayObject *internalDraw(KtGiDrawable *drawable, unsigned int &flags,
                                    bool noExtents) override;

    /// A new shared display object (count 0, owned by the caller) holding the glyph that data's
    /// world-draw callback draws for the entity, or its viewport-draw callback when there is no
    /// world-draw callback or that one answers false; point is where a drag image goes, or
    /// null. Data with neither callback gives an empty object. Null without data or without a
    /// view.
    PvDoCommonDisplayObject *generateCustomGrip(KtDbGripData *data, const KtDbObjectId &entity,
                                                KtDbGripOperations::DrawType type,
                                                KtGePoint3d *point, int gripSize);

    int colorIndex() const { return m_colorIndex; }

private:
    int m_colorIndex = 0;
};
