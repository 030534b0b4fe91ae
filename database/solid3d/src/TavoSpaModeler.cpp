// The defaults of the modeler module's slots: a module overrides what it can do.

#include "TavoSpaModeler.h"

#include "KtCmEntityColor.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

TavoSpaModeler::TavoSpaModeler() = default;

TavoSpaModeler::~TavoSpaModeler() = default;

void TavoSpaModeler::deleteEntity(TavoSpaEntity *entity) {}

TavoSpaCurve *TavoSpaModeler::getEdgeCurve(const TavoSpaEdge *edge)
{
    return nullptr;
}

Tavo::ErrorStatus TavoSpaModeler::removeSubentColors(TavoSpaBody *body)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::processLegacyBody(TavoSpaBody *body)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getGripPoints(const TavoSpaBody *body,
                                                std::vector<KtGePoint3d> &points)
{
    return Tavo::eGeneralModelingFailure;
}

bool TavoSpaModeler::isSplineCurve(const TavoSpaEntity *body)
{
    return false;
}

bool TavoSpaModeler::isEllipticalCurve(const TavoSpaCurve *curve)
{
    return false;
}

bool TavoSpaModeler::isDegenerateEdge(const TavoSpaEdge *edge)
{
    return false;
}

Tavo::ErrorStatus TavoSpaModeler::getClosestPointOnEdge(const TavoSpaEdge *edge,
                                                        const KtGePoint3d &point,
                                                        KtGePoint3d &closest)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getFaceCenter(const TavoSpaFace *face, KtGePoint3d &center)
{
    return Tavo::eGeneralModelingFailure;
}

bool TavoSpaModeler::hasSubentColors(const TavoSpaBody *body)
{
    return false;
}

Tavo::ErrorStatus TavoSpaModeler::getExtents(const TavoSpaBody *body, KtGeExtents3d &extents)
{
    return Tavo::eGeneralModelingFailure;
}

void TavoSpaModeler::deleteBulletins() {}

bool TavoSpaModeler::isSolidBody(const TavoSpaBody *body)
{
    return false;
}

Tavo::ErrorStatus TavoSpaModeler::createBox(double xLength, double yLength, double zLength,
                                            TavoSpaBody *&body)
{
    body = nullptr;
    return Tavo::eGeneralModelingFailure;
}

double TavoSpaModeler::getDistanceTolerance()
{
    return 0.0;
}

Tavo::ErrorStatus TavoSpaModeler::createWedge(double xLength, double yLength, double zLength,
                                              TavoSpaBody *&body)
{
    body = nullptr;
    return Tavo::eGeneralModelingFailure;
}

bool TavoSpaModeler::isEmptyBody(const TavoSpaBody *body)
{
    return false;
}

Tavo::ErrorStatus TavoSpaModeler::applyEntityColor(const KtCmEntityColor &current,
                                                   TavoSpaBody *body,
                                                   const KtCmEntityColor &entityColor)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::saveEntitiesToFile(const TavoSpaEntityList &entities,
                                                     const wchar_t *fileName, bool text)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::saveEntitiesToFiler(const TavoSpaEntityList &entities,
                                                      KtDbDwgFiler *filer, int arg1, int arg2)
{
    return Tavo::eGeneralModelingFailure;
}

bool TavoSpaModeler::isBody(const TavoSpaEntity *entity)
{
    return false;
}

Tavo::ErrorStatus TavoSpaModeler::attachColor(TavoSpaEntity *entity, const KtCmEntityColor &color,
                                              int option)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::restoreEntitiesFromFile(TavoSpaEntityList &list,
                                                          const wchar_t *fileName, bool text)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::restoreEntitiesFromStream(TavoSpaEntityList &list,
                                                            KtDbDwgFiler *filer,
                                                            PvStreamBuf *stream, bool flag)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getEdgeEndPoints(const TavoSpaEdge *edge, KtGePoint3d &start,
                                                   KtGePoint3d &end)
{
    return Tavo::eGeneralModelingFailure;
}

bool TavoSpaModeler::isStraightEdge(const TavoSpaEdge *edge)
{
    return false;
}

Tavo::ErrorStatus TavoSpaModeler::getEdgeFaces(const TavoSpaEdge *edge, TavoSpaEntityList &faces)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getPerimeter(const TavoSpaBody *body, double &length)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::copyEntity(const TavoSpaEntity *entity, TavoSpaEntity *&copy)
{
    copy = nullptr;
    return Tavo::eGeneralModelingFailure;
}

void TavoSpaModeler::setSaveVersion(int version) {}

bool TavoSpaModeler::isValidSaveVersion(int version)
{
    return false;
}

bool TavoSpaModeler::initialize()
{
    return false;
}

void TavoSpaModeler::terminate() {}

