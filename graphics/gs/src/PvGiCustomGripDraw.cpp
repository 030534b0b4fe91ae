/*
 * Draws a custom grip into a display object of its own by running the callbacks of its grip data.
 * The constructor sets the colour and line weight in the traits, and generateCustomGrip then needs
 * grip data and a current view, or it returns null.
 */
#include "PvGiCustomGripDraw.h"

#include "KtDb.h"
#include "PvDoCommonDisplayObject.h"

PvGiCustomGripDraw::PvGiCustomGripDraw(int colorIndex) : m_colorIndex(colorIndex)
{
    PvGiSubEntityTraitsImpl &traits = subEntityTraitsImp();
    // The reset comes first, since it would otherwise undo the weight and colour set below.
    traits.resetSubEntityTraitsData();
    traits.setLineWeight(KtDb::kLnWt000);
    traits.setColor(static_cast<std::uint16_t>(colorIndex));
    traits.setTraitsChanged(true);
}

PvGiCustomGripDraw::~PvGiCustomGripDraw() = default;

PvDoDisplayObject *PvGiCustomGripDraw::internalDraw(KtGiDrawable *drawable, unsigned int &flags,
                                                    bool)
{
    return PvGiWorldDrawImpl::internalDraw(drawable, flags, true);
}

PvDoCommonDisplayObject *PvGiCustomGripDraw::generateCustomGrip(KtDbGripData *data,
                                                                const KtDbObjectId &entity,
                                                                KtDbGripOperations::DrawType type,
                                                                KtGePoint3d *point, int gripSize)
{
    if (!data || !getCurrentGsView())
        return nullptr;
    auto *glyph = new PvDoCommonDisplayObject;
    pushCurrentDisplayObject(glyph);
    bool drawn = false;
    if (KtDbGripWorldDrawFn draw = data->worldDraw())
        if (KtGiWorldDraw *worldDraw = giWorldDraw())
            drawn = draw(data, worldDraw, entity, type, point, gripSize);
    // The viewport callback runs only when the world callback is missing, could not be run or
    // returned false. Its own result is not used, so the glyph is returned even if nothing was
    // drawn.
    if (!drawn)
        if (KtDbGripViewportDrawFn draw = data->viewportDraw())
            if (KtGiViewportDraw *viewportDraw = giViewportDraw())
                draw(data, viewportDraw, entity, type, point, gripSize);
    popCurrentDisplayObject();
    return glyph;
}
