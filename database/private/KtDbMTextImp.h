#pragma once

// Not public: the implementation of multiline text and its layout parameters.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtCmTransparency.h"
#include "KtDb.h"
#include "KtDbMText.h"
#include "KtDbTextObjBaseImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtMTextIterator.h"
#include "KtString.h"

#include <cstdint>
#include <list>
#include <memory>

class KtDbAuditInfo;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtGeMatrix3d;
class KtGePlane;
class KtDbExtents;
class KtDbObjectContextData;
class KtGiCommonDraw;
class KtGiGeometry;
class KtGiWorldDraw;
struct KtDbMTextFragment;
struct resbuf;

/// The layout parameters of a multiline text and the results of its last layout. Embedded in
/// the text's implementation; a layout works on a copy.
class PVDATABASE_EXPORT KtMTextRendererData
{
public:
    /// Changes the column of the attachment and keeps its row. Throws the wide text
    /// "eNotApplicable" for a mode other than left, centre and right.
    void setHorizontalMode(KtDb::TextHorzMode mode);
    /// Changes the row of the attachment and keeps its column. Throws PvErrorStatus carrying
    /// eNotApplicable for a mode other than bottom, middle and top.
    void setVerticalMode(KtDb::TextVertMode mode);
    /// Stores direction as a unit vector; one shorter than the squared tolerance becomes the X
    /// axis. audit and id are not used.
    void setXDirWithCheck(const KtGeVector3d &direction, KtDbAuditInfo *audit, KtDbObjectId id);

    double m_width = 0.0;
    double m_height = 0.0;
    double m_textHeight = 0.0;
    double m_lineSpacingFactor = 1.0;
    KtGePoint3d m_location;
    KtGeVector3d m_direction = KtGeVector3d::kXAxis;
    KtGeVector3d m_normal = KtGeVector3d::kZAxis;
    KtString m_contents;
    double m_extentsHeight = 0.0;
    double m_extentsWidth = 0.0;
    double m_lineWidth = 0.0;
    std::int16_t m_lineSpacingStyle = 1;
    std::uint8_t m_attachment = 1;
    std::uint8_t m_flowDirection = 1;
    /// The parser keeps each "%<" ... ">%" span as one field word.
    std::uint8_t m_fieldMarkers = 0;
    /// Set by each layout: 1 when the text was laid out vertically.
    std::uint8_t m_vertical = 0;
    /// Set by drawing when the owner block's name begins "*T".
    std::uint8_t m_tableOwner = 0;
    double m_ascent = 0.0;
    double m_descent = 0.0;
    double m_contentsChecksum = 0.0;
};

/// The multiline text: its renderer data, background, columns and the layout cache.
class PVDATABASE_EXPORT KtDbMTextImp : public KtDbTextObjBaseImp, public KtMTextRendererData
{
public:
    /// Background flag bits.
    enum : std::uint8_t { kBackgroundFill = 1, kBackgroundUseColor = 2 };

    explicit KtDbMTextImp(KtDbMText *facade);
    ~KtDbMTextImp() override;

    // Properties.
    KtGePoint3d location() const;
    Tavo::ErrorStatus setLocation(const KtGePoint3d &location);
    KtGeVector3d normal() const;
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    KtGeVector3d direction() const;
    Tavo::ErrorStatus setDirection(const KtGeVector3d &direction);
    double rotation() const;
    Tavo::ErrorStatus setRotation(double angle);
    double width() const;
    Tavo::ErrorStatus setWidth(double width);
    double height() const;
    Tavo::ErrorStatus setHeight(double height);
    double textHeight() const;
    Tavo::ErrorStatus setTextHeight(double height);
    KtDbObjectId textStyle() const;
    Tavo::ErrorStatus setTextStyleId(KtDbObjectId style);
    KtDbMText::AttachmentPoint attachment() const;
    Tavo::ErrorStatus setAttachment(KtDbMText::AttachmentPoint attachment);
    Tavo::ErrorStatus setAttachmentMovingLocation(KtDbMText::AttachmentPoint attachment);
    KtDbMText::FlowDirection flowDirection() const;
    Tavo::ErrorStatus setFlowDirection(KtDbMText::FlowDirection direction);
    KtDb::LineSpacingStyle lineSpacingStyle() const;
    Tavo::ErrorStatus setLineSpacingStyle(KtDb::LineSpacingStyle style);
    double lineSpacingFactor() const;
    Tavo::ErrorStatus setLineSpacingFactor(double factor);
    wchar_t *contents() const;
    Tavo::ErrorStatus setContents(const wchar_t *contents);
    Tavo::ErrorStatus setContentsRTF(const wchar_t *rtf);
    double actualWidth() const;
    double actualHeight() const;
    double ascent() const;
    double descent() const;
    void getEcs(KtGeMatrix3d &ecs) const;

