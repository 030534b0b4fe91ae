// The command watcher of dimension associativity, the undo watcher, the helpers the association
// reaches the host and the geometry through, and the audit of an association.

#include "KtDbDimAssocUtil.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbArc.h"
#include "KtDbAuditInfo.h"
#include "KtDbCircle.h"
#include "KtDbCurve.h"
#include "KtDbDatabase.h"
#include "KtDbDimAssoc.h"
#include "KtDbDimAssocImp.h"
#include "KtDbDimension.h"
#include "KtDbFilesUtil.h"
#include "KtDbFullSubentPath.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayoutManager.h"
#include "KtDbLeader.h"
#include "KtDbMLeader.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPointRef.h"
#include "KtDbPolyline.h"
#include "KtDbViewport.h"
#include "KtGeTol.h"
#include "KtRxModuleGlobal.h"
#include "PvKernel32.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

// Gathers the associations queued while a command runs and updates them when it ends, and supplies
// the lookups and the audit around them. Static helpers put ids into the reactor's queue and set
// one update mode for the whole queue; serving the queue empties it and resets the mode. Other
// helpers resolve a point reference or an id to an object, read what they need and close it again,
// while a separate watcher owns its point references. The audit reports an association whose
// dimension cannot be opened or is of the wrong kind, and erases it when fixing is on.
KTRX_DEFINE_CLASS(KtDimAssocReactor, KtEditorReactor, L"KtDimAssocReactor", L"AcEditorReactor", 0,
                  0, 0, nullptr, nullptr, nullptr)

namespace {

// The commands that replay or copy what was done: their changes are not the user's edits of
// geometry, so the associations they touched are not updated.
bool dimAssocUtilSkipsCommand(const wchar_t *name)
{
    // Only the incoming name is turned to upper case, so a new entry has to be written in upper
    // case to match at all.
    static const wchar_t *const kSkipped[] = {L"UNDO",  L"_U",       L"REDO",
                                              L"MREDO", L"COPYCLIP", L"PASTECLIP"};
    for (const wchar_t *skipped : kSkipped) {
        const wchar_t *a = name;
        const wchar_t *b = skipped;
        while (*a && *b && std::towupper(static_cast<wint_t>(*a)) == static_cast<wint_t>(*b)) {
            ++a;
            ++b;
        }
        // Both strings must end together: "undo" matches UNDO, while "UND" and "UNDOX" do not.
        if (*a == L'\0' && *b == L'\0')
            return true;
    }
    return false;
}

// The editor's registration of an application name in its working database, when the program
// provides it.
typedef int (*DimAssocUtilRegAppProc)(const wchar_t *);

DimAssocUtilRegAppProc dimAssocUtilHostRegApp()
{
    // A null module name stands for the executable of the running process. If it does not export
    // the function the result is null, which callers must test before the call.
    return reinterpret_cast<DimAssocUtilRegAppProc>(
            GetProcAddress(GetModuleHandle(nullptr), "ktdbRegApp"));
}

// Registers appName where the object's extended data has to find it: in the object's own
// database. The host's working database is reached through the host's own registration, which
// a side database must not depend on; an object in no database stores its data by name, and the
// host registers the name for the drawing it will most likely join.
void dimAssocUtilRegisterApp(KtDbObject *object, const wchar_t *appName)
{
    KtDbDatabase *db = object->database();
    const KtDbDatabase *working = s_pServices ? s_pServices->workingDatabase() : nullptr;
    // An object in the working database is registered through the host and then in its own table
    // as well. An object in another database skips the host, and one in no database can only use
    // the host.
    if (db == nullptr || db == working) {
        if (DimAssocUtilRegAppProc regApp = dimAssocUtilHostRegApp()) {
            (void)regApp(appName);
            if (db == nullptr)
                return;
        } else if (db == nullptr) {
            // With neither a host nor a database there is no table to register in.
            return;
        }
    }
    // Without the host, or when the host's table did not take it: the object's database.
    (void)addRecToRegAppTable(appName, db);
}

bool dimAssocUtilIs2dOr3dPolyline(const KtDbObject *object)
{
    return KtDb2dPolyline::cast(object) != nullptr || KtDb3dPolyline::cast(object) != nullptr;
}

} // namespace

