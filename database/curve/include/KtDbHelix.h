#pragma once

// A spline generated from the parameters of a helix.

#include "KtDbSpline.h"

/// A spline whose curve is generated from an axis point and axis vector, a start point (which
/// fixes the base radius and start angle), a top radius, a number of turns, a turn height and
/// the handedness. Every parameter change regenerates the curve once the helix is defined
/// (createHelix, or read from a file); until then the setters only store the parameters.
class PVDATABASE_EXPORT KtDbHelix : public KtDbSpline
{
    KTRX_DECLARE_CLASS(KtDbHelix)
public:
    /// Undefined, holding the default spline curve until createHelix.
    KtDbHelix();
    ~KtDbHelix() override;

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// Nothing to do for a helix.
    void gripStatus(KtDb::GripStat status) override;

    virtual KtGePoint3d axisPoint() const;
    /// When moveStartPoint, the start point moves by the same offset.
    virtual Tavo::ErrorStatus setAxisPoint(const KtGePoint3d &point, bool moveStartPoint = true);
    virtual KtGePoint3d startPoint() const;
    /// Projected along the axis onto the base plane through the axis point.
    virtual Tavo::ErrorStatus setStartPoint(const KtGePoint3d &point);
    virtual KtGeVector3d axisVector() const;
    /// eInvalidInput for a zero vector; stored normalised, then the start point is set again.
    virtual Tavo::ErrorStatus setAxisVector(const KtGeVector3d &vector);
    /// Turns times turn height.
    virtual double height() const;
    /// A negative height reverses the axis. eNotApplicable, nothing changed, when the quantity
    /// the constraint divides by vanishes; eInvalidInput, nothing changed, when no turns would
    /// be left.
    virtual Tavo::ErrorStatus setHeight(double height);
    virtual double baseRadius() const;
    virtual Tavo::ErrorStatus setBaseRadius(double radius);
    virtual double topRadius() const;
    virtual Tavo::ErrorStatus setTopRadius(double radius);
    virtual double turns() const;
    /// eInvalidInput for no turns: they would give a curve of no points.
    virtual Tavo::ErrorStatus setTurns(double turns);
    virtual double turnHeight() const;
    /// eInvalidInput for a zero turn height under any constraint but 1, where the turns follow
    /// from it (they would be infinite).
    virtual Tavo::ErrorStatus setTurnHeight(double turnHeight);
    /// True: counter-clockwise about the axis.
    virtual bool twist() const;
    virtual Tavo::ErrorStatus setTwist(bool counterClockwise);
    /// 0 keeps the turn height, 1 the turns or the height (see the setters).
    virtual int constrain() const;
    /// Does not regenerate.
    virtual Tavo::ErrorStatus setConstrain(int constraint);
    /// atan2(top radius - base radius, height).
    virtual double turnSlope() const;
    /// The length of the spiral.
    virtual double totalLength() const;

    /// Marks the helix defined and generates its curve.
    Tavo::ErrorStatus createHelix();

    /// Start point (0) and axis point (1).
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    using KtDbSpline::getGripPoints;
    /// No snap points of its own: eNotImplementedYet.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    using KtDbSpline::getOsnapPoints;
    /// The parameters follow the matrix; a mirror toggles the twist.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
};
