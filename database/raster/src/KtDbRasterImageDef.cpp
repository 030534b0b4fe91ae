// Image definitions: the facade, the image dictionary, the search for the file, opening and
// loading it, and the definition's filing and audit.

#include "KtDbRasterImageDef.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntity.h"
#include "KtDbFileDependencyManager.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImagePath.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbRasterImage.h"
#include "KtDbRasterImageDefImp.h"
#include "KtDbReactorCollection.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvDbCommonRasterImageDef.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <cwctype>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "CGrPolygonRegion.h"

namespace {
// Passed to the class definition macro below as the factory for this class. The object it returns
// already carries its implementation, because the facade's constructor creates one.
KtRxObject *makeKtDbRasterImageDef()
{
    return new KtDbRasterImageDef;
}

constexpr const wchar_t *kImageDictionaryKey = L"ACAD_IMAGE_DICT";
constexpr const wchar_t *kImageFeature = L"Acad:Image";

// The static_cast is unchecked. It holds because the facade's constructor installs a
// RasterImageDefImp, so nothing else may be set as the implementation object of a definition. The
// const_cast lets const and non-const facade methods share this one route.
RasterImageDefImp *defImpOf(const KtDbRasterImageDef *def)
{
    return static_cast<RasterImageDefImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbRasterImageDef *>(def)));
}

// The comparison is exact and the names are upper case, so the caller has to fold the type first,
// as isImageEngineSupportedFormat does. "TIF" matches, while "tif" and "TIFF" do not.
bool defIsLoaderType(const std::wstring &type)
{
    for (const wchar_t *name : {L"JP2", L"J2K", L"ECW", L"TIF", L"BMP", L"JPG"}) {
        if (type == name)
            return true;
    }
    return false;
}

/// The folder of a path, with its closing "/"; empty when it has none.
std::wstring defFolderOf(const std::wstring &path)
{
    // The split looks for "/" alone, so the path goes through localPath first. "img/site.tif"
    // gives "img/", "/site.tif" gives "/", and "site.tif" gives an empty string. Callers can
    // therefore append a name directly, without adding a separator.
    const std::wstring local = KtDbImagePath::localPath(path);
    const std::size_t slash = local.find_last_of(L'/');
    return slash == std::wstring::npos ? std::wstring() : local.substr(0, slash + 1);
}

// Counterpart of defFolderOf: "img/site.tif" gives "site.tif". A path without a folder comes back
// whole, and one that ends in "/" gives an empty name.
std::wstring defBaseName(const std::wstring &path)
{
    const std::wstring local = KtDbImagePath::localPath(path);
    const std::size_t slash = local.find_last_of(L'/');
    return slash == std::wstring::npos ? local : local.substr(slash + 1);
}

/// The image dictionary of db opened for read; null when there is none.
KtDbDictionary *defOpenImageDictionary(KtDbDatabase *db)
{
    // A non-null result is left open for read, and the caller has to close it. The dictionary is
    // looked up and never created here, so a drawing without images stays unchanged.
    const KtDbObjectId id = KtDbRasterImageDef::imageDictionary(db);
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    // An entry under the key that is some other kind of object is closed again before null is
    // returned; otherwise it would stay open with nobody holding the pointer.
    if (KtDbDictionary *dict = KtDbDictionary::cast(object))
        return dict;
    (void)object->close();
    return nullptr;
}

/// The file-access reactors attached to a dictionary.
std::vector<KtDbRasterImageDefFileAccessReactor *> defFileAccessReactors(const KtDbDictionary *dict)
{
    // The reactors are gathered into a list before any of them is called, so a callback that
    // attaches or detaches a reactor does not shift the indexes of this loop. The pointers are
    // borrowed, and a null dictionary gives an empty list.
    std::vector<KtDbRasterImageDefFileAccessReactor *> found;
    const KtDbReactorCollection *reactors = dict ? dict->reactors() : nullptr;
    for (int i = 0; reactors && i < reactors->length(); ++i) {
        const KtDbObjectReactorAdapter *entry = reactors->entry(i);
        // Persistent reactors are skipped because they are held by object id and have no transient
        // pointer to cast.
        if (!entry || !entry->isTransient())
            continue;
        if (auto *reactor = KtDbRasterImageDefFileAccessReactor::cast(entry->transientReactor()))
            found.push_back(reactor);
    }
    return found;
}
} // namespace

// The class name given here is also the subclass marker that dxfOutFields writes and dxfInFields
// looks for, so the three must stay the same.
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbRasterImageDef, KtDbObject, L"AcDbRasterImageDef",
                                L"AcDbObject", 20, 0, 0, makeKtDbRasterImageDef, L"IMAGEDEF",
                                L"ISM")

// ---- The facade -----------------------------------------------------------------------------

KtDbRasterImageDef::KtDbRasterImageDef() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base constructor is given a null implementation so that this class can install its own.
    // Methods that go through defImpOf rely on this having run.
    KtDbSystemInternals::setImpObject(this, new RasterImageDefImp(this));
}

KtDbRasterImageDef::~KtDbRasterImageDef() = default;

KtGiSentScanLines *KtDbRasterImageDef::makeScanLines(const KtGiRequestScanLines *request,
                                                     const KtGeMatrix2d &pixelToScreen,
                                                     KtArray<KtGePoint2d> *clip, bool draft,
                                                     bool transparent, double brightness,
                                                     double contrast, double fade)
{
    return defImpOf(this)->makeScanLines(request, pixelToScreen, clip, draft, transparent,
                                         brightness, contrast, fade);
}

