/*
 * Keeps the property values of a multileader style in private members and gives access to them
 * through paired getters and setters. Most getters are inline and simply return the member, while
 * the property setters are defined out of line and report a status. The DWG and DXF overrides move
 * the same state between the object and a filer, so a newly built style starts from the member
 * initializers and a loaded one from its record. Static helpers check names, mark an object with
 * version data and decode DXF colours without needing a style instance.
 */
#pragma once

// Not public: the implementation of the multileader style.

#include "KtCmColor.h"
#include "KtDbImpObject.h"
#include "KtDbMLeaderStyle.h"
#include "KtGeScale3d.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

// Both filers are named only as pointer parameters here, so a forward declaration is enough.
class KtDbDwgFiler;
class KtDbDxfFiler;

/// The data of a multileader style and the work behind its facade.
class PVDATABASE_EXPORT KtDbMLeaderStyleImp : public KtDbImpObject
{
public:
    /// The class version the record carries from R2010 on.
    static constexpr std::int16_t m_Version = 2;

    // Explicit, so a facade pointer is never silently converted into an implementation object.
    explicit KtDbMLeaderStyleImp(KtDbObject *facade);
    // The override compiles only because the base destructor is virtual, which means deleting
    // through a base pointer also destroys the strings, colours and other members held here.
    ~KtDbMLeaderStyleImp() override;

    // The name comes back through the pointer reference and the return value carries only the
    // status, so test the status before reading the name.
    virtual Tavo::ErrorStatus getName(wchar_t *&name) const;
    virtual Tavo::ErrorStatus setName(const wchar_t *name);
    virtual const wchar_t *description() const;
    virtual Tavo::ErrorStatus setDescription(const wchar_t *description);
    virtual std::uint32_t bitFlags() const;
    virtual Tavo::ErrorStatus setBitFlags(std::uint32_t flags);

    // DWG data has no field tags, so this must read the values in exactly the order and with the
    // types that dwgOutFields wrote them. A field added to one side only shifts everything read
    // after it.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    // DXF values are identified by group codes, so a new field needs the same code here and in
    // dxfOutFields.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    // The status is not the only result: replaceObj, replaceId and exchangeXData are references
    // through which the override can also answer the caller.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus subGetClassID(_GUID *classId) const;

    /// At most 254 characters and none of < > / \\ " : ; * + ? | ,
    static bool isValidName(const wchar_t *name);
    /// Gives object the version mark "ACAD_MLEADERVER" (1070 2) that tells readers of R2007 and
    /// older files that the text angle and left alignment are filed; registers the application
    /// in the object's database when missing.
    static Tavo::ErrorStatus fixVersionXData(KtDbObject *object);

    // Just stores the flag, with no status and no other effect; it starts false and stays as last
    // set here until a member function changes it.
    void setModifiedForRecompute(bool modified) { m_modifiedForRecompute = modified; }

    bool isModifiedForRecompute() const { return m_modifiedForRecompute; }

    /// Sets color from a 32-bit DXF colour value.
    static void setColorFromDxf(KtCmColor &color, std::int32_t value);

    // Reads m_propChanged in spite of the different name. There is no public setter, so only
    // member functions of this class can change the value.
    bool overwritePropChanged() const { return m_propChanged; }

    KtDbMLeaderStyle::ContentType contentType() const { return m_contentType; }

    Tavo::ErrorStatus setContentType(KtDbMLeaderStyle::ContentType value);

    KtDbMLeaderStyle::DrawMLeaderOrderType drawMLeaderOrderType() const
    {
        return m_drawMLeaderOrder;
    }

    Tavo::ErrorStatus setDrawMLeaderOrderType(KtDbMLeaderStyle::DrawMLeaderOrderType value);

    KtDbMLeaderStyle::DrawLeaderOrderType drawLeaderOrderType() const { return m_drawLeaderOrder; }

    Tavo::ErrorStatus setDrawLeaderOrderType(KtDbMLeaderStyle::DrawLeaderOrderType value);

    int maxLeaderSegmentsPoints() const { return m_maxLeaderPoints; }

    Tavo::ErrorStatus setMaxLeaderSegmentsPoints(int value);

    KtDbMLeaderStyle::LeaderType leaderLineType() const { return m_leaderType; }

    Tavo::ErrorStatus setLeaderLineType(KtDbMLeaderStyle::LeaderType value);

    // Returns a copy, so editing the result leaves the style as it was; pass the edited colour to
    // setLeaderLineColor to store it.
    KtCmColor leaderLineColor() const { return m_leaderColor; }

    Tavo::ErrorStatus setLeaderLineColor(const KtCmColor &value);

    KtDbObjectId leaderLineTypeId() const { return m_leaderLinetypeId; }

    Tavo::ErrorStatus setLeaderLineTypeId(KtDbObjectId value);

    KtDb::LineWeight leaderLineWeight() const { return m_leaderLineWeight; }

