#pragma once

// Not public: the data every dimension kind shares and the life of its "*D" block.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbDimObjBaseImp.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector3d.h"

#include <cstdint>
#include <initializer_list>

class KtDbBlockTableRecord;
class KtDbDimension;
class KtDbEntity;
class KtDbMText;
class KtDbObjectContextData;
class KtDimRecomputor;
class KtGeMatrix3d;
class KtGePlane;
class KtGiWorldDraw;

/// Text and block positions are kept as points of the plane of the normal, with the elevation
/// as their common z; the defining points are world points. The block is rebuilt by the kind's
/// recomputor when the dimension closes after a change that marked it.
class PVDATABASE_EXPORT KtDbDimensionImp : public KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>
{
public:
    /// A dimension at point with text (null: empty) and style; without a style, the working
    /// database's current dimension settings become overrides against no style.
    KtDbDimensionImp(KtDbObject *facade, const KtGePoint3d &point, const wchar_t *text,
                     const KtDbObjectId &styleId);
    /// The same with the defining point at the origin.
    KtDbDimensionImp(KtDbObject *facade, const wchar_t *text, const KtDbObjectId &styleId);

    /// The implementation of dimension.
    static KtDbDimensionImp *of(KtDbDimension *dimension);
    static const KtDbDimensionImp *of(const KtDbDimension *dimension);
    explicit KtDbDimensionImp(KtDbObject *facade);
    ~KtDbDimensionImp() override;

    /// Brings an angle into [0, 2 pi); 0 for a value too large to hold a unit step.
    static double normalizeAngle(double angle);
    // Plane geometry of the kinds' grip editing, in the XY plane of the dimension.
    /// point with its z dropped.
    static KtGePoint3d planeFlat(const KtGePoint3d &point);
    /// The plane image (through toPlane) of world with its z dropped.
    static KtGePoint3d planeFlat(const KtGeMatrix3d &toPlane, const KtGePoint3d &world);
    /// v turned about Z by angle, its z dropped.
    static KtGeVector3d planeTurned(const KtGeVector3d &v, double angle);
    /// The counter-clockwise angle about +Z from first to second, in [0, 2 pi).
    static double planeCcw(const KtGeVector3d &first, const KtGeVector3d &second);
    /// Where the line through p along u meets the line through q along w, in the XY plane;
    /// false for lines that run parallel (or a zero direction).
    static bool planeCut(const KtGePoint3d &p, const KtGeVector3d &u, const KtGePoint3d &q,
                         const KtGeVector3d &w, KtGePoint3d &cut);
    /// Moves point into the plane at value (through worldToPlane), then back (planeToWorld).
    static void recomputeElevation(KtGePoint3d &point, double value,
                                   const KtGeMatrix3d &worldToPlane,
                                   const KtGeMatrix3d &planeToWorld);
    /// Binds the database's current dimension style when the dimension's own is not valid.
    static void updateDimStyle(KtDbDimension *dimension);

    KtDbDimension *dimension() const;

    // Text and placement.
    KtGePoint3d textPosition() const;
    /// userPlaced marks the block for rebuilding and keeps the text where it is put.
    Tavo::ErrorStatus setTextPosition(const KtGePoint3d &point, bool userPlaced);

    bool isUsingDefaultTextPosition() const { return !m_userTextPosition; }

    void useSetTextPosition() { m_userTextPosition = true; }

    void useDefaultTextPosition() { m_userTextPosition = false; }

