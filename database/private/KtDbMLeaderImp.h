#pragma once

// Not public: the implementation of the multileader.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbEntityImp.h"
#include "KtDbMLeader.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbObjectId.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KtDbAttribute;
class KtDbAttributeDefinition;
class KtDbBlockReference;
class KtGiCommonDraw;
class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbExtents;
class KtDbField;
class KtDbGlobals;
class KtDbLine;
class KtDbPolyline;
struct resbuf;
class KtDbMLeaderObjectContextDataImp;
class KtDbMText;
class KtGiViewportDraw;
class KtGiWorldDraw;

/// The multileader's fields and operations; KtDbMLeader forwards to it. Each family of
/// operations has its own section below and its own source file.
class PVDATABASE_EXPORT KtDbMLeaderImp : public KtDbEntityImp
{
public:
    /// The highest leader or leader-line index.
    static constexpr int kMaxIndex = 4999;

    explicit KtDbMLeaderImp(KtDbObject *facade);
    ~KtDbMLeaderImp() override;
    KtDbMLeaderImp(const KtDbMLeaderImp &) = delete;
    KtDbMLeaderImp &operator=(const KtDbMLeaderImp &) = delete;

    // ---- model ----
    /// The multileader's own context data, never null.
    KtDbMLeaderObjectContextData *getMleaderContextData() const { return m_mleaderContextData; }

    /// Its implementation object.
    KtDbMLeaderObjectContextDataImp *mleaderContextImp() const;
    /// The context data the object-context protocol answers for this multileader under
    /// "ACDB_ANNOTATIONSCALES" (the own one), or null.
    KtDbMLeaderObjectContextData *currentContextData() const;
    /// Sets or clears bit type; write asserted. A type above 30 throws an empty wide text.
    Tavo::ErrorStatus setOverride(KtDbMLeader::PropertyOverrideType type, bool isOverride);
    /// A type above 30 throws an empty wide text.
    bool isOverride(KtDbMLeader::PropertyOverrideType type) const;
    /// Sets bit type without the write assertion; for setters that asserted already.
    void markOverride(KtDbMLeader::PropertyOverrideType type);

    /// The common start of a property setter: write asserted, value stored in field and bit
    /// type set. The status of the assertion; nothing changes when it fails.
    template <typename T>
    Tavo::ErrorStatus setOverriddenField(T &field, const T &value,
                                         KtDbMLeader::PropertyOverrideType type)
    {
        Tavo::ErrorStatus es = assertWriteEnabled(true, true);
        if (es != Tavo::eOk)
            return es;
        field = value;
        markOverride(type);
        return Tavo::eOk;
    }

    /// Deletes every label and empties blockLabels.
    void clearBlockLabels();

    /// Stores the internal-use flag; no assertion, no override bit.
    void setInternalUseFlag(bool flag) { m_internalUseFlag = flag; }

    bool internalUseFlag() const { return m_internalUseFlag; }

    // ---- filing ----
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// The attribute definition of the block blockId: by id (byId, index receives its count
    /// among the block's definitions, from 1) or by index (attDefId receives its id). Erased
    /// entities are passed over; false when none is found or the block cannot be opened.
    bool findAttributeDefiniton(KtDbObjectId blockId, KtDbObjectId &attDefId, int &index,
                                bool byId) const;
    /// Turns the layout values of a 2007 file into the context's own: a text attached at the
    /// centre with a line is centred again, and every landing point moves back by its dogleg.
    /// The two numbers are not used. eOk.
    Tavo::ErrorStatus composeFromR21(KtDbMLeaderObjectContextData *context, short, short);
    // ---- end filing ----

    // ---- draw ----
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    Tavo::ErrorStatus setEnableAnnotationScale(bool enable);
    bool enableAnnotationScale() const;
    KtGeVector3d normal() const;

    /// An attribute value of block content as drawing uses it: one of blockLabels, or one made
    /// for a definition that has none yet.
    struct DrawLabel
    {
        int uiIndex = 0;
        KtDbObjectId attDefId;
        KtString text;
        double width = 0.0;
    };

