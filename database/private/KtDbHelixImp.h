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

    virtual KtGePoint3d axisPoint() const;
    virtual Tavo::ErrorStatus setAxisPoint(const KtGePoint3d &point, bool moveStartPoint);
    virtual KtGePoint3d startPoint() const;
    virtual Tavo::ErrorStatus setStartPoint(const KtGePoint3d &point);
    virtual KtGeVector3d axisVector() const;
    virtual Tavo::ErrorStatus setAxisVector(const KtGeVector3d &vector);
    virtual double height() const;
    virtual Tavo::ErrorStatus setHeight(double height);
    virtual double baseRadius() const;
    virtual Tavo::ErrorStatus setBaseRadius(double radius);
    virtual double topRadius() const;
    virtual Tavo::ErrorStatus setTopRadius(double radius);
    virtual double turns() const;
    virtual Tavo::ErrorStatus setTurns(double turns);
    virtual double turnHeight() const;
    virtual Tavo::ErrorStatus setTurnHeight(double turnHeight);
    virtual bool twist() const;
    virtual Tavo::ErrorStatus setTwist(bool counterClockwise);
    virtual int constrain() const;
    virtual Tavo::ErrorStatus setConstrain(int constraint);
    virtual double turnSlope() const;
    virtual double totalLength() const;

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

public:
    // The field block alone: surfaces file it as the record of a curve they were made from.
    Tavo::ErrorStatus dwgInFieldsForImpHelix(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutFieldsForImpHelix(KtDbDwgFiler *filer) const;

private:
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
