/*
 * Puts three public classes, for the attributes of edges, faces and vertices, in front of
 * implementation objects that do the storing. Each constructor allocates its implementation, each
 * destructor deletes it, and nearly every method in between hands its argument or result straight
 * through. The setters take bare array pointers without a length, so the element count has to be
 * agreed elsewhere between the code that fills the arrays and the code that reads them.
 */
#include "KtGiEdgeData.h"
#include "KtGiFaceData.h"
#include "KtGiImpEdgeData.h"
#include "KtGiImpFaceData.h"
#include "KtGiImpVertexData.h"
#include "KtGiVertexData.h"

KTRX_DEFINE_CLASS(KtGiEdgeData, KtRxObject, L"AcGiEdgeData", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiFaceData, KtRxObject, L"AcGiFaceData", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiVertexData, KtRxObject, L"AcGiVertexData", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtGiEdgeData::KtGiEdgeData() : m_pImpl(new KtGiImpEdgeData) {}

// The implementation header is included above because delete needs the complete type; with a mere
// forward declaration its destructor might not run.
KtGiEdgeData::~KtGiEdgeData()
{
    delete m_pImpl;
}

// The pointer goes on unchecked and with no count, as in the other array setters. What null means,
// and how long the array has to live, is decided by KtGiImpEdgeData.
void KtGiEdgeData::setColors(const short *values)
{
    m_pImpl->setColors(values);
}

void KtGiEdgeData::setTrueColors(const KtCmEntityColor *values)
{
    m_pImpl->setTrueColors(values);
}

void KtGiEdgeData::setLayers(const KtDbObjectId *values)
{
    m_pImpl->setLayers(values);
}

void KtGiEdgeData::setLineTypes(const KtDbObjectId *values)
{
    m_pImpl->setLineTypes(values);
}

void KtGiEdgeData::setSelectionMarkers(const std::int64_t *values)
{
    m_pImpl->setSelectionMarkers(values);
}

void KtGiEdgeData::setVisibility(const std::uint8_t *values)
{
    m_pImpl->setVisibility(values);
}

// Returns whatever the implementation holds, again without a count, so the caller must know how
// many edges it covers.
const short *KtGiEdgeData::colors() const
{
    return m_pImpl->colors();
}

const KtCmEntityColor *KtGiEdgeData::trueColors() const
{
    return m_pImpl->trueColors();
}

const KtDbObjectId *KtGiEdgeData::layerIds() const
{
    return m_pImpl->layerIds();
}

const KtDbObjectId *KtGiEdgeData::linetypeIds() const
{
    return m_pImpl->linetypeIds();
}

const std::int64_t *KtGiEdgeData::selectionMarkers() const
{
    return m_pImpl->selectionMarkers();
}

const std::uint8_t *KtGiEdgeData::visibility() const
{
    return m_pImpl->visibility();
}

// Faces have their own implementation type, created here and kept until the destructor; no other
// method replaces the pointer, so the methods use it without a null test.
KtGiFaceData::KtGiFaceData() : m_pImpl(new KtGiImpFaceData) {}

KtGiFaceData::~KtGiFaceData()
{
    delete m_pImpl;
}

void KtGiFaceData::setColors(const short *values)
{
    m_pImpl->setColors(values);
}

void KtGiFaceData::setTrueColors(const KtCmEntityColor *values)
{
    m_pImpl->setTrueColors(values);
}

void KtGiFaceData::setLayers(const KtDbObjectId *values)
{
    m_pImpl->setLayers(values);
}

void KtGiFaceData::setSelectionMarkers(const std::int64_t *values)
{
    m_pImpl->setSelectionMarkers(values);
}

void KtGiFaceData::setNormals(const KtGeVector3d *values)
{
    m_pImpl->setNormals(values);
}

void KtGiFaceData::setVisibility(const std::uint8_t *values)
{
    m_pImpl->setVisibility(values);
}

void KtGiFaceData::setMaterials(const KtDbObjectId *values)
{
    m_pImpl->setMaterials(values);
}

// The argument addresses an array of mappers, unlike KtGiMaterialMap::setMapper(), which takes a
// single one by reference.
void KtGiFaceData::setMappers(const KtGiMapper *values)
{
    m_pImpl->setMappers(values);
}

const short *KtGiFaceData::colors() const
{
    return m_pImpl->colors();
}

const KtCmEntityColor *KtGiFaceData::trueColors() const
{
    return m_pImpl->trueColors();
}

const KtDbObjectId *KtGiFaceData::layerIds() const
{
    return m_pImpl->layerIds();
}

const std::int64_t *KtGiFaceData::selectionMarkers() const
{
    return m_pImpl->selectionMarkers();
}

const KtGeVector3d *KtGiFaceData::normals() const
{
    return m_pImpl->normals();
}

const std::uint8_t *KtGiFaceData::visibility() const
{
    return m_pImpl->visibility();
}

const KtDbObjectId *KtGiFaceData::materials() const
{
    return m_pImpl->materials();
}

const KtGiMapper *KtGiFaceData::mappers() const
{
    return m_pImpl->mappers();
}

// Vertices follow the same ownership pattern as edges and faces.
KtGiVertexData::KtGiVertexData() : m_pImpl(new KtGiImpVertexData) {}

KtGiVertexData::~KtGiVertexData()
{
    delete m_pImpl;
}

void KtGiVertexData::setNormals(const KtGeVector3d *values)
{
    m_pImpl->setNormals(values);
}

void KtGiVertexData::setTrueColors(const KtCmEntityColor *values)
{
    m_pImpl->setTrueColors(values);
}

const KtGeVector3d *KtGiVertexData::normals() const
{
    return m_pImpl->normals();
}

const KtCmEntityColor *KtGiVertexData::trueColors() const
{
    return m_pImpl->trueColors();
}

// A single value for the whole object, not an array with one entry per vertex like the normals and
// colours.
void KtGiVertexData::setOrientationFlag(KtGiOrientationType orientation)
{
    m_pImpl->setOrientationFlag(orientation);
}

KtGiOrientationType KtGiVertexData::orientationFlag() const
{
    return m_pImpl->orientationFlag();
}

void KtGiVertexData::setMappingCoords(MapChael channel, const KtGePoint3d *coords)
{
    (void)channel;
    (void)coords;
}

const KtGePoint3d *KtGiVertexData::mappingCoords(MapChael channel) const
{
    (void)channel;
    return nullptr;
}
