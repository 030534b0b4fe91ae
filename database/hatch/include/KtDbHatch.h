#pragma once

// A pattern, solid or gradient fill inside boundary loops.

#include "KtArray.h"
#include "KtDbEntity.h"
#include "KtGePoint2d.h"
#include "KtGeVector3d.h"

class KtCmColor;
class KtGePlane;
class KtGeMatrix3d;

/// What the application hears when a boundary object of a hatch changes.
struct KtDbHatchUpdEvalInfo
{
    KtDbObjectId hatchId;
    KtDbObjectId changedId;
};

/// A planar region bounded by loops of edges or bulged polylines, filled with a line pattern, a
/// solid fill or a two-colour gradient. Loop geometry and seed points lie in the plane of the
/// normal at the elevation. Reading operations need the hatch open for read, modifying ones open
/// for write.
class PVDATABASE_EXPORT KtDbHatch : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbHatch)
public:
    enum HatchPatternType : int { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };

    enum HatchStyle : int { kNormal = 0, kOuter = 1, kIgnore = 2 };

    enum HatchObjectType : int { kHatchObject = 0, kGradientObject = 1 };

    enum GradientPatternType : int { kUserDefinedGradient = 0, kPreDefinedGradient = 1 };

    /// Loop type bits.
    enum HatchLoopType : int {
        kDefault = 0,
        kPolyline = 2,
        kDerived = 4,
        kTextbox = 8,
        kOutermost = 16,
        kNotClosed = 32,
        kTextIsland = 128,
        kDuplicate = 256
    };

    /// Edge type codes of an edge loop.
    enum HatchEdgeType : int { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };

    /// Associative, user-defined with no name, scale 1, angle 0, normal style, no loops.
    KtDbHatch();
    ~KtDbHatch() override;

    /// Always true.
    bool isPlanar() const override;
    /// The plane through elevation x normal with the normal; planar; eOk.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;

    double elevation() const;
    /// eOk.
    Tavo::ErrorStatus setElevation(double elevation);
    KtGeVector3d normal() const;
    /// Stored as given, not normalised; eOk.
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);

    int numLoops() const;
    /// 0 for an index out of range.
    int loopTypeAt(int index) const;
    /// Appends the loop's edges (owned by the hatch, valid until the loop changes) and their
    /// geometry entity types. eInvalidIndex, eNotApplicable for a polyline loop.
    Tavo::ErrorStatus getLoopAt(int index, int &loopType, KtArray<void *> &edgePtrs,
                                KtArray<int> &edgeTypes) const;
    /// Replaces vertices and bulges with the polyline loop's. eInvalidIndex, eNotApplicable
    /// for an edge loop.
    Tavo::ErrorStatus getLoopAt(int index, int &loopType, KtArray<KtGePoint2d> &vertices,
                                KtArray<double> &bulges) const;
    /// Takes ownership of the edges of codes 1 to 4 (others stay with the caller).
    /// eInvalidInput for no edges or arrays of different lengths.
    Tavo::ErrorStatus appendLoop(int loopType, const KtArray<void *> &edgePtrs,
                                 const KtArray<int> &edgeTypes);
    /// A closed polyline loop; a last vertex repeating the first is dropped. eInvalidInput
    /// for no vertices.
    Tavo::ErrorStatus appendLoop(int loopType, const KtArray<KtGePoint2d> &vertices,
                                 const KtArray<double> &bulges);
    /// A loop built from the entities; eInvalidInput when it cannot be built.
    Tavo::ErrorStatus appendLoop(int loopType, const KtArray<KtDbObjectId> &dbObjIds);
    /// eInvalidIndex for an index outside [0, numLoops()] or bad edge arrays.
    Tavo::ErrorStatus insertLoopAt(int index, int loopType, const KtArray<void *> &edgePtrs,
                                   const KtArray<int> &edgeTypes);
    /// eInvalidIndex for an index outside [0, numLoops()] or no vertices.
    Tavo::ErrorStatus insertLoopAt(int index, int loopType, const KtArray<KtGePoint2d> &vertices,
                                   const KtArray<double> &bulges);
    /// eInvalidInput when the loop cannot be built, eInvalidIndex.
    Tavo::ErrorStatus insertLoopAt(int index, int loopType, const KtArray<KtDbObjectId> &dbObjIds);
    /// eInvalidIndex.
    Tavo::ErrorStatus removeLoopAt(int index);

    bool associative() const;
    /// Clearing detaches the hatch from every source object and forgets the sources; eOk.
    Tavo::ErrorStatus setAssociative(bool isAssociative);
    /// ids is emptied first; eInvalidIndex.
    Tavo::ErrorStatus getAssocObjIdsAt(int index, KtArray<KtDbObjectId> &dbObjIds) const;
    /// ids is emptied and gets the source ids of every loop in order; eOk.
    Tavo::ErrorStatus getAssocObjIds(KtArray<KtDbObjectId> &dbObjIds) const;
    /// Forgets the source ids without touching the sources or the associative flag; eOk.
    Tavo::ErrorStatus removeAssocObjIds();

    HatchObjectType hatchObjectType() const;
    /// A gradient also becomes a predefined solid fill named "SOLID"; eOk.
    Tavo::ErrorStatus setHatchObjectType(HatchObjectType type);
    virtual bool isGradient() const;
    virtual bool isHatch() const;

    /// 1 for a predefined name ("LINEAR", "CYLINDER", "SPHERICAL", "HEMISPHERICAL",
    /// "CURVED", each also with "INV" in front), else 0.
    GradientPatternType gradientType() const;
    const wchar_t *gradientName() const;
    /// The type follows from the name. eNotApplicable when not a gradient.
    Tavo::ErrorStatus setGradient(GradientPatternType type, const wchar_t *name);
    double gradientAngle() const;
    /// The same field as the pattern angle. eNotApplicable when not a gradient.
    Tavo::ErrorStatus setGradientAngle(double angle);
    /// Pointers into the hatch's own arrays, valid until it changes. eNotApplicable when not a
    /// gradient.
    Tavo::ErrorStatus getGradientColors(unsigned int &count, KtCmColor *&colors,
                                        float *&values) const;
    /// Exactly two colours at 0 and 1: eInvalidInput for fewer or other end values,
    /// eNotImplementedYet for more, eNotApplicable when not a gradient.
    Tavo::ErrorStatus setGradientColors(unsigned int count, KtCmColor *colors, float *values);
    bool getGradientOneColorMode() const;
    /// eNotApplicable when not a gradient.
    Tavo::ErrorStatus setGradientOneColorMode(bool oneColorMode);
    float getShadeTintValue() const;
    /// eInvalidInput outside [0, 1].
    Tavo::ErrorStatus setShadeTintValue(float value);
    /// No effect; eOk.
    Tavo::ErrorStatus setShadeTintValueAndColor2(float value);
    float gradientShift() const;
    /// eInvalidInput outside [0, 1].
    Tavo::ErrorStatus setGradientShift(float shift);
    /// The colour between the first two gradient colours at value, rounded per channel, written
    /// with setRed, setGreen and setBlue. Throws PvErrorStatus: eNotApplicable when not a
    /// gradient or with fewer than two colours, eInvalidInput for a value outside [0, 1] or not a
    /// number.
    Tavo::ErrorStatus evaluateGradientColorAt(float value, KtCmColor &color) const;

    HatchPatternType patternType() const;
    /// Without a ",_I" or ",_O" style suffix.
    const wchar_t *patternName() const;
    /// A ",_I" or ",_O" suffix sets the ignore or outer style; "SOLID" makes a solid fill.
    /// eInvalidInput when no pattern lines result (the settings stay).
    Tavo::ErrorStatus setPattern(HatchPatternType type, const wchar_t *name);
    double patternAngle() const;
    /// eNotApplicable on a gradient; eInvalidInput when no lines result.
    Tavo::ErrorStatus setPatternAngle(double angle);
    double patternSpace() const;
    /// Only for user-defined patterns; eNotApplicable on a gradient.
    Tavo::ErrorStatus setPatternSpace(double space);
    double patternScale() const;
    /// eNotApplicable on a gradient; eInvalidInput when no lines result (scale 0).
    Tavo::ErrorStatus setPatternScale(double scale);
    bool patternDouble() const;
    /// Only for user-defined patterns; eNotApplicable on a gradient.
    Tavo::ErrorStatus setPatternDouble(bool isDouble);
    /// The placed pattern lines, built first when there are none.
    int numPatternDefinitions() const;
    /// One placed line in plane coordinates; dashes are replaced. eNotApplicable for a solid
    /// fill, eInvalidIndex.
    Tavo::ErrorStatus getPatternDefinitionAt(int index, double &angle, double &baseX, double &baseY,
                                             double &offsetX, double &offsetY,
                                             KtArray<double> &dashes) const;
    HatchStyle hatchStyle() const;
    /// Any value is stored; eOk.
    Tavo::ErrorStatus setHatchStyle(HatchStyle style);
    bool isSolidFill() const;

    // Evaluated pattern segments, in plane coordinates.
    /// Rebuilds the segments through the graphics system (none without it); eOk.
    Tavo::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
    /// 0 for a solid fill; never evaluates.
    int numHatchLines() const;
    /// eNotApplicable for a gradient, eInvalidInput for an index out of range.
    Tavo::ErrorStatus getHatchLineDataAt(int index, KtGePoint2d &startPoint,
                                         KtGePoint2d &endPoint) const;
    /// eNotApplicable for a gradient.
    Tavo::ErrorStatus getHatchLinesData(KtArray<KtGePoint2d> &startPoints,
                                        KtArray<KtGePoint2d> &endPoints) const;
    /// Always false.
    bool lineGenerationEnabled() const;
    /// No effect; false.
    bool setLineGenerationEnabled(bool enable);
    /// No effect.
    void removeHatchLines();
    /// The pattern origin kept in the "ACAD" extended data; (0, 0) without one.
    KtGePoint2d originPoint() const;
    /// eOk.
    Tavo::ErrorStatus setOriginPoint(const KtGePoint2d &point);

    // Geometry.
    /// The outermost loops less the islands inside them; without outermost loops their sum.
    /// eOk.
    Tavo::ErrorStatus getArea(double &area) const;
    /// Null: no region is built.
    void *getRegionArea() const;

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// One grip at the centre of the geometric extents.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// The snaps of evaluated segment marker - 1; eNotApplicable for fills, eInvalidInput
    /// for a marker that selects none.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    /// The application hears of the change, outside loading and undo.
    void modifiedGraphics(const KtDbEntity *dbEnt) override;
    /// Hatches neither cast nor receive shadows; the setters have no effect.
    bool castShadows() const override;
    bool receiveShadows() const override;
    Tavo::ErrorStatus setCastShadows(bool on) override;
    Tavo::ErrorStatus setReceiveShadows(bool on) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus subSwapIdWith(KtDbObjectId otherId, bool swapXdata,
                                    bool swapExtDict) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus swapReferences(const KtDbIdMapping &idMap) override;

protected:
    explicit KtDbHatch(KtDbSystemInternals *internals);
};
