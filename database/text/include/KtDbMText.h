#pragma once

// Multiline text with format codes.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbEntity.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <cstdint>

class KtCmColor;
class KtCmTransparency;
class KtDbImpObject;
class KtDbSystemInternals;
class KtGeMatrix3d;
class KtGePlane;
class KtGiWorldDraw;

/// One laid-out piece of multiline text as handed to an export callback. The strings belong
/// to the exporter and stay valid until the callback returns.
struct KtDbMTextFragment
{
    KtGePoint3d location;
    /// Not filled: zero vectors.
    KtGeVector3d normal;
    KtGeVector3d direction;
    const wchar_t *text = nullptr;
    /// Shape fonts: the font and big font file names; other fonts: empty strings.
    const wchar_t *font = nullptr;
    const wchar_t *bigfont = nullptr;
    double extentsWidth = 0.0;
    double extentsHeight = 0.0;
    double capsHeight = 0.0;
    double widthFactor = 0.0;
    double obliqueAngle = 0.0;
    double trackingFactor = 0.0;
    std::uint32_t color = 0;
    /// Bit 0 stack top, 1 stack bottom, 2 underline, 3 overline, 4 strike-through.
    std::uint8_t flags = 0;
    KtGePoint3d underPoints[2];
    KtGePoint3d overPoints[2];
    KtGePoint3d strikePoints[2];
    /// Other fonts: the typeface name (or the font file); shape fonts: null.
    const wchar_t *fontname = nullptr;
    bool bold = false;
    bool italic = false;
    /// A line ends after this piece.
    bool lineBreak = false;
};

/// A text box placed at a location in a plane, whose contents carry inline format codes. All
/// data lives in the implementation; every operation is forwarded to it. Setters need the text
/// open for write; values out of range answer eInvalidInput and change nothing unless a line
/// says the value is corrected.
class PVDATABASE_EXPORT KtDbMText : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbMText)