Tavo::ErrorStatus KtDbRasterImageDef::setSourceFileName(const wchar_t *pathName)
{
    // A name set through the facade is passed with fromFile as true, whereas the filing code
    // derives that flag from the type of filer.
    return defImpOf(this)->setSourceFileName(pathName, true);
}

Tavo::ErrorStatus KtDbRasterImageDef::setActiveFileName(const wchar_t *pathName)
{
    return defImpOf(this)->setActiveFileName(pathName);
}

const wchar_t *KtDbRasterImageDef::searchForActivePath()
{
    return defImpOf(this)->searchForActivePath();
}

const wchar_t *KtDbRasterImageDef::sourceFileName() const
{
    return defImpOf(this)->sourceFileName();
}

const wchar_t *KtDbRasterImageDef::activeFileName() const
{
    return defImpOf(this)->activeFileName();
}

Tavo::ErrorStatus KtDbRasterImageDef::embed()
{
    return defImpOf(this)->embed();
}

bool KtDbRasterImageDef::isEmbedded() const
{
    return defImpOf(this)->isEmbedded();
}

Tavo::ErrorStatus KtDbRasterImageDef::load()
{
    return defImpOf(this)->load();
}

Tavo::ErrorStatus KtDbRasterImageDef::unload(bool modifyDatabase)
{
    return defImpOf(this)->unload(modifyDatabase);
}

bool KtDbRasterImageDef::isLoaded() const
{
    return defImpOf(this)->isLoaded();
}

KtGeVector2d KtDbRasterImageDef::size() const
{
    return defImpOf(this)->size();
}

int KtDbRasterImageDef::organization() const
{
    return defImpOf(this)->organization();
}

int KtDbRasterImageDef::colorDepth() const
{
    return defImpOf(this)->colorDepth();
}

const wchar_t *KtDbRasterImageDef::fileType() const
{
    return defImpOf(this)->fileType();
}

int KtDbRasterImageDef::entityCount(bool *pLocked) const
{
    return defImpOf(this)->entityCount(pLocked);
}

void KtDbRasterImageDef::updateEntities() const
{
    defImpOf(this)->updateEntities();
}

Tavo::ErrorStatus KtDbRasterImageDef::setResolutionMMPerPixel(const KtGeVector2d &resolution)
{
    return defImpOf(this)->setResolutionMMPerPixel(resolution);
}

KtGeVector2d KtDbRasterImageDef::resolutionMMPerPixel() const
{
    return defImpOf(this)->resolutionMMPerPixel();
}

Tavo::ErrorStatus KtDbRasterImageDef::setResolutionUnits(Units units)
{
    return defImpOf(this)->setResolutionUnits(units);
}

KtDbRasterImageDef::Units KtDbRasterImageDef::resolutionUnits() const
{
    return defImpOf(this)->resolutionUnits();
}

