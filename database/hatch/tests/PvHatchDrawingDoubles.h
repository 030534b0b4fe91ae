// Drawing doubles for the hatch tests: a display-side world draw whose geometry records what it
// is given and whose drawHatch stands in for the graphics system's hatch evaluator, and a host
// that hands that evaluator out.
#pragma once

#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraitsBase.h"
#include "PvDbTestHost.h"
#include "TavoGiSubEntityTraits.h"
#include "TavoGiWorldDraw.h"
#include "TavoGiWorldGeometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

/// Records polylines, polygons and shells; drawHatch clips the hatch's placed pattern lines
/// (continuous, dashes ignored) against its tessellated loops by the even-odd rule and hands
/// every inside piece to appendHatchLines, as the graphics system does.
class PvHatchRecordingGeometry : public TavoGiWorldGeometry
{
public:
    // The recorders are mutable because the drawing calls they serve are const overrides.
    mutable std::vector<std::vector<KtGePoint3d>> polylines;
    mutable std::vector<std::vector<KtGePoint3d>> polygons;
    /// Vertex count and face-list size of each shell.
    mutable std::vector<std::pair<std::uint32_t, std::uint32_t>> shells;
    /// The draw flags of the traits when each shell was drawn (with traits set).
    mutable std::vector<std::uint32_t> shellFlags;
    // Not owned. PvHatchWorldDraw points it at its own traits; while it is null, shells are
    // recorded without flags.
    const KtGiSubEntityTraits *traits = nullptr;
    mutable int otherCalls = 0;
    mutable int drawHatchCalls = 0;
    // Raised by the matrix push and lowered by the pop, so balanced drawing code leaves it at 0
    // and a missing pop leaves it positive.
    int depth = 0;
    /// drawHatch draws (answers true) instead of evaluating.
    bool drawsHatches = false;
    KtGeMatrix3d worldToModel;

    void getModelToWorldTransform(KtGeMatrix3d &transform) const override
    {
        // Derived from the one stored matrix, so the two transforms cannot disagree; worldToModel
        // therefore has to be invertible.
        transform = worldToModel.inverse();
    }

    void getWorldToModelTransform(KtGeMatrix3d &transform) const override
    {
        transform = worldToModel;
    }

    // The push by a normal counts as an unexpected call and leaves depth alone; a pop after it
    // would take depth to -1.
    bool pushModelTransform(const KtGeVector3d &) override { return other(); }

    bool pushModelTransform(const KtGeMatrix3d &) override
    {
        ++depth;
        return false;
    }

    bool popModelTransform() override
    {
        --depth;
        return false;
    }

    bool circle(const KtGePoint3d &, double, const KtGeVector3d &) const override
    {
        return other();
    }

    bool circle(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &) const override
    {
        return other();
    }

    bool circularArc(const KtGePoint3d &, double, const KtGeVector3d &, const KtGeVector3d &,
                     double, KtGiArcType) const override
    {
        return other();
    }

