// Doubly linked list of wide strings.
#include "CStringList.h"

#include "PvAssert.h"

#include <new>
#include <utility>

#include "CPlex.h"

namespace {
using Str = CStdStr<wchar_t>;

inline CStringList::CNode *nodeOf(POSITION pos)
{
    return reinterpret_cast<CStringList::CNode *>(pos);
}

inline POSITION posOf(CStringList::CNode *node)
{
    return reinterpret_cast<POSITION>(node);
}
} // namespace

CStringList::CStringList(std::int64_t blockSize) : m_nBlockSize(blockSize > 0 ? blockSize : 10)
{
    PV_ASSERT(blockSize > 0 && "block size must be positive");
}

CStringList::~CStringList()
{
    RemoveAll();
}

CStringList::CNode *CStringList::NewNode(CNode *prev, CNode *next)
{
    if (!m_pNodeFree) {
        CPlex *block =
                CPlex::Create(m_pBlocks, static_cast<std::size_t>(m_nBlockSize), sizeof(CNode));
        if (!block)
            throw std::bad_alloc();
        // Thread back to front so that nodes are handed out in address order.
        CNode *node = static_cast<CNode *>(block->data()) + (m_nBlockSize - 1);
        for (std::int64_t i = m_nBlockSize - 1; i >= 0; --i, --node) {
            node->pNext = m_pNodeFree;
            m_pNodeFree = node;
        }
    }
    CNode *node = m_pNodeFree;
    m_pNodeFree = m_pNodeFree->pNext;
    node->pPrev = prev;
    node->pNext = next;
    new (&node->data) Str();
    ++m_nCount;
    return node;
}

void CStringList::FreeNode(CNode *node)
{
    node->data.~Str();
    node->pNext = m_pNodeFree;
    m_pNodeFree = node;
    --m_nCount;
    if (m_nCount == 0)
        RemoveAll();
}

