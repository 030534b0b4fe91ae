#pragma once

// Not public: the stubs of a handle table, the pages that hold them and space stubs.

#include "KtDb.h"
#include "KtDbHandle.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbHandleTable;
class KtDbObject;
class KtRxClass;
class KtDbStubPage;

/// The link of an indexed entity: a small heap block through which a stub in space-stub mode
/// reaches its object, naming the spatial-index node whose entry list holds the entity. The
/// index allocates it from the base layer's heap and owns it.
struct KtDbSpaceStub
{
    enum Flags : std::uint8_t {
        kModelSpace = 0x01 ///< the node belongs to a model-space (3D) tree; else paper space
    };

    KtDbObject *m_pObject = nullptr;
    void *m_pNode = nullptr; ///< the index node; its type follows from kModelSpace
    std::uint8_t m_flags = 0;
};

class KtDbStub;

/// Removes the entity of the stub from the index node its space stub names; the index detaches
/// and frees the space stub.
using KtDbSpaceStubRemover = void (*)(KtDbStub *stub);

/// The fixed-size entry of a handle-table page that ties a handle, an object id and an object
/// together. An object id is a pointer to its stub; the handle follows from the stub's position
/// in its page. Stubs live only inside pages: they are neither created nor copied on their own.
class PVDATABASE_EXPORT KtDbStub
{
public:
    /// Bits of the state word.
    enum StateBits : std::uint32_t {
        kReadCountMask = 0x000000FF, ///< current read opens of the object
        kErased = 0x00000100,
        kUnappended = 0x00000200, ///< the object's creation was undone
        kLongTransaction = 0x00000400,
        kStillInFile = 0x00001000, ///< not read from the drawing file yet
        kHasReactors = 0x00002000,
        kModified = 0x00008000, ///< modified since load or last save
        kHardReferenced = 0x00010000,
        kRedirected = 0x00020000, ///< the pointer names the stub that stands for this one
        kSpaceStub = 0x00040000,  ///< the pointer names a KtDbSpaceStub
        // The bits that move with the object when two stubs are swapped.
        kSwapMask = 0x00004BFF
    };

    static constexpr std::uint16_t kFreeBit = 0x8000;
    static constexpr std::uint16_t kIndexMask = 0x7FFF;

    /// The base handle of the page plus the stub's index.
    KtDbHandle handle() const;
    /// The database of the page's handle table.
    KtDbDatabase *database() const;
    /// The page this stub lies in.
    KtDbStubPage *page() const;

    std::uint16_t index() const { return m_indexWord & kIndexMask; }

    bool isFree() const { return (m_indexWord & kFreeBit) != 0; }

    std::uint32_t state() const { return m_state; }

    bool isSet(std::uint32_t bits) const { return (m_state & bits) != 0; }

    void setBits(std::uint32_t bits) { m_state |= bits; }

    void clearBits(std::uint32_t bits) { m_state &= ~bits; }

    int readCount() const { return static_cast<int>(m_state & kReadCountMask); }

    /// Raw access to the pointer field: the object, the target stub, the space stub or the
    /// loader's reference, depending on the state bits.
    void *pointer() const { return m_pointer; }

    void setPointer(void *pointer) { m_pointer = pointer; }

    /// The stub at the end of the redirection chain (this stub when it is not redirected).
    KtDbStub *resolved();

    /// Pages the object in from the drawing file when it is still there. eOk when it is not;
    /// eNullEntityPointer without a loader reference; eNullPtr without an input filer or filer
    /// controller; ePermanentlyErased when loading fails, or the loader's own status.
    Tavo::ErrorStatus flushInObjectData();
    /// The object this stub stands for, through redirection and space stubs; pages it in. Null
    /// when there is none or paging in fails.
    KtDbObject *object();

    // openObject, bindObject, unbindObject and setRedirectedStub reach into the object's
    // implementation and are defined with it.

    /// Opens the object the stub stands for: eWasErased for an erased stub unless openErased
    /// (tested on this stub, not on the redirection target), eDwgObjectImproperlyRead for an
    /// object still in the file without allowPageIn, ePermanentlyErased when the object is gone,
    /// else the object's open status. out is null on failure.
    Tavo::ErrorStatus openObject(KtDbObject *&out, KtDb::OpenMode mode, bool openErased,
                                 bool openIgnoringLockedLayer, bool allowPageIn);

    /// Opens the object for read as openObject(object, kForRead, openErased, false, true) does,
    /// hands it to visit while it is open when it is of class cls (any class when null), and
    /// closes it as its close would: eNotThatKindOfClass (the object closed, visit not called)
    /// for another class, else the open's status. A close that fails after visit is not told;
    /// one that fails after an object of another class throws its status. An object held here
    /// that nobody holds open is opened and closed in place, its class's own open and close
    /// steps run as ever.
    Tavo::ErrorStatus visitForRead(const KtRxClass *cls, bool openErased,
                                   void (*visit)(KtDbObject *object, void *context), void *context);
    /// Opens the object for read as openObject(object, kForRead, true, true, true) does and
    /// closes it again as its close would, in place as visitForRead does when nobody holds it
    /// open: the open's status.
    Tavo::ErrorStatus openAndCloseForRead();

