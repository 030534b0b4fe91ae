#pragma once

// The multileader style: the named look of multileaders, kept in "ACAD_MLEADERSTYLE".

#include "KtDbObject.h"
#include "KtString.h"

/// A multileader style. For now it carries its place in the multileader-style dictionary and the
/// values a new drawing's standard style sets (kept, not filed); its runtime class has no factory
/// yet, so drawings keep multileader styles as they came.
class PVDATABASE_EXPORT KtDbMLeaderStyle : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbMLeaderStyle)
public:
    /// What a multileader shows as its content.
    enum ContentType {
        kContentNone = 0,
        kContentBlock = 1,
        kContentMText = 2,
        kContentTolerance = 3
    };

    /// How leader lines are drawn.
    enum LeaderType { kLeaderInvisible = 0, kLeaderStraight = 1, kLeaderSpline = 2 };

    /// The side of the content a leader comes from.
    enum LeaderDirectionType {
        kDirectionUnknown = 0,
        kDirectionLeft = 1,
        kDirectionRight = 2,
        kDirectionTop = 3,
        kDirectionBottom = 4
    };

    /// Where a leader meets MText content.
    enum TextAttachmentType {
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
        kAttachCenterWithLine = 10
    };

    /// Whether leaders attach at the left and right or at the top and bottom of the text.
    enum TextAttachmentDirection { kAttachHorizontal = 0, kAttachVertical = 1 };

    /// How MText content is turned.
    enum TextAngleType {
        kTextAngleAlongLeader = 0,
        kTextAngleHorizontal = 1,
        kTextAngleRightReading = 2
    };

    enum TextAlignmentType { kTextAlignLeft = 0, kTextAlignCenter = 1, kTextAlignRight = 2 };

    /// Where leaders meet block content.
    enum BlockConnectionType { kConnectAtExtentsMiddle = 0, kConnectAtBasePoint = 1 };

    KtDbMLeaderStyle() = default;
    ~KtDbMLeaderStyle() override = default;

    /// The key under which the owning dictionary holds the style, as a new text the caller frees
    /// with ktutDelBuffer. eOwnerNotSet without owner, the open status of the owner, or
    /// eInvalidObjectId when the owner opens to nothing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;

    virtual Tavo::ErrorStatus getName(wchar_t *&name) const;

    const wchar_t *description() const;
    /// eInvalidInput for a null text.
    Tavo::ErrorStatus setDescription(const wchar_t *description);
    KtDbObjectId textStyleId() const;
    Tavo::ErrorStatus setTextStyleId(const KtDbObjectId &id);
    KtDbObjectId leaderLineType() const;
    Tavo::ErrorStatus setLeaderLineType(const KtDbObjectId &id);
    /// The text attachment type for a leader direction (1 left, 2 right, 3 top, 4 bottom); 0
    /// for another direction.
    int textAttachmentType(int direction) const;
    /// eInvalidInput for a direction outside 1 to 4.
    Tavo::ErrorStatus setTextAttachmentType(int type, int direction);
    /// The gap a leader breaks around what crosses it; 0 until set.
    double breakSize() const;
    Tavo::ErrorStatus setBreakSize(double size);
    /// The length of the leader's last, horizontal segment; 0 until set.
    double doglegLength() const;
    Tavo::ErrorStatus setDoglegLength(double length);

private:
    KtString m_description;
    KtDbObjectId m_textStyleId;
    KtDbObjectId m_leaderLineType;
    int m_textAttachment[4] = {1, 1, 9, 9};
    double m_breakSize = 0.0;
    double m_doglegLength = 0.0;
};