// ---- KtDimAssocReactor ----------------------------------------------------------------------

KtDimAssocReactor::KtDimAssocReactor()
{
    m_queued.setGrowLength(8);
}

KtDimAssocReactor::~KtDimAssocReactor() = default;

// Keeps each id once, in order of arrival. Served ids remain in the array until the pass ends, so
// an association queued again during the pass is not served twice, and associations that touch
// each other cannot keep the loop running forever.
void KtDimAssocReactor::queue(const KtDbObjectId &id)
{
    if (!m_queued.contains(id))
        m_queued.append(id);
}

void KtDimAssocReactor::commandEnded(const wchar_t *cmdName)
{
    // While disabled, the queue is neither served nor emptied; its ids wait for a command that
    // ends after the reactor is enabled again.
    if (!m_enabled)
        return;
    if (cmdName == nullptr || dimAssocUtilSkipsCommand(cmdName)) {
        m_queued.setLogicalLength(0);
        return;
    }
    // An update may queue further associations (a dimension moved by one is watched by
    // another): the length is read afresh so that they are served in this pass too.
    for (int i = 0; i < m_queued.length(); ++i) {
        // Held by value, because an update may append to the queue and the array may then move its
        // elements.
        const KtDbObjectId id = m_queued[i];
        KtDbDimAssoc *assoc = nullptr;
        // An id that cannot be opened for write is passed over and is lost when the queue is
        // emptied below.
        if (ktdbOpenObjectAs(id, assoc, KtDb::kForWrite) != Tavo::eOk)
            continue;
        (void)assoc->updateDimension(m_update, false);
        (void)assoc->close();
    }
    // Emptied only after the loop, as the duplicate test in queue relies on the served ids still
    // being there.
    m_queued.setLogicalLength(0);
    m_update = false;
}

KtEditorReactor *createDimAssocReactor()
{
    return new KtDimAssocReactor;
}

// ---- KtDbDimOopsWatcher ---------------------------------------------------------------------

KtDbDimOopsWatcher::KtDbDimOopsWatcher(KtDbObjectId assocId) : m_assocId(assocId) {}

// The watcher owns whatever its slots hold, whether cloned by addPointRef or handed over to
// setPointRef, and deletes it here.
KtDbDimOopsWatcher::~KtDbDimOopsWatcher()
{
    for (KtDbPointRef *&ref : m_refs.refs) {
        delete ref;
        ref = nullptr;
    }
    m_refs.count = 0;
}

// Stores a clone, so the caller keeps its own reference. The valid slots are 0 to 3.
Tavo::ErrorStatus KtDbDimOopsWatcher::addPointRef(const KtDbPointRef *ref, int index)
{
    if (ref == nullptr || index < 0 || index >= 4)
        return Tavo::eInvalidInput;
    KtRxObject *copy = ref->clone();
    auto *copied = KtDbPointRef::cast(copy);
    // The old entry is deleted only after this check, so a failed clone leaves the slot as it was.
    if (copied == nullptr) {
        delete copy;
        return Tavo::eInvalidInput;
    }
    delete m_refs.refs[index];
    m_refs.refs[index] = copied;
    return Tavo::eOk;
}

// Takes over the pointer itself, without a clone: after eOk the caller must not delete it, after
// eInvalidInput it still belongs to the caller.
Tavo::ErrorStatus KtDbDimOopsWatcher::setPointRef(KtDbPointRef *ref, int index)
{
    if (ref == nullptr || index < 0 || index >= 4)
        return Tavo::eInvalidInput;
    // Setting the pointer that the slot already holds must not delete it, or the slot would be
    // left with a dangling pointer.
    if (m_refs.refs[index] != ref)
        delete m_refs.refs[index];
    m_refs.refs[index] = ref;
    return Tavo::eOk;
}

// ---- The command watcher --------------------------------------------------------------------