    KtGeVector3d normal() const { return m_normal; }

    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);

    double elevation() const { return m_elevation; }

    Tavo::ErrorStatus setElevation(double value);
    /// A new copy the caller frees with delete[].
    wchar_t *dimensionText() const;
    Tavo::ErrorStatus setDimensionText(const wchar_t *text);

    double textRotation() const { return m_textRotation; }

    Tavo::ErrorStatus setTextRotation(double angle);

    double horizontalRotation() const { return m_horizontalRotation; }

    Tavo::ErrorStatus setHorizontalRotation(double angle);

    std::int32_t textAttachment() const { return m_textAttachment; }

    void setTextAttachment(std::int32_t attachment) { m_textAttachment = attachment; }

    std::int32_t textLineSpacingStyle() const { return m_lineSpacingStyle; }

    void setTextLineSpacingStyle(std::int32_t style) { m_lineSpacingStyle = style; }

    double textLineSpacingFactor() const { return m_lineSpacingFactor; }

    void setTextLineSpacingFactor(double factor) { m_lineSpacingFactor = factor; }

    KtDbObjectId dimBlockId() const { return m_dimBlockId; }

    Tavo::ErrorStatus setDimBlockId(const KtDbObjectId &id);
    KtGePoint3d dimBlockPosition() const;
    Tavo::ErrorStatus setDimBlockPosition(const KtGePoint3d &point);

    void setOverallRotation(double angle) { m_overallRotation = angle; }

    double overallRotation() const { return m_overallRotation; }

    KtGeScale3d blockScale() const { return m_blockScale; }

    void setBlockScale(const KtGeScale3d &scale) { m_blockScale = scale; }

    void setMeasurement(double value) { m_measurement = value; }

    double storedMeasurement() const { return m_measurement; }

    KtGePoint3d definingPoint() const { return m_definingPoint; }

    void setDefiningPoint(const KtGePoint3d &point) { m_definingPoint = point; }

    double obliqueAngle() const { return m_obliqueAngle; }

    void setObliqueAngle(double angle) { m_obliqueAngle = angle; }

    bool isDynamicDimension() const { return m_dynamicDimension; }

    void setDynamicDimension(bool on) { m_dynamicDimension = on; }

    bool arrowFirstFlipped() const { return m_arrowFirstFlipped; }

    bool arrowSecondFlipped() const { return m_arrowSecondFlipped; }

    void setArrowFirstFlipped(bool on) { m_arrowFirstFlipped = on; }

    void setArrowSecondFlipped(bool on) { m_arrowSecondFlipped = on; }

    bool singleReferencedBlock() const { return m_singleReferencedBlock; }

    void setSingleReferencedBlock(bool on) { m_singleReferencedBlock = on; }

    bool recomputeFlag() const { return m_recomputeFlag; }

    void setRecomputeFlag(bool on) { m_recomputeFlag = on; }

    bool skipNextRecompute() const { return m_skipNextRecompute; }

    void setSkipNextRecompute(bool on) { m_skipNextRecompute = on; }

    bool ordinateXType() const { return m_ordinateXType; }

    void setOrdinateXType(bool on) { m_ordinateXType = on; }

    /// True when the dimension's layer is the constraints layer "*ADSK_CONSTRAINTS".
    bool isConstraintDynamic() const;

    // The style.
    Tavo::ErrorStatus setDimensionStyle(const KtDbObjectId &id, bool moveReactor);
    KtDbObjectId dimLineLinetype() const;
    KtDbObjectId dimExt1Linetype() const;
    KtDbObjectId dimExt2Linetype() const;
    Tavo::ErrorStatus setDimLineLinetype(const KtDbObjectId &id);
    Tavo::ErrorStatus setDimExt1Linetype(const KtDbObjectId &id);
    Tavo::ErrorStatus setDimExt2Linetype(const KtDbObjectId &id);

    // The block and its rebuilding.
    Tavo::ErrorStatus recomputeDimBlock(bool force);
    /// Has the recomputor build the entities: into the block when append is set, else into
    /// the entity cache only.
    Tavo::ErrorStatus generateBlockEnts(bool append);
    Tavo::ErrorStatus appendBlockTableRecord();
    /// Takes the recomputor's world entities into the block's own coordinates.
    KtGeMatrix3d wcsToBlockTransform() const;
    KtGeMatrix3d dimBlockTransform() const;
    KtGeMatrix3d blockTransform() const;

    /// The entities built but not in a block; owned here.
    const KtArray<KtDbEntity *> &blockEntities() const { return m_blockEntities; }

    /// Deletes the cached entities.
    void clearBlockEntities();
    /// The kind's recomputor, released with releaseRecomputor.
    virtual KtDimRecomputor *createRecomputor();
    virtual void releaseRecomputor(KtDimRecomputor *&recomputor);
    Tavo::ErrorStatus measurement(double &value);
    Tavo::ErrorStatus formatMeasurement(KtString &text, double value, const wchar_t *format);

    /// Each kind's DXF type number; 0 here.
    virtual int getDimTypeFlag() const { return 0; }

    /// The block of contextData (or the dimension's own), opened for read; rebuilt once when
    /// rebuild is set and it cannot be opened. The caller closes it.
    static KtDbBlockTableRecord *getDimBlock(KtDbDimension *dimension, KtDbDimensionImp *imp,
                                             bool rebuild, KtDbObjectContextData *contextData);

    // The field behind the text.
    Tavo::ErrorStatus removeTextField();
    Tavo::ErrorStatus fieldToMText(KtDbMText *mtext);
    Tavo::ErrorStatus fieldFromMText(KtDbMText *mtext);

    // Inspection data, in the extended data of "ACAD_DSTYLE_DIMINSPECT": no data means off,
    // frame 0 and empty texts.
    /// True only for a stored on-value of exactly 1.
    bool inspection() const;
    Tavo::ErrorStatus setInspection(bool on);
    int inspectionFrame() const;
    Tavo::ErrorStatus setInspectionFrame(int frame);
    /// Kept per dimension: valid until the next call of the same getter on it.
    const wchar_t *inspectionLabel() const;
    Tavo::ErrorStatus setInspectionLabel(const wchar_t *text);
    const wchar_t *inspectionRate() const;
    Tavo::ErrorStatus setInspectionRate(const wchar_t *text);

    // Audit, explode, intersections and cloning.
    /// The base audit, then huge angles (set to 0 when fixing) and the effective text style
    /// (the drawing's "Standard" when fixing). A fix counts only once it is applied.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    /// The pieces of the block as new entities; eCannotExplodeEntity for a constraint.
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    /// The points where the curves of the block meet other, in the block's own coordinates;
    /// the extension kinds are not passed on. eOk and no points without a block.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    /// A copy of objects keeps its source's block only when the block was copied with it;
    /// otherwise it builds one of its own at its next close.
    Tavo::ErrorStatus appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                    KtDbIdMapping &idMap) override;

    // Reactions to the style and the object's own life.
    void erased(const KtDbObject *dbObj, bool erasing) override;
    void objectClosed(KtDbObjectId objId) override;
    Tavo::ErrorStatus subClose() override;
    Tavo::ErrorStatus subErase(bool erasing) override;
    void subSetDatabaseDefaults(KtDbDatabase *db) override;

    // Drawing.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus getCompoundObjectTransform(KtGeMatrix3d &xform) const;

    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    Tavo::ErrorStatus setCastShadows(bool) override { return Tavo::eOk; }

    Tavo::ErrorStatus setReceiveShadows(bool) override { return Tavo::eOk; }

    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// Decodes text an old DWG file held in its 8-bit form alone, for the font of the
    /// effective text style (the database's "Standard" without one).
    void correctTextCoding();
    /// Keep the arrow flips of object (this dimension) in its extended data for a file format
    /// without them, and take them back from there.
    void setRFA(KtDbObject *object);
    void getRFA(KtDbObject *object);
    /// The group-70 word of both DXF forms: the kind's type with the block, ordinate and
    /// user-text bits.
    short dxfTypeFlags() const;
    /// Takes a group both DXF forms read alike (the ordinate bit of 70 only when readsOrdinate);
    /// false for any other group.
    bool dxfInSharedGroup(const resbuf &rb, bool readsOrdinate, KtGePoint3d &blockPosition);

    /// Where a kind looks up the names of its release-12 record, and what the reading found.
    struct DxfFlatNames
    {
        /// The databases of the block name (group 2) and of the style name (group 3); a name
        /// without one is passed over.
        KtDbDatabase *blockDb = nullptr;
        KtDbDatabase *styleDb = nullptr;
        /// A name missing from its table leaves the id as it was instead of clearing it.
        bool keepUnknown = false;
        /// Set by the reading when a style name was found.
        bool styleFound = false;
    };

    /// Reads the flat record of release 12 up to its extended data or its end: the groups every
    /// kind shares, the kind's own through dxfInFlatGroup, any other through the entity's common
    /// reader. Then a normal read is checked and stored, a group-38 elevation goes to the
    /// defining point, the text and the block position, and the block position is stored. The
    /// filer's status.
    Tavo::ErrorStatus dxfInFlatRecord(KtDbDxfFiler *filer, DxfFlatNames &names);
    /// The whole flat record of a dimension kind, with the names resolved as every kind does,
    /// and "Standard" for a file's dimension given no style.
    Tavo::ErrorStatus dxfInKindFlatRecord(KtDbDxfFiler *filer);
    /// From a file or resbuf-chain filer, a dimension given no style takes the "Standard" of db
    /// (when db has one).
    void dxfInStandardStyle(KtDbDxfFiler *filer, KtDbDatabase *db, bool styleGiven);
    /// The whole point a group of points carries.
    static KtGePoint3d dxfPointOf(const resbuf &rb);
    /// Takes rb when it carries the point of code: whole, or its y (code + 10) or z (code + 20).
    static bool dxfInFlatPoint(const resbuf &rb, short code, KtGePoint3d &point);
    /// Groups 13 and 14 of a release-12 record; plane points for a version before AC1005.
    void dxfOutFlatPoints(KtDbDxfFiler *filer, const KtGePoint3d &first,
                          const KtGePoint3d &second) const;
    /// The kind's subclass marker and its groups 13 and 14; for a resbuf chain also 15, 16, 40
    /// (and 50 with withAngle) at zero.
    void dxfOutKindPoints(KtDbDxfFiler *filer, const wchar_t *marker, const KtGePoint3d &first,
                          const KtGePoint3d &second, bool withAngle) const;

    // Transforms, snapping, listing, the jog symbol and the extension arc.
    /// The base's whole transform: _transformBy. The kinds run _startTransformBy, their own
    /// preparation, _transformBy, their defining points and _endTransformBy in turn.
    virtual Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    /// Turns the radial extension-arc angles with xform (swapped by a mirror); eOk without
    /// shown arc data, eInvalidInput when the angles cannot be turned.
    Tavo::ErrorStatus _startTransformBy(const KtGeMatrix3d &xform);
    /// Moves the normal, the elevation, the text position and the block placement.
    /// eCannotScaleNonUniformly, nothing changed, for a matrix not uniformly scaled and
    /// orthogonal.
    Tavo::ErrorStatus _transformBy(const KtGeMatrix3d &xform);
    /// The placement of the existing block (position, normal, rotation and scales) moved with
    /// xform; marks the block for rebuilding.
    Tavo::ErrorStatus _transformByBlkId(const KtGeMatrix3d &xform);
    /// Moves a jog position the user set and the break points of the references whose line
    /// index is not -1, and marks the block for rebuilding. The open status of the extension
    /// dictionary or the break data when one cannot be opened.
    Tavo::ErrorStatus _endTransformBy(const KtGeMatrix3d &xform);
    /// The snap points of the entities of the block, in its own coordinates. The block's open
    /// status (a dimension without block has none to open); eInvalidInput for an id that is no
    /// block; eOutOfMemory for an empty block.
    virtual Tavo::ErrorStatus
    getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                   const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                   const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints,
                   KtArray<int> &geomIds) const;
    /// The form for one subentity: eNotImplementedYet.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, const KtDbFullSubentPath &subentId,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const;
    /// The entity lines, then the name of the dimension style (empty when it cannot be opened).
    void list() const override;

    // Grips: the kinds answer them; the base has none.
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                            KtArray<int> &osnapModes, KtArray<int> &geomIds) const;
    /// The grip-data form: eNotImplementedYet, so that callers fall back to the points.
    virtual Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                            int gripSize, const KtGeVector3d &curViewDir,
                                            int bitflags) const;

    // The jog symbol of the linear kinds, in the extended data of
    // "ACAD_DSTYLE_DIMJAG_POSITION"; no data means off, at the origin, not placed by the user.
    static bool jogSymbolOn(const KtDbDimension *dimension);
    /// Without a jog position yet, on places the jog at defaultPosition.
    static Tavo::ErrorStatus setJogSymbolOn(KtDbDimension *dimension, bool on,
                                            const KtGePoint3d &defaultPosition);
    static KtGePoint3d jogSymbolPosition(const KtDbDimensionImp *imp);
    /// Stores the position; new jog data starts shown and placed by the user.
    static Tavo::ErrorStatus setJogSymbolPosition(KtDbDimensionImp *imp, const KtGePoint3d &point);
    static bool jogSymbolUserDefPos(const KtDbDimensionImp *imp);
    /// Nothing without jog data.
    static Tavo::ErrorStatus setJogSymbolUserDefPos(KtDbDimensionImp *imp, bool on);

    // The extension arc: of the radial kinds in the extended data of
    // "ACAD_DSTYLE_DIMRADIAL_EXTENSION", of the angular kinds in that of
    // "ACAD_DSTYLE_DIMANGULAR_EXTENSION"; no data means off and angles 0.
    static bool extArcOnRadial(const KtDbDimensionImp *imp);
    static double extArcStartAngle(const KtDbDimensionImp *imp);
    /// Stores the angle (radians) and shows the arc.
    static Tavo::ErrorStatus setExtArcStartAngle(KtDbDimensionImp *imp, double angle);
    static double extArcEndAngle(const KtDbDimensionImp *imp);
    /// Stores the angle (radians) and shows the arc.
    static Tavo::ErrorStatus setExtArcEndAngle(KtDbDimensionImp *imp, double angle);
    static bool extArcOn(const KtDbDimensionImp *imp);
    static Tavo::ErrorStatus setExtArcOn(KtDbDimensionImp *imp, bool on);