    void drawBlockReferenceContentType(KtGiWorldDraw *worldDraw,
                                       KtDbMLeaderObjectContextData *context);
    void drawMTextContentField(KtGiCommonDraw *draw, KtDbMLeaderObjectContextData *context);
    void drawMLeaderLeaderLine(KtGiWorldDraw *worldDraw, KtDbMLeaderObjectContextData *context);
    void drawMTextFrame(KtGiWorldDraw *worldDraw, KtDbMLeaderObjectContextData *context);
    void drawDogLeg(KtGiWorldDraw *worldDraw, ML_LeaderRoot *root);
    /// start becomes where the line's drawn curve begins: the tip, or the base of the arrowhead.
    void drawArrowHeader(KtGiWorldDraw *worldDraw, ML_Leader *line, KtGePoint3d &start,
                         KtDbMLeaderObjectContextData *context);
    void drawLeaderLine(KtGiWorldDraw *worldDraw, ML_Leader *line, const KtGePoint3d &start,
                        KtDbMLeaderObjectContextData *context);
    void drawMultiLeaders(KtGiWorldDraw *worldDraw, KtArray<ML_Leader *> &lines,
                          KtDbMLeaderObjectContextData *context);
    /// The block's entities one by one, by-block and by-layer colours and lineweights resolved;
    /// false for a null reference.
    bool drawArrowTableBlock(KtGiWorldDraw *worldDraw, KtDbBlockReference *reference) const;
    /// The four built-in arrowhead points (three corners, then the base midpoint) appended.
    /// eNullPtr without context, eInvalidContext for an arrowhead size below 1e-10, else the
    /// status of getLastPointVector.
    Tavo::ErrorStatus getArrowPoints(const ML_Leader *line, KtArray<KtGePoint3d> &points,
                                     KtDbMLeaderObjectContextData *context) const;
    /// The unit direction of the line's first segment towards the tip; eInvalidInput without
    /// points or for a segment shorter than twice the drawn arrowhead.
    Tavo::ErrorStatus getLastPointVector(KtDbMLeaderObjectContextData *context,
                                         const ML_Leader *line, KtGeVector3d &vector) const;
    /// A new reference belonging to no database that the caller deletes, or null.
    KtDbBlockReference *recomputeBlockReference(KtDbObjectId blockId, const KtGePoint3d &position,
                                                const KtGeScale3d &scale, double rotation,
                                                const KtDbEntity *source) const;
    /// The angle of vector in the multileader's plane.
    double calcEcsDirNormalReleateVal(const KtGeVector3d &vector) const;
    /// eNullPtr without context, line or block content; eInvalidInput (point = the block's
    /// position) for a line without points; eNoIntersections.
    Tavo::ErrorStatus getNearestIntersectPt(KtDbMLeaderObjectContextData *context,
                                            const ML_Leader *line, KtGePoint3d &point) const;
    /// The five frame points; eNullPtr without MText content, eInvalidContext for an unknown
    /// text alignment.
    Tavo::ErrorStatus calcMTextFramePts(KtArray<KtGePoint3d> &points,
                                        KtDbMLeaderObjectContextData *context) const;
    /// The two ends of the underline or overline of side; eNullPtr when the side draws none,
    /// eInvalidContext for an unknown side; eOk without points for a right side whose line the
    /// left one draws.
    Tavo::ErrorStatus getPointsFromMTextContent(KtArray<KtGePoint3d> &points,
                                                KtDbMLeaderObjectContextData *context,
                                                KtDbMLeaderStyle::LeaderDirectionType side) const;
    /// The attachment offset of type; the zero vector without MText content.
    KtGeVector3d
    recomputeMTextDirectionByTextAttachmentType(KtDbMLeaderObjectContextData *context,
                                                KtDbMLeaderStyle::TextAttachmentType type) const;
    /// The multileader's own colour for by-block and by-layer colours.
    KtCmColor getRealColor(const KtCmColor &color) const;
    KtCmEntityColor getByBlockLayerColor(const KtCmColor &color) const;
    KtCmColor procContentColor(const KtCmColor &color) const;
    /// Rebuilds blockLabels from the content block.
    void setBlockRefAttributes();
    /// The x axis of the context's plane; the world X axis without a context.
    void getAxis(KtGeVector3d &axis) const;
    /// The arrowhead block of that line: its arrowHeads entry, else the multileader's.
    KtDbObjectId arrowSymbolId(int leaderLineIndex) const;
    /// The dogleg in force.
    bool isDoglegEnabled() const;
    /// The attachment direction in force: the first root's, else the multileader's.
    KtDbMLeaderStyle::TextAttachmentDirection
    textAttachmentDirection(const KtDbMLeaderObjectContextData *context) const;

    /// The side of a root; the one rule of baseVectorAxisDirectionReleation, under the name
    /// that drawing's callers use.
    KtDbMLeaderStyle::LeaderDirectionType leaderRootSide(const ML_LeaderRoot &root) const
    {
        return baseVectorAxisDirectionReleation(&root);
    }

    /// The first root on side, or null.
    ML_LeaderRoot *
    getMLeaderLineInfoByLeaderLineIndex(KtDbMLeaderObjectContextData *context,
                                        KtDbMLeaderStyle::LeaderDirectionType side) const;
    /// The context's landing gap when its first root attaches horizontally; otherwise 0.
    double effectiveLandingGap(KtDbMLeaderObjectContextData *context) const;
    /// The MText's actual width and height with the multileader's "TEXT" field's value; 0 for
    /// a null MText.
    double calcMTextFieldWidth(const KtDbMText *mtext) const;
    double calcMTextFieldHeight(const KtDbMText *mtext) const;
    bool isSingleLeaderLineMTextContent() const;

private:
    void drawBlockContentAttributes(KtGiWorldDraw *worldDraw, KtDbMLeaderObjectContextData *context,
                                    KtDbBlockReference *reference);
    void keepAttributePlace(KtDbAttribute &attribute, const KtDbAttributeDefinition &definition,
                            const KtGeMatrix3d &transform) const;
    void drawAttributeMText(KtGiWorldDraw *worldDraw, KtDbAttribute &attribute, KtDbMText &text,
                            const DrawLabel &value, bool multiline, const KtGeMatrix3d &transform,
                            const KtGeVector3d &n, const KtGeVector3d &axis,
                            const KtDbBlockReference *reference) const;
    /// The value text of the multileader's field of that name; empty without one.
    KtString fieldValueText(const wchar_t *name) const;
    bool findBlockLabel(KtDbObjectId definitionId, DrawLabel &value) const;
    /// What setBlockRefAttributes would make of blockLabels, without storing it.
    void blockLabelsFor(KtDbMLeaderObjectContextData *context,
                        std::vector<DrawLabel> &labels) const;
    /// The walk behind blockLabelsFor; with store, what it makes is stored there as well.
    void walkBlockLabels(KtDbMLeaderObjectContextData *context, std::vector<DrawLabel> &labels,
                         KtDbMLeaderImp *store) const;
    double measureMTextWithField(const KtDbMText *mtext, bool width) const;

public:
    // ---- end draw ----

