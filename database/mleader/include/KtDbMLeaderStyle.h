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
