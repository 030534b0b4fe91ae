#pragma once

// The multileader style: the named defaults of multileaders, kept in "ACAD_MLEADERSTYLE".

#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtGeScale3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbMLeaderStyleImp;
class KtDbMText;
class KtDbSystemInternals;

/// A multileader style: content kind, leader line, arrowhead, landing and dogleg, text and block
/// settings and the overall scale that new multileaders take and that multileaders referring to
/// the style follow where they do not override. Its name is its key in the owning dictionary.
/// Getters need the style open for read, setters open for write.
class PVDATABASE_EXPORT KtDbMLeaderStyle : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbMLeaderStyle)
public:
    // Every enumeration is filed as a 16-bit value.
    enum ContentType : std::int16_t {
        kContentNone = 0,
        kContentBlock = 1,
        kContentMText = 2,
        kContentTolerance = 3,
    };

    enum LeaderType : std::int16_t {
        kLeaderInvisible = 0,
        kLeaderStraight = 1,
        kLeaderSpline = 2,
    };

    /// Picks one of the four attachments; never stored by itself.
    enum LeaderDirectionType : std::int16_t {
        kDirectionUnknown = 0,
        kDirectionLeft = 1,
        kDirectionRight = 2,
        kDirectionTop = 3,
        kDirectionBottom = 4,
    };

    enum TextAttachmentType : std::int16_t {
        kAttachTopOfTopLine = 0,
        kAttachMiddleOfTopLine = 1,
        kAttachMiddleOfText = 2,
        kAttachMiddleOfBottomLine = 3,
        kAttachBottomOfBottomLine = 4,
        kAttachBottomLine = 5,
        kAttachBottomOfTopLineUnderlined = 6,
        kAttachBottomOfTopLine = 7,
        kAttachAllLinesUnderlined = 8,
        kAttachCenter = 9,
        kAttachCenterWithLine = 10,
    };

    enum TextAttachmentDirection : std::int16_t {
        kAttachHorizontal = 0,
        kAttachVertical = 1,
    };

    enum TextAngleType : std::int16_t {
        kTextAngleAlongLeader = 0,
        kTextAngleHorizontal = 1,
        kTextAngleRightReading = 2,
    };

    enum TextAlignmentType : std::int16_t {
        kTextAlignLeft = 0,
        kTextAlignCenter = 1,
        kTextAlignRight = 2,
    };

    enum BlockConnectionType : std::int16_t {
        kConnectAtExtentsMiddle = 0,
        kConnectAtBasePoint = 1,
    };

    /// v means v times 15 degrees, 0 to 12; the multiples not named are valid too.
    enum SegmentAngleType : std::int16_t {
        kSegmentAngleAny = 0,
        kSegmentAngle15 = 1,
        kSegmentAngle30 = 2,
        kSegmentAngle45 = 3,
        kSegmentAngle60 = 4,
        kSegmentAngle90 = 6,
        kSegmentAngle180 = 12,
    };

    enum DrawMLeaderOrderType : std::int16_t {
        kDrawContentFirst = 0,
        kDrawLeaderFirst = 1,
    };

    enum DrawLeaderOrderType : std::int16_t {
        kDrawLeaderHeadFirst = 0,
        kDrawLeaderTailFirst = 1,
    };

    /// MText content, landing gap 0.4, dogleg 2.0, arrowhead 0.18, text height 0.2, left
    /// attachment 1, right 6, top and bottom 9, everything by block.
    KtDbMLeaderStyle();
    ~KtDbMLeaderStyle() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    /// Nothing replaces the style: older versions get the version mark and round-trip data, R12
    /// none of it (the style is erased).
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

    /// The key under which the owning dictionary holds the style, as a new text the caller frees
    /// with ktutDelBuffer. eOwnerNotSet without owner, the open status of the owner, or
    /// eInvalidObjectId when the owner opens to nothing.
    virtual Tavo::ErrorStatus getName(wchar_t *&name) const;
    /// eInvalidInput for a null, empty or invalid name or one the owner already holds (in any
    /// letter case, the style's own included); eOwnerNotSet without owner; the owner's open
    /// status; eInvalidOwnerObject when it opens to nothing.
    virtual Tavo::ErrorStatus setName(const wchar_t *name);
    /// An empty text when none was set.
    virtual const wchar_t *description() const;
    /// A null text clears it.
    virtual Tavo::ErrorStatus setDescription(const wchar_t *description);
    /// Kept for the caller, not filed.
    virtual std::uint32_t bitFlags() const;
    virtual Tavo::ErrorStatus setBitFlags(std::uint32_t flags);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus subGetClassID(GUID *classId) const;

    ContentType contentType() const;
    Tavo::ErrorStatus setContentType(ContentType type);
    DrawMLeaderOrderType drawMLeaderOrderType() const;
    Tavo::ErrorStatus setDrawMLeaderOrderType(DrawMLeaderOrderType type);
    DrawLeaderOrderType drawLeaderOrderType() const;
    Tavo::ErrorStatus setDrawLeaderOrderType(DrawLeaderOrderType type);
    /// Valid 1 to 5000; stored without a check (audit repairs it).
    int maxLeaderSegmentsPoints() const;
    Tavo::ErrorStatus setMaxLeaderSegmentsPoints(int points);
    /// The stored angle in units of 15 degrees, truncated toward zero.
    SegmentAngleType firstSegmentAngleConstraint() const;
    /// 0 to 12 store that many times 15 degrees; any other value stores no constraint.
    Tavo::ErrorStatus setFirstSegmentAngleConstraint(SegmentAngleType angle);
    SegmentAngleType secondSegmentAngleConstraint() const;
    Tavo::ErrorStatus setSecondSegmentAngleConstraint(SegmentAngleType angle);
    LeaderType leaderLineType() const;
    Tavo::ErrorStatus setLeaderLineType(LeaderType type);
    KtCmColor leaderLineColor() const;
    Tavo::ErrorStatus setLeaderLineColor(const KtCmColor &color);
    KtDbObjectId leaderLineTypeId() const;
    Tavo::ErrorStatus setLeaderLineTypeId(KtDbObjectId id);
    KtDb::LineWeight leaderLineWeight() const;
    Tavo::ErrorStatus setLeaderLineWeight(KtDb::LineWeight weight);
    bool enableLanding() const;
    Tavo::ErrorStatus setEnableLanding(bool enable);
    double landingGap() const;
    Tavo::ErrorStatus setLandingGap(double gap);
    bool enableDogleg() const;
    Tavo::ErrorStatus setEnableDogleg(bool enable);
    double doglegLength() const;
    Tavo::ErrorStatus setDoglegLength(double length);
    /// Null: the default arrowhead.
    KtDbObjectId arrowSymbolId() const;
    Tavo::ErrorStatus setArrowSymbolId(KtDbObjectId id);
    /// The arrowhead block of that name in the style's database, made when it is a built-in one;
    /// eInvalidInput, old arrowhead kept, when none results; otherwise the lookup's status.
    Tavo::ErrorStatus setArrowSymbolId(const wchar_t *name);
    double arrowSize() const;
    Tavo::ErrorStatus setArrowSize(double size);
    /// A new MText the caller owns (in no database) with the style's contents, attachment,
    /// text style, colour and height; null when the style cannot make one.
    KtDbMText *defaultMText() const;
    /// Takes the contents, attachment point, text style, colour and height of mtext; eNullPtr for
    /// a null one.
    Tavo::ErrorStatus setDefaultMText(const KtDbMText *mtext);
    KtDbObjectId textStyleId() const;
    Tavo::ErrorStatus setTextStyleId(KtDbObjectId id);
    /// The attachment of a direction; 0 for kDirectionUnknown and values outside 1 to 4.
    TextAttachmentType textAttachmentType(LeaderDirectionType direction) const;
    /// eInvalidInput, nothing changed, for a direction outside 1 to 4.
    Tavo::ErrorStatus setTextAttachmentType(TextAttachmentType type, LeaderDirectionType direction);
    /// The left attachment.
    TextAttachmentType textAttachmentType() const;
    /// Sets the left attachment.
    Tavo::ErrorStatus setTextAttachmentType(TextAttachmentType type);
    TextAngleType textAngleType() const;
    Tavo::ErrorStatus setTextAngleType(TextAngleType type);
    TextAlignmentType textAlignmentType() const;
    Tavo::ErrorStatus setTextAlignmentType(TextAlignmentType type);
    bool textAlignAlwaysLeft() const;
    Tavo::ErrorStatus setTextAlignAlwaysLeft(bool always);
    KtCmColor textColor() const;
    Tavo::ErrorStatus setTextColor(const KtCmColor &color);
    double textHeight() const;
    Tavo::ErrorStatus setTextHeight(double height);
    bool enableFrameText() const;
    Tavo::ErrorStatus setEnableFrameText(bool enable);
    double alignSpace() const;
    Tavo::ErrorStatus setAlignSpace(double space);
    KtDbObjectId blockId() const;
    Tavo::ErrorStatus setBlockId(KtDbObjectId id);
    /// eNoDatabase outside a database; eInvalidInput when the block table cannot be opened or
    /// holds no live record of that name.
    Tavo::ErrorStatus setBlockId(const wchar_t *name);
    KtCmColor blockColor() const;
    Tavo::ErrorStatus setBlockColor(const KtCmColor &color);
    KtGeScale3d blockScale() const;
    Tavo::ErrorStatus setBlockScale(const KtGeScale3d &scale);
    bool enableBlockScale() const;
    Tavo::ErrorStatus setEnableBlockScale(bool enable);
    double blockRotation() const;
    Tavo::ErrorStatus setBlockRotation(double rotation);
    bool enableBlockRotation() const;
    Tavo::ErrorStatus setEnableBlockRotation(bool enable);
    BlockConnectionType blockConnectionType() const;
    Tavo::ErrorStatus setBlockConnectionType(BlockConnectionType type);
    double scale() const;
    Tavo::ErrorStatus setScale(double scale);
    /// True once a setter changed a property multileaders copy; nothing clears it.
    bool overwritePropChanged() const;
    bool annotative() const;
    Tavo::ErrorStatus setAnnotative(bool annotative);
    double breakSize() const;
    Tavo::ErrorStatus setBreakSize(double size);
    TextAttachmentDirection textAttachmentDirection() const;
    Tavo::ErrorStatus setTextAttachmentDirection(TextAttachmentDirection direction);
    bool extendLeaderToText() const;
    Tavo::ErrorStatus setExtendLeaderToText(bool extend);

    /// Stores a style that is in no database in db's multileader style dictionary under name:
    /// eAlreadyInDb, eInvalidInput (null database, invalid name), the dictionary's open status,
    /// eDuplicateKey, or the status of storing it.
    Tavo::ErrorStatus postMLeaderStyleToDb(KtDbDatabase *db, const wchar_t *name,
                                           KtDbObjectId &styleId);

protected:
    explicit KtDbMLeaderStyle(KtDbSystemInternals *internals);

private:
    KtDbMLeaderStyleImp *imp() const;
};