    // ---- layout ----
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    bool hasContent() const;
    Tavo::ErrorStatus recomputeBreakPoints();
    bool enableDogleg() const;
    KtDbMLeaderStyle::ContentType contentType() const;
    int numLeaderLines() const;
    Tavo::ErrorStatus getTextLocation(KtGePoint3d &location) const;
    Tavo::ErrorStatus getBlockPosition(KtGePoint3d &position) const;
    // placement
    Tavo::ErrorStatus moveMLeader(const KtGeVector3d &vector, KtDbMLeader::MoveType moveType,
                                  bool autoSwitchDogleg);
    KtGePlane plane() const;
    void setPlane(const KtGePlane &plane);
    Tavo::ErrorStatus connectionPoint(const KtGeVector3d &vector, KtGePoint3d &point,
                                      KtDbMLeaderStyle::TextAttachmentDirection direction) const;
    Tavo::ErrorStatus connectionPoint(const KtGeVector3d &vector, KtGePoint3d &point) const;
    Tavo::ErrorStatus setBlockPosition(const KtGePoint3d &position);
    Tavo::ErrorStatus setTextLocation(const KtGePoint3d &location);
    Tavo::ErrorStatus setToleranceLocation(const KtGePoint3d &location);
    Tavo::ErrorStatus getToleranceLocation(KtGePoint3d &location) const;
    Tavo::ErrorStatus getContentGeomExtents(KtDbExtents &extents) const;
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    void gripStatus(KtDb::GripStat status);
    Tavo::ErrorStatus getGripEntityUCS(const void *gripAppData, KtGeVector3d &normal,
                                       KtGePoint3d &origin, KtGeVector3d &xAxis) const;
    Tavo::ErrorStatus highlight(const KtDbFullSubentPath &path, bool highlightAll) const;
    Tavo::ErrorStatus unhighlight(const KtDbFullSubentPath &path, bool highlightAll) const;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus subGetClassID(_GUID *classId) const;
    Tavo::ErrorStatus setContextDataManager(void *manager);
    void *getContextDataManager() const;

    // The layout order, run after every change of content, landing, dogleg, scale, attachment
    // or transformation: the content base point (stored by the caller), then the MText
    // location, then the landing points. Each works on the context given; callers pass the
    // current one.
    /// The content base point from the reference root's dogleg end into point; eInvalidContext
    /// without context, roots or a set landing point, eNullPtr without a root to use.
    Tavo::ErrorStatus recomputeContentPosition(KtDbMLeaderObjectContextData *context,
                                               KtGePoint3d &point) const;
    /// The MText location for the content base point; the origin for a null context or one of
    /// another class.
    KtGePoint3d recomputeTextLocation(KtDbObjectContextData *context) const;
    /// Moves every root's landing point so that its dogleg ends where the content is met.
    void recomputeMultiLeaderLine(KtDbMLeaderObjectContextData *context);
    /// The whole order: content base point stored on success, MText location, landing points.
    void recomputeLayout(KtDbMLeaderObjectContextData *context);
    /// Stores a side's attachment (3 top, 2 right, 1 left, others bottom), edits the underline
    /// code of the text and lays out again; eInvalidContext without context.
    Tavo::ErrorStatus
    setObjectContextTextAttachmentType(KtDbMLeaderObjectContextData *context,
                                       KtDbMLeaderStyle::TextAttachmentType type,
                                       KtDbMLeaderStyle::LeaderDirectionType side);
    /// Block content: the distance of its connection points; MText: field width plus two
    /// landing gaps; otherwise 0.
    double calcContentWidth(KtDbMLeaderObjectContextData *context) const;
    /// The landing gap in force: 0 without roots or with a vertical first root.
    double getLandingGapRelateToTextAlignmentDir(KtDbMLeaderObjectContextData *context) const;
    /// The MText attachment point of the context's alignment: top left, centre or right.
    int adjustAttachmentPoint(KtDbMLeaderObjectContextData *context) const;
    // placement helpers
    /// Moves the points moveType names by vector projected onto the plane; eNullPtr without
    /// context. With autoSwitch the dogleg switch runs after.
    Tavo::ErrorStatus setContextObjectBlockPosition(const KtGeVector3d &vector,
                                                    KtDbMLeader::MoveType moveType,
                                                    KtDbMLeaderObjectContextData *context,
                                                    bool autoSwitch);
    /// The context's content base point; the origin without context.
    KtGePoint3d getToleranceLocation(KtDbMLeaderObjectContextData *context) const;
    /// The block reference position that puts the content on the content base point.
    KtGePoint3d recomputePosition(KtDbMLeaderObjectContextData *context) const;
    /// The two boundary points of the block content along the axis; eNullPtr without context,
    /// eInvalidContext without block reference, or the extents' failure.
    Tavo::ErrorStatus calcBlockReferenceWidth(KtGePoint3d &first, KtGePoint3d &second,
                                              KtDbMLeaderObjectContextData *context,
                                              bool force) const;
    /// color as a true colour, a by-layer one through layer.
    KtCmColor getLayerColor(const KtCmColor &color, const KtDbObjectId &layerId) const;
    /// The colour of the layer at layerIndex of the globals' table, or of its record.
    static KtCmEntityColor ktcmGetLayerColorTableColor(KtDbGlobals *globals, int layerIndex,
                                                       const KtDbObjectId &layerId);
    /// in as a true colour: index 0 and 256 black, 7 white, others from the palette.
    static void resolveColor(KtCmEntityColor &out, const KtCmEntityColor &in);
    // ---- end layout ----