    Tavo::ErrorStatus setLeaderLineWeight(KtDb::LineWeight value);

    bool enableLanding() const { return m_enableLanding; }

    Tavo::ErrorStatus setEnableLanding(bool value);

    // The gap is returned whether or not landing is enabled, so callers that need the effective
    // value must test enableLanding() as well.
    double landingGap() const { return m_landingGap; }

    Tavo::ErrorStatus setLandingGap(double value);

    bool enableDogleg() const { return m_enableDogleg; }

    Tavo::ErrorStatus setEnableDogleg(bool value);

    // Independent of enableDogleg(): a new style gives 2.0 here, and the same field is returned
    // when the dogleg is off.
    double doglegLength() const { return m_doglegLength; }

    Tavo::ErrorStatus setDoglegLength(double value);

    KtDbObjectId arrowSymbolId() const { return m_arrowId; }

    Tavo::ErrorStatus setArrowSymbolId(KtDbObjectId value);

    double arrowSize() const { return m_arrowSize; }

    Tavo::ErrorStatus setArrowSize(double value);

    KtDbObjectId textStyleId() const { return m_textStyleId; }

    Tavo::ErrorStatus setTextStyleId(KtDbObjectId value);

    KtDbMLeaderStyle::TextAngleType textAngleType() const { return m_textAngleType; }

    Tavo::ErrorStatus setTextAngleType(KtDbMLeaderStyle::TextAngleType value);

    KtDbMLeaderStyle::TextAlignmentType textAlignmentType() const { return m_textAlignment; }

    Tavo::ErrorStatus setTextAlignmentType(KtDbMLeaderStyle::TextAlignmentType value);

    // Kept apart from textAlignmentType(), which does not take this flag into account; read both
    // to know the full setting.
    bool textAlignAlwaysLeft() const { return m_textAlwaysLeft; }

    Tavo::ErrorStatus setTextAlignAlwaysLeft(bool value);

    KtCmColor textColor() const { return m_textColor; }

    Tavo::ErrorStatus setTextColor(const KtCmColor &value);

    double textHeight() const { return m_textHeight; }

    Tavo::ErrorStatus setTextHeight(double value);

    bool enableFrameText() const { return m_enableFrameText; }

    Tavo::ErrorStatus setEnableFrameText(bool value);

    double alignSpace() const { return m_alignSpace; }

    Tavo::ErrorStatus setAlignSpace(double value);

    KtDbObjectId blockId() const { return m_blockId; }

    Tavo::ErrorStatus setBlockId(KtDbObjectId value);

    KtCmColor blockColor() const { return m_blockColor; }

    Tavo::ErrorStatus setBlockColor(const KtCmColor &value);

    // Returns the stored factors even when enableBlockScale() is false; the getter does not fall
    // back to 1, 1, 1.
    KtGeScale3d blockScale() const { return m_blockScale; }

    Tavo::ErrorStatus setBlockScale(const KtGeScale3d &value);

    bool enableBlockScale() const { return m_enableBlockScale; }

    Tavo::ErrorStatus setEnableBlockScale(bool value);

    // As with the scale, the stored angle is returned without regard to enableBlockRotation().
    double blockRotation() const { return m_blockRotation; }

    Tavo::ErrorStatus setBlockRotation(double value);

    bool enableBlockRotation() const { return m_enableBlockRotation; }

    Tavo::ErrorStatus setEnableBlockRotation(bool value);

    KtDbMLeaderStyle::BlockConnectionType blockConnectionType() const { return m_blockConnection; }

    Tavo::ErrorStatus setBlockConnectionType(KtDbMLeaderStyle::BlockConnectionType value);

    double scale() const { return m_scale; }

    Tavo::ErrorStatus setScale(double value);

    bool annotative() const { return m_annotative; }

    Tavo::ErrorStatus setAnnotative(bool value);

    double breakSize() const { return m_breakSize; }

    Tavo::ErrorStatus setBreakSize(double value);

    KtDbMLeaderStyle::TextAttachmentDirection textAttachmentDirection() const
    {
        return m_attachmentDirection;
    }

    Tavo::ErrorStatus setTextAttachmentDirection(KtDbMLeaderStyle::TextAttachmentDirection value);

    bool extendLeaderToText() const { return m_extendLeaderToText; }

    Tavo::ErrorStatus setExtendLeaderToText(bool value);