Tavo::ErrorStatus KtDbRasterImageDef::loadThumbnail(unsigned short &, unsigned short &,
                                                    unsigned char *, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRasterImageDef::unloadThumbnail()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRasterImageDef::createThumbnailBitmap(tagBITMAPINFO *&, unsigned char,
                                                            unsigned char, unsigned char)
{
    return Tavo::eOk;
}

Fyil::Image *KtDbRasterImageDef::imageCopy(bool bLoad) const
{
    return defImpOf(this)->imageCopy(bLoad);
}

Fyil::FileReadDescriptor *KtDbRasterImageDef::fileDescCopy() const
{
    return defImpOf(this)->fileDescCopy();
}

Tavo::ErrorStatus KtDbRasterImageDef::openImage(Fyil::Image *&)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRasterImageDef::closeImage()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRasterImageDef::setImage(const Fyil::Image *,
                                               const Fyil::FileReadDescriptor *, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRasterImageDef::setUndoStoreSize(unsigned int)
{
    return Tavo::eOk;
}

unsigned int KtDbRasterImageDef::undoStoreSize() const
{
    return 0;
}

bool KtDbRasterImageDef::imageModified() const
{
    return defImpOf(this)->imageModified();
}

void KtDbRasterImageDef::setImageModified(bool modified)
{
    defImpOf(this)->setImageModified(modified);
}

// Returns the existing dictionary when there is one, so repeated calls give the same id. The named
// objects dictionary is opened for write from the start because an entry may have to be added.
Tavo::ErrorStatus KtDbRasterImageDef::createImageDictionary(KtDbDatabase *db, KtDbObjectId &id)
{
    if (!db)
        return Tavo::eNoDatabase;
    KtDbDictionary *named = nullptr;
    const Tavo::ErrorStatus es = db->getNamedObjectsDictionary(named, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbObjectId existing;
    if (named->getAt(kImageDictionaryKey, existing) == Tavo::eOk && !existing.isNull()) {
        (void)named->close();
        id = existing;
        return Tavo::eOk;
    }
    // Until setAt succeeds the new dictionary belongs to this function, which is why the failing
    // branch deletes it. After success the database owns it, and it is closed instead. When adding
    // fails, id is null.
    auto *dict = new KtDbDictionary;
    KtDbObjectId added;
    if (named->setAt(kImageDictionaryKey, dict, added) != Tavo::eOk) {
        delete dict;
        id.setNull();
    } else {
        (void)dict->close();
        id = added;
    }
    (void)named->close();
    return Tavo::eOk;
}

// Looks the dictionary up without creating it. A null database, a named objects dictionary that
// does not open and a missing entry all give a null id.
KtDbObjectId KtDbRasterImageDef::imageDictionary(KtDbDatabase *db)
{
    KtDbObjectId id;
    KtDbDictionary *named = nullptr;
    if (!db || db->getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk || !named)
        return id;
    if (named->getAt(kImageDictionaryKey, id) != Tavo::eOk)
        id.setNull();
    (void)named->close();
    return id;
}

Tavo::ErrorStatus KtDbRasterImageDef::suggestName(KtDbDictionary *, const wchar_t *, wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

// ---- The implementation ---------------------------------------------------------------------

RasterImageDefImp::RasterImageDefImp(KtDbObject *facade) : KtDbImpObject(facade) {}

// The descriptor is deleted directly and not through closeImageFile, so destruction sends no
// onClose to the reactors. Pictures go back through freeFastImage, the counterpart of the
// createPvFastImage call that makes them.
RasterImageDefImp::~RasterImageDefImp()
{
    delete m_compositeRegion;
    delete m_descriptor;
    PvDbCommonRasterImageDef::freeFastImage(m_picture);
    PvDbCommonRasterImageDef::freeFastImage(m_further);
}

// Turns a unit code into millimetres by using it as an index: code 5 gives 25.4 and code 14 gives
// 100.0. Code 0 throws, so the 0.0 in the first slot is never returned and merely keeps the
// indexes aligned. Codes below 0 or above 20 give 1.0, which leaves a length unscaled.
double RasterImageDefImp::millimeterPerUnut(int unit)
{
    static const double kMillimetres[] = {0.0,
                                          1.0,
                                          10.0,
                                          1000.0,
                                          1000000.0,
                                          25.4,
                                          304.79999999999995,
                                          914.3999999999999,
                                          1609343.9999999998,
                                          2.5399999999999997e-05,
                                          0.0254,
                                          1e-07,
                                          1e-06,
                                          0.001,
                                          100.0,
                                          1e4,
                                          1e5,
                                          1e12,
                                          1.495978707e14,
                                          9.4607304725808e18,
                                          3.08567758146719e19};
    if (unit == 0)
        throw PvErrorStatus(Tavo::eInvalidInput);
    // The table has 21 entries, so 20 is the last valid index. This bound has to move together
    // with the table.
    if (unit < 0 || unit > 20)
        return 1.0;
    return kMillimetres[unit];
}

bool RasterImageDefImp::isImageEngineSupportedFormat(const Fyil::FileReadDescriptor *descriptor,
                                                     bool withCal)
{
    if (!descriptor)
        return false;
    // Works on a copy folded to upper case, so "jpg" and "JPG" are treated alike. CAL counts just
    // for callers that ask for it through withCal. The answer depends on the type name alone and
    // does not show that the file can be read.
    std::wstring type = descriptor->fileType();
    for (wchar_t &c : type)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return defIsLoaderType(type) || (withCal && type == L"CAL");
}

// A definition that is still being read may not belong to a database yet, so the one remembered by
// dxfInFields comes second and the host's working database last. The result can be null when there
// are no host services.
KtDbDatabase *RasterImageDefImp::databaseHost() const
{
    if (KtDbDatabase *db = database())
        return db;
    if (m_readingDatabase)
        return m_readingDatabase;
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

// Returns true when the image dictionary could be opened, not when a reactor named a path. Callers
// see a supplied path by testing whether path is still empty. The dictionary stays open for read
// while the reactors run.
bool RasterImageDefImp::sendOnOpen(const wchar_t *activePath, KtString &path) const
{
    KtDbDictionary *dict = defOpenImageDictionary(databaseHost());
    if (!dict)
        return false;
    const auto *def = static_cast<const KtDbRasterImageDef *>(facade());
    for (KtDbRasterImageDefFileAccessReactor *reactor : defFileAccessReactors(dict)) {
        bool changed = false;
        wchar_t *newPath = nullptr;
        const bool stop =
                reactor->onOpen(def, m_sourceFileName.kwszPtr(), activePath, changed, newPath);
        // A reactor allocates its path with new[] and hands it over, and it is released here. The
        // last path given wins, unless a reactor returns true and ends the round. The changed flag
        // is not looked at.
        if (newPath) {
            path = newPath;
            delete[] newPath;
        }
        if (stop)
            break;
    }
    (void)dict->close();
    return true;
}

// Runs the same round as sendOnOpen, but through onPathChange. A path that an earlier call left in
// the argument stays there unless a reactor replaces it.
bool RasterImageDefImp::sendOnPathChange(const wchar_t *activePath, KtString &path) const
{
    KtDbDictionary *dict = defOpenImageDictionary(databaseHost());
    if (!dict)
        return false;
    const auto *def = static_cast<const KtDbRasterImageDef *>(facade());
    for (KtDbRasterImageDefFileAccessReactor *reactor : defFileAccessReactors(dict)) {
        bool changed = false;
        wchar_t *newPath = nullptr;
        const bool stop = reactor->onPathChange(def, m_sourceFileName.kwszPtr(), activePath,
                                                changed, newPath);
        if (newPath) {
            path = newPath;
            delete[] newPath;
        }
        if (stop)
            break;
    }
    (void)dict->close();
    return true;
}

// Unlike the other two notifications this one cannot be cut short by a reactor, and without an
// image dictionary it does nothing.
void RasterImageDefImp::sendOnClose() const
{
    KtDbDictionary *dict = defOpenImageDictionary(databaseHost());
    if (!dict)
        return;
    const auto *def = static_cast<const KtDbRasterImageDef *>(facade());
    for (KtDbRasterImageDefFileAccessReactor *reactor : defFileAccessReactors(dict))
        reactor->onClose(def, m_sourceFileName.kwszPtr());
    (void)dict->close();
}

bool RasterImageDefImp::acceptPath(const KtString &path)
{
    m_activeFileName = path;
    return true;
}

Tavo::ErrorStatus RasterImageDefImp::setSourceFileName(const wchar_t *name, bool fromFile)
{
    // A null name is treated as an empty one, which clears the source.
    const wchar_t *given = name ? name : L"";
    // An unchanged name skips the dependency entry and the reload flag, but the search below still
    // runs, so setting the same name again can pick up a file that has appeared since.
    if (std::wstring(given) != std::wstring(m_sourceFileName.kwszPtr())) {
        m_sourceFileName = given;
        // The working database is deliberately left out, unlike in databaseHost: a dependency
        // entry should not land in a drawing that this definition does not belong to.
        KtDbDatabase *db = database() ? database() : m_readingDatabase;
        KtDbFileDependencyManager *manager = db ? db->fileDependencyManager() : nullptr;
        if (manager && *given != L'\0')
            (void)manager->createEntry(kImageFeature, given, true, !fromFile);
        m_reloadBlocked = false;
    }
    (void)searchForActivePath();
    return Tavo::eOk;
}

// Works through the candidates in a fixed order and stops at the first regular file, storing it in
// m_activeFileName. The returned pointer is to that member's text, so it should not be kept past
// the next change of the active name. Null means that nothing was found.
const wchar_t *RasterImageDefImp::searchForActivePath()
{
    // 1. A file-access reactor may name the path.
    KtString supplied;
    // Without an image dictionary the search ends here, and the active name keeps whatever value
    // it had.
    if (!sendOnOpen(nullptr, supplied))
        return nullptr;
    // A path from a reactor is taken as it stands. Whether it exists is checked later, when
    // openImageFile opens it.
    if (!supplied.isEmpty()) {
        m_activeFileName = supplied;
        return m_activeFileName.kwszPtr();
    }
    // 2.
    m_activeFileName = L"";
    const std::wstring source = m_sourceFileName.kwszPtr();
    if (source.empty())
        return nullptr;
    // 3. This host calls no name a URL; a host that does gets it unchanged.
    if (s_pServices && s_pServices->isURL(source.c_str())) {
        m_activeFileName = source.c_str();
        return m_activeFileName.kwszPtr();
    }
    // 4. The drawing's path.
    KtDbDatabase *db = databaseHost();
    std::wstring drawing;
    // For a database other than the working one, the original path of the external reference is
    // preferred, so that images are looked for beside the referenced drawing. If that gives
    // nothing, the database's own file name is used.
    if (db && s_pServices && db != s_pServices->workingDatabase()) {
        if (const wchar_t *xref = ktdbOriginalXrefFullPathFor(db))
            drawing = xref;
    }
    if (db && drawing.empty()) {
        const wchar_t *file = nullptr;
        if (db->getFilename(file) == Tavo::eOk && file)
            drawing = file;
    }
    // Both tests a candidate and records it: a hit has already set m_activeFileName when true is
    // returned, so callers just return the member. An empty candidate counts as not found.
    auto found = [this](const std::wstring &path) {
        // Only regular files: a FIFO or a device would block the reading thread.
        if (path.empty() || !ktdbImageIsRegularFile(path.c_str()))
            return false;
        m_activeFileName = path.c_str();
        return true;
    };
    // 5. and 6. The source relative to the drawing's folder, or as written.
    const bool relative = KtDbImagePath::imageIsRelativePath(source.c_str());
    std::wstring candidate;
    // For a drawing in "/p/plans/" and the source "img/site.tif", this step tries
    // "/p/plans/img/site.tif". Without a drawing path, a relative source is tried as written.
    if (relative && !drawing.empty())
        candidate = KtDbImagePath::existingPath(defFolderOf(drawing)
                                                + KtDbImagePath::localPath(source));
    else
        candidate = KtDbImagePath::existingPath(source);
    if (found(candidate))
        return m_activeFileName.kwszPtr();
    // 7. The drawing's folder with the source as written, then with its base name.
    if (!drawing.empty()) {
        const std::wstring folder = defFolderOf(drawing);
        if (found(KtDbImagePath::existingPath(folder + KtDbImagePath::localPath(source))))
            return m_activeFileName.kwszPtr();
        // Catches images moved next to the drawing: the source "/old/site.tif" with a drawing in
        // "/p/plans/" is tried as "/p/plans/site.tif".
        if (found(KtDbImagePath::existingPath(folder + defBaseName(source))))
            return m_activeFileName.kwszPtr();
    }
    // 8. The host's search; with internal services the application's paths. The application
    // folder by ordinal finds nothing here.
    if (s_pServices && !s_pServices->tavoInternalServices()) {
        wchar_t buffer[1024] = {0};
        // The host's answer still has to pass the regular file test before it is accepted, so a
        // successful status alone does not end the search.
        if (s_pServices->findFile(buffer, 1024, source.c_str(), db,
                                  KtDbHostApplicationServices::kEmbeddedImageFile)
                    == Tavo::eOk
            && found(KtDbImagePath::existingPath(buffer)))
            return m_activeFileName.kwszPtr();
    } else if (s_pServices) {
        wchar_t extensions[KtDbImagePath::kExtensionsLength] = {0};
        KtString path;
        // Candidates are checked by ktdbValidateImageFile, which requires a readable picture
        // header and not just an existing file with the right name.
        if (KtDbImagePath::searchForFile(db, path, source.c_str(),
                                         KtDbImagePath::getImageFileExtensions(extensions),
                                         ktdbValidateImageFile)
                    == Tavo::eOk
            && found(path.kwszPtr()))
            return m_activeFileName.kwszPtr();
    }
    // 9.
    m_activeFileName = L"";
    return nullptr;
}

// The new file is fully checked through a separate descriptor before anything is replaced, so a
// failure leaves the current descriptor and active name as they were.
Tavo::ErrorStatus RasterImageDefImp::setActiveFileName(const wchar_t *name)
{
    KtString path = name ? name : L"";
    KtString supplied;
    // Both rounds write to the same string, so a path from onPathChange overrides one from onOpen.
    // If the image dictionary cannot be opened, the name is refused.
    if (!sendOnOpen(path.kwszPtr(), supplied) || !sendOnPathChange(path.kwszPtr(), supplied))
        return Tavo::eFileAccessErr;
    if (!supplied.isEmpty())
        path = supplied;
    const std::wstring resolved = KtDbImagePath::existingPath(path.kwszPtr());
    if (resolved.empty() || !ktdbImageIsRegularFile(resolved.c_str()))
        return Tavo::eFileAccessErr;
    auto *descriptor = new Fyil::FileReadDescriptor(resolved);
    if (!descriptor->headerImage()) {
        delete descriptor;
        return Tavo::eInvalidInput;
    }
    // Closing the old file first lets the reactors hear onClose for it. The call also deletes the
    // old descriptor, so it must come before the new pointer is stored.
    closeImageFile();
    m_descriptor = descriptor;
    m_activeFileName = path;
    // On a definition that is not loaded the file is not kept open: the descriptor served as a
    // check, and the active name is what remains.
    if (!isLoaded())
        closeImageFile();
    return Tavo::eOk;
}

// The search runs only if no active name is set, so a path chosen through setActiveFileName is not
// overwritten by loading.
void RasterImageDefImp::imagePathFromSearch()
{
    if (m_activeFileName.isEmpty() && !m_sourceFileName.isEmpty())
        (void)searchForActivePath();
}

Tavo::ErrorStatus RasterImageDefImp::load()
{
    // Already loaded means one of two things: valid pixels with no active file behind them, or an
    // open descriptor with a header. Otherwise the file is opened again, even when m_loaded is
    // set.
    if (isLoaded()
        && ((isLoadedFyilImage() && m_activeFileName.isEmpty())
            || (m_descriptor && m_descriptor->headerImage())))
        return Tavo::eOk;
    // No name is a URL here: the active file is the local one.
    imagePathFromSearch();
    // Opens the file but does not decode the pixels. These are read on demand by loadFyilImage,
    // for example from imageCopy.
    const Tavo::ErrorStatus es = openImageFile(m_activeFileName.kwszPtr());
    if (es != Tavo::eOk)
        return es;
    if (!m_loaded) {
        // A definition not open for write is raised from notify for the moment the flag changes
        // and then put back. The flag is set even if the upgrade is refused, so the outcome of
        // loading does not depend on the open mode.
        bool wasWritable = false;
        const bool upgraded = !isWriteEnabled() && upgradeFromNotify(wasWritable) == Tavo::eOk;
        m_loaded = true;
        if (upgraded)
            (void)downgradeToNotify(wasWritable);
    }
    return Tavo::eOk;
}

// A path supplied by a reactor replaces the given one for this opening without changing
// m_activeFileName. The regular file test comes before the descriptor is made, because opening a
// FIFO could block.
Tavo::ErrorStatus RasterImageDefImp::openImageFile(const wchar_t *path)
{
    KtString chosen = path ? path : L"";
    KtString supplied;
    if (!sendOnOpen(chosen.kwszPtr(), supplied))
        return Tavo::eFileAccessErr;
    if (!supplied.isEmpty())
        chosen = supplied;
    if (chosen.isEmpty() || !ktdbImageIsRegularFile(chosen.kwszPtr()))
        return Tavo::eFileAccessErr;
    const bool keep = m_descriptor
                      && std::wstring(chosen.kwszPtr()) == std::wstring(m_sourceFileName.kwszPtr());
    if (!keep) {
        closeImageFile();
        m_descriptor = new Fyil::FileReadDescriptor(chosen.kwszPtr());
    }
    // The formats of the loader are accepted by type, even without a header picture. Other formats
    // have to show a readable header.
    if (isImageEngineSupportedFormat(m_descriptor) || m_descriptor->headerImage())
        return Tavo::eOk;
    return Tavo::eFileAccessErr;
}

void RasterImageDefImp::closeImageFile()
{
    if (!m_descriptor)
        return;
    // onClose is sent only for a file whose header could be read. It goes out before the
    // descriptor is deleted, so a reactor that asks for size or colour depth still gets an answer.
    if (m_descriptor->headerImage())
        sendOnClose();
    delete m_descriptor;
    m_descriptor = nullptr;
}

// The argument is ignored. The active name is kept, so a later load goes to the same file without
// searching again. The pointers are set to null after freeing because isLoadedFyilImage and the
// destructor test or free them again.
Tavo::ErrorStatus RasterImageDefImp::unload(bool)
{
    closeImageFile();
    PvDbCommonRasterImageDef::freeFastImage(m_picture);
    m_picture = nullptr;
    PvDbCommonRasterImageDef::freeFastImage(m_further);
    m_further = nullptr;
    setImageModified(false);
    m_loaded = false;
    return Tavo::eOk;
}

bool RasterImageDefImp::isLoadedFyilImage() const
{
    return m_picture && m_picture->isValid();
}

// The flag alone is not enough: there must also be valid pixels, or an open descriptor with a
// header or a type the loader knows. A definition filed as loaded whose file is missing therefore
// reports false.
bool RasterImageDefImp::isLoaded() const
{
    if (!m_loaded)
        return false;
    if (isLoadedFyilImage())
        return true;
    if (!m_descriptor)
        return false;
    return m_descriptor->headerImage() || isImageEngineSupportedFormat(m_descriptor, false);
}

// Prefers the decoded picture, then the header, then the size kept from filing. This last value
// gives an unloaded definition a size when its file cannot be found.
KtGeVector2d RasterImageDefImp::size() const
{
    if (isLoadedFyilImage())
        return KtGeVector2d(static_cast<double>(m_picture->width()),
                            static_cast<double>(m_picture->height()));
    if (const Fyil::Image *header = m_descriptor ? m_descriptor->headerImage() : nullptr)
        return KtGeVector2d(static_cast<double>(header->width()),
                            static_cast<double>(header->height()));
    return m_imageSize;
}

// Follows the same order as size, ending with m_defaultDepth when no picture or header is at hand.
int RasterImageDefImp::colorDepth() const
{
    if (isLoadedFyilImage())
        return m_picture->colorDepth();
    if (const Fyil::Image *header = m_descriptor ? m_descriptor->headerImage() : nullptr)
        return header->colorDepth();
    return m_defaultDepth;
}

// Derived from the colour depth alone. Depths without a case of their own, such as 16 and 32,
// share the default value 3.
int RasterImageDefImp::organization() const
{
    switch (colorDepth()) {
    case 1:
        return 0;
    case 4:
        return 1;
    case 8:
        return 2;
    case 24:
        return 8;
    default:
        return 3;
    }
}

// The extension is taken from the base name, so a dot in a folder does not count: "a.b/scan" gives
// an empty type and "plans/site.jpeg" gives "JPEG". Just the letters a to z are raised, which
// keeps the result independent of the locale. The text lives in m_fileType and is rewritten by the
// next call.
const wchar_t *RasterImageDefImp::fileType() const
{
    const std::wstring base = defBaseName(m_activeFileName.kwszPtr());
    const std::size_t dot = base.find_last_of(L'.');
    std::wstring ext = dot == std::wstring::npos ? std::wstring() : base.substr(dot + 1);
    if (ext.size() > 255)
        ext.resize(255);
    for (wchar_t &c : ext) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    m_fileType = ext.c_str();
    return m_fileType.kwszPtr();
}

// Counts the persistent reactors that image entities attach to the definition. Objects that cannot
// be opened for read are left out of the count. Passing null for locked skips the layer lookup.
int RasterImageDefImp::entityCount(bool *locked) const
{
    if (locked)
        *locked = false;
    int count = 0;
    const KtDbReactorCollection *reactors = facade()->reactors();
    for (int i = 0; reactors && i < reactors->length(); ++i) {
        const KtDbObjectReactorAdapter *entry = reactors->entry(i);
        if (!entry || !entry->isPersistent())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, entry->persistentId(), KtDb::kForRead) != Tavo::eOk)
            continue;
        if (KtDbRasterImageDefReactor::cast(object)) {
            ++count;
            KtDbObject *owner = nullptr;
            // The reactor's owner is the entity, and its layer tells whether it is locked. Once
            // one locked layer is found the lookup stops but the counting goes on: three reactors
            // with the second on a locked layer give 3 and true.
            if (locked && !*locked
                && ktdbOpenKtDbObject(owner, object->ownerId(), KtDb::kForRead) == Tavo::eOk) {
                if (const KtDbEntity *entity = KtDbEntity::cast(owner)) {
                    KtDbObject *layer = nullptr;
                    if (ktdbOpenKtDbObject(layer, entity->layerId(), KtDb::kForRead) == Tavo::eOk) {
                        if (const auto *record = KtDbLayerTableRecord::cast(layer))
                            *locked = record->isLocked();
                        (void)layer->close();
                    }
                }
                (void)owner->close();
            }
        }
        (void)object->close();
    }
    return count;
}

void RasterImageDefImp::updateEntities() const
{
    const KtDbReactorCollection *reactors = facade()->reactors();
    // The ids are collected first because modified() may cause reactors to be added or removed,
    // which would disturb a walk over the live collection.
    KtDbObjectIdArray ids;
    for (int i = 0; reactors && i < reactors->length(); ++i) {
        const KtDbObjectReactorAdapter *entry = reactors->entry(i);
        if (entry && entry->isPersistent())
            ids.append(entry->persistentId());
    }
    for (const KtDbObjectId &id : ids) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (KtDbRasterImageDefReactor *reactor = KtDbRasterImageDefReactor::cast(object))
            reactor->modified(facade());
        (void)object->close();
    }
}

Tavo::ErrorStatus RasterImageDefImp::setResolutionMMPerPixel(const KtGeVector2d &resolution)
{
    m_resolution = resolution;
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageDefImp::setResolutionUnits(KtDbRasterImageDef::Units units)
{
    m_resolutionUnits = static_cast<std::uint8_t>(units);
    return Tavo::eOk;
}

KtDbRasterImageDef::Units RasterImageDefImp::resolutionUnits() const
{
    return static_cast<KtDbRasterImageDef::Units>(m_resolutionUnits);
}

// Returns a separate picture that the caller has to free, or null if the definition is not loaded
// or copying fails. With load as false, pixels not yet decoded also give null. The const_cast is
// there because decoding on demand fills m_picture.
Fyil::Image *RasterImageDefImp::imageCopy(bool load) const
{
    if (!isLoaded())
        return nullptr;
    auto *self = const_cast<RasterImageDefImp *>(this);
    if (!isLoadedFyilImage()) {
        if (!load || self->loadFyilImage() != Tavo::eOk)
            return nullptr;
    }
    Fyil::Image *copy = PvDbCommonRasterImageDef::createPvFastImage(m_descriptor);
    if (copy && !copy->copy(m_picture)) {
        PvDbCommonRasterImageDef::freeFastImage(copy);
        return nullptr;
    }
    return copy;
}

// The caller owns the copy. A descriptor without a header gives null, so a returned copy comes
// from a file whose header was read.
Fyil::FileReadDescriptor *RasterImageDefImp::fileDescCopy() const
{
    if (!m_descriptor || !m_descriptor->headerImage())
        return nullptr;
    // The copy shares the header picture; it goes with the last descriptor that holds it.
    return new Fyil::FileReadDescriptor(*m_descriptor);
}

Fyil::Image *RasterImageDefImp::image(bool load)
{
    if (load && m_loaded && !m_reloadBlocked && m_servicesPicture)
        (void)this->load();
    return m_servicesPicture;
}

// Decodes the pixels into m_picture. It needs an active file name but runs no search, so the name
// must have been settled beforehand, normally by load. Valid pixels are kept and not read twice.
Tavo::ErrorStatus RasterImageDefImp::loadFyilImage()
{
    if (isLoadedFyilImage())
        return Tavo::eOk;
    if (m_activeFileName.isEmpty())
        return Tavo::eInvalidInput;
    if (!ktdbImageIsRegularFile(m_activeFileName.kwszPtr()))
        return Tavo::eFileAccessErr;
    // The descriptor opened by load is reused. One is made here when none is open, because it
    // decides which kind of picture is created.
    if (!m_descriptor)
        m_descriptor = new Fyil::FileReadDescriptor(m_activeFileName.kwszPtr());
    PvDbCommonRasterImageDef::freeFastImage(m_picture);
    m_picture = PvDbCommonRasterImageDef::createPvFastImage(m_descriptor);
    if (!m_picture)
        return Tavo::eLoadFailed;
    // 4. to 6. Progress: a picture of the common library reports it itself; for one of the
    // loader the handler hears 50 before and 60 after.
    const KtDbImagingServices::ProgressHandler handler = getImagingServices()->progressHandler();
    const bool common = m_picture->componentType() == 1;
    Fyil::Image::ProgressHandler previous = nullptr;
    if (common)
        previous = m_picture->setLoadProgressHandler(handler);
    else if (handler)
        (void)handler(50);
    int result = 0;
    // Exceptions are turned into a failure code so that control reaches the code that puts the
    // previous progress handler back and frees the picture.
    try {
        result = m_picture->loadPic(m_activeFileName.kwszPtr(), true, true);
    } catch (...) {
        result = Tavo::eLoadFailed;
    }
    if (common)
        (void)m_picture->setLoadProgressHandler(previous);
    else if (handler)
        (void)handler(60);
    // A zero result is not enough; the picture must also be valid. The failed picture is dropped,
    // so the next call starts afresh instead of finding a half-read one.
    if (result != 0 || !m_picture->isValid()) {
        PvDbCommonRasterImageDef::freeFastImage(m_picture);
        m_picture = nullptr;
        return Tavo::eLoadFailed;
    }
    // A definition open for read goes through write and back once a picture of the loader's own
    // formats is in, so that its readers see it open as before; nothing is recorded as changed.
    if (isImageEngineSupportedFormat(m_descriptor, false) && isReadEnabled() && !isWriteEnabled()
        && !isNotifyEnabled() && upgradeOpen(false) == Tavo::eOk)
        (void)downgradeOpen();
    return Tavo::eOk;
}

// ---- Filing ---------------------------------------------------------------------------------

Tavo::ErrorStatus RasterImageDefImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus base = KtDbImpObject::dwgInFields(filer);
    if (base != Tavo::eOk)
        return filer->filerStatus();
    int version = 0;
    (void)filer->readInt32(&version);
    // Fields are read in exactly the order dwgOutFields writes them; a field added to one has to
    // be added at the same place in the other.
    m_classVersion = version;
    (void)filer->readVector2d(&m_imageSize);
    KtString source;
    (void)filer->readString(source);
    KtString active;
    const bool undo = filer->filerType() == KtDb::kUndoFiler;
    // The active name is present in undo records alone. Reading it from a file would take the
    // bytes of the loaded flag and shift what follows.
    if (undo)
        (void)filer->readString(active);
    bool loaded = false;
    (void)filer->readBool(&loaded);
    m_loaded = loaded;
    (void)filer->readUInt8(&m_resolutionUnits);
    (void)filer->readVector2d(&m_resolution);
    // Tested before the name is used, so a broken record starts no search and no loading.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    (void)setSourceFileName(source.kwszPtr(), filer->filerType() == KtDb::kFileFiler);
    // Comes after the source name because setting that runs a search, which would overwrite the
    // restored active name.
    if (undo && !active.isEmpty())
        (void)setActiveFileName(active.kwszPtr());
    // The outcome of loading is ignored: a missing picture must not make the drawing unreadable.
    if (m_loaded)
        (void)load();
    return filer->filerStatus();
}

Tavo::ErrorStatus RasterImageDefImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus base = KtDbImpObject::dwgOutFields(filer);
    if (base != Tavo::eOk)
        return filer->filerStatus();
    (void)filer->writeInt32(m_classVersion);
    (void)filer->writeVector2d(m_imageSize);
    (void)filer->writeString(m_sourceFileName);
    // Has to match the condition in dwgInFields, since the active path is a result of the search
    // on this machine and is not stored in the drawing file.
    if (filer->filerType() == KtDb::kUndoFiler)
        (void)filer->writeString(m_activeFileName);
    (void)filer->writeBool(m_loaded);
    (void)filer->writeUInt8(m_resolutionUnits);
    (void)filer->writeVector2d(m_resolution);
    return filer->filerStatus();
}

Tavo::ErrorStatus RasterImageDefImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus base = KtDbImpObject::dxfInFields(filer);
    if (base != Tavo::eOk)
        return base;
    // A record without this subclass marker is accepted with its present values, not reported as
    // an error.
    if (!filer->atSubclassData(L"AcDbRasterImageDef"))
        return Tavo::eOk;
    bool sourceSet = false;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 90:
            m_classVersion = rb.resval.rlong;
            break;
        case 1:
            // The database is remembered because the definition may not belong to one yet, and the
            // search needs it for the image dictionary and the drawing's folder.
            m_readingDatabase = filer->database();
            // The search waits for the end of the record, when the loaded flag is known.
            m_sourceFileName = rb.resval.rstring ? rb.resval.rstring : L"";
            sourceSet = true;
            break;
        case 10:
            m_imageSize.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
            break;
        case 11:
            m_resolution.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
            break;
        case 280:
            // Any non-zero value means loaded.
            m_loaded = rb.resval.rint != 0;
            break;
        case 281:
            // Masked to one byte, the width of the member: 258 would become 2.
            m_resolutionUnits = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        default:
            break;
        }
    }
    if (sourceSet) {
        // setSourceFileName does its full work only for a name that differs from the stored one.
        // The name is therefore copied aside and the member cleared, so that the dependency entry
        // is made.
        const KtString source = m_sourceFileName;
        m_sourceFileName = L"";
        (void)setSourceFileName(source.kwszPtr(), filer->filerType() == KtDb::kFileFiler);
        if (m_loaded)
            (void)load();
    }
    return filer->filerStatus();
}

