#pragma once

// Not public: the data and the work of the hatch, shared with the MPolygon.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtCmEntityColor.h"
#include "KtDbEntityImp.h"
#include "KtDbHatch.h"
#include "KtDbObjectId.h"
#include "KtGeLineSeg2d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtHatchPatternLine.h"
#include "KtString.h"
#include "PvVector.h"

#include <cstdint>
#include <string>
#include <vector>

struct resbuf;

class KtDbBlockReference;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtGeCurve2d;
class KtGePlane;
class KtGeMatrix2d;
class KtGeMatrix3d;
class KtGiCommonDraw;
class KtGiViewportDraw;
class KtGiWorldDraw;
class KtGiGeometry;
class KtDbAnnotScaleObjectContextData;
class KtDbHatchScaleContextData;
class KtGePolyline2dWithBulge;

/// The solid-fill shell that evaluation makes; owned by the hatch. Vertices lie in the hatch
/// plane (z = 0); the face list is in the shell form, a count and that many vertex indices per
/// face.
struct KtDbHatchShellCache
{
    KtArray<KtGePoint3d> vertices{0, 8};
    KtArray<int> faceList{0, 8};
    KtArray<std::uint8_t> edgeVisibility{0, 8};
    KtArray<KtCmEntityColor> vertexColors{0, 8};
};

/// One end of one segment of the per-loop tessellation: the segment's start point when end is
/// non-zero, its end point otherwise.
struct SegDescript
{
    int loop = 0;
    int segment = 0;
    int end = 0;
};

/// Orders segment ends by x, then by y, each compared within the tolerance.
struct PVDATABASE_EXPORT LineSegComparer
{
    const PvVector<PvVector<KtGeLineSeg2d>> *segments = nullptr;
    double tolerance = 0.0;

    bool operator()(const SegDescript &a, const SegDescript &b) const;
};

/// Loops, pattern, gradient and the caches of one hatch. Every 2D point lies in the plane of
/// the normal at the elevation.
class PVDATABASE_EXPORT KtDbHatchImp : public KtDbEntityImp
{
public:
    /// Bit 512 of a loop filed without the hatch record chooses the polyline form.
    static constexpr int kLoopPolylineInContext = 512;

    /// One boundary loop: either an edge list or a bulged polyline (loop type bit 2), and the
    /// objects it was built from while the hatch is associative. Copies are deep.
    class PVDATABASE_EXPORT Loop
    {
    public:
        Loop();
        Loop(const Loop &other);
        Loop &operator=(const Loop &other);
        virtual ~Loop();

        bool isPolyline() const { return (loopType & KtDbHatch::kPolyline) != 0; }

        /// Deletes the edges or the polyline; the boundary is then none.
        void clearBoundary();
        /// Takes edges in place of the boundary (an empty list when null).
        void setEdges(KtArray<KtGeCurve2d *> *newEdges);
        void setPolyline(KtGePolyline2dWithBulge *newPolyline);

