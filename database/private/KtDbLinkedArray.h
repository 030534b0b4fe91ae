#pragma once

// Not public: the paged list of an entity container's sub-entities.

#include "KtDbMemoryAllocator.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

/// A list of pointer-sized entries in pages of a fixed capacity linked both ways: appending and
/// inserting or removing in the middle move at most one page of entries. A position is a page
/// and an index within it. Failures throw wide texts: L"eInvalidIndex" for a position outside
/// its page or a removal from an empty list, L"Tavo::eOutOfMemory" (the list unchanged) when a
/// page cannot be had.
template <class T, class Allocator = KtDbMemoryAllocator> class KtDbLinkedArray
{
    static_assert(std::is_trivially_copyable<T>::value, "entries are moved as raw cells");

public:
    struct Page
    {
        Page *m_pNext;
        Page *m_pPrev;
        std::uint32_t m_used;

        T *entries() { return reinterpret_cast<T *>(this + 1); }

        const T *entries() const { return reinterpret_cast<const T *>(this + 1); }
    };

    struct Position
    {
        Page *page = nullptr;
        std::uint32_t index = 0;

        bool operator==(const Position &other) const
        {
            return page == other.page && index == other.index;
        }

        bool operator!=(const Position &other) const { return !(*this == other); }
    };

    explicit KtDbLinkedArray(std::uint32_t pageCapacity = 8)
        : m_capacity(pageCapacity > 0 ? pageCapacity : 1)
    {}

    ~KtDbLinkedArray() { clear(); }

    KtDbLinkedArray(const KtDbLinkedArray &) = delete;
    KtDbLinkedArray &operator=(const KtDbLinkedArray &) = delete;

    int count() const { return m_count; }

    int pageCount() const { return m_pageCount; }

    std::uint32_t pageCapacity() const { return m_capacity; }

    Page *firstPage() const { return m_pFirst; }

    Page *lastPage() const { return m_pLast; }

    /// (first page, 0); (null, 0) without pages.
    Position begin() const { return Position{m_pFirst, 0}; }

    /// (last page, its entries used); (null, 0) without pages.
    Position end() const { return Position{m_pLast, m_pLast ? m_pLast->m_used : 0}; }

    /// The entry at a position inside its page.
    T &at(const Position &position) const
    {
        checkInside(position);
        return position.page->entries()[position.index];
    }

    /// Appends at the end; the page that received the entry.
    Page *append(const T &entry)
    {
        if (!m_pLast || m_pLast->m_used >= m_capacity)
            insertPage(m_pLast);
        m_pLast->entries()[m_pLast->m_used++] = entry;
        ++m_count;
        return m_pLast;
    }

    /// A new empty page linked after page (before the first page when page is null).
    Page *insertPage(Page *page)
    {
        Page *fresh = newPage();
        if (!m_pFirst) {
            m_pFirst = m_pLast = fresh;
        } else if (page) {
            fresh->m_pPrev = page;
            fresh->m_pNext = page->m_pNext;
            if (page->m_pNext)
                page->m_pNext->m_pPrev = fresh;
            page->m_pNext = fresh;
            if (page == m_pLast)
                m_pLast = fresh;
        } else {
            fresh->m_pNext = m_pFirst;
            m_pFirst->m_pPrev = fresh;
            m_pFirst = fresh;
        }
        ++m_pageCount;
        return fresh;
    }

    /// Inserts before the entry at position; appends when the position is not inside its
    /// page. The position of the new entry.
    Position insert(const Position &position, const T &entry)
    {
        Page *page = position.page;
        const std::uint32_t index = position.index;
        if (!page || index >= page->m_used) {
            Page *last = append(entry);
            return Position{last, last->m_used - 1};
        }
        T *cells = page->entries();
        if (page->m_used < m_capacity) {
            for (std::uint32_t i = page->m_used; i > index; --i)
                cells[i] = cells[i - 1];
            cells[index] = entry;
            ++page->m_used;
            ++m_count;
            return Position{page, index};
        }
        // A full page hands the entries before the index to a neighbour in front of it.
        Page *receiver = page->m_pPrev;
        if (!receiver || m_capacity - receiver->m_used < index + 1)
            receiver = insertPage(page->m_pPrev);
        T *to = receiver->entries();
        for (std::uint32_t i = 0; i < index; ++i)
            to[receiver->m_used++] = cells[i];
        for (std::uint32_t i = index; i < page->m_used; ++i)
            cells[i - index] = cells[i];
        page->m_used -= index;
        to[receiver->m_used] = entry;
        const Position result{receiver, receiver->m_used};
        ++receiver->m_used;
        ++m_count;
        return result;
    }

    /// The first entry equal to entry, or end().
    Position find(const T &entry) const
    {
        if (m_count == 0)
            return Position{m_pLast, 0};
        for (Page *page = m_pFirst; page; page = page->m_pNext) {
            for (std::uint32_t i = 0; i < page->m_used; ++i) {
                if (page->entries()[i] == entry)
                    return Position{page, i};
            }
            if (page == m_pLast)
                break;
        }
        return end();
    }

    /// Takes out the entry at position.
    T remove(const Position &position)
    {
        if (m_count == 0)
            throw L"eInvalidIndex";
        if (position.page == m_pLast && m_pLast && position.index + 1 == m_pLast->m_used)
            return removeLast();
        checkInside(position);
        Page *page = position.page;
        T *cells = page->entries();
        const T entry = cells[position.index];
        if (page->m_used == 1) {
            unlinkAndFree(page);
        } else {
            for (std::uint32_t i = position.index + 1; i < page->m_used; ++i)
                cells[i - 1] = cells[i];
            --page->m_used;
        }
        --m_count;
        return entry;
    }

    /// Takes out the last entry; T() for an empty list.
    T removeLast()
    {
        if (m_count == 0)
            return T();
        if (!m_pLast || m_pLast->m_used == 0)
            throw L"eInvalidIndex";
        Page *page = m_pLast;
        const T entry = page->entries()[--page->m_used];
        if (page->m_used == 0)
            unlinkAndFree(page);
        --m_count;
        return entry;
    }

    /// Grows (new entries are T()) or shrinks to n entries; pages emptied by shrinking stay
    /// linked for later growth.
    void resize(int n)
    {
        if (n < 0)
            throw L"eInvalidIndex";
        const auto target = static_cast<std::uint32_t>(n);
        auto current = static_cast<std::uint32_t>(m_count);
        if (target < current) {
            std::uint32_t excess = current - target;
            while (excess > 0 && m_pLast) {
                if (m_pLast->m_used > excess) {
                    m_pLast->m_used -= excess;
                    break;
                }
                excess -= m_pLast->m_used;
                m_pLast->m_used = 0;
                if (!m_pLast->m_pPrev)
                    break;
                m_pLast = m_pLast->m_pPrev;
            }
            m_count = n;
            return;
        }
        std::uint32_t missing = target - current;
        if (missing == 0)
            return;
        // Room in the pages already linked; new pages are had before anything changes.
        std::uint32_t room = 0;
        for (Page *page = m_pLast; page && room < missing; page = page->m_pNext)
            room += m_capacity - page->m_used;
        if (room < missing) {
            const std::uint32_t pages = (missing - room + m_capacity - 1) / m_capacity;
            Page *chain = nullptr;
            for (std::uint32_t i = 0; i < pages; ++i) {
                Page *fresh = static_cast<Page *>(
                        Allocator::allocate(sizeof(Page) + sizeof(T) * m_capacity));
                if (!fresh) {
                    while (chain) {
                        Page *next = chain->m_pNext;
                        Allocator::deallocate(chain);
                        chain = next;
                    }
                    throw L"Tavo::eOutOfMemory";
                }
                fresh->m_pPrev = nullptr;
                fresh->m_used = 0;
                fresh->m_pNext = chain;
                chain = fresh;
            }
            Page *tail = m_pLast;
            while (tail && tail->m_pNext)
                tail = tail->m_pNext;
            while (chain) {
                Page *next = chain->m_pNext;
                chain->m_pNext = nullptr;
                chain->m_pPrev = tail;
                if (tail)
                    tail->m_pNext = chain;
                else
                    m_pFirst = m_pLast = chain;
                tail = chain;
                ++m_pageCount;
                chain = next;
            }
        }
        Page *page = m_pLast;
        while (missing > 0 && page) {
            while (page->m_used < m_capacity && missing > 0) {
                page->entries()[page->m_used++] = T();
                --missing;
            }
            m_pLast = page;
            page = page->m_pNext;
        }
        m_count = n;
    }

    /// Frees every page; the list has no pages and no entries.
    void clear()
    {
        Page *page = m_pFirst;
        while (page) {
            Page *next = page->m_pNext;
            Allocator::deallocate(page);
            page = next;
        }
        m_pFirst = m_pLast = nullptr;
        m_pageCount = 0;
        m_count = 0;
    }

private:
    Page *newPage()
    {
        auto *page =
                static_cast<Page *>(Allocator::allocate(sizeof(Page) + sizeof(T) * m_capacity));
        if (!page)
            throw L"Tavo::eOutOfMemory";
        page->m_pNext = nullptr;
        page->m_pPrev = nullptr;
        page->m_used = 0;
        return page;
    }

    void checkInside(const Position &position) const
    {
        if (!position.page || position.index >= position.page->m_used)
            throw L"eInvalidIndex";
    }

    // Joins the page's neighbours (pages kept after the last one stay linked) and frees it.
    void unlinkAndFree(Page *page)
    {
        if (page->m_pPrev)
            page->m_pPrev->m_pNext = page->m_pNext;
        else
            m_pFirst = page->m_pNext;
        if (page->m_pNext)
            page->m_pNext->m_pPrev = page->m_pPrev;
        if (page == m_pLast)
            m_pLast = page->m_pPrev ? page->m_pPrev : m_pFirst;
        Allocator::deallocate(page);
        --m_pageCount;
    }

    Page *m_pFirst = nullptr;
    Page *m_pLast = nullptr;
    int m_pageCount = 0;
    std::uint32_t m_capacity;
    int m_count = 0;
};
