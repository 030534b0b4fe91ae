#pragma once

// Not public: the implementation of the view table and of view records.

#include "KtDbAbstractViewTableRecordImp.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtDbAnnotationScale;
class KtDbXrecord;

/// The view table: the generic table with capacity 4, growth 4.
class PVDATABASE_EXPORT KtDbViewTableImp : public KtDbAbstractViewTableImp
{
public:
    explicit KtDbViewTableImp(KtDbObject *facade);
    ~KtDbViewTableImp() override;
};

/// The view values of a paper-space viewport entity a view record copies.
struct KtDbViewportViewValues
{
    double viewHeight = 1.0;
    double width = 0.0;  ///< the viewport's own width on the sheet
    double height = 0.0; ///< the viewport's own height on the sheet
    double lensLength = 50.0;
    KtGePoint2d viewCenter;
    KtGePoint3d viewTarget;
    KtGeVector3d viewDirection = KtGeVector3d::kZAxis;
    double twistAngle = 0.0;
    double elevation = 0.0;
    bool backClipOn = false;
    double backClipDistance = 0.0;
    bool frontClipOn = false;
    double frontClipDistance = 0.0;
    bool frontClipAtEye = true;
    bool perspectiveOn = false;
    int renderMode = 0;
    KtGePoint3d ucsOrigin;
    KtGeVector3d ucsXAxis = KtGeVector3d::kXAxis;
    KtGeVector3d ucsYAxis = KtGeVector3d::kYAxis;
};

/// Seam the paper-space viewport entity fills: reads the view values of object; false when
/// object is not a viewport. Null until installed: every object then counts as another kind.
using KtDbViewReadViewportFn = bool (*)(const KtDbObject *object, KtDbViewportViewValues &values);
extern PVDATABASE_EXPORT KtDbViewReadViewportFn ktdbViewReadViewport;

/// The annotation scale that the xrecord key of object's extension dictionary names (its 340
/// items; a later one wins), as the database's annotation-scale context of that name. Without
/// a stored scale: the context of the scale list's unit scale ("1:1" when the list has none),
/// else the collection's current context for object, else the first context of the
/// collection's walk. A new object the caller deletes; null without database, collection or
/// matching context.
PVDATABASE_EXPORT KtDbAnnotationScale *getViewportAnnoScale(const KtDbObject *object,
                                                            const wchar_t *key);

/// The view width for a view height shown in a viewport of the given size: the height times
/// the viewport's width-to-height ratio; 12.0 for a degenerate viewport.
PVDATABASE_EXPORT double ktdbCalcProperViewWidthFromDbVp(double viewHeight, double width,
                                                         double height);

/// The view information xrecord in memory: layout, association with a viewport, and the
/// category and layer-state names (owned C-heap texts, null when absent).
class PVDATABASE_EXPORT KtDbViewDataEx
{
public:
    KtDbViewDataEx() = default;

    KtDbViewDataEx(const KtDbViewDataEx &other) { *this = other; }

    ~KtDbViewDataEx() { freeStrings(); }

    KtDbViewDataEx &operator=(const KtDbViewDataEx &other);

    /// Frees both texts.
    void freeStrings();
    /// Back to the empty value.
    void reinit();
    /// A copy of name, or null for null; the copy's status.
    Tavo::ErrorStatus setCategoryName(const wchar_t *name);
    Tavo::ErrorStatus setLayerStateName(const wchar_t *name);

    KtDbObjectId layoutId;
    bool associatedToViewport = false;
    wchar_t *categoryName = nullptr;
    wchar_t *layerStateName = nullptr;
};

/// A view record: the paper-space flag (bit 0x01 of the flag word), camera plottable, live
/// section and camera ids, and the view information xrecord.
class PVDATABASE_EXPORT KtDbViewTableRecordImp : public KtDbAbstractViewTableRecordImp
{
public:
    /// Bit of the flag word marking a paper-space view.
    static constexpr std::uint16_t kPaperspaceView = 0x01;

    explicit KtDbViewTableRecordImp(KtDbObject *facade);
    ~KtDbViewTableRecordImp() override;

    bool isPaperspaceView() const { return (flags() & kPaperspaceView) != 0; }

    void setIsPaperspaceView(bool paperspace);

    bool isCameraPlottable() const { return m_cameraPlottable; }

    void setIsCameraPlottable(bool plottable) { m_cameraPlottable = plottable; }

    KtDbObjectId liveSection() const { return m_liveSectionId; }

    void setLiveSection(const KtDbObjectId &id) { m_liveSectionId = id; }

    KtDbObjectId camera() const { return m_cameraId; }

    void setCamera(const KtDbObjectId &id) { m_cameraId = id; }

    /// The view information xrecord, open for write (created with its four absent values
    /// when create); null when missing. The caller closes it.
    KtDbXrecord *viewInfoXrecord(bool create);
    Tavo::ErrorStatus getCategoryName(wchar_t *&name) const;
    Tavo::ErrorStatus setCategoryName(const wchar_t *name);
    Tavo::ErrorStatus getLayerState(wchar_t *&name) const;
    Tavo::ErrorStatus setLayerState(const wchar_t *name);
    Tavo::ErrorStatus getLayout(KtDbObjectId &layoutId) const;
    Tavo::ErrorStatus setLayout(KtDbObjectId layoutId);
    bool isViewAssociatedToViewport() const;
    Tavo::ErrorStatus setViewAssociatedToViewport(bool associated);
    Tavo::ErrorStatus setParametersFromViewport(KtDbObjectId viewportId);
    /// The whole view information; an empty value without it, eBadDxfSequence when its items
    /// are not in order.
    Tavo::ErrorStatus getViewDataEx(KtDbViewDataEx &data) const;
    /// Writes the whole view information, creating dictionary and xrecord when missing.
    Tavo::ErrorStatus setViewDataEx(const KtDbViewDataEx &data);
    /// The thumbnail xrecord, open for write (created when create); null when missing. The
    /// caller closes it.
    KtDbXrecord *thumbnail(bool create);
    KtDbAnnotationScale *annotationScale() const;
    Tavo::ErrorStatus setAnnotationScale(const KtDbAnnotationScale *scale);

    bool isViewTableRecord() const override;
    bool isModelView() const override;

    // The object's own operations.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    KtDbObjectId _getOwnerTableId(KtDbDatabase *db) const override;

private:
    /// Reads one DXF group common to both forms; false when it is not one of them.
    bool readCommonDxfGroup(const struct resbuf &rb);
    /// The items of the view information xrecord, or null when there is none.
    struct resbuf *viewInfoChain() const;

    bool m_cameraPlottable = false;
    KtDbObjectId m_liveSectionId;
    KtDbObjectId m_cameraId;
};