        /// The record's loop framing; fromHatch false is the per-scale data form. The filer's
        /// status.
        Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer, bool fromHatch) const;
        Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer, bool fromHatch);

        /// Maps the loop by m. Unless keepPolylines is set, a bulged polyline that m would not
        /// keep circular becomes edges first; circular arcs become elliptical ones under such
        /// an m.
        void transformBy(const KtGeMatrix2d &m, bool keepPolylines);

        // Boundaries from entities.
        /// Builds the loop from the boundary entities of ids in the hatch plane: closed pieces
        /// directly, open ones chained into one closed run; an associative hatch (hatchId not
        /// null) becomes a persistent reactor of each. eOk, eInvalidInput when nothing usable
        /// results, or the status a conversion raised; every entity opened is closed again.
        Tavo::ErrorStatus setFromIds(const KtArray<KtDbObjectId> &ids, const KtGePlane &plane,
                                     int newLoopType, bool associative, KtDbObjectId hatchId,
                                     bool solidFill);

        KtArray<KtDbSoftPointerId> sourceIds{0, 8};
        std::int32_t loopType = 0;
        /// Bit 2 clear: the edges (may be null); set: the polyline (may be null).
        KtArray<KtGeCurve2d *> *edges = nullptr;
        KtGePolyline2dWithBulge *polyline = nullptr;
        bool flagged = false;
    };

    explicit KtDbHatchImp(KtDbObject *facade);
    ~KtDbHatchImp() override;

    // Plane.
    double elevation() const;
    Tavo::ErrorStatus setElevation(double elevation);
    KtGeVector3d normal() const;
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;

    // Loops.
    int numLoops() const;
    int loopTypeAt(int index) const;
    Tavo::ErrorStatus getLoopAt(int index, int &loopType, KtArray<void *> &edgePtrs,
                                KtArray<int> &edgeTypes) const;
    Tavo::ErrorStatus getLoopAt(int index, int &loopType, KtArray<KtGePoint2d> &vertices,
                                KtArray<double> &bulges) const;
    Tavo::ErrorStatus appendLoop(int loopType, const KtArray<void *> &edgePtrs,
                                 const KtArray<int> &edgeTypes);
    Tavo::ErrorStatus appendLoop(int loopType, const KtArray<KtGePoint2d> &vertices,
                                 const KtArray<double> &bulges);
    Tavo::ErrorStatus appendLoop(int loopType, const KtArray<KtDbObjectId> &dbObjIds);
    Tavo::ErrorStatus insertLoopAt(int index, int loopType, const KtArray<void *> &edgePtrs,
                                   const KtArray<int> &edgeTypes);
    Tavo::ErrorStatus insertLoopAt(int index, int loopType, const KtArray<KtGePoint2d> &vertices,
                                   const KtArray<double> &bulges);
    Tavo::ErrorStatus insertLoopAt(int index, int loopType, const KtArray<KtDbObjectId> &dbObjIds);
    Tavo::ErrorStatus removeLoopAt(int index);
    // Boundaries from entities.
    /// Fills loop from the boundary entities of ids in this hatch's plane (Loop::setFromIds).
    Tavo::ErrorStatus buildLoopFromIds(Loop &loop, int loopType,
                                       const KtArray<KtDbObjectId> &dbObjIds) const;

    const PvVector<Loop> &loops() const { return m_loops; }

    // Associativity.
    bool associative() const;
    Tavo::ErrorStatus setAssociative(bool isAssociative);
    Tavo::ErrorStatus getAssocObjIdsAt(int index, KtArray<KtDbObjectId> &dbObjIds) const;
    Tavo::ErrorStatus getAssocObjIds(KtArray<KtDbObjectId> &dbObjIds) const;
    Tavo::ErrorStatus removeAssocObjIds();

    // Object type and gradient.
    KtDbHatch::HatchObjectType hatchObjectType() const;
    Tavo::ErrorStatus setHatchObjectType(KtDbHatch::HatchObjectType type);
    virtual bool isGradient() const;
    virtual bool isHatch() const;
    KtDbHatch::GradientPatternType gradientType() const;
    const wchar_t *gradientName() const;
    Tavo::ErrorStatus setGradient(KtDbHatch::GradientPatternType type, const wchar_t *name);
    double gradientAngle() const;
    Tavo::ErrorStatus setGradientAngle(double angle);
    Tavo::ErrorStatus getGradientColors(unsigned int &count, KtCmColor *&colors,
                                        float *&values) const;
    Tavo::ErrorStatus setGradientColors(unsigned int count, KtCmColor *colors, float *values);
    bool getGradientOneColorMode() const;
    Tavo::ErrorStatus setGradientOneColorMode(bool oneColorMode);
    float getShadeTintValue() const;
    Tavo::ErrorStatus setShadeTintValue(float value);
    Tavo::ErrorStatus setShadeTintValueAndColor2(float value);
    float gradientShift() const;
    Tavo::ErrorStatus setGradientShift(float shift);
    Tavo::ErrorStatus evaluateGradientColorAt(float value, KtCmColor &color) const;

    // Pattern.
    KtDbHatch::HatchPatternType patternType() const;
    const wchar_t *patternName() const;
    Tavo::ErrorStatus setPattern(KtDbHatch::HatchPatternType type, const wchar_t *name);
    double patternAngle() const;
    Tavo::ErrorStatus setPatternAngle(double angle);
    double patternSpace() const;
    Tavo::ErrorStatus setPatternSpace(double space);
    double patternScale() const;
    Tavo::ErrorStatus setPatternScale(double scale);
    bool patternDouble() const;
    Tavo::ErrorStatus setPatternDouble(bool isDouble);
    int numPatternDefinitions() const;
    Tavo::ErrorStatus getPatternDefinitionAt(int index, double &angle, double &baseX, double &baseY,
                                             double &offsetX, double &offsetY,
                                             KtArray<double> &dashes) const;
    KtDbHatch::HatchStyle hatchStyle() const;
    Tavo::ErrorStatus setHatchStyle(KtDbHatch::HatchStyle style);
    bool isSolidFill() const;

    /// The placed pattern lines, built when there are none (the pattern manager for
    /// predefined and custom names, the spacing and double flag for user-defined ones).
    const PvVector<KtHatchPatternLine> &getHatchPattern() const;

    /// The placed pattern lines as held.
    const PvVector<KtHatchPatternLine> &hatchPattern() const { return m_patternLines; }

    /// The placed pattern lines for the hatch Parts that set them directly; emptied, they are
    /// built again on the next getHatchPattern.
    PvVector<KtHatchPatternLine> &patternLines() { return m_patternLines; }

    /// x and y of the first 1010 group of the "ACAD" extended data; (0, 0) without one.
    KtGePoint2d originPoint() const;

    /// Empties the evaluated segments, drops the shell cache and clears the evaluated flag.
    static void clearStrokeCache(KtDbHatchImp *hatch);

    // Evaluation and the line cache.
    /// Rebuilds the evaluated segments through the graphics system's hatch evaluator and, for a
    /// solid fill, the shell cache; the flag is not used. eOk.
    Tavo::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
    /// 0 for a solid fill, else the number of evaluated segments; never evaluates.
    int numHatchLines() const;
    /// eNotApplicable for a gradient, eInvalidInput for an index out of range.
    Tavo::ErrorStatus getHatchLineDataAt(int index, KtGePoint2d &start, KtGePoint2d &end) const;
    /// The same segment in world coordinates.
    Tavo::ErrorStatus getHatchLineDataAt(int index, KtGePoint3d &start, KtGePoint3d &end) const;
    /// eNotApplicable for a gradient.
    Tavo::ErrorStatus getHatchLinesData(KtArray<KtGePoint2d> &starts,
                                        KtArray<KtGePoint2d> &ends) const;

    /// Always false; setting has no effect and answers false.
    bool lineGenerationEnabled() const { return false; }

    bool setLineGenerationEnabled(bool) { return false; }

    /// No effect.
    void removeHatchLines() {}

    /// The boundary as one list of straight segments, with the included loop each came from and
    /// the type bits of each included loop. eOk.
    Tavo::ErrorStatus fillSegmentLoopLtArrays(PvVector<KtGeLineSeg2d> &segments,
                                              KtArray<int> &segmentLoops,
                                              KtArray<int> &loopTypes) const;
    /// Every loop as its own list of segments, sampled at deviation 0; the number of segments.
    int fillSegmentLoopLtArrays(PvVector<PvVector<KtGeLineSeg2d>> &loopSegments) const;
    /// Replaces the "ACAD" extended data by the point; needs write access. eOk.
    Tavo::ErrorStatus setOriginPoint(const KtGePoint2d &point);

    double curveDeviation() const { return m_curveDeviation; }

    void setCurveDeviation(double deviation) { m_curveDeviation = deviation; }

    // Drawing.
    /// True when done drawing; false asks for viewportDraw (annotative hatches).
    bool worldDraw(KtGiWorldDraw *worldDraw);
    /// An annotative hatch draws with the viewport's annotation context.
    void viewportDraw(KtGiViewportDraw *viewportDraw);
    /// The drawing this library does itself: fill shell or pattern segments. False when an
    /// annotation context was asked for and none was found.
    bool draw(KtGiCommonDraw *draw, KtGiGeometry &geometry, KtDbHatch *hatch,
              bool useAnnotationContext);

    /// No density limit on this side: false.
    bool hatchTooDense(KtGiCommonDraw *, KtGiGeometry &) const { return false; }

    /// The "HATCHBACKGROUNDCOLOR" colour; method none without one.
    KtCmColor backgroundColor() const;
    KtGeMatrix3d ecs2Wcs() const;
    /// planeToWorld(normal) * translation(0, 0, elevation).
    KtGeMatrix3d modelTransform() const;

    // Geometry.
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    /// The outermost loops less the others; eOk.
    Tavo::ErrorStatus getArea(double &area) const;

    /// No region is built: null.
    void *getRegionArea() const { return nullptr; }

    /// The centre of the geometric extents.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    /// The snap points of the evaluated segment of marker - 1, as for a line.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t marker,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;

    // The loops as the graphics system's hatch engines read them; indices must be valid.
    int getFlagOfLoop(int loop) const { return m_loops[loop].loopType; }

    bool isPolylineOfLoop(int loop) const { return m_loops[loop].isPolyline(); }

    int getEdgeCountOfLoop(int loop) const;
    int getEdgeTypeOfLoop(int loop, int edge) const;
    const KtGePolyline2dWithBulge *getEdgePlineOfLoop(int loop) const;
    KtGePolyline2dWithBulge *getEdgePlineOfLoop(int loop);
    const KtGeCurve2d *getEdgeOfLoop(int loop, int edge) const;
    KtGeCurve2d *getEdgeOfLoop(int loop, int edge);
    /// A boundary object changed: the application hears of it, outside loading and undo.
    void modifiedGraphics(const KtDbEntity *changed);

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Reads one loop at its 92 group; throws PvErrorStatus(eInvalidDxfCode) for an edge
    /// code outside 0..4.
    Tavo::ErrorStatus dxfInBoundary(KtDbDxfFiler *filer);
    /// The 450 to 470 groups of a solid fill from version 24 on, when there is a colour or
    /// force is set.
    Tavo::ErrorStatus dxfOutGradient(KtDbDxfFiler *filer, bool force) const;

    /// Pattern lines in DWG form; the reader bounds the counts by the data left.
    static Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler &filer,
                                          const PvVector<KtHatchPatternLine> &lines);
    static Tavo::ErrorStatus dwgInFields(KtDbDwgFiler &filer, PvVector<KtHatchPatternLine> &lines);
    /// Pattern lines in DXF form from the 78 group on.
    static Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler &filer,
                                          const PvVector<KtHatchPatternLine> &lines);
    /// The lines after a 78 group of value count; refuses a negative count and stops at the
    /// end of the object.
    static Tavo::ErrorStatus dxfInFields(KtDbDxfFiler &filer, short count,
                                         PvVector<KtHatchPatternLine> &lines);

    // Access for the hatch Parts that fill these fields directly.
    KtArray<KtGePoint2d> &seedPoints() { return m_seedPoints; }

    const KtArray<KtGePoint2d> &seedPoints() const { return m_seedPoints; }

    double pixelSize() const { return m_pixelSize; }

    void setPixelSize(double size) { m_pixelSize = size; }

    const KtArray<KtGePoint2d> &lineStartPoints() const { return m_lineStarts; }

    const KtArray<KtGePoint2d> &lineEndPoints() const { return m_lineEnds; }

    bool isEvaluated() const { return m_evaluated; }

    void setEvaluated(bool evaluated) { m_evaluated = evaluated; }

    KtDbHatchShellCache *shellCache() const { return m_shellCache; }

    void setShellCache(KtDbHatchShellCache *cache);

    const KtGeVector2d &offsetVector() const { return m_offsetVector; }

    void setOffsetVector(const KtGeVector2d &offset) { m_offsetVector = offset; }

    /// Appends one evaluated segment.
    void appendHatchLines(const KtGePoint2d &start, const KtGePoint2d &end);

    /// Appends a loop as given, taking its boundary.
    void appendLoopRecord(const Loop &loop) { m_loops.push_back(loop); }

    /// The sample points of a loop (the tolerance is not used).
    static void getLoopPts(const Loop &loop, KtArray<KtGePoint2d> &points, double tolerance);

    // Older file versions, audit, explode, listing and intersections.
    /// Packs what a file of version lacks: the gradient into an xrecord up to version code 24,
    /// and up to code 20 a block reference of the exploded hatch with the hatch in its "ACAD"
    /// extended data, which holds the hatch's place for the file. The drawing gets everything
    /// back after the save. eOk.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// The hatch's own part of decomposeForSave.
    Tavo::ErrorStatus decomposeForSaveHatchDataOnly(KtDb::KtDbDwgVersion version,
                                                    KtDbObject *&replaceObj,
                                                    KtDbObjectId &replaceId, bool &exchangeXData);
    /// Takes the gradient back from its xrecord and, for a solid fill of version code 23 or
    /// lower, marks duplicated loops. eOk.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// Rebuilds the hatch from the "ACAD" extended data of the block reference that stood for
    /// it; false (the hatch then means nothing) for any missing or mistyped item.
    bool prepareFromBlockRef(const resbuf *xdata, const KtDbBlockReference *blockReference);
    /// The extended data the standing-in block reference carries.
    resbuf *buildBlockRefXData(bool linkSources);
    /// Marks with type bit 256 every loop that traces the boundary of an earlier one.
    void markDuplicateLoops();

    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    void list() const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    Tavo::ErrorStatus intersectWithGuts(const KtDbEntity *other, KtDb::Intersect intType,
                                        const KtGePlane *projPlane, KtArray<KtGePoint3d> &points,
                                        std::intptr_t thisGsMarker,
                                        std::intptr_t otherGsMarker) const;
    Tavo::ErrorStatus appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                    KtDbIdMapping &idMap) override;
    /// Sets the source ids of a loop from the entities that open, making the hatch their
    /// persistent reactor; nothing for a bad index.
    void setAssocObjIdsAt(int loopIndex, const KtArray<KtDbObjectId> &ids);
    /// Replaces the seed points with a copy of points.
    void setSeedPoints(const KtArray<KtGePoint2d> &points);

    /// The loops, sharing their storage until either side changes.
    PvVector<Loop> getLoopsList() const { return m_loops; }

    /// The loops for the flat functions that change them in place.
    PvVector<Loop> &loopsForEdit() { return m_loops; }

    /// The pattern lines for the flat functions that change them in place.
    PvVector<KtHatchPatternLine> &patternLinesForEdit() { return m_patternLines; }

    /// The evaluated segment index in plane coordinates mapped to the world; eInvalidInput for
    /// an index outside the segments.
    Tavo::ErrorStatus worldHatchLineAt(int index, KtGePoint3d &start, KtGePoint3d &end) const;

    // Per-scale data of an annotative hatch.
    /// The record of the current annotation scale (or the default record), null when the hatch
    /// keeps none.
    KtDbHatchScaleContextData *currentHatchContextData() const;
    /// Evaluates the hatch's own cache and hands data (when given) the new segments, which
    /// replace what it held. A pattern record of another scale is evaluated with its own
    /// pattern lines instead, leaving the hatch's pattern lines and cache as they were. eOk.
    Tavo::ErrorStatus evaluateHatchInto(KtDbHatchScaleContextData *data);

