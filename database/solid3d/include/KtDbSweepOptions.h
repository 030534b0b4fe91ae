#pragma once

// The options with which a profile is swept along a path or extruded along a vector.

#include "KtArray.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbEntity;
class KtDbImpSweepOptions;
class KtGeMatrix3d;
class KtGePoint3d;
class KtGeVector3d;

/// A value record of sweep options: draft, twist, scale, alignment, mitering, bank and the
/// transforms of the profile and the path. Extruded and swept surfaces keep one each and file
/// it; the solid creations take one and ignore it. Copies are independent values.
class PVDATABASE_EXPORT KtDbSweepOptions
{
public:
    /// How the profile is placed on the path; stored and filed as given.
    enum AlignOption {
        kNoAlignment = 0,
        kAlignSweepEntityToPath = 1,
        kTranslateSweepEntityToPath = 2,
        kTranslatePathToSweepEntity = 3
    };

    /// How corners of the path are joined; stored and filed as given.
    enum MiterOption {
        kDefaultMiter = 0,
        kOldMiter = 1,
        kNewMiter = 2,
        kCrimpMiter = 3,
        kBendMiter = 4
    };

    /// Draft, twist, alignment angle 0; scale 1; no alignment; miter 1; identity transforms
    /// (not marked set); no base point; check intersections and align start on, bank off.
    KtDbSweepOptions();
    ~KtDbSweepOptions();
    KtDbSweepOptions(const KtDbSweepOptions &other);
    KtDbSweepOptions &operator=(const KtDbSweepOptions &other);

    double draftAngle() const;
    void setDraftAngle(double angle);
    double startDraftDist() const;
    void setStartDraftDist(double distance);
    double endDraftDist() const;
    void setEndDraftDist(double distance);
    double twistAngle() const;
    void setTwistAngle(double angle);
    double scaleFactor() const;
    void setScaleFactor(double scale);
    double alignAngle() const;
    void setAlignAngle(double angle);
    AlignOption align() const;
    void setAlign(AlignOption option);
    MiterOption miterOption() const;
    void setMiterOption(MiterOption option);
    /// Not filed: true again after a load.
    bool alignStart() const;
    void setAlignStart(bool on);
    /// Not filed: (0,0,0) after a load.
    KtGePoint3d basePoint() const;
    /// Stores the point and marks the base point as set.
    void setBasePoint(const KtGePoint3d &point);
    /// Not filed: false after a load.
    bool bank() const;
    void setBank(bool on);
    /// Not filed: true after a load.
    bool checkIntersections() const;
    void setCheckIntersections(bool on);
    KtGeVector3d twistRefVec() const;
    void setTwistRefVec(const KtGeVector3d &vector);

    /// The profile's transform into matrix; whether it was set.
    bool getSweepEntityTransform(KtGeMatrix3d &matrix) const;
    /// Stores the matrix and marks it set.
    void setSweepEntityTransform(const KtGeMatrix3d &matrix);
    /// Not provided: eNotImplementedYet.
    Tavo::ErrorStatus setSweepEntityTransform(const KtArray<KtDbEntity *> &sweepEntities,
                                              bool displayErrorMessages = false);
    /// The path's transform into matrix; whether it was set.
    bool getPathEntityTransform(KtGeMatrix3d &matrix) const;
    /// Stores the matrix and marks it set.
    void setPathEntityTransform(const KtGeMatrix3d &matrix);
    /// Not provided: eNotImplementedYet.
    Tavo::ErrorStatus setPathEntityTransform(KtDbEntity *pathEntity,
                                             bool displayErrorMessages = false);

    /// Not provided: eInvalidInput, nothing filled.
    Tavo::ErrorStatus checkSweepCurve(KtDbEntity *sweepEntity, int &planarity, KtGePoint3d &point,
                                      KtGeVector3d &normal, bool &closed, double &approxArcLen,
                                      bool displayErrorMessages = false);
    /// Not provided: eInvalidInput.
    Tavo::ErrorStatus checkPathCurve(KtDbEntity *pathEntity, bool displayErrorMessages = false);

    /// The record (for the filing of the surfaces).
    KtDbImpSweepOptions *impObject() const { return m_pImp; }

private:
    KtDbImpSweepOptions *m_pImp;
};