    // ---- edit ----
    Tavo::ErrorStatus getLeaderIndexes(KtArray<int> &leaderIndexes) const;
    Tavo::ErrorStatus addLeader(int &leaderIndex);
    Tavo::ErrorStatus removeLeader(int leaderIndex);
    Tavo::ErrorStatus getLeaderLineIndexes(KtArray<int> &leaderLineIndexes) const;
    Tavo::ErrorStatus getLeaderIndex(int leaderLineIndex, int &leaderIndex) const;
    Tavo::ErrorStatus getLeaderLineIndexes(int leaderIndex, KtArray<int> &leaderLineIndexes) const;
    Tavo::ErrorStatus addLeaderLine(int leaderIndex, int &leaderLineIndex);
    Tavo::ErrorStatus addLeaderLine(const KtGePoint3d &point, int &leaderLineIndex);
    Tavo::ErrorStatus removeLeaderLine(int leaderLineIndex);
    Tavo::ErrorStatus removeLeaderLineRefAssoc(int leaderLineIndex) const;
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
    Tavo::ErrorStatus setDoglegDirection(int leaderIndex, const KtGeVector3d &vector);
    Tavo::ErrorStatus getDoglegDirection(int leaderIndex, KtGeVector3d &vector) const;
    Tavo::ErrorStatus setLandingGap(double gap);
    double landingGap() const;
    Tavo::ErrorStatus setEnableLanding(bool enable);
    Tavo::ErrorStatus setEnableDogleg(bool enable);
    Tavo::ErrorStatus setDoglegLength(double length);
    double doglegLength() const;
    Tavo::ErrorStatus setDoglegLength(int leaderIndex, double length);
    Tavo::ErrorStatus doglegLength(int leaderIndex, double &length) const;
    Tavo::ErrorStatus setLeaderLineType(KtDbMLeaderStyle::LeaderType type);
    KtDbMLeaderStyle::LeaderType leaderLineType() const;
    Tavo::ErrorStatus setLeaderLineType(int leaderLineIndex, KtDbMLeaderStyle::LeaderType type);
    Tavo::ErrorStatus getLeaderLineType(int leaderLineIndex,
                                        KtDbMLeaderStyle::LeaderType &type) const;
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
    Tavo::ErrorStatus setArrowSize(int leaderLineIndex, double size);
    Tavo::ErrorStatus getArrowSize(int leaderLineIndex, double &size) const;
    // content
    Tavo::ErrorStatus setContentType(KtDbMLeaderStyle::ContentType type);
    Tavo::ErrorStatus setTextStyleId(KtDbObjectId textStyleId);
    KtDbObjectId textStyleId() const;
    Tavo::ErrorStatus setTextAttachmentType(KtDbMLeaderStyle::TextAttachmentType type,
                                            KtDbMLeaderStyle::LeaderDirectionType direction);
    KtDbMLeaderStyle::TextAttachmentType
    textAttachmentType(KtDbMLeaderStyle::LeaderDirectionType direction) const;
    Tavo::ErrorStatus setTextAttachmentType(KtDbMLeaderStyle::TextAttachmentType type);
    KtDbMLeaderStyle::TextAttachmentType textAttachmentType() const;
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
    Tavo::ErrorStatus setMText(const KtDbMText *mtext);
    Tavo::ErrorStatus setExtendLeaderToText(bool extend);
    bool extendLeaderToText() const;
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
    Tavo::ErrorStatus getBlockAttributeValue(KtDbObjectId attdefId,
                                             KtDbAttribute *&attribute) const;
    Tavo::ErrorStatus getBlockAttributeValue(KtDbObjectId attdefId, wchar_t *&value) const;
    Tavo::ErrorStatus setBlockAttributeValue(KtDbObjectId attdefId, const KtDbAttribute *attribute);
    Tavo::ErrorStatus setBlockAttributeValue(KtDbObjectId attdefId, const wchar_t *value);
    // leaders of a context and the side of the content they are on
    /// Appends a root of the lowest free index with the given attachment direction; leaderIndex
    /// is -1 on failure. eInvalidContext without context, eOutOfRange when all are taken.
    Tavo::ErrorStatus addLeader(KtDbMLeaderObjectContextData *context, int &leaderIndex,
                                KtDbMLeaderStyle::TextAttachmentDirection direction);
    /// Removes the root's lines, then the root (deleted). eInvalidInput for null arguments.
    Tavo::ErrorStatus removeLeader(KtDbMLeaderObjectContextData *context, ML_LeaderRoot *root);
    /// The root's dogleg direction, with its length and landing point laid out for it.
    /// eInvalidInput for null arguments or a zero vector.
    Tavo::ErrorStatus setLeaderLineBaseVector(KtDbMLeaderObjectContextData *context,
                                              ML_LeaderRoot *root, const KtGeVector3d &vector);
    /// The side of the content the root is on; kDirectionUnknown for null.
    KtDbMLeaderStyle::LeaderDirectionType
    baseVectorAxisDirectionReleation(const ML_LeaderRoot *root) const;
    /// The side of the content a leader coming along vector (towards the content) is on.
    KtDbMLeaderStyle::LeaderDirectionType
    calcLeaderType(const KtDbMLeaderObjectContextData *context,
                   KtDbMLeaderStyle::TextAttachmentDirection direction,
                   const KtGeVector3d &vector) const;
    /// The axis, reversed for the right and top sides.
    KtGeVector3d getXDirection(KtDbMLeaderStyle::LeaderDirectionType side) const;
    bool isCodirectionalToAxis(const KtGeVector3d &vector) const;
    /// The vector's dot product with the axis is 0 or more.
    bool dotAxis(const KtGeVector3d &vector) const;
    /// From the root's landing point to the last vertex a caller sees: zero with a dogleg,
    /// else the dogleg itself.
    KtGeVector3d lastVertexOffset(const ML_LeaderRoot *root) const;
    // content at the level of a context (also used by the style synchronisation)
    Tavo::ErrorStatus setObjectContextTextAngleType(KtDbObjectContextData *context);
    /// eInvalidContext without a multileader context.
    Tavo::ErrorStatus setObjectContextTextAlignmentType(KtDbObjectContextData *context,
                                                        KtDbMLeaderStyle::TextAlignmentType type);
    /// height is held scaled; eOk also without context.
    Tavo::ErrorStatus setObjectContextTextHeight(double height, KtDbObjectContextData *context);
    /// eInvalidContext without a multileader context.
    Tavo::ErrorStatus
    setObjectContextBlockConnectionType(KtDbObjectContextData *context,
                                        KtDbMLeaderStyle::BlockConnectionType type);
    /// Turns the MText, the doglegs and the plane to direction. eNullPtr without context.
    Tavo::ErrorStatus setObjectContextTextDir(KtDbObjectContextData *context,
                                              const KtGeVector3d &direction);
    /// The MText's field height and a fifth of its text height; 0 without MText.
    double calcTextHeightWithAdjustFactor(const KtDbObjectContextData *context) const;
    /// False for a null block, one that cannot be read, or one that reaches this multileader
    /// or itself again through its nested block references.
    bool checkBlockContentSuccess(KtDbObjectId block) const;
    /// The paragraph-alignment code of number index (1 to 4), else the empty text.
    static const wchar_t *getMTextContentPrefixString(short index);
    /// text after its paragraph-alignment code, whose number (0 for none) goes into index.
    static const wchar_t *getContentsWithoutPrefix(const wchar_t *text, short &index);
    /// The label of the attribute definition, or null.
    ML_Label *blockLabelOf(KtDbObjectId attdefId) const;
    // ---- end edit ----

private:
    // ---- edit (private) ----
    void copyTextField(const KtDbMText *source);
    void relayBlockContent(KtDbMLeaderObjectContextData *context);
    Tavo::ErrorStatus findContentAttributeDefinition(KtDbObjectId attdefId,
                                                     KtDbAttributeDefinition *&definition) const;
    // ---- end edit (private) ----

public:
    // ---- grips ----
    Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const override;
    Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                          const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const;
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus moveGripPointsAt(const KtDbVoidPtrArray &gripAppData,
                                       const KtGeVector3d &offset, int bitflags);
    /// The internal grip list: the grip points with their kinds, in the order of the displayed
    /// list. eNullPtr without current context data.
    Tavo::ErrorStatus getGripPointsType(KtArray<KtGePoint3d> &points, KtArray<int> &kinds) const;
    /// moveGripPointsAtNew.
    Tavo::ErrorStatus moveGripPointsAt(int kind, const KtGePoint3d &gripPoint,
                                       const KtGeVector3d &offset);
    /// Runs the move of a grip kind at gripPoint; eOk whatever the move finds, eNullPtr
    /// without current context data.
    Tavo::ErrorStatus moveGripPointsAtNew(int kind, const KtGePoint3d &gripPoint,
                                          const KtGeVector3d &offset);
    /// The moves of an inner vertex, a last vertex, a landing point and a dogleg end of the
    /// roots on side; true when the root or vertex was found.
    bool pvMoveGripMode0(KtDbMLeaderObjectContextData *context, int side,
                         const KtGePoint3d &gripPoint, const KtGeVector3d &offset);
    bool pvMoveGripMode1(KtDbMLeaderObjectContextData *context, int side,
                         const KtGePoint3d &gripPoint, const KtGeVector3d &offset);
    bool pvMoveGripMode2(KtDbMLeaderObjectContextData *context, int side,
                         const KtGePoint3d &gripPoint, const KtGeVector3d &offset);
    bool pvMoveGripMode3(KtDbMLeaderObjectContextData *context, int side,
                         const KtGePoint3d &gripPoint, const KtGeVector3d &offset);
    /// The move of the content with every landing; true.
    bool pvMoveGripMode4(KtDbMLeaderObjectContextData *context, const KtGePoint3d &gripPoint,
                         const KtGeVector3d &offset);
    // anchoring by text rows
    /// The height each paragraph of the MText adds, measured with the underline code in front;
    /// false without MText or with empty contents (count 0).
    bool getMTextRowHeights(KtDbMLeaderObjectContextData *context, int &count,
                            KtArray<double> &heights) const;
    /// getMTextRowHeights; eNoClassId without MText, otherwise eOk.
    Tavo::ErrorStatus GetMTextRowHeights(KtDbMLeaderObjectContextData *context, int &count,
                                         KtArray<double> &heights) const;
    /// The point below point where a leader of attachment type meets the MText; false, result
    /// untouched, without MText.
    bool recomputePoint1(KtDbMLeaderObjectContextData *context,
                         KtDbMLeaderStyle::TextAttachmentType type, const KtGePoint3d &point,
                         KtGePoint3d &result) const;
    /// recomputePoint1 that hands the MText back to the context; eNoClassId without MText.
    Tavo::ErrorStatus RecomputePoint1(KtDbMLeaderObjectContextData *context,
                                      KtDbMLeaderStyle::TextAttachmentType type,
                                      const KtGePoint3d &point, KtGePoint3d &result);
    /// RecomputePoint1 above the point, with the up direction doubled when doubled is set.
    Tavo::ErrorStatus RecomputePoint2(KtDbMLeaderObjectContextData *context,
                                      KtDbMLeaderStyle::TextAttachmentType type,
                                      const KtGePoint3d &point, KtGePoint3d &result, bool doubled);
    /// Lands root leaderIndex where its side of the MText is met; always 1.
    int updateConnectionPoint(KtDbMLeaderObjectContextData *context, int leaderIndex);
    /// Gives the root the entity's attachment direction and turns a single-root MText to the
    /// side away from its leader. eNullPtr without context, eInvalidInput without the root, the
    /// open status of a style that cannot be read (nothing changed).
    Tavo::ErrorStatus UpdateTextAlignment(int leaderIndex);
    /// UpdateTextAlignment for MText content; eOk otherwise.
    Tavo::ErrorStatus RecomputeMLeaderData(int leaderIndex);
    /// Lays root leaderIndex and the content out again for content type. Statuses as
    /// UpdateTextAlignment.
    Tavo::ErrorStatus RecomputeMLeaderData2(int leaderIndex, KtDbMLeaderStyle::ContentType type);
    /// Where a chord through the block content at the connection height meets the block's
    /// geometry: count points, the origin, the extents' centre, the rightmost and the leftmost
    /// point. Count 0 for empty extents or no block reference; eNullPtr without context.
    Tavo::ErrorStatus RecomputeIntersectWithBlock(KtDbMLeaderObjectContextData *context,
                                                  KtDbMLeaderStyle::BlockConnectionType type,
                                                  int &count, KtGePoint3d &origin,
                                                  KtGePoint3d &centre, KtGePoint3d &right,
                                                  KtGePoint3d &left) const;
    /// The x axis of the context's plane (its y axis is the context's getAxis()).
    static KtGeVector3d planeXAxis(const KtDbMLeaderObjectContextData *context);
    // ---- end grips ----