    // Background.
    bool backgroundFillOn() const;
    Tavo::ErrorStatus setBackgroundFill(bool on);
    bool useBackgroundColorOn() const;
    Tavo::ErrorStatus setUseBackgroundColor(bool on);
    Tavo::ErrorStatus getBackgroundFillColor(KtCmColor &color) const;
    Tavo::ErrorStatus setBackgroundFillColor(const KtCmColor &color);
    Tavo::ErrorStatus getBackgroundScaleFactor(double &factor) const;
    Tavo::ErrorStatus setBackgroundScaleFactor(double factor);
    Tavo::ErrorStatus getBackgroundTransparency(KtCmTransparency &transparency) const;
    Tavo::ErrorStatus setBackgroundTransparency(const KtCmTransparency &transparency);

    // Fields.
    Tavo::ErrorStatus setField(const wchar_t *propName, KtDbField *field,
                               KtDbObjectId &fieldId) override;
    Tavo::ErrorStatus removeField(KtDbObjectId fieldId) override;
    Tavo::ErrorStatus removeField(const wchar_t *propName, KtDbObjectId &returnId) override;
    Tavo::ErrorStatus removeField(const wchar_t *propName) override;
    Tavo::ErrorStatus convertFieldToText();
    virtual Tavo::ErrorStatus updateTextStrWithFieldValue();

    // Columns.
    Tavo::ErrorStatus setDynamicColumns(double width, double gutter, bool autoHeight);
    Tavo::ErrorStatus setStaticColumns(double width, double gutter, int count);
    Tavo::ErrorStatus getColumnType(KtDbMText::ColumnType &type) const;
    Tavo::ErrorStatus setColumnType(KtDbMText::ColumnType type);
    Tavo::ErrorStatus getColumnAutoHeight(bool &autoHeight) const;
    Tavo::ErrorStatus setColumnAutoHeight(bool autoHeight);
    Tavo::ErrorStatus getColumnCount(int &count) const;
    Tavo::ErrorStatus setColumnCount(int count);
    Tavo::ErrorStatus getColumnWidth(double &width) const;
    Tavo::ErrorStatus setColumnWidth(double width);
    Tavo::ErrorStatus getColumnGutterWidth(double &width) const;
    Tavo::ErrorStatus setColumnGutterWidth(double width);
    Tavo::ErrorStatus getColumnFlowReversed(bool &reversed) const;
    Tavo::ErrorStatus setColumnFlowReversed(bool reversed);
    Tavo::ErrorStatus getColumnHeight(int index, double &height) const;
    Tavo::ErrorStatus setColumnHeight(int index, double height);

    bool useWordBreak() const { return false; }

    Tavo::ErrorStatus setUseWordBreak(bool) { return Tavo::eNotImplementedYet; }

    Tavo::ErrorStatus correctSpelling() { return Tavo::eOk; }

    void SetMLeaderImpl(KtDbImpObject *imp) { m_pMLeaderImp = imp; }

    KtDbImpObject *GetMLeaderImpl() const { return m_pMLeaderImp; }

    /// The optional thickness; the shared default 0 when absent.
    const double *getEDThickness() const;
    /// A non-zero value is stored, 0 erases it.
    void setEDThickness(const double &thickness);

    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    // The layout cache.
    /// Lays the text out when no laid-out fragments are kept: with worldDraw, or through the
    /// process-wide extents world draw (nothing happens without one). The open status of the
    /// text style record.
    Tavo::ErrorStatus makeFragments(KtGiWorldDraw *worldDraw = nullptr) const;

