#pragma once

// A first-in first-out queue of fixed-size records kept in a chain of small circular buffers, and
// its iterator. The xref managers queue the nested xrefs still to be loaded in it and list the
// cycle edges to be cut.

#include "KtHeapOperators.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

/// One circular buffer of the chain: capacity slots of elementSize bytes each, the occupied ones
/// start, start + 1, ... modulo capacity.
class PVDATABASE_EXPORT KtDbListLink : public KtHeapOperators
{
public:
    /// The buffer comes from the base-layer heap; isValid is false when it could not be had.
    KtDbListLink(int elementSize, int capacity);
    ~KtDbListLink();

    KtDbListLink(const KtDbListLink &) = delete;
    KtDbListLink &operator=(const KtDbListLink &) = delete;

    KtDbListLink *next() const { return m_pNext; }

    void setNext(KtDbListLink *next) { m_pNext = next; }

    bool isValid() const { return m_pBuffer != nullptr; }

    bool isLinkFull() const { return m_count == m_capacity; }

    bool isLinkEmpty() const { return m_count == 0; }

    int elementSize() const { return m_elementSize; }

    int capacity() const { return m_capacity; }

    int count() const { return m_count; }

    int start() const { return m_start; }

    /// The address of slot (0 to capacity - 1); null for a slot out of range.
    void *element(int slot) const;
    /// Copies the element at the start slot into buffer; false when the link is empty.
    bool top(void *buffer) const;
    /// eBufferTooSmall when full; else the element is copied behind the last one.
    Tavo::ErrorStatus inProperOrderAdd(const void *element);
    /// eOutOfRange when empty; else the first element is dropped.
    Tavo::ErrorStatus inProperOrderRemove();

private:
    KtDbListLink *m_pNext = nullptr;
    unsigned char *m_pBuffer = nullptr;
    int m_elementSize;
    int m_capacity;
    int m_count = 0;
    int m_start = 0;
};

/// The queue: elements leave in the order they came in.
class PVDATABASE_EXPORT KtDbNestedList : public KtHeapOperators
{
public:
    KtDbNestedList(int elementSize, int elementsPerLink);
    /// Frees every link.
    virtual ~KtDbNestedList();

    KtDbNestedList(const KtDbNestedList &) = delete;
    KtDbNestedList &operator=(const KtDbNestedList &) = delete;

    /// Copies element behind the last one: eOutOfMemory when a link cannot be had.
    Tavo::ErrorStatus inProperOrderAdd(const void *element);
    /// Drops the first element, freeing its link once empty: eOutOfRange for an empty list.
    Tavo::ErrorStatus inProperOrderRemove();
    /// Copies the first element into buffer; false for an empty list.
    bool top(void *buffer) const;
    /// Frees every link; the list is empty afterwards.
    void clear();

    bool isEmpty() const { return m_pHead == nullptr || m_pHead->isLinkEmpty(); }

    /// A new empty link of this list's sizes; null when memory runs out.
    KtDbListLink *newListLink() const;
    void deleteListLink(KtDbListLink *link) const;

    KtDbListLink *head() const { return m_pHead; }

    KtDbListLink *tail() const { return m_pTail; }

    int elementSize() const { return m_elementSize; }

    int elementsPerLink() const { return m_elementsPerLink; }

private:
    KtDbListLink *m_pHead = nullptr;
    KtDbListLink *m_pTail = nullptr;
    int m_elementSize;
    int m_elementsPerLink;
};

/// Walks a list from its first element to its last.
class PVDATABASE_EXPORT KtDbListIterator
{
public:
    KtDbListIterator() = default;
    /// Positioned on the first element of list.
    explicit KtDbListIterator(const KtDbNestedList *list);

    /// Takes list and positions on its first element.
    void iterateOn(const KtDbNestedList *list);
    /// Positions on the first element; done with no list or an empty one.
    void startIter();
    /// Copies the current element: eEndOfFile when done.
    Tavo::ErrorStatus getElement(void *buffer) const;
    /// Moves to the following element: eEndOfFile when there is none.
    Tavo::ErrorStatus next();

    bool done() const { return m_pLink == nullptr || m_index == -1; }

private:
    const KtDbNestedList *m_pList = nullptr;
    KtDbListLink *m_pLink = nullptr;
    int m_index = -1;
};
