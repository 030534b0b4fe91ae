#pragma once

// Not public: the work of the wipeout on top of the raster image's data.

#include "KtDbRasterImageImp.h"

class KtDbWipeout;
class KtGiWorldDraw;

/// A raster image of one by one pixel whose clip boundary is the wipeout's polygon. It has no
/// fields of its own.
class PVDATABASE_EXPORT KtDbWipeoutImp : public RasterImageImp
{
public:
    explicit KtDbWipeoutImp(KtDbObject *facade);
    ~KtDbWipeoutImp() override;

    void setBoundary(const KtArray<KtGePoint3d> &boundary);
    bool worldDraw(const KtDbWipeout *wipeout, KtGiWorldDraw *draw) const;

    /// No scan lines: null.
    KtGiSentScanLines *getScanLines(const KtGiRequestScanLines &request) const override;
    /// Always 1, 1.
    KtGeVector2d scale() const override;
    KtGeVector2d imageSize(bool cached) const override;
    /// Needs write; changes nothing.
    void setDisplayOpt(KtDbRasterImage::ImageDisplayOpt option, bool on) override;
    /// Moves the indexed boundary vertices and sets the boundary again.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    /// Nothing is listed.
    void list() const override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// As the image, under "AcDbWipeout"; a size component below 0.5 reads as 1.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
};
