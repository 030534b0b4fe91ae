#pragma once

// A world draw for the block tests and the block fuzz drivers (so it needs no test framework).

#include "KtGePoint3d.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiWorldDraw.h"

#include <cstdint>

/// A world draw of the given regeneration type whose geometry is a Geometry the test reads.
template <class Geometry> class PvBlockWorldDraw : public KtGiWorldDraw
{
public:
    explicit PvBlockWorldDraw(KtGiRegenType type) : m_type(type) {}

    KtGiRegenType regenType() const override { return m_type; }

    bool regenAbort() const override { return false; }

    KtGiSubEntityTraits &subEntityTraits() const override { return m_traits; }

    KtGiGeometry *rawGeometry() const override { return &m_geometry; }

    bool isDragging() const override { return false; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 0.0; }

    std::uint32_t numberOfIsolines() const override { return 4; }

    KtGiContext *context() override { return &m_context; }

    KtGiWorldGeometry &geometry() const override { return m_geometry; }

    Geometry &recorder() { return m_geometry; }

    const Geometry &recorder() const { return m_geometry; }

private:
    KtGiRegenType m_type;
    mutable Geometry m_geometry;
    mutable KtGiSubEntityTraitsBase m_traits;
    KtGiContextBase m_context;
};
