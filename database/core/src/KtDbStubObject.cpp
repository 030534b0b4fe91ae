// The stub operations that reach into the object: opening, binding and redirection.

#include "KtDbHandleTable.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtRxClassImp.h"
#include "PvHeap.h"

Tavo::ErrorStatus KtDbStub::openObject(KtDbObject *&out, KtDb::OpenMode mode, bool openErased,
                                       bool openIgnoringLockedLayer, bool allowPageIn)
{
    out = nullptr;
    if (isSet(kErased) && !openErased)
        return Tavo::eWasErased;
    if (isSet(kStillInFile)) {
        if (!allowPageIn)
            return Tavo::eDwgObjectImproperlyRead;
        const Tavo::ErrorStatus es = flushInObjectData();
        if (es != Tavo::eOk)
            return es;
    }
    KtDbStub *stub = this;
    KtDbObject *object = nullptr;
    for (;;) {
        if (stub->isSet(kSpaceStub)) {
            object = static_cast<KtDbSpaceStub *>(stub->m_pointer)->m_pObject;
            break;
        }
        if (stub->isSet(kRedirected)) {
            stub = static_cast<KtDbStub *>(stub->m_pointer);
            if (!stub)
                return Tavo::ePermanentlyErased;
            continue;
        }
        if (stub->isSet(kStillInFile) && stub->flushInObjectData() != Tavo::eOk)
            return Tavo::ePermanentlyErased;
        object = static_cast<KtDbObject *>(stub->m_pointer);
        break;
    }
    KtDbImpObject *imp = object ? KtDbSystemInternals::getImpObject(object) : nullptr;
    if (!imp)
        return Tavo::ePermanentlyErased;
    const Tavo::ErrorStatus es = imp->open(mode, openIgnoringLockedLayer);
    if (es != Tavo::eOk)
        return es;
    out = object;
    return Tavo::eOk;
}

