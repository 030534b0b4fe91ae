/*
 * Owns selection sets in a doubly linked list and gives each a two-word name built from its
 * address, by which it can be looked up or deleted. One shared list is reached through a counted
 * handle: getInstance returns it with the lock held, and the lock is released by a plain unlock()
 * or when the counter falls back to 0 as copies of the handle are dropped. Dropping handles never
 * deletes the shared list; destroy does.
 */
#include "TavoSelectSetList.h"

#include "TavoResBuf.h"
#include "TavoSelectSet.h"

#include <cstdint>

namespace {

// The first word of the name of set: its address as a number. It is only ever compared with
// the sets that the list holds, never turned back into an address.
long long selectSetListAddressWord(const TavoSelectSet *set)
{
    return static_cast<long long>(reinterpret_cast<std::uintptr_t>(set));
}

void selectSetListNameOf(const TavoSelectSet *set, long long *name)
{
    name[0] = selectSetListAddressWord(set);
    name[1] = 0;
    ktdbInitHqsNameKey(name);
}

} // namespace

// TavoSelectSetList

TavoSelectSetList::TavoSelectSetList() = default;

TavoSelectSetList::~TavoSelectSetList()
{
    Node *node = m_next;
    while (node) {
        Node *next = node->next;
        delete node->set;
        delete node;
        node = next;
    }
    m_next = m_prev = nullptr;
    m_count = 0;
}

TavoSelectSet *TavoSelectSetList::newSelectSet(long long *name)
{
    if (!name)
        return nullptr;
    auto *set = new TavoSelectSet(false);
    // New nodes go in at the head, m_next, while m_prev is the tail. After adding A and then B,
    // setAt(0) gives B and setAt(1) gives A.
    auto *node = new Node{nullptr, m_next, set};
    if (m_next)
        m_next->prev = node;
    else
        m_prev = node;
    m_next = node;
    ++m_count;
    selectSetListNameOf(set, name);
    return set;
}

TavoSelectSet *TavoSelectSetList::addSelectSet(const TavoSelectSet *source, long long *name)
{
    TavoSelectSet *set = newSelectSet(name);
    if (set && source)
        *set = *source;
    return set;
}

TavoSelectSetList::Node *TavoSelectSetList::findNode(const long long *name) const
{
    if (!name || !m_next || ktdbValKey(name) != Tavo::eOk)
        return nullptr;
    for (Node *node = m_next; node; node = node->next) {
        if (selectSetListAddressWord(node->set) == name[0])
            return node;
    }
    return nullptr;
}

TavoSelectSet *TavoSelectSetList::getSSetByName(const long long *name) const
{
    Node *node = findNode(name);
    return node ? node->set : nullptr;
}

void TavoSelectSetList::delSelectSet(const long long *name)
{
    Node *node = findNode(name);
    if (!node)
        return;
    // A node without a neighbour on one side is the head or the tail, so the list's own end
    // pointer moves instead.
    if (node->prev)
        node->prev->next = node->next;
    else
        m_next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_prev = node->prev;
    delete node->set;
    delete node;
    --m_count;
}

TavoSelectSet *TavoSelectSetList::setAt(std::int64_t place) const
{
    if (place < 0 || place >= m_count)
        return nullptr;
    Node *node = m_next;
    for (std::int64_t i = 0; node && i < place; ++i)
        node = node->next;
    return node ? node->set : nullptr;
}

// TavoSSListSmartPtr

TavoSSListSmartPtr::TavoSSListSmartPtr()
    : m_list(new TavoSelectSetList), m_counter(new std::int32_t(0))
{}

TavoSSListSmartPtr::TavoSSListSmartPtr(const TavoSSListSmartPtr &other)
{
    share(other);
}

TavoSSListSmartPtr::TavoSSListSmartPtr(const TavoSSListSmartPtr *other)
{
    if (other)
        share(*other);
}

TavoSSListSmartPtr &TavoSSListSmartPtr::operator=(const TavoSSListSmartPtr &other)
{
    // A source without a list changes nothing. When both handles use one counter, the share of
    // other keeps drop() from deleting it.
    if (this != &other && other.m_list) {
        drop();
        share(other);
    }
    return *this;
}

TavoSSListSmartPtr::~TavoSSListSmartPtr()
{
    drop();
}

void TavoSSListSmartPtr::share(const TavoSSListSmartPtr &other)
{
    if (!other.m_list)
        return;
    m_list = other.m_list;
    m_counter = other.m_counter;
    ++*m_counter;
}

void TavoSSListSmartPtr::drop()
{
    if (!m_list)
        return;
    m_list = nullptr;
    // The handle that made the counter counts 0 and each share one more: below 0 no handle is
    // left to read it.
    const std::int32_t left = --*m_counter;
    // A first handle and two copies count 2. Dropping the copies gives 1, then 0, where the lock
    // taken by getInstance is released; dropping the first handle gives -1 and deletes the
    // counter.
    if (left == 0)
        TavoSelectSetListManager::unlock();
    else if (left < 0)
        delete m_counter;
    m_counter = nullptr;
}

// TavoSelectSetListManager

TavoSSListSmartPtr *TavoSelectSetListManager::s_smartPtrSSList = nullptr;
PvLocker TavoSelectSetListManager::s_locker;

void TavoSelectSetListManager::lock()
{
    if (PvLock *held = s_locker.lock())
        held->lock();
}

void TavoSelectSetListManager::unlock()
{
    if (PvLock *held = s_locker.lock())
        held->unlock();
}

// Returns with the lock held, so each call must be followed by a release: unlock() directly, or
// the drop that brings the counter back to 0.
TavoSSListSmartPtr *TavoSelectSetListManager::getInstance()
{
    lock();
    return newInstance();
}

TavoSSListSmartPtr *TavoSelectSetListManager::newInstance()
{
    if (!s_smartPtrSSList)
        s_smartPtrSSList = new TavoSSListSmartPtr;
    return s_smartPtrSSList;
}

void TavoSelectSetListManager::destroy()
{
    TavoSSListSmartPtr *handle = s_smartPtrSSList;
    if (!handle)
        return;
    s_smartPtrSSList = nullptr;
    delete handle->m_list;
    delete handle->m_counter;
    // With a null list, drop() returns at once in the handle's destructor and does not touch the
    // deleted counter.
    handle->m_list = nullptr;
    handle->m_counter = nullptr;
    delete handle;
    // Matches a lock taken before the call, as by getInstance; nothing in this method takes it.
    unlock();
}

// Names

std::int32_t ktdbGetHqsNameBySelectionSet(long long *name, const TavoSelectSet *set)
{
    if (!name || !set)
        return 0;
    selectSetListNameOf(set, name);
    return 1;
}

std::int32_t ktdbGetSelectionSetByHqsName(TavoSelectSet **set, const long long *name)
{
    if (!set)
        return 0;
    TavoSSListSmartPtr *handle = TavoSelectSetListManager::getInstance();
    TavoSelectSetList *list = handle ? handle->getDataPtr() : nullptr;
    *set = list ? list->getSSetByName(name) : nullptr;
    // No copy of the handle was made, so no drop will release the lock. The set found still
    // belongs to the list.
    TavoSelectSetListManager::unlock();
    return *set ? 1 : 0;
}