KtDimAssocReactor *KtDbDimAssocUtil::getCurDimAssocReactor()
{
    // Each link may be absent, so callers have to expect null, as they also get when the current
    // reactor is of another class.
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (internal == nullptr)
        return nullptr;
    return KtDimAssocReactor::cast(internal->getCurDimAssocReactor());
}

void KtDbDimAssocUtil::enableCurDimAssocReactor(bool enable)
{
    KtDimAssocReactor *reactor = getCurDimAssocReactor();
    if (reactor != nullptr && reactor->isEnabled() != enable)
        reactor->setEnabled(enable);
}

bool KtDbDimAssocUtil::hasEnableCurDimAssocReactor()
{
    const KtDimAssocReactor *reactor = getCurDimAssocReactor();
    // The answer is false both for a disabled reactor and when there is none.
    return reactor != nullptr && reactor->isEnabled();
}

void KtDbDimAssocUtil::doSetDimAssocId(KtDimAssocReactor *reactor, const KtDbObjectId &assocId)
{
    // A null id leaves the update mode as it is, too.
    if (reactor == nullptr || assocId.isNull())
        return;
    // The mode belongs to the reactor and not to the id: it holds for everything queued, and the
    // last call before the queue is served decides.
    reactor->setUpdateMode(true);
    reactor->queue(assocId);
}

void KtDbDimAssocUtil::doSetDimAssocReactorModified(KtDimAssocReactor *reactor)
{
    if (reactor != nullptr)
        reactor->setUpdateMode(false);
}

Tavo::ErrorStatus KtDbDimAssocUtil::doStartViewWatcher()
{
    return Tavo::eNullPtr;
}

void KtDbDimAssocUtil::doAddReactor(KtDimAssocReactor *) {}

void KtDbDimAssocUtil::doSetTransSpatial(KtDimAssocReactor *, bool) {}

void KtDbDimAssocUtil::doDeleteDimCmdWatcher(KtDimAssocReactor *) {}

void KtDbDimAssocUtil::doAddModifiedPointRefId(KtDimAssocReactor *, const KtDbObjectId &) {}

void KtDbDimAssocUtil::doSetDimAssocGeoReactorModified(KtDimAssocReactor *) {}

// ---- Extended data --------------------------------------------------------------------------

bool KtDbDimAssocUtil::hasPrivateDimStyleXData(const KtDbDimension *dim, short groupCode)
{
    if (dim == nullptr)
        return false;
    resbuf *data = dim->xData(L"ACAD");
    // A second pointer does the walking, since data must keep the head of the list for the release
    // at the end.
    const resbuf *rb = data;
    while (rb != nullptr
           && !(rb->restype == 1002 && rb->resval.rstring != nullptr
                && std::wcscmp(rb->resval.rstring, L"{") == 0))
        rb = rb->rbnext;
    bool found = false;
    if (rb != nullptr) {
        // Inside the brace the list runs in pairs of a 1070 group code and its value. The closing
        // brace has type 1002 and ends the loop.
        for (rb = rb->rbnext; rb != nullptr && rb->restype == 1070; rb = rb->rbnext) {
            if (rb->resval.rint == groupCode) {
                found = true;
                break;
            }
            // Skipping the value keeps it from being read as a code: in the pairs 77, 40 and 41,
            // 2.5 a search for 40 finds nothing, although the first value is 40.
            rb = rb->rbnext; // the value of the pair
            if (rb == nullptr)
                break;
        }
    }
    (void)ktutRelRb(data);
    return found;
}

