// Document locks and lock reactors.

#include "KtDbLock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

KTRX_DEFINE_CLASS(KtDbLockReactor, KtRxObject, L"AcDbLockReactor", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

namespace {

// Modes that let the current context write: automatic, write (with protected automatic) and
// exclusive.
constexpr int kLockWriteModes = KtAp::kDocLockAuto | KtAp::kDocLockWrite | KtAp::kDocLockExclusive;

wchar_t *lockCopyName(const wchar_t *name)
{
    if (!name)
        return nullptr;
    const std::size_t bytes = (std::wcslen(name) + 1) * sizeof(wchar_t);
    wchar_t *copy = static_cast<wchar_t *>(std::malloc(bytes));
    if (copy)
        std::memcpy(copy, name, bytes);
    return copy;
}

bool lockNameCannotVeto(const wchar_t *name)
{
    return name && name[0] == L'#';
}

// Sets the flag for the life of one lock operation.
class LockBusyScope
{
public:
    explicit LockBusyScope(bool &flag) : m_flag(flag) { m_flag = true; }

    ~LockBusyScope() { m_flag = false; }

    LockBusyScope(const LockBusyScope &) = delete;
    LockBusyScope &operator=(const LockBusyScope &) = delete;

private:
    bool &m_flag;
};

// The name reactors hear for a lock that goes away: "#" and the command, which no reactor can
// veto, or empty. The node's own copy is freed.
std::wstring lockEndingName(KtDbLockNode *node)
{
    std::wstring name;
    if (node->name) {
        name = L"#";
        name += node->name;
        std::free(node->name);
        node->name = nullptr;
    }
    return name;
}

} // namespace

KtDbLockReactor::~KtDbLockReactor() = default;

void KtDbLockReactor::lockModeWillChange(int, int, int, const wchar_t *) {}

void KtDbLockReactor::lockModeChangeVetoed(const wchar_t *) {}

Tavo::ErrorStatus KtDbLockReactor::lockModeChanged(int, int, int, const wchar_t *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLockReactor::veto()
{
    if (!(m_veto & 1))
        return Tavo::eNotApplicable;
    m_veto |= 2;
    return Tavo::eOk;
}

bool KtDbLockReactor::isVetoed()
{
    const bool vetoed = (m_veto & 2) != 0;
    m_veto = 0;
    return vetoed;
}

void *KtDbLockImp::m_pCurContext = nullptr;
bool KtDbLockImp::m_bLockingDisabled = true;

KtDbLockImp::KtDbLockImp() : m_pLastLockedContext(m_pCurContext), m_contexts(0, 8), m_reactors(0, 8)
{
    m_bLockingDisabled = false;
}

KtDbLockImp::~KtDbLockImp()
{
    for (KtDbLockContext *record : m_contexts) {
        KtDbLockNode *node = record->head;
        while (node) {
            KtDbLockNode *older = node->next;
            freeNode(node);
            node = older;
        }
        delete record;
    }
}

void KtDbLockImp::freeNode(KtDbLockNode *node)
{
    std::free(node->name);
    delete node;
}

void KtDbLockImp::unlink(KtDbLockContext *record, KtDbLockNode *node)
{
    if (node->prev)
        node->prev->next = node->next;
    else
        record->head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        record->tail = node->prev;
    node->next = node->prev = nullptr;
}

KtDbLockContext *KtDbLockImp::findContext(void *context) const
{
    for (KtDbLockContext *record : m_contexts)
        if (record->context == context)
            return record;
    return nullptr;
}

void KtDbLockImp::removeContext(KtDbLockContext *record)
{
    int at = 0;
    if (m_contexts.find(record, at))
        m_contexts.removeAt(at);
    delete record;
}

KtDbLockContext *KtDbLockImp::getCurrentContextLockNode() const
{
    return findContext(m_pCurContext);
}

int KtDbLockImp::getConfilictMode(int mode) const
{
    if (m_bLockingDisabled)
        return KtAp::kDocLockNotLocked;
    switch (mode) {
    case KtAp::kDocLockAuto:
    case KtAp::kDocLockWrite:
    case KtAp::kDocLockProtectedAuto:
        return KtAp::kDocLockRead | KtAp::kDocLockExclusive;
    case KtAp::kDocLockRead:
        return KtAp::kDocLockWrite | KtAp::kDocLockExclusive;
    case KtAp::kDocLockExclusive:
        return KtAp::kDocLockWrite | KtAp::kDocLockRead | KtAp::kDocLockExclusive;
    default:
        return KtAp::kDocLockNotLocked;
    }
}

void KtDbLockImp::notifyLockModeWillChange(int oldMode, int newMode, int docMode,
                                           const wchar_t *cmdName)
{
    for (int i = 0; i < m_reactors.length(); ++i)
        m_reactors[i]->lockModeWillChange(oldMode, newMode, docMode, cmdName);
}

Tavo::ErrorStatus KtDbLockImp::notifyLockModeChanged(int oldMode, int newMode, int docMode,
                                                     const wchar_t *cmdName)
{
    for (int i = 0; i < m_reactors.length(); ++i) {
        KtDbLockReactor *reactor = m_reactors[i];
        if (!lockNameCannotVeto(cmdName))
            reactor->activateVeto();
        (void)reactor->lockModeChanged(oldMode, newMode, docMode, cmdName);
        if (reactor->isVetoed())
            return Tavo::eVetoed;
    }
    return Tavo::eOk;
}

void KtDbLockImp::notifyLockModeChangeVetoed(const wchar_t *cmdName)
{
    for (int i = 0; i < m_reactors.length(); ++i)
        m_reactors[i]->lockModeChangeVetoed(cmdName);
}

void KtDbLockImp::innerDeleteTempAutoLock(KtDbLockNode *node, int docMode)
{
    if (!node)
        return;
    const std::wstring name = lockEndingName(node);
    KtDbLockContext *owner = nullptr;
    for (KtDbLockContext *record : m_contexts) {
        if (record->tempAutoLock != node)
            continue;
        for (KtDbLockNode *n = record->head; n; n = n->next)
            if (n == node)
                owner = record;
        break;
    }
    if (owner) {
        notifyLockModeWillChange(KtAp::kDocLockAuto, KtAp::kDocLockNotLocked,
                                 docMode == KtAp::kDocLockNotLocked ? KtAp::kDocLockAuto : docMode,
                                 name.c_str());
        unlink(owner, node);
        if (owner->highestMode == KtAp::kDocLockAuto)
            owner->highestMode = KtAp::kDocLockNone;
        owner->tempAutoLock = nullptr;
        if (m_pLastLockedContext == owner->context)
            m_pLastLockedContext = nullptr;
        freeNode(node);
        (void)notifyLockModeChanged(KtAp::kDocLockAuto, KtAp::kDocLockNotLocked, docMode,
                                    name.c_str());
        if (!owner->head)
            removeContext(owner);
    }
}

Tavo::ErrorStatus KtDbLockImp::beginLocked(int mode, const wchar_t *cmdName, bool bypass)
{
    if (m_busy)
        return Tavo::eLockChangeInProgress;
    LockBusyScope busy(m_busy);

    const int mask = getConfilictMode(mode);
    KtDbLockContext *current = nullptr;
    KtDbLockContext *tempOwner = nullptr;
    int docMode = KtAp::kDocLockNotLocked;
    for (KtDbLockContext *record : m_contexts) {
        if (record->context == m_pCurContext) {
            current = record;
        } else if (!record->tempAutoLock && !m_bLockingDisabled && !bypass) {
            for (KtDbLockNode *node = record->head; node; node = node->next)
                if (node->mode & mask)
                    return Tavo::eLockConflict;
        }
        if (!tempOwner && record->tempAutoLock)
            tempOwner = record;
        docMode = std::max(docMode, record->highestMode);
    }
    bool isNew = current == nullptr;
    // A new record stays owned here until it is appended.
    std::unique_ptr<KtDbLockContext> fresh;
    if (isNew) {
        fresh.reset(new KtDbLockContext);
        fresh->context = m_pCurContext;
        current = fresh.get();
    }

    int previousMode = KtAp::kDocLockNotLocked;
    for (KtDbLockNode *node = current->head; node; node = node->next) {
        if (node->mode != KtAp::kDocLockAuto) {
            previousMode = node->mode;
            break;
        }
    }

    auto push = [&](int nodeMode) {
        KtDbLockNode *node = new KtDbLockNode;
        node->mode = nodeMode;
        node->name = lockCopyName(cmdName);
        node->next = current->head;
        if (current->head)
            current->head->prev = node;
        else
            current->tail = node;
        current->head = node;
        return node;
    };

    if (mode == KtAp::kDocLockProtectedAuto) {
        // The current context's own automatic lock, or a context already writing, takes the
        // protected lock silently.
        if (tempOwner && tempOwner == current) {
            current->tempAutoLock->mode = KtAp::kDocLockProtectedAuto;
            current->tempAutoLock = nullptr;
            current->highestMode = std::max(current->highestMode, mode);
            m_pLastLockedContext = m_pCurContext;
            return Tavo::eOk;
        }
        if (previousMode & (KtAp::kDocLockWrite | KtAp::kDocLockExclusive)) {
            if (tempOwner)
                innerDeleteTempAutoLock(tempOwner->tempAutoLock, docMode);
            push(mode);
            current->highestMode = std::max(current->highestMode, mode);
            m_pLastLockedContext = m_pCurContext;
            if (isNew)
                m_contexts.append(fresh.release());
            return Tavo::eOk;
        }
    }

    const wchar_t *shownName = cmdName ? cmdName : L"";
    notifyLockModeWillChange(previousMode, mode, docMode, shownName);

    if (tempOwner) {
        innerDeleteTempAutoLock(tempOwner->tempAutoLock, docMode);
        if (!isNew) {
            // The record goes away when the automatic lock was all it held.
            current = findContext(m_pCurContext);
            if (!current) {
                fresh.reset(new KtDbLockContext);
                fresh->context = m_pCurContext;
                current = fresh.get();
                isNew = true;
            }
        }
    }

    KtDbLockNode *node = push(mode);
    if (mode == KtAp::kDocLockAuto)
        current->tempAutoLock = node;
    const int oldHighest = current->highestMode;
    if (current->highestMode < mode)
        current->highestMode = mode;
    if (isNew)
        m_contexts.append(fresh.release());
    if (mode & kLockWriteModes)
        m_pLastLockedContext = m_pCurContext;

    for (int i = 0; i < m_reactors.length(); ++i) {
        KtDbLockReactor *reactor = m_reactors[i];
        if (!lockNameCannotVeto(cmdName))
            reactor->activateVeto();
        (void)reactor->lockModeChanged(previousMode, mode, KtAp::kDocLockNotLocked, shownName);
        if (!reactor->isVetoed())
            continue;
        if (bypass)
            return Tavo::eVetoed;
        notifyLockModeChangeVetoed(shownName);
        m_pLastLockedContext = nullptr;
        if (current->tempAutoLock == node)
            current->tempAutoLock = nullptr;
        current->highestMode = oldHighest;
        unlink(current, node);
        freeNode(node);
        if (!current->head)
            removeContext(current);
        return Tavo::eVetoed;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLockImp::endLocked()
{
    if (m_busy)
        return Tavo::eLockChangeInProgress;
    if (m_contexts.isEmpty())
        return Tavo::eLockViolation;
    LockBusyScope busy(m_busy);

    KtDbLockContext *current = nullptr;
    int docBefore = KtAp::kDocLockNotLocked;
    for (KtDbLockContext *record : m_contexts) {
        if (record->context == m_pCurContext)
            current = record;
        else
            docBefore = std::max(docBefore, record->highestMode);
    }
    if (!current || !current->head)
        return Tavo::eLockViolation;

    KtDbLockNode *target = current->head;
    while (target && target->mode == KtAp::kDocLockAuto)
        target = target->next;
    if (!target)
        return Tavo::eLockViolation;
    KtDbLockNode *after = current->head != target ? current->head : target->next;
    const int newMode = after ? after->mode : KtAp::kDocLockNotLocked;
    int docAfter = docBefore;
    for (KtDbLockNode *node = current->head; node; node = node->next)
        if (node != target)
            docAfter = std::max(docAfter, node->mode);

    if (target->mode == KtAp::kDocLockProtectedAuto) {
        if (m_bLockingDisabled && current->tempAutoLock)
            innerDeleteTempAutoLock(current->tempAutoLock, docBefore);
        target->mode = KtAp::kDocLockAuto;
        current->tempAutoLock = target;
        if (current->highestMode == KtAp::kDocLockAuto)
            current->highestMode = KtAp::kDocLockNone;
        return Tavo::eOk;
    }

    const int oldMode = target->mode;
    const std::wstring name = lockEndingName(target);
    notifyLockModeWillChange(oldMode, newMode, docBefore, name.c_str());
    unlink(current, target);
    if (m_pLastLockedContext == m_pCurContext)
        m_pLastLockedContext = nullptr;
    // A veto comes too late to keep the lock: the remaining reactors are just not told.
    (void)notifyLockModeChanged(oldMode, newMode, docAfter, name.c_str());
    freeNode(target);
    if (!current->head)
        removeContext(current);
    return Tavo::eOk;
}

int KtDbLockImp::docLockMode(bool includeCurrent) const
{
    int mode = KtAp::kDocLockNotLocked;
    for (const KtDbLockContext *record : m_contexts)
        if (includeCurrent || record->context != m_pCurContext)
            mode = std::max(mode, record->highestMode);
    return mode;
}

int KtDbLockImp::curContextDocLockMode(bool combined) const
{
    const KtDbLockContext *record = getCurrentContextLockNode();
    if (!record || !record->head)
        return KtAp::kDocLockNotLocked;
    if (!combined)
        return record->head->mode;
    int mode = KtAp::kDocLockNotLocked;
    for (const KtDbLockNode *node = record->head; node; node = node->next)
        mode |= node->mode;
    return mode;
}

bool KtDbLockImp::isCurContextDocLocked()
{
    if (m_bLockingDisabled || m_pCurContext == m_pLastLockedContext)
        return true;
    const KtDbLockContext *record = getCurrentContextLockNode();
    if (!record)
        return false;
    for (const KtDbLockNode *node = record->head; node; node = node->next) {
        if (node->mode & kLockWriteModes) {
            m_pLastLockedContext = m_pCurContext;
            return true;
        }
    }
    return false;
}

void KtDbLockImp::innerTransContextLock(void *from, void *to)
{
    if (from == to || m_busy)
        return;
    KtDbLockContext *source = findContext(from);
    if (!source)
        return;
    KtDbLockContext *target = findContext(to);
    if (!target) {
        source->context = to;
        return;
    }
    if (!source->head || !target->head)
        return;
    // The handed-over locks become the newest of the receiving context.
    source->tail->next = target->head;
    target->head->prev = source->tail;
    target->head = source->head;
    target->highestMode = std::max(target->highestMode, source->highestMode);
    source->head = source->tail = nullptr;
    source->tempAutoLock = nullptr;
    removeContext(source);
}

int KtDbLockImp::addReactor(KtDbLockReactor *reactor)
{
    m_reactors.append(reactor);
    return m_reactors.length();
}

void KtDbLockImp::removeReactor(KtDbLockReactor *reactor)
{
    int at = 0;
    if (m_reactors.find(reactor, at))
        m_reactors.removeAt(at);
}

KtDbLock::KtDbLock() : m_pImp(new KtDbLockImp) {}

KtDbLock::KtDbLock(KtDbLockImp *imp) : m_pImp(imp) {}

KtDbLock::~KtDbLock()
{
    delete m_pImp;
}

Tavo::ErrorStatus KtDbLock::beginLocked(int mode, const wchar_t *cmdName, bool bypass)
{
    return m_pImp ? m_pImp->beginLocked(mode, cmdName, bypass) : Tavo::eLockChangeInProgress;
}

Tavo::ErrorStatus KtDbLock::endLocked()
{
    return m_pImp ? m_pImp->endLocked() : Tavo::eLockChangeInProgress;
}

int KtDbLock::docLockMode(bool includeCurrent) const
{
    return m_pImp ? m_pImp->docLockMode(includeCurrent) : KtAp::kDocLockNotLocked;
}

int KtDbLock::curContextDocLockMode(bool combined) const
{
    return m_pImp ? m_pImp->curContextDocLockMode(combined) : KtAp::kDocLockNotLocked;
}

bool KtDbLock::isCurContextDocLocked()
{
    return m_pImp ? m_pImp->isCurContextDocLocked() : KtDbLockImp::isLockingDisabled();
}

void KtDbLock::innerTransContextLock(void *from, void *to)
{
    if (m_pImp)
        m_pImp->innerTransContextLock(from, to);
}

int KtDbLock::addReactor(KtDbLockReactor *reactor)
{
    return m_pImp ? m_pImp->addReactor(reactor) : 0;
}

void KtDbLock::removeReactor(KtDbLockReactor *reactor)
{
    if (m_pImp)
        m_pImp->removeReactor(reactor);
}
