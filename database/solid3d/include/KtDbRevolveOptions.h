#pragma once

// The options of a revolution.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbEntity;
class KtDbImpRevolveOptions;
class KtGePoint3d;
class KtGeVector3d;

/// The options of a revolution: draft angle, twist angle and whether the profile is closed to
/// the axis. A value: copies hold records of their own.
class PVDATABASE_EXPORT KtDbRevolveOptions
{
public:
    /// No draft, no twist, not closed to the axis.
    KtDbRevolveOptions();
    KtDbRevolveOptions(const KtDbRevolveOptions &other);
    ~KtDbRevolveOptions();
    KtDbRevolveOptions &operator=(const KtDbRevolveOptions &other);

    double draftAngle() const;
    void setDraftAngle(double angle);
    double twistAngle() const;
    void setTwistAngle(double angle);
    bool closeToAxis() const;
    void setCloseToAxis(bool on);

    /// eNotImplementedYet; nothing is filled in.
    Tavo::ErrorStatus checkRevolveCurve(KtDbEntity *revEnt, const KtGePoint3d &axisPnt,
                                        const KtGeVector3d &axisDir, bool &closed,
                                        bool &endPointsOnAxis, bool &planar,
                                        bool displayErrorMessages = false);

private:
    KtDbImpRevolveOptions *m_imp;
};