void KtDbDimAssocUtil::modifyXDataValueOfObject(KtDbObject *object, const wchar_t *appName,
                                                const resbuf &value)
{
    if (object == nullptr || appName == nullptr || *appName == L'\0')
        return;
    // Registration comes first, because extended data is stored under a registered application
    // name.
    dimAssocUtilRegisterApp(object, appName);
    resbuf *data = object->xData(appName);
    resbuf *last = data;
    while (last != nullptr && last->rbnext != nullptr)
        last = last->rbnext;
    // Only the last value is replaced, and only if its type agrees; earlier values stay. The head
    // holds the application name and is never overwritten. With 3 (1070) and 2.0 (1040) stored, a
    // new 1040 value of 5.0 changes just the 2.0.
    if (last != nullptr && last != data && last->restype == value.restype) {
        (void)ktutCopyResBuf(value, *last);
        (void)object->setXData(data);
        (void)ktutRelRb(data);
        return;
    }
    (void)ktutRelRb(data);
    // An empty list or another type at its end leads to a new list of the name and one value. The
    // 1071 entry is a placeholder that the value is copied over, and the final 0 ends the
    // arguments.
    resbuf *chain = ktutBuildList(1001, appName, 1071, 0L, 0);
    if (chain == nullptr)
        return;
    (void)ktutCopyResBuf(value, *chain->rbnext);
    (void)object->setXData(chain);
    (void)ktutRelRb(chain);
}

double KtDbDimAssocUtil::getNewDimLFacFromVpHeight(const KtDbDimAssocImp *assoc, bool &noReference)
{
    noReference = false;
    const KtDbOsnapPointRef *ref = nullptr;
    // Stops at the first slot that holds an object snap reference. A null association never enters
    // the loop and is reported as having no reference.
    for (int i = 0; assoc != nullptr && i < KtDbDimAssocImp::kSlotCount && ref == nullptr; ++i)
        ref = KtDbOsnapPointRef::cast(assoc->pointRef(i));
    if (ref == nullptr) {
        noReference = true;
        return 1.0;
    }
    KtDbFullSubentPath path;
    (void)ref->getIdPath(path);
    // The result 1.0 is also given here and on the failures below; noReference is true only when
    // no object snap reference was found.
    if (path.objectIds().isEmpty() || !assoc->isTransSpatial())
        return 1.0;
    KtDbObjectId viewportId = path.objectIds().first();
    // A non-rectangular viewport is reached through its clipping entity.
    if (KtDbLayoutManager *layouts = s_pServices ? s_pServices->layoutManager() : nullptr) {
        // The first id of the path may be that of the clipping entity, which could not be opened
        // as a viewport; the layout manager gives the viewport it clips.
        const KtDbObjectId clipped = layouts->getNonRectVPIdFromClipId(viewportId);
        if (clipped.isValid())
            viewportId = clipped;
    }
    KtDbViewport *viewport = nullptr;
    if (ktdbOpenObjectAs(viewportId, viewport, KtDb::kForRead) != Tavo::eOk)
        return 1.0;
    const double height = viewport->height();
    // The factor is negative: a viewport 5 high that shows a view 50 high gives -10. A height of
    // almost zero gives 1.0 and avoids the division.
    const double factor = std::fabs(height) > 1e-10 ? -(viewport->viewHeight() / height) : 1.0;
    (void)viewport->close();
    return factor;
}

// ---- Geometry -------------------------------------------------------------------------------

bool KtDbDimAssocUtil::getAssocObjectRadius(const KtDbPointRef *ref, double &radius)
{
    if (ref == nullptr)
        return false;
    KtArray<KtDbFullSubentPath> paths;
    (void)ref->getEntities(paths, true);
    // The emptiness of the list decides, not the status of the call. On every false return radius
    // keeps the caller's value.
    if (paths.isEmpty())
        return false;
    bool isCopy = false;
    bool reversed = false;
    KtDbEntity *entity = KtDbPointRef::subentPtr(paths.first(), isCopy, reversed);
    if (entity == nullptr)
        return false;
    bool found = false;
    // Exactly these classes: a class derived from them may not keep a true radius.
    if (entity->isA() == KtDbArc::desc()) {
        radius = static_cast<KtDbArc *>(entity)->radius();
        found = true;
    } else if (entity->isA() == KtDbCircle::desc()) {
        radius = static_cast<KtDbCircle *>(entity)->radius();
        found = true;
    }
    // The radius has been read by now, so the entity can go: a copy is deleted, an opened one
    // closed.
    if (isCopy)
        delete entity;
    else
        (void)entity->close();
    return found;
}

