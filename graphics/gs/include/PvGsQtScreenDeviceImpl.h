// The device of a drawing view.
#pragma once

#include "KtGeMatrix3d.h"
#include "PvGsDeviceImpl.h"

#include <cstdint>
#include <vector>

class PvDoDisplayObject;
class PvGrQtDoubleBufferImage;
class PvGrRenderer;
class PvGsViewImpl;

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

    /// The whole surface, or the part in rect. While a zoom, dolly or pan moves the device's one
    /// view, the whole surface is the picture of the last full update moved as the camera moved
    /// (scaled by a zoom) with only what comes into view drawn from the cached display objects;
    /// the next update with the camera at rest draws everything again.
    bool update(const KtGsDCRect *rect) override;
    /// Without a repaint of the front buffer while a moved picture is being put together.
    bool invalidate() override;
    using PvGsDeviceImpl::invalidate;
    bool erase(KtGsView *view) override;

    /// Whether the last whole update moved the picture before it instead of drawing everything.
    bool lastUpdateMovedPicture() const { return m_movedPicture; }

    /// Whether the first full regeneration of each view draws its visible field alone (see
    /// PvGsViewImpl::narrowNextBoundary): the first frame costs what it shows. Once it is
    /// painted, an idle step regenerates the view within its whole boundary, through the
    /// application's repair of its active device where there is one; a motion tried first does
    /// so itself. Off unless set.
    void setNarrowsFirstRegeneration(bool on) { m_narrowsFirstRegeneration = on; }

    /// Whether a view's cache holds the visible field alone.
    bool hasNarrowedView() const override;
    /// Each view whose cache holds its visible field alone drops it, to regenerate within its
    /// whole boundary at the next update; whether there was one.
    bool widenViews();

private:
    /// The picture of a full update, kept for the frames of a motion.
    struct KeptFrame
    {
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
        int stride = 0; ///< in pixels
        KtGeMatrix3d worldToDevice;
        const PvGsViewImpl *view = nullptr;
        const PvDoDisplayObject *root = nullptr;
        unsigned int background = 0;
        bool valid = false;
    };

    /// The renderer as the one whose pixels can be reached, or null.
    PvGrRenderer *pixels() const;
    /// The device's one view when a moved picture may stand for it, else null.
    PvGsViewImpl *movableView() const;
    /// Paints the surface from the kept picture for a camera a motion has moved; false, with
    /// nothing painted, when it cannot stand for a full update.
    bool paintMovedPicture();
    /// Keeps the surface as the picture of view under its camera.
    void keepFrame(PvGsViewImpl *view);

    KeptFrame m_frame;
    std::vector<std::uint32_t> m_compose;
    /// The world-to-device matrix of the picture on the surface.
    KtGeMatrix3d m_shownWorldToDevice;
    bool m_shownKnown = false;
    bool m_composing = false;
    bool m_movedPicture = false;
    bool m_narrowsFirstRegeneration = false;
};
