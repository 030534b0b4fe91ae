// A renderer for the graphics tests that keeps the drawing mode and the direct-drawing flag it
// is given and answers them back.
#pragma once

#include "PvGrBaseRenderer.h"

/// Keeps the drawing mode and the direct-drawing flag; each setter answers the value before.
class PvGrStateTestRenderer : public PvGrBaseRenderer
{
public:
    unsigned int setDrawMode(unsigned int mode) override
    {
        const unsigned int old = drawMode;
        drawMode = mode;
        return old;
    }

    unsigned int getDrawMode() override { return drawMode; }

    bool useGDI(bool use) override
    {
        const bool old = gdi;
        gdi = use;
        return old;
    }

    unsigned int drawMode = 0;
    bool gdi = false;
};
