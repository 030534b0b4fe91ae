#pragma once

// Not public: the data and the work of image definitions, their reactors and the raster
// variables.

#include "KtDbImpObject.h"
#include "KtDbRasterImageDef.h"
#include "KtDbRasterVariables.h"
#include "KtGeVector2d.h"
#include "KtString.h"

#include <cstdint>

class CGrPolygonRegion;
class KtDbImagingServicesImp;

namespace Fyil {
class FileReadDescriptor;
class Image;
} // namespace Fyil

/// The image definition's file names, open file, picture, size and resolution, and the search
/// and loading of the file.
class PVDATABASE_EXPORT RasterImageDefImp : public KtDbImpObject
{
public:
    explicit RasterImageDefImp(KtDbObject *facade);
    ~RasterImageDefImp() override;

    virtual KtGiSentScanLines *makeScanLines(const KtGiRequestScanLines *request,
                                             const KtGeMatrix2d &pixelToScreen,
                                             KtArray<KtGePoint2d> *clip, bool draftQuality,
                                             bool isTransparent, double brightness, double contrast,
                                             double fade);
    virtual Tavo::ErrorStatus setSourceFileName(const wchar_t *name, bool fromFile);
    virtual Tavo::ErrorStatus setActiveFileName(const wchar_t *name);
    virtual const wchar_t *searchForActivePath();

    virtual const wchar_t *sourceFileName() const { return m_sourceFileName.kwszPtr(); }

    virtual const wchar_t *activeFileName() const { return m_activeFileName.kwszPtr(); }

    virtual Tavo::ErrorStatus embed() { return Tavo::eNotImplementedYet; }

    virtual bool isEmbedded() const { return false; }

    virtual Tavo::ErrorStatus load();
    virtual Tavo::ErrorStatus unload(bool modifyDatabase);
    virtual bool isLoaded() const;
    virtual KtGeVector2d size() const;
    virtual int organization() const;
    virtual int colorDepth() const;
    virtual const wchar_t *fileType() const;
    virtual int entityCount(bool *locked) const;
    virtual void updateEntities() const;
    virtual Tavo::ErrorStatus setResolutionMMPerPixel(const KtGeVector2d &resolution);

    virtual KtGeVector2d resolutionMMPerPixel() const { return m_resolution; }

    virtual Tavo::ErrorStatus setResolutionUnits(KtDbRasterImageDef::Units units);
    virtual KtDbRasterImageDef::Units resolutionUnits() const;
    virtual Fyil::Image *imageCopy(bool load) const;
    virtual Fyil::FileReadDescriptor *fileDescCopy() const;

    virtual bool imageModified() const { return m_imageModified; }

    virtual void setImageModified(bool modified) { m_imageModified = modified; }

    /// The imaging-services picture; with load, the file is loaded first.
    virtual Fyil::Image *image(bool load);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;

