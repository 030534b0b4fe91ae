// A screen of the graphics benchmarks: the screen buffer renderer over a fake device and view
// whose viewport and field are the whole buffer, and the view's draw info set up to replay into
// it.
#pragma once

#include "KtGeMatrix3d.h"
#include "PvDoDrawInfo.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGsTestFakes.h"

struct PvGrBenchScreen
{
    PvFakeGsDevice device;
    PvGrQtDoubleBufferImage *buffer = new PvGrQtDoubleBufferImage(nullptr); // the renderer's
    PvGrQtPainterBufferRenderer renderer{buffer};
    PvFakeGsView view;
    PvDoDrawInfo &info = *view.drawInfo();

    PvGrBenchScreen(int width, int height, int mode, const KtGeMatrix3d &worldToDevice)
    {
        device.setSize(width, height);
        device.setRenderer(&renderer);
        renderer.setDevice(&device);
        renderer.create(width, height, buffer->getHPalette());
        view.setDevice(&device);
        view.setMode(mode);
        view.setViewport(0, 0, width, height);
        view.setField(width, height);
        view.setWorldToDevice(worldToDevice);
        info.setGsView(&view, KtGeMatrix3d());
        info.renderer = &renderer;
        info.view = &view;
    }
};
