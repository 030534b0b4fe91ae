#pragma once

// The data an annotative hatch keeps for one annotation scale: its pattern at that scale, an
// optional copy of its boundary and its own cache of evaluated pattern segments.

#include "KtArray.h"
#include "KtDbObjectContextData.h"
#include "KtGePoint2d.h"
#include "KtGeVector3d.h"
#include "KtHatchPatternLine.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"

class KtDbHatch;
class KtGeMatrix2d;

/// The record of a hatch at one annotation scale. Loops own their curves; points of the loops
/// and of the segment cache are in the hatch's plane.
class PVDATABASE_EXPORT KtDbHatchScaleContextData : public KtDbAnnotScaleObjectContextData
{
    KTRX_DECLARE_CLASS(KtDbHatchScaleContextData)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    KtDbHatchScaleContextData();
    ~KtDbHatchScaleContextData() override;

    // Loops. Edge pointer arrays hold KtGeCurve2d pointers; appended curves become the
    // record's.
    int numLoops() const;
    /// The loop type bits; 3 for an index outside the loops.
    int loopTypeAt(int index) const;
    /// The type and the record's own curve pointers; the hatch is not used.
    Tavo::ErrorStatus getLoopAt(const KtDbHatch *hatch, int index, int &loopType,
                                KtArray<void *> &edgePtrs) const;
    Tavo::ErrorStatus appendLoop(int loopType, const KtArray<void *> &edgePtrs);
    Tavo::ErrorStatus insertLoopAt(int index, int loopType, const KtArray<void *> &edgePtrs);
    Tavo::ErrorStatus setLoopAt(int index, int loopType, const KtArray<void *> &edgePtrs);
    Tavo::ErrorStatus setLoopTypeAt(int index, int loopType);
    Tavo::ErrorStatus removeLoopAt(int index);
    Tavo::ErrorStatus setNumLoops(int count);

    // Pattern at this scale.
    const PvVector<KtHatchPatternLine> &hatchPattern() const;
    Tavo::ErrorStatus setHatchPattern(const PvVector<KtHatchPatternLine> &lines);
    double patternScale() const;
    Tavo::ErrorStatus setPatternScale(double scale);
    KtGeVector3d patternBaseAngle() const;
    Tavo::ErrorStatus setPatternBaseAngle(const KtGeVector3d &angle);

    // Evaluated segments at this scale; the hatch arguments are not used.
    int numHatchLines(const KtDbHatch *hatch) const;
    Tavo::ErrorStatus getHatchLineDataAt(const KtDbHatch *hatch, int index, KtGePoint2d &start,
                                         KtGePoint2d &end) const;
    Tavo::ErrorStatus getHatchLinesData(const KtDbHatch *hatch, KtArray<KtGePoint2d> &starts,
                                        KtArray<KtGePoint2d> &ends) const;
    Tavo::ErrorStatus setHatchLineDataAt(int index, const KtGePoint2d &start,
                                         const KtGePoint2d &end);
    /// Takes copies of both arrays; the segments are then valid.
    Tavo::ErrorStatus setHatchLinesData(const KtArray<KtGePoint2d> &starts,
                                        const KtArray<KtGePoint2d> &ends);
    bool isValidHatchLines(const KtDbHatch *hatch) const;
    /// true asks for the segments to be evaluated again (they are then not valid).
    Tavo::ErrorStatus setEvaluateHatch(bool evaluate);

    /// Maps segments, pattern lines and edge loops; loops typed polyline stay.
    Tavo::ErrorStatus transformBy(const KtGeMatrix2d &transform);
    /// From a record of the same class: everything. From a hatch: its pattern lines, scaled by
    /// this record's annotation scale, and its pattern scale. Nothing from others.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
};
