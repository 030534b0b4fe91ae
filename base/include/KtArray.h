// The interface's array template: a plain value that owns its elements and is copied deeply.
#pragma once

#include "PvAssert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

/// Moves elements into new storage by copying their bytes. Only element types that may be
/// copied bytewise are copied so; any other type is assigned element by element, since a byte
/// copy of an object that owns memory would be freed twice.
template <class T> class KtArrayMemCopyReallocator
{
public:
    static void reallocateArray(T *dest, const T *src, int count)
    {
        if (count <= 0)
            return;
        if constexpr (std::is_trivially_copyable<T>::value)
            memcpy(static_cast<void *>(dest), static_cast<const void *>(src),
                   size_t(count) * sizeof(T));
        else
            std::copy(src, src + count, dest);
    }

    /// Copies count elements between overlapping ranges of one array.
    static void moveWithin(T *dest, const T *src, int count)
    {
        if (count <= 0 || dest == src)
            return;
        if constexpr (std::is_trivially_copyable<T>::value)
            memmove(static_cast<void *>(dest), static_cast<const void *>(src),
                    size_t(count) * sizeof(T));
        else if (dest < src)
            std::copy(src, src + count, dest);
        else
            std::copy_backward(src, src + count, dest + count);
    }
};

/// Moves elements into new storage by assigning them.
template <class T> class KtArrayObjectCopyReallocator
{
public:
    static void reallocateArray(T *dest, const T *src, int count)
    {
        if (count > 0)
            std::copy(src, src + count, dest);
    }

    static void moveWithin(T *dest, const T *src, int count)
    {
        if (count <= 0 || dest == src)
            return;
        if (dest < src)
            std::copy(src, src + count, dest);
        else
            std::copy_backward(src, src + count, dest + count);
    }
};

/// A growable array. A full array grows by the larger of its grow length and its length, the
/// latter counted at most as 64 KiB worth of elements. Indexes of element access are not
/// checked; the changing operations ignore (and assert on) indexes outside the array.
template <class T, class R = typename std::conditional<std::is_trivially_copyable<T>::value,
                                                       KtArrayMemCopyReallocator<T>,
                                                       KtArrayObjectCopyReallocator<T>>::type>
class KtArray
{
public:
    explicit KtArray(int physicalLength = 0, int growLength = 8)
        : mpArray(nullptr), mPhysicalLen(0), mLogicalLen(0), mGrowLen(std::max(growLength, 1))
    {
        if (physicalLength > 0)
            setPhysicalLength(physicalLength);
    }

    KtArray(const KtArray &other)
        : mpArray(nullptr), mPhysicalLen(0), mLogicalLen(0), mGrowLen(other.mGrowLen)
    {
        *this = other;
    }

    KtArray(KtArray &&other) noexcept
        : mpArray(other.mpArray),
          mPhysicalLen(other.mPhysicalLen),
          mLogicalLen(other.mLogicalLen),
          mGrowLen(other.mGrowLen)
    {
        other.mpArray = nullptr;
        other.mPhysicalLen = other.mLogicalLen = 0;
    }

    ~KtArray() { delete[] mpArray; }

    KtArray &operator=(const KtArray &other)
    {
        if (this == &other)
            return *this;
        if (mPhysicalLen < other.mLogicalLen) {
            T *fresh = other.mPhysicalLen > 0 ? new T[size_t(other.mPhysicalLen)]() : nullptr;
            delete[] mpArray;
            mpArray = fresh;
            mPhysicalLen = other.mPhysicalLen;
        }
        R::reallocateArray(mpArray, other.mpArray, other.mLogicalLen);
        mLogicalLen = other.mLogicalLen;
        mGrowLen = other.mGrowLen;
        return *this;
    }

    KtArray &operator=(KtArray &&other) noexcept
    {
        if (this != &other) {
            delete[] mpArray;
            mpArray = other.mpArray;
            mPhysicalLen = other.mPhysicalLen;
            mLogicalLen = other.mLogicalLen;
            mGrowLen = other.mGrowLen;
            other.mpArray = nullptr;
            other.mPhysicalLen = other.mLogicalLen = 0;
        }
        return *this;
    }

    bool operator==(const KtArray &other) const
    {
        return mLogicalLen == other.mLogicalLen
               && std::equal(mpArray, mpArray + mLogicalLen, other.mpArray);
    }

    int logicalLength() const { return mLogicalLen; }

    int length() const { return mLogicalLen; }

    int physicalLength() const { return mPhysicalLen; }

    int growLength() const { return mGrowLen; }

    bool isEmpty() const { return mLogicalLen == 0; }

    T &operator[](int i) { return mpArray[i]; }

    const T &operator[](int i) const { return mpArray[i]; }

    T &at(int i) { return mpArray[i]; }

    const T &at(int i) const { return mpArray[i]; }

