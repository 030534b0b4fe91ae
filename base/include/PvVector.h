// Copy-on-write growable array: a vector is one pointer to a block shared by its copies.
#pragma once

#include "PvAssert.h"
#include "PvHeap.h"
#include "PvOsBaseExport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

/// The shared block of every vector, whatever its element type: reference count, logical and
/// physical length, grow length and the separately allocated elements.
struct PvVectorBlock
{
    int refCount;
    int logicalLength;
    int physicalLength;
    int growLength;
    void *pData;
};

/// The block every empty vector shares. Its count starts at 1 and is never released, so it lives
/// for the whole process; its element pointer is never dereferenced or freed.
extern PVOSBASE_EXPORT PvVectorBlock gEmptyVectorData;
extern PVOSBASE_EXPORT PvVectorBlock *const gpEmptyVectorData;

/// Element storage whose slots are value-initialised. Plain element types (trivially copyable,
/// no over-alignment) take their slots from the size-class heap, so that a private block can grow
/// in place with _pvRealloc; other types use array new.
template <class T> struct PvDefaultMemAllocator
{
    /// True when the storage may be moved with reallocate() instead of copied element by element.
    static constexpr bool kReallocates =
            std::is_trivially_copyable<T>::value && alignof(T) <= 2 * sizeof(void *);

    static T *allocate(int n)
    {
        if constexpr (kReallocates) {
            T *p = static_cast<T *>(_pvMalloc(size_t(n) * sizeof(T)));
            if (!p)
                abort(); // the vector has no way to report a failure
            initialise(p, 0, n);
            return p;
        } else {
            T *p = new (std::nothrow) T[size_t(n)]();
            if (!p)
                abort();
            return p;
        }
    }

    /// Moves the storage of oldLength slots to one of newLength slots, keeping the common
    /// prefix and value-initialising the new slots.
    static T *reallocate(T *p, int oldLength, int newLength)
    {
        static_assert(kReallocates, "only plain elements may move as bytes");
        T *q = static_cast<T *>(_pvRealloc(p, size_t(newLength) * sizeof(T)));
        if (!q)
            abort();
        initialise(q, oldLength, newLength);
        return q;
    }

    static void release(T *p, int physicalLength)
    {
        if constexpr (kReallocates) {
            if (physicalLength > 0)
                _pvFree(p);
        } else {
            delete[] p;
        }
    }

private:
    static void initialise(T *p, int from, int to)
    {
        if constexpr (std::is_trivially_default_constructible<T>::value)
            memset(static_cast<void *>(p + from), 0, size_t(std::max(to - from, 0)) * sizeof(T));
        else
            for (int i = from; i < to; ++i)
                ::new (static_cast<void *>(p + i)) T();
    }
};

/// Element storage from the size-class heap, for plain element types only. New slots hold
/// whatever the heap held.
template <class T> struct PvDelegateMemAllocator
{
    static_assert(std::is_trivially_copyable<T>::value, "raw heap storage needs plain elements");

    static constexpr bool kReallocates = true;

    static T *allocate(int n)
    {
        T *p = static_cast<T *>(_pvMalloc(size_t(n) * sizeof(T)));
        if (!p)
            abort();
        return p;
    }

    static T *reallocate(T *p, int /*oldLength*/, int newLength)
    {
        T *q = static_cast<T *>(_pvRealloc(p, size_t(newLength) * sizeof(T)));
        if (!q)
            abort();
        return q;
    }

    static void release(T *p, int physicalLength)
    {
        if (physicalLength > 0)
            _pvFree(p);
    }
};

/// Whether an allocator policy can move its storage with reallocate(); allocators written
/// without kReallocates copy into a new block.
template <class Allocator, class = void> struct PvAllocatorReallocates : std::false_type
{};

template <class Allocator>
struct PvAllocatorReallocates<Allocator, std::void_t<decltype(Allocator::kReallocates)>>
    : std::integral_constant<bool, Allocator::kReallocates>
{};

/// A reference count changed with atomic operations, so copies may live on different threads.
struct PvRefCounter
{
    static void increment(int &count) { __atomic_add_fetch(&count, 1, __ATOMIC_RELAXED); }

    static int decrement(int &count) { return __atomic_sub_fetch(&count, 1, __ATOMIC_ACQ_REL); }

    static int value(const int &count) { return __atomic_load_n(&count, __ATOMIC_ACQUIRE); }
};

/// How a reference counter policy changes the count; a plain int counts without atomics.
template <class RefCounter> struct PvRefCounterOps : RefCounter
{};

template <> struct PvRefCounterOps<int>
{
    static void increment(int &count) { ++count; }

    static int decrement(int &count) { return --count; }

    static int value(const int &count) { return count; }
};

