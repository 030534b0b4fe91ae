// Stubs: handles from positions, redirection, space stubs and swapping.

#include "KtDbStub.h"

#include "KtDbFilerController.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectId.h"
#include "KtDbSystemInternals.h"
#include "KtDwgFileHandle.h"
#include "PvDbCaughtStatus.h"
#include "PvException.h"

#include <cstdint>

KtDbHandle KtDbStub::handle() const
{
    return KtDbHandle(page()->base() + index());
}

KtDbDatabase *KtDbStub::database() const
{
    return page()->database();
}

KtDbDatabase *KtDbStubPage::database() const
{
    return m_pTable ? m_pTable->database() : nullptr;
}

Tavo::ErrorStatus KtDbStub::flushInObjectData()
{
    if (!isSet(kStillInFile))
        return Tavo::eOk;
    if (!m_pointer)
        return Tavo::eNullEntityPointer;
    // The loader is reached through the input file of the stub's database; a table without a
    // database, or a database that was not read from a file, has none.
    const KtDbHandleTable *table = page()->table();
    KtDbImpDatabase *imp =
            table != nullptr ? KtDbSystemInternals::getImpDatabase(table->database()) : nullptr;
    KtDwgFileHandle *file = imp != nullptr ? imp->inputFile() : nullptr;
    KtDbFilerController *controller = file != nullptr ? file->controller() : nullptr;
    if (controller == nullptr)
        return Tavo::eNullPtr;
    KtDbObject *object = nullptr;
    try {
        object = controller->loadObject(reinterpret_cast<std::uintptr_t>(m_pointer));
    } catch (const PvException &error) {
        return pvDbCaughtStatus(error, Tavo::ePermanentlyErased);
    }
    // The loader binds what it read to the stub it was read for.
    if (object == nullptr || isSet(kStillInFile))
        return Tavo::ePermanentlyErased;
    return Tavo::eOk;
}

KtDbObject *KtDbStub::object()
{
    KtDbStub *stub = resolved();
    if (stub->isSet(kSpaceStub))
        return static_cast<KtDbSpaceStub *>(stub->m_pointer)->m_pObject;
    if (stub->flushInObjectData() != Tavo::eOk)
        return nullptr;
    return static_cast<KtDbObject *>(stub->m_pointer);
}

void KtDbStub::setSpaceStub(KtDbSpaceStub *spaceStub)
{
    if (!spaceStub) {
        if (!isSet(kSpaceStub))
            return;
        m_pointer = static_cast<KtDbSpaceStub *>(m_pointer)->m_pObject;
        clearBits(kSpaceStub);
        return;
    }
    spaceStub->m_pObject = object();
    m_pointer = spaceStub;
    setBits(kSpaceStub);
}

Tavo::ErrorStatus KtDbStub::changeRedirectedStub(KtDbStub *target)
{
    if (target == this)
        return Tavo::ePermanentlyErased;
    if (!target)
        return Tavo::eNullObjectPointer;
    // The stub names the stub at the end of the target's chain, never an object: resolved()
    // follows the pointer as a stub. A chain that leads back here would never end.
    KtDbStub *to = target->resolved();
    if (to == this)
        return Tavo::ePermanentlyErased;
    (void)to->flushInObjectData();
    if (isSet(kRedirected)) {
        m_pointer = to;
        return Tavo::eOk;
    }
    // The stub still holds its own object: it leaves as a redirection lets it leave, recorded
    // for undo, its reactors told, unbound and deleted.
    return setRedirectedStub(to, false);
}

Tavo::ErrorStatus KtDbStub::unsetRedirectedStub()
{
    if (!isSet(kRedirected))
        return Tavo::eWasNotForwarding;
    // The pointer named the target stub: the stub is left without an object until one is
    // bound to it again.
    clearBits(kRedirected);
    m_pointer = nullptr;
    setBits(kModified);
    return Tavo::eOk;
}

namespace {

// A resolved stub in space-stub mode keeps its object pointer in the space stub.
void *stubHeldObject(const KtDbStub *stub)
{
    if (stub->isSet(KtDbStub::kSpaceStub))
        return static_cast<KtDbSpaceStub *>(stub->pointer())->m_pObject;
    return stub->pointer();
}

void stubSetHeldObject(KtDbStub *stub, void *object)
{
    if (stub->isSet(KtDbStub::kSpaceStub))
        static_cast<KtDbSpaceStub *>(stub->pointer())->m_pObject =
                static_cast<KtDbObject *>(object);
    else
        stub->setPointer(object);
}

} // namespace

void KtDbStub::swap(KtDbStub *other)
{
    if (!other)
        return;
    KtDbStub *a = resolved();
    KtDbStub *b = other->resolved();
    (void)a->flushInObjectData();
    (void)b->flushInObjectData();
    if (a == b)
        return;
    void *objectA = stubHeldObject(a);
    stubSetHeldObject(a, stubHeldObject(b));
    stubSetHeldObject(b, objectA);
    const std::uint32_t bitsA = a->m_state & kSwapMask;
    a->m_state = (a->m_state & ~kSwapMask) | (b->m_state & kSwapMask);
    b->m_state = (b->m_state & ~kSwapMask) | bitsA;
}