    /// Every change that affects layout empties the laid-out fragments.
    void dropFragments() const { m_fragments = PvVector<KtMTextFragmentData>(); }

    bool hasFragments() const { return !m_fragments.isEmpty(); }

    /// Lays the text out (and draws it when draw is set), filling the laid-out fragments and
    /// the layout results.
    void drawMText(KtGiWorldDraw *worldDraw, bool draw) const;

    // Layout and drawing.
    /// Draws the text; false without registered font services.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// Lays out and draws text described by data alone (for reactive text): into fragments,
    /// or a local vector when null.
    void drawMText(KtGiWorldDraw *worldDraw, KtMTextRendererData &data, KtDbObjectId styleId,
                   bool plain, PvVector<KtMTextFragmentData> *fragments, bool draw) const;
    void drawHMText(KtGiWorldDraw *worldDraw, KtMTextRendererData &data, TextProps *base,
                    bool plain, PvVector<KtMTextFragmentData> &fragments) const;
    void drawVMText(KtGiWorldDraw *worldDraw, KtMTextRendererData &data, TextProps *base,
                    bool plain, PvVector<KtMTextFragmentData> &fragments) const;
    void processFields(KtGiCommonDraw *draw, PvVector<KtMTextFragmentData> &fragments) const;
    void drawFragments(KtGiGeometry &geometry, KtGiCommonDraw *draw,
                       PvVector<KtMTextFragmentData> &fragments) const;

    /// The laid-out fragments (the layout cache).
    const PvVector<KtMTextFragmentData> &fragments() const { return m_fragments; }

    // Extents and fragment export.
    /// Top left, top right, bottom left, bottom right of the text box; eOk.
    Tavo::ErrorStatus getBoundingPoints(KtArray<KtGePoint3d> &points) const;
    /// The same for the laid-out text only, from the stored extents; eOk.
    Tavo::ErrorStatus getActualBoundingPoints(KtArray<KtGePoint3d> &points,
                                              bool withBackground) const;
    /// Hands every laid-out fragment to callback until it answers 0.
    void explodeFragments(int (*callback)(KtDbMTextFragment *, void *), void *param,
                          KtGiWorldDraw *worldDraw) const;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The MText groups without entity header, for the MText of a multiline attribute; eOk.
    Tavo::ErrorStatus dxfOutMTextFields(KtDbDxfFiler *filer) const;
    /// The filer status.
    Tavo::ErrorStatus dxfInMTextFields(KtDbDxfFiler *filer);

