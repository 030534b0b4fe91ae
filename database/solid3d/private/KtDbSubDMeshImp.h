#pragma once

// Not public: the data and the work of the subdivision mesh.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDbEntityImp.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <cstdint>

class KtDbSubDMesh;
class KtGiWorldDraw;

/// The vertices, faces, edges and creases of a mesh, its level and blend-crease flag and its
/// property overrides. Every count and face index comes from a file: the face walk stops at the
/// first face whose count is not positive or runs past the list, derivation skips pairs with a
/// vertex index outside the vertex list, and drawing skips edges whose indices are outside it
/// (they stay in the data and save back unchanged).
class PVDATABASE_EXPORT KtDbSubDMeshImp : public KtDbEntityImp
{
public:
    /// The property types of an override.
    enum PropertyType : std::int32_t {
        kColor = 0,
        kMaterial = 1,
        kTransparency = 2,
        kMaterialMapper = 3
    };

    /// One overridden property; only the value its type names is kept and filed.
    struct OverrideData
    {
        std::int32_t type = kMaterialMapper;
        KtCmColor color;
        KtDbObjectId material;
        std::uint32_t transparency = 0;

        bool operator==(const OverrideData &other) const;
    };

    /// The overrides of one sub-entity.
    struct OverrideElem
    {
        std::int32_t marker = 0;
        KtArray<OverrideData> data;

        bool operator==(const OverrideElem &other) const
        {
            return marker == other.marker && data == other.data;
        }
    };

    explicit KtDbSubDMeshImp(KtDbObject *facade);
    ~KtDbSubDMeshImp() override;

    /// Level and blend crease 0, every list emptied.
    void clear();
    /// The sum of the vertex counts of the faces walked; eInvalidContext without vertices.
    Tavo::ErrorStatus numOfEdges(int &count) const;
    /// Derives the edges from the faces when there are none: the sides of every face in turn,
    /// smaller index first, each pair once in the order first met; one crease of 0 per edge.
    /// A hash set answers whether a pair is already in the list.
    void updateEdges();
    /// The number of faces the walk of the face list finds.
    int numOfFaces() const;

    std::uint32_t blendCrease() const { return m_blendCrease; }

    void setBlendCrease(std::uint32_t on) { m_blendCrease = on ? 1u : 0u; }

    std::uint8_t subDLevel() const { return m_level; }

    void setSubDLevel(std::uint8_t level) { m_level = level; }

    const KtArray<KtGePoint3d> &vertices() const { return m_vertices; }

    KtArray<KtGePoint3d> &vertices() { return m_vertices; }

    const KtArray<std::int32_t> &faceList() const { return m_faceList; }

    KtArray<std::int32_t> &faceList() { return m_faceList; }

    const KtArray<std::int32_t> &edges() const { return m_edges; }

    KtArray<std::int32_t> &edges() { return m_edges; }

    const KtArray<double> &creases() const { return m_creases; }

    KtArray<double> &creases() { return m_creases; }

    const KtArray<OverrideElem> &overrides() const { return m_overrides; }

    KtArray<OverrideElem> &overrides() { return m_overrides; }

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The wireframe for regeneration types 2, 6 and 7, nothing for others; false.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// Draws nothing; false.
    bool subWorldDrawViaShells(KtGiWorldDraw *worldDraw) const;
    /// The level-0 edges (marker 8k + 2) and vertices (8k + 3, as selection geometry); nothing
    /// for a level other than 0 without derived colours.
    bool subWorldDrawViaPolylines(KtGiWorldDraw *worldDraw) const;
    void list() const override;

private:
    /// The DXF override block after its count group; what was read stays on failure.
    Tavo::ErrorStatus dxfInOverrides(KtDbDxfFiler *filer, int count);
    Tavo::ErrorStatus dwgInItems(KtDbDwgFiler *filer);

    std::uint32_t m_blendCrease = 0;
    std::uint8_t m_level = 0;
    KtArray<KtGePoint3d> m_vertices;
    KtArray<std::int32_t> m_faceList;
    KtArray<std::int32_t> m_edges;
    KtArray<double> m_creases;
    KtArray<OverrideElem> m_overrides;
    // Not filed; no operation here fills them.
    KtArray<KtGePoint3d> m_derivedVertices;
    KtArray<KtGeVector3d> m_derivedNormals;
    KtArray<KtCmEntityColor> m_derivedColors;
};