private:
    /// The evaluation of the hatch's own cache.
    Tavo::ErrorStatus evaluateOwnLines();

    // The MPolygon files the fields of its private hatch itself.
    friend class KtDbImpMPolygon;

    /// Empties the pattern lines, builds them again and answers eOk when there are some.
    Tavo::ErrorStatus rebuildPatternLines();

    /// True when the hatch's own id is known and it takes part in associativity.
    KtDbObjectId hatchId() const { return objectId(); }

    KtGeVector3d m_normal{0.0, 0.0, 1.0};
    double m_elevation = 0.0;
    KtString m_patternName;
    PvVector<Loop> m_loops;
    double m_patternAngle = 0.0;
    double m_patternScale = 1.0;
    bool m_associative = true;
    bool m_solidFill = false;
    std::uint8_t m_gradientFlag = KtDbHatch::kHatchObject;
    bool m_patternDouble = false;
    double m_pixelSize = 0.0;
    KtArray<KtGePoint2d> m_seedPoints;
    std::int32_t m_hatchStyle = KtDbHatch::kNormal;
    std::int32_t m_patternType = KtDbHatch::kUserDefined;
    KtArray<KtGePoint2d> m_lineStarts;
    KtArray<KtGePoint2d> m_lineEnds;
    KtDbHatchShellCache *m_shellCache = nullptr;
    double m_curveDeviation = 0.0;
    bool m_evaluated = false;
    bool m_oneColorMode = true;
    double m_gradientShift = 0.0;
    double m_shadeTint = 0.0;
    KtString m_gradientName;
    KtArray<KtCmColor> m_gradientColors;
    KtArray<float> m_gradientValues;
    KtGeVector2d m_offsetVector;
    /// The segments of the boundary tessellation, by included loop, for a solid fill's shell.
    void buildShellCache(const PvVector<KtGeLineSeg2d> &segments, const KtArray<int> &segmentLoops);
    /// A cache rebuilt on demand, hence mutable.
    mutable PvVector<KtHatchPatternLine> m_patternLines;
    // What a save to an older version lent the file, taken back afterwards.
    bool m_xDictionaryBeforeSave = false;
};

