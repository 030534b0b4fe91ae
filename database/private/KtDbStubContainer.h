#pragma once

// Not public: the paged list of stubs that block records and complex entities keep their
// entities in.

#include "KtDbObjectId.h"
#include "KtDbSpaceIterator.h"
#include "KtDbStub.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbStub;

/// One block of a stub container: links, capacity and count, then the stub pointers.
struct KtDbStubContainerBlock
{
    KtDbStubContainerBlock *m_pPrev;
    KtDbStubContainerBlock *m_pNext;
    std::uint16_t m_capacity;
    std::uint16_t m_count;

    KtDbStub **entries() { return reinterpret_cast<KtDbStub **>(this + 1); }
};

/// Stubs in insertion order, in linked blocks whose capacity each append names.
class PVDATABASE_EXPORT KtDbStubContainer
{
public:
    /// The number of stub slots of the next new block: 1 to 65,535.
    using BufferType = std::int32_t;
    static constexpr BufferType kDefaultCapacity = 256;

    explicit KtDbStubContainer(BufferType capacity = kDefaultCapacity);
    ~KtDbStubContainer();

    KtDbStubContainer(const KtDbStubContainer &) = delete;
    KtDbStubContainer &operator=(const KtDbStubContainer &) = delete;

    /// Adds the stub after the last entry. eOutOfMemory when a block cannot be allocated;
    /// eInvalidInput for a capacity outside 1 to 65,535.
    Tavo::ErrorStatus append(KtDbStub *stub, BufferType capacity);
    /// Removes the last entry, whatever stub is named; eInvalidContext when there is none.
    Tavo::ErrorStatus undo_append(KtDbStub *stub, BufferType capacity);

    int count() const;
    /// The first and the last entry; null when there is none.
    KtDbStub *first() const;
    KtDbStub *last() const;

    /// Free every block.
    void clear() { freeAllPage(); }

    void freeAllPage();

    /// A raw block with the given capacity linked between previous and next; null on failure.
    static KtDbStubContainerBlock *allocatePage(BufferType capacity, KtDbStubContainerBlock *next,
                                                KtDbStubContainerBlock *previous);
    static void releasePage(KtDbStubContainerBlock *block);

    BufferType capacity() const { return m_capacity; }

    KtDbStubContainerBlock *firstBlock() const { return m_pFirst; }

    KtDbStubContainerBlock *lastBlock() const { return m_pLast; }

    // Kept for the owner of the container.
    KtDbObjectId m_id1;
    KtDbObjectId m_id2;
    std::uint8_t m_flags = 1;

private:
    BufferType m_capacity;
    KtDbStubContainerBlock *m_pFirst = nullptr;
    KtDbStubContainerBlock *m_pLast = nullptr;
};

/// Walks a stub container forwards or backwards, optionally over null and erased entries.
class PVDATABASE_EXPORT KtDbStubContainerIterator : public KtDbSpaceIterator
{
    KTRX_DECLARE_CLASS(KtDbStubContainerIterator)
public:
    KtDbStubContainerIterator(const KtDbStubContainer *container, bool atBeginning = true,
                              bool skipErased = true);

    void start(bool atEnd = false, bool skipErased = true) override;

    bool done() const override { return m_pBlock == nullptr; }

    void step(bool backwards = false, bool skipErased = true) override;

    /// step, with a step to a wanted entry of the current block taken in place.
    void stepAlong(bool backwards, bool skipErased)
    {
        if (m_pBlock != nullptr) {
            const int next = m_index + (backwards ? -1 : 1);
            if (next >= 0 && next < m_pBlock->m_count) {
                const KtDbStub *entry = m_pBlock->entries()[next];
                if (!skipErased || (entry && !entry->isSet(KtDbStub::kErased))) {
                    m_index = next;
                    return;
                }
            }
        }
        step(backwards, skipErased);
    }

    /// stub() in place.
    KtDbStub *current() const { return m_pBlock ? m_pBlock->entries()[m_index] : nullptr; }

    /// Steps over null and erased entries in the given direction.
    void skipDeleted(bool forward);

    /// The current entry; null when done.
    KtDbStub *stub() const;

    KtDbObjectId objectId() const override { return KtDbObjectId(stub()); }

    /// The current entry opened as an entity; null when done or when it does not open as one
    /// (whatever was opened is closed again).
    KtDbEntity *entity(KtDb::OpenMode mode, bool openErased) override;

    /// Replaces the current entry and answers the old one; null when done.
    KtDbStub *setStub(KtDbStub *stub);
    /// Starts again and stops at the first live entry equal to stub; done when there is none.
    void setPosition(KtDbStub *stub);
    /// As setPosition (stub) with the entity's id; eOk.
    Tavo::ErrorStatus setPosition(KtDbEntity *entity) override;
    /// As setPosition (stub) with the id's stub; eOk.
    Tavo::ErrorStatus setPosition(KtDbObjectId id) override;

private:
    // Moves off empty blocks and past a block's ends in the given direction.
    void settle(bool forward);

    const KtDbStubContainer *m_pContainer;
    KtDbStubContainerBlock *m_pBlock = nullptr;
    int m_index = 0;
};