    /// Attaches the object and counts it in its class record; false when nothing was bound.
    bool bindObject(KtDbObject *object, bool force);
    /// Detaches the object. An attached space stub goes first: the index that owns it removes
    /// the entity's entry (which frees it); one that no index holds is freed here.
    void unbindObject();
    /// Installed by the spatial index before it attaches its first space stub.
    static void setSpaceStubRemover(KtDbSpaceStubRemover remover);

    /// With a block: the current object goes into it and the stub reaches the object through it.
    /// With null: the object pointer comes back from the block, which the caller frees.
    void setSpaceStub(KtDbSpaceStub *spaceStub);
    /// Redirects to target, deleting the current object unless keepObject. eNotApplicable for the
    /// stub itself, the object's open status when it cannot be opened for notify.
    Tavo::ErrorStatus setRedirectedStub(KtDbStub *target, bool keepObject);
    /// Redirects to target's resolved stub: a redirected stub just names the new target, one that
    /// holds its own object lets it go as setRedirectedStub(target, false) does.
    /// ePermanentlyErased for the stub itself or a target whose chain leads back to it.
    Tavo::ErrorStatus changeRedirectedStub(KtDbStub *target);
    /// Ends redirection, leaving the stub without an object, and marks it modified;
    /// eWasNotForwarding when not redirected.
    Tavo::ErrorStatus unsetRedirectedStub();

    /// Sets the erased bit only.
    void erasePermanently() { m_state |= kErased; }

    /// Exchanges the objects of the two resolved stubs and the bits under kSwapMask.
    void swap(KtDbStub *other);

private:
    friend class KtDbHandleTable;
    friend class KtDbStubPage;

    /// visitForRead, its open marked as one that ignores a locked layer when Ignoring is set.
    template <bool Ignoring>
    Tavo::ErrorStatus visitForReadAs(const KtRxClass *cls, bool openErased,
                                     void (*visit)(KtDbObject *object, void *context),
                                     void *context);

    // A free stub keeps its last pointer and state: ids that outlive their object still read
    // them. Handles are never reused, so free stubs need no list, only the bit in the index word.
    void *m_pointer;
    std::uint32_t m_state;
    std::uint16_t m_indexWord;
};

/// The header of a stub page, in the slots before the page's 4,094 stubs.
class PVDATABASE_EXPORT KtDbStubPage
{
public:
    static constexpr std::uint16_t kStubsPerPage = 4094;
    /// The stub-sized slots the header takes: a page is 4,096 slots, 64 KiB.
    static constexpr std::uint16_t kHeaderSlots = 2;

    std::uint64_t base() const { return m_base; }

    KtDbHandleTable *table() const { return m_pTable; }

    /// The database of the owning handle table.
    KtDbDatabase *database() const;

    std::uint16_t freeCount() const { return m_freeCount; }

    /// The stub with the given index (0 to 4,093).
    KtDbStub *stub(std::uint16_t index);

private:
    friend class KtDbHandleTable;
    friend class KtDbStub;

    std::uint64_t m_base;
    KtDbHandleTable *m_pTable;
    std::uint16_t m_freeCount;
};

/// One slot of a page: the header over the first kHeaderSlots slots, stubs after it. A stub
/// finds its header index + kHeaderSlots slots before itself, so no stub keeps a pointer back to
/// its page.
union KtDbStubSlot {
    KtDbStub stub;
    std::uint64_t words[2];
};

static_assert(sizeof(KtDbStub) == 16 && sizeof(KtDbStubSlot) == sizeof(KtDbStub),
              "a stub fills its slot");
static_assert(sizeof(KtDbStubPage) <= KtDbStubPage::kHeaderSlots * sizeof(KtDbStubSlot)
                      && alignof(KtDbStubPage) <= alignof(KtDbStubSlot),
              "the page header must fit its slots");

/// The header of the page whose first slot is first.
inline KtDbStubPage *ktdbStubPageAt(KtDbStubSlot *first)
{
    return reinterpret_cast<KtDbStubPage *>(first);
}

inline KtDbStubPage *KtDbStub::page() const
{
    // The stub is the first member of its slot, so the two addresses are one.
    auto *slot = reinterpret_cast<KtDbStubSlot *>(const_cast<KtDbStub *>(this));
    return ktdbStubPageAt(slot - (index() + KtDbStubPage::kHeaderSlots));
}

inline KtDbStub *KtDbStub::resolved()
{
    KtDbStub *stub = this;
    while (!stub->isSet(kSpaceStub) && stub->isSet(kRedirected))
        stub = static_cast<KtDbStub *>(stub->m_pointer);
    return stub;
}

inline KtDbStub *KtDbStubPage::stub(std::uint16_t index)
{
    return &(reinterpret_cast<KtDbStubSlot *>(this) + KtDbStubPage::kHeaderSlots + index)->stub;
}
