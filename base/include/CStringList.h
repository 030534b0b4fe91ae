// Doubly linked list of wide strings with positions.
#pragma once

#include "PvOsBaseExport.h"

#include <cstdint>

#include "CStdStr.h"

struct CPlex;
struct __POSITION;
/// An opaque position in a list or map; null means none.
typedef __POSITION *POSITION;

/// Nodes come from blocks of blockSize nodes that stay allocated until the list is empty.
/// Positions and the non-empty requirement of GetHead and GetTail are not checked. A null text
/// counts as the empty string.
class PVOSBASE_EXPORT CStringList
{
public:
    explicit CStringList(std::int64_t blockSize = 10);
    ~CStringList();
    CStringList(const CStringList &) = delete;
    CStringList &operator=(const CStringList &) = delete;

    std::int64_t GetCount() const { return m_nCount; }

    std::int64_t GetSize() const { return m_nCount; }

    bool IsEmpty() const { return m_nCount == 0; }

    CStdStr<wchar_t> &GetHead();
    const CStdStr<wchar_t> &GetHead() const;
    CStdStr<wchar_t> &GetTail();
    const CStdStr<wchar_t> &GetTail() const;
    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    /// The string at pos; pos moves to the next (or previous) node, null past the end.
    CStdStr<wchar_t> &GetNext(POSITION &pos);
    const CStdStr<wchar_t> &GetNext(POSITION &pos) const;
    CStdStr<wchar_t> &GetPrev(POSITION &pos);
    const CStdStr<wchar_t> &GetPrev(POSITION &pos) const;
    CStdStr<wchar_t> &GetAt(POSITION pos);
    const CStdStr<wchar_t> &GetAt(POSITION pos) const;
    /// The text may lie inside the node's own string.
    void SetAt(POSITION pos, const CStdStr<wchar_t> &text);
    void SetAt(POSITION pos, const wchar_t *text);

    POSITION AddHead(const CStdStr<wchar_t> &text);
    POSITION AddHead(const wchar_t *text);
    POSITION AddTail(const CStdStr<wchar_t> &text);
    POSITION AddTail(const wchar_t *text);
    /// Copies of all strings of other, in their order; other may be this list.
    void AddHead(const CStringList *other);
    void AddTail(const CStringList *other);
    CStdStr<wchar_t> RemoveHead();
    CStdStr<wchar_t> RemoveTail();
    /// A null pos means AddHead (or AddTail).
    POSITION InsertBefore(POSITION pos, const CStdStr<wchar_t> &text);
    POSITION InsertBefore(POSITION pos, const wchar_t *text);
    POSITION InsertAfter(POSITION pos, const CStdStr<wchar_t> &text);
    POSITION InsertAfter(POSITION pos, const wchar_t *text);
    void RemoveAt(POSITION pos);
    void RemoveAll();

    /// Null when index < 0 or index >= count.
    POSITION FindIndex(std::int64_t index) const;
    /// The first node after `after` (from the head when null) whose string equals text.
    POSITION Find(const CStdStr<wchar_t> &text, POSITION after = nullptr) const;
    POSITION Find(const wchar_t *text, POSITION after = nullptr) const;

    struct CNode
    {
        CNode *pNext;
        CNode *pPrev;
        CStdStr<wchar_t> data;
    };

    /// Whether the list holds any node block (blocks are released when the list empties).
    bool hasBlocks() const { return m_pBlocks != nullptr; }

private:
    CNode *NewNode(CNode *prev, CNode *next);
    void FreeNode(CNode *node);

    CNode *m_pNodeHead = nullptr;
    CNode *m_pNodeTail = nullptr;
    std::int64_t m_nCount = 0;
    CNode *m_pNodeFree = nullptr;
    CPlex *m_pBlocks = nullptr;
    std::int64_t m_nBlockSize;
};
