#pragma once

// Free functions around modeler bodies: drawing cached wires and face shells, small geometric
// helpers, the tolerance tests that decide whether cached display data is still good, and thin
// converters that hand entities and curves to the solid modeler. None keeps state; without a
// modeler the converters answer eGeneralModelingFailure (or null) and the drawing functions
// draw nothing of what needs it.

#include "KtArray.h"
#include "KtCmEntityColor.h"
#include "KtGePoint3d.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"
#include "TavoSpaModeler.h"

class KtDbEntity;
class KtDbExtents;
class KtDbRegion;
class KtGeCircArc3d;
class KtGeEllipArc3d;
class KtGeVector3d;
class KtGiViewportDraw;
class KtGiWorldDraw;
class wrWire;
class wrWiresCache;

// Drawing.

/// Draws one wire: marker and true colour into the traits, then a polyline (kinds 1 and 4, at
/// least 2 points), a circle (kind 2) or an arc (kind 3) through the stored points.
PVDATABASE_EXPORT void pvSpaWorldDrawEdgeData(const wrWire &wire, KtGiWorldDraw *worldDraw);
PVDATABASE_EXPORT void pvSpaViewportDrawEdgeData(const wrWire &wire,
                                                 KtGiViewportDraw *viewportDraw);
/// Draws the wires in order, each after a regeneration-abort check; stops at the first abort.
/// Answers the last abort answer.
PVDATABASE_EXPORT bool pvSpaWorldDrawEdgeArr(const wrWiresCache &cache, KtGiWorldDraw *worldDraw);
PVDATABASE_EXPORT bool pvSpaViewportDrawEdgeArr(const PvVector<wrWire *> &wires,
                                                KtGiViewportDraw *viewportDraw);
/// Draws every face of the body as a shell in its own or the entity's colour.
PVDATABASE_EXPORT void pvSpaWorldDrawFacePgnShell(TavoSpaBody *body, TavoSpaAcisSubEntity *subents,
                                                  const KtCmEntityColor &color,
                                                  KtGiWorldDraw *worldDraw);
/// Draws the control frame of a spline body when SPLFRAME is on, in the Continuous linetype.
PVDATABASE_EXPORT void pvSpaWorldDrawAcisSplineFrm(TavoSpaBody *body, KtGiWorldDraw *worldDraw);
/// Shaded form: face shells, then the wires of the free edges. Answers the last abort answer.
PVDATABASE_EXPORT bool pvSpaWorldDrawRenderCommand(TavoSpaAcisSubEntity *subents, TavoSpaBody *body,
                                                   KtGiWorldDraw *worldDraw,
                                                   const KtCmEntityColor &color,
                                                   const wrWiresCache &wireEdges);
/// Wireframe form: face-edge and free-edge wires, the spline frame, then the isolines unless
/// the isoline count (the context's, or the entity's own for isoline type 16) is below 1.
/// Answers the last abort answer.
PVDATABASE_EXPORT bool
pvSpaWorldDrawStandard(TavoSpaAcisSubEntity *subents, TavoSpaBody *body, KtGiWorldDraw *worldDraw,
                       const KtCmEntityColor &color, const wrWiresCache &faceEdges,
                       const wrWiresCache &wireEdges, const wrWiresCache &isolines,
                       int entityIsolines, int isolineType);

// Geometry.

/// The arbitrary axis of a normal (the object coordinate system rule): Y x N when both |Nx|
/// and |Ny| are below 1/64, else Z x N, normalised. 0, or -1 when it cannot be normalised.
PVDATABASE_EXPORT int getANewAxis(KtGeVector3d &axis, const KtGeVector3d &normal);
/// Where the line meets the plane a x + b y + c z + d = 0. 0, or -1 (and the line point) when
/// the line is parallel to the plane.
PVDATABASE_EXPORT int getInterPtByLinAndPlane(KtGePoint3d &result, const KtGePoint3d &linePoint,
                                              const KtGeVector3d &lineDirection, double a, double b,
                                              double c, double d);