    bool circularArc(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &,
                     KtGiArcType) const override
    {
        return other();
    }

    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *,
                  std::int64_t) const override
    {
        // The points are copied, so the record outlives the array the caller passed in.
        polylines.emplace_back(points, points + count);
        return false;
    }

    bool polygon(std::uint32_t count, const KtGePoint3d *points) const override
    {
        polygons.emplace_back(points, points + count);
        return false;
    }

    bool mesh(std::uint32_t, std::uint32_t, const KtGePoint3d *, const KtGiEdgeData *,
              const KtGiFaceData *, const KtGiVertexData *, bool) const override
    {
        return other();
    }

    bool shell(std::uint32_t vertexCount, const KtGePoint3d *, std::uint32_t faceListSize,
               const int *, const KtGiEdgeData *, const KtGiFaceData *, const KtGiVertexData *,
               const resbuf *, bool) const override
    {
        shells.emplace_back(vertexCount, faceListSize);
        // With traits set from the start, shellFlags[i] belongs to shells[i]; setting them later
        // would shift the two lists against each other.
        if (traits)
            shellFlags.push_back(traits->drawFlags());
        return false;
    }

    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &, double, double,
              double, const wchar_t *) const override
    {
        return other();
    }

    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &, const wchar_t *, int,
              bool, const KtGiTextStyle &) const override
    {
        return other();
    }

    bool xline(const KtGePoint3d &, const KtGePoint3d &) const override { return other(); }

    bool ray(const KtGePoint3d &, const KtGePoint3d &) const override { return other(); }

    bool pline(const KtDbPolyline &, std::uint32_t, std::uint32_t) const override
    {
        return other();
    }

    bool draw(KtGiDrawable *) const override { return other(); }

    bool pushClipBoundary(KtGiClipBoundary *) override { return other(); }

    void popClipBoundary() override { other(); }

    void setExtents(const KtGePoint3d *) const override { other(); }

    bool pline2d(KtDb2dPolyline *, TavoGiWorldDraw *, std::uint32_t, std::uint32_t) const override
    {
        return other();
    }

    bool pline3d(KtDb3dPolyline *, TavoGiWorldDraw *, std::uint32_t, std::uint32_t) const override
    {
        return other();
    }

    bool plinelw(KtDbPolyline *, TavoGiWorldDraw *, std::uint32_t, std::uint32_t) const override
    {
        return other();
    }

    bool drawHatch(KtDbHatch *hatch, TavoGiWorldDraw *) const override
    {
        // Counted before the null test, so a call with a null hatch is seen as well.
        ++drawHatchCalls;
        if (!hatch)
            return false;
        // Answers that the hatch is drawn without producing any line, which lets a test take the
        // caller's path for a finished hatch.
        if (drawsHatches)
            return true;
        auto *imp = static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(hatch));
        PvVector<KtGeLineSeg2d> segments;
        KtArray<int> loops;
        KtArray<int> types;
        (void)imp->fillSegmentLoopLtArrays(segments, loops, types);
        if (segments.isEmpty())
            return true;
        for (const KtHatchPatternLine &line : imp->getHatchPattern()) {
            const KtGeVector2d dir(std::cos(line.mAngle), std::sin(line.mAngle));
            // The line direction turned a quarter turn counter-clockwise: angle 0 gives dir (1, 0)
            // and across (0, 1). Both have length 1, so the dot products below are true distances.
            const KtGeVector2d across(-dir.y, dir.x);
            // Only the part of the offset across the lines separates them; the part along them
            // merely shifts dashes, which are ignored here. At angle 0 an offset of (0.3, 0.125)
            // gives a step of 0.125.
            const double step = line.mOffset.dotProduct(across);
            // A step near zero would put the lines on top of each other, and the division by it
            // below would give an unbounded count.
            if (std::fabs(step) < 1e-9)
                continue;
            // The range of the boundary across and along the lines.
            double lo = 1e300, hi = -1e300, along0 = 1e300, along1 = -1e300;
            for (const KtGeLineSeg2d &s : segments)
                for (const KtGePoint2d &p : {s.startPoint(), s.endPoint()}) {
                    const KtGeVector2d v = p - line.mBasePoint;
                    lo = std::min(lo, v.dotProduct(across));
                    hi = std::max(hi, v.dotProduct(across));
                    along0 = std::min(along0, v.dotProduct(dir));
                    along1 = std::max(along1, v.dotProduct(dir));
                }
            const double a = std::fabs(step);
            // Visits just the lines whose distance from the base point lies within the boundary.
            // With lo 0.3, hi 2 and a 0.5, ceil(0.6) starts k at 1 and the lines lie at 0.5, 1,
            // 1.5 and 2.
            for (double k = std::ceil(lo / a); k * a <= hi; k += 1.0) {
                const KtGePoint2d origin = line.mBasePoint + across * (k * a);
                std::vector<double> hits;
                for (const KtGeLineSeg2d &s : segments) {
                    const double d0 = (s.startPoint() - origin).dotProduct(across);
                    const double d1 = (s.endPoint() - origin).dotProduct(across);
                    // An end exactly on the line counts as below it, so a corner where the
                    // boundary passes through gives one hit, not two. For the square (0, 0)-(2, 2)
                    // the line y = 0 hits both upright sides, while y = 2 hits nothing. It also
                    // rules out d0 equal to d1, so the next division cannot be by zero.
                    if ((d0 > 0) == (d1 > 0))
                        continue;
                    // The fraction of the segment at which it meets the line: d0 = -1 and d1 = 3
                    // give -1 / -4 = 0.25.
                    const double t = d0 / (d0 - d1);
                    const KtGePoint2d p = s.startPoint() + (s.endPoint() - s.startPoint()) * t;
                    hits.push_back((p - origin).dotProduct(dir));
                }
                // Hits arrive in segment order, but the pairing below needs them in order along
                // the line.
                std::sort(hits.begin(), hits.end());
                // Even-odd rule: hits at 0, 1, 3 and 4 give the pieces 0 to 1 and 3 to 4, leaving
                // the hole between them empty. A last hit without a partner is dropped.
                for (std::size_t h = 0; h + 1 < hits.size(); h += 2)
                    imp->appendHatchLines(origin + dir * hits[h], origin + dir * hits[h + 1]);
            }
            (void)along0;
            (void)along1;
        }
        return true;
    }

private:
    // Shared by the calls a hatch is not expected to make; a test can check that otherCalls stayed
    // 0.
    bool other() const
    {
        ++otherCalls;
        return false;
    }
};