/// Places pattern lines: each angle grows by angle, each offset is turned by its line's new
/// angle and scaled, each base point is scaled, rotated and moved by base, each dash scaled.
/// The number of lines.
PVDATABASE_EXPORT int applyScaleAndRotation(PvVector<KtHatchPatternLine> &lines,
                                            const KtGePoint2d &base, double scale, double angle);

/// Empties the hatch's evaluated segments, drops its shell cache and clears its evaluated flag.
PVDATABASE_EXPORT void clearStrokeCache(KtDbHatchImp *hatch);

/// The signed area of the closed polyline through points with bulges; counter-clockwise
/// outlines are positive, fewer than two points give 0.
PVDATABASE_EXPORT double ktgePolylineArea(const KtArray<KtGePoint2d> &points,
                                          const KtArray<double> &bulges);

/// The viewport table record named "*Active" (any case), skipping erased ones; the null id
/// when there is none or the table cannot be walked.
class KtDbViewportTable;
PVDATABASE_EXPORT KtDbObjectId getActiveViewportId(KtDbViewportTable *table);

// Older file versions: the flat helpers of the hatch's round trip.
/// Reads one colour entry of the gradient record.
PVDATABASE_EXPORT Tavo::ErrorStatus readGradientColor(KtDbDwgFiler *filer, KtCmColor &color);
/// When rb has code, its text goes to text and the answer is true.
PVDATABASE_EXPORT bool getRbString(const resbuf *rb, int code, KtString &text);
/// The gradient record of hatch as the xrecord holds it: one chunk, or two when the name
/// makes it 128 bytes or more.
PVDATABASE_EXPORT void buildGradientRoundTripChunks(const KtDbHatchImp &hatch,
                                                    std::vector<std::string> &chunks);