    // Editing geometry: grips, snaps, transforms, the plane, intersections, annotation scales,
    // database defaults; audit, extents and listing.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    virtual Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                            KtArray<int> &osnapModes, KtArray<int> &geomIds) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    virtual Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t gsSelectionMark,
                                             const KtGePoint3d &pickPoint,
                                             const KtGePoint3d &lastPoint,
                                             const KtGeMatrix3d &viewXform,
                                             KtArray<KtGePoint3d> &snapPoints,
                                             KtArray<int> &geomIds) const;
    virtual Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    Tavo::ErrorStatus transformByEx(const KtGeMatrix3d &xform);
    double lineWidth() const;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    void copyFromContextData(KtDbObject *object, KtDbObjectContextData *source,
                             KtDbObjectContextData *target) override;
    void subSetDatabaseDefaults(KtDbDatabase *db) override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    void list() const override;
    /// Vertical layout: a style that opens and a flow direction that says so.
    bool isVerticalText() const;

    // Background.
    std::uint8_t m_backgroundFlags = 0;
    double m_backgroundScaleFactor = 1.5;
    KtCmColor m_backgroundColor;
    KtCmTransparency m_backgroundTransparency;
    /// The change stamp of the text style when the fragments were last checked.
    mutable std::uint32_t m_textStyleStamp = 0;

    // Columns.
    std::int32_t m_columnType = 0;
    bool m_columnAutoHeight = false;
    std::int32_t m_columnCount = 0;
    bool m_columnFlowReversed = false;
    double m_columnGutter = 0.0;
    double m_columnWidth = 0.0;
    KtArray<double> m_columnHeights;
    /// The separate texts of the further columns while older versions are saved and loaded.
    KtArray<KtDbObjectId> m_extraColumnTexts;
    /// The contents of each column while columns are split or merged.
    std::list<KtString> m_columnContents;
    /// The contents as lowered for older readers.
    KtString m_lowVersionContents;

    // Older file versions: what they cannot hold goes into round-trip records before a save
    // and comes back after a load; the lowered contents and the column split they need.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// Writes the xrecord key of object's extension dictionary (reused when there is one): a
    /// group 40 checksum, then text in group 1 pieces of fewer than 250 characters.
    static void addRoundTripXRecord(KtDbObject *object, const wchar_t *key, const KtString &text,
                                    double checksum);
    /// Appends the column-settings block to chain; eOutOfMemory when it cannot.
    static Tavo::ErrorStatus saveColumnsInfoRoundTripXData(KtDbMTextImp *imp, resbuf *&chain);
    /// Takes the text of an xrecord's chain back when its checksum still matches (restored);
    /// chain is left at its end. True when the chain held any item.
    static bool processRoundTripText(KtDbMTextImp *imp, resbuf *&chain,
                                     KtDb::KtDbDwgVersion version, bool &restored);
    /// cursor: on the begin marker; left after the end marker.
    static void processBackgroundRoundTripXData(KtDbMTextImp *imp, resbuf *&cursor, bool apply);
    static void processColumnsInfoRoundTripXData(KtDbMTextImp *imp, resbuf *&cursor, bool apply);
    /// The contents rebuilt from the laid-out lines for older readers; writes the extents,
    /// ascent and descent into data. flag is not used.
    KtString getLowVersionString(KtDbDatabase *db, KtMTextRendererData &data, bool flag) const;
    KtString getR15String(KtDbDatabase *db, KtMTextRendererData &data) const;
    KtString getR18String(KtDbDatabase *db, KtMTextRendererData &data) const;
    /// Splits the laid-out text into one contents string per column (into the column
    /// contents list, this text's column settings); the last column's text.
    KtString decomposeMText(KtDbDatabase *db, KtMTextRendererData &data, int version);

    /// The text as it was before a save for an older version rewrote it; given back exactly
    /// once the save is done, so that the drawing does not change by saving.
    struct SaveSnapshot
    {
        bool taken = false;
        KtString contents;
        KtString lowVersionContents;
        KtGePoint3d location;
        /// Freed with the snapshot (ktutRelRb).
        std::shared_ptr<resbuf> acadXData;
        bool hadExtensionDictionary = false;
        KtArray<KtDbObjectId> madeForSave;
        std::list<KtString> recordKeys;
        double contentsChecksum = 0.0;
        // The text field that the column split took away, and where it came from: the fields
        // made for the columns give its children back to it after the save.
        KtDbObjectId movedField;
        KtDbObjectId movedFieldDictionary;
        KtArray<KtDbObjectId> movedChildren;
        KtArray<KtDbObjectId> fieldsMadeForSave;
        /// The column split sets it for the file; a later DWG save writes it as held.
        double extentsHeight = 0.0;
    };

    SaveSnapshot m_saveSnapshot;

    // Load-time actions refused: objects that round-trip data of the file named but that are
    // not this text's to erase, merge or take as its field. Reported by the next audit.
    KtArray<KtDbObjectId> m_refusedAtLoad;

private:
    /// The shared body of both DXF writers; header: the form with entity header.
    void dxfOutGroups(KtDbDxfFiler *filer, bool header) const;
    /// One MText group; false for a group that is not one.
    bool dxfReadGroup(KtDbDxfFiler *filer, const resbuf &rb);
    /// Without fields: the contents as given. With a "TEXT" field: the child values found in
    /// the text become placeholders.
    Tavo::ErrorStatus storeContentsWithFields(const KtString &contents);

    std::uint8_t m_elasticThickness = 0;
    KtDbImpObject *m_pMLeaderImp = nullptr;
    /// The laid-out fragments.
    mutable PvVector<KtMTextFragmentData> m_fragments;
    /// An explode draw of text with fields lays out the stored contents.
    mutable bool m_layoutStoredContents = false;
    mutable double m_edThickness = 0.0;
};