template <bool Ignoring>
[[gnu::always_inline]] inline Tavo::ErrorStatus
KtDbStub::visitForReadAs(const KtRxClass *cls, bool openErased,
                         void (*visit)(KtDbObject *object, void *context), void *context)
{
    if (isSet(kErased) && !openErased)
        return Tavo::eWasErased;
    if (!isSet(kRedirected | kSpaceStub)) {
        if (isSet(kStillInFile)) {
            const Tavo::ErrorStatus es = flushInObjectData();
            if (es != Tavo::eOk)
                return es;
        }
        auto *object = static_cast<KtDbObject *>(m_pointer);
        KtDbImpObject *imp = object ? KtDbSystemInternals::getImpObject(object) : nullptr;
        if (!imp)
            return Tavo::ePermanentlyErased;
        const int readers = readCount();
        if (!(imp->m_state & KtDbImpObject::kOpenBits) && readers < KtDbImpObject::kMaxReaders
            && imp->m_pFacade == object && imp->stub() == this) {
            // The read open and close of an object nobody holds open: one reader for the
            // while, and the class's own steps, as the object's open and close take them.
            imp->setReadCount(readers + 1);
            imp->m_state = (imp->m_state & ~KtDbImpObject::kIgnoreLockedLayer)
                           | KtDbImpObject::kOpenForRead
                           | (Ignoring ? std::uint32_t(KtDbImpObject::kIgnoreLockedLayer) : 0u);
            Tavo::ErrorStatus es = object->subOpen(KtDb::kForRead);
            imp->m_state &= ~KtDbImpObject::kIgnoreLockedLayer;
            if (es != Tavo::eOk) {
                imp->m_state &= ~KtDbImpObject::kOpenBits;
                imp->setReadCount(readers);
                return es;
            }
            // ktrxIsKindOf's walk of the class chain, here without its call.
            const bool wanted = !cls || KtRxClassImp::derives(object->isA(), cls);
            if (wanted)
                visit(object, context);
            // As after any open, the close's status is the caller's to ignore when it wanted
            // the object.
            es = imp->close();
            if (!wanted) {
                if (es != Tavo::eOk)
                    throw es;
                return Tavo::eNotThatKindOfClass;
            }
            return Tavo::eOk;
        }
    }
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = openObject(object, KtDb::kForRead, openErased, Ignoring, true);
    if (es != Tavo::eOk)
        return es;
    const bool wanted = !cls || ktrxIsKindOf(object, cls);
    if (wanted)
        visit(object, context);
    const Tavo::ErrorStatus closed = object->close();
    if (!wanted) {
        if (closed != Tavo::eOk)
            throw closed;
        return Tavo::eNotThatKindOfClass;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbStub::visitForRead(const KtRxClass *cls, bool openErased,
                                         void (*visit)(KtDbObject *object, void *context),
                                         void *context)
{
    return visitForReadAs<false>(cls, openErased, visit, context);
}

namespace {

void stubOpenedOnly(KtDbObject *, void *) {}

} // namespace

Tavo::ErrorStatus KtDbStub::openAndCloseForRead()
{
    return visitForReadAs<true>(nullptr, true, stubOpenedOnly, nullptr);
}

namespace {
KtDbSpaceStubRemover s_spaceStubRemover = nullptr;
} // namespace

void KtDbStub::setSpaceStubRemover(KtDbSpaceStubRemover remover)
{
    s_spaceStubRemover = remover;
}

bool KtDbStub::bindObject(KtDbObject *object, bool force)
{
    if (!object)
        return false;
    if (!force && m_pointer && !isSet(kStillInFile))
        return false;
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    if (!imp || !imp->m_objectId.isNull())
        return false;
    const KtDbHandleTable *table = page()->table();
    KtDbDatabase *db = table ? table->database() : nullptr;
    KtDbObjectDatabaseServices *services = KtDbImpObject::databaseServices();
    if (!db || !services || !services->addClassInstance(db, object->isA()))
        return false;
    imp->hasReactorList() ? setBits(kHasReactors) : clearBits(kHasReactors);
    imp->m_objectId = this;
    m_pointer = object;
    return true;
}

void KtDbStub::unbindObject()
{
    if (isSet(kSpaceStub)) {
        // The index owns the space stub: freeing it here would leave the index's entry naming a
        // stub without link, and the index would free the block a second time.
        auto *space = static_cast<KtDbSpaceStub *>(m_pointer);
        if (s_spaceStubRemover && space->m_pNode)
            s_spaceStubRemover(this);
        if (isSet(kSpaceStub)) {
            setSpaceStub(nullptr);
            _pvFree(space);
        }
    }
    // A redirected or still-in-file stub holds no object of its own.
    if (isSet(kRedirected | kStillInFile) || !m_pointer)
        return;
    auto *object = static_cast<KtDbObject *>(m_pointer);
    KtDbDatabase *db = database();
    if (KtDbObjectDatabaseServices *services = KtDbImpObject::databaseServices(); db && services)
        services->removeClassInstance(db, object->isA());
    if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object))
        imp->m_objectId.setNull();
    m_pointer = nullptr;
}

Tavo::ErrorStatus KtDbStub::setRedirectedStub(KtDbStub *target, bool keepObject)
{
    if (target == this)
        return Tavo::eNotApplicable;
    if (!target) {
        clearBits(kRedirected);
        m_pointer = nullptr;
        return Tavo::eOk;
    }
    // A stub that is already redirected holds the target's object, not one of its own: that
    // object stays where it is.
    if (!isSet(kRedirected)) {
        KtDbObject *object = nullptr;
        const Tavo::ErrorStatus es = openObject(object, KtDb::kForNotify, true, true, false);
        if (es != Tavo::eOk && es != Tavo::ePermanentlyErased)
            return es;
        if (object) {
            KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
            bool wasWritable = false;
            (void)imp->upgradeFromNotify(wasWritable);
            (void)imp->_setStubRedirected(keepObject);
            imp->saveObjectUndoData();
            imp->sayGoodbye();
            unbindObject();
            if (!keepObject)
                delete object;
        }
    }
    setBits(kRedirected);
    m_pointer = target;
    return Tavo::eOk;
}