    // The constraint is stored as a double but exposed as an enumeration, so this getter and its
    // setter have to convert between the two, unlike the plain inline accessors.
    KtDbMLeaderStyle::SegmentAngleType firstSegmentAngleConstraint() const;
    Tavo::ErrorStatus setFirstSegmentAngleConstraint(KtDbMLeaderStyle::SegmentAngleType angle);
    KtDbMLeaderStyle::SegmentAngleType secondSegmentAngleConstraint() const;
    Tavo::ErrorStatus setSecondSegmentAngleConstraint(KtDbMLeaderStyle::SegmentAngleType angle);
    // Overload that takes a name where the other one takes an object ID; both concern the same
    // arrow property.
    Tavo::ErrorStatus setArrowSymbolId(const wchar_t *name);
    Tavo::ErrorStatus setBlockId(const wchar_t *name);
    // The direction less one selects the slot, so right, with the value 2, reads
    // m_textAttachment[1], which is kAttachBottomOfTopLineUnderlined in a new style. Only the
    // values 1 to 4 have a slot.
    KtDbMLeaderStyle::TextAttachmentType
    textAttachmentType(KtDbMLeaderStyle::LeaderDirectionType direction) const;
    Tavo::ErrorStatus setTextAttachmentType(KtDbMLeaderStyle::TextAttachmentType type,
                                            KtDbMLeaderStyle::LeaderDirectionType direction);
    // No MText object is held by this class, only the string m_defaultContents. Use
    // defaultMTextContents() when the text alone is enough.
    KtDbMText *defaultMText() const;
    Tavo::ErrorStatus setDefaultMText(const KtDbMText *mtext);

    // Returns a reference into this object, not a copy: it must not outlive the style, and it
    // shows later changes to the contents.
    const KtString &defaultMTextContents() const { return m_defaultContents; }

    // The ID of the style is delivered through styleId, so check the returned status before using
    // it.
    Tavo::ErrorStatus postMLeaderStyleToDb(KtDbDatabase *db, const wchar_t *name,
                                           KtDbObjectId &styleId);

private:
    // These initializers apply to every constructor that does not override them. A new enum,
    // number or bool needs one too, or it would hold an indeterminate value until set.
    KtDbMLeaderStyle::ContentType m_contentType = KtDbMLeaderStyle::kContentMText;
    KtDbMLeaderStyle::DrawMLeaderOrderType m_drawMLeaderOrder = KtDbMLeaderStyle::kDrawLeaderFirst;
    KtDbMLeaderStyle::DrawLeaderOrderType m_drawLeaderOrder =
            KtDbMLeaderStyle::kDrawLeaderHeadFirst;
    int m_maxLeaderPoints = 2;
    double m_firstSegmentAngle = 0.0;
    double m_secondSegmentAngle = 0.0;
    KtDbMLeaderStyle::LeaderType m_leaderType = KtDbMLeaderStyle::kLeaderStraight;
    // Has no initializer, like the other colours and the object IDs, so it begins with whatever
    // its own default constructor gives unless the constructor of this class sets it.
    KtCmColor m_leaderColor;
    KtDbObjectId m_leaderLinetypeId;
    KtDb::LineWeight m_leaderLineWeight = KtDb::kLnWtByBlock;
    bool m_enableLanding = true;
    double m_landingGap = 0.4;
    bool m_enableDogleg = true;
    double m_doglegLength = 2.0;
    KtString m_description;
    KtDbObjectId m_arrowId;
    double m_arrowSize = 0.18;
    KtString m_defaultContents;
    KtDbObjectId m_textStyleId;
    // Left, right, top, bottom: indexed by leader direction less one.
    KtDbMLeaderStyle::TextAttachmentType m_textAttachment[4] = {
            KtDbMLeaderStyle::kAttachMiddleOfTopLine,
            KtDbMLeaderStyle::kAttachBottomOfTopLineUnderlined, KtDbMLeaderStyle::kAttachCenter,
            KtDbMLeaderStyle::kAttachCenter};
    KtDbMLeaderStyle::TextAngleType m_textAngleType = KtDbMLeaderStyle::kTextAngleHorizontal;
    KtDbMLeaderStyle::TextAlignmentType m_textAlignment = KtDbMLeaderStyle::kTextAlignLeft;
    KtCmColor m_textColor;
    double m_textHeight = 0.2;
    bool m_enableFrameText = false;
    bool m_textAlwaysLeft = false;
    double m_alignSpace = 5.0;
    KtDbObjectId m_blockId;
    KtCmColor m_blockColor;
    // Equal factors of 1 on the three axes leave the block at its own size.
    KtGeScale3d m_blockScale{1.0, 1.0, 1.0};
    bool m_enableBlockScale = true;
    double m_blockRotation = 0.0;
    bool m_enableBlockRotation = true;
    KtDbMLeaderStyle::BlockConnectionType m_blockConnection =
            KtDbMLeaderStyle::kConnectAtExtentsMiddle;
    double m_scale = 1.0;
    bool m_propChanged = false;
    bool m_annotative = false;
    double m_breakSize = 0.125;
    KtDbMLeaderStyle::TextAttachmentDirection m_attachmentDirection =
            KtDbMLeaderStyle::kAttachHorizontal;
    bool m_extendLeaderToText = false;
    std::uint32_t m_bitFlags = 0;
    bool m_modifiedForRecompute = false;
};
