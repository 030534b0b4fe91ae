// The segment takers of the linetype engine: what the pattern walker reports becomes ordinary
// output of the world draw, thin or as outlines of a width.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiLinetypeApplier.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

#include <cstdint>

class KtGeCircArc3d;
class KtGeCompositeCurve3d;
class KtGeCurve3d;
class KtGeLineSeg3d;
class KtGiTextStyle;
class PvDoDisplayObject;
class PvDoDisplayRecord;
class PvGiLinetypeEngineImpl;
class PvGiPlineDataWithLtype;
class PvGiWorldDrawImpl;
class PvGrMatrix3d;

/// Half the width of a wide dash at a curve point: the vector from the curve to one edge.
class PVGRAPHICS_EXPORT PvGiLinetypeWidthEvaluator
{
public:
    virtual KtGeVector3d halfWidthAt(double param, const KtGePoint3d &point) const = 0;
    virtual ~PvGiLinetypeWidthEvaluator();
    /// Makes the n points (with their parameters) a closed ring of 2n points: one edge
    /// forward, the other backward.
    virtual void extendWidth(KtArray<KtGePoint3d> &points, const KtArray<double> &params) const;
};

/// A width running linearly from start to end along a line segment.
class PVGRAPHICS_EXPORT PvGiLineSegWidthEvaluator : public PvGiLinetypeWidthEvaluator
{
public:
    /// The side is normal × direction, or the direction's perpendicular without a normal.
    PvGiLineSegWidthEvaluator(double startWidth, double endWidth, const KtGeLineSeg3d &segment,
                              const KtGeVector3d *normal);
    KtGeVector3d halfWidthAt(double param, const KtGePoint3d &point) const override;

private:
    double m_startWidth;
    double m_endWidth;
    KtGeVector3d m_halfSide;
};

/// A width running linearly from start to end over an arc, the edges away from its centre.
class PVGRAPHICS_EXPORT PvGiCircArcWidthEvaluator : public PvGiLinetypeWidthEvaluator
{
public:
    /// Each width is limited to the arc's diameter.
    PvGiCircArcWidthEvaluator(double startWidth, double endWidth, const KtGeCircArc3d &arc,
                              double lower, double upper);
    KtGeVector3d halfWidthAt(double param, const KtGePoint3d &point) const override;

private:
    double m_startWidth;
    double m_endWidth;
    const KtGeCircArc3d &m_arc;
    double m_lower;
    double m_upper;
};

/// One width across the curve's direction in the plane of the normal.
class PVGRAPHICS_EXPORT PvGiCurveWidthEvaluator : public PvGiLinetypeWidthEvaluator
{
public:
    PvGiCurveWidthEvaluator(double width, const KtGeCurve3d &curve, const KtGeVector3d &normal);
    KtGeVector3d halfWidthAt(double param, const KtGePoint3d &point) const override;

private:
    double m_width;
    const KtGeCurve3d &m_curve;
    KtGeVector3d m_normal;
    mutable KtArray<KtGeVector3d> m_derivatives;
};

/// A width per sub-curve of a composite curve.
class PVGRAPHICS_EXPORT PvGiCompositeCurveWidthEvaluator : public PvGiLinetypeWidthEvaluator
{
public:
    /// The sub-curve list of the evaluators made from a composite curve itself: each refills it,
    /// so the latest decides its content.
    static KtArray<KtGeCurve3d *> m_sSubCurveArray;

    PvGiCompositeCurveWidthEvaluator(const KtGeCompositeCurve3d *composite,
                                     const KtArray<double> *widths,
                                     const KtArray<KtGeCurve3d *> *subCurves,
                                     const KtGeVector3d &normal);
    KtGeVector3d halfWidthAt(double param, const KtGePoint3d &point) const override;

private:
    const KtGeCompositeCurve3d *m_pComposite;
    const KtArray<double> *m_pWidths;
    const KtArray<KtGeCurve3d *> *m_pSubCurves;
    KtGeVector3d m_normal;
};

/// Turns the walker's reports along one curve into output of the world draw: thin dashes and
/// dots through polylineDraw, dashes of a width through polygonProc (or the clip stack), texts
/// and shapes through the world draw's text. Lives for one tessellate call.
class PVGRAPHICS_EXPORT PvGiLinetypeSegTaker : public KtGiLinetypeApplier::SegTaker
{
public:
    /// normal null, or all of it within 1e-10, means the Z axis.
    PvGiLinetypeSegTaker(PvGiLinetypeEngineImpl *engine, PvGiWorldDrawImpl *sink,
                         const KtGeCurve3d *curve, const KtGeVector3d *normal);
    virtual ~PvGiLinetypeSegTaker();
    PvGiLinetypeSegTaker(const PvGiLinetypeSegTaker &) = delete;
    PvGiLinetypeSegTaker &operator=(const PvGiLinetypeSegTaker &) = delete;

