#pragma once

// The image file a drawing's pictures show, the reactor that ties each picture to it, and the
// transient reactors asked about image files being opened.

#include "KtArray.h"
#include "KtDbObject.h"
#include "KtDbObjectReactor.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "KtRxClass.h"

class KtDbDatabase;
class KtDbDictionary;
class KtGeMatrix2d;
class KtGiRequestScanLines;
class KtGiSentScanLines;
struct tagBITMAPINFO;

namespace Fyil {
class Image;
class FileReadDescriptor;
} // namespace Fyil

/// One image file attached to the drawing, kept in the image dictionary "ACAD_IMAGE_DICT".
/// It keeps the name as written (source) and where the file was found (active), and loads the
/// picture when pixels are first needed.
class PVDATABASE_EXPORT KtDbRasterImageDef : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbRasterImageDef)
public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// Resolution units; also the user-scale codes of the raster variables.
    enum Units {
        kNone = 0,
        kMillimeter = 1,
        kCentimeter = 2,
        kMeter = 3,
        kKilometer = 4,
        kInch = 5,
        kFoot = 6,
        kYard = 7,
        kMile = 8,
        kMicroinches = 9,
        kMils = 10,
        kAngstroms = 11,
        kNanometers = 12,
        kMicrons = 13,
        kDecimeters = 14,
        kDekameters = 15,
        kHectometers = 16,
        kGigameters = 17,
        kAstronomical = 18,
        kLightYears = 19,
        kParsecs = 20
    };

    KtDbRasterImageDef();
    ~KtDbRasterImageDef() override;

    /// Pixels for a display request; none while the picture cannot be loaded.
    virtual KtGiSentScanLines *makeScanLines(const KtGiRequestScanLines *request,
                                             const KtGeMatrix2d &pixelToScreen,
                                             KtArray<KtGePoint2d> *activeClipBndy,
                                             bool draftQuality, bool isTransparent,
                                             double brightness, double contrast, double fade);
    /// Needs write; updates the drawing's file dependency and searches the file again. eOk.
    virtual Tavo::ErrorStatus setSourceFileName(const wchar_t *pathName);
    /// Needs write; eFileAccessErr when the name does not resolve, eInvalidInput when the file
    /// holds no picture that can be read.
    virtual Tavo::ErrorStatus setActiveFileName(const wchar_t *pathName);
    /// The path where the file was found, or null.
    virtual const wchar_t *searchForActivePath();
    virtual const wchar_t *sourceFileName() const;
    virtual const wchar_t *activeFileName() const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus embed();
    virtual bool isEmbedded() const;
    /// eOk when the file opened; eFileAccessErr when it was not found or cannot be read.
    virtual Tavo::ErrorStatus load();
    /// Closes the file and forgets the picture. eOk.
    virtual Tavo::ErrorStatus unload(bool modifyDatabase = true);
    virtual bool isLoaded() const;
    /// In pixels; (1024, 768) while no picture or file is open.
    virtual KtGeVector2d size() const;
    /// 0 bitonal, 1 four bits, 2 eight bits, 8 24 bits, 3 otherwise.
    virtual int organization() const;
    /// 32 while no picture or file is open.
    virtual int colorDepth() const;
    /// The active file's extension, upper case, without its dot.
    virtual const wchar_t *fileType() const;
    /// Images attached; locked (when asked) says whether one lies on a locked layer.
    virtual int entityCount(bool *pLocked = nullptr) const;
    /// Every attached image redraws.
    virtual void updateEntities() const;
    virtual Tavo::ErrorStatus setResolutionMMPerPixel(const KtGeVector2d &resolution);
    virtual KtGeVector2d resolutionMMPerPixel() const;
    virtual Tavo::ErrorStatus setResolutionUnits(Units units);
    virtual Units resolutionUnits() const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus loadThumbnail(unsigned short &maxWidth, unsigned short &maxHeight,
                                            unsigned char *pPalette = nullptr,
                                            int nPaletteEntries = 0);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus unloadThumbnail();
    /// eOk without a bitmap.
    virtual Tavo::ErrorStatus createThumbnailBitmap(tagBITMAPINFO *&bitmapInfo,
                                                    unsigned char brightness = 50,
                                                    unsigned char contrast = 50,
                                                    unsigned char fade = 0);
    /// A copy of the picture the caller owns, or null.
    virtual Fyil::Image *imageCopy(bool bLoad = true) const;
    /// A descriptor of the open file the caller owns, or null.
    virtual Fyil::FileReadDescriptor *fileDescCopy() const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus openImage(Fyil::Image *&image);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus closeImage();
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setImage(const Fyil::Image *image,
                                       const Fyil::FileReadDescriptor *descriptor,
                                       bool modifyDatabase = true);
    /// Nothing is kept for undo. eOk.
    virtual Tavo::ErrorStatus setUndoStoreSize(unsigned int maxImages = 10);
    virtual unsigned int undoStoreSize() const;
    virtual bool imageModified() const;
    virtual void setImageModified(bool modified);

    /// Creates the image dictionary when missing; id gets it. eNoDatabase for a null database,
    /// the named-object dictionary's open status when that fails, else eOk.
    static Tavo::ErrorStatus createImageDictionary(KtDbDatabase *db, KtDbObjectId &id);
    /// The image dictionary's id, null when the drawing has none.
    static KtDbObjectId imageDictionary(KtDbDatabase *db);
    /// Proposes no name: eNotImplementedYet, the buffer untouched.
    static Tavo::ErrorStatus suggestName(KtDbDictionary *imageDictionary, const wchar_t *filePath,
                                         wchar_t *newName);
};

