// The UCS icon one view shows.
#pragma once

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiDrawable.h"
#include "PvAppBaseExport.h"

#include <cstdint>
#include <vector>

class KtGeMatrix3d;
class KtGiViewport;
class KtGiViewportGeometry;
class PvExUcsIconManager;

/// The icon of the user coordinate system drawn into one view: a flat icon or an axis tripod of
/// model space or of a layout's sheet, or the broken pencil while the UCS plane is seen edge-on.
/// It draws in viewportDraw only, in eye coordinates, sized as a share of the view's smaller
/// side.
class PVAPPBASE_EXPORT PvExUcsIcon : public KtGiDrawable
{
    KTRX_DECLARE_CLASS(PvExUcsIcon)
public:
    enum UcsIconStyle : int {
        k2dModel = 1,
        k3dModel = 2,
        kNone = 3,
        k2dPaper = 4,
        k3dPaper = 5,
        kBrokenPencil = 6,
    };

    /// The view's real-time motion when the icon was set up; 3 is a pan or dolly.
    enum UcsIconFlags : int {
        kNoMotion = 0,
        kZoomMotion = 2,
        kPanMotion = 3,
        kOrbitMotion = 10,
    };

    /// Bits of flags(), worked out for each draw.
    enum FlagBits : std::uint32_t {
        kWorldUcs = 0x01,
        kAtOrigin = 0x02,
        kFromBelow = 0x04,
        kEdgeOn = 0x08,
        kShowX = 0x10,
        kShowY = 0x20,
        kShowZ = 0x40,
    };

    /// A new icon, owned by the caller: visible, asking for the UCS origin, the world UCS and an
    /// empty visible area.
    static PvExUcsIcon *createObject(UcsIconStyle style, UcsIconFlags motions, std::uint16_t size,
                                     std::uint16_t color, std::uint16_t weight);

    ~PvExUcsIcon() override;

    /// 16 (invisible) for a hidden icon, traits untouched; otherwise the colour, the pixel
    /// weight (as lineweight weight - 256) and no layer, answering 8 for an icon set up during a
    /// pan and 256 otherwise.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    /// Nothing; the world draw's regenAbort, so that viewportDraw follows.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// Draws the icon as segments in eye coordinates, at the UCS origin when it is asked for and
    /// fits, else in the lower-left corner of the view.
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// false.
    bool isPersistent() const override;
    /// The null id.
    KtDbObjectId id() const override;
    void setGsNode(KtGsNode *node) override;
    KtGsNode *gsNode() const override;

    /// Works flags() and facingCode() out for the viewing direction of viewport.
    void update(const KtGiViewport &viewport);
    /// Whether the icon has been drawn and must be drawn again because the motion changed
    /// between a pan and anything else.
    bool needRegenerateGraphic(UcsIconFlags motions) const;

    /// Clamps the visible area to the corners of viewport.
    void adjust(const KtGiViewport &viewport);
    /// The 2D box of points into lower and upper; both zero for no points.
    static void extents(const std::vector<KtGePoint3d> &points, KtGePoint2d &lower,
                        KtGePoint2d &upper);
    /// point without its z.
    static KtGePoint2d convert2d(const KtGePoint3d &point);

    // The set-up, as the manager gives it for a view.
    /// The UCS, world coordinates.
    void setUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis, const KtGeVector3d &yAxis,
                const KtGeVector3d &zAxis);
    /// The visible area in the view frame centred on the target (x right, y up).
    void setVisibleArea(const KtGePoint3d &lower, const KtGePoint3d &upper);

    void setAtOriginRequested(bool requested) { m_atOriginRequested = requested; }

    void setVisible(bool visible) { m_visible = visible; }

    bool isVisible() const { return m_visible; }

    bool atOriginRequested() const { return m_atOriginRequested; }

    std::uint32_t flags() const { return m_flags; }

    std::int16_t facingCode() const { return m_facingCode; }

    UcsIconStyle style() const { return m_style; }

    std::uint16_t size() const { return m_size; }

    std::uint16_t color() const { return m_color; }

    std::uint16_t weight() const { return m_weight; }

    UcsIconFlags motions() const { return m_motions; }

    /// Whether the icon was drawn since it was last set up.
    bool isDrawn() const { return m_drawn; }

    void setDrawn(bool drawn) { m_drawn = drawn; }

private:
    friend class PvExUcsIconManager;
    PvExUcsIcon() = default;

    /// Carries the glyph points into eye coordinates and collects the segments.
    struct Builder;
    void buildTripod(Builder &builder);
    void buildFlat(Builder &builder);
    void render(const KtGiViewportGeometry &geometry, std::vector<KtGePoint3d> &points);

    bool m_visible = true;
    bool m_atOriginRequested = true;
    std::uint32_t m_flags = kWorldUcs;
    std::int16_t m_facingCode = 1;
    KtGePoint3d m_origin;
    KtGeVector3d m_xAxis = KtGeVector3d::kXAxis;
    KtGeVector3d m_yAxis = KtGeVector3d::kYAxis;
    KtGeVector3d m_zAxis = KtGeVector3d::kZAxis;
    KtGePoint3d m_extMin;
    KtGePoint3d m_extMax;
    std::uint16_t m_size = 15;
    std::uint16_t m_color = 7;
    std::uint16_t m_weight = 1;
    UcsIconStyle m_style = k2dModel;
    UcsIconFlags m_motions = kNoMotion;
    KtGsNode *m_gsNode = nullptr;
    bool m_drawn = false;
};
