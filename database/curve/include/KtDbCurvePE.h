#pragma once

// The base of the curve protocol extensions.

#include "KtArray.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

class KtDbCurve;
class KtGePoint3d;

/// Offsetting and extending outside a curve class: one object of a derived class is attached to
/// the runtime class of the curve kind it serves. A curve that finds none answers eNotApplicable.
/// The curves appended to an array belong to the caller.
class PVDATABASE_EXPORT KtDbCurvePE : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbCurvePE)
public:
    ~KtDbCurvePE() override;

    virtual Tavo::ErrorStatus getOffsetCurves(const KtDbCurve *curve, double distance,
                                              KtArray<void *> &curves) const = 0;
    virtual Tavo::ErrorStatus extend(KtDbCurve *curve, double value) const = 0;
    virtual Tavo::ErrorStatus extend(KtDbCurve *curve, bool extendStart,
                                     const KtGePoint3d &point) const = 0;

    /// The gap extension of offsets (a KtGe::OffsetCrvExtType value) that the host's
    /// OFFSETGAPTYPE asks for: 0 gives 2, 1 gives 0, 2 gives 1, any other value 0; 2 without
    /// host services or when the variable cannot be read.
    static int offsetGapExtensionType();
    /// The host's OFFSETGAPTYPE as stored, 0 without host services or when the variable cannot
    /// be read; for extensions whose entity maps the setting its own way.
    static short offsetGapSetting();

    /// Registers the runtime classes of the base and of the 2D polyline, arc, ellipse and
    /// spline extensions; their entity classes must be registered already. The database module
    /// does both at start-up.
    static void rxInitExtensions();
    /// Attaches one object of each extension to the runtime class of its entity kind, or
    /// detaches and deletes them.
    static void addExtensions();
    static void removeExtensions();
};