protected:
    /// The transform of a kind whose own data are points: refuses a matrix not uniformly scaled
    /// and orthogonal, runs _startTransformBy and _transformBy, moves points (the defining point
    /// among them where the kind keeps it) and ends with _endTransformBy. The status of
    /// _transformBy; eOk once the points moved.
    Tavo::ErrorStatus transformKindPoints(const KtGeMatrix3d &xform,
                                          std::initializer_list<KtGePoint3d *> points);
    /// The snaps of a kind: for the node mode its points nodes, for any other mode those of the
    /// block.
    Tavo::ErrorStatus kindOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                      const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                      const KtGeMatrix3d &viewXform,
                                      KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds,
                                      std::initializer_list<KtGePoint3d> nodes) const;
    /// Stores point as the defining point unless an annotation scale other than the default one
    /// is current (its point is not this dimension's own); marks the block for rebuilding and
    /// records the graphics as modified either way.
    Tavo::ErrorStatus setOwnDefiningPoint(const KtGePoint3d &point);
    /// grips (world points) taken into the plane of toPlane, those at indices moved there by
    /// offset (a world vector).
    static void gripsInPlane(KtArray<KtGePoint3d> &grips, const KtArray<int> &indices,
                             const KtGeMatrix3d &toPlane, const KtGeVector3d &offset);
    /// Appends points to gripPoints in their order; eOk.
    static Tavo::ErrorStatus appendKindGrips(KtArray<KtGePoint3d> &gripPoints,
                                             std::initializer_list<KtGePoint3d> points);

    /// The setters of the kinds: stores value in field, marks the block for rebuilding and
    /// records the graphics as modified.
    template <class T> Tavo::ErrorStatus setKindData(T &field, const T &value)
    {
        (void)assertWriteEnabled(true, true);
        field = value;
        m_recomputeFlag = true;
        recordGraphicsModified(true);
        return Tavo::eOk;
    }

    /// A group of the release-12 record that only the kind has (its points and angles); false
    /// for any other. The base has none.
    virtual bool dxfInFlatGroup(const resbuf &rb);
    /// The plane setter of the kinds: moves the defining point (the kinds their own points too).
    virtual void setElevation(double value, const KtGeMatrix3d &worldToPlane,
                              const KtGeMatrix3d &planeToWorld);

    KtDbObjectId m_dimBlockId;
    KtGePoint3d m_definingPoint;
    KtGePoint2d m_dimBlockPosition;
    KtString m_dimensionText;
    double m_horizontalRotation = 0.0;
    double m_textRotation = 0.0;
    KtGeVector3d m_normal = KtGeVector3d::kZAxis;
    KtGeScale3d m_blockScale;
    double m_overallRotation = 0.0;
    double m_measurement = -1.0;
    std::int32_t m_lineSpacingStyle = 1;
    double m_lineSpacingFactor = 1.0;
    std::int32_t m_textAttachment = 5;
    double m_obliqueAngle = 0.0;
    bool m_recomputeFlag = false;
    bool m_userTextPosition = false;
    bool m_singleReferencedBlock = false;
    bool m_dynamicDimension = false;
    bool m_ordinateXType = false;
    bool m_arrowFirstFlipped = false;
    bool m_arrowSecondFlipped = false;
    bool m_styleReactorAttached = false;
    bool m_closingFromStyleNotify = false;
    bool m_skipNextRecompute = false;
    // A clone of a dimension that alone referenced its block, until its ids are translated:
    // it keeps the block when the block was cloned along with it.
    bool m_cloneOfSingleBlock = false;
    // What the inspection text getters last handed out.
    mutable KtString m_inspectionLabelCache;
    mutable KtString m_inspectionRateCache;
    KtGePoint2d m_textMidPoint;
    double m_elevation = 0.0;
    KtArray<KtDbEntity *> m_blockEntities;
};