// The size and the loaded flag come from size() and isLoaded(), so they reflect the picture at
// hand: a loaded picture of 800 by 600 is written as 800, 600 whatever m_imageSize holds.
Tavo::ErrorStatus RasterImageDefImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus base = KtDbImpObject::dxfOutFields(filer);
    if (base != Tavo::eOk)
        return base;
    (void)filer->writeString(100, L"AcDbRasterImageDef");
    (void)filer->writeInt32(90, m_classVersion);
    (void)filer->writeString(1, m_sourceFileName);
    (void)filer->writeVector2d(10, size());
    (void)filer->writeVector2d(11, m_resolution);
    (void)filer->writeUInt8(280, isLoaded() ? 1 : 0);
    (void)filer->writeUInt8(281, m_resolutionUnits);
    return filer->filerStatus();
}

Tavo::ErrorStatus RasterImageDefImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus base = KtDbImpObject::audit(auditInfo);
    // Versions up to 127 are accepted. Without an audit info object there is nowhere to report to,
    // so the base result is returned.
    if (base == Tavo::eUnrecoverableErrors || !auditInfo || m_classVersion <= 127)
        return base;
    wchar_t value[64];
    std::swprintf(value, 64, L"Class version %d", static_cast<int>(m_classVersion));
    wchar_t fix[32];
    std::swprintf(fix, 32, L"Set to %d", 0);
    // The error is reported and counted before the fix is considered. A version of 200 is printed
    // as "Class version 200" with the fix "Set to 0", and when fixing is off the value stays and
    // eLeftErrorsUnfixed is returned.
    auditInfo->printError(facade(), value, L"Invalid", fix);
    auditInfo->errorsFound(1);
    if (!auditInfo->fixErrors())
        return Tavo::eLeftErrorsUnfixed;
    // The open mode is remembered so that a definition open for read is raised for the change and
    // then returned to read, as the audit had it.
    const bool wasRead = !isWriteEnabled();
    if (wasRead)
        (void)upgradeOpen(false);
    m_classVersion = 0;
    if (wasRead)
        (void)downgradeOpen();
    auditInfo->errorsFixed(1);
    // A base status that ranks at or above eFixedAllErrors is kept, so that this repair does not
    // hide a stronger result from the base class.
    return base >= Tavo::eFixedAllErrors ? base : Tavo::eFixedAllErrors;
}

