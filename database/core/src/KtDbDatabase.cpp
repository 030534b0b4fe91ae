// The database facade: construction, runtime class and the forwarding of every call.

#include "KtDbDatabase.h"

#include "KtDbAppSystemVariables.h"
#include "KtDbDictionary.h"
#include "KtDbHandleTable.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndoController.h"
#include "KtGiLineAttrUtils.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <cstdint>
#include <limits>
#include <new>

// The text name given here, AcDbDatabase, differs from the C++ type name. Renaming the C++ type
// therefore leaves the text as it is, and changing the text affects whatever finds the class by
// that name.
KTRX_DEFINE_CLASS(KtDbDatabase, KtRxObject, L"AcDbDatabase", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

namespace {

// The facade takes int where the dimension record keeps a narrower value; a value that does not
// fit is refused rather than cut to one that might pass the record's check.
template <class T> bool fitsIn(long long value)
{
    // Both limits are widened to long long before the comparison, so a negative value is never
    // turned into a large unsigned one. For unsigned short, -1 fails the lower test and 70000
    // fails the upper one at 65535. For short, 40000 fails because the upper limit is 32767.
    return value >= static_cast<long long>(std::numeric_limits<T>::min())
           && value <= static_cast<long long>(std::numeric_limits<T>::max());
}

} // namespace

// Gives internal code the implementation object behind a facade without making m_pImpl public. The
// result can be null, and the three state queries below test for that before they use it.
KtDbImpDatabase *KtDbSystemInternals::getImpDatabase(const KtDbDatabase *db)
{
    return KtDbImpDatabase::of(db);
}

// Asks the implementation whether a conversion is running and answers false when there is none.
// The pointer has to stay on the left of the && so that the call on the right is skipped for null.
bool KtDbSystemInternals::isDatabaseConverting(const KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp && imp->isDatabaseConverting();
}

// Answers false when of() yields no implementation. KtDbDatabase::isDatabaseLoading() asks the
// same question but dereferences m_pImpl directly, so this form suits callers that may hold a
// database without an implementation.
bool KtDbSystemInternals::isDatabaseLoading(const KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp && imp->isDatabaseLoading();
}

// The answer comes from isSavingObjects(), whose name differs from this method's. Anyone tracing
// the saving state has to look for that name in the implementation, while the loading and
// converting queries keep the same name on both sides.
bool KtDbSystemInternals::isDatabaseSaving(const KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp && imp->isSavingObjects();
}

// Builds the implementation in raw memory, optionally fills it with a default drawing, and then
// announces the new database. Each step depends on the one before: the default build and the
// notice both go through m_pImpl, which is set once the implementation's constructor has returned.
KtDbDatabase::KtDbDatabase(bool buildDefaultDrawing, bool noDocument)
{
    // The memory comes from KtHeapOperators and goes back through freeRawMem(), both in the
    // handler below and in the destructor. Replacing one side with plain new or delete would mix
    // two allocators on one block.
    void *memory = KtHeapOperators::allocRawMem(sizeof(KtDbImpDatabase));
    // A failed allocation is reported as null here, so it is turned into the exception that
    // callers of a constructor expect. Without this test the placement new below would build an
    // object at a null address.
    if (!memory)
        throw std::bad_alloc();
    try {
        // The implementation receives the facade's address while the facade is still being
        // constructed. Until the constructor on the right returns, m_pImpl has not been set to the
        // new object, so code running inside it cannot reach the implementation through the
        // facade's forwarding methods.
        m_pImpl = new (memory) KtDbImpDatabase(this, noDocument);
    } catch (...) {
        // When the implementation's constructor throws, the language has already destroyed its
        // finished members, but placement new does not give back memory that was obtained
        // separately. The block is released here by hand. The facade's own destructor will not run
        // for an unfinished object, so it cannot do this later.
        KtHeapOperators::freeRawMem(memory);
        // Rethrowing ends the facade's construction too, so no caller receives a database whose
        // implementation was never built. The bare throw keeps the original exception object and
        // its type.
        throw;
    }
    // The cast to void marks the status as not consulted: the constructor goes on to the notice
    // below whatever buildDefaultDatabase() returns. With buildDefaultDrawing false this step is
    // skipped, and the database keeps just what the implementation's constructor put in it.
    if (buildDefaultDrawing)
        (void)m_pImpl->buildDefaultDatabase(true);
    // The notice comes last so that whoever reacts to it finds m_pImpl set and, where a default
    // drawing was asked for, the default build already attempted. Moving it up would expose a
    // database that is still being filled.
    m_pImpl->fireDatabaseConstructed();
}

// Undoes the constructor's two steps in reverse order: first the implementation's destructor runs,
// then its raw memory is released. Both are written out because placement new has no matching
// delete expression that would do them together.
KtDbDatabase::~KtDbDatabase()
{
    // With no implementation there is nothing to destroy or free. The return keeps the explicit
    // destructor call below from running on a null pointer.
    if (!m_pImpl)
        return;
    // m_pImpl still holds the address while this destructor runs, so code it triggers can still
    // find the implementation through the facade. Such code sees an object that is partly torn
    // down, which matters when adding work to the implementation's destructor.
    m_pImpl->~KtDbImpDatabase();
    KtHeapOperators::freeRawMem(m_pImpl);
    // The pointer is cleared after the block is released, so it does not keep an address that no
    // longer belongs to this database. Methods that test m_pImpl read null as having no
    // implementation.
    m_pImpl = nullptr;
}

// The return value carries the status, so the text arrives through a reference to the caller's
// pointer. The getters for the project name, hyperlink base, style sheet and the two GUIDs work
// the same way. A caller has to look at the status before it uses the text.
Tavo::ErrorStatus KtDbDatabase::getMenu(wchar_t *&text) const
{
    return m_pImpl->headerVar().getMenu(text);
}

Tavo::ErrorStatus KtDbDatabase::getProjectName(wchar_t *&text) const
{
    return m_pImpl->headerVar().getProjectName(text);
}

// The pointer goes to the header variables untested, as in the other text setters of this group.
// Whether null or empty text is accepted is therefore settled there, and the returned status
// reports the outcome.
Tavo::ErrorStatus KtDbDatabase::setProjectName(const wchar_t *text)
{
    return m_pImpl->headerVar().setProjectName(text);
}

Tavo::ErrorStatus KtDbDatabase::getHyperlinkBase(wchar_t *&text) const
{
    return m_pImpl->headerVar().getHyperlinkBase(text);
}

Tavo::ErrorStatus KtDbDatabase::setHyperlinkBase(const wchar_t *text)
{
    return m_pImpl->headerVar().setHyperlinkBase(text);
}

Tavo::ErrorStatus KtDbDatabase::getStyleSheet(wchar_t *&text) const
{
    return m_pImpl->headerVar().getStyleSheet(text);
}

Tavo::ErrorStatus KtDbDatabase::setStyleSheet(const wchar_t *text)
{
    return m_pImpl->headerVar().setStyleSheet(text);
}

Tavo::ErrorStatus KtDbDatabase::getFingerprintGuid(wchar_t *&text) const
{
    return m_pImpl->headerVar().getFingerprintGuid(text);
}

Tavo::ErrorStatus KtDbDatabase::setFingerprintGuid(const wchar_t *text)
{
    return m_pImpl->headerVar().setFingerprintGuid(text);
}

Tavo::ErrorStatus KtDbDatabase::getVersionGuid(wchar_t *&text) const
{
    return m_pImpl->headerVar().getVersionGuid(text);
}

Tavo::ErrorStatus KtDbDatabase::setVersionGuid(const wchar_t *text)
{
    return m_pImpl->headerVar().setVersionGuid(text);
}

// The header getter returns the id directly and has no status, so this method answers eOk on each
// call. That result does not say that the id refers to a plot style; a caller that needs one has
// to test the id itself.
Tavo::ErrorStatus KtDbDatabase::getCePlotStyleNameId(KtDbObjectId &id) const
{
    id = m_pImpl->headerVar().cePlotStyleNameId();
    return Tavo::eOk;
}

// The kind of plot style name and the id travel in one call, so the header variables can judge the
// two together. Two separate setters would allow a moment when the kind and the id do not belong
// to each other.
Tavo::ErrorStatus KtDbDatabase::setCePlotStyleName(KtDb::PlotStyleNameType type, KtDbObjectId id)
{
    return m_pImpl->headerVar().setCePlotStyleName(type, id);
}

// Hands out a dimension style record through the pointer reference, with the status as the return
// value. For a single value the dim getters further down are shorter: they read the header's
// record in place and involve no record pointer.
Tavo::ErrorStatus KtDbDatabase::getDimstyleData(KtDbDimStyleTableRecord *&record) const
{
    return m_pImpl->headerVar().getDimstyleData(record);
}

Tavo::ErrorStatus KtDbDatabase::setDimstyleData(KtDbDimStyleTableRecord *record)
{
    return m_pImpl->headerVar().setDimstyleData(record);
}

// Takes the source style by id, where the overload above takes a record pointer. The type of the
// argument selects between them, so both can be called under one name.
Tavo::ErrorStatus KtDbDatabase::setDimstyleData(KtDbObjectId id)
{
    return m_pImpl->headerVar().setDimstyleData(id);
}

// Produces two results besides the status: the record through the pointer reference and the id
// through styleId. Both arguments are overwritable variables of the caller, and they should be
// read after the status has been checked.
Tavo::ErrorStatus KtDbDatabase::getDimstyleChildData(const KtRxClass *cls,
                                                     KtDbDimStyleTableRecord *&record,
                                                     KtDbObjectId &styleId) const
{
    return m_pImpl->headerVar().getDimstyleChildData(cls, record, styleId);
}

// The parent id is taken by non-const reference, so standard C++ does not let a caller pass a
// temporary such as the direct result of dimstyle(). It has to be put in a named variable first.
// getDimstyleParentId() has the same requirement for its argument.
KtDbObjectId KtDbDatabase::getDimstyleChildId(const KtRxClass *cls, KtDbObjectId &parentStyle) const
{
    return m_pImpl->headerVar().getDimstyleChildId(cls, parentStyle);
}

KtDbObjectId KtDbDatabase::getDimstyleParentId(KtDbObjectId &childStyle) const
{
    return m_pImpl->headerVar().getDimstyleParentId(childStyle);
}

// The ucs and pucs families run in parallel: each method here goes to the header method of the
// same name, and the two families differ by a single letter. A mistaken letter compiles without
// complaint, since the signatures are the same.
KtGePoint3d KtDbDatabase::worldUcsBaseOrigin(KtDb::OrthographicView view) const
{
    return m_pImpl->headerVar().worldUcsBaseOrigin(view);
}

KtGePoint3d KtDbDatabase::worldPucsBaseOrigin(KtDb::OrthographicView view) const
{
    return m_pImpl->headerVar().worldPucsBaseOrigin(view);
}

// The origin belongs to one orthographic view, so the view is part of the call and setting one
// view's origin says nothing about the others. Note the argument order: the point first, then the
// view.
Tavo::ErrorStatus KtDbDatabase::setWorldUcsBaseOrigin(const KtGePoint3d &origin,
                                                      KtDb::OrthographicView view)
{
    return m_pImpl->headerVar().setWorldUcsBaseOrigin(origin, view);
}

Tavo::ErrorStatus KtDbDatabase::setWorldPucsBaseOrigin(const KtGePoint3d &origin,
                                                       KtDb::OrthographicView view)
{
    return m_pImpl->headerVar().setWorldPucsBaseOrigin(origin, view);
}

// The yes or no is the return value, and view is a reference through which the header call can
// report which view it found. The caller should use view after a true result.
bool KtDbDatabase::isUcsOrthographic(KtDb::OrthographicView &view) const
{
    return m_pImpl->headerVar().isUcsOrthographic(view);
}

bool KtDbDatabase::isPucsOrthographic(KtDb::OrthographicView &view) const
{
    return m_pImpl->headerVar().isPucsOrthographic(view);
}

Tavo::ErrorStatus KtDbDatabase::updateExt(bool doBestJob)
{
    return m_pImpl->headerVar().updateExt(doBestJob);
}

// Gives the creation date in local time by shifting the universal date that tducreate() returns.
// Nothing is stored, so the conversion is repeated on each call.
KtDbDate KtDbDatabase::tdcreate() const
{
    // The zone's offset at that date, not today's: a winter date read in summer keeps its hour.
    KtDbDate local = m_pImpl->headerVar().tducreate();
    // The shift works in place on the local copy, so the header keeps its universal date.
    // Converting the stored date instead would add the zone's offset again at each read.
    local.universalToLocal();
    return local;
}

// Local form of the date that tduupdate() returns, made in the same way as tdcreate(). With a
// stored time of 12:00 and a zone one hour ahead of universal time on that date, the caller gets
// 13:00.
KtDbDate KtDbDatabase::tdupdate() const
{
    // Copying before the conversion matters here as well: the header's value has to remain
    // universal, because tduupdate() hands it out unshifted.
    KtDbDate local = m_pImpl->headerVar().tduupdate();
    local.universalToLocal();
    return local;
}

// This form reports just the status. A caller that needs the id assigned to the object uses the
// overload below, which returns it through its first argument.
Tavo::ErrorStatus KtDbDatabase::addKtDbObject(KtDbObject *object)
{
    return m_pImpl->addKtDbObject(object);
}

Tavo::ErrorStatus KtDbDatabase::addKtDbObject(KtDbObjectId &id, KtDbObject *object)
{
    return m_pImpl->addKtDbObject(id, object);
}

// The id is passed as a pointer here, where addKtDbObject() takes a reference, so the argument can
// be null and is forwarded without a test. The last argument is forwarded too despite its name, so
// its effect is settled by the implementation.
Tavo::ErrorStatus KtDbDatabase::addKtDbObjectAtKtDbHandle(KtDbObjectId *id, KtDbObject *object,
                                                          const KtDbHandle &handle, bool unused)
{
    return m_pImpl->addKtDbObjectAtKtDbHandle(id, object, handle, unused);
}

// The id comes back through the first argument and the status says whether the lookup worked. The
// createIfMissing flag stands before the handle, while addKtDbObjectAtKtDbHandle() has its flag
// after the handle, so the argument lists cannot be copied from one to the other.
Tavo::ErrorStatus KtDbDatabase::getKtDbObjectId(KtDbObjectId &id, bool createIfMissing,
                                                const KtDbHandle &handle, std::uint32_t xrefId)
{
    return m_pImpl->getKtDbObjectId(id, createIfMissing, handle, xrefId);
}

std::int32_t KtDbDatabase::approxNumObjects() const
{
    return m_pImpl->approxNumObjects();
}

// Forwards to the version kept by this database's implementation. The related queries below differ
// in what they describe: the file read, the program that saved it, or the last save, so the full
// name has to be matched when one is added or changed.
int KtDbDatabase::originalFileVersion() const
{
    return m_pImpl->originalFileVersion();
}

int KtDbDatabase::originalFileMaintenanceVersion() const
{
    return m_pImpl->originalFileMaintenanceVersion();
}

// Reading and saving files.

Tavo::ErrorStatus KtDbDatabase::dxfIn(const wchar_t *path, const wchar_t *logPath)
{
    return m_pImpl->dxfIn(path, logPath);
}

// The precision is forwarded as a plain int without a range test. This differs from the dimension
// setters, which refuse some numbers before the header sees them; here an unusual precision
// reaches the implementation unchanged.
Tavo::ErrorStatus KtDbDatabase::dxfOut(const wchar_t *path, int precision,
                                       KtDb::KtDbDwgVersion version, bool saveThumbnail)
{
    return m_pImpl->dxfOut(path, precision, version, saveThumbnail);
}

// The target is a path, and the backup flag comes before the version. Writing through a handle
// that is already available goes through writeDwgFile() instead, which takes neither a version nor
// a backup flag.
Tavo::ErrorStatus KtDbDatabase::saveAs(const wchar_t *path, bool backupAndRename,
                                       KtDb::KtDbDwgVersion version,
                                       const SecurityParams *securityParams)
{
    return m_pImpl->saveAs(path, backupAndRename, version, securityParams);
}

Tavo::ErrorStatus KtDbDatabase::writeDwgFile(KtDwgFileHandle *handle,
                                             const SecurityParams *securityParams)
{
    return m_pImpl->writeDwgFile(handle, securityParams);
}

Tavo::ErrorStatus KtDbDatabase::save()
{
    return KtDbImpDatabase::save();
}

Tavo::ErrorStatus KtDbDatabase::closeInput(bool closeFile)
{
    return m_pImpl->closeInput(closeFile);
}

// Returns what the implementation calls inputFile(). The method is const but gives out a non-const
// pointer, so a caller can act on the input through a database it may not otherwise change.
KtDwgFileHandle *KtDbDatabase::inputFiler() const
{
    return m_pImpl->inputFile();
}

bool KtDbDatabase::isPartiallyOpened() const
{
    return m_pImpl->isPartiallyOpened();
}

// Reads m_pImpl without a null test, so the facade must have its implementation. The query of the
// same name in KtDbSystemInternals takes a database pointer and answers false when no
// implementation is found.
bool KtDbDatabase::isDatabaseLoading() const
{
    return m_pImpl->isDatabaseLoading();
}

bool KtDbDatabase::isDatabaseConverting() const
{
    return m_pImpl->isDatabaseConverting();
}

// The caller receives a pointer to const text, so the name cannot be edited through it. This
// differs from getMenu() and its relatives, which fill a pointer to writable text.
Tavo::ErrorStatus KtDbDatabase::getFilename(const wchar_t *&name) const
{
    return m_pImpl->getFilename(name);
}

const wchar_t *KtDbDatabase::originalFileName() const
{
    return m_pImpl->originalFileName();
}

int KtDbDatabase::numberOfSaves() const
{
    return m_pImpl->numberOfSaves();
}

int KtDbDatabase::originalFileSavedByVersion() const
{
    return m_pImpl->originalFileSavedByVersion();
}

int KtDbDatabase::originalFileSavedByMaintenanceVersion() const
{
    return m_pImpl->originalFileSavedByMaintenanceVersion();
}

int KtDbDatabase::lastSavedAsVersion() const
{
    return m_pImpl->lastSavedAsVersion();
}

int KtDbDatabase::lastSavedAsMaintenanceVersion() const
{
    return m_pImpl->lastSavedAsMaintenanceVersion();
}

// Calls a static member, so the number describes the program and not the database it is asked on:
// two databases give the same answer. originalFileMaintenanceVersion() and
// lastSavedAsMaintenanceVersion() are asked of the individual implementation instead.
int KtDbDatabase::maintenanceReleaseVersion() const
{
    return KtDbImpDatabase::maintenanceReleaseVersion();
}

bool KtDbDatabase::dwgFileWasSavedByBelnikSoftware() const
{
    return m_pImpl->dwgFileWasSavedByBelnikSoftware();
}

// The implementation returns a reference and its address is passed on, so the result refers to the
// implementation's own object and not to a copy made for the caller. The pointer must not be used
// after the database is destroyed.
PvThumbnailImage *KtDbDatabase::thumbnail() const
{
    return &m_pImpl->thumbnail();
}

const void *KtDbDatabase::thumbnailBitmap() const
{
    return m_pImpl->thumbnailBitmap();
}

Tavo::ErrorStatus KtDbDatabase::setThumbnailBitmap(const void *bitmap)
{
    return KtDbImpDatabase::setThumbnailBitmap(bitmap);
}

// The length has to come from the caller because a void pointer carries no size. The facade cannot
// compare the two, so a length larger than the buffer goes through unnoticed.
Tavo::ErrorStatus KtDbDatabase::setThumbnailBitmap(const void *bitmap, std::size_t length)
{
    return m_pImpl->setThumbnailBitmap(bitmap, length);
}

bool KtDbDatabase::retainOriginalThumbnailBitmap() const
{
    return m_pImpl->retainOriginalThumbnailBitmap();
}

void KtDbDatabase::setRetainOriginalThumbnailBitmap(bool retain)
{
    m_pImpl->setRetainOriginalThumbnailBitmap(retain);
}

// Success is a bool here, while the neighbouring calls that can fail return an ErrorStatus.
// Comparing this result with eOk would therefore misread it.
bool KtDbDatabase::setSecurityParams(const SecurityParams *params, bool setModified)
{
    return m_pImpl->setSecurityParams(params, setModified);
}

// Returns a pointer to parameters that the caller gives back through disposeSecurityParams(), the
// counterpart below. A plain delete would assume how the implementation allocated them.
SecurityParams *KtDbDatabase::cloneSecurityParams() const
{
    return m_pImpl->cloneSecurityParams();
}

// The implementation call is static and sees nothing but the pointer, so disposal does not depend
// on which database made the clone.
void KtDbDatabase::disposeSecurityParams(const SecurityParams *params)
{
    KtDbImpDatabase::disposeSecurityParams(params);
}

Tavo::ErrorStatus KtDbDatabase::applyPartialOpenFilters(const void *spatialFilter,
                                                        const void *layerFilter)
{
    return KtDbImpDatabase::applyPartialOpenFilters(spatialFilter, layerFilter);
}

void KtDbDatabase::disablePartialOpen()
{
    m_pImpl->disablePartialOpen();
}

unsigned short KtDbDatabase::classId(const KtRxClass *cls) const
{
    return m_pImpl->classId(cls);
}

void KtDbDatabase::setEnableNotification(bool enable)
{
    m_pImpl->setEnableNotification(enable);
}

// Registration is possible on a const database because m_pImpl is a pointer: constness of the
// facade covers the pointer and not the implementation behind it. removeReactor() is const for the
// same reason and takes the same address to identify the reactor.
void KtDbDatabase::addReactor(KtDbDatabaseReactor *reactor) const
{
    m_pImpl->addReactor(reactor);
}

void KtDbDatabase::removeReactor(KtDbDatabaseReactor *reactor) const
{
    m_pImpl->removeReactor(reactor);
}

void KtDbDatabase::setGsModel(KtGsModel *model)
{
    m_pImpl->setGsModel(model);
}

KtGsModel *KtDbDatabase::gsModel() const
{
    return m_pImpl->gsModel();
}

KtDbObjectId KtDbDatabase::xrefBlockId() const
{
    return m_pImpl->xrefBlockId();
}

// This getter tests m_pImpl and returns null when the facade has no implementation, as
// undoController(), fileDependencyManager() and getLayerStateManager() do. Methods that forward
// without the test need a live implementation, so code that may run without one should keep to the
// tested group.
KtDbObjectContextManager *KtDbDatabase::objectContextManager() const
{
    return m_pImpl ? m_pImpl->objectContextManager() : nullptr;
}

// The argument is in the negative sense: true stops recording and false turns it on again.
// disableUndoRecording(false) is therefore the call that enables undo. The state is held by the
// undo controller, not by the facade.
void KtDbDatabase::disableUndoRecording(bool disable)
{
    // A facade without an implementation and an implementation without a controller both end up as
    // null here. In either case the request is dropped and the caller is not told, because the
    // method has no return value.
    KtDbUndoController *controller = m_pImpl ? m_pImpl->undoController() : nullptr;
    if (!controller)
        return;
    if (disable)
        controller->stopUndoRecording();
    else
        controller->enableUndoRecording();
}

// The table getters return an id and not an open table, so the caller opens the object itself and
// closes it afterwards. No status is involved; a caller has to test the id if the table might not
// exist.
KtDbObjectId KtDbDatabase::blockTableId() const
{
    return m_pImpl->blockTableId();
}

KtDbObjectId KtDbDatabase::layerTableId() const
{
    return m_pImpl->layerTableId();
}

KtDbObjectId KtDbDatabase::textStyleTableId() const
{
    return m_pImpl->textStyleTableId();
}

KtDbObjectId KtDbDatabase::linetypeTableId() const
{
    return m_pImpl->linetypeTableId();
}

KtDbObjectId KtDbDatabase::viewTableId() const
{
    return m_pImpl->viewTableId();
}

KtDbObjectId KtDbDatabase::UCSTableId() const
{
    return m_pImpl->UCSTableId();
}

KtDbObjectId KtDbDatabase::viewportTableId() const
{
    return m_pImpl->viewportTableId();
}

KtDbObjectId KtDbDatabase::regAppTableId() const
{
    return m_pImpl->regAppTableId();
}

KtDbObjectId KtDbDatabase::dimStyleTableId() const
{
    return m_pImpl->dimStyleTableId();
}

KtDbObjectId KtDbDatabase::VXTableId() const
{
    return m_pImpl->VXTableId();
}

// From here on the ids refer to dictionaries instead of symbol tables. They are fetched the same
// way, straight from the implementation, but the opened object is searched by text key, as
// databaseMaterialEntry() does further down.
KtDbObjectId KtDbDatabase::groupDictionaryId() const
{
    return m_pImpl->groupDictionaryId();
}

KtDbObjectId KtDbDatabase::mLStyleDictionaryId() const
{
    return m_pImpl->mLStyleDictionaryId();
}

// This is the id of the root dictionary of the drawing, under which the other named dictionaries
// are conventionally found. The separate getters around it spare callers a lookup by name in this
// one.
KtDbObjectId KtDbDatabase::namedObjectsDictionaryId() const
{
    return m_pImpl->namedObjectsDictionaryId();
}

KtDbObjectId KtDbDatabase::materialDictionaryId() const
{
    return m_pImpl->materialDictionaryId();
}

KtDbObjectId KtDbDatabase::colorDictionaryId() const
{
    return m_pImpl->colorDictionaryId();
}

KtDbObjectId KtDbDatabase::plotSettingsDictionaryId() const
{
    return m_pImpl->plotSettingsDictionaryId();
}

KtDbObjectId KtDbDatabase::plotStyleNameDictionaryId() const
{
    return m_pImpl->plotStyleNameDictionaryId();
}

KtDbObjectId KtDbDatabase::tableStyleDictionaryId() const
{
    return m_pImpl->tableStyleDictionaryId();
}

KtDbObjectId KtDbDatabase::mleaderStyleDictionaryId() const
{
    return m_pImpl->mleaderStyleDictionaryId();
}

// This method and the next two return the id of a single linetype, not of the table that
// linetypeTableId() gives. They can be assigned directly where a linetype id is wanted, for
// example through setCeltype().
KtDbObjectId KtDbDatabase::continuousLinetype() const
{
    return m_pImpl->continuousLinetype();
}

KtDbObjectId KtDbDatabase::byLayerLinetype() const
{
    return m_pImpl->byLayerLinetype();
}

KtDbObjectId KtDbDatabase::byBlockLinetype() const
{
    return m_pImpl->byBlockLinetype();
}

KtDbObjectId KtDbDatabase::byLayerMaterial() const
{
    return m_pImpl->headerVar().cmaterial();
}

namespace {

// Looks up one entry of the material dictionary by key and returns its id. A dictionary that
// cannot be opened and a key that is not found both give a default-built id, so callers see one
// kind of failure and cannot tell the two apart.
KtDbObjectId databaseMaterialEntry(const KtDbDatabase *db, const wchar_t *key)
{
    // dict starts as null so that the test below is reliable even if the open call fails without
    // writing to it. id starts as a default-built value and is what the early return hands back.
    KtDbDictionary *dict = nullptr;
    KtDbObjectId id;
    // Both the status and the pointer are checked before the dictionary is used. The return here
    // needs no close(), since no dictionary was obtained. Read access is enough because the lookup
    // changes nothing.
    if (db->getMaterialDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return id;
    // A failed lookup resets the id, so the result does not depend on what getAt() may have left
    // in it. Neither branch returns at this point, because the dictionary is still open and has to
    // reach the close() below; an early return added here would need its own close().
    if (dict->getAt(key, id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)dict->close();
    // The id is a value of its own and remains usable after the dictionary has been closed, which
    // is why the close can come before the return.
    return id;
}

} // namespace

// The key must match the dictionary's entry, so this text is part of the drawing's data and not a
// label for display. Nothing is cached: each call opens the dictionary, searches it and closes it.
KtDbObjectId KtDbDatabase::byBlockMaterial() const
{
    return databaseMaterialEntry(this, L"ByBlock");
}

// Uses the same lookup as byBlockMaterial() with a different key. A caller that needs the id many
// times should keep it, since each call opens the dictionary again.
KtDbObjectId KtDbDatabase::globalMaterial() const
{
    return databaseMaterialEntry(this, L"Global");
}

KtDbObjectId KtDbDatabase::dataLinkDictionaryId() const
{
    return m_pImpl->dataLinkDictionaryId();
}

// The dimension getters read the record that the header variables hold, reached through
// dimstyleData(). The setters further down do not write to that record from here; they call a
// setter on the header variables, which can check the value first. Keeping this split means that
// no dimension value bypasses the header's checks.
int KtDbDatabase::dimadec() const
{
    return m_pImpl->headerVar().dimstyleData().dimadec();
}

bool KtDbDatabase::dimalt() const
{
    return m_pImpl->headerVar().dimstyleData().dimalt();
}

int KtDbDatabase::dimaltd() const
{
    return m_pImpl->headerVar().dimstyleData().dimaltd();
}

double KtDbDatabase::dimaltf() const
{
    return m_pImpl->headerVar().dimstyleData().dimaltf();
}

double KtDbDatabase::dimaltrnd() const
{
    return m_pImpl->headerVar().dimstyleData().dimaltrnd();
}

int KtDbDatabase::dimalttd() const
{
    return m_pImpl->headerVar().dimstyleData().dimalttd();
}

int KtDbDatabase::dimalttz() const
{
    return m_pImpl->headerVar().dimstyleData().dimalttz();
}

int KtDbDatabase::dimaltu() const
{
    return m_pImpl->headerVar().dimstyleData().dimaltu();
}

int KtDbDatabase::dimaltz() const
{
    return m_pImpl->headerVar().dimstyleData().dimaltz();
}

// The record's text goes through dimText() because callers expect a plain character pointer. The
// constant tells dimText() which text variable is being read. dimpost(), dimmzs() and dimaltmzs()
// each pass their own, so a getter made by copying this one needs its constant changed as well.
const wchar_t *KtDbDatabase::dimapost() const
{
    return m_pImpl->dimText(m_pImpl->headerVar().dimstyleData().dimapost(),
                            KtDbImpDatabase::k_dimapost);
}

int KtDbDatabase::dimarcsym() const
{
    return m_pImpl->headerVar().dimstyleData().dimarcsym();
}

double KtDbDatabase::dimasz() const
{
    return m_pImpl->headerVar().dimstyleData().dimasz();
}

int KtDbDatabase::dimatfit() const
{
    return m_pImpl->headerVar().dimstyleData().dimatfit();
}

int KtDbDatabase::dimaunit() const
{
    return m_pImpl->headerVar().dimstyleData().dimaunit();
}

int KtDbDatabase::dimazin() const
{
    return m_pImpl->headerVar().dimstyleData().dimazin();
}

// Returns the id of the arrow block and not its name. The setters accept both forms: one overload
// takes an id and another takes text, so a name that was set is read back here as an id.
KtDbObjectId KtDbDatabase::dimblk() const
{
    return m_pImpl->headerVar().dimstyleData().dimblk();
}

KtDbObjectId KtDbDatabase::dimblk1() const
{
    return m_pImpl->headerVar().dimstyleData().dimblk1();
}

KtDbObjectId KtDbDatabase::dimblk2() const
{
    return m_pImpl->headerVar().dimstyleData().dimblk2();
}

double KtDbDatabase::dimcen() const
{
    return m_pImpl->headerVar().dimstyleData().dimcen();
}

// The colour is returned by value, so changing the result does not change the dimension record. To
// change the drawing, the edited colour has to be given to setDimclrd().
KtCmColor KtDbDatabase::dimclrd() const
{
    return m_pImpl->headerVar().dimstyleData().dimclrd();
}

KtCmColor KtDbDatabase::dimclre() const
{
    return m_pImpl->headerVar().dimstyleData().dimclre();
}

KtCmColor KtDbDatabase::dimclrt() const
{
    return m_pImpl->headerVar().dimstyleData().dimclrt();
}

int KtDbDatabase::dimdec() const
{
    return m_pImpl->headerVar().dimstyleData().dimdec();
}

double KtDbDatabase::dimdle() const
{
    return m_pImpl->headerVar().dimstyleData().dimdle();
}

double KtDbDatabase::dimdli() const
{
    return m_pImpl->headerVar().dimstyleData().dimdli();
}

// Going through unsigned short keeps the code positive. Character code 65292 is held in a short as
// -244; converting that straight to a 32-bit wchar_t would extend the sign and give another
// character, while the step through unsigned short restores 65292.
wchar_t KtDbDatabase::dimdsep() const
{
    // The record keeps the 16-bit character code in a short.
    return static_cast<wchar_t>(
            static_cast<unsigned short>(m_pImpl->headerVar().dimstyleData().dimdsep()));
}

double KtDbDatabase::dimexe() const
{
    return m_pImpl->headerVar().dimstyleData().dimexe();
}

double KtDbDatabase::dimexo() const
{
    return m_pImpl->headerVar().dimstyleData().dimexo();
}

int KtDbDatabase::dimfrac() const
{
    return m_pImpl->headerVar().dimstyleData().dimfrac();
}

double KtDbDatabase::dimgap() const
{
    return m_pImpl->headerVar().dimstyleData().dimgap();
}

double KtDbDatabase::dimjogang() const
{
    return m_pImpl->headerVar().dimstyleData().dimjogang();
}

int KtDbDatabase::dimjust() const
{
    return m_pImpl->headerVar().dimstyleData().dimjust();
}

KtDbObjectId KtDbDatabase::dimldrblk() const
{
    return m_pImpl->headerVar().dimstyleData().dimldrblk();
}

double KtDbDatabase::dimlfac() const
{
    return m_pImpl->headerVar().dimstyleData().dimlfac();
}

bool KtDbDatabase::dimlim() const
{
    return m_pImpl->headerVar().dimstyleData().dimlim();
}

KtDbObjectId KtDbDatabase::dimltex1() const
{
    return m_pImpl->headerVar().dimstyleData().dimltex1();
}

KtDbObjectId KtDbDatabase::dimltex2() const
{
    return m_pImpl->headerVar().dimstyleData().dimltex2();
}

KtDbObjectId KtDbDatabase::dimltype() const
{
    return m_pImpl->headerVar().dimstyleData().dimltype();
}

int KtDbDatabase::dimlunit() const
{
    return m_pImpl->headerVar().dimstyleData().dimlunit();
}

// The line weight comes back as an enum value and not as an int. A caller that wants to compare or
// store it as a number has to convert it, and isValidLineWeight() can check a number before the
// way back.
KtDb::LineWeight KtDbDatabase::dimlwd() const
{
    return m_pImpl->headerVar().dimstyleData().dimlwd();
}

KtDb::LineWeight KtDbDatabase::dimlwe() const
{
    return m_pImpl->headerVar().dimstyleData().dimlwe();
}

// Reads through dimText() with its own constant, k_dimpost. The name differs by one letter from
// the dimapost() pair, so the getter and the constant have to be matched with care.
const wchar_t *KtDbDatabase::dimpost() const
{
    return m_pImpl->dimText(m_pImpl->headerVar().dimstyleData().dimpost(),
                            KtDbImpDatabase::k_dimpost);
}

double KtDbDatabase::dimrnd() const
{
    return m_pImpl->headerVar().dimstyleData().dimrnd();
}

bool KtDbDatabase::dimsah() const
{
    return m_pImpl->headerVar().dimstyleData().dimsah();
}

double KtDbDatabase::dimscale() const
{
    return m_pImpl->headerVar().dimstyleData().dimscale();
}

bool KtDbDatabase::dimsd1() const
{
    return m_pImpl->headerVar().dimstyleData().dimsd1();
}

bool KtDbDatabase::dimsd2() const
{
    return m_pImpl->headerVar().dimstyleData().dimsd2();
}

bool KtDbDatabase::dimse1() const
{
    return m_pImpl->headerVar().dimstyleData().dimse1();
}

bool KtDbDatabase::dimse2() const
{
    return m_pImpl->headerVar().dimstyleData().dimse2();
}

bool KtDbDatabase::dimsoxd() const
{
    return m_pImpl->headerVar().dimstyleData().dimsoxd();
}

int KtDbDatabase::dimtad() const
{
    return m_pImpl->headerVar().dimstyleData().dimtad();
}

int KtDbDatabase::dimtdec() const
{
    return m_pImpl->headerVar().dimstyleData().dimtdec();
}

double KtDbDatabase::dimtfac() const
{
    return m_pImpl->headerVar().dimstyleData().dimtfac();
}

int KtDbDatabase::dimtfill() const
{
    return m_pImpl->headerVar().dimstyleData().dimtfill();
}

KtCmColor KtDbDatabase::dimtfillclr() const
{
    return m_pImpl->headerVar().dimstyleData().dimtfillclr();
}

bool KtDbDatabase::dimtih() const
{
    return m_pImpl->headerVar().dimstyleData().dimtih();
}

bool KtDbDatabase::dimtix() const
{
    return m_pImpl->headerVar().dimstyleData().dimtix();
}

double KtDbDatabase::dimtm() const
{
    return m_pImpl->headerVar().dimstyleData().dimtm();
}

int KtDbDatabase::dimtmove() const
{
    return m_pImpl->headerVar().dimstyleData().dimtmove();
}

bool KtDbDatabase::dimtofl() const
{
    return m_pImpl->headerVar().dimstyleData().dimtofl();
}

bool KtDbDatabase::dimtoh() const
{
    return m_pImpl->headerVar().dimstyleData().dimtoh();
}

bool KtDbDatabase::dimtol() const
{
    return m_pImpl->headerVar().dimstyleData().dimtol();
}

int KtDbDatabase::dimtolj() const
{
    return m_pImpl->headerVar().dimstyleData().dimtolj();
}

double KtDbDatabase::dimtp() const
{
    return m_pImpl->headerVar().dimstyleData().dimtp();
}

double KtDbDatabase::dimtsz() const
{
    return m_pImpl->headerVar().dimstyleData().dimtsz();
}

double KtDbDatabase::dimtvp() const
{
    return m_pImpl->headerVar().dimstyleData().dimtvp();
}

KtDbObjectId KtDbDatabase::dimtxsty() const
{
    return m_pImpl->headerVar().dimstyleData().dimtxsty();
}

double KtDbDatabase::dimtxt() const
{
    return m_pImpl->headerVar().dimstyleData().dimtxt();
}

int KtDbDatabase::dimtzin() const
{
    return m_pImpl->headerVar().dimstyleData().dimtzin();
}

bool KtDbDatabase::dimupt() const
{
    return m_pImpl->headerVar().dimstyleData().dimupt();
}

int KtDbDatabase::dimzin() const
{
    return m_pImpl->headerVar().dimstyleData().dimzin();
}

// The switch and the length are two independent values. This getter tells whether the length is in
// use, and dimfxlen() returns the length whichever way the switch is set.
bool KtDbDatabase::dimfxlenOn() const
{
    return m_pImpl->headerVar().dimstyleData().dimfxlenOn();
}

double KtDbDatabase::dimfxlen() const
{
    return m_pImpl->headerVar().dimstyleData().dimfxlen();
}

bool KtDbDatabase::dimtxtdirection() const
{
    return m_pImpl->headerVar().dimstyleData().dimtxtdirection();
}

double KtDbDatabase::dimmzf() const
{
    return m_pImpl->headerVar().dimstyleData().dimmzf();
}

// Like the two suffix texts above, this goes through dimText() and names its variable by constant.
// dimmzf() is the number that belongs to the same pair and needs no such step.
const wchar_t *KtDbDatabase::dimmzs() const
{
    return m_pImpl->dimText(m_pImpl->headerVar().dimstyleData().dimmzs(),
                            KtDbImpDatabase::k_dimmzs);
}

double KtDbDatabase::dimaltmzf() const
{
    return m_pImpl->headerVar().dimstyleData().dimaltmzf();
}

const wchar_t *KtDbDatabase::dimaltmzs() const
{
    return m_pImpl->dimText(m_pImpl->headerVar().dimstyleData().dimaltmzs(),
                            KtDbImpDatabase::k_dimaltmzs);
}

// The integer setters have two barriers. The first is here: 40000 does not fit a short, so it is
// refused with eInvalidInput and the header is not touched. A value such as 5 passes, is narrowed
// without loss, and then meets the header's own check, whose status is returned.
Tavo::ErrorStatus KtDbDatabase::setDimadec(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimadec(static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimalt(bool value)
{
    return m_pImpl->headerVar().setDimalt(value);
}

// The narrow type is unsigned short, so the bounds differ from the setters that use short: 40000
// passes this test while -1 is refused. The type in the test and the type in the cast have to be
// changed together.
Tavo::ErrorStatus KtDbDatabase::setDimaltd(int value)
{
    if (!fitsIn<unsigned short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimaltd(static_cast<unsigned short>(value));
}

// A double needs no narrowing, so there is no test at this level. Zero, negative numbers and NaN
// all reach the header setter, and its status is the one the caller receives.
Tavo::ErrorStatus KtDbDatabase::setDimaltf(double value)
{
    return m_pImpl->headerVar().setDimaltf(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimaltmzf(double value)
{
    return m_pImpl->headerVar().setDimaltmzf(value);
}

// The pointer is wrapped in a temporary KtString, which lives until the whole call has finished,
// so the header setter can read it throughout. If the header returns an error, that status passes
// through unchanged.
Tavo::ErrorStatus KtDbDatabase::setDimaltmzs(const wchar_t *value)
{
    return m_pImpl->headerVar().setDimaltmzs(KtString(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimaltrnd(double value)
{
    return m_pImpl->headerVar().setDimaltrnd(value);
}

// The limit is that of short, so -1 passes here and is left to the header to judge, whereas
// setDimaltd() refuses it at once. Passing this test means that the number can be represented, not
// that it is a meaningful setting.
Tavo::ErrorStatus KtDbDatabase::setDimalttd(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimalttd(static_cast<short>(value));
}

// The narrowest case: 0 to 255 can pass. Without the test, 256 would be cut to 0 by the cast and
// could be accepted as an ordinary setting that the caller never asked for.
Tavo::ErrorStatus KtDbDatabase::setDimalttz(int value)
{
    if (!fitsIn<unsigned char>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimalttz(static_cast<unsigned char>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimaltu(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimaltu(static_cast<short>(value));
}

// Uses the unsigned char range like setDimalttz(). The neighbouring setDimaltu() uses short, so
// the type cannot be guessed from the similar names and has to follow the parameter of the header
// setter.
Tavo::ErrorStatus KtDbDatabase::setDimaltz(int value)
{
    if (!fitsIn<unsigned char>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimaltz(static_cast<unsigned char>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimapost(const wchar_t *value)
{
    return m_pImpl->headerVar().setDimapost(KtString(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimarcsym(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimarcsym(static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimasz(double value)
{
    return m_pImpl->headerVar().setDimasz(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimatfit(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimatfit(static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimaunit(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimaunit(static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimazin(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimazin(static_cast<short>(value));
}

// One of two overloads: this one takes the id of an existing block, and the one near the end of
// the dimension setters takes text. The id is not tested here, so a null id is passed on for the
// header to interpret.
Tavo::ErrorStatus KtDbDatabase::setDimblk(KtDbObjectId value)
{
    return m_pImpl->headerVar().setDimblk(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimblk1(KtDbObjectId value)
{
    return m_pImpl->headerVar().setDimblk1(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimblk2(KtDbObjectId value)
{
    return m_pImpl->headerVar().setDimblk2(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimcen(double value)
{
    return m_pImpl->headerVar().setDimcen(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimclrd(const KtCmColor &value)
{
    return m_pImpl->headerVar().setDimclrd(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimclre(const KtCmColor &value)
{
    return m_pImpl->headerVar().setDimclre(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimclrt(const KtCmColor &value)
{
    return m_pImpl->headerVar().setDimclrt(value);
}

// The bounds are those of short, whereas the similarly named setDimaltd() uses unsigned short. As
// a result -1 goes on to the header's check from here but is refused by the facade in the other
// setter.
Tavo::ErrorStatus KtDbDatabase::setDimdec(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimdec(static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimdle(double value)
{
    return m_pImpl->headerVar().setDimdle(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimdli(double value)
{
    return m_pImpl->headerVar().setDimdli(value);
}

// The test and the cast use different types because the code is tested as 16 unsigned bits but
// stored in a short. Code 65292 passes the test and is stored as -244, which dimdsep() turns back
// into 65292. Testing against short instead would refuse codes above 32767.
Tavo::ErrorStatus KtDbDatabase::setDimdsep(wchar_t value)
{
    // Any 16-bit character code; one beyond 16 bits has no form in the record.
    if (!fitsIn<unsigned short>(value))
        return Tavo::eInvalidInput;
    // The conversion to short can change the sign of the number but keeps its 16 bits on the
    // platforms in common use. The getter relies on this and must reverse the same step; a change
    // to either side needs the other changed too.
    return m_pImpl->headerVar().setDimdsep(static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimexe(double value)
{
    return m_pImpl->headerVar().setDimexe(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimexo(double value)
{
    return m_pImpl->headerVar().setDimexo(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimfrac(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimfrac(static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimgap(double value)
{
    return m_pImpl->headerVar().setDimgap(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimjogang(double value)
{
    return m_pImpl->headerVar().setDimjogang(value);
}

// Checked against unsigned short, so a negative number ends here with eInvalidInput. The upper
// bound of 65535 is a property of the type and much wider than a list of text positions, so the
// finer check belongs to the header.
Tavo::ErrorStatus KtDbDatabase::setDimjust(int value)
{
    if (!fitsIn<unsigned short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimjust(static_cast<unsigned short>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimldrblk(KtDbObjectId value)
{
    return m_pImpl->headerVar().setDimldrblk(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimlfac(double value)
{
    return m_pImpl->headerVar().setDimlfac(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimlim(bool value)
{
    return m_pImpl->headerVar().setDimlim(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimltex1(KtDbObjectId value)
{
    return m_pImpl->headerVar().setDimltex1(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimltex2(KtDbObjectId value)
{
    return m_pImpl->headerVar().setDimltex2(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimltype(KtDbObjectId value)
{
    return m_pImpl->headerVar().setDimltype(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimlunit(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimlunit(static_cast<short>(value));
}

// An enum parameter keeps plain integers out at compile time, but a number cast to the enum still
// gets through, and there is no test here. Callers that start from a number can ask
// isValidLineWeight() first.
Tavo::ErrorStatus KtDbDatabase::setDimlwd(KtDb::LineWeight value)
{
    return m_pImpl->headerVar().setDimlwd(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimlwe(KtDb::LineWeight value)
{
    return m_pImpl->headerVar().setDimlwe(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimmzf(double value)
{
    return m_pImpl->headerVar().setDimmzf(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimmzs(const wchar_t *value)
{
    return m_pImpl->headerVar().setDimmzs(KtString(value));
}

// Same route as setDimapost(), with one letter fewer in the name. The text is copied into a
// temporary KtString for the call, and dimpost() reads it back by way of dimText().
Tavo::ErrorStatus KtDbDatabase::setDimpost(const wchar_t *value)
{
    return m_pImpl->headerVar().setDimpost(KtString(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimrnd(double value)
{
    return m_pImpl->headerVar().setDimrnd(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimsah(bool value)
{
    return m_pImpl->headerVar().setDimsah(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimscale(double value)
{
    return m_pImpl->headerVar().setDimscale(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimsd1(bool value)
{
    return m_pImpl->headerVar().setDimsd1(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimsd2(bool value)
{
    return m_pImpl->headerVar().setDimsd2(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimse1(bool value)
{
    return m_pImpl->headerVar().setDimse1(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimse2(bool value)
{
    return m_pImpl->headerVar().setDimse2(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimsoxd(bool value)
{
    return m_pImpl->headerVar().setDimsoxd(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimtad(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimtad(static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimtdec(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimtdec(static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimtfac(double value)
{
    return m_pImpl->headerVar().setDimtfac(value);
}

// The fill mode is an integer and is tested for the range of short. The colour that goes with it
// is set separately through setDimtfillclr(), so using both takes two calls and two status checks.
Tavo::ErrorStatus KtDbDatabase::setDimtfill(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimtfill(static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimtfillclr(const KtCmColor &value)
{
    return m_pImpl->headerVar().setDimtfillclr(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimtih(bool value)
{
    return m_pImpl->headerVar().setDimtih(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimtix(bool value)
{
    return m_pImpl->headerVar().setDimtix(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimtm(double value)
{
    return m_pImpl->headerVar().setDimtm(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimtmove(int value)
{
    if (!fitsIn<short>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimtmove(static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimtofl(bool value)
{
    return m_pImpl->headerVar().setDimtofl(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimtoh(bool value)
{
    return m_pImpl->headerVar().setDimtoh(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimtol(bool value)
{
    return m_pImpl->headerVar().setDimtol(value);
}

// Allows 0 to 255 before the header's check. setDimjust() and setDimtad() have wider types, so the
// range test here should not be copied from them.
Tavo::ErrorStatus KtDbDatabase::setDimtolj(int value)
{
    if (!fitsIn<unsigned char>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimtolj(static_cast<unsigned char>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimtp(double value)
{
    return m_pImpl->headerVar().setDimtp(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimtsz(double value)
{
    return m_pImpl->headerVar().setDimtsz(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimtvp(double value)
{
    return m_pImpl->headerVar().setDimtvp(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimtxsty(KtDbObjectId value)
{
    return m_pImpl->headerVar().setDimtxsty(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimtxt(double value)
{
    return m_pImpl->headerVar().setDimtxt(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimtxtdirection(bool value)
{
    return m_pImpl->headerVar().setDimtxtdirection(value);
}

// The unsigned char range applies, as for setDimzin(), setDimaltz() and setDimalttz(). A negative
// number is refused here instead of wrapping: -1 would otherwise become 255 in the cast.
Tavo::ErrorStatus KtDbDatabase::setDimtzin(int value)
{
    if (!fitsIn<unsigned char>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimtzin(static_cast<unsigned char>(value));
}

Tavo::ErrorStatus KtDbDatabase::setDimupt(bool value)
{
    return m_pImpl->headerVar().setDimupt(value);
}

// One letter separates this from setDimazin(), which tests against short. The number 256 is
// refused here but passes the facade's test there and is left to the header.
Tavo::ErrorStatus KtDbDatabase::setDimzin(int value)
{
    if (!fitsIn<unsigned char>(value))
        return Tavo::eInvalidInput;
    return m_pImpl->headerVar().setDimzin(static_cast<unsigned char>(value));
}

// Selected when the argument is text. The pointer is passed as it is, with no KtString around it
// as in setDimpost(), and no test for null. After a successful call the getter dimblk() gives an
// id and not this text.
Tavo::ErrorStatus KtDbDatabase::setDimblk(const wchar_t *value)
{
    return m_pImpl->headerVar().setDimblk(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimblk1(const wchar_t *value)
{
    return m_pImpl->headerVar().setDimblk1(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimblk2(const wchar_t *value)
{
    return m_pImpl->headerVar().setDimblk2(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimldrblk(const wchar_t *value)
{
    return m_pImpl->headerVar().setDimldrblk(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimfxlenOn(bool value)
{
    return m_pImpl->headerVar().setDimfxlenOn(value);
}

Tavo::ErrorStatus KtDbDatabase::setDimfxlen(double value)
{
    return m_pImpl->headerVar().setDimfxlen(value);
}

// From here on most values sit directly in the header variables, so the getters leave out the
// dimstyleData() step. The setters return the header's status; a caller that ignores it cannot
// know whether the new value was taken.
bool KtDbDatabase::plinegen() const
{
    return m_pImpl->headerVar().plinegen();
}

Tavo::ErrorStatus KtDbDatabase::setPlinegen(bool value)
{
    return m_pImpl->headerVar().setPlinegen(value);
}

bool KtDbDatabase::orthomode() const
{
    return m_pImpl->headerVar().orthomode();
}

Tavo::ErrorStatus KtDbDatabase::setOrthomode(bool value)
{
    return m_pImpl->headerVar().setOrthomode(value);
}

bool KtDbDatabase::regenmode() const
{
    return m_pImpl->headerVar().regenmode();
}

Tavo::ErrorStatus KtDbDatabase::setRegenmode(bool value)
{
    return m_pImpl->headerVar().setRegenmode(value);
}

bool KtDbDatabase::fillmode() const
{
    return m_pImpl->headerVar().fillmode();
}

Tavo::ErrorStatus KtDbDatabase::setFillmode(bool value)
{
    return m_pImpl->headerVar().setFillmode(value);
}

bool KtDbDatabase::qtextmode() const
{
    return m_pImpl->headerVar().qtextmode();
}

Tavo::ErrorStatus KtDbDatabase::setQtextmode(bool value)
{
    return m_pImpl->headerVar().setQtextmode(value);
}

bool KtDbDatabase::psltscale() const
{
    return m_pImpl->headerVar().psltscale();
}

Tavo::ErrorStatus KtDbDatabase::setPsltscale(bool value)
{
    return m_pImpl->headerVar().setPsltscale(value);
}

bool KtDbDatabase::limcheck() const
{
    return m_pImpl->headerVar().limcheck();
}

Tavo::ErrorStatus KtDbDatabase::setLimcheck(bool value)
{
    return m_pImpl->headerVar().setLimcheck(value);
}

bool KtDbDatabase::usrtimer() const
{
    return m_pImpl->headerVar().usrtimer();
}

Tavo::ErrorStatus KtDbDatabase::setUsrtimer(bool value)
{
    return m_pImpl->headerVar().setUsrtimer(value);
}

bool KtDbDatabase::skpoly() const
{
    return m_pImpl->headerVar().skpoly();
}

Tavo::ErrorStatus KtDbDatabase::setSkpoly(bool value)
{
    return m_pImpl->headerVar().setSkpoly(value);
}

bool KtDbDatabase::angdir() const
{
    return m_pImpl->headerVar().angdir();
}

Tavo::ErrorStatus KtDbDatabase::setAngdir(bool value)
{
    return m_pImpl->headerVar().setAngdir(value);
}

bool KtDbDatabase::splframe() const
{
    return m_pImpl->headerVar().splframe();
}

Tavo::ErrorStatus KtDbDatabase::setSplframe(bool value)
{
    return m_pImpl->headerVar().setSplframe(value);
}

bool KtDbDatabase::mirrtext() const
{
    return m_pImpl->headerVar().mirrtext();
}

Tavo::ErrorStatus KtDbDatabase::setMirrtext(bool value)
{
    return m_pImpl->headerVar().setMirrtext(value);
}

bool KtDbDatabase::worldview() const
{
    return m_pImpl->headerVar().worldview();
}

Tavo::ErrorStatus KtDbDatabase::setWorldview(bool value)
{
    return m_pImpl->headerVar().setWorldview(value);
}

bool KtDbDatabase::tilemode() const
{
    return m_pImpl->headerVar().tilemode();
}

Tavo::ErrorStatus KtDbDatabase::setTilemode(bool value)
{
    return m_pImpl->headerVar().setTilemode(value);
}

bool KtDbDatabase::plimcheck() const
{
    return m_pImpl->headerVar().plimcheck();
}

Tavo::ErrorStatus KtDbDatabase::setPlimcheck(bool value)
{
    return m_pImpl->headerVar().setPlimcheck(value);
}

bool KtDbDatabase::visretain() const
{
    return m_pImpl->headerVar().visretain();
}

Tavo::ErrorStatus KtDbDatabase::setVisretain(bool value)
{
    return m_pImpl->headerVar().setVisretain(value);
}

bool KtDbDatabase::lineWeightDisplay() const
{
    return m_pImpl->headerVar().lineWeightDisplay();
}

Tavo::ErrorStatus KtDbDatabase::setLineWeightDisplay(bool value)
{
    return m_pImpl->headerVar().setLineWeightDisplay(value);
}

bool KtDbDatabase::xrefEditEnabled() const
{
    return m_pImpl->headerVar().xrefEditEnabled();
}

Tavo::ErrorStatus KtDbDatabase::setXrefEditEnabled(bool value)
{
    return m_pImpl->headerVar().setXrefEditEnabled(value);
}

bool KtDbDatabase::oleStartUp() const
{
    return m_pImpl->headerVar().oleStartUp();
}

Tavo::ErrorStatus KtDbDatabase::setOleStartUp(bool value)
{
    return m_pImpl->headerVar().setOleStartUp(value);
}

bool KtDbDatabase::dispSilh() const
{
    return m_pImpl->headerVar().dispSilh();
}

Tavo::ErrorStatus KtDbDatabase::setDispSilh(bool value)
{
    return m_pImpl->headerVar().setDispSilh(value);
}

bool KtDbDatabase::plineEllipse() const
{
    return m_pImpl->headerVar().plineEllipse();
}

Tavo::ErrorStatus KtDbDatabase::setPlineEllipse(bool value)
{
    return m_pImpl->headerVar().setPlineEllipse(value);
}

// The header keeps a number and this method reduces it to yes or no: 0 gives false and any other
// number gives true. A caller that needs to tell 1 from 2 cannot do so through this method.
bool KtDbDatabase::xclipFrame() const
{
    return m_pImpl->headerVar().xclipFrame() != 0;
}

// Writes nothing but 0 or 1. Reading the flag and writing it back is therefore not neutral for
// other numbers: if the header held 2, the getter gives true and this setter asks for 1.
Tavo::ErrorStatus KtDbDatabase::setXclipFrame(bool value)
{
    return m_pImpl->headerVar().setXclipFrame(value ? 1 : 0);
}

bool KtDbDatabase::attreq() const
{
    return m_pImpl->headerVar().attreq();
}

Tavo::ErrorStatus KtDbDatabase::setAttreq(bool value)
{
    return m_pImpl->headerVar().setAttreq(value);
}

bool KtDbDatabase::attdia() const
{
    return m_pImpl->headerVar().attdia();
}

Tavo::ErrorStatus KtDbDatabase::setAttdia(bool value)
{
    return m_pImpl->headerVar().setAttdia(value);
}

bool KtDbDatabase::blipmode() const
{
    return m_pImpl->headerVar().blipmode();
}

Tavo::ErrorStatus KtDbDatabase::setBlipmode(bool value)
{
    return m_pImpl->headerVar().setBlipmode(value);
}

// Despite the dim prefix, this value and dimsho() are read from the header variables themselves
// and not from the dimension record. Copying a dimension record therefore does not carry them
// along.
bool KtDbDatabase::dimaso() const
{
    return m_pImpl->headerVar().dimaso();
}

Tavo::ErrorStatus KtDbDatabase::setDimaso(bool value)
{
    return m_pImpl->headerVar().setDimaso(value);
}

bool KtDbDatabase::dimsho() const
{
    return m_pImpl->headerVar().dimsho();
}

Tavo::ErrorStatus KtDbDatabase::setDimsho(bool value)
{
    return m_pImpl->headerVar().setDimsho(value);
}

short KtDbDatabase::treedepth() const
{
    return m_pImpl->headerVar().treedepth();
}

// The parameter is already a short, so there is nothing for fitsIn() to test. An int argument is
// converted before this method starts: on the usual platforms 70000 arrives as 4464. Callers with
// wider numbers have to check them beforehand.
Tavo::ErrorStatus KtDbDatabase::setTreedepth(short value)
{
    return m_pImpl->headerVar().setTreedepth(value);
}

short KtDbDatabase::lunits() const
{
    return m_pImpl->headerVar().lunits();
}

Tavo::ErrorStatus KtDbDatabase::setLunits(short value)
{
    return m_pImpl->headerVar().setLunits(value);
}

short KtDbDatabase::luprec() const
{
    return m_pImpl->headerVar().luprec();
}

Tavo::ErrorStatus KtDbDatabase::setLuprec(short value)
{
    return m_pImpl->headerVar().setLuprec(value);
}

short KtDbDatabase::aunits() const
{
    return m_pImpl->headerVar().aunits();
}

Tavo::ErrorStatus KtDbDatabase::setAunits(short value)
{
    return m_pImpl->headerVar().setAunits(value);
}

short KtDbDatabase::auprec() const
{
    return m_pImpl->headerVar().auprec();
}

Tavo::ErrorStatus KtDbDatabase::setAuprec(short value)
{
    return m_pImpl->headerVar().setAuprec(value);
}

short KtDbDatabase::attmode() const
{
    return m_pImpl->headerVar().attmode();
}

Tavo::ErrorStatus KtDbDatabase::setAttmode(short value)
{
    return m_pImpl->headerVar().setAttmode(value);
}

short KtDbDatabase::pdmode() const
{
    return m_pImpl->headerVar().pdmode();
}

Tavo::ErrorStatus KtDbDatabase::setPdmode(short value)
{
    return m_pImpl->headerVar().setPdmode(value);
}

// The useri values are five separate slots with a method pair for each, and there is no access by
// index. Code that wants to loop over them has to list the calls itself.
short KtDbDatabase::useri1() const
{
    return m_pImpl->headerVar().useri1();
}

Tavo::ErrorStatus KtDbDatabase::setUseri1(short value)
{
    return m_pImpl->headerVar().setUseri1(value);
}

short KtDbDatabase::useri2() const
{
    return m_pImpl->headerVar().useri2();
}

Tavo::ErrorStatus KtDbDatabase::setUseri2(short value)
{
    return m_pImpl->headerVar().setUseri2(value);
}

short KtDbDatabase::useri3() const
{
    return m_pImpl->headerVar().useri3();
}

Tavo::ErrorStatus KtDbDatabase::setUseri3(short value)
{
    return m_pImpl->headerVar().setUseri3(value);
}

short KtDbDatabase::useri4() const
{
    return m_pImpl->headerVar().useri4();
}

Tavo::ErrorStatus KtDbDatabase::setUseri4(short value)
{
    return m_pImpl->headerVar().setUseri4(value);
}

short KtDbDatabase::useri5() const
{
    return m_pImpl->headerVar().useri5();
}

Tavo::ErrorStatus KtDbDatabase::setUseri5(short value)
{
    return m_pImpl->headerVar().setUseri5(value);
}

short KtDbDatabase::splinesegs() const
{
    return m_pImpl->headerVar().splinesegs();
}

Tavo::ErrorStatus KtDbDatabase::setSplinesegs(short value)
{
    return m_pImpl->headerVar().setSplinesegs(value);
}

short KtDbDatabase::surfu() const
{
    return m_pImpl->headerVar().surfu();
}

Tavo::ErrorStatus KtDbDatabase::setSurfu(short value)
{
    return m_pImpl->headerVar().setSurfu(value);
}

short KtDbDatabase::surfv() const
{
    return m_pImpl->headerVar().surfv();
}

Tavo::ErrorStatus KtDbDatabase::setSurfv(short value)
{
    return m_pImpl->headerVar().setSurfv(value);
}

short KtDbDatabase::surftype() const
{
    return m_pImpl->headerVar().surftype();
}

Tavo::ErrorStatus KtDbDatabase::setSurftype(short value)
{
    return m_pImpl->headerVar().setSurftype(value);
}

// surftab1 and surftab2 are stored and set separately. A caller that needs both changed makes two
// calls, and if the second is refused the first has already taken effect.
short KtDbDatabase::surftab1() const
{
    return m_pImpl->headerVar().surftab1();
}

Tavo::ErrorStatus KtDbDatabase::setSurftab1(short value)
{
    return m_pImpl->headerVar().setSurftab1(value);
}

short KtDbDatabase::surftab2() const
{
    return m_pImpl->headerVar().surftab2();
}

Tavo::ErrorStatus KtDbDatabase::setSurftab2(short value)
{
    return m_pImpl->headerVar().setSurftab2(value);
}

short KtDbDatabase::splinetype() const
{
    return m_pImpl->headerVar().splinetype();
}

Tavo::ErrorStatus KtDbDatabase::setSplinetype(short value)
{
    return m_pImpl->headerVar().setSplinetype(value);
}

short KtDbDatabase::shadedge() const
{
    return m_pImpl->headerVar().shadedge();
}

Tavo::ErrorStatus KtDbDatabase::setShadedge(short value)
{
    return m_pImpl->headerVar().setShadedge(value);
}

short KtDbDatabase::shadedif() const
{
    return m_pImpl->headerVar().shadedif();
}

Tavo::ErrorStatus KtDbDatabase::setShadedif(short value)
{
    return m_pImpl->headerVar().setShadedif(value);
}

short KtDbDatabase::unitmode() const
{
    return m_pImpl->headerVar().unitmode();
}

Tavo::ErrorStatus KtDbDatabase::setUnitmode(short value)
{
    return m_pImpl->headerVar().setUnitmode(value);
}

short KtDbDatabase::maxactvp() const
{
    return m_pImpl->headerVar().maxactvp();
}

Tavo::ErrorStatus KtDbDatabase::setMaxactvp(short value)
{
    return m_pImpl->headerVar().setMaxactvp(value);
}

short KtDbDatabase::isolines() const
{
    return m_pImpl->headerVar().isolines();
}

Tavo::ErrorStatus KtDbDatabase::setIsolines(short value)
{
    return m_pImpl->headerVar().setIsolines(value);
}

short KtDbDatabase::saveproxygraphics() const
{
    return m_pImpl->headerVar().saveproxygraphics();
}

Tavo::ErrorStatus KtDbDatabase::setSaveproxygraphics(short value)
{
    return m_pImpl->headerVar().setSaveproxygraphics(value);
}

short KtDbDatabase::cmljust() const
{
    return m_pImpl->headerVar().cmljust();
}

Tavo::ErrorStatus KtDbDatabase::setCmljust(short value)
{
    return m_pImpl->headerVar().setCmljust(value);
}

short KtDbDatabase::coords() const
{
    return m_pImpl->headerVar().coords();
}

Tavo::ErrorStatus KtDbDatabase::setCoords(short value)
{
    return m_pImpl->headerVar().setCoords(value);
}

short KtDbDatabase::dragmode() const
{
    return m_pImpl->headerVar().dragmode();
}

Tavo::ErrorStatus KtDbDatabase::setDragmode(short value)
{
    return m_pImpl->headerVar().setDragmode(value);
}

int KtDbDatabase::tstackalign() const
{
    return m_pImpl->headerVar().tstackalign();
}

// The int is passed on without a range test, unlike in the integer dimension setters, because the
// facade does not narrow it. The setter's capital letters also differ from the getter's
// tstackalign(), so a search for one spelling can miss the other.
Tavo::ErrorStatus KtDbDatabase::setTStackAlign(int value)
{
    return m_pImpl->headerVar().setTStackAlign(value);
}

int KtDbDatabase::tstacksize() const
{
    return m_pImpl->headerVar().tstacksize();
}

Tavo::ErrorStatus KtDbDatabase::setTStackSize(int value)
{
    return m_pImpl->headerVar().setTStackSize(value);
}

unsigned char KtDbDatabase::sortEnts() const
{
    return m_pImpl->headerVar().sortEnts();
}

// An int argument is cut to unsigned char before this method runs: 256 arrives as 0 and -1 as 255.
// The header's check sees the cut number, so it cannot notice that the caller meant something
// else.
Tavo::ErrorStatus KtDbDatabase::setSortEnts(unsigned char value)
{
    return m_pImpl->headerVar().setSortEnts(value);
}

unsigned char KtDbDatabase::drawOrderCtl() const
{
    return m_pImpl->headerVar().drawOrderCtl();
}

Tavo::ErrorStatus KtDbDatabase::setDrawOrderCtl(unsigned char value)
{
    return m_pImpl->headerVar().setDrawOrderCtl(value);
}

unsigned char KtDbDatabase::hideText() const
{
    return m_pImpl->headerVar().hideText();
}

Tavo::ErrorStatus KtDbDatabase::setHideText(unsigned char value)
{
    return m_pImpl->headerVar().setHideText(value);
}

unsigned char KtDbDatabase::haloGap() const
{
    return m_pImpl->headerVar().haloGap();
}

Tavo::ErrorStatus KtDbDatabase::setHaloGap(unsigned char value)
{
    return m_pImpl->headerVar().setHaloGap(value);
}

unsigned char KtDbDatabase::obscuredLineType() const
{
    return m_pImpl->headerVar().obscuredLineType();
}

Tavo::ErrorStatus KtDbDatabase::setObscuredLineType(unsigned char value)
{
    return m_pImpl->headerVar().setObscuredLineType(value);
}

unsigned char KtDbDatabase::intersectDisplay() const
{
    return m_pImpl->headerVar().intersectDisplay();
}

Tavo::ErrorStatus KtDbDatabase::setIntersectDisplay(unsigned char value)
{
    return m_pImpl->headerVar().setIntersectDisplay(value);
}

// Held in the header variables like dimaso(), not in the dimension record, even though the name
// begins in the same way as the record's fields.
unsigned char KtDbDatabase::dimAssoc() const
{
    return m_pImpl->headerVar().dimAssoc();
}

Tavo::ErrorStatus KtDbDatabase::setDimAssoc(unsigned char value)
{
    return m_pImpl->headerVar().setDimAssoc(value);
}

unsigned char KtDbDatabase::cshadow() const
{
    return m_pImpl->headerVar().cshadow();
}

// The header's setter is spelled setcshadow() with a small c, unlike its neighbours. A search for
// setCshadow finds this method but not the call it makes.
Tavo::ErrorStatus KtDbDatabase::setCshadow(unsigned char value)
{
    return m_pImpl->headerVar().setcshadow(value);
}

// The colour travels as a bare unsigned short, as it does for intersectColor(). The current entity
// colour, read by cecolor(), is a KtCmColor instead, so the two cannot be assigned to each other
// without a conversion.
unsigned short KtDbDatabase::obscuredColor() const
{
    return m_pImpl->headerVar().obscuredColor();
}

Tavo::ErrorStatus KtDbDatabase::setObscuredColor(unsigned short value)
{
    return m_pImpl->headerVar().setObscuredColor(value);
}

unsigned short KtDbDatabase::intersectColor() const
{
    return m_pImpl->headerVar().intersectColor();
}

Tavo::ErrorStatus KtDbDatabase::setIntersectColor(unsigned short value)
{
    return m_pImpl->headerVar().setIntersectColor(value);
}

// This scale and the one from celtscale() are separate header values. The facade does not combine
// them; code that needs an effective scale has to fetch both.
double KtDbDatabase::ltscale() const
{
    return m_pImpl->headerVar().ltscale();
}

Tavo::ErrorStatus KtDbDatabase::setLtscale(double value)
{
    return m_pImpl->headerVar().setLtscale(value);
}

double KtDbDatabase::textsize() const
{
    return m_pImpl->headerVar().textsize();
}

Tavo::ErrorStatus KtDbDatabase::setTextsize(double value)
{
    return m_pImpl->headerVar().setTextsize(value);
}

double KtDbDatabase::tracewid() const
{
    return m_pImpl->headerVar().tracewid();
}

Tavo::ErrorStatus KtDbDatabase::setTracewid(double value)
{
    return m_pImpl->headerVar().setTracewid(value);
}

double KtDbDatabase::sketchinc() const
{
    return m_pImpl->headerVar().sketchinc();
}

Tavo::ErrorStatus KtDbDatabase::setSketchinc(double value)
{
    return m_pImpl->headerVar().setSketchinc(value);
}

double KtDbDatabase::filletrad() const
{
    return m_pImpl->headerVar().filletrad();
}

Tavo::ErrorStatus KtDbDatabase::setFilletrad(double value)
{
    return m_pImpl->headerVar().setFilletrad(value);
}

double KtDbDatabase::thickness() const
{
    return m_pImpl->headerVar().thickness();
}

Tavo::ErrorStatus KtDbDatabase::setThickness(double value)
{
    return m_pImpl->headerVar().setThickness(value);
}

double KtDbDatabase::angbase() const
{
    return m_pImpl->headerVar().angbase();
}

Tavo::ErrorStatus KtDbDatabase::setAngbase(double value)
{
    return m_pImpl->headerVar().setAngbase(value);
}

double KtDbDatabase::pdsize() const
{
    return m_pImpl->headerVar().pdsize();
}

Tavo::ErrorStatus KtDbDatabase::setPdsize(double value)
{
    return m_pImpl->headerVar().setPdsize(value);
}

double KtDbDatabase::plinewid() const
{
    return m_pImpl->headerVar().plinewid();
}

Tavo::ErrorStatus KtDbDatabase::setPlinewid(double value)
{
    return m_pImpl->headerVar().setPlinewid(value);
}

double KtDbDatabase::userr1() const
{
    return m_pImpl->headerVar().userr1();
}

Tavo::ErrorStatus KtDbDatabase::setUserr1(double value)
{
    return m_pImpl->headerVar().setUserr1(value);
}

double KtDbDatabase::userr2() const
{
    return m_pImpl->headerVar().userr2();
}

Tavo::ErrorStatus KtDbDatabase::setUserr2(double value)
{
    return m_pImpl->headerVar().setUserr2(value);
}

double KtDbDatabase::userr3() const
{
    return m_pImpl->headerVar().userr3();
}

Tavo::ErrorStatus KtDbDatabase::setUserr3(double value)
{
    return m_pImpl->headerVar().setUserr3(value);
}

double KtDbDatabase::userr4() const
{
    return m_pImpl->headerVar().userr4();
}

Tavo::ErrorStatus KtDbDatabase::setUserr4(double value)
{
    return m_pImpl->headerVar().setUserr4(value);
}

double KtDbDatabase::userr5() const
{
    return m_pImpl->headerVar().userr5();
}

Tavo::ErrorStatus KtDbDatabase::setUserr5(double value)
{
    return m_pImpl->headerVar().setUserr5(value);
}

// The four chamfer values are independent at this level. No setter here compares one with another,
// so keeping a consistent set is up to the caller.
double KtDbDatabase::chamfera() const
{
    return m_pImpl->headerVar().chamfera();
}

Tavo::ErrorStatus KtDbDatabase::setChamfera(double value)
{
    return m_pImpl->headerVar().setChamfera(value);
}

double KtDbDatabase::chamferb() const
{
    return m_pImpl->headerVar().chamferb();
}

Tavo::ErrorStatus KtDbDatabase::setChamferb(double value)
{
    return m_pImpl->headerVar().setChamferb(value);
}

double KtDbDatabase::chamferc() const
{
    return m_pImpl->headerVar().chamferc();
}

Tavo::ErrorStatus KtDbDatabase::setChamferc(double value)
{
    return m_pImpl->headerVar().setChamferc(value);
}

double KtDbDatabase::chamferd() const
{
    return m_pImpl->headerVar().chamferd();
}

Tavo::ErrorStatus KtDbDatabase::setChamferd(double value)
{
    return m_pImpl->headerVar().setChamferd(value);
}

double KtDbDatabase::facetres() const
{
    return m_pImpl->headerVar().facetres();
}

Tavo::ErrorStatus KtDbDatabase::setFacetres(double value)
{
    return m_pImpl->headerVar().setFacetres(value);
}

// pelevation() and elevation() read two different header values whose names differ by one letter.
// Setting one makes no call that touches the other.
double KtDbDatabase::pelevation() const
{
    return m_pImpl->headerVar().pelevation();
}

Tavo::ErrorStatus KtDbDatabase::setPelevation(double value)
{
    return m_pImpl->headerVar().setPelevation(value);
}

double KtDbDatabase::elevation() const
{
    return m_pImpl->headerVar().elevation();
}

Tavo::ErrorStatus KtDbDatabase::setElevation(double value)
{
    return m_pImpl->headerVar().setElevation(value);
}

double KtDbDatabase::cmlscale() const
{
    return m_pImpl->headerVar().cmlscale();
}

Tavo::ErrorStatus KtDbDatabase::setCmlscale(double value)
{
    return m_pImpl->headerVar().setCmlscale(value);
}

double KtDbDatabase::celtscale() const
{
    return m_pImpl->headerVar().celtscale();
}

Tavo::ErrorStatus KtDbDatabase::setCeltscale(double value)
{
    return m_pImpl->headerVar().setCeltscale(value);
}

// The result can be passed to ktdbDimStyleStandardName() at the end of this code to get the
// matching name of the standard dimension style.
KtDb::MeasurementValue KtDbDatabase::measurement() const
{
    return m_pImpl->headerVar().measurement();
}

Tavo::ErrorStatus KtDbDatabase::setMeasurement(KtDb::MeasurementValue value)
{
    return m_pImpl->headerVar().setMeasurement(value);
}

KtDb::LineWeight KtDbDatabase::celweight() const
{
    return m_pImpl->headerVar().celweight();
}

Tavo::ErrorStatus KtDbDatabase::setCelweight(KtDb::LineWeight value)
{
    return m_pImpl->headerVar().setCelweight(value);
}

KtDb::EndCaps KtDbDatabase::endCaps() const
{
    return m_pImpl->headerVar().endCaps();
}

Tavo::ErrorStatus KtDbDatabase::setEndCaps(KtDb::EndCaps value)
{
    return m_pImpl->headerVar().setEndCaps(value);
}

KtDb::JoinStyle KtDbDatabase::joinStyle() const
{
    return m_pImpl->headerVar().joinStyle();
}

Tavo::ErrorStatus KtDbDatabase::setJoinStyle(KtDb::JoinStyle value)
{
    return m_pImpl->headerVar().setJoinStyle(value);
}

KtDb::UnitsValue KtDbDatabase::insunits() const
{
    return m_pImpl->headerVar().insunits();
}

Tavo::ErrorStatus KtDbDatabase::setInsunits(KtDb::UnitsValue value)
{
    return m_pImpl->headerVar().setInsunits(value);
}

// Returned by value, so the caller works on its own colour object. An edited colour takes effect
// after it has been passed to setCecolor() and accepted.
KtCmColor KtDbDatabase::cecolor() const
{
    return m_pImpl->headerVar().cecolor();
}

Tavo::ErrorStatus KtDbDatabase::setCecolor(const KtCmColor &value)
{
    return m_pImpl->headerVar().setCecolor(value);
}

KtDbObjectId KtDbDatabase::clayer() const
{
    return m_pImpl->headerVar().clayer();
}

// The id is passed on without a test for null or for belonging to this database, so the status has
// to be checked. The other setters that take an id in this group work the same way.
Tavo::ErrorStatus KtDbDatabase::setClayer(KtDbObjectId value)
{
    return m_pImpl->headerVar().setClayer(value);
}

KtDbObjectId KtDbDatabase::textstyle() const
{
    return m_pImpl->headerVar().textstyle();
}

Tavo::ErrorStatus KtDbDatabase::setTextstyle(KtDbObjectId value)
{
    return m_pImpl->headerVar().setTextstyle(value);
}

KtDbObjectId KtDbDatabase::celtype() const
{
    return m_pImpl->headerVar().celtype();
}

Tavo::ErrorStatus KtDbDatabase::setCeltype(KtDbObjectId value)
{
    return m_pImpl->headerVar().setCeltype(value);
}

KtDbObjectId KtDbDatabase::tablestyle() const
{
    return m_pImpl->headerVar().tablestyle();
}

Tavo::ErrorStatus KtDbDatabase::setTablestyle(KtDbObjectId value)
{
    return m_pImpl->headerVar().setTablestyle(value);
}

KtDbObjectId KtDbDatabase::mleaderstyle() const
{
    return m_pImpl->headerVar().mleaderstyle();
}

Tavo::ErrorStatus KtDbDatabase::setMLeaderstyle(KtDbObjectId value)
{
    return m_pImpl->headerVar().setMLeaderstyle(value);
}

KtDbObjectId KtDbDatabase::ucsBase() const
{
    return m_pImpl->headerVar().ucsBase();
}

Tavo::ErrorStatus KtDbDatabase::setUcsBase(KtDbObjectId value)
{
    return m_pImpl->headerVar().setUcsBase(value);
}

KtDbObjectId KtDbDatabase::pucsBase() const
{
    return m_pImpl->headerVar().pucsBase();
}

// Takes the id by const reference, where setUcsBase() takes it by value. Callers write both calls
// alike, but a declaration copied from one to the other would not match.
Tavo::ErrorStatus KtDbDatabase::setPucsBase(const KtDbObjectId &value)
{
    return m_pImpl->headerVar().setPucsBase(value);
}

KtDbObjectId KtDbDatabase::cmlstyleID() const
{
    return m_pImpl->headerVar().cmlstyleID();
}

Tavo::ErrorStatus KtDbDatabase::setCmlstyleID(KtDbObjectId value)
{
    return m_pImpl->headerVar().setCmlstyleID(value);
}

// This is the id of a style, while the dim getters read values from the header's own record. A
// call such as setDimscale() goes to that record and not through this id, so the id alone does not
// describe the dimension values in force.
KtDbObjectId KtDbDatabase::dimstyle() const
{
    return m_pImpl->headerVar().dimstyle();
}

Tavo::ErrorStatus KtDbDatabase::setDimstyle(KtDbObjectId value)
{
    return m_pImpl->headerVar().setDimstyle(value);
}

KtDbHandle KtDbDatabase::handseed() const
{
    return m_pImpl->headerVar().handseed();
}

// In the drawing format the seed is the next handle to be given out, so one at or below a handle
// in use risks a duplicate. The facade does not compare it with existing handles; it passes the
// value on and returns the header's status.
Tavo::ErrorStatus KtDbDatabase::setHandseed(const KtDbHandle &value)
{
    return m_pImpl->headerVar().setHandseed(value);
}

KtGePoint3d KtDbDatabase::pinsbase() const
{
    return m_pImpl->headerVar().pinsbase();
}

Tavo::ErrorStatus KtDbDatabase::setPinsbase(const KtGePoint3d &value)
{
    return m_pImpl->headerVar().setPinsbase(value);
}

KtGePoint3d KtDbDatabase::pextmin() const
{
    return m_pImpl->headerVar().pextmin();
}

// The lower and upper corners are set by separate calls, so the box can be inverted in between.
// With an upper x of 5, setting the lower x to 10 first leaves it so until setPextmax() is called.
// No check is made here.
Tavo::ErrorStatus KtDbDatabase::setPextmin(const KtGePoint3d &value)
{
    return m_pImpl->headerVar().setPextmin(value);
}

KtGePoint3d KtDbDatabase::pextmax() const
{
    return m_pImpl->headerVar().pextmax();
}

Tavo::ErrorStatus KtDbDatabase::setPextmax(const KtGePoint3d &value)
{
    return m_pImpl->headerVar().setPextmax(value);
}

KtGePoint3d KtDbDatabase::insbase() const
{
    return m_pImpl->headerVar().insbase();
}

Tavo::ErrorStatus KtDbDatabase::setInsbase(const KtGePoint3d &value)
{
    return m_pImpl->headerVar().setInsbase(value);
}

// The corner is a copy taken at the time of the call. Code that calls updateExt() or a setter
// afterwards should read it again instead of keeping the earlier point.
KtGePoint3d KtDbDatabase::extmin() const
{
    return m_pImpl->headerVar().extmin();
}

Tavo::ErrorStatus KtDbDatabase::setExtmin(const KtGePoint3d &point)
{
    return m_pImpl->headerVar().setExtmin(point);
}

KtGePoint3d KtDbDatabase::extmax() const
{
    return m_pImpl->headerVar().extmax();
}

Tavo::ErrorStatus KtDbDatabase::setExtmax(const KtGePoint3d &point)
{
    return m_pImpl->headerVar().setExtmax(point);
}

// The limits are two-dimensional points, while the extents above are three-dimensional. Passing
// one where the other is expected needs an explicit choice about the z value.
KtGePoint2d KtDbDatabase::plimmin() const
{
    return m_pImpl->headerVar().plimmin();
}

Tavo::ErrorStatus KtDbDatabase::setPlimmin(const KtGePoint2d &value)
{
    return m_pImpl->headerVar().setPlimmin(value);
}

KtGePoint2d KtDbDatabase::plimmax() const
{
    return m_pImpl->headerVar().plimmax();
}

Tavo::ErrorStatus KtDbDatabase::setPlimmax(const KtGePoint2d &value)
{
    return m_pImpl->headerVar().setPlimmax(value);
}

KtGePoint2d KtDbDatabase::limmin() const
{
    return m_pImpl->headerVar().limmin();
}

Tavo::ErrorStatus KtDbDatabase::setLimmin(const KtGePoint2d &value)
{
    return m_pImpl->headerVar().setLimmin(value);
}

KtGePoint2d KtDbDatabase::limmax() const
{
    return m_pImpl->headerVar().limmax();
}

Tavo::ErrorStatus KtDbDatabase::setLimmax(const KtGePoint2d &value)
{
    return m_pImpl->headerVar().setLimmax(value);
}

// Together with ucsxdir() and ucsydir() this describes the coordinate system. The three are
// fetched by separate calls, so code that needs a matching set should read them with no change to
// the system in between.
KtGePoint3d KtDbDatabase::ucsorg() const
{
    return m_pImpl->headerVar().ucsorg();
}

KtGePoint3d KtDbDatabase::pucsorg() const
{
    return m_pImpl->headerVar().pucsorg();
}

KtGeVector3d KtDbDatabase::ucsxdir() const
{
    return m_pImpl->headerVar().ucsxdir();
}

// No third axis is offered beside x and y. In a right-handed system it follows as the cross
// product x by y: (1,0,0) and (0,1,0) give (0,0,1). Swapping the two would turn the result round.
KtGeVector3d KtDbDatabase::ucsydir() const
{
    return m_pImpl->headerVar().ucsydir();
}

KtGeVector3d KtDbDatabase::pucsxdir() const
{
    return m_pImpl->headerVar().pucsxdir();
}

KtGeVector3d KtDbDatabase::pucsydir() const
{
    return m_pImpl->headerVar().pucsydir();
}

// Returns the id of a record and not a text, in spite of the name. To show a name, the caller has
// to open the object behind the id; pucsname() works the same way.
KtDbObjectId KtDbDatabase::ucsname() const
{
    return m_pImpl->headerVar().ucsname();
}

KtDbObjectId KtDbDatabase::pucsname() const
{
    return m_pImpl->headerVar().pucsname();
}

// This is the universal date as the header holds it, suited to comparing drawings from different
// time zones. tdcreate() starts from this value and shifts it to local time for display.
KtDbDate KtDbDatabase::tducreate() const
{
    return m_pImpl->headerVar().tducreate();
}

KtDbDate KtDbDatabase::tduupdate() const
{
    return m_pImpl->headerVar().tduupdate();
}

// Passed on as stored, with no conversion to local time, and the same holds for tdusrtimer().
// Adding the conversion used in tdcreate() would shift the value by the zone's offset.
KtDbDate KtDbDatabase::tdindwg() const
{
    return m_pImpl->headerVar().tdindwg();
}

KtDbDate KtDbDatabase::tdusrtimer() const
{
    return m_pImpl->headerVar().tdusrtimer();
}

KtDbUndoController *KtDbDatabase::undoController() const
{
    return m_pImpl ? m_pImpl->undoController() : nullptr;
}

// Answers true when there is no implementation, the opposite of the default in the converting and
// loading queries. The null test comes first, so the || skips the call on the right when m_pImpl
// is null.
bool KtDbDatabase::undoRecording() const
{
    return m_pImpl == nullptr || m_pImpl->undoRecording();
}

KtDbFileDependencyManager *KtDbDatabase::fileDependencyManager() const
{
    return m_pImpl ? m_pImpl->fileDependencyManager() : nullptr;
}

KtDbLayerStateManager *KtDbDatabase::getLayerStateManager() const
{
    return m_pImpl ? m_pImpl->getLayerStateManager() : nullptr;
}

Tavo::ErrorStatus KtDbDatabase::restoreOriginalXrefSymbols()
{
    return KtDbImpDatabase::restoreOriginalXrefSymbols();
}

Tavo::ErrorStatus KtDbDatabase::restoreForwardingXrefSymbols()
{
    return KtDbImpDatabase::restoreForwardingXrefSymbols();
}

// Without an implementation the array is left untouched and the status is eInvalidInput. audit()
// and loadLineTypeFile() report eNoDatabase in the same situation, so a caller that singles out
// this case has to know both codes.
Tavo::ErrorStatus KtDbDatabase::getViewportArray(KtArray<KtDbObjectId> &ids,
                                                 bool includeFirst) const
{
    return m_pImpl ? m_pImpl->getViewportArray(ids, includeFirst) : Tavo::eInvalidInput;
}

void KtDbDatabase::setGsHighlightModel(KtGsModel *) {}

KtGsModel *KtDbDatabase::gsHighlightModel() const
{
    return nullptr;
}

// The transaction manager is reached through the undo controller, so it is unavailable whenever
// the controller is. undoController() already covers a null m_pImpl, which leaves one pointer to
// test here. Callers have to be ready for null.
KtDbTransactionManager *KtDbDatabase::transactionManager() const
{
    KtDbUndoController *controller = undoController();
    return controller ? controller->transactionManager() : nullptr;
}

// The null test gives callers a distinct status, eNoDatabase, for a facade without an
// implementation. The info pointer is forwarded without being tested.
Tavo::ErrorStatus KtDbDatabase::audit(KtDbAuditInfo *info)
{
    return m_pImpl ? m_pImpl->audit(info) : Tavo::eNoDatabase;
}

Tavo::ErrorStatus KtDbDatabase::auditXData(KtDbAuditInfo *info)
{
    return KtDbImpDatabase::auditXData(info);
}

Tavo::ErrorStatus KtDbDatabase::evaluateFields(int, const wchar_t *, KtDbDatabase *, int *, int *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDatabase::getVisualStyleList(KtArray<const wchar_t *> &)
{
    return Tavo::eNotImplementedYet;
}

// Both arguments are wide strings, so swapping them compiles. The linetype names come first and
// the file second. Neither is tested for null here.
Tavo::ErrorStatus KtDbDatabase::loadLineTypeFile(const wchar_t *names, const wchar_t *fileName)
{
    return m_pImpl ? m_pImpl->loadLineTypeFile(names, fileName) : Tavo::eNoDatabase;
}

// The value belongs to the application and not to this drawing: it is read through the shared
// services object, so different databases give the same answer while those settings stay the same.
// m_pImpl is not involved.
std::int16_t KtDbDatabase::delUsedObj() const
{
    // Two pointers can be null: the services object and the settings it returns. Both cases end up
    // as a null vars, and the method then gives 0. A caller cannot tell that 0 from a stored one.
    const KtDbAppSystemVariables *vars = s_pServices ? s_pServices->appSystemVariables() : nullptr;
    return vars ? vars->delobj : 0;
}

// Works like delUsedObj(), with the same two null cases falling back to 0. The setting is shared
// by the application, so it is not something that is saved or copied by way of this database's
// header variables.
std::int16_t KtDbDatabase::pickstyle() const
{
    const KtDbAppSystemVariables *vars = s_pServices ? s_pServices->appSystemVariables() : nullptr;
    return vars ? vars->pickstyle : 0;
}

Tavo::ErrorStatus KtDbDatabase::setDelUsedObj(std::int16_t)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDatabase::setPickstyle(std::int16_t)
{
    return Tavo::eNotImplementedYet;
}

// Uses the table lookup as the test: a weight without an index gives -1 and is invalid. The
// comparison must be with -1 and not with zero, because 0 is an ordinary index and a plain truth
// test would reject that weight.
bool KtDbDatabase::isValidLineWeight(int weight)
{
    return KtGiLineAttrUtils::ktgiLineWeightToIndex(static_cast<KtDb::LineWeight>(weight)) != -1;
}

int KtDbDatabase::getNearestLineWeight(int weight)
{
    (void)KtGiLineAttrUtils::ktgiLineWeightToIndex(static_cast<KtDb::LineWeight>(weight));
    return weight;
}

// Value 0 gives "Standard" and each other value gives "ISO-25", so a number outside the enum's
// known values also ends up with the second name. The results are string literals: they last for
// the whole run and the caller must not free them.
const wchar_t *ktdbDimStyleStandardName(KtDb::MeasurementValue measurement)
{
    return measurement == 0 ? L"Standard" : L"ISO-25";
}
