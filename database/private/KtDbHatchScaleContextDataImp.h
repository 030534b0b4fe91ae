#pragma once

// Not public: the implementation of a hatch's record at one annotation scale.

#include "KtArray.h"
#include "KtDbHatchImp.h"
#include "KtDbObjectContextDataImp.h"
#include "KtGePoint2d.h"
#include "KtGeVector3d.h"
#include "KtHatchPatternLine.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"

class KtGeMatrix2d;

class PVDATABASE_EXPORT KtDbHatchScaleContextDataImp : public KtDbAnnotScaleObjectContextDataImp
{
public:
    explicit KtDbHatchScaleContextDataImp(KtDbObject *facade);
    ~KtDbHatchScaleContextDataImp() override;

    int numLoops() const;
    int loopTypeAt(int index) const;
    Tavo::ErrorStatus getLoopAt(int index, int &loopType, KtArray<void *> &edgePtrs) const;
    Tavo::ErrorStatus appendLoop(int loopType, const KtArray<void *> &edgePtrs);
    Tavo::ErrorStatus insertLoopAt(int index, int loopType, const KtArray<void *> &edgePtrs);
    Tavo::ErrorStatus setLoopAt(int index, int loopType, const KtArray<void *> &edgePtrs);
    Tavo::ErrorStatus setLoopTypeAt(int index, int loopType);
    Tavo::ErrorStatus removeLoopAt(int index);
    Tavo::ErrorStatus setNumLoops(int count);
    /// Removes every loop with its curves.
    void clearBoundary();

    const PvVector<KtHatchPatternLine> &hatchPattern() const;
    Tavo::ErrorStatus setHatchPattern(const PvVector<KtHatchPatternLine> &lines);
    double patternScale() const;
    Tavo::ErrorStatus setPatternScale(double scale);
    KtGeVector3d patternBaseAngle() const;
    Tavo::ErrorStatus setPatternBaseAngle(const KtGeVector3d &angle);

    // The segment cache; no access checks.
    int numHatchLines() const { return m_lineStarts.length(); }

    Tavo::ErrorStatus getHatchLineDataAt(int index, KtGePoint2d &start, KtGePoint2d &end) const;
    Tavo::ErrorStatus getHatchLinesData(KtArray<KtGePoint2d> &starts,
                                        KtArray<KtGePoint2d> &ends) const;
    Tavo::ErrorStatus setHatchLineDataAt(int index, const KtGePoint2d &start,
                                         const KtGePoint2d &end);
    Tavo::ErrorStatus setHatchLinesData(const KtArray<KtGePoint2d> &starts,
                                        const KtArray<KtGePoint2d> &ends);

    bool isValidHatchLines() const { return m_linesValid; }

    Tavo::ErrorStatus setEvaluateHatch(bool evaluate);

    Tavo::ErrorStatus transformBy(const KtGeMatrix2d &transform);
    /// Moves the record with its hatch: what transformBy moves, and for a pattern hatch the
    /// pattern scale times factor and the base angle turned as the hatch's pattern angle.
    void followHatchTransform(const KtGeMatrix2d &transform, double factor, bool pattern);
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dwgInContextData(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutContextData(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    const PvVector<KtDbHatchImp::Loop> &loops() const { return m_loops; }

private:
    /// Reads the boundary of the last loop at its 290 group of false.
    Tavo::ErrorStatus dxfInLoopData(KtDbDxfFiler *filer);

    PvVector<KtHatchPatternLine> m_patternLines;
    double m_patternScale = 1.0;
    KtGeVector3d m_patternBaseAngle = KtGeVector3d(0.0, 0.0, 0.0);
    PvVector<KtDbHatchImp::Loop> m_loops;
    KtArray<KtGePoint2d> m_lineStarts{0, 8};
    KtArray<KtGePoint2d> m_lineEnds{0, 8};
    bool m_linesValid = false;
};
