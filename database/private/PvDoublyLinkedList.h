#pragma once

// Not public: a doubly linked list (head, tail, count) and the typed object id it queues for
// the ownership walks and the DXF writer.

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "PvHeap.h"

#include <cstddef>
#include <new>

class KtDbIdRefQueue;

/// An object id with the kind of its reference.
struct PvDbTypedId
{
    KtDbObjectId id;
    KtDb::ReferenceType kind = KtDb::kSoftPointerRef;

    bool operator==(const PvDbTypedId &other) const { return id == other.id && kind == other.kind; }
};

/// Values are appended at the tail and taken from the head. Not copyable: the list owns its
/// nodes. The nodes come from blocks of the list's own, as many as 8 KiB hold, so that a long
/// list costs one allocation per block and no allocator overhead per node; a taken node serves
/// the next append, and a list running empty gives back all blocks but one. The blocks after a
/// list's first are page units of the heap: a long list given back (a loader's queue of 200,000
/// owned objects) leaves no holes among the C library's blocks, whose pages would stay resident
/// under what is made after it, while the one block of a short list takes no page of its own.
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

    ~PvDoublyLinkedList()
    {
        clear();
        releaseBlocks(nullptr);
    }

    void append(const T &value)
    {
        Node *node = new (takeSlot()) Node{value, m_tail, nullptr};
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
        giveSlot(node);
        if (m_count == 0)
            releaseBlocks(m_blocks);
        return true;
    }

    /// Takes the tail's value into out; false, out untouched, when the list is empty.
    bool popBack(T &out)
    {
        Node *node = m_tail;
        if (!node)
            return false;
        out = node->value;
        m_tail = node->prev;
        if (m_tail)
            m_tail->next = nullptr;
        else
            m_head = nullptr;
        --m_count;
        giveSlot(node);
        if (m_count == 0)
            releaseBlocks(m_blocks);
        return true;
    }

    void clear()
    {
        while (m_head) {
            Node *next = m_head->next;
            giveSlot(m_head);
            m_head = next;
        }
        m_tail = nullptr;
        m_count = 0;
        releaseBlocks(m_blocks);
    }

    int count() const { return m_count; }

    bool isEmpty() const { return m_count == 0; }

    const Node *head() const { return m_head; }

    const Node *tail() const { return m_tail; }

private:
    static constexpr std::size_t kBlockBytes = 8192; // a page unit size of the heap
    static constexpr int kBlockNodes =
            int((kBlockBytes - alignof(Node) - 2 * sizeof(void *)) / sizeof(Node));

    struct Block
    {
        Block *next;
        bool paged; // a page unit of the heap, else the C library's
        alignas(Node) unsigned char slots[sizeof(Node) * kBlockNodes];
    };

    static_assert(sizeof(Block) <= kBlockBytes, "a block fits in its page unit");

    // What a taken node's slot holds while it waits for the next append.
    struct FreeSlot
    {
        FreeSlot *next;
    };

    static_assert(sizeof(FreeSlot) <= sizeof(Node) && alignof(FreeSlot) <= alignof(Node),
                  "a free slot fits in a node's");

    // A free slot of a block: a taken node's, or the newest block's next unused one.
    void *takeSlot()
    {
        if (m_freeSlots) {
            FreeSlot *slot = m_freeSlots;
            m_freeSlots = slot->next;
            return slot;
        }
        if (!m_blocks || m_blockUsed == kBlockNodes) {
            const bool paged = m_blocks != nullptr;
            void *unit = paged ? pvAllocPageHeap(kBlockBytes) : ::operator new(kBlockBytes);
            if (unit == nullptr)
                throw std::bad_alloc();
            auto *block = new (unit) Block;
            block->paged = paged;
            block->next = m_blocks;
            m_blocks = block;
            m_blockUsed = 0;
        }
        return m_blocks->slots + sizeof(Node) * static_cast<unsigned>(m_blockUsed++);
    }

    void giveSlot(Node *node)
    {
        node->~Node();
        m_freeSlots = new (static_cast<void *>(node)) FreeSlot{m_freeSlots};
    }

    // Deletes every block but keep (which may be null) once no node is in use, and leaves keep
    // wholly unused.
    void releaseBlocks(Block *keep)
    {
        Block *block = m_blocks;
        while (block) {
            Block *next = block->next;
            // A block's slots are raw bytes: there is nothing to destroy.
            if (block != keep && block->paged)
                pvFreePageHeap(block);
            else if (block != keep)
                ::operator delete(block);
            block = next;
        }
        m_blocks = keep;
        if (keep)
            keep->next = nullptr;
        m_freeSlots = nullptr;
        m_blockUsed = 0;
    }

    Node *m_head = nullptr;
    Node *m_tail = nullptr;
    int m_count = 0;
    Block *m_blocks = nullptr; // newest first
    int m_blockUsed = 0;       // slots of the newest block handed out so far
    FreeSlot *m_freeSlots = nullptr;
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
