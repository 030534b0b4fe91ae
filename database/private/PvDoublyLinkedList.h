#pragma once

// Not public: a doubly linked list (head, tail, count) and the typed object id it queues for
// the ownership walks and the DXF writer.

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

class KtDbIdRefQueue;

/// An object id with the kind of its reference.
struct PvDbTypedId
{
    KtDbObjectId id;
    KtDb::ReferenceType kind = KtDb::kSoftPointerRef;

    bool operator==(const PvDbTypedId &other) const { return id == other.id && kind == other.kind; }
};

/// Values are appended at the tail and taken from the head. Not copyable: the list owns its
/// nodes.
template <typename T> class PvDoublyLinkedList
{
public:
    struct Node
    {
        T value;
        Node *prev = nullptr;
        Node *next = nullptr;
    };

    PvDoublyLinkedList() = default;
    PvDoublyLinkedList(const PvDoublyLinkedList &) = delete;
    PvDoublyLinkedList &operator=(const PvDoublyLinkedList &) = delete;

    ~PvDoublyLinkedList() { clear(); }

    void append(const T &value)
    {
        Node *node = new Node{value, m_tail, nullptr};
        if (m_tail)
            m_tail->next = node;
        else
            m_head = node;
        m_tail = node;
        ++m_count;
    }

    /// Takes the head's value into out; false, out untouched, when the list is empty.
    bool popFront(T &out)
    {
        Node *node = m_head;
        if (!node)
            return false;
        out = node->value;
        m_head = node->next;
        if (m_head)
            m_head->prev = nullptr;
        else
            m_tail = nullptr;
        --m_count;
        delete node;
        return true;
    }

    void clear()
    {
        while (m_head) {
            Node *next = m_head->next;
            delete m_head;
            m_head = next;
        }
        m_tail = nullptr;
        m_count = 0;
    }

    int count() const { return m_count; }

    bool isEmpty() const { return m_count == 0; }

    const Node *head() const { return m_head; }

    const Node *tail() const { return m_tail; }

private:
    Node *m_head = nullptr;
    Node *m_tail = nullptr;
    int m_count = 0;
};

/// The first-in first-out list of (id, reference kind) that a filer controller keeps: the
/// objects an ownership walk still has to visit.
class PVDATABASE_EXPORT PvDbObjectIdRefList : public PvDoublyLinkedList<PvDbTypedId>
{
public:
    /// Takes every entry out of queue and appends those whose id is valid and not erased and
    /// whose kind shares a bit with mask; the others are dropped.
    void addReference(KtDbIdRefQueue &queue, int mask);
};