/// Grows to the largest of (logical length + grow length), the requested length and one and a
/// half times the physical length, so that n appends cost O(n) copies.
struct PvVectorDefaultGrowPolicy
{
    static int64_t newPhysicalLength(int logical, int physical, int grow, int requested)
    {
        return std::max<int64_t>(
                {int64_t(logical) + grow, requested, int64_t(physical) + physical / 2});
    }
};

/// For byte buffers: at least doubles up to 64 KiB, then grows by at least half of the capacity
/// (and at least 64 KiB) at a time.
struct PvVectorFlatMemBufGrowPolicy
{
    static int64_t newPhysicalLength(int logical, int physical, int grow, int requested)
    {
        int64_t step = std::max<int64_t>({int64_t(requested) - logical, grow,
                                          std::min<int64_t>(physical, 65536), physical / 2});
        return int64_t(physical) + step;
    }
};

/// Creation, copying and destruction of the blocks of one element type.
template <class T, class Allocator, class RefCounter, class GrowPolicy> struct PvVectorData
{
    using Ops = PvRefCounterOps<RefCounter>;

    static T *elements(const PvVectorBlock *b) { return static_cast<T *>(b->pData); }

    /// A block of n slots with no elements and a count of 0; n must be at least 1.
    static PvVectorBlock *create(int n, int grow)
    {
        void *raw = _pvMalloc(sizeof(PvVectorBlock));
        if (!raw)
            abort();
        auto *b = new (raw) PvVectorBlock{0, 0, n, grow, nullptr};
        b->pData = Allocator::allocate(n);
        return b;
    }

    /// A copy of the first min(logical length, n) elements of a block, with its physical length
    /// (16 for the empty block) and grow length; its count is 0 until a vector takes it.
    static PvVectorBlock *clone(const PvVectorBlock *src, unsigned n)
    {
        PvVectorBlock *b = create(src->physicalLength ? src->physicalLength : 16, src->growLength);
        int length = int(std::min(unsigned(src->logicalLength), n));
        copy(elements(b), elements(src), length);
        b->logicalLength = length;
        return b;
    }

    static void destroy(PvVectorBlock *b)
    {
        Allocator::release(elements(b), b->physicalLength);
        _pvFree(b);
    }

    /// Copies between distinct storage.
    static void copy(T *to, const T *from, int count)
    {
        if (count <= 0)
            return;
        if constexpr (std::is_trivially_copyable<T>::value)
            memcpy(static_cast<void *>(to), from, size_t(count) * sizeof(T));
        else
            std::copy(from, from + count, to);
    }

    /// Copies within one storage; the ranges may overlap.
    static void move(T *to, const T *from, int count)
    {
        if (count <= 0 || to == from)
            return;
        if constexpr (std::is_trivially_copyable<T>::value)
            memmove(static_cast<void *>(to), from, size_t(count) * sizeof(T));
        else if (to < from)
            std::copy(from, from + count, to);
        else
            std::copy_backward(from, from + count, to + count);
    }
};

/// The one field of a vector: a pointer to a block holding one of its references.
template <class T, class Allocator, class RefCounter, class GrowPolicy> class PvVectorDataPtr
{
public:
    using Data = PvVectorData<T, Allocator, RefCounter, GrowPolicy>;
    using Ops = PvRefCounterOps<RefCounter>;

    PvVectorDataPtr() : m_pData(gpEmptyVectorData) { Ops::increment(m_pData->refCount); }

    PvVectorDataPtr(const PvVectorDataPtr &other) : m_pData(other.m_pData)
    {
        Ops::increment(m_pData->refCount);
    }

    PvVectorDataPtr &operator=(const PvVectorDataPtr &other)
    {
        assign(other.m_pData);
        return *this;
    }

    ~PvVectorDataPtr() { _release(); }

    /// Shares block b, dropping the reference to the current one.
    void assign(PvVectorBlock *b)
    {
        if (b == m_pData)
            return;
        Ops::increment(b->refCount); // before the release, in case b is only alive through it
        _release();
        m_pData = b;
    }

    void _release()
    {
        if (Ops::decrement(m_pData->refCount) == 0)
            Data::destroy(m_pData);
    }

    PvVectorBlock *block() const { return m_pData; }

protected:
    PvVectorBlock *m_pData;
};

/// The growable array. Copies share their block; the first change through a vector whose
/// block is shared gives it a private copy. Indexes of element access are not checked; the
/// changing operations ignore (and assert on) indexes outside the array.
template <class T, class Allocator = PvDefaultMemAllocator<T>, class RefCounter = PvRefCounter,
          class GrowPolicy = PvVectorDefaultGrowPolicy>
