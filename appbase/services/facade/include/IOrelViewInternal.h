// The view of the internal interface layer.
#pragma once

#include "PvAppBaseExport.h"

class TavoGraphics;

/// The surface commands draw on.
class PVAPPBASE_EXPORT IOrelViewInternal
{
public:
    virtual ~IOrelViewInternal();
    /// The graphics of the active document, or null without one.
    virtual TavoGraphics *getDrawingSurface() const = 0;
};