// Flat functions of the hatch for other modules.
class KtDbHatch;
PVDATABASE_EXPORT void setHatchAssocObjIdsAt(KtDbHatch *hatch, int loopIndex,
                                             const KtArray<KtDbObjectId> &ids);
/// Nothing for a loop index outside the loops.
PVDATABASE_EXPORT void getHatchSouceEntsOfLoop(KtDbHatch *hatch, int loopIndex,
                                               KtArray<KtDbSoftPointerId> &ids);
PVDATABASE_EXPORT void set_hatchpatline(KtDbHatch *hatch, int lineIndex, double angle, double baseX,
                                        double baseY, double offsetX, double offsetY,
                                        int dashCount);
PVDATABASE_EXPORT void set_hatchpatlinedash(KtDbHatch *hatch, int lineIndex, int dashIndex,
                                            double dash);
PVDATABASE_EXPORT const KtArray<KtGePoint2d> *getHatchSeedPoints(KtDbHatch *hatch);
PVDATABASE_EXPORT void setHatchSeedPoints(KtDbHatch *hatch, const KtArray<KtGePoint2d> &points);

// ---- Boundaries from entities ----------------------------------------------------------------

class KtDbEntity;
class KtGeCurve3d;

/// Appends the 3D boundary curves of entity to curves (owned by the caller); true when the
/// entity kind is accepted as a boundary.
PVDATABASE_EXPORT bool appendEntToOrCurves(KtArray<KtGeCurve3d *> &curves,
                                           const KtDbEntity *entity);