/// The reactor each image owns, attached to its definition as a persistent reactor: it passes
/// the definition's changes and erasure on to the image.
class PVDATABASE_EXPORT KtDbRasterImageDefReactor : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbRasterImageDefReactor)
public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// Why a picture is about to go.
    enum DeleteImageEvent { kUnload = 1, kErase = 2 };

    KtDbRasterImageDefReactor();
    ~KtDbRasterImageDefReactor() override;

    /// Switches the notifications of every reactor of this class on or off.
    static void setEnable(bool enable);

    void erased(const KtDbObject *dbObj, bool erasing = true) override;
    void modified(const KtDbObject *dbObj) override;
    /// True when the image lies on a locked layer.
    virtual bool onDeleteImage(const KtDbRasterImageDef *imageDef, Fyil::Image *image,
                               DeleteImageEvent event, bool cancelAllowed);
};

/// Transient reactor attached to the image dictionary and asked about image files being
/// opened, moved to another path and closed.
class PVDATABASE_EXPORT KtDbRasterImageDefFileAccessReactor : public KtDbObjectReactor
{
    KTRX_DECLARE_CLASS(KtDbRasterImageDefFileAccessReactor)
public:
    ~KtDbRasterImageDefFileAccessReactor() override;

    virtual void onAttach(const KtDbRasterImageDef *imageDef, const wchar_t *path) = 0;
    virtual void onDetach(const KtDbRasterImageDef *imageDef, const wchar_t *path) = 0;
    /// Before a file opens; a true answer ends the walk over the reactors. The reactor may set
    /// pathChanged and give the path to use in newPath (allocated with new[]).
    virtual bool onOpen(const KtDbRasterImageDef *imageDef, const wchar_t *sourcePath,
                        const wchar_t *activePath, bool &pathChanged, wchar_t *&newPath) = 0;
    /// When the path changes; as onOpen.
    virtual bool onPathChange(const KtDbRasterImageDef *imageDef, const wchar_t *sourcePath,
                              const wchar_t *activePath, bool &pathChanged, wchar_t *&newPath) = 0;
    virtual void onClose(const KtDbRasterImageDef *imageDef, const wchar_t *path) = 0;
    virtual void onDialog(KtDbRasterImageDef *imageDef, const wchar_t *caption,
                          const wchar_t *fileExtensions) = 0;
};
