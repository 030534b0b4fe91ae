// The world draw in which an entity's grip data draws the glyph of one grip.
#pragma once

#include "KtDbGripData.h"
#include "KtDbObjectId.h"
#include "PvGiContextImpl.h"
#include "PvGraphicsExport.h"

class KtGePoint3d;
class PvDoDisplayObject;

/// A world draw for one custom grip: its traits are reset, with lineweight 0 and the colour
/// index it is made with; bound to a view with setCurrentGsView.
class PVGRAPHICS_EXPORT PvGiCustomGripDraw : public PvGiWorldDrawImpl
{
public:
    explicit PvGiCustomGripDraw(int colorIndex);

    /// The display object of the glyph that data's world-draw or viewport-draw callback draws
    /// for the entity (owned by the caller); point is where a drag image goes, or null. Null
    /// without a view or when the data draws nothing.
    PvDoDisplayObject *generateCustomGrip(KtDbGripData *data, const KtDbObjectId &entity,
                                          KtDbGripOperations::DrawType type, KtGePoint3d *point,
                                          int gripSize);

    int colorIndex() const { return m_colorIndex; }

private:
    int m_colorIndex = 0;
};
