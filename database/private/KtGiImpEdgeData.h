/*
 * Carries six independent attribute arrays from a setter to the matching getter as bare pointers,
 * with no count or check in between. Null means that no array was given, so a reader tests for it
 * before indexing. Setters can run in any order, and the last call for an attribute wins.
 */
#pragma once

// Not public: the arrays behind KtGiEdgeData.

#include "KtCmEntityColor.h"
#include "KtDbObjectId.h"
#include "KtGeVector3d.h"
#include "KtGiTypes.h"

#include <cstdint>

/// Keeps the caller's array pointers, never the arrays.
class KtGiImpEdgeData
{
public:
    // Frees no array: they must stay alive until the last read through a getter.
    virtual ~KtGiImpEdgeData() {}

    // Leaves m_trueColors as it is, so both colour arrays can be set at once.
    virtual void setColors(const short *values) { m_colors = values; }

    virtual void setTrueColors(const KtCmEntityColor *values) { m_trueColors = values; }

    virtual void setLayers(const KtDbObjectId *values) { m_layerIds = values; }

    virtual void setLineTypes(const KtDbObjectId *values) { m_linetypeIds = values; }

    virtual void setSelectionMarkers(const std::int64_t *values) { m_selectionMarkers = values; }

    virtual void setVisibility(const std::uint8_t *values) { m_visibility = values; }

    virtual const short *colors() const { return m_colors; }

    virtual const KtCmEntityColor *trueColors() const { return m_trueColors; }

    virtual const KtDbObjectId *layerIds() const { return m_layerIds; }

    virtual const KtDbObjectId *linetypeIds() const { return m_linetypeIds; }

    virtual const std::int64_t *selectionMarkers() const { return m_selectionMarkers; }

    virtual const std::uint8_t *visibility() const { return m_visibility; }

private:
    const short *m_colors = nullptr;
    const KtCmEntityColor *m_trueColors = nullptr;
    const KtDbObjectId *m_layerIds = nullptr;
    const KtDbObjectId *m_linetypeIds = nullptr;
    const std::int64_t *m_selectionMarkers = nullptr;
    const std::uint8_t *m_visibility = nullptr;
};
