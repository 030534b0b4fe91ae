// The viewport's links to its database: orthographic views and UCS, the layout it belongs to,
// its clip entity, sun, annotation scale, undo of the status word and closing.

#include "KtDbAnnotationScale.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbPlotSettingsImp.h"
#include "KtDbScale.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSInfo.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableHooks.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewportImp.h"
#include "KtDbViewportTableImp.h"
#include "KtDbXrecord.h"
#include "KtGeCoordinateSystem.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <cwctype>

namespace {

// The cast is unchecked, so the object must already be known to be a viewport. Both callers see to
// that first, one through KtDbViewport::cast and the other through the class test in
// ViewportPeekedObject.
KtDbViewportImp *viewportLinksImp(KtDbObject *object)
{
    return static_cast<KtDbViewportImp *>(KtDbSystemInternals::getImpObject(object));
}

/// An object opened for read that the caller closes; when it is already open elsewhere for
/// write, for notification or by too many readers, the object in memory is taken as it is
/// (peeked) and not closed.
class ViewportPeekedObject
{
public:
    // Leaves the object null when the id is null, the open fails for another reason, or the class
    // does not match. Because the class is tested here, users may static_cast the result of get()
    // to the class they asked for, but they must test it for null first.
    ViewportPeekedObject(KtDbObjectId id, const KtRxClass *cls)
    {
        if (id.isNull())
            return;
        KtDbObject *object = nullptr;
        const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForRead);
        if (es == Tavo::eOk && object) {
            if (object->isA()->isDerivedFrom(cls)) {
                m_object = object;
                m_opened = true;
            } else {
                (void)object->close();
            }
        } else if (es == Tavo::eWasOpenForWrite || es == Tavo::eWasOpenForNotify
                   || es == Tavo::eAtMaxReaders) {
            // The object cannot be opened now but is in memory, so it is reached through the id's
            // stub. m_opened stays false on this path, because the open that is in force belongs
            // to someone else and must not be closed here.
            KtDbStub *stub = id;
            KtDbObject *inMemory = stub ? stub->object() : nullptr;
            if (inMemory && inMemory->isA()->isDerivedFrom(cls))
                m_object = inMemory;
        }
    }

    ~ViewportPeekedObject()
    {
        if (m_opened)
            (void)m_object->close();
    }

    // A copy would carry the same m_opened flag and close the object a second time.
    ViewportPeekedObject(const ViewportPeekedObject &) = delete;
    ViewportPeekedObject &operator=(const ViewportPeekedObject &) = delete;

    // The pointer is good for the lifetime of this holder; once the destructor has closed the
    // object it must not be used.
    KtDbObject *get() const { return m_object; }

private:
    KtDbObject *m_object = nullptr;
    bool m_opened = false;
};

// Accepts null and objects of other classes and answers null for both, so callers can pass the
// result of a peek straight in and test once.
KtDbLayoutImp *viewportLayoutImp(KtDbObject *object)
{
    KtDbLayout *layout = object ? KtDbLayout::cast(object) : nullptr;
    return layout ? static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout))
                  : nullptr;
}

KtDbDatabase *viewportWorkingDatabase()
{
    KtDbHostApplicationServices *host = s_pServices;
    return host ? host->workingDatabase() : nullptr;
}

// The steps of the VX table that need viewport entities.
bool viewportHookRead(const KtDbObject *object, KtDbVXViewportValues &values)
{
    // A false return leaves values untouched, so the caller can tell an object that is no viewport
    // from one that is switched off.
    const KtDbViewport *viewport = object ? KtDbViewport::cast(object) : nullptr;
    if (!viewport)
        return false;
    const auto *imp = static_cast<const KtDbViewportImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbViewport *>(viewport)));
    // The status word stores the off state, hence the negation.
    values.on = !imp->statusBit(KtDbViewportImp::kOff);
    values.vxTableRecordId = imp->vxTableRecordId();
    values.centerPoint = imp->centerPoint();
    values.width = imp->width();
    values.height = imp->height();
    return true;
}

void viewportHookStoreRecord(KtDbObject *object, const KtDbObjectId &recordId)
{
    if (object && KtDbViewport::cast(object))
        (void)viewportLinksImp(object)->setVxTableRecordId(recordId);
}

