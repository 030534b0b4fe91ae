#pragma once

// The implementation of the helix entity.

#include "KtDbHelix.h"
#include "KtDbSplineImp.h"

#include <cstdint>

/// The helix parameters after the spline's data; the spline curve is generated from them.
class PVDATABASE_EXPORT KtDbHelixImp : public KtDbSplineImp
{
public:
    /// Bits of the helix flags.
    enum HelixFlags : std::uint32_t {
        kTwist = 0x1,
        kDefined = 0x2,
    };

    /// Below this, a turn count, turn height or radius difference counts as zero.
    static constexpr double kHelixZero = 1e-10;

    explicit KtDbHelixImp(KtDbObject *facade);
    ~KtDbHelixImp() override;

    KtGePoint3d axisPoint() const;
    Tavo::ErrorStatus setAxisPoint(const KtGePoint3d &point, bool moveStartPoint);
    KtGePoint3d startPoint() const;
    Tavo::ErrorStatus setStartPoint(const KtGePoint3d &point);
    KtGeVector3d axisVector() const;
    Tavo::ErrorStatus setAxisVector(const KtGeVector3d &vector);
    double height() const;
    Tavo::ErrorStatus setHeight(double height);
    double baseRadius() const;
    Tavo::ErrorStatus setBaseRadius(double radius);
    double topRadius() const;
    Tavo::ErrorStatus setTopRadius(double radius);
    double turns() const;
    Tavo::ErrorStatus setTurns(double turns);
    double turnHeight() const;
    Tavo::ErrorStatus setTurnHeight(double turnHeight);
    bool twist() const;
    Tavo::ErrorStatus setTwist(bool counterClockwise);
    int constrain() const;
    Tavo::ErrorStatus setConstrain(int constraint);
    double turnSlope() const;
    double totalLength() const;

    Tavo::ErrorStatus createHelix();

    bool isDefined() const { return (m_helixFlags & kDefined) != 0; }

    /// The points and end tangents the curve is fitted through; false, nothing written, for
    /// a helix without turns.
    bool helixFitData(KtArray<KtGePoint3d> &points, KtGeVector3d &startTangent,
                      KtGeVector3d &endTangent) const;
    /// Fits the spline through the helix points; nothing while the helix is undefined.
    Tavo::ErrorStatus updateNurbsData();

    // The entity protocol.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    void gripStatus(KtDb::GripStat) {}

    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                     const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    void list() const override;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    Tavo::ErrorStatus dwgInFieldsForImpHelix(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutFieldsForImpHelix(KtDbDwgFiler *filer) const;

    int m_dataVersion = 27;
    int m_maintenanceVersion = 1;
    KtGePoint3d m_axisPoint{0.0, 0.0, 0.0};
    KtGePoint3d m_startPoint{0.0, 0.0, 0.0};
    KtGeVector3d m_axisVector{0.0, 0.0, 1.0};
    double m_topRadius = 1.0;
    double m_turns = 1.0;
    double m_turnHeight = 1.0;
    int m_constraint = 0;
    std::uint32_t m_helixFlags = 0;
};