    KtArray &setAt(int i, const T &value)
    {
        mpArray[i] = value;
        return *this;
    }

    T &first() { return mpArray[0]; }

    const T &first() const { return mpArray[0]; }

    T &last() { return mpArray[mLogicalLen - 1]; }

    const T &last() const { return mpArray[mLogicalLen - 1]; }

    T *asArrayPtr() { return mpArray; }

    const T *asArrayPtr() const { return mpArray; }

    T *begin() { return mpArray; }

    T *end() { return mpArray + mLogicalLen; }

    const T *begin() const { return mpArray; }

    const T *end() const { return mpArray + mLogicalLen; }

    /// Adds value at the end, growing first when the array is full; returns its index.
    int append(const T &value)
    {
        if (mLogicalLen >= mPhysicalLen) {
            T copy = value; // value may be an element of this array
            setPhysicalLength(grownLength(mLogicalLen + 1));
            mpArray[mLogicalLen] = copy;
        } else {
            mpArray[mLogicalLen] = value;
        }
        return mLogicalLen++;
    }

    KtArray &append(const KtArray &other)
    {
        // No copy of other first: when other is this array, growing keeps its elements in
        // front and the copy goes into the part behind them, so the ranges never overlap.
        const int old = mLogicalLen;
        const int count = other.mLogicalLen;
        setLogicalLength(old + count);
        R::reallocateArray(mpArray + old, other.mpArray, count);
        return *this;
    }

    /// Inserts value before index (index = length appends), shifting the tail up by one.
    KtArray &insertAt(int index, const T &value)
    {
        if (index < 0 || index > mLogicalLen) {
            PV_ASSERT(!"KtArray::insertAt: index out of range");
            return *this;
        }
        T copy = value;
        if (mLogicalLen >= mPhysicalLen)
            setPhysicalLength(grownLength(mLogicalLen + 1));
        R::moveWithin(mpArray + index + 1, mpArray + index, mLogicalLen - index);
        mpArray[index] = copy;
        ++mLogicalLen;
        return *this;
    }

    /// Removes the element at index, shifting the tail down by one.
    KtArray &removeAt(int index)
    {
        if (index < 0 || index >= mLogicalLen) {
            PV_ASSERT(!"KtArray::removeAt: index out of range");
            return *this;
        }
        R::moveWithin(mpArray + index, mpArray + index + 1, mLogicalLen - index - 1);
        --mLogicalLen;
        return *this;
    }

    KtArray &removeFirst() { return removeAt(0); }

    KtArray &removeLast() { return removeAt(mLogicalLen - 1); }

    /// Empties the array and keeps its storage.
    KtArray &removeAll()
    {
        mLogicalLen = 0;
        return *this;
    }

    /// The first index at or after start holding value.
    bool find(const T &value, int &index, int start = 0) const
    {
        for (int i = std::max(start, 0); i < mLogicalLen; ++i) {
            if (mpArray[i] == value) {
                index = i;
                return true;
            }
        }
        return false;
    }

    bool contains(const T &value, int start = 0) const
    {
        int index;
        return find(value, index, start);
    }

    KtArray &reverse()
    {
        std::reverse(mpArray, mpArray + mLogicalLen);
        return *this;
    }

    /// Sets the number of elements in use (0 for a negative n), growing the storage when it is
    /// smaller than n; shrinking keeps the storage.
    KtArray &setLogicalLength(int n)
    {
        if (n < 0)
            n = 0;
        if (n > mPhysicalLen)
            setPhysicalLength(grownLength(n));
        mLogicalLen = n;
        return *this;
    }

    /// Reallocates to exactly n elements (none for 0), keeping the first min(n, length).
    KtArray &setPhysicalLength(int n)
    {
        if (n < 0)
            n = 0;
        if (n == mPhysicalLen)
            return *this;
        T *fresh = n > 0 ? new T[size_t(n)]() : nullptr;
        int keep = std::min(n, mLogicalLen);
        R::reallocateArray(fresh, mpArray, keep);
        delete[] mpArray;
        mpArray = fresh;
        mPhysicalLen = n;
        mLogicalLen = keep;
        return *this;
    }

    /// Lengths below 1 count as 1, so that a full array always grows.
    KtArray &setGrowLength(int n)
    {
        mGrowLen = std::max(n, 1);
        return *this;
    }

private:
    // The physical length after growing to hold at least `needed` elements.
    int grownLength(int needed) const
    {
        const int64_t cap = std::max<int64_t>(int64_t(65536 / sizeof(T)), 1);
        int64_t step = std::max<int64_t>(mGrowLen, std::min<int64_t>(mLogicalLen, cap));
        int64_t target = std::max<int64_t>(int64_t(mLogicalLen) + step, needed);
        return int(std::min<int64_t>(target, INT32_MAX));
    }

    T *mpArray;
    int mPhysicalLen;
    int mLogicalLen;
    int mGrowLen;
};
