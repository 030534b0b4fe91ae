// Silhouettes of modeler bodies per viewport, the list of one entity, and their DWG records.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbLayout.h"
#include "KtDbObjectPointer.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtGeMatrix3d.h"
#include "KtGiViewport.h"
#include "KtGiViewportDraw.h"
#include "PvModelerDraw.h"
#include "PvModelerWires.h"
#include "PvSpaModelerMgr.h"
#include "TavoSpaAcisSubEntity.h"

#include <memory>

namespace {

/// The fewest values one filed silhouette takes: number, location, target, up vector,
/// perspective and the has-wires flag.
constexpr long long kSilhouetteFiledValues = 6;
/// The first version value that files the viewport number in 64 bits.
constexpr int kSilhouetteWideNumberVersion = 28;
/// Relative tolerance of the deviation test of cached silhouette wires.
constexpr double kSilhouetteDeviationTolerance = 0.2;
/// Tolerance of the view comparison of isSameState.
constexpr double kSilhouetteSameStateTolerance = 1e-7;

// Null when there is no manager or no modeler. It is looked up on each use, so a silhouette stores
// no modeler pointer.
TavoSpaModeler *silhouetteModeler()
{
    TavoSpaModelerMgr *manager = getSpaModelerMgr();
    return manager ? manager->getTavoSpaModeler() : nullptr;
}

int silhouetteFilerVersion(const KtDbDwgFiler *filer)
{
    // The variables start at the current version, which stands if the filer does not set them,
    // because the returned status is not looked at.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

/// Gives back the module's drawing option when the silhouette is done, however it ends.
class SilhouetteOptionGuard
{
public:
    // Sets the option to 0 and keeps the previous value in one call. The modeler must not be null
    // and has to outlive the guard.
    explicit SilhouetteOptionGuard(TavoSpaModeler *modeler)
        : m_modeler(modeler), m_saved(modeler->swapOption(0))
    {}

    // A copy would put the option back a second time, perhaps after someone else had changed it,
    // so copying is ruled out.
    SilhouetteOptionGuard(const SilhouetteOptionGuard &) = delete;
    SilhouetteOptionGuard &operator=(const SilhouetteOptionGuard &) = delete;

    // Runs on normal return, early return and exception alike, which is why
    // genAcisEdgeDataFromSilh can leave from several places.
    ~SilhouetteOptionGuard() { (void)m_modeler->swapOption(m_saved); }

private:
    TavoSpaModeler *m_modeler;
    int m_saved;
};

} // namespace

// wrSilhouette

wrSilhouette::wrSilhouette() = default;

wrSilhouette::wrSilhouette(const wrSilhouette &other)
{
    *this = other;
}

// Copies the view and the flags and has the wires copied by pvModelerCopyWires. The copy
// constructor relies on this too, starting from the members' default values.
wrSilhouette &wrSilhouette::operator=(const wrSilhouette &other)
{
    // The wires of this object are replaced during the copy, so assigning an object to itself must
    // do nothing.
    if (this != &other) {
        m_viewportNumber = other.m_viewportNumber;
        m_viewportId = other.m_viewportId;
        m_location = other.m_location;
        m_target = other.m_target;
        m_upVector = other.m_upVector;
        m_perspective = other.m_perspective;
        pvModelerCopyWires(m_wires, other.m_wires);
        m_valid = other.m_valid;
        m_colorChanged = other.m_colorChanged;
        m_validForDwg = other.m_validForDwg;
        m_deviation = other.m_deviation;
    }
    return *this;
}

wrSilhouette::~wrSilhouette()
{
    // The wires belong to the silhouette, including those given to appendWire, and are deleted
    // with it.
    pvModelerDeleteWires(m_wires);
}

// Reads the fields in the order dwgOut writes them: viewport number, location, target, up vector,
// perspective, has-wires flag, then the wires. A change in one method has to be made in the other.
Tavo::ErrorStatus wrSilhouette::dwgIn(KtDbDwgFiler *filer)
{
    if (!filer)
        return Tavo::eInvalidInput;
    // Before version value 28 the number takes 32 bits, from 28 on 64. Reading the wrong width
    // would shift each field after it.
    if (silhouetteFilerVersion(filer) < kSilhouetteWideNumberVersion) {
        unsigned int number = 0;
        (void)filer->readUInt32(&number);
        m_viewportNumber = number;
    } else {
        unsigned long long number = 0;
        (void)filer->readUInt64(&number);
        // Numbers are 32-bit; a wider one names no viewport.
        m_viewportNumber = number <= 0xFFFFFFFFull ? static_cast<std::uint32_t>(number)
                                                   : wrSilhouetteCache::kNoViewport;
    }
    (void)filer->readPoint3d(&m_location);
    (void)filer->readPoint3d(&m_target);
    (void)filer->readVector3d(&m_upVector);
    (void)filer->readBool(&m_perspective);
    // Old wires are reset before new ones are read, and the data counts as not valid until the
    // wires have arrived.
    _initializeData(false);
    bool hasWires = false;
    // The results of the reads above are ignored; this status is the first one that can end the
    // method.
    Tavo::ErrorStatus status = filer->readBool(&hasWires);
    if (status != Tavo::eOk)
        return status;
    // Having no wires is a normal record and not an error, so the filer's own status is returned.
    if (!hasWires)
        return filer->filerStatus();
    status = pvModelerReadWires(filer, m_wires);
    // The wires are usable only if the whole list was read; after a failure genAcisEdgeData will
    // not reuse them.
    m_valid = status == Tavo::eOk;
    return status;
}

// Mirrors dwgIn, including the choice between 32 and 64 bits for the viewport number.
Tavo::ErrorStatus wrSilhouette::dwgOut(KtDbDwgFiler *filer, TavoSpaEntityList &table) const
{
    if (!filer)
        return Tavo::eInvalidInput;
    if (silhouetteFilerVersion(filer) < kSilhouetteWideNumberVersion)
        (void)filer->writeUInt32(m_viewportNumber);
    else
        (void)filer->writeUInt64(m_viewportNumber);
    (void)filer->writePoint3d(m_location);
    (void)filer->writePoint3d(m_target);
    (void)filer->writeVector3d(m_upVector);
    (void)filer->writeBoolean(m_perspective);
    // The flag tells dwgIn whether a wire list follows, so the list is written only when the flag
    // says so and was itself written without error.
    const bool hasWires = !m_wires.isEmpty();
    Tavo::ErrorStatus status = filer->writeBool(hasWires);
    if (status == Tavo::eOk && hasWires)
        status = pvModelerWriteWires(filer, m_wires, table);
    return status;
}

// The stored vectors are normalised but the arguments are not, so direction and upVector have to
// be passed as unit vectors.
bool wrSilhouette::isSameState(const KtGeVector3d &direction, const KtGeVector3d &upVector,
                               bool perspective) const
{
    // Equal points give no viewing direction to compare, so such a silhouette matches no view.
    if (m_target.isEqualTo(m_location))
        return false;
    KtGeTol tol;
    tol.setPointTol(kSilhouetteSameStateTolerance);
    tol.setVectorTol(kSilhouetteSameStateTolerance);
    const KtGeVector3d stored = (m_target - m_location).normal();
    const KtGeVector3d up = m_upVector.normal();
    return stored.isEqualTo(direction, tol) && up.isEqualTo(upVector, tol)
           && m_perspective == perspective;
}

// Resets wires and deviation together and passes on the new validity, true before a fresh build
// and false when the data is to be dropped.
void wrSilhouette::_initializeData(bool valid)
{
    pvModelerResetWires(m_wires, m_deviation, m_valid, valid);
}

// Stores the view only; wires and validity stay as they are. A caller that changes the view
// therefore has to reset and rebuild the wires as well.
void wrSilhouette::setView(const KtGePoint3d &location, const KtGePoint3d &target,
                           const KtGeVector3d &upVector, bool perspective)
{
    m_location = location;
    m_target = target;
    m_upVector = upVector;
    m_perspective = perspective;
}

// Makes sure the wires fit the viewport's current view, by keeping them, resampling them or
// building them anew. It answers false only if a rebuild was broken off by the user.
bool wrSilhouette::genAcisEdgeData(TavoSpaBody *body, KtGiViewportDraw *viewportDraw,
                                   const KtCmEntityColor &color, const KtGePoint3d &center)
{
    if (!viewportDraw)
        return true;
    const KtGiViewport &viewport = viewportDraw->viewport();
    // The permitted curve deviation at center decides how finely the wires are sampled.
    const double deviation = viewportDraw->deviation(kKtGiMaxDevForCurve, center);
    KtGePoint3d location;
    KtGePoint3d target;
    KtGeVector3d upVector;
    viewport.getCameraLocation(location);
    viewport.getCameraTarget(target);
    viewport.getCameraUpVector(upVector);
    const bool perspective = viewport.isPerspective();

    // Data marked as not valid is never compared with the view; it goes straight to the rebuild.
    if (m_valid) {
        const KtGeVector3d storedDirection = (m_target - m_location).normal();
        const KtGeVector3d direction = (target - location).normal();
        if (pvSpaIsModelerEqual(storedDirection, direction)
            && pvSpaIsModelerEqual(m_upVector, upVector)) {
            // In a parallel view the camera may slide along its direction without changing the
            // outline. In perspective it may not: moving from (0,0,10) to (0,0,20) while looking
            // at the origin keeps the direction but needs a rebuild.
            const bool moved = m_perspective && !pvSpaIsModelerEqual(m_location, location);
            if (!moved && m_perspective == perspective) {
                // The outline still holds and only its sampling may be too coarse or too fine.
                // Stored 1.0 against 1.1 differs by 0.1, below 0.2 × 1.05 = 0.21, and is kept;
                // against 1.5 it differs by 0.5, above 0.2 × 1.25 = 0.25, and is resampled.
                if (!pvSpaIsModelerEqual(m_deviation, deviation, kSilhouetteDeviationTolerance))
                    _regenAcisEdgeData(deviation);
                return true;
            }
        }
    }

    // The order matters: the old wires go first, then the new view is stored, because
    // genAcisEdgeDataFromSilh reads location, target and perspective from the members. It may also
    // turn the validity off again.
    _initializeData(true);
    setView(location, target, upVector, perspective);
    m_viewportId = viewportDraw->viewportObjectId();
    genAcisEdgeDataFromSilh(body, viewportDraw, color, deviation);
    if (TavoSpaModeler *modeler = silhouetteModeler())
        modeler->deleteBulletins();
    // After a break only some faces may have been handled. The partial result is dropped so that
    // the next call does not take it for a full silhouette.
    if (viewportDraw->regenAbort()) {
        _initializeData(false);
        return false;
    }
    return true;
}

// Asks the modeler for the silhouette edges of each face in the stored view and adds them to the
// wires. setView must have been called before. Without a modeler or a body it adds nothing.
void wrSilhouette::genAcisEdgeDataFromSilh(TavoSpaBody *body, KtGiViewportDraw *viewportDraw,
                                           const KtCmEntityColor &color, double deviation)
{
    TavoSpaModeler *modeler = silhouetteModeler();
    if (!modeler || !body)
        return;
    SilhouetteOptionGuard option(modeler);
    TavoAcisFaceEntItor faces(body);
    // Counts the faces visited, including those without a silhouette. It is stepped in the loop
    // header, so continue moves it on as well and a face's number does not depend on the faces
    // before it.
    int k = 0;
    for (TavoSpaFace *face = faces.getNextFaceData(); face; face = faces.getNextFaceData(), ++k) {
        if (viewportDraw && viewportDraw->regenAbort())
            break;
        // A face's own colour wins over the colour passed in, as in the shaded drawing.
        KtCmEntityColor faceColor = color;
        KtCmEntityColor own;
        if (modeler->getColor(face, own))
            faceColor = own;
        TavoSpaEntityList edges;
        int answer = 0;
        try {
            answer = modeler->getFaceSilhouette(face, m_location, m_target, m_perspective, edges);
        } catch (...) {
            break;
        }
        // This face contributes no edges in the view, so there is nothing to build.
        if (answer == 0)
            continue;
        // The answer -1 gives up the whole silhouette and not just this face: the edges received
        // are freed, the wires of earlier faces are dropped and the data is marked as not valid.
        if (answer == -1) {
            for (TavoSpaEntity *edge : edges)
                modeler->deleteEntity(edge);
            _initializeData(false);
            return;
        }
        // The marker is negative and starts at -1: the first face gets -1, the third -(2 + 1) =
        // -3. The step of 0 gives all edges of a face the same marker, and append keeps the wires
        // of the faces before it.
        if (!_genEdgeAcisData(edges, faceColor, deviation, -(k + 1), 0, nullptr, viewportDraw, true,
                              true))
            return;
    }
    // Recorded after the loop, as the value that later calls compare with the viewport's
    // deviation.
    m_deviation = deviation;
}

// Samples the existing wires again at another deviation without asking for new silhouettes, so it
// suits only an unchanged view.
void wrSilhouette::_regenAcisEdgeData(double deviation)
{
    for (wrWire *wire : m_wires)
        if (wire)
            wire->regenAcisEdgeData(nullptr, deviation);
    m_deviation = deviation;
}

// Moves the wires along with the body when the outline survives the matrix. A perspective view, or
// a matrix the modeler rejects, drops them and leaves the rebuild to the next genAcisEdgeData
// call.
void wrSilhouette::transformBy(const KtGeMatrix3d &matrix)
{
    TavoSpaModeler *modeler = silhouetteModeler();
    if (m_perspective || !modeler || !modeler->keepsSilhouette(matrix)) {
        _initializeData(false);
        return;
    }
    _transformBy(matrix);
}

// Applies the matrix without asking whether the silhouette survives it; transformBy makes that
// decision first.
void wrSilhouette::_transformBy(const KtGeMatrix3d &matrix)
{
    pvModelerTransformWires(m_wires, m_deviation, m_valid, matrix);
}

void wrSilhouette::setEdgeEntDataFromMap(TavoSpaEntityList &table)
{
    pvModelerWiresFromMap(m_wires, m_valid, table);
}

// Hands this object's wires, deviation and validity to the shared wire builder, which updates them
// in place.
bool wrSilhouette::_genEdgeAcisData(const TavoSpaEntityList &edges, const KtCmEntityColor &color,
                                    double deviation, int firstMarker, int markerStep,
                                    KtGiWorldDraw *worldDraw, KtGiViewportDraw *viewportDraw,
                                    bool keepEdge, bool append)
{
    return pvModelerBuildWires(m_wires, m_deviation, m_valid, edges, color, deviation, firstMarker,
                               markerStep, worldDraw, viewportDraw, keepEdge, append);
}

// Recolours the existing wires without a rebuild and records that the colour was changed.
void wrSilhouette::setColor(const KtCmEntityColor &color)
{
    pvModelerColorWires(m_wires, color);
    m_colorChanged = true;
}

// Takes over the wire, which the destructor will delete; the caller must not free it. Null is
// ignored.
void wrSilhouette::appendWire(wrWire *wire)
{
    if (wire)
        m_wires.push_back(wire);
}

// wrSilhouetteCache

wrSilhouetteCache::wrSilhouetteCache() = default;

wrSilhouetteCache::wrSilhouetteCache(const wrSilhouetteCache &other)
{
    *this = other;
}

// Makes a deep copy, so the two caches never share a silhouette and each can delete its own. Null
// entries are not carried over, and the copy may be shorter.
wrSilhouetteCache &wrSilhouetteCache::operator=(const wrSilhouetteCache &other)
{
    if (this != &other) {
        // The silhouettes held so far are owned here and would leak if the list were just
        // overwritten. The self-assignment test above keeps this from emptying the source.
        deleteAll();
        m_silhouettes.setPhysicalLength(other.m_silhouettes.length());
        for (const wrSilhouette *silhouette : other.m_silhouettes)
            if (silhouette)
                m_silhouettes.push_back(new wrSilhouette(*silhouette));
        m_unchanged = other.m_unchanged;
        m_viewportIdsPending = other.m_viewportIdsPending;
    }
    return *this;
}

wrSilhouetteCache::~wrSilhouetteCache()
{
    deleteAll();
}

void wrSilhouetteCache::deleteAll()
{
    for (wrSilhouette *silhouette : m_silhouettes)
        delete silhouette;
    // Deleting leaves dangling pointers in the list, so its length is set to zero at once.
    m_silhouettes.setLogicalLength(0);
}

// Replaces the content with what the filer holds. The old silhouettes go first, even if the filer
// turns out to be null.
Tavo::ErrorStatus wrSilhouetteCache::dwgIn(KtDbDwgFiler *filer)
{
    deleteAll();
    if (!filer)
        return Tavo::eInvalidInput;
    int count = 0;
    Tavo::ErrorStatus status = filer->readInt32(&count);
    if (status != Tavo::eOk)
        return status;
    // The count comes from the file and is checked before the loop. One silhouette takes at least
    // six values, so a count too large for the filer is refused before anything is allocated.
    if (!pvModelerWireCountFits(filer, count, kSilhouetteFiledValues))
        return Tavo::eDwgObjectImproperlyRead;
    for (int i = 0; i < count; ++i) {
        // Held by a unique_ptr until it is read completely, so a failed read frees it; release()
        // then passes ownership to the list.
        auto silhouette = std::make_unique<wrSilhouette>();
        status = silhouette->dwgIn(filer);
        if (status != Tavo::eOk) {
            // One bad record drops those already read too, leaving the cache empty rather than
            // half filled.
            deleteAll();
            return status;
        }
        m_silhouettes.push_back(silhouette.release());
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus wrSilhouetteCache::dwgOut(KtDbDwgFiler *filer, TavoSpaEntityList &table) const
{
    if (!filer)
        return Tavo::eInvalidInput;
    Tavo::ErrorStatus status = filer->writeInt32(m_silhouettes.length());
    for (const wrSilhouette *silhouette : m_silhouettes) {
        if (status != Tavo::eOk)
            break;
        // The length written above includes null entries, so each of them is filed as a default
        // silhouette. Skipping one would make dwgIn read more records than there are.
        status =
                silhouette ? silhouette->dwgOut(filer, table) : wrSilhouette().dwgOut(filer, table);
    }
    return status;
}

wrSilhouette *wrSilhouetteCache::find(const KtDbObjectId &viewportId) const
{
    // A silhouette not yet tied to a viewport may hold a null id, so a null argument must not
    // match it.
    if (viewportId.isNull())
        return nullptr;
    for (wrSilhouette *silhouette : m_silhouettes)
        if (silhouette && silhouette->viewportId() == viewportId)
            return silhouette;
    return nullptr;
}

// Returns the first silhouette with this number; the cache keeps ownership of the result.
wrSilhouette *wrSilhouetteCache::find(std::uint32_t viewportNumber) const
{
    for (wrSilhouette *silhouette : m_silhouettes)
        if (silhouette && silhouette->viewportNumber() == viewportNumber)
            return silhouette;
    return nullptr;
}

// Lists the viewports of the current space in a fixed order, and the position in the list serves
// as viewport number. False means the space could not be determined; true may still come with an
// empty list.
bool wrSilhouetteCache::currentSpaceViewports(KtDbDatabase *db, KtArray<KtDbObjectId> &viewports)
{
    viewports.setLogicalLength(0);
    if (!db)
        return false;
    KtDbBlockTable *blocks = nullptr;
    if (db->getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk || !blocks)
        return false;
    // With tilemode on the current space is model space, with its viewports in the viewport table;
    // otherwise the active ones come from the paper space layout.
    const bool modelSpace = db->tilemode();
    const KtDbObjectId spaceId = modelSpace ? blocks->modelSpaceId() : blocks->paperSpaceId();
    (void)blocks->close();
    if (spaceId.isNull())
        return false;
    if (modelSpace) {
        KtDbViewportTable *table = nullptr;
        if (db->getViewportTable(table, KtDb::kForRead) != Tavo::eOk || !table)
            return true;
        // newIterator allocates the iterator for the caller, so it is deleted here before the
        // table is closed.
        KtDbViewportTableIterator *iterator = nullptr;
        if (table->newIterator(iterator) == Tavo::eOk && iterator) {
            for (; !iterator->done(); iterator->step()) {
                KtDbObjectId id;
                if (iterator->getRecordId(id) == Tavo::eOk)
                    viewports.append(id);
            }
            delete iterator;
        }
        (void)table->close();
        return true;
    }
    KtDbObjectPointer<KtDbBlockTableRecord> space(spaceId, KtDb::kForRead);
    if (space.openStatus() != Tavo::eOk)
        return true;
    KtDbObjectPointer<KtDbLayout> layout(space->getLayoutId(), KtDb::kForRead);
    if (layout.openStatus() != Tavo::eOk)
        return true;
    const KtArray<KtDbObjectId> all = layout->getViewportArray();
    for (const KtDbObjectId &id : all) {
        KtDbObjectPointer<KtDbViewport> viewport(id, KtDb::kForRead);
        // Viewports that are off are left out and the later ones move up: with A on, B off and C
        // on, A is number 0 and C is number 1.
        if (viewport.openStatus() == Tavo::eOk && viewport->isOn())
            viewports.append(id);
    }
    return true;
}

// Turns the filed viewport numbers into object ids by using each number as an index into the
// current list. The pending flag makes this happen once.
void wrSilhouetteCache::setupViewPortsObjectId(KtDbDatabase *db)
{
    if (!m_viewportIdsPending)
        return;
    KtArray<KtDbObjectId> viewports;
    if (!currentSpaceViewports(db, viewports))
        return;
    // Cleared only after the list was obtained, so a failed attempt is made again on the next
    // call.
    m_viewportIdsPending = false;
    for (wrSilhouette *silhouette : m_silhouettes) {
        if (!silhouette)
            continue;
        const std::uint32_t number = silhouette->viewportNumber();
        // A number beyond the list belongs to no present viewport, and that silhouette keeps the
        // id it had.
        if (number < static_cast<std::uint32_t>(viewports.length()))
            silhouette->setViewportId(viewports[static_cast<int>(number)]);
    }
}

// Resets the viewport numbers; the object ids stay, and prepareCacheForSave depends on them to
// assign new numbers.
void wrSilhouetteCache::clearViewportIDs()
{
    for (wrSilhouette *silhouette : m_silhouettes)
        if (silhouette)
            silhouette->setViewportNumber(kNoViewport);
}

// Deletes silhouettes without a viewport number, along with null entries, and keeps the others in
// order. Pointers to a deleted silhouette held elsewhere become invalid.
void wrSilhouetteCache::clearUnusedCacheItems()
{
    PvVector<wrSilhouette *> kept;
    kept.setPhysicalLength(m_silhouettes.length());
    for (wrSilhouette *silhouette : m_silhouettes) {
        if (silhouette && silhouette->viewportNumber() != kNoViewport)
            kept.push_back(silhouette);
        else
            delete silhouette;
    }
    // Only pointers move here: each silhouette is either in the kept list or already deleted.
    m_silhouettes = kept;
}

// Renumbers the silhouettes by the current viewport order and drops those without a viewport. With
// ids A and B numbered 0 and 1 and only B left in the space, B becomes 0 and A is deleted.
void wrSilhouetteCache::prepareCacheForSave(KtDbDatabase *db)
{
    if (m_unchanged)
        return;
    // Has to run before the numbers are cleared, because ids still pending are worked out from the
    // old numbers.
    setupViewPortsObjectId(db);
    clearViewportIDs();
    KtArray<KtDbObjectId> viewports;
    (void)currentSpaceViewports(db, viewports);
    // Numbers follow the same list order that setupViewPortsObjectId uses to turn them back into
    // ids.
    for (int i = 0; i < viewports.length(); ++i)
        if (wrSilhouette *silhouette = find(viewports[i]))
            silhouette->setViewportNumber(static_cast<std::uint32_t>(i));
    clearUnusedCacheItems();
}

// Empties the cache and sets both flags: prepareCacheForSave will return at once while m_unchanged
// holds, and the ids count as pending again.
void wrSilhouetteCache::invalidateCache()
{
    m_unchanged = true;
    m_viewportIdsPending = true;
    deleteAll();
}

// Each silhouette decides for itself whether its wires can follow the matrix; those that cannot
// stay in the cache without valid data.
void wrSilhouetteCache::transformBy(const KtGeMatrix3d &matrix)
{
    for (wrSilhouette *silhouette : m_silhouettes)
        if (silhouette)
            silhouette->transformBy(matrix);
}

void wrSilhouetteCache::setColor(const KtCmEntityColor &color)
{
    for (wrSilhouette *silhouette : m_silhouettes)
        if (silhouette)
            silhouette->setColor(color);
}

int wrSilhouetteCache::numOfValidForDwgSilhouettes() const
{
    int count = 0;
    for (const wrSilhouette *silhouette : m_silhouettes)
        if (silhouette && silhouette->isValidForDwg())
            ++count;
    return count;
}

void wrSilhouetteCache::setEdgeEntDataFromMap(TavoSpaEntityList &table)
{
    for (wrSilhouette *silhouette : m_silhouettes)
        if (silhouette)
            silhouette->setEdgeEntDataFromMap(table);
}

// Takes ownership of the silhouette, which deleteAll or removeAt will later delete. It does not
// look for another entry of the same viewport.
void wrSilhouetteCache::append(wrSilhouette *silhouette)
{
    if (silhouette)
        m_silhouettes.push_back(silhouette);
}

void wrSilhouetteCache::removeAt(int index)
{
    if (index < 0 || index >= m_silhouettes.length())
        return;
    // Deleted while the list still holds the pointer; after removeAt the index would name the next
    // entry.
    delete m_silhouettes[index];
    m_silhouettes.removeAt(index);
}

// Changes only the order and deletes nothing: moving index 0 of A, B, C gives B, C, A. Later
// entries move down by one, so indices taken before the call no longer fit.
void wrSilhouetteCache::moveToEnd(int index)
{
    if (index < 0 || index >= m_silhouettes.length())
        return;
    wrSilhouette *silhouette = m_silhouettes[index];
    m_silhouettes.removeAt(index);
    m_silhouettes.push_back(silhouette);
}