    // ---- style ----
    Tavo::ErrorStatus setTextAttachmentDirection(KtDbMLeaderStyle::TextAttachmentDirection dir);
    KtDbMLeaderStyle::TextAttachmentDirection textAttachmentDirection() const;
    Tavo::ErrorStatus setMLeaderStyle(KtDbObjectId newStyleId);
    KtDbObjectId MLeaderStyle() const;
    Tavo::ErrorStatus getOverridedMLeaderStyle(KtDbMLeaderStyle &style);
    void modified(const KtDbObject *dbObj) override;
    Tavo::ErrorStatus setScale(double scale);
    double scale() const;
    Tavo::ErrorStatus updateContentScale(KtDbMLeaderObjectContextData *context);
    Tavo::ErrorStatus postMLeaderToDb(KtDbDatabase *db);
    Tavo::ErrorStatus updateLeaderLinePosition();
    /// Copies every property whose override bit is clear from the style (all of them, the bits
    /// cleared first, with clearOverrides). eNullPtr without current context data, or the
    /// status of opening the style; nothing changes then.
    Tavo::ErrorStatus syncMLeaderStyleData(bool clearOverrides);
    /// Rescales context from its overall scale to newScale; sizes that come out as 0 and
    /// follow the style take the style's. eInvalidContext without context, else eOk.
    Tavo::ErrorStatus updateContentScale2(double newScale, KtDbMLeaderObjectContextData *context);
    /// Moves each leader line whose last own vertex lies on another side of the content than
    /// its leader to a leader of that side (made when missing); leaders left without lines go.
    /// eNullPtr without context.
    Tavo::ErrorStatus autoSwitchDogleg(KtDbMLeaderObjectContextData *context);
    /// Gives every leader of context the direction and moves the content to suit it.
    /// eInvalidContext without context.
    Tavo::ErrorStatus syncCtxDataToMLeaderline(KtDbMLeaderObjectContextData *context,
                                               KtDbMLeaderStyle::TextAttachmentDirection direction);
    /// The content base point under the MText for leaders that attach at top or bottom;
    /// eInvalidContext without MText.
    Tavo::ErrorStatus recomputeTextLocationInVerticDir(KtDbMLeaderObjectContextData *context,
                                                       KtGePoint3d &point);
    /// The multileader counts as modified; eNullPtr without current context data.
    Tavo::ErrorStatus fieldEvaluated(int);
    /// The context's MText takes the changed field text; eNullPtr without current context data.
    Tavo::ErrorStatus fieldModified(KtDbField *field, int);
    /// Registers the application name in db (null: the working database) when missing; eOk.
    static Tavo::ErrorStatus mleaderRegApp(const wchar_t *name, KtDbDatabase *db);
    // ---- end style ----