/// The 2D curves of entity in the coordinate system of plane, one per boundary piece (null
/// where a piece has no 2D form); empty when the entity is not accepted. The caller owns them.
PVDATABASE_EXPORT KtArray<KtGeCurve2d *> ktdbCreateEdgesFromEntity(const KtDbEntity *entity,
                                                                   const KtGePlane &plane);

/// Chaining of loose boundary curves into connected runs.
namespace HATCHHELPER {

struct PVDATABASE_EXPORT EdgeNode
{
    KtDbObjectId id;
    void *data = nullptr;
    KtArray<KtGeCurve2d *> curves{0, 8};
    bool flag = false;
};

struct PVDATABASE_EXPORT _EdgesNode
{
    KtGeCurve2d *first = nullptr;
    KtGeCurve2d *second = nullptr;
    KtArray<KtGePoint2d> points{0, 4};
};

PVDATABASE_EXPORT bool BatchFind(const EdgeNode &seed, std::vector<EdgeNode> &chains);
PVDATABASE_EXPORT bool sortEdges(const std::vector<_EdgesNode> &pairs,
                                 std::vector<EdgeNode> &chains);
PVDATABASE_EXPORT void addEdges(const KtArray<KtGeCurve2d *> &group, std::vector<EdgeNode> &chains);
PVDATABASE_EXPORT bool isExit(const KtGeCurve2d *curve, const std::vector<EdgeNode> &chains,
                              int &index);
PVDATABASE_EXPORT bool isExit(const KtGeCurve2d *curve, const KtArray<KtGeCurve2d *> &curves,
                              int &index);
PVDATABASE_EXPORT bool isExit(const KtGeCurve2d *curve,
                              const std::vector<KtArray<KtGeCurve2d *>> &lists, int &index);

} // namespace HATCHHELPER
