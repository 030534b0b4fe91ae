#pragma once

// A named view.

#include "KtDbAbstractViewTableRecord.h"

class KtDbAnnotationScale;

/// A named view: the common view values, whether it was taken in paper space, a camera
/// plottable flag, live section and camera ids, and in an xrecord of its extension dictionary
/// a category name, a layer state, a layout and whether it is associated with a viewport.
class PVDATABASE_EXPORT KtDbViewTableRecord : public KtDbAbstractViewTableRecord
{
    KTRX_DECLARE_CLASS(KtDbViewTableRecord)
public:
    KtDbViewTableRecord();
    ~KtDbViewTableRecord() override;

    bool isPaperspaceView() const;
    void setIsPaperspaceView(bool paperspace);
    /// Whether a UCS is saved with the view.
    bool isUcsAssociatedToView() const;
    /// eOk.
    Tavo::ErrorStatus disassociateUcsFromView();
    bool isCameraPlottable() const;
    /// eOk.
    Tavo::ErrorStatus setIsCameraPlottable(bool plottable);
    KtDbObjectId liveSection() const;
    /// eOk.
    Tavo::ErrorStatus setLiveSection(const KtDbObjectId &liveSectionId);
    KtDbObjectId camera() const;
    /// eOk.
    Tavo::ErrorStatus setCamera(const KtDbObjectId &cameraId);

    /// A new copy the caller frees; eNullPtr when the view has none.
    Tavo::ErrorStatus getCategoryName(wchar_t *&categoryName) const;
    /// eNullPtr when the view information cannot be kept.
    Tavo::ErrorStatus setCategoryName(const wchar_t *categoryName);
    /// A new copy the caller frees; eNullPtr when the view has none.
    Tavo::ErrorStatus getLayerState(wchar_t *&layerStateName) const;
    /// A null or empty name removes the layer state and answers eNullPtr.
    Tavo::ErrorStatus setLayerState(const wchar_t *layerStateName);
    Tavo::ErrorStatus getLayout(KtDbObjectId &layoutId) const;
    Tavo::ErrorStatus setLayout(KtDbObjectId layoutId);
    bool isViewAssociatedToViewport() const;
    Tavo::ErrorStatus setViewAssociatedToViewport(bool associated);

    /// The annotation scale the view remembers, as a new object the caller deletes: an empty
    /// one without database; null when the drawing has no annotation scale to answer.
    KtDbAnnotationScale *annotationScale() const;
    /// Remembers the scale of the drawing's scale list that has the name of scale.
    /// eInvalidInput for a scale without identifier or a name the list does not hold,
    /// eNoDatabase without database; eOk (nothing kept) when the drawing has no scale list.
    Tavo::ErrorStatus setAnnotationScale(const KtDbAnnotationScale *scale);

    /// eNoDatabase without database; otherwise as the abstract record.
    Tavo::ErrorStatus setSun(KtDbObjectId &sunId, KtDbObject *sun) override;
    /// Copies the view of a paper-space viewport entity: eInvalidObjectId for an invalid id,
    /// the open status, or eNotThatKindOfClass for another kind of object.
    Tavo::ErrorStatus setParametersFromViewport(KtDbObjectId viewportId);

    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For an implementation the object model attaches.
    explicit KtDbViewTableRecord(KtDbSystemInternals *);
};
