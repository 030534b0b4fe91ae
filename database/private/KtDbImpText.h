#pragma once

// Not public: the implementation of single-line text, shared with attributes.

#include "KtDb2dEntityImpl.h"
#include "KtDbObjectContextDataManager.h"
#include "KtDbTextObjBaseImp.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"

#include <cstdint>
#include <memory>

class KtDbAnnotScaleObjectContextData;
struct resbuf;
class KtDbField;
class KtDbObjectContextData;
class KtDbTextObjectContextData;
class KtGiCommonDraw;
class KtGiGeometry;
class KtGiTextStyle;
class KtGiViewportDraw;
class KtGiWorldDraw;
class KtGePlane;

/// What measuring a whole single-line text gives: the box at the origin, where the next
/// character would start, and the font's band; with what the measure was made from, so that
/// it is reused only while each of those is the same.
struct KtDbImpTextMeasureMemo
{
    KtGePoint3d min;
    KtGePoint3d max;
    KtGePoint3d end;
    bool shx = false;
    bool backward = false;
    bool upsideDown = false;
    double textSize = 0.0;
    double below = 0.0;
    double above = 0.0;

    // The key.
    bool valid = false;
    std::uint64_t textHash = 0;
    int textLength = 0;
    KtDbObjectId styleId;
    std::uint32_t styleStamp = 0;
    const void *styleRecord = nullptr;
    const void *database = nullptr;
    const void *host = nullptr;
    const void *workingDatabase = nullptr;
    const void *fontTable = nullptr;
    const void *fontService = nullptr;
    int codePage = 0;
    double height = 0.0;
    double widthFactor = 0.0;
    double oblique = 0.0;
    std::uint8_t generation = 0;
};

/// Points are kept in the object coordinate system of the normal with one shared elevation.
class PVDATABASE_EXPORT KtDbImpText : public KtDbTextObjBaseImp, public KtDb2dEntityImpl
{
public:
    /// Generation flag bits.
    enum : std::uint8_t { kMirroredInX = 2, kMirroredInY = 4 };

    explicit KtDbImpText(KtDbText *facade);
    ~KtDbImpText() override;

    // Properties (world coordinates unless named OCS).
    KtGePoint3d position() const;
    /// With context data: its position in ECS at the entity's elevation.
    KtGePoint3d position(KtDbTextObjectContextData *data) const;
    Tavo::ErrorStatus setPosition(const KtGePoint3d &position);
    virtual Tavo::ErrorStatus setPosition(const KtGePoint3d &position,
                                          KtDbTextObjectContextData *data);
    KtGePoint3d alignmentPoint() const;
    Tavo::ErrorStatus setAlignmentPoint(const KtGePoint3d &point);
    /// (x, y, elevation) stored as they are.
    void setOcsPosition(const KtGePoint3d &point);
    void setOcsAlignmentPoint(const KtGePoint3d &point);
    KtGePoint3d ocsPosition() const;
    KtGePoint3d ocsAlignmentPoint() const;

    double elevation() const { return m_elevation; }

    bool isDefaultAlignment() const;

    KtGeVector3d normal() const { return m_normal; }

    /// Throws the wide text "eInvalidInput" for a vector not longer than the tolerance.
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;

    bool isPlanar() const { return true; }

    double thickness() const override;
    virtual Tavo::ErrorStatus setThickness(double thickness);

    double oblique() const { return m_oblique; }

    Tavo::ErrorStatus setOblique(double angle);

    double rotation() const { return m_rotation; }

    Tavo::ErrorStatus setRotation(double angle);

    double height() const { return m_height; }

    Tavo::ErrorStatus setHeight(double height);

    double widthFactor() const { return m_widthFactor; }

    Tavo::ErrorStatus setWidthFactor(double factor);
    wchar_t *textString() const;
    const wchar_t *textStringConst() const;

    const KtString &text() const { return m_text; }

    Tavo::ErrorStatus setTextString(const wchar_t *text);

    std::uint8_t generationFlags() const { return m_generation; }

    void setGenerationFlags(std::uint8_t flags) { m_generation = flags; }

    bool isMirroredInX() const;
    Tavo::ErrorStatus mirrorInX(bool mirrored);
    bool isMirroredInY() const;
    Tavo::ErrorStatus mirrorInY(bool mirrored);
    KtDb::TextHorzMode horizontalMode() const;
    Tavo::ErrorStatus setHorizontalMode(KtDb::TextHorzMode mode);
    KtDb::TextVertMode verticalMode() const;
    Tavo::ErrorStatus setVerticalMode(KtDb::TextVertMode mode);
    Tavo::ErrorStatus correctSpelling();
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    bool is_Justify_Aligned() const;
    bool is_Justify_Fit() const;
    bool is_Justify_Left() const;

