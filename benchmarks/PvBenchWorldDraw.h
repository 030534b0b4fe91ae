// A world draw for benchmarks that counts what it is given and draws nothing.

#pragma once

#include "KtGiContext.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiWorldDrawBase.h"

#include <cstdint>

/// A world draw for benchmarks: counts polylines and their points and takes every other call
/// without drawing anything.
class PvBenchCountingDraw : public KtGiWorldDrawBase
{
public:
    // Mutable because polyline() is const. Nothing here resets the two totals: they grow for as
    // long as the object lives, so a per-run figure needs a new object or a reset by the caller.
    mutable long long polylines = 0;
    mutable long long points = 0;
    // Mutable so that the const subEntityTraits() can hand out a writable reference. The one
    // object serves every caller, so a trait set for one entity is still there for the next.
    mutable KtGiSubEntityTraitsBase traits;
    KtGiContextBase drawContext;

    KtGiRegenType regenType() const override { return kKtGiStandardDisplay; }

    bool regenAbort() const override { return false; }

    KtGiSubEntityTraits &subEntityTraits() const override { return traits; }

    // The object is its own geometry, so calls made through this pointer reach the same counters.
    // The cast is needed because the method is const but returns a writable pointer.
    KtGiGeometry *rawGeometry() const override { return const_cast<PvBenchCountingDraw *>(this); }

    bool isDragging() const override { return false; }

    // Zero for every deviation type and point, so code that derives a segment count from it has to
    // cope with a tolerance of 0.
    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 0.0; }

    std::uint32_t numberOfIsolines() const override { return 4; }

    KtGiContext *context() override { return &drawContext; }

    void getModelToWorldTransform(KtGeMatrix3d &transform) const override
    {
        // The same default-constructed matrix in both directions, whatever was pushed, since the
        // push methods below keep nothing.
        transform = KtGeMatrix3d();
    }

    void getWorldToModelTransform(KtGeMatrix3d &transform) const override
    {
        transform = KtGeMatrix3d();
    }

    bool pushModelTransform(const KtGeVector3d &) override { return false; }

    bool pushModelTransform(const KtGeMatrix3d &) override { return false; }

    bool popModelTransform() override { return false; }

    // Circles and arcs are not broken up into polylines here, so they leave both totals unchanged.
    bool circle(const KtGePoint3d &, double, const KtGeVector3d &) const override { return false; }

    bool circle(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &) const override
    {
        return false;
    }

    bool circularArc(const KtGePoint3d &, double, const KtGeVector3d &, const KtGeVector3d &,
                     double, KtGiArcType) const override
    {
        return false;
    }

    bool circularArc(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &,
                     KtGiArcType) const override
    {
        return false;
    }

    bool polyline(std::uint32_t count, const KtGePoint3d *, const KtGeVector3d *,
                  std::int64_t) const override
    {
        // Only the count is used; the point and normal arrays are never read. Two calls with 5 and
        // 3 points leave polylines at 2 and points at 8.
        ++polylines;
        points += count;
        return false;
    }

    bool polygon(std::uint32_t, const KtGePoint3d *) const override { return false; }

    bool mesh(std::uint32_t, std::uint32_t, const KtGePoint3d *, const KtGiEdgeData *,
              const KtGiFaceData *, const KtGiVertexData *, bool) const override
    {
        return false;
    }

    bool shell(std::uint32_t, const KtGePoint3d *, std::uint32_t, const int *, const KtGiEdgeData *,
               const KtGiFaceData *, const KtGiVertexData *, const resbuf *, bool) const override
    {
        return false;
    }

    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &, double, double,
              double, const wchar_t *) const override
    {
        return false;
    }

    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &, const wchar_t *, int,
              bool, const KtGiTextStyle &) const override
    {
        return false;
    }

    bool xline(const KtGePoint3d &, const KtGePoint3d &) const override { return false; }

    bool ray(const KtGePoint3d &, const KtGePoint3d &) const override { return false; }

    // A polyline entity passed whole is not counted; only vertices sent through polyline() are.
    bool pline(const KtDbPolyline &, std::uint32_t, std::uint32_t) const override { return false; }

    // The nested drawable is not asked to draw itself, so its polylines do not enter the totals.
    bool draw(KtGiDrawable *) const override { return false; }

    bool pushClipBoundary(KtGiClipBoundary *) override { return false; }

    void popClipBoundary() override {}

    void setExtents(const KtGePoint3d *) const override {}
};