    // ---- older ----
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    const KtGePlane *projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker) const;
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    void list() const override;
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    Tavo::ErrorStatus getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                               const KtGePoint3d &pickPoint,
                                               const KtGeMatrix3d &viewXform, int &numPaths,
                                               KtDbFullSubentPath *&subentPaths, int numInserts,
                                               KtDbObjectId *entAndInsertStack) const;
    Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                               KtArray<std::intptr_t> &gsMarkers) const;
    Tavo::ErrorStatus deleteSubentPaths(const KtArray<KtDbFullSubentPath> &paths);
    KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const;
    Tavo::ErrorStatus getGripPointsAtSubentPath(const KtDbFullSubentPath &path,
                                                KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                                int gripSize, const KtGeVector3d &curViewDir,
                                                int bitflags) const;
    Tavo::ErrorStatus moveGripPointsAtSubentPaths(const KtArray<KtDbFullSubentPath> &paths,
                                                  const KtDbVoidPtrArray &gripAppData,
                                                  const KtGeVector3d &offset, int bitflags);
    Tavo::ErrorStatus subErase(bool erasing) override;
    Tavo::ErrorStatus subClose() override;
    void objectClosed(KtDbObjectId objId) override;
    KtDbMText *mtext() const;
    int numLeaders() const;
    bool enableLanding() const;
    double arrowSize() const;
    Tavo::ErrorStatus removeLeaderLine(int leaderLineIndex, bool removeAssociation);
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// decomposeForSave of a DXF save.
    Tavo::ErrorStatus decomposeDxfForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                          KtDbObjectId &replaceId, bool &exchangeXData);
    /// The pieces in a new anonymous block and a reference to it at the origin: replaceObj, owned
    /// by the caller. Inside a save the reference takes the multileader's id until the file is
    /// written (replaceObj null), and the block goes afterwards. Nothing for a multileader
    /// without pieces; explode's failure; eNoDatabase, the block table's failure, eInvalidInput
    /// or eOutOfMemory.
    Tavo::ErrorStatus decomposeForR13Save(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                          KtDbObjectId &replaceId, bool exchangeXData);
    /// The round-trip record of what the version has no field for, and the context rewritten
    /// for versions without vertical attachment; always eOk. Inside a save the multileader
    /// takes back its state once the file is written (takeBackFromSave).
    Tavo::ErrorStatus decomposeForR24Save(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                          KtDbObjectId &replaceId, bool exchangeXData);
    /// The landings of context moved to their ends and its text attachments set for versions
    /// without vertical attachment; always eOk.
    Tavo::ErrorStatus decomposeToR21(KtDbMLeaderObjectContextData *context);
    /// The n-th leader line of the current context counting through the roots in order; null.
    ML_Leader *getLeaderLine(unsigned int n) const;
    /// Gives back what decomposeForR24Save changed for the file written by a save that is being
    /// taken back; false when nothing was kept (loading then reads the record instead).
    bool takeBackFromSave();

    // The pieces as new entities of no database, owned by the caller; null when there is none.
    KtDbEntity *genTmpSpline(int leaderLineIndex, KtDbMLeaderObjectContextData *context) const;
    KtDbLine *genTmpLeaderLine(int leaderIndex, KtDbMLeaderObjectContextData *context) const;
    KtDbEntity *getArrowSymbolEntity(int leaderLineIndex,
                                     KtDbMLeaderObjectContextData *context) const;
    KtDbPolyline *genTmpPolylineFromMText(KtDbMLeaderObjectContextData *context) const;
    KtDbPolyline *genTmpPolylineFromMTextContent(KtDbMLeaderObjectContextData *context,
                                                 KtDbMLeaderStyle::LeaderDirectionType side) const;
    KtDbBlockReference *getTmpAttributerBlockReference(KtDbMLeaderObjectContextData *context) const;
    KtDbPolyline *genPolylineFromPts(const KtArray<KtGePoint3d> &points) const;
    KtDbPolyline *genPolylineFromPtsWithLineType(const KtArray<KtGePoint3d> &points,
                                                 KtDbMLeaderObjectContextData *context) const;
    /// The intersections of other with the entities of reference's block, nested references
    /// walked; eNullPtr for a null reference, eInvalidContext when the block cannot be walked.
    Tavo::ErrorStatus calIntersectWith(const KtDbBlockReference *reference, const KtDbEntity *other,
                                       KtDb::Intersect intType, const KtGePlane *projPlane,
                                       KtArray<KtGePoint3d> &points,
                                       std::intptr_t otherGsMarker) const;
    Tavo::ErrorStatus intersectWithBlockReference(const KtDbBlockReference *reference,
                                                  const KtDbEntity *other, KtDb::Intersect intType,
                                                  KtArray<KtGePoint3d> &points,
                                                  std::intptr_t otherGsMarker) const;
    /// eNullPtr without context.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents,
                                     KtDbMLeaderObjectContextData *context) const;
    Tavo::ErrorStatus getContentGeomExtents(KtDbExtents &extents,
                                            KtDbMLeaderObjectContextData *context) const;
    /// The centre of the content extents; the origin when they cannot be had. eOk.
    Tavo::ErrorStatus getContentGeomMidPoint(KtGePoint3d &point,
                                             KtDbMLeaderObjectContextData *context) const;
    /// The label of blockLabels for the definition, or null.
    const ML_Label *findAttributeValue(KtDbObjectId attDefId) const;