// Null and empty paths give false. stat follows symbolic links, so a link to a regular file
// passes, while folders, FIFOs and devices do not. Read permission is not tested, so opening can
// still fail.
bool ktdbImageIsRegularFile(const wchar_t *path)
{
    struct stat info
    {};

    return path && *path && ::stat(pvWideToUtf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// ---- Imaging services and file checks --------------------------------------------------------

namespace {
KtDbImagingServicesImp *g_imagingServices = nullptr;
} // namespace

// Creates the services object on first use, so the result is never null and loadFyilImage can use
// it without a check. The global keeps ownership, and callers must not delete it.
KtDbImagingServicesImp *RasterImageDefImp::getImagingServices()
{
    if (!g_imagingServices)
        g_imagingServices = new KtDbImagingServicesImp;
    return g_imagingServices;
}

// Pointers obtained earlier become invalid here. Setting the global to null makes a second release
// harmless and lets a later request create a new object.
void RasterImageDefImp::releaseImagingService()
{
    delete g_imagingServices;
    g_imagingServices = nullptr;
}

// Used as the acceptance test in the path search. A missing file and a file without a readable
// header give the same status, so the search simply moves on in both cases.
Tavo::ErrorStatus ktdbValidateImageFile(const wchar_t *path)
{
    if (!ktdbImageIsRegularFile(path))
        return Tavo::eKeyNotFound;
    const Fyil::FileReadDescriptor descriptor(path);
    return descriptor.headerImage() ? Tavo::eOk : Tavo::eKeyNotFound;
}
