#pragma once

// Not public: the radius dimension's data, and the base of the diameter kind's.

#include "KtDbDimensionImp.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"

class KtDbRadialDimension;

/// The chord point (world coordinates) and the one-shot leader length; the base's defining point
/// is the centre.
class PVDATABASE_EXPORT KtDbRadialDimensionImp : public KtDbDimensionImp
{
public:
    explicit KtDbRadialDimensionImp(KtDbObject *facade);
    KtDbRadialDimensionImp(KtDbObject *facade, const KtGePoint3d &center,
                           const KtGePoint3d &chordPoint, double leaderLength, const wchar_t *text,
                           const KtDbObjectId &styleId);
    /// The defining point stays as the base sets it.
    KtDbRadialDimensionImp(KtDbObject *facade, const KtGePoint3d &chordPoint, double leaderLength,
                           const wchar_t *text, const KtDbObjectId &styleId);
    ~KtDbRadialDimensionImp() override;

    static KtDbRadialDimensionImp *of(KtDbDimension *dimension);
    static const KtDbRadialDimensionImp *of(const KtDbDimension *dimension);

    KtGePoint3d center() const;
    /// Marks the block for rebuilding and records the graphics as modified.
    Tavo::ErrorStatus setCenter(const KtGePoint3d &point);
    KtGePoint3d chordPoint() const;
    /// Marks the block for rebuilding and records the graphics as modified.
    Tavo::ErrorStatus setChordPoint(const KtGePoint3d &point);
    double leaderLength() const;
    /// Marks the block for rebuilding.
    Tavo::ErrorStatus setLeaderLength(double length);
    double extArcStartAngle() const;
    Tavo::ErrorStatus setExtArcStartAngle(double angle);
    double extArcEndAngle() const;
    Tavo::ErrorStatus setExtArcEndAngle(double angle);

    // The kind's overrides, in slot order.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    using KtDbDimensionImp::getGripPoints;
    void list() const override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    KtDimRecomputor *createRecomputor() override;

    int getDimTypeFlag() const override { return 4; }

protected:
    /// The chord point (15) and the leader length (40).
    bool dxfInFlatGroup(const resbuf &rb) override;

    /// The subclass marker, 15 and 40; a resbuf chain also gets 13, 14, 16 and 50 at zero.
    void dxfOutChordGroups(KtDbDxfFiler *filer, const wchar_t *marker) const;
    /// The groups after marker: 15 and 40 taken, 13, 14, 16 and 50 passed over, any other to
    /// the entity's common reader. eOk without the marker.
    Tavo::ErrorStatus dxfInChordGroups(KtDbDxfFiler *filer, const wchar_t *marker);
    /// 15 (a plane point before AC1005) and 40 of the release-12 record.
    void dxfOutChordFlat(KtDbDxfFiler *filer) const;
    /// The leader length times the X scale of xform.
    void scaleLeaderLength(const KtGeMatrix3d &xform);

    /// A single-grip drag turning the chord point about the centre.
    struct ChordTurn
    {
        /// Counter-clockwise, radians.
        double angle = 0.0;
        /// The direction of the chord from the old chord point to the turned one.
        KtGeVector2d chordLine;
        /// The turned chord point, at the old distance from the centre.
        KtGePoint2d chord;
    };

    /// The counter-clockwise turn (plus extraTurn) from the direction of chord to centre to the
    /// one of dragged to centre, all in the plane. False, with nothing to do, for no turn at all or
    /// for a chord point or dragged point on the centre.
    static bool turnChord(const KtGePoint2d &centre, const KtGePoint2d &chord,
                          const KtGePoint2d &dragged, double extraTurn, ChordTurn &turn);
    /// Where the line through p along dp meets the one through q along dq; false for parallel
    /// lines.
    static bool lineCut(const KtGePoint2d &p, const KtGeVector2d &dp, const KtGePoint2d &q,
                        const KtGeVector2d &dq, KtGePoint2d &at);

    KtGePoint3d mChordPoint;
    double mLeaderLength = 0.0;
};