struct ViewportHookInstaller
{
    ViewportHookInstaller()
    {
        // Starts from the hooks already in force and replaces two of them, so that steps installed
        // by others are kept.
        KtDbVXTableHooks hooks = KtDbVXTableHooks::current();
        hooks.readViewport = viewportHookRead;
        hooks.setVxTableRecordId = viewportHookStoreRecord;
        (void)KtDbVXTableHooks::install(&hooks);
    }
};

// Constructing this object during static initialization is what registers the hooks; nothing else
// refers to it, and removing it would leave the two viewport steps uninstalled.
const ViewportHookInstaller s_viewportHookInstaller;

// Compares without regard to case. A null name matches nothing, not even another null, while two
// empty names are equal.
bool viewportSameName(const wchar_t *a, const wchar_t *b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b) {
        if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b)))
            return false;
    }
    // The loop ends when either name runs out, so the names match if both ended together. With
    // "1:2" and "1:20" it stops at the end of the first, compares the terminator with '0' and
    // gives false.
    return *a == *b;
}

/// The scale id kept in the annotation-scale xrecord under key, null when there is none.
KtDbObjectId viewportAnnoScaleIdUnder(KtDbDatabase *db, KtDbObjectId extDict, const wchar_t *key)
{
    KtDbObjectId scaleId;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, extDict, KtDb::kForRead) != Tavo::eOk || !object)
        return scaleId;
    // The entry id is copied out of the dictionary before the dictionary is closed, so only one of
    // the two objects is open at a time.
    KtDbObjectId entryId;
    KtDbDictionary *dict = KtDbDictionary::cast(object);
    const bool found = dict && dict->getAt(key, entryId) == Tavo::eOk;
    (void)object->close();
    if (!found)
        return scaleId;
    KtDbObject *entry = nullptr;
    if (ktdbOpenKtDbObject(entry, entryId, KtDb::kForRead) != Tavo::eOk || !entry)
        return scaleId;
    if (KtDbXrecord *xrecord = KtDbXrecord::cast(entry)) {
        resbuf *chain = nullptr;
        if (xrecord->rbChain(&chain, db) == Tavo::eOk) {
            for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
                // The first 340 group holds the reference to the scale; setAnnotationScale writes
                // it after a 90 group, which is passed over here. If no 340 group is found, the id
                // stays null.
                if (rb->restype == 340) {
                    (void)ktdbGetObjectId(scaleId, rb->resval.rlname);
                    break;
                }
            }
        }
        (void)ktutRelRb(chain);
    }
    (void)entry->close();
    return scaleId;
}

} // namespace

// Orthographic views and UCS.