/// A display-side world draw of one regeneration type over a recording geometry.
class PvHatchWorldDraw : public TavoGiWorldDraw
{
public:
    explicit PvHatchWorldDraw(KtGiRegenType type = kKtGiStandardDisplay) : m_type(type)
    {
        // Both are members of this draw, so the pointer stays valid for as long as the geometry
        // does.
        m_geometry.traits = &m_traits;
    }

    KtGiRegenType regenType() const override { return m_type; }

    bool regenAbort() const override { return false; }

    KtGiSubEntityTraits &subEntityTraits() const override { return m_traits; }

    KtGiGeometry *rawGeometry() const override { return &m_geometry; }

    bool isDragging() const override { return dragging; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override
    {
        return curveDeviation;
    }

    std::uint32_t numberOfIsolines() const override { return 4; }

    KtGiContext *context() override { return &m_context; }

    KtGiWorldGeometry &geometry() const override { return m_geometry; }

    TavoGiWorldGeometry &tavoGeometry() const override { return m_geometry; }

    TavoGiSubEntityTraits &tavoSubEntTraits() const override
    {
        // Throwing makes an unexpected request for these traits end the test instead of passing
        // unnoticed.
        throw std::logic_error("the hatch does not set a fill plane");
    }

    PvHatchRecordingGeometry &recorder() { return m_geometry; }

    KtGiSubEntityTraitsBase &traits() { return m_traits; }

    void setDatabase(KtDbDatabase *db) { m_context.setDatabase(db); }

    bool dragging = false;
    double curveDeviation = 0.01;

private:
    KtGiRegenType m_type;
    // Mutable because the const accessors above hand out non-const references to the geometry and
    // the traits.
    mutable PvHatchRecordingGeometry m_geometry;
    mutable KtGiSubEntityTraitsBase m_traits;
    KtGiContextBase m_context;
};

/// Internal services that hand out an evaluate-hatch world draw (none when null) and record the
/// boundary-change notices.
class PvHatchInternalServices : public PvDbTestInternalServices
{
public:
    // Hands out the pointer as set by the test, which keeps ownership of the draw.
    KtGiWorldDraw *pvGetEvaluateHatchWorldDraw(KtDbHatch *) override { return evaluator; }

    int pvHatchUpdInfo(KtDbHatchUpdEvalInfo *info) override
    {
        if (info)
            notices.push_back(*info);
        // The same answer with or without a notice, so the recording does not influence the
        // caller.
        return 0;
    }

    KtGiWorldDraw *evaluator = nullptr;
    std::vector<KtDbHatchUpdEvalInfo> notices;
};

class PvHatchHost : public PvDbTestHost
{
public:
    TavoInternalServices *tavoInternalServices() override { return &hatchInternal; }

    // Public so that a test can set the evaluator and read the notices through the installed host.
    PvHatchInternalServices hatchInternal;
};

/// Installs the host for one scope.
struct PvHatchHostScope
{
    PvHatchHost host;

    PvHatchHostScope() { (void)ktdbSetHostApplicationServices(&host); }

    // The body of a destructor runs before members are destroyed, so the host is uninstalled while
    // it still exists.
    ~PvHatchHostScope() { (void)ktdbSetHostApplicationServices(nullptr); }

    // The installed pointer refers to this object's own host member, and a copy would uninstall it
    // early.
    PvHatchHostScope(const PvHatchHostScope &) = delete;
    PvHatchHostScope &operator=(const PvHatchHostScope &) = delete;
};

/// The corners of the square (0, 0)-(side, side), counter-clockwise.
inline KtArray<KtGePoint2d> pvHatchSquare(double side)
{
    KtArray<KtGePoint2d> square;
    square.append(KtGePoint2d(0, 0));
    square.append(KtGePoint2d(side, 0));
    square.append(KtGePoint2d(side, side));
    square.append(KtGePoint2d(0, side));
    return square;
}

/// Adds to the drawing a hatch of pattern scale 0.5 over the square (0, 0)-(2, 2), left open for
/// write; the first failing step's status.
inline Tavo::ErrorStatus pvAddSquareHatch(KtDbDatabase *db, KtDbObjectId &id, KtDbHatch *&hatch)
{
    hatch = new KtDbHatch;
    Tavo::ErrorStatus es = db->addKtDbObject(id, hatch);
    if (es != Tavo::eOk) {
        // After a failed add the hatch still belongs to this function, so it is freed and the
        // caller's pointer cleared; after a successful add it must not be deleted here.
        delete hatch;
        hatch = nullptr;
        return es;
    }
    // If this step or the scale fails, the hatch is already in the drawing and open, so the caller
    // still has to close it.
    es = hatch->appendLoop(KtDbHatch::kOutermost, pvHatchSquare(2), KtArray<double>());
    return es == Tavo::eOk ? hatch->setPatternScale(0.5) : es;
}
