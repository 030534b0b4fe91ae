#pragma once

// The scale-dependent data of a multileader: its leaders, leader lines, content and plane.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <list>
#include <map>

class KtDbBlockReference;
class KtDbMText;
class KtDbSystemInternals;
class ML_LeaderRoot;

/// Where a break of a leader line or dogleg begins and ends.
struct PVDATABASE_EXPORT ML_BreakPoint
{
    KtGePoint3d startPoint;
    KtGePoint3d endPoint;
};

/// One leader line: its vertices from the arrowhead end towards its leader's landing point and
/// its per-line properties (stored and filed only).
class PVDATABASE_EXPORT ML_Leader
{
public:
    ML_Leader() = default;

    explicit ML_Leader(ML_LeaderRoot *owner) : root(owner) {}

    ML_Leader(const ML_Leader &) = delete;
    ML_Leader &operator=(const ML_Leader &) = delete;

    /// The root's flag; the line must have a root.
    bool isLastLeaderPoint() const;
    /// Clears the root's flag. eInvalidContext without root.
    Tavo::ErrorStatus setLastLeaderPointFlag();
    /// The root's landing point whatever its flag. eInvalidContext, point untouched, without
    /// root.
    Tavo::ErrorStatus getLastLeaderPoint(KtGePoint3d &point) const;
    /// Sets the root's landing point and flag. eInvalidContext without root.
    Tavo::ErrorStatus setLastLeaderPoint(const KtGePoint3d &point);

    /// The leader this line belongs to, not owned.
    ML_LeaderRoot *root = nullptr;
    /// The first is the arrowhead end; the last meets the root's landing point.
    KtArray<KtGePoint3d> points{0, 8};
    /// Break pairs per segment index.
    std::map<int, std::list<ML_BreakPoint>> breaks;
    int leaderLineIndex = 0;
    KtDbMLeaderStyle::LeaderType leaderType = KtDbMLeaderStyle::kLeaderStraight;
    KtCmColor lineColor;
    KtDbObjectId lineTypeId;
    KtDb::LineWeight lineWeight = static_cast<KtDb::LineWeight>(-2);
    double arrowSize = 0.0;
    KtDbObjectId arrowSymbolId;
    unsigned int lineOverrideFlags = 0;
};

/// One leader: the leader lines meeting at its landing point and the dogleg from there towards
/// the content. It owns its lines.
class PVDATABASE_EXPORT ML_LeaderRoot
{
public:
    ML_LeaderRoot() = default;
    ~ML_LeaderRoot();
    ML_LeaderRoot(const ML_LeaderRoot &) = delete;
    ML_LeaderRoot &operator=(const ML_LeaderRoot &) = delete;

    void setLastLeaderPoint(const KtGePoint3d &point);
    /// eInvalidContext, point untouched, while the landing point was never set.
    Tavo::ErrorStatus getLastLeaderPoint(KtGePoint3d &point) const;
    /// Stores vector normalised (global tolerance); eOk.
    Tavo::ErrorStatus setBaseVector(const KtGeVector3d &vector);

    bool hasLastLeaderPoint = false;
    bool hasBaseVector = false;
    KtGePoint3d lastLeaderPoint;
    /// The unit direction of the dogleg from the landing point towards the content.
    KtGeVector3d baseVector{0.0, 0.0, 0.0};
    /// Owned.
    KtArray<ML_Leader *> leaderLines{0, 8};
    /// Break pairs on the dogleg.
    std::list<ML_BreakPoint> breaks;
    int leaderIndex = 0;
    double doglegLength = 0.0;
    /// A KtDbMLeaderStyle::TextAttachmentDirection.
    short attachmentDirection = 0;
};

/// One attribute value of block content.
class PVDATABASE_EXPORT ML_Label
{
public:
    ML_Label() = default;
    /// Frees the text.
    ~ML_Label();
    ML_Label(const ML_Label &) = delete;
    ML_Label &operator=(const ML_Label &) = delete;

    /// The index of the attribute.
    short uiIndex = 0;
    /// The attribute definition in the content block (soft pointer).
    KtDbObjectId attDefId;
    /// Owned; freed with ktutDelBuffer.
    wchar_t *text = nullptr;
    double width = 0.0;
};