Tavo::ErrorStatus KtDbViewportImp::setViewDirection(KtDb::OrthographicView view)
{
    // A viewport that is not yet in a database takes its base UCS from the working database
    // instead.
    KtDbDatabase *db = database();
    if (!db)
        db = viewportWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    // With paper space current the views are those of its own base UCS.
    const bool paper = !db->tilemode();
    KtDbUCSInfo base;
    base.worldToMe();
    // Sets up the base as the top view of the current base UCS, so that the requested view is
    // worked out relative to that UCS and not to the world.
    Tavo::ErrorStatus es = base.applyUcsOrthoViewType(
            KtDb::kTopView, paper ? db->pucsBase() : db->ucsBase(), db, paper);
    if (es != Tavo::eOk)
        return es;
    KtGeCoordinateSystem system;
    es = base.getRelativeOrthoCS(view, system);
    if (es != Tavo::eOk)
        return es;
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    system.get(origin, xAxis, yAxis);
    // Write access is asserted after the last step that can fail, so an error return leaves the
    // viewport unmodified.
    assertWriteWith(0);
    m_orthographicType = view;
    // The view direction is the Z axis of the resulting system. For axes (1,0,0) and (0,1,0) it is
    // (0,0,1), looking straight down on that plane. The change bits are raised just when the
    // direction really differs, though the orthographic type is stored either way.
    const KtGeVector3d direction = xAxis.crossProduct(yAxis);
    if (!direction.isEqualTo(m_viewDirection)) {
        m_viewDirection = direction;
        m_changeBits |= kViewChanged | kDirectionChanged;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewportImp::setUcs(KtDb::OrthographicView view)
{
    if (objectId().isNull())
        return Tavo::eNullPtr;
    KtDbDatabase *db = database();
    // The overall viewport shows paper space itself and so uses the paper space base UCS; others
    // use the model space one. The same choice must be made for the axes and for the stored base
    // id, since isUcsOrthographic compares that id later.
    const bool overall = isOverallVport(KtDbViewport::cast(facade()));
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    if (overall)
        ktdbPUCSBASE(db, view, origin, xAxis, yAxis);
    else
        ktdbUCSBASE(db, view, origin, xAxis, yAxis);
    (void)setUcs(origin, xAxis, yAxis);
    m_orthographicType = view;
    m_ucsBaseId = overall ? db->pucsBase() : db->ucsBase();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewportImp::setUcs(const KtDbObjectId &ucsRecord)
{
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, ucsRecord, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbUCSTableRecord *record = KtDbUCSTableRecord::cast(object);
    if (!record) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    // The record must stay open until its origin and axes have been read. The name id is stored
    // after this succeeds, and the base id is cleared because the UCS now comes from a named
    // record.
    es = setUcs(record->origin(), record->xAxis(), record->yAxis());
    (void)object->close();
    if (es != Tavo::eOk)
        return es;
    m_ucsNameId = ucsRecord;
    m_ucsBaseId = KtDbObjectId();
    return Tavo::eOk;
}

// The view is written even when the result is false, so callers must look at the return value
// before using it. True requires both a type from 1 to 6 and a base UCS that is still the
// database's current one; changing the database's base makes the answer false.
bool KtDbViewportImp::isUcsOrthographic(KtDb::OrthographicView &view) const
{
    assertReadEnabled();
    view = static_cast<KtDb::OrthographicView>(m_orthographicType);
    if (m_orthographicType < 1 || m_orthographicType > 6)
        return false;
    KtDbDatabase *db = database();
    if (!db)
        return false;
    // Numbers from 2 up are compared with the model space base. Number 1, and the -1 that number()
    // gives when no layout is found, are compared with the paper space base.
    const bool floating = number() >= 2;
    return m_ucsBaseId == (floating ? db->ucsBase() : db->pucsBase());
}

// Layout relations.

KtDbObjectId KtDbViewportImp::layoutId(const KtDbViewport *viewport)
{
    // Goes from the viewport to its owning block table record and from there to the layout. The
    // result is null for a null viewport, or for an owner that is not a block table record or
    // cannot be reached.
    if (!viewport)
        return KtDbObjectId();
    ViewportPeekedObject owner(viewport->ownerId(), KtDbBlockTableRecord::desc());
    const auto *block = static_cast<KtDbBlockTableRecord *>(owner.get());
    return block ? block->getLayoutId() : KtDbObjectId();
}

// The number is not stored in the viewport: the layout is asked for it on each call, and the
// layout stays held until the answer is computed. Without a layout the result is -1.
int KtDbViewportImp::number() const
{
    const KtDbViewport *viewport = KtDbViewport::cast(facade());
    ViewportPeekedObject layout(layoutId(viewport), KtDbLayout::desc());
    KtDbLayoutImp *layoutImp = viewportLayoutImp(layout.get());
    return layoutImp ? layoutImp->vpNumber(viewport) : -1;
}

bool KtDbViewportImp::isOverallVport(const KtDbViewport *viewport)
{
    ViewportPeekedObject layout(layoutId(viewport), KtDbLayout::desc());
    KtDbLayoutImp *layoutImp = viewportLayoutImp(layout.get());
    // A null viewport is handled by the first operand: it has no layout, so the test stops before
    // the viewport is dereferenced. The null id test keeps a viewport without an id from matching
    // an overall id that is also null.
    return layoutImp && !viewport->objectId().isNull()
           && layoutImp->overallVportId() == viewport->objectId();
}

int KtDbViewportImp::statusField(const KtDbViewport *viewport)
{
    return KtDbLayoutImp::vpStatusField(viewport);
}

// Gives 0 for a viewport that is off or has no database or layout, its place from 1 up among the
// viewports that are on, or -1 when it is on but falls outside the limit. With a limit of 2 and a
// stack of A on, B off, C on, D on, A gives 1, C gives 2 and D gives -1.
int KtDbLayoutImp::vpStatusField(const KtDbViewport *viewport)
{
    if (!viewport)
        return 0;
    const auto *imp = static_cast<const KtDbViewportImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbViewport *>(viewport)));
    KtDbDatabase *db = imp->database();
    if (!db || imp->statusBit(KtDbViewportImp::kOff))
        return 0;
    ViewportPeekedObject layout(KtDbViewportImp::layoutId(viewport), KtDbLayout::desc());
    KtDbLayoutImp *layoutImp = viewportLayoutImp(layout.get());
    if (!layoutImp)
        return 0;
    (void)layoutImp->validateLists();
    // The lists are validated before the stack is read, since the place is counted from the order
    // of the stack.
    const int limit = db->maxactvp();
    int place = 0;
    const KtArray<KtDbObjectId> &stack = layoutImp->viewportStack();
    for (int i = 0; i < stack.length() && place < limit; ++i) {
        const KtDbObjectId id = stack[i];
        bool on = false;
        if (id == viewport->objectId()) {
            // The viewport's own off bit was tested above, so it need not be opened again.
            on = true;
        } else {
            ViewportPeekedObject other(id, KtDbViewport::desc());
            if (!other.get())
                return 0;
            on = !viewportLinksImp(other.get())->statusBit(KtDbViewportImp::kOff);
        }
        if (!on)
            continue;
        // Viewports that are off take no place, so they do not use up the limit.
        ++place;
        if (id == viewport->objectId())
            return place;
    }
    return -1;
}

// The header names a VX table record, not a viewport, so the record is opened and its viewport
// entity id is compared with this one. If the record cannot be opened the answer is false.
bool KtDbViewportImp::isActiveViewport() const
{
    KtDbDatabase *db = database();
    if (!db)
        return false;
    const KtDbObjectId current = KtDbSystemInternals::getImpDatabase(db)->headerVar().topvpind();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, current, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    KtDbVXTableRecord *record = KtDbVXTableRecord::cast(object);
    const bool active = record && record->viewportEntityId() == objectId();
    (void)object->close();
    return active;
}

// Clip entity.

Tavo::ErrorStatus KtDbViewportImp::setNonRectClipEntityId(KtDbObjectId id)
{
    // Setting the same id again changes nothing, and records neither a graphics change nor undo.
    if (id == m_clipEntityId)
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    // The reactor link to the old clip entity has to be cut while m_clipEntityId still names it.
    if (!m_clipEntityId.isNull()) {
        KtDbObject *old = nullptr;
        if (ktdbOpenKtDbObject(old, m_clipEntityId, KtDb::kForWrite) == Tavo::eOk && old) {
            (void)old->removePersistentReactor(objectId());
            (void)old->close();
        }
        m_changeBits |= kViewChanged;
    }
    m_clipEntityId = id;
    KtDbObject *clip = nullptr;
    if (ktdbOpenKtDbObject(clip, id, KtDb::kForRead) == Tavo::eOk && clip) {
        // Opened for read first, and upgraded to write just when the reactor is missing, so that
        // an entity already linked is neither modified nor given a second link. A null id fails to
        // open, which skips this step.
        if (!clip->hasPersistentReactor(objectId()) && clip->upgradeOpen() == Tavo::eOk)
            clip->addPersistentReactor(objectId());
        (void)clip->close();
    }
    // The status word is recorded for undo before the bit changes. The bit follows the id: set for
    // an entity, cleared for null.
    recordStatusFlagModify();
    m_status = id.isNull() ? (m_status & ~kNonRectClip) : (m_status | kNonRectClip);
    return Tavo::eOk;
}

// Rendering.

Tavo::ErrorStatus KtDbViewportImp::setSun(KtDbObjectId &sunId, KtDbObject *sun)
{
    // Here a missing database is reported by throwing the status, not by returning it, so callers
    // must be ready for both. On success the database fills in sunId.
    KtDbDatabase *db = database();
    if (!db)
        throw Tavo::eNoDatabase;
    (void)assertWriteEnabled(true, true);
    return db->addKtDbObject(sunId, sun);
}

bool KtDbViewportImp::plotWireframe() const
{
    assertReadEnabled();
    // A valid shade plot id decides alone; the render mode is consulted just when there is none.
    if (m_shadePlotId.isValid())
        return KtDbPlotSettingsImp::isWireframeStyle(m_shadePlotId);
    return m_renderMode == 0 || m_renderMode == 2;
}

Tavo::ErrorStatus KtDbViewportImp::toneOperatorParameters(KtGiToneOperatorParameters &params) const
{
    assertReadEnabled();
    // The parameters are kept in an xrecord attached to the viewport and not in a field;
    // eNotApplicable tells the caller that none could be read.
    return ktdbComposeToneOperatorsInfoXRecord(facade(), params) ? Tavo::eOk : Tavo::eNotApplicable;
}

Tavo::ErrorStatus
KtDbViewportImp::setToneOperatorParameters(const KtGiToneOperatorParameters &params)
{
    (void)assertWriteEnabled(true, true);
    return ktdbDecomposeToneOperatorsInfoXRecord(facade(), params, 0.0);
}

// Annotation scale.

Tavo::ErrorStatus KtDbViewportImp::setAnnotationScale(const KtDbAnnotationScale *scale)
{
    (void)assertWriteEnabled(true, true);
    if (!scale)
        return Tavo::eNullPtr;
    // The scale is matched by name against the database's own scale list, and the id of the list
    // entry is what gets stored. A name that is not in the list gives eInvalidInput, and nothing
    // is written.
    KtString name;
    (void)scale->getName(name);
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eOk;
    const KtDbObjectId listId = db->scaleListDictionaryId();
    if (listId.isNull())
        return Tavo::eOk;
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, listId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbDictionary *list = KtDbDictionary::cast(object);
    KtDbObjectId chosen;
    if (list) {
        KtDbDictionaryIterator *it = list->newIterator();
        // The loop ends at the first match. Each entry is opened by getObject and closed before
        // the iterator moves on, and its id is taken while it is still open.
        for (; it && !it->done() && chosen.isNull(); it->next()) {
            KtDbObject *entry = nullptr;
            if (it->getObject(entry, KtDb::kForRead) != Tavo::eOk || !entry)
                continue;
            if (const KtDbScale *entryScale = KtDbScale::cast(entry)) {
                if (viewportSameName(entryScale->scaleName(), name.kwszPtr()))
                    chosen = entry->objectId();
            }
            (void)entry->close();
        }
        delete it;
    }
    (void)object->close();
    if (chosen.isNull())
        return Tavo::eInvalidInput;
    // Written under the key that annotationScale reads.
    KtDbXrecord *xrecord = createXrecord(facade(), kAnnoScaleKey);
    if (!xrecord)
        return Tavo::eOk;
    // The record is a chain of two groups: a 90 holding 1, then a 340 with the reference to the
    // list entry, which is the group that viewportAnnoScaleIdUnder looks for.
    resbuf *chain = ktutNewRb(90);
    if (chain) {
        chain->resval.rlong = 1;
        chain->rbnext = ktutNewRb(340);
        if (chain->rbnext)
            (void)ktdbGetHqsName(chain->rbnext->resval.rlname, chosen);
        (void)xrecord->setFromRbChain(*chain, db);
    }
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    return Tavo::eOk;
}

// Returns a newly allocated object on every path, which the caller must delete. When no scale can
// be found it is a default-constructed one, not null.
KtDbAnnotationScale *KtDbViewportImp::annotationScale() const
{
    auto *result = new KtDbAnnotationScale;
    KtDbDatabase *db = database();
    if (!db)
        return result;
    const KtDbObjectId extDict = extensionDictionary();
    KtDbObjectId scaleId = viewportAnnoScaleIdUnder(db, extDict, kAnnoScaleKey);
    // The older key is tried just when the current one yields no scale, so a value under the
    // current key wins if both are present.
    if (scaleId.isNull())
        scaleId = viewportAnnoScaleIdUnder(db, extDict, kOldAnnoScaleKey);
    if (scaleId.isNull())
        return result;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, scaleId, KtDb::kForRead) == Tavo::eOk && object) {
        if (const KtDbScale *scale = KtDbScale::cast(object)) {
            result->setScaleId(scaleId);
            result->setName(KtString(scale->scaleName() ? scale->scaleName() : L""));
        }
        (void)object->close();
    }
    return result;
}

