// Test support: a world draw that records the polygons, polylines and texts drawn through it,
// and the true colour and fill in force at each polygon.
#pragma once

#include "KtCmEntityColor.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiWorldDraw.h"
#include "PvGiRecordingGeometry.h"

#include <string>
#include <utility>
#include <vector>

// Entries stay in call order and hold copies of the points and strings, so they remain valid after
// the caller's arrays are gone.
struct LayoutTestCalls
{
    std::vector<std::vector<KtGePoint3d>> polygons;
    std::vector<std::vector<KtGePoint3d>> polylines;
    std::vector<std::pair<KtGePoint3d, std::wstring>> texts;
    /// The true colour and fill in force at each polygon.
    std::vector<std::pair<KtCmEntityColor, KtGiFillType>> polygonTraits;
};

class LayoutTestGeometry : public PvGiRecordingGeometry
{
public:
    // Must be set before anything is drawn, since the overrides write through it unchecked. Being
    // a pointer, it lets those const overrides append to the lists.
    LayoutTestCalls *calls = nullptr;
    /// The traits each polygon records its colour and fill from; none when null.
    KtGiSubEntityTraits *traits = nullptr;

    bool polygon(std::uint32_t count, const KtGePoint3d *points) const override
    {
        // Sampled at the call itself, because the traits may change before the next polygon. With
        // traits set, entry i here belongs to polygons[i].
        if (traits)
            calls->polygonTraits.emplace_back(traits->trueColor(), traits->fillType());
        calls->polygons.emplace_back(points, points + count);
        return false;
    }

    // Only the points are kept; the normal and the trailing integer are dropped.
    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *,
                  std::int64_t) const override
    {
        calls->polylines.emplace_back(points, points + count);
        return false;
    }

    bool text(const KtGePoint3d &position, const KtGeVector3d &, const KtGeVector3d &,
              const wchar_t *message, int length, bool, const KtGiTextStyle &) const override
    {
        // Takes exactly length characters, so message needs no terminating NUL, but length must be
        // a real, non-negative count.
        calls->texts.emplace_back(position, std::wstring(message, std::size_t(length)));
        return false;
    }
};

class LayoutTestDraw : public KtGiWorldDraw
{
public:
    explicit LayoutTestDraw(KtGiRegenType type, KtDbDatabase *db) : m_type(type)
    {
        // The geometry points into this very object, so a copied draw would still record into the
        // source's calls and traits.
        m_geometry.calls = &calls;
        m_geometry.traits = &traits;
        m_context.setDatabase(db);
    }

    KtGiRegenType regenType() const override { return m_type; }

    bool regenAbort() const override { return false; }

    // Hands out the same object the geometry samples, which is how a colour set here reaches
    // polygonTraits.
    KtGiSubEntityTraits &subEntityTraits() const override { return traits; }

    KtGiGeometry *rawGeometry() const override { return &m_geometry; }

    bool isDragging() const override { return false; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 0.0; }

    std::uint32_t numberOfIsolines() const override { return 4; }

    KtGiContext *context() override { return &m_context; }

    KtGiWorldGeometry &geometry() const override { return m_geometry; }

    LayoutTestCalls calls;
    // Mutable because the const subEntityTraits() returns it as a non-const reference.
    mutable KtGiSubEntityTraitsBase traits;

private:
    KtGiRegenType m_type;
    mutable LayoutTestGeometry m_geometry;
    KtGiContextBase m_context;
};
