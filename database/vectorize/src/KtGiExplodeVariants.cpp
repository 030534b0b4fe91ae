// The explode vectorisers for R12 entities, block and dimension geometry, leaders and hatches.

#include "KtDb.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbPoint.h"
#include "KtDbPointSetPlane.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtGeEllipArc3d.h"
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve3d.h"
#include "KtGiWorldDrawImplForExplode.h"
#include "KtRxClass.h"

#include <cmath>

namespace {
/// Fewer points than minimum give way to minimum evenly spaced ones; a closed curve's sampler
/// gives one point less, and the first point closes the list.
template <class Curve>
void explodeEnsureSamples(const Curve &curve, int minimum, KtArray<KtGePoint3d> &points)
{
    if (points.length() >= minimum)
        return;
    points.setLogicalLength(0);
    curve.getSamplePoints(minimum, points);
    if (points.length() == minimum - 1 && points.length() > 0)
        points.append(KtGePoint3d(points[0]));
}
} // namespace

// ---- R12 ------------------------------------------------------------------------------------

bool KtGiWorldDrawImplForExplodeAsR12::worldDrawEntity(const KtDbEntity *entity)
{
    const_cast<KtDbEntity *>(entity)->saveAs(this, static_cast<KtDb::SaveType>(1));
    return true;
}

bool KtGiWorldDrawImplForExplodeAsR12::pline(const KtDbPolyline &polyline, std::uint32_t fromIndex,
                                             std::uint32_t segmentCount) const
{
    return KtGiBaseVectorizer::pline(polyline, fromIndex, segmentCount);
}

bool KtGiWorldDrawImplForExplodeAsR12::xline(const KtGePoint3d &first,
                                             const KtGePoint3d &second) const
{
    return ray(first, second);
}

bool KtGiWorldDrawImplForExplodeAsR12::ray(const KtGePoint3d &base, const KtGePoint3d &second) const
{
    (void)second;
    self()->addEntity(new KtDbLine(base, base), true);
    return true;
}

void KtGiWorldDrawImplForExplodeAsR12::ellipArcProc(const KtGeEllipArc3d &arc,
                                                    const KtGePoint3d *endPoints,
                                                    KtGiArcType arcType,
                                                    const KtGeVector3d *extrusion)
{
    const double d = KtGiGeometrySimplifier::deviation(kKtGiMaxDevForCurve, arc.center());
    const double sweep = (arc.endAng() - arc.startAng()) / (M_PI / 2.0) * 1.5;
    const int minimum = sweep > 2.0 ? static_cast<int>(sweep) : 2;
    KtArray<KtGePoint3d> points;
    if (d > 0.0) {
        KtArray<double> params;
        arc.getSamplePoints(arc.startAng(), arc.endAng(), d, points, params);
    }
    explodeEnsureSamples(arc, minimum, points);
    if (endPoints != nullptr && points.length() > 0) {
        points[0] = endPoints[0];
        points[points.length() - 1] = endPoints[1];
    }
    if (arc.majorRadius() > 0.0 && arc.minorRadius() > 0.0) {
        const KtGeVector3d normal = arc.normal();
        drawTypedArc(arcType, arc.center(), points, &normal, extrusion);
    } else {
        drawTypedArc(arcType, arc.center(), points, nullptr, extrusion);
    }
}

void KtGiWorldDrawImplForExplodeAsR12::nurbsProc(const KtGeNurbCurve3d &curve)
{
    const int controlPoints = curve.numControlPoints();
    if (controlPoints == 0)
        return;
    const double d =
            KtGiGeometrySimplifier::deviation(kKtGiMaxDevForCurve, curve.controlPointAt(0));
    KtArray<KtGePoint3d> points;
    if (d > 0.0) {
        KtArray<double> params;
        curve.getSamplePoints(curve.startParam(), curve.endParam(), d, points, params);
    }
    explodeEnsureSamples(curve, controlPoints - 1 > 2 ? controlPoints - 1 : 2, points);
    polylineProc(points.length(), points.asArrayPtr(), nullptr, nullptr, -1);
}

// ---- Block-reference and dimension geometry -------------------------------------------------

std::uint32_t KtGiWorldDrawImplForExplodeBlockRefGeometry::setAttributes(KtGiDrawable *drawable)
{
    if (KtDbEntity *entity = KtDbEntity::cast(drawable)) {
        m_ownerLayer = entity->layerId();
        m_ownerLinetype = entity->linetypeId();
        m_ownerLineWeight = entity->lineWeight();
        m_ownerMaterial = entity->materialId();
        m_ownerColor = entity->color();
        // An entity outside any database resolves against the drawing it is exploded in.
        KtDbDatabase *db = entity->database() ? entity->database() : getDatabase();
        if (db != nullptr) {
            m_layerZero = db->layerZero();
            m_byBlockLinetype = db->byBlockLinetype();
            m_byLayerLinetype = db->byLayerLinetype();
            m_byBlockMaterial = db->byBlockMaterial();
            m_byLayerMaterial = db->byLayerMaterial();
        }
    }
    return KtGiWorldDrawImplForExplode::setAttributes(drawable);
}

void KtGiWorldDrawImplForExplodeBlockRefGeometry::addTransformedCopy(KtDbEntity *entity)
{
    if (entity == nullptr)
        return;
    setCurrTraitsTo(entity);
    KtGiWorldDrawImplForExplode::addTransformedCopy(entity);
}

