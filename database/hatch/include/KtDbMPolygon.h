#pragma once

// A planar region of closed bulged loops, filled through a private hatch.

#include "KtArray.h"
#include "KtDbEntity.h"
#include "KtDbHatch.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

#include <cstdint>

class KtCmColor;
class KtDb2dPolyline;
class KtDbCircle;
class KtDbPolyline;
class KtGePlane;

/// A crossing found by a loop check. It keeps nothing: every getter answers 0 or the origin and
/// every setter does nothing.
class PVDATABASE_EXPORT KtDbMPolygonCrossing
{
public:
    KtDbMPolygonCrossing();
    ~KtDbMPolygonCrossing();

    int getLoopIndex() const;
    void setLoopIndex(int index);
    int getEdgeIndex() const;
    void setEdgeIndex(int index);
    KtGePoint2d getCrossingPoint() const;
    void setCrossingPoint(const KtGePoint2d &point);
};

using KtDbMPolygonCrossingArray = KtArray<KtDbMPolygonCrossing>;

/// A node of a loop tree; no operation builds one.
class KtDbMPolygonNode;

/// Closed loops of straight and bulged segments in the plane of its normal at its elevation,
/// optionally filled with a pattern, a solid fill or a gradient. Loops, plane, pattern, gradient,
/// fill colour and offset vector live in a private hatch that is never added to a database.
/// Reading operations need the MPolygon open for read, modifying ones open for write.
class PVDATABASE_EXPORT KtDbMPolygon : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbMPolygon)
public:
    /// The class registered with an application-name callback, handed on unchanged.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    enum loopDir : int {
        kCounterClockwiseLoop = 0, ///< signed area above 0
        kClockwiseLoop = 1,        ///< signed area 0 or below
        kFlaggedLoop = 2           ///< the loop's flag is set, whatever its winding
    };

    /// Version 1, no loops, a hatch of the normal style.
    KtDbMPolygon();
    ~KtDbMPolygon() override;

    /// The private hatch; the caller must not delete it.
    virtual KtDbHatch *hatch();
    virtual double elevation() const;
    virtual Tavo::ErrorStatus setElevation(double elevation);
    virtual KtGeVector3d normal() const;
    /// Stored as given; eOk.
    virtual Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    /// The hatch's evaluation.
    virtual Tavo::ErrorStatus evaluateHatch(bool underestimateNumLines = false);
    virtual KtDbHatch::HatchPatternType patternType() const;
    virtual const wchar_t *patternName() const;
    virtual Tavo::ErrorStatus setPattern(KtDbHatch::HatchPatternType type, const wchar_t *name);
    virtual double patternAngle() const;
    virtual Tavo::ErrorStatus setPatternAngle(double angle);
    /// The same value as patternScale.
    virtual double patternSpace() const;
    virtual Tavo::ErrorStatus setPatternSpace(double space);
    virtual double patternScale() const;
    virtual Tavo::ErrorStatus setPatternScale(double scale);
    virtual bool patternDouble() const;
    virtual Tavo::ErrorStatus setPatternDouble(bool isDouble);
    /// 0 for a solid fill, else the number of the hatch's pattern lines.
    virtual int numPatternDefinitions() const;
    virtual Tavo::ErrorStatus getPatternDefinitionAt(int index, double &angle, double &baseX,
                                                     double &baseY, double &offsetX,
                                                     double &offsetY,
                                                     KtArray<double> &dashes) const;
    /// The fill colour: the hatch's colour.
    virtual KtCmColor patternColor() const;
    virtual Tavo::ErrorStatus setPatternColor(const KtCmColor &color);
    /// The hatch's area.
    virtual double getArea() const;
    /// The length of every loop that is not flagged.
    virtual double getPerimeter() const;
    /// False.
    virtual bool isBalanced() const;
    virtual KtGeVector2d getOffsetVector() const;
    /// eNotImplementedYet; loopNode is not set.
    virtual Tavo::ErrorStatus getMPolygonTree(KtDbMPolygonNode *&loopNode) const;
    virtual void deleteMPolygonTree(KtDbMPolygonNode *loopNode) const;
    /// A loop of two half circles through the circle's centre mapped into this plane.
    virtual Tavo::ErrorStatus appendLoopFromBoundary(const KtDbCircle *circle,
                                                     bool excludeCrossing = true,
                                                     double tol = 1.0e-6);
    virtual Tavo::ErrorStatus appendLoopFromBoundary(const KtDbPolyline *polyline,
                                                     bool excludeCrossing = true,
                                                     double tol = 1.0e-6);
    virtual Tavo::ErrorStatus appendLoopFromBoundary(const KtDb2dPolyline *polyline,
                                                     bool excludeCrossing = true,
                                                     double tol = 1.0e-6);
    virtual int numMPolygonLoops() const;
    /// eInvalidInput for an index out of range.
    virtual Tavo::ErrorStatus getMPolygonLoopAt(int loopIndex, KtArray<KtGePoint2d> &vertices,
                                                KtArray<double> &bulges) const;
    /// eInvalidIndex outside [0, numMPolygonLoops()]; eAmbiguousInput when the loop crosses
    /// one held and crossing is excluded; else the hatch's status.
    virtual Tavo::ErrorStatus insertMPolygonLoopAt(int loopIndex,
                                                   const KtArray<KtGePoint2d> &vertices,
                                                   const KtArray<double> &bulges,
                                                   bool excludeCrossing = true,
                                                   double tol = 1.0e-6);
    /// eAmbiguousInput when the loop crosses one held and crossing is excluded; else the
    /// hatch's status (eInvalidInput for no vertices).
    virtual Tavo::ErrorStatus appendMPolygonLoop(const KtArray<KtGePoint2d> &vertices,
                                                 const KtArray<double> &bulges,
                                                 bool excludeCrossing = true, double tol = 1.0e-6);
    /// eInvalidIndex for an index out of range.
    virtual Tavo::ErrorStatus removeMPolygonLoopAt(int loopIndex);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus balanceTree();
    virtual Tavo::ErrorStatus balanceDisplay();
    /// eInvalidInput for an index out of range.
    virtual Tavo::ErrorStatus getLoopDirection(int loopIndex, loopDir &dir) const;
    /// Flags the loop for kFlaggedLoop; otherwise clears the flag and reverses the loop when its
    /// winding differs. eInvalidInput for an index out of range.
    virtual Tavo::ErrorStatus setLoopDirection(int loopIndex, loopDir dir);
    virtual Tavo::ErrorStatus getLoopAtGsMarker(int gsMark, int &loopIndex) const;
    virtual void getChildLoops(int curLoop, KtArray<int> &selectedLoopIndexes) const;
    virtual int getParentLoop(int curLoop) const;
    virtual int getClosestLoopTo(const KtGePoint3d &worldPt) const;
    virtual int isPointInsideMPolygon(const KtGePoint3d &worldPt, KtArray<int> &loopsArray,
                                      double tol = 1.0e-6) const;
    virtual bool isPointOnLoopBoundary(const KtGePoint3d &worldPt, int loop,
                                       double tol = 1.0e-6) const;
    virtual Tavo::ErrorStatus loopCrossesItself(bool &crosses, bool findAll,
                                                KtDbMPolygonCrossingArray &crossingsArray,
                                                const KtArray<KtGePoint2d> &vertexPts,
                                                const KtArray<double> &vertexBulges,
                                                double tol = 1.0e-6) const;
    virtual bool loopCrossesItself(const KtArray<KtGePoint2d> &vertexPts,
                                   const KtArray<double> &vertexBulges, double tol = 1.0e-6) const;
    virtual Tavo::ErrorStatus loopCrossesMPolygon(bool &crosses, bool findAll,
                                                  KtDbMPolygonCrossingArray &crossingsArray,
                                                  const KtArray<KtGePoint2d> &testVertexPts,
                                                  const KtArray<double> &testVertexBulges,
                                                  double tol = 1.0e-6) const;
    virtual bool selfCrosses(const KtArray<KtGePoint2d> &vertexPts,
                             const KtArray<double> &vertexBulges, double tol = 1.0e-6) const;
    virtual bool includesTouchingLoops(double tol = 1.0e-6) const;

    // Marker operations of 32-bit markers; the entity interface's 64-bit forms stay those of
    // the entity.
    using KtDbEntity::getGsMarkersAtSubentPath;
    using KtDbEntity::getOsnapPoints;
    using KtDbEntity::getSubentPathsAtGsMarker;
    using KtDbEntity::intersectWith;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus
    getSubentPathsAtGsMarker(std::uint32_t type, int gsMark, const KtGePoint3d &pickPoint,
                             const KtGeMatrix3d &viewXform, int &numPaths,
                             KtDbFullSubentPath *&subentPaths, int numInserts = 0,
                             KtDbObjectId *entAndInsertStack = nullptr) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &subPath,
                                                       KtArray<int> &gsMarkers) const;
    /// The points where the loop outlines meet other, appended to points. eNullEntityPointer
    /// without other; nothing for a negative marker of this entity or other being this one.
    virtual Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                            KtArray<KtGePoint3d> &points, int thisGsMarker,
                                            int otherGsMarker) const;
    /// The same as the form without a plane: the plane is not used.
    virtual Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                            const KtGePlane &projPlane,
                                            KtArray<KtGePoint3d> &points, int thisGsMarker,
                                            int otherGsMarker) const;
    /// End points (mode 1): the grip points; nothing for other modes; eOk.
    virtual Tavo::ErrorStatus
    getOsnapPoints(KtDb::OsnapMode osnapMode, int gsSelectionMark, const KtGePoint3d &pickPoint,
                   const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
                   KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus createLoopsFromBoundaries(const KtArray<KtDbObjectId> &ids,
                                                        KtArray<int> &rejectedObjs,
                                                        bool excludeCrossing = true,
                                                        double tol = 1.0e-6);
    virtual Tavo::ErrorStatus createLoops(const KtArray<KtArray<KtGePoint2d>> &vertices,
                                          const KtArray<KtArray<double>> &bulges,
                                          KtArray<int> &rejectedIndexes,
                                          bool excludeCrossing = true, double tol = 1.0e-6);

    // Gradient settings, through the hatch.
    /// eNotApplicable unless the hatch is a gradient.
    Tavo::ErrorStatus setGradientAngle(double angle);
    /// Stored without a gradient check; eOk.
    Tavo::ErrorStatus setGradientShift(float shiftValue);
    /// eNotApplicable unless the hatch is a gradient.
    Tavo::ErrorStatus setGradientOneColorMode(bool oneColorMode);
    /// The hatch's colours and values; eOk.
    Tavo::ErrorStatus setGradientColors(unsigned int count, KtCmColor *colors, float *values);
    /// Stores the name only; eNotApplicable unless the hatch is a gradient.
    Tavo::ErrorStatus setGradient(KtDbHatch::GradientPatternType gradType, const wchar_t *name);

    // Entity operations.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const override;
    /// A point per loop vertex in plane coordinates, loops in order.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    using KtDbEntity::getGripPoints;
    /// eInvalidInput for no indices or a zero offset.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    using KtDbEntity::moveGripPointsAt;
    Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const override;
    Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                          const KtGeVector3d &offset) override;
    void list() const override;
    /// Moves the loop vertices; eCannotScaleNonUniformly for a matrix that is not uniformly
    /// scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// A closed lightweight polyline per loop; the fill is not exploded.
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    void saveAs(KtGiWorldDraw *worldDraw, KtDb::SaveType saveType) override;

protected:
    explicit KtDbMPolygon(KtDbSystemInternals *internals);
};

/// The id an owner is known by across an external reference: the model space of an external
/// reference's database answers the reference's block in the host drawing; every other id
/// answers itself.
PVDATABASE_EXPORT KtDbObjectId hostOwnerId(const KtDbObjectId &id);
