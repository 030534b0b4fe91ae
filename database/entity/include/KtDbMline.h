#pragma once

// A multiline: parallel lines drawn from one vertex list by a multiline style.

#include "KtDbEntity.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvVector.h"

struct KtMLSegment;
class KtGePlane;
class KtGiWorldDraw;

/// A multiline: one path of straight segments drawn as the parallel elements of a multiline
/// style. Every vertex keeps its segment direction, its miter and per element the parameters
/// that place the element on the miter and cut it into visible pieces; they are computed when
/// vertices are added or moved and drawing reads only them.
class PVDATABASE_EXPORT KtDbMline : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbMline)
public:
    /// Justifications: the line of the style that runs through the vertices.
    enum MlineJustification { kTop = 0, kZero = 1, kBottom = 2 };

    /// No vertices, no style, justification Zero, scale 1, normal (0, 0, 1).
    KtDbMline();
    ~KtDbMline() override;

    /// Takes the element count of the style when it opens; eOk also when it does not.
    Tavo::ErrorStatus setStyle(const KtDbObjectId &styleId);
    KtDbObjectId style() const;
    /// Stored unchecked.
    Tavo::ErrorStatus setJustification(char justification);
    char justification() const;
    /// Factor of the style's offsets; nothing is recomputed.
    Tavo::ErrorStatus setScale(double scale);
    double scale() const;
    /// eAmbiguousInput and (0, 0, 1) for a vector shorter than the tolerance.
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    KtGeVector3d normal() const;

    /// Appends a vertex and computes its axis, the miters around it and its parameters.
    Tavo::ErrorStatus appendSeg(const KtGePoint3d &point);
    /// eNotApplicable without vertices; lastPoint receives the removed vertex.
    Tavo::ErrorStatus removeLastSeg(KtGePoint3d &lastPoint);
    Tavo::ErrorStatus moveVertexAt(int index, const KtGePoint3d &point);
    /// Closing needs three vertices (eInvalidInput); opening recomputes nothing.
    Tavo::ErrorStatus setClosedMline(bool closed);
    bool closedMline() const;
    Tavo::ErrorStatus setSupressStartCaps(bool on);
    bool supressStartCaps() const;
    Tavo::ErrorStatus setSupressEndCaps(bool on);
    bool supressEndCaps() const;

    int numVertices() const;
    /// The zero point or vector for an index out of range.
    KtGePoint3d vertexAt(int index) const;
    KtGeVector3d axisAt(int index) const;
    KtGeVector3d miterAt(int index) const;
    /// One item, a pointer to vertex index's own records (not a copy); nothing for a bad index.
    Tavo::ErrorStatus getParametersAt(int index, KtArray<PvVector<KtMLSegment> *> &params) const;
    /// Appends to vertex index's records one record per item, sharing the item's lists;
    /// nothing for a bad index.
    Tavo::ErrorStatus setParametersAt(int index, const KtArray<KtMLSegment *> &params);
    /// The plane through the start point with the normal.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;

    /// The element whose line runs through point, -1 for none.
    int element(const KtGePoint3d &point) const;
    /// eNotImplementedYet; closest is not written.
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &point, KtGePoint3d &closest,
                                        bool extend = false) const;
    /// eNotImplementedYet, or eInvalidInput for a direction parallel to the plane.
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &point, const KtGeVector3d &direction,
                                        KtGePoint3d &closest, bool extend = false) const;

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    Tavo::ErrorStatus
    getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark, const KtGePoint3d &pickPoint,
                             const KtGeMatrix3d &viewXform, int &numPaths,
                             KtDbFullSubentPath *&subentPaths, int numInserts = 0,
                             KtDbObjectId *entAndInsertStack = nullptr) const override;
    Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                               KtArray<std::intptr_t> &gsMarkers) const override;
    /// Null.
    KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const override;
    /// The snap points of the exploded pieces.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    /// The vertices; eDegenerateGeometry without one.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    void list() const override;

protected:
    explicit KtDbMline(KtDbSystemInternals *internals);
};
