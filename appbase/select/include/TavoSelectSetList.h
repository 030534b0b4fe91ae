// The application-wide list of named selection sets: the sets that the function interface and
// LISP reach by a two-word name.
#pragma once

#include "PvAppBaseExport.h"
#include "PvHeap.h"

#include <cstdint>

class TavoSelectSet;

/// The named selection sets, newest first. A name is two words: the set's address as a number
/// and the check word computed from it. Names are only ever resolved by walking the list and
/// checking the check word, so a stale or forged name finds nothing.
class PVAPPBASE_EXPORT TavoSelectSetList
{
public:
    TavoSelectSetList();
    /// Destroys every set.
    ~TavoSelectSetList();
    TavoSelectSetList(const TavoSelectSetList &) = delete;
    TavoSelectSetList &operator=(const TavoSelectSetList &) = delete;

    /// A new empty unique set at the front of the list; name receives its two words. Null when
    /// name is null.
    TavoSelectSet *newSelectSet(long long *name);
    /// newSelectSet, then the new set becomes a copy of source (the entries are shared until one
    /// of them changes). Null when name is null.
    TavoSelectSet *addSelectSet(const TavoSelectSet *source, long long *name);
    /// The set of the list named by name; null for a null name, a wrong check word or a name
    /// that no set of the list has.
    TavoSelectSet *getSSetByName(const long long *name) const;
    /// Destroys the set named by name and drops it from the list; nothing when none has it.
    void delSelectSet(const long long *name);

    std::int64_t count() const { return m_count; }

    /// The set at place (0 the newest) or null.
    TavoSelectSet *setAt(std::int64_t place) const;

private:
    struct Node
    {
        Node *prev;
        Node *next;
        TavoSelectSet *set;
    };

    Node *findNode(const long long *name) const;

    Node *m_prev = nullptr; ///< the last node
    Node *m_next = nullptr; ///< the first node
    std::int64_t m_count = 0;
};

/// A shared handle to a list: the list and a counter of handles shared by its copies.
class PVAPPBASE_EXPORT TavoSSListSmartPtr
{
public:
    /// A new empty list and a counter at 0.
    TavoSSListSmartPtr();
    TavoSSListSmartPtr(const TavoSSListSmartPtr &other);
    explicit TavoSSListSmartPtr(const TavoSSListSmartPtr *other);
    TavoSSListSmartPtr &operator=(const TavoSSListSmartPtr &other);
    /// Drops its share of the list (never deletes it); the last share releases the manager's
    /// lock.
    ~TavoSSListSmartPtr();

    TavoSelectSetList *getDataPtr() const { return m_list; }

private:
    friend class TavoSelectSetListManager;
    void share(const TavoSSListSmartPtr &other);
    void drop();

    TavoSelectSetList *m_list = nullptr;
    std::int32_t *m_counter = nullptr;
};

/// The one list of the application.
class PVAPPBASE_EXPORT TavoSelectSetListManager
{
public:
    /// The handle, made with a new empty list on first use; takes the lock.
    static TavoSSListSmartPtr *getInstance();
    /// The same without taking the lock.
    static TavoSSListSmartPtr *newInstance();
    /// Destroys the list and all its sets and forgets the handle.
    static void destroy();

    /// Take and release the manager's lock (it does nothing on this platform).
    static void lock();
    static void unlock();

private:
    static TavoSSListSmartPtr *s_smartPtrSSList;
    static PvLocker s_locker;
};

/// Writes the name of set into name; 1, or 0 for a null name or set.
PVAPPBASE_EXPORT std::int32_t ktdbGetHqsNameBySelectionSet(long long *name,
                                                           const TavoSelectSet *set);
/// The named set of the application's list: 1 with set written when name names one, else 0 with
/// set null; 0 without touching anything for a null set pointer.
PVAPPBASE_EXPORT std::int32_t ktdbGetSelectionSetByHqsName(TavoSelectSet **set,
                                                           const long long *name);
