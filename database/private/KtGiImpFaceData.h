/*
 * Hands eight attribute arrays from the code that fills them to the code that reads them, each
 * through its own field. No element count is kept, so the reader must know from elsewhere how many
 * entries an array has. A field stays null until its setter runs, and passing null to the setter
 * returns it to that state.
 */
#pragma once

// Not public: the arrays behind KtGiFaceData.

#include "KtCmEntityColor.h"
#include "KtDbObjectId.h"
#include "KtGeVector3d.h"
#include "KtGiTypes.h"

// A declaration is enough because mappers are only stored and returned by pointer here; code that
// indexes the array needs the full class.
class KtGiMapper;
#include <cstdint>

/// Keeps the caller's array pointers, never the arrays.
class KtGiImpFaceData
{
public:
    virtual ~KtGiImpFaceData() {}

    virtual void setColors(const short *values) { m_colors = values; }

    virtual void setTrueColors(const KtCmEntityColor *values) { m_trueColors = values; }

    virtual void setLayers(const KtDbObjectId *values) { m_layerIds = values; }

    virtual void setSelectionMarkers(const std::int64_t *values) { m_selectionMarkers = values; }

    virtual void setNormals(const KtGeVector3d *values) { m_normals = values; }

    virtual void setVisibility(const std::uint8_t *values) { m_visibility = values; }

    virtual void setMaterials(const KtDbObjectId *values) { m_materials = values; }

    virtual void setMappers(const KtGiMapper *values) { m_mappers = values; }

    virtual const short *colors() const { return m_colors; }

    virtual const KtCmEntityColor *trueColors() const { return m_trueColors; }

    virtual const KtDbObjectId *layerIds() const { return m_layerIds; }

    virtual const std::int64_t *selectionMarkers() const { return m_selectionMarkers; }

    virtual const KtGeVector3d *normals() const { return m_normals; }

    virtual const std::uint8_t *visibility() const { return m_visibility; }

    virtual const KtDbObjectId *materials() const { return m_materials; }

    virtual const KtGiMapper *mappers() const { return m_mappers; }

private:
    // Copying the object copies these pointers, so both objects then refer to the same arrays.
    const short *m_colors = nullptr;
    const KtCmEntityColor *m_trueColors = nullptr;
    const KtDbObjectId *m_layerIds = nullptr;
    const std::int64_t *m_selectionMarkers = nullptr;
    const KtGeVector3d *m_normals = nullptr;
    const std::uint8_t *m_visibility = nullptr;
    const KtDbObjectId *m_materials = nullptr;
    const KtGiMapper *m_mappers = nullptr;
};
