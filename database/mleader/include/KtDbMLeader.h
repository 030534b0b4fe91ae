#pragma once

// A multileader: leader lines grouped into leaders, with one annotation.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDbEntity.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbObjectId.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

#include <cstdint>

class KtDbAttribute;
class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbMLeaderObjectContextData;
class KtDbMText;
class KtDbSystemInternals;
class KtGiViewportDraw;
class KtGiWorldDraw;

/// A multileader: content (an MText, a block reference or none) and any number of leaders, each
/// gathering leader lines that start at an arrowhead and end at its landing next to the content.
/// Its properties follow its multileader style unless marked overridden. The multileader draws
/// line L's arrowhead with GS marker L + 1 and exposes, all of subentity type 5, the line
/// subentity L + 5001 and the root of leader N as N + 10001. Leader and leader-line indexes run
/// from 0 to 4999. The scale-dependent data (leaders, content, plane) lives in the one context
/// data object the multileader owns.
class PVDATABASE_EXPORT KtDbMLeader : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbMLeader)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    /// The GS marker of leader line L is L + kLineMarkerBase.
    static constexpr std::intptr_t kLineMarkerBase = 1;
    /// The index of the line subentity of leader line L is L + kLineSubentBase.
    static constexpr std::int64_t kLineSubentBase = 5001;
    /// The index of the root subentity of leader N is N + kRootSubentBase.
    static constexpr std::int64_t kRootSubentBase = 10001;

    /// The property a bit of the override word (1 << value) marks as no longer following the
    /// style.
    enum PropertyOverrideType {
        kOverrideLeaderLineType = 0,
        kOverrideLeaderLineColor = 1,
        kOverrideLeaderLineTypeId = 2,
        kOverrideLeaderLineWeight = 3,
        kOverrideEnableLanding = 4,
        kOverrideLandingGap = 5,
        kOverrideEnableDogleg = 6,
        kOverrideDoglegLength = 7,
        kOverrideArrowSymbolId = 8,
        kOverrideArrowSize = 9,
        kOverrideContentType = 10,
        kOverrideTextStyleId = 11,
        kOverrideTextLeftAttachment = 12,
        kOverrideTextAngleType = 13,
        kOverrideTextAlignmentType = 14,
        kOverrideTextColor = 15,
        kOverrideTextHeight = 16,
        kOverrideEnableFrameText = 17,
        kOverrideDefaultMText = 18,
        kOverrideBlockContentId = 19,
        kOverrideBlockColor = 20,
        kOverrideBlockScale = 21,
        kOverrideBlockRotation = 22,
        kOverrideBlockConnectionType = 23,
        kOverrideScale = 24,
        kOverrideTextRightAttachment = 25,
        kOverrideTextSwitchAlignment = 26,
        kOverrideTextAttachmentDirection = 27,
        kOverrideTextTopAttachment = 28,
        kOverrideTextBottomAttachment = 29,
        kOverrideExtendLeaderToText = 30
    };

    /// What a move takes along.
    enum MoveType {
        /// Every point: all vertices, the landing points, the content and the plane's origin.
        kMoveAllPoints = 0,
        /// Every point but the arrowhead end of each leader line, and not the plane.
        kMoveAllExceptArrowHeaderPoints = 1,
        /// Only the content and the landing points (the doglegs).
        kMoveContentAndDoglegPoints = 2
    };

    /// No leaders, no content, not bound to a style; straight leader lines, arrowhead size 4,
    /// landing and dogleg on, scale 1.
    KtDbMLeader();
    ~KtDbMLeader() override;

    // ---- filing ----
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    // ---- drawing ----
    /// True; without current context data nothing is drawn.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// Draws nothing.
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// Switches per-scale data on or off; needs the multileader open for write. eOk.
    Tavo::ErrorStatus setEnableAnnotationScale(bool enable);
    bool enableAnnotationScale() const;

    // ---- queries ----
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker = 0,
                                    std::intptr_t otherGsMarker = 0) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker = 0,
                                    std::intptr_t otherGsMarker = 0) const override;
    /// New entities (arrowheads, leader lines, doglegs, content) owned by the caller.
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    void list() const override;
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    /// The extents of the content alone.
    Tavo::ErrorStatus getContentGeomExtents(KtDbExtents &extents) const;
    Tavo::ErrorStatus
    getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark, const KtGePoint3d &pickPoint,
                             const KtGeMatrix3d &viewXform, int &numPaths,
                             KtDbFullSubentPath *&subentPaths, int numInserts = 0,
                             KtDbObjectId *entAndInsertStack = nullptr) const override;
    Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                               KtArray<std::intptr_t> &gsMarkers) const override;
    /// Removes the leader lines of the paths; needs the multileader open for write.
    Tavo::ErrorStatus deleteSubentPaths(const KtArray<KtDbFullSubentPath> &paths) override;
    KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const override;
    Tavo::ErrorStatus subErase(bool erasing) override;
    void objectClosed(KtDbObjectId objId) override;
    Tavo::ErrorStatus subClose() override;
    /// A new MText (belonging to no database, owned by the caller) showing the content, or null.
    KtDbMText *mtext() const;

    // ---- layout ----
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// Whether the current context data holds MText or a block reference.
    bool hasContent() const;
    /// eNotImplementedYet; nothing is computed.
    Tavo::ErrorStatus recomputeBreakPoints();

    // ---- grips ----
    Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const override;
    /// The stretch move of the points of indices by offset.
    virtual Tavo::ErrorStatus moveStretchPoints(const KtArray<int> &indices,
                                                const KtGeVector3d &offset);
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus moveGripPointsAt(const KtDbVoidPtrArray &gripAppData,
                                       const KtGeVector3d &offset, int bitflags) override;
    Tavo::ErrorStatus getGripPointsAtSubentPath(const KtDbFullSubentPath &path,
                                                KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                                int gripSize, const KtGeVector3d &curViewDir,
                                                int bitflags) const override;
    Tavo::ErrorStatus moveGripPointsAtSubentPaths(const KtArray<KtDbFullSubentPath> &paths,
                                                  const KtDbVoidPtrArray &gripAppData,
                                                  const KtGeVector3d &offset,
                                                  int bitflags) override;

    // ---- placement and entity protocol ----
    /// Moves the multileader by vector; autoSwitchDogleg lets the doglegs change sides.
    /// eNullPtr without current context data.
    Tavo::ErrorStatus moveMLeader(const KtGeVector3d &vector, MoveType moveType,
                                  bool autoSwitchDogleg = true);
    /// The world XY plane without current context data.
    KtGePlane plane() const;
    /// Carries the whole multileader from its plane into plane; needs write.
    void setPlane(const KtGePlane &plane);
    KtGeVector3d normal() const;
    /// Where a leader coming along vector meets the content, for attachment direction
    /// direction. eInvalidInput for a zero vector, eInvalidContext without context data.
    Tavo::ErrorStatus connectionPoint(const KtGeVector3d &vector, KtGePoint3d &point,
                                      KtDbMLeaderStyle::TextAttachmentDirection direction) const;
    /// As above with the multileader's own attachment direction.
    Tavo::ErrorStatus connectionPoint(const KtGeVector3d &vector, KtGePoint3d &point) const;
    Tavo::ErrorStatus setBlockPosition(const KtGePoint3d &position);
    Tavo::ErrorStatus getBlockPosition(KtGePoint3d &position) const;
    Tavo::ErrorStatus setTextLocation(const KtGePoint3d &location);
    Tavo::ErrorStatus getTextLocation(KtGePoint3d &location) const;
    Tavo::ErrorStatus setToleranceLocation(const KtGePoint3d &location);
    Tavo::ErrorStatus getToleranceLocation(KtGePoint3d &location) const;
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    void gripStatus(KtDb::GripStat status) override;
    Tavo::ErrorStatus getGripEntityUCS(const void *gripAppData, KtGeVector3d &normal,
                                       KtGePoint3d &origin, KtGeVector3d &xAxis) const override;
    Tavo::ErrorStatus highlight(const KtDbFullSubentPath &path = KtDbFullSubentPath(),
                                bool highlightAll = false) const override;
    Tavo::ErrorStatus unhighlight(const KtDbFullSubentPath &path = KtDbFullSubentPath(),
                                  bool highlightAll = false) const override;
    /// {D0BA6A41-A2EB-40C1-9AC8-7BBCC4DC84DE}; eOk.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// eNotImplementedYet; nothing is filled.
    virtual Tavo::ErrorStatus subGetClassID(GUID *classId) const;
    /// An untyped pointer the multileader keeps but neither owns nor files.
    Tavo::ErrorStatus setContextDataManager(void *manager);
    void *getContextDataManager() const;

    // ---- leaders and lines ----
    /// The number of leaders of the current context data.
    int numLeaders() const;
    /// Appends the index of every leader. eNullPtr without context data.
    Tavo::ErrorStatus getLeaderIndexes(KtArray<int> &leaderIndexes) const;
    /// A new leader; its index into leaderIndex. eInvalidContext without context data,
    /// eOutOfRange when all 5000 indexes are taken.
    Tavo::ErrorStatus addLeader(int &leaderIndex);
    /// Removes the leader with all its lines. eInvalidIndex above 4999, eNullPtr without
    /// context data, eInvalidInput for no such leader.
    Tavo::ErrorStatus removeLeader(int leaderIndex);
    /// The number of leader lines of all leaders.
    int numLeaderLines() const;
    /// Appends the index of every leader line, leader by leader. eNullPtr without context data.
    Tavo::ErrorStatus getLeaderLineIndexes(KtArray<int> &leaderLineIndexes) const;
    /// The leader that leader line leaderLineIndex belongs to, into leaderIndex (unchanged when
    /// there is no such line). eInvalidIndex above 4999, eNullPtr without context data.
    Tavo::ErrorStatus getLeaderIndex(int leaderLineIndex, int &leaderIndex) const;
    /// Appends the numbers of the lines of leader leaderIndex, in the leader's order.
    /// eInvalidIndex above 4999, eNullPtr without context data.
    Tavo::ErrorStatus getLeaderLineIndexes(int leaderIndex, KtArray<int> &leaderLineIndexes) const;
    /// A new empty line in leader leaderIndex. eNullPtr above 4999, without context data or
    /// leader; eOutOfRange when all indexes are taken.
    Tavo::ErrorStatus addLeaderLine(int leaderIndex, int &leaderLineIndex);
    /// A new line starting at point, in the leader of the point's side (made when missing).
    Tavo::ErrorStatus addLeaderLine(const KtGePoint3d &point, int &leaderLineIndex);
    Tavo::ErrorStatus removeLeaderLine(int leaderLineIndex);
    /// Drops the dimension association's point reference of the line, if any.
    Tavo::ErrorStatus removeLeaderLineRefAssoc(int leaderLineIndex) const;

    // ---- vertices ----
    Tavo::ErrorStatus addFirstVertex(int leaderLineIndex, const KtGePoint3d &point);
    Tavo::ErrorStatus removeFirstVertex(int leaderLineIndex);
    Tavo::ErrorStatus getFirstVertex(int leaderLineIndex, KtGePoint3d &point) const;
    Tavo::ErrorStatus setFirstVertex(int leaderLineIndex, const KtGePoint3d &point);
    Tavo::ErrorStatus addLastVertex(int leaderLineIndex, const KtGePoint3d &point);
    Tavo::ErrorStatus removeLastVertex(int leaderLineIndex);
    Tavo::ErrorStatus getLastVertex(int leaderLineIndex, KtGePoint3d &point) const;
    Tavo::ErrorStatus setLastVertex(int leaderLineIndex, const KtGePoint3d &point);
    Tavo::ErrorStatus numVertices(int leaderLineIndex, int &num) const;
    Tavo::ErrorStatus setVertex(int leaderLineIndex, int index, const KtGePoint3d &point);
    Tavo::ErrorStatus getVertex(int leaderLineIndex, int index, KtGePoint3d &point) const;

    // ---- dogleg and landing ----
    Tavo::ErrorStatus setDoglegDirection(int leaderIndex, const KtGeVector3d &vector);
    Tavo::ErrorStatus getDoglegDirection(int leaderIndex, KtGeVector3d &vector) const;
    Tavo::ErrorStatus setLandingGap(double gap);
    double landingGap() const;
    Tavo::ErrorStatus setEnableLanding(bool enable);
    bool enableLanding() const;
    Tavo::ErrorStatus setEnableDogleg(bool enable);
    /// Whether the dogleg is drawn: enabled, not a spline leader, and block content or
    /// horizontal attachment.
    bool enableDogleg() const;
    Tavo::ErrorStatus setDoglegLength(double length);
    double doglegLength() const;
    Tavo::ErrorStatus setDoglegLength(int leaderIndex, double length);
    Tavo::ErrorStatus doglegLength(int leaderIndex, double &length) const;

    // ---- leader-line properties ----
    Tavo::ErrorStatus setLeaderLineType(KtDbMLeaderStyle::LeaderType leaderLineType);
    KtDbMLeaderStyle::LeaderType leaderLineType() const;
    Tavo::ErrorStatus setLeaderLineType(int leaderLineIndex,
                                        KtDbMLeaderStyle::LeaderType leaderLineType);
    Tavo::ErrorStatus getLeaderLineType(int leaderLineIndex,
                                        KtDbMLeaderStyle::LeaderType &leaderLineType) const;
    Tavo::ErrorStatus setLeaderLineColor(const KtCmColor &color);
    KtCmColor leaderLineColor() const;
    Tavo::ErrorStatus setLeaderLineColor(int leaderLineIndex, const KtCmColor &color);
    Tavo::ErrorStatus getLeaderLineColor(int leaderLineIndex, KtCmColor &color) const;
    Tavo::ErrorStatus setLeaderLineTypeId(KtDbObjectId linetypeId);
    KtDbObjectId leaderLineTypeId() const;
    Tavo::ErrorStatus setLeaderLineTypeId(int leaderLineIndex, KtDbObjectId linetypeId);
    Tavo::ErrorStatus getLeaderLineTypeId(int leaderLineIndex, KtDbObjectId &linetypeId) const;
    Tavo::ErrorStatus setLeaderLineWeight(KtDb::LineWeight weight);
    KtDb::LineWeight leaderLineWeight() const;
    Tavo::ErrorStatus setLeaderLineWeight(int leaderLineIndex, KtDb::LineWeight weight);
    Tavo::ErrorStatus getLeaderLineWeight(int leaderLineIndex, KtDb::LineWeight &weight) const;
    Tavo::ErrorStatus setArrowSymbolId(KtDbObjectId arrowSymbolId);
    KtDbObjectId arrowSymbolId() const;
    Tavo::ErrorStatus setArrowSymbolId(int leaderLineIndex, KtDbObjectId arrowSymbolId);
    Tavo::ErrorStatus getArrowSymbolId(int leaderLineIndex, KtDbObjectId &arrowSymbolId) const;
    Tavo::ErrorStatus setArrowSize(double size);
    double arrowSize() const;
    Tavo::ErrorStatus setArrowSize(int leaderLineIndex, double size);
    Tavo::ErrorStatus getArrowSize(int leaderLineIndex, double &size) const;

    // ---- content ----
    Tavo::ErrorStatus setContentType(KtDbMLeaderStyle::ContentType contentType);
    KtDbMLeaderStyle::ContentType contentType() const;
    Tavo::ErrorStatus setTextStyleId(KtDbObjectId textStyleId);
    KtDbObjectId textStyleId() const;
    Tavo::ErrorStatus setTextAttachmentType(KtDbMLeaderStyle::TextAttachmentType type,
                                            KtDbMLeaderStyle::LeaderDirectionType direction);
    KtDbMLeaderStyle::TextAttachmentType
    textAttachmentType(KtDbMLeaderStyle::LeaderDirectionType direction) const;
    /// The left attachment.
    Tavo::ErrorStatus setTextAttachmentType(KtDbMLeaderStyle::TextAttachmentType type);
    KtDbMLeaderStyle::TextAttachmentType textAttachmentType() const;
    Tavo::ErrorStatus
    setTextAttachmentDirection(KtDbMLeaderStyle::TextAttachmentDirection direction);
    KtDbMLeaderStyle::TextAttachmentDirection textAttachmentDirection() const;
    Tavo::ErrorStatus setTextAngleType(KtDbMLeaderStyle::TextAngleType type);
    KtDbMLeaderStyle::TextAngleType textAngleType() const;
    Tavo::ErrorStatus setTextAlignmentType(KtDbMLeaderStyle::TextAlignmentType type);
    KtDbMLeaderStyle::TextAlignmentType textAlignmentType() const;
    Tavo::ErrorStatus setTextColor(const KtCmColor &color);
    KtCmColor textColor() const;
    Tavo::ErrorStatus setTextHeight(double height);
    double textHeight() const;
    Tavo::ErrorStatus setEnableFrameText(bool enable);
    bool enableFrameText() const;
    /// MText content from mtext, or from the style's default MText for null.
    Tavo::ErrorStatus setMText(const KtDbMText *mtext);
    Tavo::ErrorStatus setExtendLeaderToText(bool extend);
    bool extendLeaderToText() const;
    /// Block content of block; eInvalidObjectId for a block that holds this multileader.
    Tavo::ErrorStatus setBlockContentId(KtDbObjectId block);
    KtDbObjectId blockContentId() const;
    Tavo::ErrorStatus setBlockColor(const KtCmColor &color);
    KtCmColor blockColor() const;
    Tavo::ErrorStatus setBlockScale(const KtGeScale3d &scale);
    KtGeScale3d blockScale() const;
    Tavo::ErrorStatus setBlockRotation(double rotation);
    double blockRotation() const;
    Tavo::ErrorStatus setBlockConnectionType(KtDbMLeaderStyle::BlockConnectionType type);
    KtDbMLeaderStyle::BlockConnectionType blockConnectionType() const;
    /// A new attribute (owned by the caller) of the definition, carrying the stored value.
    Tavo::ErrorStatus getBlockAttributeValue(KtDbObjectId attdefId,
                                             KtDbAttribute *&attribute) const;
    /// The stored value as a new text the caller frees with ktutDelBuffer.
    Tavo::ErrorStatus getBlockAttributeValue(KtDbObjectId attdefId, wchar_t *&value) const;
    Tavo::ErrorStatus setBlockAttributeValue(KtDbObjectId attdefId, const KtDbAttribute *attribute);
    Tavo::ErrorStatus setBlockAttributeValue(KtDbObjectId attdefId, const wchar_t *value);

    // ---- style and scale ----
    Tavo::ErrorStatus setMLeaderStyle(KtDbObjectId newStyleId);
    KtDbObjectId MLeaderStyle() const;
    /// The style with this multileader's overrides, into style.
    Tavo::ErrorStatus getOverridedMLeaderStyle(KtDbMLeaderStyle &style);
    /// The style (whose persistent reactor the multileader is) changed.
    void modified(const KtDbObject *dbObj) override;
    Tavo::ErrorStatus setScale(double scale);
    double scale() const;
    Tavo::ErrorStatus updateContentScale(KtDbMLeaderObjectContextData *context);
    /// Appends this new multileader to the model space of db.
    Tavo::ErrorStatus postMLeaderToDb(KtDbDatabase *db);
    /// Moves the first vertices of associated leader lines to their associated points.
    Tavo::ErrorStatus updateLeaderLinePosition();
    /// Takes from the style every property that is not overridden; with clearOverrides every
    /// override is dropped first. eNullPtr without context data, or the style's open status.
    Tavo::ErrorStatus syncMLeaderStyleData(bool clearOverrides = false);

    // ---- overrides ----
    /// Sets or clears the bit of type; needs write (the refusal is passed on, nothing changed). A
    /// type above 30 throws an empty wide text.
    Tavo::ErrorStatus setOverride(PropertyOverrideType propertyType, bool isOverride = true);
    /// A type above 30 throws an empty wide text.
    bool isOverride(PropertyOverrideType propertyType) const;

protected:
    /// A facade without implementation: the caller binds one.
    explicit KtDbMLeader(KtDbSystemInternals *internals);
};

namespace dbmleaderi {
/// The sum over the characters of text of code times 1-based position; 0 for null.
PVDATABASE_EXPORT double computeCheckSum(const wchar_t *text);
} // namespace dbmleaderi

/// The opposite direction: left and right swap, top and bottom swap, unknown stays.
PVDATABASE_EXPORT KtDbMLeaderStyle::LeaderDirectionType
getReverseDir(KtDbMLeaderStyle::LeaderDirectionType direction);
/// Copies the fields of source into target. eInvalidInput for a null pointer, else the copy's
/// status.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbCopyField(const KtDbObject *source, KtDbObject *target);
/// The context data of a multileader in use at every annotation scale; null for null or for an
/// object that is no multileader.
PVDATABASE_EXPORT KtDbMLeaderObjectContextData *
getMLeaderAnnoScaleDefaultContextData(const KtDbObject *object);