    void dot(double param, std::int64_t marker) override;
    void dash(double from, double to, std::int64_t marker) override;
    /// Places the text or shape of one element at param: along the curve (or the world X axis
    /// for an absolute rotation), turned by its rotation about the normal, offset along the
    /// curve. An upright element is turned to read from the left of the current view; without
    /// a view it keeps the curve's direction. Nothing when its style record cannot be read.
    void text(double param, const KtGiLinetypeDash &element) override;
    /// The world draw's regenAbort; false without one.
    bool abortGeneration() const override;

    /// Widths along a line segment or an arc, or one width along another curve; a curve that
    /// is neither and has two different widths keeps its dashes thin. Nothing without a curve.
    void setWidths(double startWidth, double endWidth);
    /// A width per sub-curve of composite, over the class-wide sub-curve list refilled from it.
    void setWidths(const KtGeCompositeCurve3d *composite, const KtGeVector3d *normal,
                   const KtArray<double> *widths);
    /// The same over the given sub-curves.
    void setWidths(const KtArray<KtGeCurve3d *> *subCurves, const KtGeCompositeCurve3d *composite,
                   const KtGeVector3d *normal, const KtArray<double> *widths);

    /// An outline piece: through the clip stack when one is pushed, else polygonProc.
    void polygonProc(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                     const KtGeVector3d *extrusion, bool solid);

    // Shapes along linetypes: drawn once into the engine's cache and copied through a matrix.
    /// Draws the shape through placement: copied from the cached object of (style, number,
    /// size, the taker's thickness), which is drawn once at the origin on a miss. Always true.
    bool getPatternDisp(const PvGrMatrix3d &placement, KtDbObjectId style, int shapeNumber,
                        double size, const KtGiTextStyle &textStyle);
    /// Every record of object through matrix, in order; nothing for a null object.
    void extractDispsFromDisplayobjcet(PvDoDisplayObject *object, const PvGrMatrix3d &matrix);
    /// The points of record through matrix as one polyline of the world draw; nothing for a
    /// record without a point list.
    void extractDispFromDisplayRecord(PvDoDisplayRecord *record, const PvGrMatrix3d &matrix);

    const KtGeVector3d &normal() const { return m_normal; }

    bool hasWidths() const { return m_widths; }

    bool shapeCache() const { return m_shapeCache; }

    const PvGiLinetypeWidthEvaluator *widthEvaluator() const { return m_pWidthEvaluator; }

protected:
    /// The outline ring of samples (with params) as one polygon.
    void sendRing(KtArray<KtGePoint3d> &ring, const KtArray<double> &params, bool solid);

    PvGiWorldDrawImpl *m_pSink;
    const KtGeCurve3d *m_pCurve;
    KtArray<KtGePoint3d> m_samples;
    KtArray<double> m_params;
    KtGeVector3d m_normal{0.0, 0.0, 1.0};
    KtGeVector3d m_thicknessVector;
    bool m_hasThickness = false;
    bool m_widths = false;
    double m_lower = 0.0;
    double m_upper = 0.0;
    KtGeVector3d m_planeX;
    KtGeVector3d m_planeY;
    double m_thickness = 0.0;
    bool m_shapeCache = false;
    PvGiLinetypeWidthEvaluator *m_pWidthEvaluator = nullptr;
    PvGiLinetypeEngineImpl *m_pEngine;
};

/// The taker of a 2D polyline whose linetype runs on across vertices: every dash is split at
/// the segment starts, and each piece and dot carries the marker of its segment.
class PVGRAPHICS_EXPORT PvGiPolylineLinetypeSegTaker : public PvGiLinetypeSegTaker
{
public:
    /// starts: the ascending start parameter of every segment record of data.
    PvGiPolylineLinetypeSegTaker(PvGiLinetypeEngineImpl *engine, PvGiWorldDrawImpl *sink,
                                 const KtGeCurve3d *curve, const KtGeVector3d *normal,
                                 const PvVector<double> *starts,
                                 const PvGiPlineDataWithLtype *data);

    void dot(double param, std::int64_t marker) override;
    void dash(double from, double to, std::int64_t marker) override;

    /// The segment of param, scanning from first.
    int findIndex(double param, int first) const;

private:
    std::int64_t markerOf(int index) const;

    const PvVector<double> *m_pStarts;
    const PvGiPlineDataWithLtype *m_pData;
};

/// For its scope: the applier set to the record and scale and the world draw's linetype trait
/// cleared; afterwards the trait back and the applier reset, also when an exception leaves.
class PVGRAPHICS_EXPORT TempOverrideLinetype
{
public:
    TempOverrideLinetype(PvGiWorldDrawImpl *sink, KtGiLinetypeApplierImpl *applier,
                         const KtDbLinetypeTableRecord *record, double scale, bool active);
    ~TempOverrideLinetype();
    TempOverrideLinetype(const TempOverrideLinetype &) = delete;
    TempOverrideLinetype &operator=(const TempOverrideLinetype &) = delete;

private:
    PvGiWorldDrawImpl *m_pSink;
    KtGiLinetypeApplierImpl *m_pApplier;
    KtDbObjectId m_savedLinetype;
    bool m_active;
};