int KtDbDimAssocUtil::getAssocObjectsCount(const KtDbPointRef *ref, int *erasedCount)
{
    if (erasedCount != nullptr)
        *erasedCount = 0;
    if (ref == nullptr)
        return 0;
    KtArray<KtDbFullSubentPath> paths;
    (void)ref->getEntities(paths, true);
    int count = 0;
    for (int i = 0; i < paths.length(); ++i) {
        const KtDbObjectIdArray &ids = paths[i].objectIds();
        // Counts ids and not paths: one path of two ids and another of one give 3. An id found in
        // two paths counts twice, and erased ids are part of the total.
        count += ids.length();
        if (erasedCount != nullptr)
            for (int j = 0; j < ids.length(); ++j)
                if (ids[j].isErased())
                    ++*erasedCount;
    }
    return count;
}

bool KtDbDimAssocUtil::isPolylineEnt(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, true) != Tavo::eOk)
        return false;
    // Covers lightweight, 2d and 3d polylines, while the two checks that follow accept the
    // lightweight class only.
    const bool polyline =
            KtDbPolyline::cast(object) != nullptr || dimAssocUtilIs2dOr3dPolyline(object);
    (void)object->close();
    return polyline;
}

bool KtDbDimAssocUtil::isLWPolylineEnt(const KtDbObjectId &id)
{
    KtDbPolyline *polyline = nullptr;
    // The typed open is the test itself: it fails for an object of another class.
    if (ktdbOpenObjectAs(id, polyline, KtDb::kForRead, true) != Tavo::eOk)
        return false;
    (void)polyline->close();
    return true;
}

bool KtDbDimAssocUtil::isLWPolylineEntEx(const KtDbObjectId &id, int &vertexCount)
{
    KtDbPolyline *polyline = nullptr;
    if (ktdbOpenObjectAs(id, polyline, KtDb::kForRead) != Tavo::eOk)
        return false;
    // Written on success only; on false the caller's count is unchanged.
    vertexCount = static_cast<int>(polyline->numVerts());
    (void)polyline->close();
    return true;
}

bool KtDbDimAssocUtil::getPolylineByVertex(const KtDbObjectId &vertexId, KtDbObjectId &polylineId)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, vertexId, KtDb::kForRead, true) != Tavo::eOk)
        return false;
    const bool vertex =
            KtDb2dVertex::cast(object) != nullptr || KtDb3dPolylineVertex::cast(object) != nullptr;
    // A vertex is owned by its polyline, so the owner's id is the answer. For anything else
    // polylineId is not touched.
    if (vertex)
        polylineId = object->ownerId();
    (void)object->close();
    return vertex;
}

bool KtDbDimAssocUtil::isPointOnCurveEnt(const KtGePoint3d &point, const KtDbObjectId &curveId)
{
    KtDbCurve *curve = nullptr;
    if (ktdbOpenObjectAs(curveId, curve, KtDb::kForRead) != Tavo::eOk)
        return false;
    double param = 0.0;
    // Only the success of the call matters; the parameter is thrown away.
    const bool on = curve->getParamAtPoint(point, param) == Tavo::eOk;
    (void)curve->close();
    return on;
}

