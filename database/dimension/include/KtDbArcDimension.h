#pragma once

// An arc length dimension.

#include "KtDbDimension.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"

class KtDbSystemInternals;

/// Measures the length of a circular arc about its centre between its two extension-line origins
/// (or of the part between two parameters), with a dimension arc through the arc point, the arc
/// symbol of DIMARCSYM and an optional leader. Getters need the dimension open for read, setters
/// open for write. The points and the arc setter mark the block for rebuilding; the partial-arc
/// data and the leader are stored only.
class PVDATABASE_EXPORT KtDbArcDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDbArcDimension)

public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already stands as it is.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// Every field at its default: points (0,0,0), whole arc, no leader.
    KtDbArcDimension();
    /// The arc point becomes the defining point; text may be null.
    KtDbArcDimension(const KtGePoint3d &centerPoint, const KtGePoint3d &xLine1Point,
                     const KtGePoint3d &xLine2Point, const KtGePoint3d &arcPoint,
                     const wchar_t *dimText = nullptr, KtDbObjectId dimStyle = KtDbObjectId::kNull);
    /// Without an implementation, for a kind that attaches its own.
    explicit KtDbArcDimension(KtDbSystemInternals *);
    ~KtDbArcDimension() override;

    /// World coordinates. Stored only in the default annotation context.
    KtGePoint3d arcPoint() const;
    Tavo::ErrorStatus setArcPoint(const KtGePoint3d &point);
    KtGePoint3d xLine1Point() const;
    Tavo::ErrorStatus setXLine1Point(const KtGePoint3d &point);
    KtGePoint3d xLine2Point() const;
    Tavo::ErrorStatus setXLine2Point(const KtGePoint3d &point);
    KtGePoint3d centerPoint() const;
    Tavo::ErrorStatus setCenterPoint(const KtGePoint3d &point);

    // The dimensioned part of the arc.
    bool isPartial() const;
    Tavo::ErrorStatus setIsPartial(bool partial);
    double arcStartParam() const;
    Tavo::ErrorStatus setArcStartParam(double param);
    double arcEndParam() const;
    Tavo::ErrorStatus setArcEndParam(double param);

    // The leader from the text to the arc.
    bool hasLeader() const;
    Tavo::ErrorStatus setHasLeader(bool leader);
    KtGePoint3d leader1Point() const;
    Tavo::ErrorStatus setLeader1Point(const KtGePoint3d &point);
    KtGePoint3d leader2Point() const;
    Tavo::ErrorStatus setLeader2Point(const KtGePoint3d &point);

    /// The effective DIMARCSYM: 0 before the text, 1 above it, 2 none; 0 when none is found.
    int arcSymbolType() const;
    /// Kept as an override of the dimension.
    Tavo::ErrorStatus setArcSymbolType(int type);

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
};
