// The device of a drawing view.
#pragma once

#include "PvGsDeviceImpl.h"

class PvGrQtDoubleBufferImage;

/// Paints through a Qt painter renderer into the drawing view's double-buffer image.
class PVGRAPHICS_EXPORT PvGsQtScreenDeviceImpl : public PvGsDeviceImpl
{
public:
    /// The device takes the image's size and a renderer of its own on it; a null image gives a
    /// device of size 0 without renderer. The image is not owned.
    explicit PvGsQtScreenDeviceImpl(PvGrQtDoubleBufferImage *image);
    ~PvGsQtScreenDeviceImpl() override;
};
