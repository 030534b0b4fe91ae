#pragma once

// The options of a loft.

#include "KtArray.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbEntity;
class KtDbImpLoftOptions;

/// The options of a loft: draft angles and magnitudes at both ends, the normal option and the
/// switches for parameterisation, twist, direction, simplification, closing, ruling and virtual
/// guides. A value: copies hold records of their own.
class PVDATABASE_EXPORT KtDbLoftOptions
{
public:
    /// Where the loft takes the normals of its cross sections; stored and filed as given.
    enum NormalOption : int {
        kNoNormal = 0,
        kFirstNormal = 1,
        kLastNormal = 2,
        kEndsNormal = 3,
        kAllNormal = 4,
        kUseDraftAngles = 5
    };

    /// Draft angles of a quarter turn at both ends, no magnitudes, no normal; no twist,
    /// aligned directions, simplified, open, smooth, with virtual guides.
    KtDbLoftOptions();
    KtDbLoftOptions(const KtDbLoftOptions &other);
    ~KtDbLoftOptions();
    KtDbLoftOptions &operator=(const KtDbLoftOptions &other);

    double draftStart() const;
    void setDraftStart(double angle);
    double draftEnd() const;
    void setDraftEnd(double angle);
    double draftStartMag() const;
    void setDraftStartMag(double magnitude);
    double draftEndMag() const;
    void setDraftEndMag(double magnitude);
    NormalOption normal() const;
    void setNormal(NormalOption option);
    bool arcLengthParam() const;
    void setArcLengthParam(bool on);
    bool noTwist() const;
    void setNoTwist(bool on);
    bool alignDirection() const;
    void setAlignDirection(bool on);
    bool simplify() const;
    void setSimplify(bool on);
    bool closed() const;
    void setClosed(bool on);
    bool ruled() const;
    void setRuled(bool on);
    bool virtualGuide() const;
    void setVirtualGuide(bool on);

    /// eNotImplementedYet: no system variable is read.
    Tavo::ErrorStatus setOptionsFromSysvars();
    /// eNotImplementedYet: no system variable is written.
    Tavo::ErrorStatus setSysvarsFromOptions();
    /// eNotImplementedYet.
    Tavo::ErrorStatus checkOptions(bool displayErrorMessages = false);
    /// eNotImplementedYet; nothing is filled in.
    Tavo::ErrorStatus checkLoftCurves(KtArray<KtDbEntity *> &crossSectionCurves,
                                      KtArray<KtDbEntity *> &guideCurves, KtDbEntity *pathCurve,
                                      bool &allOpen, bool &allClosed, bool &allPlanar,
                                      bool displayErrorMessages = false);
    /// eInvalidInput; nothing is filled in.
    Tavo::ErrorStatus checkCrossSectionCurves(KtArray<KtDbEntity *> &crossSectionCurves,
                                              bool &allOpen, bool &allClosed, bool &allPlanar,
                                              bool displayErrorMessages = false);
    /// eInvalidInput.
    Tavo::ErrorStatus checkGuideCurves(KtArray<KtDbEntity *> &guideCurves,
                                       bool displayErrorMessages = false);
    /// eInvalidInput.
    Tavo::ErrorStatus checkPathCurve(KtDbEntity *pathCurve, bool displayErrorMessages = false);

private:
    KtDbImpLoftOptions *m_imp;
};