bool KtDbDimAssocUtil::getPolylineEndVertex(const KtGePoint3d &point,
                                            const KtArray<KtDbObjectId> &oldIds,
                                            const KtArray<KtDbObjectId> &newIds,
                                            KtGePoint3d &result)
{
    if (newIds.isEmpty() || oldIds.isEmpty())
        return false;
    KtDbObjectId newPolyline;
    for (int i = 0; i < newIds.length(); ++i) {
        KtDbObjectId owner;
        // All new ids must be vertices of one polyline. The first sets the owner and the others
        // are compared with it.
        if (!getPolylineByVertex(newIds[i], owner) || (i > 0 && owner != newPolyline))
            return false;
        newPolyline = owner;
    }
    KtDbObjectId oldPolyline;
    // Of the old ids only the last is looked up; the others are not checked.
    if (!getPolylineByVertex(oldIds.last(), oldPolyline))
        return false;

    KtGeTol tol;
    tol.setPointTol(1e-6);
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, oldPolyline, KtDb::kForRead, true) != Tavo::eOk)
        return false;
    const KtDbCurve *oldCurve = KtDbCurve::cast(object);
    if (!dimAssocUtilIs2dOr3dPolyline(object) || oldCurve == nullptr) {
        (void)object->close();
        return false;
    }
    KtGePoint3d end;
    bool atStart = false;
    // The start is tried first, so on a closed polyline whose ends coincide the point maps to the
    // start of the new one.
    if (oldCurve->getStartPoint(end) == Tavo::eOk && end.isEqualTo(point, tol)) {
        atStart = true;
    } else if (oldCurve->getEndPoint(end) != Tavo::eOk || !end.isEqualTo(point, tol)) {
        (void)object->close();
        return false;
    }
    (void)object->close();

    if (ktdbOpenKtDbObject(object, newPolyline, KtDb::kForRead, true) != Tavo::eOk)
        return false;
    if (!dimAssocUtilIs2dOr3dPolyline(object)) {
        (void)object->close();
        return true;
    }
    if (const KtDbCurve *newCurve = KtDbCurve::cast(object)) {
        KtGePoint3d mapped;
        // The point maps by role and not by position: if it was the old end at (10, 0), the result
        // is the new polyline's end, wherever that lies.
        const Tavo::ErrorStatus es =
                atStart ? newCurve->getStartPoint(mapped) : newCurve->getEndPoint(mapped);
        // On failure result keeps the caller's value, and the method still returns true.
        if (es == Tavo::eOk)
            result = mapped;
    }
    (void)object->close();
    return true;
}

// ---- The audit ------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDimAssocImp::audit(KtDbAuditInfo *auditInfo)
{
    // The base class is audited first. After an unrecoverable error, or without an audit object to
    // report to, nothing more is tried.
    const Tavo::ErrorStatus base = KtDbImpObject::audit(auditInfo);
    if (base == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return base;
    KtDbObject *served = nullptr;
    bool wrongKind = false;
    if (ktdbOpenKtDbObject(served, dimObjId(), KtDb::kForRead, false) == Tavo::eOk) {
        // An association read from a file may name any object: only a dimension, a classic
        // leader or a multileader (which serves its association itself) can be served.
        wrongKind = KtDbDimension::cast(served) == nullptr && KtDbLeader::cast(served) == nullptr
                    && KtDbMLeader::cast(served) == nullptr;
        (void)served->close();
        // Reaching the code below means either that the object could not be opened, with wrongKind
        // still false, or that it opened and is of the wrong kind. The message tells the two
        // apart.
        if (!wrongKind)
            return base;
    }
    auditInfo->errorsFound(1);
    const KtString value =
            ktdbFormatErrMessage(L"Dimension Id %ls", ktdbGetObjectHNameI(dimObjId()).kwszPtr());
    const KtString validation = ktdbFormatErrMessage(wrongKind ? L"Not a dimension" : L"Invalid");
    const KtString fixed = ktdbFormatErrMessage(L"Removed");
    auditInfo->printError(facade(), value.kwszPtr(), validation.kwszPtr(), fixed.kwszPtr());
    // Without permission to fix, the error is reported and counted, and the association stays.
    if (!auditInfo->fixErrors())
        return Tavo::eLeftErrorsUnfixed;

    KtDbObject *self = facade();
    bool erased = false;
    // Erasing needs write access. An association open for read is upgraded for the erase and then
    // taken back to the mode in which the audit received it.
    if (self->isWriteEnabled()) {
        erased = self->erase(true) == Tavo::eOk;
    } else if (self->upgradeOpen() == Tavo::eOk) {
        erased = self->erase(true) == Tavo::eOk;
        (void)self->downgradeOpen();
    }
    // The orphan is gone and the drawing is sound again: the audit goes on with the next object.
    if (!erased)
        return Tavo::eLeftErrorsUnfixed;
    // Counted only after a successful erase, so the number of fixed errors matches what was really
    // removed.
    auditInfo->errorsFixed(1);
    return Tavo::eFixedAllErrors;
}
