#pragma once

// A lightweight polyline that keeps its vertices itself.

#include "KtDbCurve.h"

class KtDb2dPolyline;
class KtGeCircArc2d;
class KtGeCircArc3d;
class KtGeLineSeg2d;
class KtGeLineSeg3d;
class KtGePoint2d;

/// A planar polyline that keeps its vertices, bulges, widths and vertex identifiers in arrays
/// of its own. Vertices are points of the object coordinate system of the normal, at the
/// polyline's elevation. Segment i starts at vertex i and ends at vertex i + 1, or at vertex 0
/// when i is the last vertex of a closed polyline; its parameters run from i to i + 1.
class PVDATABASE_EXPORT KtDbPolyline : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbPolyline)
public:
    /// What a vertex starts.
    enum SegType {
        kLine = 0,
        kArc = 1,
        /// The segment's two end points are equal.
        kCoincident = 2,
        /// No segment: the last vertex of an open polyline, or the only vertex.
        kPoint = 3,
        /// The index is not a vertex.
        kEmpty = 4
    };

    /// No vertex, open, elevation 0, constant width 0, thickness 0, normal (0, 0, 1).
    KtDbPolyline();
    /// The same as the default constructor: the count is not used.
    explicit KtDbPolyline(unsigned int numVerts);
    ~KtDbPolyline() override;

    // Vertices.
    unsigned int numVerts() const;
    /// eInvalidIndex when index is not a vertex.
    Tavo::ErrorStatus getPointAt(unsigned int index, KtGePoint2d &point) const;
    /// The world point; eInvalidIndex when index is not a vertex.
    Tavo::ErrorStatus getPointAt(unsigned int index, KtGePoint3d &point) const;
    /// 0 for a vertex without bulge; 0 and eInvalidIndex when index is not a vertex.
    Tavo::ErrorStatus getBulgeAt(unsigned int index, double &bulge) const;
    /// The constant width for a vertex without widths; eInvalidIndex when index is not a vertex.
    Tavo::ErrorStatus getWidthsAt(unsigned int index, double &startWidth, double &endWidth) const;
    /// Inserts a vertex before index (index equal to the count appends); eInvalidIndex past
    /// the count. Negative widths store 0.
    Tavo::ErrorStatus addVertexAt(unsigned int index, const KtGePoint2d &point, double bulge = 0.0,
                                  double startWidth = -1.0, double endWidth = -1.0);
    /// eInvalidIndex past the last vertex; eDegenerateGeometry for the only vertex or none.
    Tavo::ErrorStatus removeVertexAt(unsigned int index);
    // eInvalidInput when index is not a vertex.
    Tavo::ErrorStatus setPointAt(unsigned int index, const KtGePoint2d &point);
    Tavo::ErrorStatus setBulgeAt(unsigned int index, double bulge);
    /// Stores both widths as given, negative ones too.
    Tavo::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);

    // Segments.
    SegType segType(unsigned int index) const;
    /// eInvalidIndex when index starts no segment.
    Tavo::ErrorStatus getLineSegAt(unsigned int index, KtGeLineSeg2d &line) const;
    Tavo::ErrorStatus getLineSegAt(unsigned int index, KtGeLineSeg3d &line) const;
    /// eInvalidIndex when index starts no segment; eInvalidInput when the segment is no arc.
    Tavo::ErrorStatus getArcSegAt(unsigned int index, KtGeCircArc2d &arc) const;
    Tavo::ErrorStatus getArcSegAt(unsigned int index, KtGeCircArc3d &arc) const;
    /// Whether point (object coordinates) lies on the segment that starts at index; param is
    /// its parameter then, else 0.
    virtual bool onSegAt(unsigned int index, const KtGePoint2d &point, double &param) const;

    // Properties.
    void setClosed(bool closed);
    bool hasPlinegen() const;
    void setPlinegen(bool plinegen);
    double elevation() const;
    void setElevation(double elevation);
    double thickness() const;
    Tavo::ErrorStatus setThickness(double thickness);
    /// Stored as given, not normalized.
    KtGeVector3d normal() const;
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    /// eInvalidInput while some vertex has widths of its own.
    Tavo::ErrorStatus getConstantWidth(double &width) const;
    /// eInvalidInput for a negative width; drops every vertex's own widths.
    Tavo::ErrorStatus setConstantWidth(double width);
    bool hasWidth() const;
    bool hasBulges() const;
    /// True only while no vertex has a bulge entry, a zero one included, and no width.
    bool isOnlyLines() const;
    Tavo::ErrorStatus minimizeMemory();
    Tavo::ErrorStatus maximizeMemory();
    /// Keeps the first numVerts vertices (none without reuse), adding (0, 0) vertices up to
    /// numVerts; clears the closed and plinegen flags.
    void reset(bool reuse, unsigned int numVerts);

    // Conversion with the 2D polyline.
    /// Reads the 2D polyline entity into this polyline; with transferId the 2D polyline hands
    /// its id over, is deleted and entity becomes null.
    Tavo::ErrorStatus convertFrom(KtDbEntity *&entity, bool transferId = true);
    /// Fills polyline, or a new one when it is null; with transferId this id moves to it.
    Tavo::ErrorStatus convertTo(KtDb2dPolyline *&polyline, bool transferId = true) const;

    // The entity protocol.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// True.
    bool isPlanar() const override;
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    void getEcs(KtGeMatrix3d &ecs) const override;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    using KtDbEntity::getGripPoints;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    using KtDbEntity::getOsnapPoints;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const override;
    Tavo::ErrorStatus
    getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark, const KtGePoint3d &pickPoint,
                             const KtGeMatrix3d &viewXform, int &numPaths,
                             KtDbFullSubentPath *&subentPaths, int numInserts = 0,
                             KtDbObjectId *entAndInsertStack = nullptr) const override;
    void gripStatus(KtDb::GripStat status) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// False.
    bool castShadows() const override;
    /// False.
    bool receiveShadows() const override;

    // The curve protocol.
    bool isClosed() const override;
    /// The closed flag.
    bool isPeriodic() const override;
    /// 0.
    Tavo::ErrorStatus getStartParam(double &param) const override;
    /// eNotApplicable.
    Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const override;

protected:
    explicit KtDbPolyline(KtDbSystemInternals *internals);
};
