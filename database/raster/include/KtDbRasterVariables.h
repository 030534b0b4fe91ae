#pragma once

// The drawing-wide settings of raster images, kept under "ACAD_IMAGE_VARS".

#include "KtDbObject.h"
#include "KtDbRasterImageDef.h"

/// Whether image frames show, the display quality and the unit that relates image resolutions
/// to drawing units. A drawing has at most one, under "ACAD_IMAGE_VARS" of the named objects.
class PVDATABASE_EXPORT KtDbRasterVariables : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbRasterVariables)
public:
    /// Frame display of images; stored unchecked (a fixed type: files may hold values outside
    /// the named ones, which are kept as they are).
    enum FrameSettings : int {
        kImageFrameInvalid = -1,
        kImageFrameOff = 0,
        kImageFrameAbove = 1,
        kImageFrameBelow = 2,
        kImageFrameOnNoPlot = 3
    };

    enum ImageQuality : int {
        kImageQualityInvalid = -1,
        kImageQualityDraft = 0,
        kImageQualityHigh = 1
    };

    /// Frame 1, quality 1, user scale 0.
    KtDbRasterVariables();
    ~KtDbRasterVariables() override;

    virtual FrameSettings imageFrame() const;
    /// Needs write; stored unchecked. eOk.
    virtual Tavo::ErrorStatus setImageFrame(FrameSettings value);
    virtual ImageQuality imageQuality() const;
    /// Needs write; eInvalidInput, nothing changed, above 1.
    virtual Tavo::ErrorStatus setImageQuality(ImageQuality value);
    virtual KtDbRasterImageDef::Units userScale() const;
    /// Needs write; stored unchecked. eOk.
    virtual Tavo::ErrorStatus setUserScale(KtDbRasterImageDef::Units units);

    /// A new object, in no database.
    static KtDbRasterVariables *create();
    /// The drawing's object (a null database: the working one) open in mode, created when
    /// missing with the user scale of INSUNITS; null when it cannot be opened. The caller
    /// closes it.
    static KtDbRasterVariables *openRasterVariables(KtDb::OpenMode mode,
                                                    KtDbDatabase *db = nullptr);
};
