// A painter renderer on an offscreen buffer of its own, for the graphics tests that look at the
// pixels a device or a display object paints.
#pragma once

#include "KtGeMatrix3d.h"
#include "PvDoDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGsDeviceImpl.h"
#include "PvGsViewImpl.h"

#include <gtest/gtest.h>

/// A painter renderer on a width x height buffer of its own, which device draws with once it
/// is created.
struct PvGrOffscreenRenderer
{
    PvGrOffscreenRenderer(PvGsDeviceImpl &device, int width, int height)
        : buffer(new PvGrQtDoubleBufferImage(nullptr)), renderer(buffer)
    {
        renderer.setDevice(&device);
        created = renderer.create(width, height, buffer->getHPalette());
        if (created)
            device.setRenderer(&renderer);
    }

    /// Clears the picture and paints shown for view through the view's draw information, with
    /// worldDraw when one is given; whether shown drew (a failure when the clear fails).
    bool replay(PvDoDisplayObject &shown, PvGsViewImpl &view,
                PvGiWorldDrawImpl *worldDraw = nullptr)
    {
        PvDoDrawInfo &info = *view.drawInfo();
        info.setGsView(&view, KtGeMatrix3d());
        if (!renderer.clear()) {
            ADD_FAILURE() << "the picture does not clear";
            return false;
        }
        renderer.beginDraw(&view);
        info.renderer = &renderer;
        info.view = &view;
        if (worldDraw)
            info.worldDraw = worldDraw;
        const bool drawn = shown.draw(info, nullptr);
        renderer.endDraw();
        return drawn;
    }

    PvGrQtDoubleBufferImage *buffer; // the renderer's
    PvGrQtPainterBufferRenderer renderer;
    bool created = false;
};