private:
    /// What decomposeForR24Save changes, as it was before a save changed it.
    struct SaveKept
    {
        struct Root
        {
            KtGePoint3d lastLeaderPoint;
            double doglegLength = 0.0;
        };

        bool taken = false;
        std::uint32_t overrideFlags = 0;
        double doglegLength = 0.0;
        KtGePoint3d contentBasePoint;
        KtDbMLeaderStyle::TextAttachmentType styleLeftAttachment =
                KtDbMLeaderStyle::kAttachTopOfTopLine;
        KtDbMLeaderStyle::TextAttachmentType styleRightAttachment =
                KtDbMLeaderStyle::kAttachTopOfTopLine;
        std::vector<Root> roots;
        bool hasMText = false;
        std::wstring contents;
        /// Freed with ktutRelRb.
        std::shared_ptr<resbuf> versionXData;
        bool hadExtensionDictionary = false;
        /// The round-trip record there before, if any; freed with ktutRelRb.
        std::shared_ptr<resbuf> record;
    };

    /// Keeps the state for takeBackFromSave, once per save, inside a save only.
    void keepForSaveTakeBack();
    /// Gives entity, a temporary one made for a leader line, the multileader's properties and
    /// the leader lines' colour, linetype and lineweight.
    void queriesTakeLeaderLineLook(KtDbEntity *entity) const;
    static KtDbPolyline *queriesPolylineInPlane(const KtArray<KtGePoint3d> &points,
                                                const KtGeVector3d &normal);

    SaveKept m_saveKept;