/// An arrowhead of the arrowhead pool, keyed by its index.
struct PVDATABASE_EXPORT ML_ArrowHeadPool
{
    bool isDefault = false;
    KtDbObjectId arrowHeadId;
};

/// One set of the scale-dependent data of a multileader: its leaders, its content (MText or a
/// block reference, owned by this object and belonging to no database), the content base
/// point, the sizes in force and the plane. The setters store and answer eOk without an open
/// check.
class PVDATABASE_EXPORT KtDbMLeaderObjectContextData : public KtDbAnnotScaleObjectContextData
{
    KTRX_DECLARE_CLASS(KtDbMLeaderObjectContextData)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    /// No leaders, no content, overall scale 1, the world XY plane.
    KtDbMLeaderObjectContextData();
    ~KtDbMLeaderObjectContextData() override;

    /// A record of the same class is copied whole; others change nothing. eOk.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The context record alone, as the multileader files it.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;
    Tavo::ErrorStatus dxfIn(KtDbDxfFiler *filer);
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer) const;

    KtDbMText *mtext() const;
    /// Takes mtext; the MText held before is deleted.
    Tavo::ErrorStatus setMtext(KtDbMText *mtext);
    KtDbBlockReference *blockRef() const;
    /// Takes blockRef; the block reference held before is deleted.
    Tavo::ErrorStatus setBlockRef(KtDbBlockReference *blockRef);
    double landingGap() const;
    Tavo::ErrorStatus setLandingGap(double gap);
    double textHeight() const;
    /// With applyToMText and MText content, the MText takes the height too.
    Tavo::ErrorStatus setTextHeight(bool applyToMText, double height);
    KtDbMLeaderStyle::TextAlignmentType textAlignmentType() const;
    Tavo::ErrorStatus setTextAlignmentType(KtDbMLeaderStyle::TextAlignmentType type);
    KtDbMLeaderStyle::BlockConnectionType blockConnectionType() const;
    Tavo::ErrorStatus setblockConnectionType(KtDbMLeaderStyle::BlockConnectionType type);
    KtGePlane gePlanet() const;
    Tavo::ErrorStatus setgePlanet(const KtGePlane &plane);
    /// The content base point.
    KtGePoint3d toleranceLocation() const;
    Tavo::ErrorStatus setToleranceLocation(const KtGePoint3d &point);
    double scaleOverAll() const;
    Tavo::ErrorStatus setScaleOverAll(double scale);
    double arrowHeadSize() const;
    Tavo::ErrorStatus setArrowHeadSize(double size);
    KtGeMatrix3d blockTransform() const;
    Tavo::ErrorStatus setBlockTransform(const KtGeMatrix3d &transform);
    KtDbMLeaderStyle::TextAttachmentType styleLeftAttachment() const;
    Tavo::ErrorStatus setStyleLeftAttachment(KtDbMLeaderStyle::TextAttachmentType type);
    KtDbMLeaderStyle::TextAttachmentType styleRightAttachment() const;
    Tavo::ErrorStatus setStyleRightAttachment(KtDbMLeaderStyle::TextAttachmentType type);
    KtDbMLeaderStyle::TextAttachmentType styleTopAttachment() const;
    Tavo::ErrorStatus setStyleTopAttachment(KtDbMLeaderStyle::TextAttachmentType type);
    KtDbMLeaderStyle::TextAttachmentType styleBottomAttachment() const;
    Tavo::ErrorStatus setStyleBottomAttachment(KtDbMLeaderStyle::TextAttachmentType type);

    int numberMLeaders() const;
    /// The leaders, in order (owned by this object).
    KtArray<ML_LeaderRoot *> *LeaderRootPtr();
    /// The first leader whose leaderIndex is index, or null.
    ML_LeaderRoot *getLeaderRoot(int index) const;
    /// The first leader line whose leaderLineIndex is index, leader by leader, or null.
    ML_Leader *getLeaderLineByLeaderLineIndex(int index) const;
    /// The y axis of the plane.
    KtGeVector3d getAxis() const;

protected:
    /// For derived classes, which make and bind their own implementation.
    explicit KtDbMLeaderObjectContextData(KtDbSystemInternals *);
};