    // Justification.
    virtual Tavo::ErrorStatus adjustAlignment(const KtDbDatabase *db);
    Tavo::ErrorStatus adjustAlignmentAndMovingPoint(const KtDbDatabase *db);
    /// Places a justified text just read from a file about its alignment point, as it is drawn
    /// with the fonts at hand; left/baseline text, and aligned or fit text without two points,
    /// stay as read. alignmentGiven is false for a text whose file gave no alignment point (a
    /// DXF text without group 11, an R12 text without one), which then takes its first point.
    void justifyAsRead(bool alignmentGiven);
    /// Called by the text's own file readers once its fields are read: a text is placed at once
    /// (justifyAsRead). A kind whose reader has more to read after the text's places itself at
    /// the end of its own reader.
    virtual void textFieldsRead(bool alignmentGiven);
    /// Fills style for measuring: the text style with this text's height, width factor and
    /// mirroring, and its oblique when withOblique (justification measures upright text).
    void measuringStyle(KtGiTextStyle &style, bool withOblique = false) const;
    /// The text's style as its style record hands it for drawing: its font already resolved for
    /// the working database where that resolution holds, shared by the style's texts. For a
    /// caller that resolves the font right away. Every value of style is set; false, and style
    /// left as it is, when the style cannot be opened.
    bool drawingStyle(KtGiTextStyle &style) const;
    void getRawExts(KtGePoint3d &min, KtGePoint3d &max, double &height, double &length,
                    double &below) const;
    void getBoundingPoints(KtArray<KtGePoint3d> &points) const;
    Tavo::ErrorStatus subClose() override;

    // Drawing and fields.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    void draw1(KtGiGeometry &geometry, KtGiCommonDraw *draw, bool annotative, const KtDbText *text);
    void draw(KtGiGeometry &geometry, KtGiCommonDraw *draw, const KtString &textToDraw,
              const KtString &fieldText, bool annotative, const KtDbText *text);
    void processFieldDraw(KtGiGeometry &geometry, KtGiCommonDraw *draw, const KtString &fieldText,
                          KtGiTextStyle *style, const KtGeVector3d &direction,
                          const KtGePoint3d &position);
    Tavo::ErrorStatus setField(const wchar_t *propName, KtDbField *field,
                               KtDbObjectId &fieldId) override;
    Tavo::ErrorStatus removeField(KtDbObjectId fieldId) override;
    Tavo::ErrorStatus removeField(const wchar_t *propName, KtDbObjectId &returnId) override;
    Tavo::ErrorStatus removeField(const wchar_t *propName) override;
    Tavo::ErrorStatus convertFieldToText();
    /// The evaluated text of the "TEXT" field becomes the text; nothing without one.
    void takeFieldText();

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Everything up to the second subclass marker; shared with attributes.
    Tavo::ErrorStatus dxfOutTextFieldsData(KtDbDxfFiler *filer) const;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    /// The groups both DXF forms read alike (text, style, height, width factor, rotation,
    /// oblique, generation, justification); false for any other group.
    bool dxfReadTextGroup(KtDbDxfFiler *filer, const resbuf &rb);
    /// The 8-bit form of the text for older DXF files.
    KtString getAnsiText() const;
    /// 8-bit text read from an older DWG file becomes wide text.
    void convertContent();
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// The entity's answer, and no strike-through code that version cannot hold.
    bool leftAloneBySave(KtDb::KtDbDwgVersion version) const;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;

    // Editing.
    virtual Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const override;
    Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                          const KtGeVector3d &offset) override;
    virtual Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t gsSelectionMark,
                                             const KtGePoint3d &pickPoint,
                                             const KtGePoint3d &lastPoint,
                                             const KtGeMatrix3d &viewXform,
                                             KtArray<KtGePoint3d> &snapPoints,
                                             KtArray<int> &geomIds) const;
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// mirrorText: MIRRTEXT; unused is not read.
    virtual Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform, bool mirrorText, bool unused);
    void transformAnnotations(KtDbText *text, const KtGeMatrix3d &xform, bool mirrorText,
                              bool unused);
    void copyFromContextData(KtDbObject *object, KtDbObjectContextData *source,
                             KtDbObjectContextData *target) override;
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    void list() const override;

protected:
    std::uint8_t m_horizontalMode = 0;
    std::uint8_t m_verticalMode = 0;
    std::uint8_t m_generation = 0;
    /// Set by justifyAsRead until the composing of the same read (composeForLoad), whose
    /// per-scale data may still bring other points.
    std::uint8_t m_justifiedAsRead = 0;
    double m_rotation = 0.0;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;
    double m_elevation = 0.0;
    KtGePoint2d m_position;
    KtGePoint2d m_alignment;
    double m_height = 1.0;
    KtString m_text;

public:
    /// The last whole-text measure and its key (the cull and every later regeneration ask for
    /// the extents again, and measuring draws every glyph); null until the text is first
    /// measured unless make is true, which makes an empty one.
    KtDbImpTextMeasureMemo *measureMemo(bool make) const
    {
        if (make && !m_measureMemo)
            m_measureMemo = std::make_unique<KtDbImpTextMeasureMemo>();
        return m_measureMemo.get();
    }

private:
    // Kept apart so that the text and its facade still fit one block of the base heap.
    mutable std::unique_ptr<KtDbImpTextMeasureMemo> m_measureMemo;
};

/// The annotation context data and scale of one draw of an annotative object; false when the
/// object has no context data to draw with.
PVDATABASE_EXPORT bool KtdbGetContextDataAndScale(KtGiCommonDraw *draw, const KtDbObject *object,
                                                  KtDbAnnotScaleObjectContextData *&data,
                                                  double *scale, bool wantScale);