void KtGiWorldDrawImplForExplodeBlockRefGeometry::setCurrTraitsTo(KtDbEntity *entity)
{
    if (entity->layerId() == m_layerZero)
        (void)entity->setLayer(m_ownerLayer, true, false);
    KtDbObject *object = nullptr;
    KtDbLayerTableRecord *layer = nullptr;
    if (entity->layerId() != m_ownerLayer
        && ktdbOpenKtDbObject(object, m_ownerLayer, KtDb::kForRead) == Tavo::eOk) {
        layer = KtDbLayerTableRecord::cast(object);
        if (layer == nullptr) {
            (void)object->close();
            object = nullptr;
        }
    }
    if (entity->linetypeId() == m_byBlockLinetype) {
        if (m_ownerLinetype == m_byLayerLinetype && layer != nullptr)
            (void)entity->setLinetype(layer->linetypeObjectId(), true);
        else
            (void)entity->setLinetype(m_ownerLinetype, true);
    }
    if (entity->lineWeight() == static_cast<KtDb::LineWeight>(-2)) {
        if (m_ownerLineWeight == static_cast<KtDb::LineWeight>(-1) && layer != nullptr)
            (void)entity->setLineWeight(layer->lineWeight(), true);
        else
            (void)entity->setLineWeight(m_ownerLineWeight, true);
    }
    if (entity->materialId() == m_byBlockMaterial) {
        if (m_ownerMaterial == m_byLayerMaterial && layer != nullptr)
            (void)entity->setMaterial(layer->materialId(), true);
        else
            (void)entity->setMaterial(m_ownerMaterial, true);
    }
    if (entity->color().isByBlock()) {
        if (m_ownerColor.isByLayer() && layer != nullptr)
            (void)entity->setColor(layer->color(), true);
        else
            (void)entity->setColor(m_ownerColor, true);
    }
    if (object != nullptr)
        (void)object->close();
}

bool KtGiWorldDrawImplForExplodeBlockRefGeometry::draw(KtGiDrawable *drawable) const
{
    if (drawable != nullptr && drawable->isA() == KtDbAttributeDefinition::desc())
        return true;
    (void)KtGiWorldDrawImplForExplode::draw(drawable);
    return true;
}

bool KtGiWorldDrawImplForExplodeDimension::draw(KtGiDrawable *drawable) const
{
    if (drawable != nullptr && drawable->isA() == KtDbPoint::desc())
        return true;
    (void)KtGiWorldDrawImplForExplode::draw(drawable);
    return true;
}

// ---- Leaders --------------------------------------------------------------------------------

void KtGiWorldDrawImplForExplodeLeader::nurbs(const KtGeNurbCurve3d &curve)
{
    addEntity(makeSpline(curve), true);
}

KtDbSpline *KtGiWorldDrawImplForExplodeLeader::makeSpline(const KtGeNurbCurve3d &curve)
{
    auto *spline = new KtDbSpline;
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KtGeKnotVector knots(1e-9);
    KtArray<KtGePoint3d> controlPoints;
    KtArray<double> weights;
    curve.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
    // The whole knot vector, multiplicities included, as a NURBS definition needs it.
    KtArray<double> knotList;
    for (int i = 0; i < knots.length(); ++i)
        knotList.append(knots[i]);
    const double tol = KtGeContext::gTol.pointTol();
    (void)spline->setNurbsData(degree, rational, curve.isClosed(KtGeContext::gTol), periodic,
                               controlPoints, knotList, weights, tol, tol);
    return spline;
}

// ---- Hatches --------------------------------------------------------------------------------

void KtGiWorldDrawImplForExplodeHatch::shellProc(int vertexCount, const KtGePoint3d *vertices,
                                                 int faceListSize, const int *faceList,
                                                 const KtGiEdgeData *edgeData,
                                                 const KtGiFaceData *faceData,
                                                 const KtGiVertexData *vertexData)
{
    (void)edgeData;
    setVertexData(vertexCount, vertices, vertexData);
    generateShellFacets(faceListSize, faceList, faceData, 4);
}

void KtGiWorldDrawImplForExplodeHatch::facetOut(const int *face, const int *edgeIndices,
                                                const KtGeVector3d *normal)
{
    (void)edgeIndices;
    if (face == nullptr || (face[0] != 3 && face[0] != 4))
        return;
    const int n = face[0];
    const KtGePoint3d *vertices = shellVertices();
    KtGePoint3d points[4];
    for (int i = 0; i < n; ++i) {
        const int index = face[i + 1];
        if (vertices == nullptr || index < 0 || index >= shellVertexCount())
            return;
        points[i] = vertices[index];
    }
    appendWithTraits(makePolygon(n, points, normal));
}

KtDbSolid *KtGiWorldDrawImplForExplodeHatch::makePolygon(int count, const KtGePoint3d *points,
                                                         const KtGeVector3d *normal)
{
    if (normal == nullptr)
        return KtGiWorldDrawImplForExplode::makePolygon(count, points);
    if ((count != 3 && count != 4) || points == nullptr)
        return nullptr;
    auto *solid = new KtDbSolid;
    (void)solid->setNormal(*normal);
    (void)solid->setPointAt(0, points[0]);
    (void)solid->setPointAt(1, points[1]);
    (void)solid->setPointAt(3, points[2]);
    (void)solid->setPointAt(2, count == 4 ? points[3] : points[2]);
    return solid;
}