    // Wblock cloning.
    /// Maps the definition to the destination's entry of the same name when duplicates are
    /// ignored; nothing is cloned for xref binding and insertion (eNotImplementedYet).
    Tavo::ErrorStatus wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                  KtDbIdMapping &idMap, bool isPrimary) const override;
    /// Hands a progress function to the picture's load handler; the handler it had, or null
    /// without a picture.
    unsigned (*setProgressProc(unsigned (*proc)(int)))(int);

    /// Nothing is recorded.
    void recordImageFileAttributes() {}

    /// Nothing to tell; eOk.
    Tavo::ErrorStatus sendOnDeleteImage() { return Tavo::eOk; }

    /// Loads the picture itself: eOk when it is valid, eInvalidInput without an active path,
    /// eLoadFailed (503) when no library makes a picture, else the picture's own result.
    Tavo::ErrorStatus loadFyilImage();
    bool isLoadedFyilImage() const;
    Tavo::ErrorStatus openImageFile(const wchar_t *path);
    void closeImageFile();

    /// The picture, when loaded.
    Fyil::Image *picture() const { return m_picture; }

    Fyil::FileReadDescriptor *descriptor() const { return m_descriptor; }

    bool loadedFlag() const { return m_loaded; }

    int classVersion() const { return m_classVersion; }

    /// The database of the object, else the one the reading filer named, else the working one.
    KtDbDatabase *databaseHost() const;

    /// Millimetres per resolution unit; throws eInvalidInput for 0, 1.0 above 20.
    static double millimeterPerUnut(int unit);
    /// Whether a descriptor's type is one the image engine reads (with "CAL" when withCal).
    static bool isImageEngineSupportedFormat(const Fyil::FileReadDescriptor *descriptor,
                                             bool withCal = true);

    // Imaging services and scan lines.
    /// The library's imaging services, made on first use.
    static KtDbImagingServicesImp *getImagingServices();
    static void releaseImagingService();

    /// Fill the reply for one organisation; the status of the fill.
    Tavo::ErrorStatus makeBitonalImage(const KtGiRequestScanLines *request, long width, long height,
                                       bool fast, bool transparent, const KtGeMatrix2d &matrix,
                                       KtArray<KtGePoint2d> *polygon, KtGiSentScanLines *reply,
                                       double brightness, double contrast, double fade);
    Tavo::ErrorStatus makePaletteImage(const KtGiRequestScanLines *request, long width, long height,
                                       bool fast, bool transparent, const KtGeMatrix2d &matrix,
                                       KtArray<KtGePoint2d> *polygon, KtGiSentScanLines *reply,
                                       double brightness, double contrast, double fade);
    Tavo::ErrorStatus makeRgbaImage(const KtGiRequestScanLines *request, long width, long height,
                                    bool fast, bool transparent, const KtGeMatrix2d &matrix,
                                    KtArray<KtGePoint2d> *polygon, KtGiSentScanLines *reply,
                                    double brightness, double contrast, double fade);
    /// The picture to read pixels from (the definition's own or a new one) and the scales from
    /// a reply pixel to it; offset says the reply starts inside the picture. Null for none.
    Fyil::Image *resampleForGeneralOut(const KtGiRequestScanLines *request, long width, long height,
                                       bool fast, bool neutral, double &xScale, double &yScale,
                                       bool &offset);
    Fyil::Image *resampleForSpecialOut(const KtGiRequestScanLines *request, long width, long height,
                                       bool fast, double &xScale, double &yScale, bool &offset);
    /// Straight into the caller's buffer; false when nothing could be written.
    bool resampleFor2DWndOut(const KtGiRequestScanLines *request, double brightness,
                             double contrast, double fade);
    /// eNotImplementedYet.
    Tavo::ErrorStatus resampleForPlot();
    /// eAmbiguousOutput.
    Tavo::ErrorStatus fillImageBufferForPlot();
    /// eOk.
    Tavo::ErrorStatus buildCompositeClipRgn();
    Tavo::ErrorStatus fillNormalImageBuffer(const KtGiRequestScanLines *request,
                                            KtGiSentScanLines *reply, double xScale, double yScale,
                                            Fyil::Image *picture, bool transparent,
                                            bool callerBuffer, bool offset);
    Tavo::ErrorStatus fillClipImageBuffer(const KtGiRequestScanLines *request,
                                          KtGiSentScanLines *reply, double xScale, double yScale,
                                          Fyil::Image *picture, bool transparent, bool callerBuffer,
                                          bool offset, const KtArray<KtGePoint2d> &polygon);
    Tavo::ErrorStatus fillWipeoutBuffer(const KtGiRequestScanLines *request,
                                        KtGiSentScanLines *reply, bool callerBuffer,
                                        const KtArray<KtGePoint2d> &polygon);
    /// Clears an own buffer of columns × rows pixels.
    void initPixelBuffer(int bytesPerPixel, bool useFirstColor, const KtGiRequestScanLines *request,
                         KtGiSentScanLines *reply, long columns, long rows) const;
    /// True when the rebuilt composite clip region is not empty.
    bool buildCompositeGpcClipRgn(const KtGiRequestScanLines *request,
                                  const KtArray<KtGePoint2d> *polygon);
    void adjustImage(Fyil::Image *picture, const KtGiRequestScanLines *request, bool transparent,
                     double brightness, double contrast, double fade) const;
    void setBitonalImagePalette(Fyil::Image *picture, const KtGiRequestScanLines *request) const;
    bool isMonoImage() const;
    static bool isImageNeedAffine(const KtGiRequestScanLines *request);
    static bool isWipeout(const KtGiRequestScanLines *request);
    static void getClipBoundary(const KtArray<KtGePoint2d> &points, KtGePoint2d &minimum,
                                KtGePoint2d &maximum);
    static void bubbleSort(KtArray<KtGePoint2d> &points);

    /// The composite clip region of the last request drawn off screen, or null.
    const CGrPolygonRegion *compositeClipRegion() const { return m_compositeRegion; }

