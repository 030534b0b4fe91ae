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

    /// The sheet of the layout the overall view shows ("PaperInfo" of the properties), within
    /// rect when given: the grey surround, the shadow, the sheet in the background colour and
    /// its outline, else the whole surface in the background colour; then the printable area's
    /// dashed outline. Nothing while model space is shown, without paper information or without
    /// a renderer.
    void drawPaper(const KtGsDCRect *rect) override;
    /// The border of each view whose border is visible: a layout's views draw their own frames,
    /// tiled viewports get a rectangle of their border colour and width around their pixels.
    void drawViewportBorder() override;
};