class PvVector : public PvVectorDataPtr<T, Allocator, RefCounter, GrowPolicy>
{
    using Base = PvVectorDataPtr<T, Allocator, RefCounter, GrowPolicy>;
    using Data = PvVectorData<T, Allocator, RefCounter, GrowPolicy>;
    using Ops = PvRefCounterOps<RefCounter>;
    using Base::m_pData;

public:
    PvVector() = default;

    /// An empty vector with room for physicalLength elements.
    explicit PvVector(int physicalLength, int growLength = 8)
    {
        Base::assign(newData(physicalLength, growLength));
    }

    PvVector(const T *p, int count) { append(p, count); }

    PvVector(const PvVector &) = default;
    PvVector &operator=(const PvVector &) = default;
    ~PvVector() = default;

    int logicalLength() const { return m_pData->logicalLength; }

    int length() const { return m_pData->logicalLength; }

    int physicalLength() const { return m_pData->physicalLength; }

    int growLength() const { return m_pData->growLength; }

    bool isEmpty() const { return m_pData->logicalLength == 0; }

    const T *asArrayPtr() const { return Data::elements(m_pData); }

    const T &operator[](int i) const { return Data::elements(m_pData)[i]; }

    T &operator[](int i)
    {
        copyBeforeWrite();
        return Data::elements(m_pData)[i];
    }

    const T &first() const { return Data::elements(m_pData)[0]; }

    T &first()
    {
        copyBeforeWrite();
        return Data::elements(m_pData)[0];
    }

    const T *begin() const { return Data::elements(m_pData); }

    const T *end() const { return Data::elements(m_pData) + m_pData->logicalLength; }

    T *begin()
    {
        copyBeforeWrite();
        return Data::elements(m_pData);
    }

    T *end()
    {
        copyBeforeWrite();
        return Data::elements(m_pData) + m_pData->logicalLength;
    }

    /// The last element; for an empty vector a scratch element that belongs to no vector.
    T &last()
    {
        if (m_pData->logicalLength == 0) {
            static T s_scratch;
            s_scratch = T();
            return s_scratch;
        }
        copyBeforeWrite();
        return Data::elements(m_pData)[m_pData->logicalLength - 1];
    }

    /// Makes the block private to this vector.
    void copyBeforeWrite()
    {
        if (Ops::value(m_pData->refCount) >= 2)
            Base::assign(Data::clone(m_pData, unsigned(m_pData->logicalLength)));
    }

    /// Sets the number of slots; 0 returns to the empty block. Keeps the first
    /// min(logical length, n) elements. A private block of plain elements is resized in place
    /// (its storage may move); a shared block is copied and never changed.
    void setPhysicalLength(int n)
    {
        if (n < 0)
            n = 0;
        if (n == m_pData->physicalLength)
            return;
        if (n == 0) {
            Base::assign(gpEmptyVectorData);
            return;
        }
        if constexpr (PvAllocatorReallocates<Allocator>::value) {
            // A block no other vector sees may move its elements as bytes.
            if (m_pData != gpEmptyVectorData && Ops::value(m_pData->refCount) == 1) {
                m_pData->pData =
                        Allocator::reallocate(Data::elements(m_pData), m_pData->physicalLength, n);
                m_pData->physicalLength = n;
                m_pData->logicalLength = std::min(m_pData->logicalLength, n);
                return;
            }
        }
        PvVectorBlock *b = newData(n, m_pData->growLength);
        int keep = std::min(m_pData->logicalLength, n);
        Data::copy(Data::elements(b), Data::elements(m_pData), keep);
        b->logicalLength = keep;
        Base::assign(b);
    }

    /// Sets the number of elements in use, growing the storage by the grow policy. New elements
    /// hold whatever the storage holds.
    void setLogicalLength(int n)
    {
        if (n < 0)
            n = 0;
        if (m_pData == gpEmptyVectorData && n == 0)
            return; // nothing to change, and the shared empty block is never written
        if (n > m_pData->physicalLength) {
            int64_t target = GrowPolicy::newPhysicalLength(
                    m_pData->logicalLength, m_pData->physicalLength, m_pData->growLength, n);
            setPhysicalLength(int(std::min<int64_t>(std::max<int64_t>(target, n), INT32_MAX)));
        } else if (Ops::value(m_pData->refCount) >= 2) {
            unsigned keep = unsigned(std::min(m_pData->logicalLength, n));
            Base::assign(Data::clone(m_pData, keep ? keep : unsigned(m_pData->logicalLength)));
        }
        m_pData->logicalLength = n;
    }

    /// Sets the length to n when the block is this vector's own and already holds n elements,
    /// leaving the elements added as they are; false, nothing changed, otherwise.
    bool setLogicalLengthInPlace(int n)
    {
        if (n < 0 || n > m_pData->physicalLength || m_pData == gpEmptyVectorData
            || Ops::value(m_pData->refCount) != 1)
            return false;
        m_pData->logicalLength = n;
        return true;
    }