private:
    /// Runs the open notification; false when there is no image dictionary. path gets a
    /// reactor's path.
    bool sendOnOpen(const wchar_t *activePath, KtString &path) const;
    bool sendOnPathChange(const wchar_t *activePath, KtString &path) const;
    void sendOnClose() const;
    void imagePathFromSearch();
    bool acceptPath(const KtString &path);

    KtGeVector2d m_imageSize{1024.0, 768.0};
    KtGeVector2d m_resolution{0.26, 0.26};
    std::uint8_t m_resolutionUnits = 0;
    bool m_loaded = true;
    bool m_reloadBlocked = false;
    bool m_imageModified = false;
    std::int32_t m_classVersion = 0;
    KtString m_sourceFileName;
    KtString m_activeFileName;
    mutable KtString m_fileType;
    Fyil::Image *m_servicesPicture = nullptr;
    Fyil::FileReadDescriptor *m_descriptor = nullptr;
    Fyil::Image *m_picture = nullptr;
    Fyil::Image *m_further = nullptr;
    std::int16_t m_defaultDepth = 32;
    KtDbDatabase *m_readingDatabase = nullptr;
    CGrPolygonRegion *m_compositeRegion = nullptr;
};

/// The reactor's class version and the class-wide switch of its notifications.
class PVDATABASE_EXPORT KtDbImpRasterImageDefReactor : public KtDbImpObject
{
public:
    explicit KtDbImpRasterImageDefReactor(KtDbObject *facade);
    ~KtDbImpRasterImageDefReactor() override;

    static void setEnable(bool enable) { m_bEnable = enable; }

    static bool isEnabled() { return m_bEnable; }

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    void erased(const KtDbObject *dbObj, bool erasing) override;
    void modified(const KtDbObject *dbObj) override;
    bool onDeleteImage(const KtDbRasterImageDef *def, Fyil::Image *image,
                       KtDbRasterImageDefReactor::DeleteImageEvent event, bool cancelAllowed);

    int classVersion() const { return m_classVersion; }

private:
    static bool m_bEnable;
    std::int32_t m_classVersion = 2;
};

/// The raster variables' values.
class PVDATABASE_EXPORT KtDbImpRasterVariables : public KtDbImpObject
{
public:
    explicit KtDbImpRasterVariables(KtDbObject *facade);
    ~KtDbImpRasterVariables() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    std::int32_t m_classVersion = 0;
    std::int16_t m_imageFrame = 1;
    std::int16_t m_imageQuality = 1;
    std::int16_t m_userScale = 0;
};

/// The user-scale unit of an INSUNITS value; 0 outside 1 to 20.
PVDATABASE_EXPORT int ktdbRasterUnitOfInsunits(int insunits);
/// Whether a path is a regular file that may be opened (no FIFO, device or folder).
PVDATABASE_EXPORT bool ktdbImageIsRegularFile(const wchar_t *path);
/// eOk when the path is a regular file whose picture header can be read, else eKeyNotFound.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbValidateImageFile(const wchar_t *path);