public:
    /// Where the insertion point lies on the text's box, numbered row by row from the top left.
    enum AttachmentPoint : int {
        kTopLeft = 1,
        kTopCenter = 2,
        kTopRight = 3,
        kMiddleLeft = 4,
        kMiddleCenter = 5,
        kMiddleRight = 6,
        kBottomLeft = 7,
        kBottomCenter = 8,
        kBottomRight = 9,
    };

    /// 1 and 2 lay out horizontally, 3 and 4 vertically, 5 as the text style says.
    enum FlowDirection : int {
        kLtoR = 1,
        kRtoL = 2,
        kTtoB = 3,
        kBtoT = 4,
        kByStyle = 5,
    };

    enum ColumnType : int {
        kNoColumns = 0,
        kStaticColumns = 1,
        kDynamicColumns = 2,
    };

    KtDbMText();
    /// Without an implementation, for derived classes that attach their own.
    explicit KtDbMText(KtDbSystemInternals *);
    ~KtDbMText() override;

    /// The insertion point in world coordinates.
    KtGePoint3d location() const;
    Tavo::ErrorStatus setLocation(const KtGePoint3d &location);
    KtGeVector3d normal() const;
    /// A vector not longer than the tolerance keeps the present normal (the Z axis when that is
    /// null too); others are stored as unit vectors.
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    /// The unit x axis of the text in world coordinates.
    KtGeVector3d direction() const;
    /// Stored as a unit vector; a null vector keeps the present direction.
    Tavo::ErrorStatus setDirection(const KtGeVector3d &direction);
    /// The direction's angle in the text plane, in [-1e-10, 2 pi).
    double rotation() const;
    Tavo::ErrorStatus setRotation(double angle);
    /// The reference width; 0 means no wrapping.
    double width() const;
    Tavo::ErrorStatus setWidth(double width);
    /// The defined height of the box; 0 means none. A value not above 1e-10 is stored as 0.
    double height() const;
    Tavo::ErrorStatus setHeight(double height);
    /// The height of characters where no "\H" code applies.
    double textHeight() const;
    Tavo::ErrorStatus setTextHeight(double height);
    KtDbObjectId textStyle() const;
    Tavo::ErrorStatus setTextStyle(KtDbObjectId style);
    AttachmentPoint attachment() const;
    /// The location stays, so the text moves.
    Tavo::ErrorStatus setAttachment(AttachmentPoint attachment);
    /// Changes the attachment and moves the location so that the laid-out text stays where it
    /// is; eInvalidInput for a point outside 1..9.
    Tavo::ErrorStatus setAttachmentMovingLocation(AttachmentPoint attachment);
    FlowDirection flowDirection() const;
    Tavo::ErrorStatus setFlowDirection(FlowDirection direction);
    KtDb::LineSpacingStyle lineSpacingStyle() const;
    /// Values other than at-least and exactly are stored as at-least.
    Tavo::ErrorStatus setLineSpacingStyle(KtDb::LineSpacingStyle style);
    double lineSpacingFactor() const;
    /// A factor outside 0.25 .. 4 is stored as 1; always eOk.
    Tavo::ErrorStatus setLineSpacingFactor(double factor);

    /// The contents with their format codes, a new copy the caller frees (ktutNewString).
    wchar_t *contents() const;
    /// The same as contents.
    wchar_t *text() const;
    /// The contents with their format codes (a doubled backslash stands for one). With a "TEXT"
    /// field, the values of its children found in the text become placeholders; children whose
    /// value is gone are removed.
    Tavo::ErrorStatus setContents(const wchar_t *contents);
    /// RTF text converted to contents; when it does not convert the contents stay, eOk.
    Tavo::ErrorStatus setContentsRTF(const wchar_t *rtf);

    /// The width of the laid-out text; the stored one when the text cannot be laid out.
    double actualWidth() const;
    /// The height of the laid-out text; the argument is not used.
    double actualHeight(KtGiWorldDraw *worldDraw = nullptr) const;
    double ascent() const;
    double descent() const;

    bool backgroundFillOn() const;
    Tavo::ErrorStatus setBackgroundFill(bool on);
    bool useBackgroundColorOn() const;
    Tavo::ErrorStatus setUseBackgroundColor(bool on);
    Tavo::ErrorStatus getBackgroundFillColor(KtCmColor &color) const;
    Tavo::ErrorStatus setBackgroundFillColor(const KtCmColor &color);
    Tavo::ErrorStatus getBackgroundScaleFactor(double &factor) const;
    /// 1 to 5, or one of -1.1, -2.2, -1.25 and -2.5; any other value gives eInvalidInput.
    Tavo::ErrorStatus setBackgroundScaleFactor(double factor);
    Tavo::ErrorStatus getBackgroundTransparency(KtCmTransparency &transparency) const;
    Tavo::ErrorStatus setBackgroundTransparency(const KtCmTransparency &transparency);

    /// Replaces the "TEXT" field by its current text; eNotApplicable without fields.
    Tavo::ErrorStatus convertFieldToText();
    /// After a change of the graphics, the "TEXT" field's value becomes the contents; eOk.
    Tavo::ErrorStatus updateTextStrWithFieldValue();

    // Columns. The column type, width, gutter and count of a non-default annotation scale go
    // to that scale's data only.
    Tavo::ErrorStatus setDynamicColumns(double width, double gutter, bool autoHeight);
    Tavo::ErrorStatus setStaticColumns(double width, double gutter, int count);
    Tavo::ErrorStatus getColumnType(ColumnType &type) const;
    Tavo::ErrorStatus setColumnType(ColumnType type);
    Tavo::ErrorStatus getColumnAutoHeight(bool &autoHeight) const;
    /// eNotApplicable unless the columns are dynamic.
    Tavo::ErrorStatus setColumnAutoHeight(bool autoHeight);
    Tavo::ErrorStatus getColumnCount(int &count) const;
    /// eInvalidInput outside 1..100; eNotApplicable without columns.
    Tavo::ErrorStatus setColumnCount(int count);
    Tavo::ErrorStatus getColumnWidth(double &width) const;
    /// eInvalidInput for a width not above 1e-10; eNotApplicable without columns.
    Tavo::ErrorStatus setColumnWidth(double width);
    Tavo::ErrorStatus getColumnGutterWidth(double &width) const;
    /// eInvalidInput for a negative gutter; eNotApplicable without columns.
    Tavo::ErrorStatus setColumnGutterWidth(double width);
    Tavo::ErrorStatus getColumnFlowReversed(bool &reversed) const;
    /// eNotApplicable without columns.
    Tavo::ErrorStatus setColumnFlowReversed(bool reversed);
    /// 0 for an index past the stored heights; always eOk.
    Tavo::ErrorStatus getColumnHeight(int index, double &height) const;
    /// eInvalidInput for a negative height or an index outside the column count.
    Tavo::ErrorStatus setColumnHeight(int index, double height);

    /// False.
    bool useWordBreak() const;
    /// eNotImplementedYet, nothing changed.
    Tavo::ErrorStatus setUseWordBreak(bool on);
    /// eOk, nothing done.
    Tavo::ErrorStatus correctSpelling();

    // The inline format codes.
    static const wchar_t *nonBreakSpace();
    static const wchar_t *overlineOn();
    static const wchar_t *overlineOff();
    static const wchar_t *underlineOn();
    static const wchar_t *underlineOff();
    static const wchar_t *colorChange();
    static const wchar_t *fontChange();
    static const wchar_t *heightChange();
    static const wchar_t *widthChange();
    static const wchar_t *obliqueChange();
    static const wchar_t *trackChange();
    static const wchar_t *lineBreak();
    static const wchar_t *paragraphBreak();
    static const wchar_t *stackStart();
    static const wchar_t *alignChange();
    static const wchar_t *blockBegin();
    static const wchar_t *blockEnd();
    static const wchar_t *strikethroughOn();
    static const wchar_t *strikethroughOff();

    /// The implementation of the multileader that owns this text as its content; not owned.
    void SetMLeaderImpl(KtDbImpObject *imp);
    KtDbImpObject *GetMLeaderImpl() const;

    // The object and entity protocol.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    Tavo::ErrorStatus setField(const wchar_t *propName, KtDbField *field,
                               KtDbObjectId &fieldId) override;
    Tavo::ErrorStatus removeField(KtDbObjectId fieldId) override;
    Tavo::ErrorStatus removeField(const wchar_t *propName, KtDbObjectId &returnId) override;
    Tavo::ErrorStatus removeField(const wchar_t *propName) override;
    /// The plane-to-world matrix of the normal.
    void getEcs(KtGeMatrix3d &ecs) const override;

    // Layout, drawing and extents.
    /// Lays the text out afresh and draws it; false without registered font services.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The corners of the text box: top left, top right, bottom left, bottom right.
    void getBoundingPoints(KtArray<KtGePoint3d> &points) const;
    /// Calls callback with each laid-out piece until it answers 0.
    void explodeFragments(int (*callback)(KtDbMTextFragment *, void *), void *param,
                          KtGiWorldDraw *worldDraw = nullptr) const;

    // Editing geometry: grips, snaps, transforms, the plane and intersections.
    bool isPlanar() const override;
    /// The plane through the location spanned by the direction and normal x direction.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    /// The four box corners (top left, top right, bottom right, bottom left) and the location;
    /// the location alone when the box has no width or no height. The integer arrays stay.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// Node: the corners; insertion: the location; other modes add nothing.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal. A
    /// mirror keeps the text readable unless MIRRTEXT is on.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// The transform for a text embedded in another entity: eNoDatabase outside a database,
    /// otherwise transformBy whatever it answers, and eOk.
    Tavo::ErrorStatus transformByEx(const KtGeMatrix3d &xform);
    /// The line width of the last layout, laying the text out when nothing is kept.
    double lineWidth() const;
};