public:
    // ---- end older ----

    // ---- fields (declaration order, defaults of a new multileader) ----
    KtDbObjectId m_mleaderStyleId;
    std::uint32_t m_overrideFlags = 0;
    KtDbMLeaderStyle::LeaderType m_leaderLineType = KtDbMLeaderStyle::kLeaderStraight;
    KtCmColor m_leaderLineColor;
    KtDbObjectId m_leaderLineTypeId;
    KtDb::LineWeight m_leaderLineWeight = static_cast<KtDb::LineWeight>(-2);
    bool m_enableLanding = true;
    bool m_enableDogleg = true;
    double m_doglegLength = 0.0;
    KtDbObjectId m_arrowSymbolId;
    double m_arrowSize = 4.0;
    KtDbMLeaderStyle::ContentType m_contentType = KtDbMLeaderStyle::kContentNone;
    KtDbObjectId m_textStyleId;
    KtDbMLeaderStyle::TextAttachmentDirection m_textAttachmentDirection =
            KtDbMLeaderStyle::kAttachHorizontal;
    KtDbMLeaderStyle::TextAttachmentType m_textLeftAttachmentType =
            KtDbMLeaderStyle::kAttachTopOfTopLine;
    KtDbMLeaderStyle::TextAttachmentType m_textRightAttachmentType =
            KtDbMLeaderStyle::kAttachTopOfTopLine;
    KtDbMLeaderStyle::TextAttachmentType m_textBottomAttachmentType =
            KtDbMLeaderStyle::kAttachTopOfTopLine;
    KtDbMLeaderStyle::TextAttachmentType m_textTopAttachmentType =
            KtDbMLeaderStyle::kAttachTopOfTopLine;
    KtDbMLeaderStyle::TextAngleType m_textAngleType = KtDbMLeaderStyle::kTextAngleAlongLeader;
    KtDbMLeaderStyle::TextAlignmentType m_textAlignmentType = KtDbMLeaderStyle::kTextAlignLeft;
    KtCmColor m_textColor;
    bool m_enableFrameText = false;
    KtDbObjectId m_blockContentId;
    KtCmColor m_blockColor;
    KtGeScale3d m_blockScale{1.0, 1.0, 1.0};
    double m_blockRotation = 0.0;
    KtDbMLeaderStyle::BlockConnectionType m_blockConnectionType =
            KtDbMLeaderStyle::kConnectAtExtentsMiddle;
    bool m_enableAnnotationScale = false;
    /// Kept for the caller, not owned.
    void *m_contextDataManager = nullptr;
    /// Owned labels.
    KtArray<ML_Label *> m_blockLabels{0, 8};
    /// Arrowheads by index; filed for R2007 and older.
    std::map<int, ML_ArrowHeadPool> m_arrowHeads;
    bool m_textDirectionNegative = false;
    std::int16_t m_textAlignInIpe = 0;
    std::int16_t m_textAttachmentPoint = 1;
    double m_scale = 1.0;
    std::int16_t m_version = 2;
    bool m_extendLeaderToText = false;
    bool m_internalUseFlag = false;
    /// Owned, never null.
    KtDbMLeaderObjectContextData *m_mleaderContextData = nullptr;
};

// ---- draw (free) ----
/// Whether transform turns the x axis, or else the y axis, against itself.
PVDATABASE_EXPORT bool isMatrixMirrored(const KtGeMatrix3d &matrix);
// ---- end draw (free) ----
