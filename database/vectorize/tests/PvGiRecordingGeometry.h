// A world geometry for tests that records its polyline calls and draws nothing else.
#pragma once

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiWorldGeometry.h"

#include <cstdint>
#include <optional>
#include <vector>

// Stands in for a real geometry where the code under test should emit polylines and nothing else.
// Tests set worldToModel and stopAtCall beforehand, then read polylines and otherCalls.
class PvGiRecordingGeometry : public KtGiWorldGeometry
{
public:
    struct PolylineCall
    {
        // A copy of the caller's points, so it stays valid after the caller's array is gone.
        std::vector<KtGePoint3d> points;
        // Empty when the caller passed a null normal, which keeps that case apart from any real
        // vector.
        std::optional<KtGeVector3d> normal;
        std::int64_t marker;
    };

    // Mutable because the drawing overrides are const yet must add to it; the same goes for
    // otherCalls.
    mutable std::vector<PolylineCall> polylines;
    /// polyline answers true from this call on (counted from 0); never when negative.
    int stopAtCall = -1;
    // The one stored transform. Push and pop calls are counted but leave it unchanged.
    KtGeMatrix3d worldToModel;
    /// Counts every call other than polyline, which none of the tests expects.
    mutable int otherCalls = 0;

    void getModelToWorldTransform(KtGeMatrix3d &transform) const override
    {
        // Derived on each call so the two directions cannot disagree; worldToModel must therefore
        // be invertible.
        transform = worldToModel.inverse();
    }

    void getWorldToModelTransform(KtGeMatrix3d &transform) const override
    {
        transform = worldToModel;
    }

    bool pushModelTransform(const KtGeVector3d &) override { return other(); }

    bool pushModelTransform(const KtGeMatrix3d &) override { return other(); }

    bool popModelTransform() override { return other(); }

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

    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *normal,
                  std::int64_t marker) const override
    {
        // The range end is points + count, so count must not exceed the array. A count of 0
        // records a call with no points.
        PolylineCall call{std::vector<KtGePoint3d>(points, points + count), std::nullopt, marker};
        if (normal)
            call.normal = *normal;
        polylines.push_back(call);
        // The call is stored before the test, so the one that answers true is recorded too. With
        // stopAtCall 0 the first call gives 1 > 0, true; with 2 the first two answer false and the
        // third true.
        return stopAtCall >= 0 && static_cast<int>(polylines.size()) > stopAtCall;
    }

    bool polygon(std::uint32_t, const KtGePoint3d *) const override { return other(); }

    bool mesh(std::uint32_t, std::uint32_t, const KtGePoint3d *, const KtGiEdgeData *,
              const KtGiFaceData *, const KtGiVertexData *, bool) const override
    {
        return other();
    }

    bool shell(std::uint32_t, const KtGePoint3d *, std::uint32_t, const int *, const KtGiEdgeData *,
               const KtGiFaceData *, const KtGiVertexData *, const resbuf *, bool) const override
    {
        return other();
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

    // Returns nothing, so only the count shows that it was called; setExtents works the same way.
    void popClipBoundary() override { other(); }

    void setExtents(const KtGePoint3d *) const override { other(); }

private:
    // Const so that both const and non-const overrides can share it. It returns false, the answer
    // polyline gives before stopAtCall is reached.
    bool other() const
    {
        ++otherCalls;
        return false;
    }
};