/// Same-signed values are equal within the relative tolerance of their mean (at least 1e-9);
/// others within 1e-9.
PVDATABASE_EXPORT bool pvSpaIsModelerEqual(double u, double v, double tolerance);
/// Each coordinate pair equal by the rule for values with tolerance 1e-9.
PVDATABASE_EXPORT bool pvSpaIsModelerEqual(const KtGeVector3d &u, const KtGeVector3d &v);
PVDATABASE_EXPORT bool pvSpaIsModelerEqual(const KtGePoint3d &u, const KtGePoint3d &v);

// Mass properties and intersection.

/// The common volume of two bodies as a new body (the caller owns it); neither input changes.
PVDATABASE_EXPORT Tavo::ErrorStatus
pvSpaGetIntersectBody(TavoSpaBody *&result, const TavoSpaBody *bodyA, const TavoSpaBody *bodyB);
/// The mass properties of an empty solid: zeros, the axes X, Y and Z, extents at the origin.
PVDATABASE_EXPORT Tavo::ErrorStatus
pvSpaGetNullMassProp(double &volume, KtGePoint3d &centroid, double momInertia[3],
                     double prodInertia[3], double prinMoments[3], KtGeVector3d prinAxes[3],
                     double radiiGyration[3], KtDbExtents &extents);

// Converters.

/// The modeler's edge (kind 0), edge and region (kind 2) or region of a circular arc. The
/// answer is the modeler's: the number of bodies made; eGeneralModelingFailure without it. The
/// caller owns what was made and frees it with pvSpaDeleteModelerEntity.
PVDATABASE_EXPORT int pvAcisCreateAcisCircleArcEdgeOrRegion(const KtGeCircArc3d &arc,
                                                            const KtCmEntityColor &color,
                                                            short kind, TavoSpaBody *&edge,
                                                            TavoSpaBody *&region);
PVDATABASE_EXPORT int pvAcisCreateAcisEllipseEdgeOrRegion(const KtGeEllipArc3d &arc,
                                                          const KtCmEntityColor &color, short kind,
                                                          TavoSpaBody *&edge, TavoSpaBody *&region);
/// Edges (kind 0) or regions (kind 1) of a chain of points, appended to the lists.
PVDATABASE_EXPORT int pvAcisCreateAcisPolylineEdgeOrRegion(int count, const KtGePoint3d *points,
                                                           const KtCmEntityColor &color, short kind,
                                                           TavoSpaEntityList &edges,
                                                           TavoSpaEntityList &regions, bool flag);
/// Frees a modeler entity made by a converter; nothing for null or without the modeler.
PVDATABASE_EXPORT void pvSpaDeleteModelerEntity(TavoSpaEntity *entity);
/// The points of an edge or region boundary made by the edge-or-region converters, as the
/// modeler gives them (the stand-in keeps them); false when there are none.
PVDATABASE_EXPORT bool pvSpaGetModelerEntityPoints(const TavoSpaEntity *entity,
                                                   KtArray<KtGePoint3d> &points,
                                                   KtCmEntityColor &color);

PVDATABASE_EXPORT Tavo::ErrorStatus pvSpaMakeBodyWireByEntity(TavoSpaBody *&body,
                                                              const KtDbEntity *entity);
PVDATABASE_EXPORT Tavo::ErrorStatus pvSpaMakeAcisEntByEntity(TavoSpaEntity *&modelerEntity,
                                                             const KtDbEntity *entity);
PVDATABASE_EXPORT Tavo::ErrorStatus pvSpaMakeRegionByEntity(KtDbRegion *&region,
                                                            const KtDbEntity *entity);
/// A new database entity of the modeler entity (the caller owns it), or null.
PVDATABASE_EXPORT KtDbEntity *pvSpaMakeEntityByAcisEnt(const TavoSpaEntity *modelerEntity,
                                                       const KtGeVector3d &normal, bool flag);
/// Regions of the curves appended to regions (the caller owns them).
PVDATABASE_EXPORT Tavo::ErrorStatus
pvSpaMakeRegionsByEnts(TavoSpaDbEntityArray &regions, const TavoSpaDbEntityArray &curves, int flag);