// Undo of the status word.

Tavo::ErrorStatus KtDbViewportImp::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    // Undo data of other classes in the hierarchy belongs to the base; the filer is left unread
    // here so that the base can start at its beginning.
    if (classObj != KtDbViewport::desc())
        return KtDbEntityImp::applyPartialUndo(undoFiler, classObj);
    if (!undoFiler)
        return Tavo::eNullPtr;
    short code = 0;
    Tavo::ErrorStatus es = undoFiler->readInt16(&code);
    if (es != Tavo::eOk)
        return es;
    // The code says what follows. An unknown one is passed over as success with the status word
    // unchanged.
    if (code != kUndoStatusFlags)
        return Tavo::eOk;
    int flags = 0;
    es = undoFiler->readInt32(&flags);
    if (es != Tavo::eOk)
        return es;
    // The current word is recorded before it is replaced, so that the undo can itself be undone,
    // and noteStatusChange receives the new word while m_status still holds the old one.
    recordStatusFlagModify();
    noteStatusChange(flags);
    m_status = flags;
    return Tavo::eOk;
}

// Closing.

Tavo::ErrorStatus KtDbViewportImp::subClose()
{
    // While object ids are in flux, neither the linked records nor the base class step run, and
    // the change bits are kept.
    if (isKtDbObjectIdsInFlux())
        return Tavo::eOk;
    const bool writing = isWriteEnabled();
    // Turns changes collected in m_changeBits into a graphics modification, unless the viewport is
    // new or has been marked already.
    if (writing && m_changeBits != 0 && !isNewObject() && !(state() & kGraphicsModified))
        recordGraphicsModified(true);
    KtDbDatabase *db = database();
    // The linked objects are brought up to date just when a viewport open for write and resident
    // in a database closes; closing after a read leaves them alone.
    if (writing && db && !objectId().isNull()) {
        if (isNewObject() && m_vxTableRecordId.isNull()) {
            // A viewport read from a file already names its record.
            KtDbVXTable *table = nullptr;
            if (db->getVXTable(table, KtDb::kForWrite) == Tavo::eOk && table) {
                auto *tableImp =
                        static_cast<KtDbVXTableImp *>(KtDbSystemInternals::getImpObject(table));
                KtDbObjectId recordId;
                // The new record is given this viewport, and its id is stored here, which makes
                // the link between the two work in both directions.
                if (tableImp->createAndAddVXTableRecord(recordId, facade()) == Tavo::eOk) {
                    (void)assertWriteEnabled(true, true);
                    m_vxTableRecordId = recordId;
                }
                (void)table->close();
            }
        } else if (isErased() && isEraseStatusToggled() && !m_vxTableRecordId.isNull()) {
            KtDbObject *record = nullptr;
            if (ktdbOpenKtDbObject(record, m_vxTableRecordId, KtDb::kForWrite) == Tavo::eOk
                && record) {
                (void)record->erase();
                (void)record->close();
            }
        }
        // Comes after the record has been added or erased, because the layout rebuilds its
        // viewport lists from the VX table.
        const KtDbObjectId layout = layoutId(KtDbViewport::cast(facade()));
        KtDbObject *object = nullptr;
        const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, layout, KtDb::kForWrite);
        if (es == Tavo::eOk && object) {
            if (KtDbLayoutImp *layoutImp = viewportLayoutImp(object))
                (void)layoutImp->buildVPsFromVXTab();
            (void)object->close();
        } else if (es == Tavo::eWasOpenForWrite) {
            // The layout is already open for write elsewhere, so the object in memory is updated
            // in place and left for its opener to close.
            KtDbStub *stub = layout;
            if (KtDbLayoutImp *layoutImp = viewportLayoutImp(stub ? stub->object() : nullptr))
                (void)layoutImp->buildVPsFromVXTab();
        }
    }
    const Tavo::ErrorStatus es = KtDbEntityImp::subClose();
    // Cleared last, so that the base class step still runs with the bits set, and the next opening
    // starts with none.
    m_changeBits = 0;
    return es;
}