void CStringList::RemoveAll()
{
    for (CNode *node = m_pNodeHead; node; node = node->pNext)
        node->data.~Str();
    m_nCount = 0;
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    if (m_pBlocks)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

Str &CStringList::GetHead()
{
    PV_ASSERT(m_pNodeHead && "GetHead of an empty list");
    return m_pNodeHead->data;
}

const Str &CStringList::GetHead() const
{
    PV_ASSERT(m_pNodeHead && "GetHead of an empty list");
    return m_pNodeHead->data;
}

Str &CStringList::GetTail()
{
    PV_ASSERT(m_pNodeTail && "GetTail of an empty list");
    return m_pNodeTail->data;
}

const Str &CStringList::GetTail() const
{
    PV_ASSERT(m_pNodeTail && "GetTail of an empty list");
    return m_pNodeTail->data;
}

POSITION CStringList::GetHeadPosition() const
{
    return posOf(m_pNodeHead);
}

POSITION CStringList::GetTailPosition() const
{
    return posOf(m_pNodeTail);
}

Str &CStringList::GetNext(POSITION &pos)
{
    CNode *node = nodeOf(pos);
    pos = posOf(node->pNext);
    return node->data;
}

const Str &CStringList::GetNext(POSITION &pos) const
{
    CNode *node = nodeOf(pos);
    pos = posOf(node->pNext);
    return node->data;
}

Str &CStringList::GetPrev(POSITION &pos)
{
    CNode *node = nodeOf(pos);
    pos = posOf(node->pPrev);
    return node->data;
}

const Str &CStringList::GetPrev(POSITION &pos) const
{
    CNode *node = nodeOf(pos);
    pos = posOf(node->pPrev);
    return node->data;
}

Str &CStringList::GetAt(POSITION pos)
{
    return nodeOf(pos)->data;
}

const Str &CStringList::GetAt(POSITION pos) const
{
    return nodeOf(pos)->data;
}

void CStringList::SetAt(POSITION pos, const Str &text)
{
    nodeOf(pos)->data = text;
}

void CStringList::SetAt(POSITION pos, const wchar_t *text)
{
    nodeOf(pos)->data = text;
}

POSITION CStringList::AddHead(const Str &text)
{
    Str copy(text); // text may live in a node of this list
    CNode *node = NewNode(nullptr, m_pNodeHead);
    node->data = std::move(copy);
    if (m_pNodeHead)
        m_pNodeHead->pPrev = node;
    else
        m_pNodeTail = node;
    m_pNodeHead = node;
    return posOf(node);
}

POSITION CStringList::AddHead(const wchar_t *text)
{
    return AddHead(Str(text));
}

POSITION CStringList::AddTail(const Str &text)
{
    Str copy(text);
    CNode *node = NewNode(m_pNodeTail, nullptr);
    node->data = std::move(copy);
    if (m_pNodeTail)
        m_pNodeTail->pNext = node;
    else
        m_pNodeHead = node;
    m_pNodeTail = node;
    return posOf(node);
}

POSITION CStringList::AddTail(const wchar_t *text)
{
    return AddTail(Str(text));
}

void CStringList::AddHead(const CStringList *other)
{
    if (!other)
        return;
    // Walk a fixed count so that adding to this same list stops at its old head.
    std::int64_t n = other->m_nCount;
    POSITION pos = other->GetTailPosition();
    for (std::int64_t i = 0; i < n; ++i)
        AddHead(other->GetPrev(pos));
}

void CStringList::AddTail(const CStringList *other)
{
    if (!other)
        return;
    std::int64_t n = other->m_nCount;
    POSITION pos = other->GetHeadPosition();
    for (std::int64_t i = 0; i < n; ++i)
        AddTail(other->GetNext(pos));
}

Str CStringList::RemoveHead()
{
    PV_ASSERT(m_pNodeHead && "RemoveHead of an empty list");
    if (!m_pNodeHead)
        return Str();
    CNode *node = m_pNodeHead;
    Str text(std::move(node->data));
    m_pNodeHead = node->pNext;
    if (m_pNodeHead)
        m_pNodeHead->pPrev = nullptr;
    else
        m_pNodeTail = nullptr;
    FreeNode(node);
    return text;
}

Str CStringList::RemoveTail()
{
    PV_ASSERT(m_pNodeTail && "RemoveTail of an empty list");
    if (!m_pNodeTail)
        return Str();
    CNode *node = m_pNodeTail;
    Str text(std::move(node->data));
    m_pNodeTail = node->pPrev;
    if (m_pNodeTail)
        m_pNodeTail->pNext = nullptr;
    else
        m_pNodeHead = nullptr;
    FreeNode(node);
    return text;
}

POSITION CStringList::InsertBefore(POSITION pos, const Str &text)
{
    if (!pos)
        return AddHead(text);
    Str copy(text);
    CNode *old = nodeOf(pos);
    CNode *node = NewNode(old->pPrev, old);
    node->data = std::move(copy);
    if (old->pPrev)
        old->pPrev->pNext = node;
    else
        m_pNodeHead = node;
    old->pPrev = node;
    return posOf(node);
}

POSITION CStringList::InsertBefore(POSITION pos, const wchar_t *text)
{
    return InsertBefore(pos, Str(text));
}

POSITION CStringList::InsertAfter(POSITION pos, const Str &text)
{
    if (!pos)
        return AddTail(text);
    Str copy(text);
    CNode *old = nodeOf(pos);
    CNode *node = NewNode(old, old->pNext);
    node->data = std::move(copy);
    if (old->pNext)
        old->pNext->pPrev = node;
    else
        m_pNodeTail = node;
    old->pNext = node;
    return posOf(node);
}

POSITION CStringList::InsertAfter(POSITION pos, const wchar_t *text)
{
    return InsertAfter(pos, Str(text));
}

void CStringList::RemoveAt(POSITION pos)
{
    PV_ASSERT(pos && "RemoveAt of no position");
    if (!pos)
        return;
    CNode *node = nodeOf(pos);
    if (node == m_pNodeHead)
        m_pNodeHead = node->pNext;
    else
        node->pPrev->pNext = node->pNext;
    if (node == m_pNodeTail)
        m_pNodeTail = node->pPrev;
    else
        node->pNext->pPrev = node->pPrev;
    FreeNode(node);
}

POSITION CStringList::FindIndex(std::int64_t index) const
{
    if (index < 0 || index >= m_nCount)
        return nullptr;
    CNode *node = m_pNodeHead;
    while (index-- > 0)
        node = node->pNext;
    return posOf(node);
}

POSITION CStringList::Find(const Str &text, POSITION after) const
{
    CNode *node = after ? nodeOf(after)->pNext : m_pNodeHead;
    for (; node; node = node->pNext) {
        if (node->data == text)
            return posOf(node);
    }
    return nullptr;
}

POSITION CStringList::Find(const wchar_t *text, POSITION after) const
{
    return Find(Str(text), after);
}