    /// setLogicalLengthInPlace for a holder that has had it answer true and knows the block has
    /// not changed since (still its own, still that long): n, at most the physical length, is
    /// stored without asking again.
    void setLogicalLengthHeld(int n) { m_pData->logicalLength = n; }

    /// Appends count elements from p; null p or count below 1 does nothing. p may point into
    /// this vector.
    void append(const T *p, int count)
    {
        if (!p || count < 1)
            return;
        PvVectorBlock *b = m_pData;
        if (count <= b->physicalLength - b->logicalLength && Ops::value(b->refCount) == 1) {
            // Room in a private block: nothing moves, so p may point anywhere into it.
            T *end = Data::elements(b) + b->logicalLength;
            if (count == 1)
                *end = *p; // the common single element, without a library call
            else
                Data::move(end, p, count);
            b->logicalLength += count;
            return;
        }
        appendGrowing(p, count);
    }

    void append(const PvVector &other)
    {
        PvVector source(other); // shares the block, so appending a vector to itself is safe
        append(Data::elements(source.m_pData), source.length());
    }

    void push_back(const T &value)
    {
        PvVectorBlock *b = m_pData;
        if (b->logicalLength < b->physicalLength && Ops::value(b->refCount) == 1) {
            Data::elements(b)[b->logicalLength++] = value;
            return;
        }
        append(&value, 1);
    }

    /// Inserts one element before index i; i = length appends.
    void insertAt(int i, const T &value)
    {
        if (i == m_pData->logicalLength) {
            T copy = value; // value may be an element of this vector
            setLogicalLength(m_pData->logicalLength + 1);
            last() = copy;
            return;
        }
        insertAt(i, &value, 1);
    }

    /// Inserts count elements from p before index i. p may point into this vector.
    void insertAt(int i, const T *p, int count)
    {
        if (!p || count < 1)
            return;
        int old = m_pData->logicalLength;
        if (i < 0 || i > old) {
            PV_ASSERT(!"PvVector::insertAt: index out of range");
            return;
        }
        if (pointsInto(p)) {
            PvVector source(p, count); // the move below would shift the source
            insertAt(i, source.asArrayPtr(), count);
            return;
        }
        setLogicalLength(old + count);
        copyBeforeWrite();
        T *e = Data::elements(m_pData);
        Data::move(e + i + count, e + i, old - i);
        Data::copy(e + i, p, count);
    }

    /// Removes the element at i.
    void removeAt(int i)
    {
        int length = m_pData->logicalLength;
        if (i < 0 || i >= length) {
            PV_ASSERT(!"PvVector::removeAt: index out of range");
            return;
        }
        if (i != length - 1) {
            copyBeforeWrite();
            T *e = Data::elements(m_pData);
            Data::move(e + i, e + i + 1, length - i - 1);
        }
        setLogicalLength(length - 1);
    }

    /// Removes the elements from index from to index to, both included.
    void removeSubArray(int from, int to)
    {
        int length = m_pData->logicalLength;
        if (from < 0 || to < from || to >= length) {
            PV_ASSERT(!"PvVector::removeSubArray: range out of range");
            return;
        }
        if (from == 0 && to == length - 1) {
            setLogicalLength(0);
            return;
        }
        if (from == to) {
            removeAt(from);
            return;
        }
        if (to != length - 1) {
            copyBeforeWrite();
            T *e = Data::elements(m_pData);
            Data::move(e + from, e + to + 1, length - to - 1);
        }
        setLogicalLength(length - (to - from + 1));
    }

    void reverse()
    {
        if (m_pData->logicalLength < 2)
            return;
        copyBeforeWrite();
        T *e = Data::elements(m_pData);
        std::reverse(e, e + m_pData->logicalLength);
    }

protected:
    /// A fresh block of n slots with the given grow length; the empty block for n below 1.
    static PvVectorBlock *newData(int n, int grow)
    {
        return n < 1 ? gpEmptyVectorData : Data::create(n, grow);
    }

private:
    // Kept out of line so that append's fast path stays small enough to inline.
    __attribute__((noinline)) void appendGrowing(const T *p, int count)
    {
        if (pointsInto(p)) {
            PvVector source(p, count); // growing may free the storage p points into
            append(source.asArrayPtr(), count);
            return;
        }
        int old = m_pData->logicalLength;
        setLogicalLength(old + count);
        copyBeforeWrite();
        Data::copy(Data::elements(m_pData) + old, p, count);
    }

    bool pointsInto(const T *p) const
    {
        auto a = reinterpret_cast<uintptr_t>(p);
        auto lo = reinterpret_cast<uintptr_t>(Data::elements(m_pData));
        return m_pData->physicalLength > 0 && a >= lo
               && a < lo + size_t(m_pData->physicalLength) * sizeof(T);
    }
};