void TavoSpaModeler::setDeleteBulletins(bool on) {}

bool TavoSpaModeler::getDeleteBulletins()
{
    return false;
}

Tavo::ErrorStatus TavoSpaModeler::getFaceEdgeList(const TavoSpaBody *body, TavoSpaEntityList &edges)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getWireEdgeList(const TavoSpaBody *body, TavoSpaEntityList &edges)
{
    return Tavo::eGeneralModelingFailure;
}

bool TavoSpaModeler::drawRenderMesh(const TavoSpaBody *body, KtGiWorldDraw *draw, double deviation,
                                    int smoothing, bool reuse, double tolerance,
                                    const KtCmEntityColor &color, TavoSpaAcisSubEntity *accessor)
{
    return false;
}

Tavo::ErrorStatus TavoSpaModeler::transformBody(TavoSpaBody *body, const KtGeMatrix3d &matrix)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::createFrustum(double height, double xRadius, double yRadius,
                                                double topXRadius, TavoSpaBody *&body)
{
    body = nullptr;
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::createTorus(double majorRadius, double minorRadius,
                                              TavoSpaBody *&body)
{
    body = nullptr;
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::createSphere(double radius, TavoSpaBody *&body)
{
    body = nullptr;
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getEdgesOfFace(const TavoSpaFace *face, TavoSpaEntityList &edges)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getMassProperties(double &scratchA, double &scratchB,
                                                    double &volume, KtGePoint3d &centroid,
                                                    double inertia[9], double principalMoments[3],
                                                    KtGeVector3d principalAxes[3],
                                                    KtGePoint3d &lower, KtGePoint3d &upper,
                                                    const TavoSpaBody *body)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::createPyramid(int sides, double height, double xRadius,
                                                double yRadius, double topRadius,
                                                TavoSpaBody *&body)
{
    body = nullptr;
    return Tavo::eGeneralModelingFailure;
}

TavoSpaLump *TavoSpaModeler::getFirstLump(const TavoSpaBody *body)
{
    return nullptr;
}

TavoSpaLump *TavoSpaModeler::getShellLump(const TavoSpaShell *shell)
{
    return nullptr;
}

TavoSpaFace *TavoSpaModeler::getFirstFace(const TavoSpaShell *shell)
{
    return nullptr;
}

TavoSpaFace *TavoSpaModeler::getNextFace(const TavoSpaFace *face)
{
    return nullptr;
}

TavoSpaShell *TavoSpaModeler::getFaceShell(const TavoSpaFace *face)
{
    return nullptr;
}

TavoSpaShell *TavoSpaModeler::getNextShell(const TavoSpaShell *shell)
{
    return nullptr;
}

TavoSpaShell *TavoSpaModeler::getFirstShell(const TavoSpaLump *lump)
{
    return nullptr;
}

TavoSpaLump *TavoSpaModeler::getNextLump(const TavoSpaLump *lump)
{
    return nullptr;
}

bool TavoSpaModeler::hasEdgeGeometry(const TavoSpaEdge *edge)
{
    return false;
}

int TavoSpaModeler::swapOption(int value)
{
    return 0;
}

bool TavoSpaModeler::getColor(const TavoSpaEntity *entity, KtCmEntityColor &color)
{
    return false;
}

int TavoSpaModeler::getFaceSilhouette(const TavoSpaFace *face, const KtGePoint3d &location,
                                      const KtGePoint3d &target, bool perspective,
                                      TavoSpaEntityList &edges)
{
    return 0;
}

bool TavoSpaModeler::keepsSilhouette(const KtGeMatrix3d &matrix)
{
    return false;
}

bool TavoSpaModeler::getFaceIsolineCounts(const TavoSpaFace *face, int count, int &uCount,
                                          int &vCount)
{
    return false;
}

int TavoSpaModeler::getFaceIsolines(const TavoSpaFace *face, int uCount, int vCount,
                                    TavoSpaEntityList &isolines)
{
    return 0;
}

bool TavoSpaModeler::isEdgeSkipped(const TavoSpaEdge *edge)
{
    return false;
}

bool TavoSpaModeler::isLinearEdge(const TavoSpaEdge *edge)
{
    return false;
}

TavoSpaCurve *TavoSpaModeler::getEllipticalEdgeCurve(const TavoSpaEdge *edge)
{
    return nullptr;
}

Tavo::ErrorStatus TavoSpaModeler::getLineEdgeData(const TavoSpaEdge *edge, KtGePoint3d &start,
                                                  KtGePoint3d &end)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getCircleEdgeData(const TavoSpaEdge *edge, KtGePoint3d &first,
                                                    KtGePoint3d &second, KtGePoint3d &third)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getArcEdgeData(const TavoSpaEdge *edge, KtGePoint3d &start,
                                                 KtGePoint3d &middle, KtGePoint3d &end)
{
    return Tavo::eGeneralModelingFailure;
}

bool TavoSpaModeler::isClosedEdge(const TavoSpaEdge *edge)
{
    return false;
}

Tavo::ErrorStatus TavoSpaModeler::getEdgeParamRange(const TavoSpaEdge *edge, double &start,
                                                    double &end)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getEdgePointCount(const TavoSpaEdge *edge, double start,
                                                    double end, double deviation, int maxPoints,
                                                    int &count)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getEdgePoints(const TavoSpaEdge *edge, double start, double end,
                                                int count, std::vector<KtGePoint3d> &points)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getControlFrame(const TavoSpaEntity *body, int index,
                                                  KtGePoint3d &point)
{
    return Tavo::eGeneralModelingFailure;
}

int TavoSpaModeler::getControlFrameCount(const TavoSpaEntity *body)
{
    return 0;
}

void TavoSpaModeler::releaseSubentTables(TavoSpaTable **group, int kind) {}

TavoSpaEntity *TavoSpaModeler::getSubentByIndex(TavoSpaTable **group, int kind, std::int64_t index)
{
    return nullptr;
}

bool TavoSpaModeler::isVertex(const TavoSpaEntity *entity)
{
    return false;
}

bool TavoSpaModeler::isEdge(const TavoSpaEntity *entity)
{
    return false;
}

bool TavoSpaModeler::isFace(const TavoSpaEntity *entity)
{
    return false;
}

std::int64_t TavoSpaModeler::findSubentIndex(TavoSpaTable **group, int kind,
                                             const TavoSpaEntity *entity)
{
    return -2;
}

Tavo::ErrorStatus TavoSpaModeler::getVertexList(const TavoSpaBody *body,
                                                TavoSpaEntityList &vertices, int option)
{
    return Tavo::eGeneralModelingFailure;
}

TavoSpaTable *TavoSpaModeler::buildSubentTable(const TavoSpaEntityList &list)
{
    return nullptr;
}

Tavo::ErrorStatus TavoSpaModeler::getEdgeList(const TavoSpaBody *body, TavoSpaEntityList &edges,
                                              int option)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getFaceList(const TavoSpaBody *body, TavoSpaEntityList &faces,
                                              int option)
{
    return Tavo::eGeneralModelingFailure;
}

bool TavoSpaModeler::getBodyTransform(const TavoSpaBody *body, KtGeMatrix3d &transform)
{
    return false;
}

Tavo::ErrorStatus TavoSpaModeler::getFaceMesh(const TavoSpaFace *face, int regenType,
                                              TavoSpaAcisSubEntity *accessor,
                                              const KtCmEntityColor &color, TavoSpaFaceMesh &mesh)
{
    return Tavo::eGeneralModelingFailure;
}

bool TavoSpaModeler::needsWireRegen(const KtGeMatrix3d &matrix)
{
    return false;
}

Tavo::ErrorStatus TavoSpaModeler::booleanOperation(TavoSpaBody *&other, TavoSpaBody *&body,
                                                   int operation)
{
    other = nullptr;
    body = nullptr;
    return Tavo::eGeneralModelingFailure;
}

bool TavoSpaModeler::isRegion(const TavoSpaBody *body)
{
    return false;
}

Tavo::ErrorStatus TavoSpaModeler::sweepRegionAlongPath(TavoSpaBody *&body, const TavoSpaBody *path,
                                                       int option, int flags, double taperAngle)
{
    body = nullptr;
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::extrudeRegion(const KtDbRegion *region, double height,
                                                double taperAngle, TavoSpaBody *&body)
{
    body = nullptr;
    return Tavo::eGeneralModelingFailure;
}

void TavoSpaModeler::adoptBody(TavoSpaBody *body) {}

Tavo::ErrorStatus TavoSpaModeler::getArea(const TavoSpaBody *body, double &area)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getAreaProperties(TavoSpaAreaProperties &properties,
                                                    const TavoSpaBody *body)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::transformAreaProperties(TavoSpaAreaProperties &properties,
                                                          const KtGePoint3d &origin,
                                                          const KtGeVector3d &xAxis,
                                                          const KtGeVector3d &yAxis)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getPlane(const TavoSpaBody *body, KtGePoint3d &point,
                                           KtGeVector3d &normal)
{
    return Tavo::eGeneralModelingFailure;
}

bool TavoSpaModeler::getFaceSidedness(const TavoSpaFace *face)
{
    return false;
}

int TavoSpaModeler::createCircleArcEdgeOrRegion(const KtGeCircArc3d &arc,
                                                const KtCmEntityColor &color, int kind,
                                                TavoSpaBody *&edge, TavoSpaBody *&region)
{
    edge = nullptr;
    region = nullptr;
    return 0;
}

int TavoSpaModeler::createEllipseEdgeOrRegion(const KtGeEllipArc3d &arc,
                                              const KtCmEntityColor &color, int kind,
                                              TavoSpaBody *&edge, TavoSpaBody *&region)
{
    edge = nullptr;
    region = nullptr;
    return 0;
}

int TavoSpaModeler::createPolylineEdgeOrRegion(int count, const KtGePoint3d *points,
                                               const KtCmEntityColor &color, int kind,
                                               TavoSpaEntityList &edges, TavoSpaEntityList &regions,
                                               bool forHide)
{
    return 0;
}

Tavo::ErrorStatus TavoSpaModeler::setFaceColor(TavoSpaEntity *subentity, int type,
                                               const KtCmEntityColor &color)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::sweep(TavoSpaBody *&profile, TavoSpaBody *path, int option,
                                        const KtGePoint3d &pointA, const KtGePoint3d &pointB,
                                        const KtGePoint3d &profilePoint, const KtGeMatrix3d &matrix,
                                        bool solid, double valueA, double valueB, double valueC)
{
    profile = nullptr;
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::loft(const TavoSpaEntityList &sections,
                                       const TavoSpaEntityList &guides, const TavoSpaBody *path,
                                       const void *loftData, int option, int flags,
                                       TavoSpaBody *&body)
{
    body = nullptr;
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::revolve(TavoSpaBody *&body, const KtGePoint3d &axisPoint,
                                          const KtGeVector3d &axisDirection, bool &badAxis,
                                          int option, double angle, double startAngle,
                                          double draftAngle, double twistAngle, int flags)
{
    body = nullptr;
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::sliceBody(TavoSpaBody *body, const KtGePoint3d &point,
                                            const KtGeVector3d &normal)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::makeBodyWireFromEntity(TavoSpaBody *&body,
                                                         const KtDbEntity *entity)
{
    body = nullptr;
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::makeModelerEntityFromEntity(TavoSpaEntity *&modelerEntity,
                                                              const KtDbEntity *entity)
{
    modelerEntity = nullptr;
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::makeEntityFromModelerEntity(KtDbEntity *&entity,
                                                              const TavoSpaEntity *modelerEntity,
                                                              const KtGeVector3d &normal, bool flag)
{
    entity = nullptr;
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::makeRegionFromEntity(KtDbRegion *&region,
                                                       const KtDbEntity *entity)
{
    region = nullptr;
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::makeRegionsFromEntities(TavoSpaDbEntityArray &regions,
                                                          const TavoSpaDbEntityArray &curves,
                                                          int flag)
{
    return Tavo::eGeneralModelingFailure;
}

bool TavoSpaModeler::isPlanarFace(const TavoSpaEntity *entity)
{
    return false;
}

Tavo::ErrorStatus TavoSpaModeler::makeBodyFromFace(const TavoSpaFace *face, TavoSpaBody *&body)
{
    body = nullptr;
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::imprint(TavoSpaBody *body, TavoSpaEntity *tool)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::cleanBody(TavoSpaBody *body)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::offsetFaces(KtDbEntity *entity, const TavoSpaEntityList &faces,
                                              double distance)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::shellBody(KtDbEntity *entity, const TavoSpaEntityList &faces,
                                            double thickness)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::taperFaces(KtDbEntity *entity, const TavoSpaEntityList &faces,
                                             const KtGePoint3d &basePoint,
                                             const KtGeVector3d &draftVector, double angle)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::removeFaces(KtDbEntity *entity, const TavoSpaEntityList &faces)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::transformFaces(KtDbEntity *entity, const TavoSpaEntityList &faces,
                                                 const KtGeMatrix3d &matrix)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::separateBody(KtDbEntity *entity,
                                               TavoSpaDbEntityArray &newEntities)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::extrudeFaces(KtDbEntity *entity, const TavoSpaEntityList &faces,
                                               double height, double taperAngle)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::extrudeFacesAlongPath(KtDbEntity *entity,
                                                        const TavoSpaEntityList &faces,
                                                        const TavoSpaBody *path)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::computeHiddenLines(
        const TavoSpaEntityList &bodies, const TavoSpaEntityList &curves,
        const std::vector<std::pair<const KtDbEntity *, const KtGeMatrix3d *>> &entities,
        const KtGePoint3d &eye, const KtGePoint3d &target, double deviation, KtGiWorldDraw *draw,
        bool flag)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus TavoSpaModeler::getEllipseData(const TavoSpaCurve *curve, KtGePoint3d &center,
                                                 KtGeVector3d &normal, KtGeVector3d &majorAxis,
                                                 double &radiusRatio, double &startParam,
                                                 double &endParam)
{
    return Tavo::eGeneralModelingFailure;
}
