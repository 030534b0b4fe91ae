// The arcball of 3D orbit: its circles on the screen, their hit test and the rotation a pointer
// step gives.
#pragma once

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiDrawable.h"
#include "PvAppBaseExport.h"
#include "TavoAlphaWindow.h"

#include <cstdint>

class KtGsNode;
class KtGsView;
class TavoDragCmdTarget;

/// The geometry of the arcball: a large circle centred on the view's target and four small
/// handles on it at the top, bottom, left and right.
namespace Tavo3dOrbit {

/// The large circle's radius as a share of half the smaller side of the view.
inline constexpr double kBallRatio = 0.9412;
/// A handle's radius as a share of the same half side.
inline constexpr double kHandleRatio = 0.0588;

/// A circle of the arcball in world coordinates.
struct Circle
{
    KtGePoint3d center;
    double radius = 0.0;
};

/// The five circles of the arcball, in the order the orbit target adds them to the view.
struct Arcball
{
    Circle free, top, bottom, right, left;
};

/// The arcball of a view whose field is fieldWidth × fieldHeight world units, centred on target:
/// R = min(field) × 0.5 × kBallRatio, handles of radius kHandleRatio × R, up the view's up
/// direction and the sides along up × viewDir. A zero up or view direction leaves the handles
/// on the centre.
PVAPPBASE_EXPORT Arcball arcball(const KtGePoint3d &target, const KtGeVector3d &upVector,
                                 const KtGeVector3d &viewDir, double fieldWidth,
                                 double fieldHeight);
/// The same for the camera of view.
PVAPPBASE_EXPORT Arcball arcball(const KtGsView &view);

/// A circle in device pixels.
struct HitCircle
{
    KtGePoint2d center;
    double radius = 0.0;
};

/// The pixel circle that hit-tests a circle of the arcball on a device rectangle (minimum and
/// maximum corners): center and target are the circle's centre and the view's target in display
/// coordinates, tolerance how far apart they must be to count as a handle. A handle right of
/// the target sits half-side × kBallRatio right of the rectangle's centre (y grows down on the
/// device), with radius half-side × kHandleRatio; the large circle is centred with radius
/// half-side × kBallRatio.
PVAPPBASE_EXPORT HitCircle hitCircle(const KtGePoint3d &center, const KtGePoint3d &target,
                                     double tolerance, const KtGePoint2d &deviceMin,
                                     const KtGePoint2d &deviceMax);

/// Whether point lies inside circle, within the global tolerance.
PVAPPBASE_EXPORT bool isInside(const HitCircle &circle, const KtGePoint2d &point);

/// The rotation one pointer step gives: about axis, expressed as the azimuth and polar angle
/// of the axis and the angle turned, in radians.
struct Rotation
{
    KtGeVector3d axis;
    double azimuth = 0.0;
    double polar = 0.0;
    double angle = 0.0;
};

/// The rotation that carries the pointer vector from onto to, each first lifted onto the unit
/// ball (or normalised when it lies outside it). Equal vectors give a zero axis, a polar angle
/// of π/2 and no turn.
PVAPPBASE_EXPORT Rotation rotationBetween(KtGeVector3d from, KtGeVector3d to);

/// The roll about the viewing direction that moving the pointer from last to point around
/// center gives, in radians: positive when the step turns clockwise on the device (whose y grows
/// down), as the camera's roll takes it; false, with no angle, when either point lies within 5
/// pixels of center.
PVAPPBASE_EXPORT bool rollAngle(const KtGePoint2d &last, const KtGePoint2d &point,
                                const KtGePoint2d &center, double &angle);

} // namespace Tavo3dOrbit

/// One circle of the arcball drawn in front of the drawing; the free and the axis handlers of
/// 3D orbit are circles of this kind. Its hit circle in device pixels is worked out from the
/// active view on the first hit test and kept for the handler's life.
class PVAPPBASE_EXPORT KtGi3dOrbitBase : public KtGiDrawable
{
    KTRX_DECLARE_CLASS(KtGi3dOrbitBase)

public:
    /// owner (not owned): the orbit target the circle belongs to.
    explicit KtGi3dOrbitBase(TavoDragCmdTarget *owner = nullptr);
    ~KtGi3dOrbitBase() override;

    /// Colour 1, a line weight of one pixel, no layer, no fill; 256.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    /// Nothing: the circle is drawn for each viewport. False.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The circle, facing the viewport's viewing direction.
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    bool isPersistent() const override;
    KtDbObjectId id() const override;
    void setGsNode(KtGsNode *node) override;
    KtGsNode *gsNode() const override;

    virtual void setCircleCenter(const KtGePoint3d &center);
    virtual void setCircleRadius(double radius);
    /// Whether the device point lies inside the hit circle; false without an active view.
    virtual bool insideCircle(CPoint point);

    KtGePoint3d circleCenter() const { return m_circleCenter; }

    double circleRadius() const { return m_circleRadius; }

    TavoDragCmdTarget *owner() const { return m_owner; }

    /// The hit circle, once insideCircle has worked it out.
    Tavo3dOrbit::HitCircle hitCircle() const { return {m_screenCenter, m_screenRadius}; }

private:
    KtGsNode *m_gsNode = nullptr;
    KtGePoint3d m_circleCenter;
    double m_circleRadius = 0.0;
    KtGePoint2d m_screenCenter;
    double m_screenRadius = 0.0;
    bool m_screenCircleStale = true;
    TavoDragCmdTarget *m_owner = nullptr;
};
