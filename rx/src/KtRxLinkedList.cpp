// The generic collection interfaces and the linked list.
#include "KtRxLinkedList.h"

#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvHeap.h"

#include <new>

KTRX_DEFINE_CLASS(KtRxIterable, KtRxObject, L"KtRxIterable", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtRxGenericCollection, KtRxIterable, L"KtRxGenericCollection", L"KtRxIterable", 0,
                  0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtRxLinkedList, KtRxGenericCollection, L"KtRxLinkedList",
                  L"KtRxGenericCollection", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtRxLinkedListIterator, KtRxIterator, L"KtRxLinkedListIterator", L"AcRxIterator",
                  0, 0, 0, nullptr, nullptr, nullptr)

bool IsObjectIterable(KtRxObject *object)
{
    return ktrxIsKindOf(object, KtRxIterable::desc());
}

KtRxIterable *GetIterableInterface(KtRxObject *object)
{
    return IsObjectIterable(object) ? static_cast<KtRxIterable *>(object) : nullptr;
}

bool KtRxLinkedListIterator::next()
{
    if (!m_node)
        return false;
    m_node = m_node->next;
    return m_node != nullptr;
}

KtRxLinkedList::KtRxLinkedList() : m_first(nullptr), m_last(nullptr), m_count(0) {}

KtRxLinkedList::~KtRxLinkedList()
{
    removeAll();
}

KtRxListNode *KtRxLinkedList::newNode(KtRxListNode *prev, KtRxListNode *next, KtRxObject *obj)
{
    void *memory = _pvMalloc(sizeof(KtRxListNode));
    if (!memory)
        throw std::bad_alloc();
    KtRxListNode *node = static_cast<KtRxListNode *>(memory);
    node->prev = prev;
    node->next = next;
    node->object = obj;
    if (prev)
        prev->next = node;
    else
        m_first = node;
    if (next)
        next->prev = node;
    else
        m_last = node;
    ++m_count;
    return node;
}

KtRxListNode *KtRxLinkedList::nodeOf(KtRxIterator *it) const
{
    KtRxLinkedListIterator *own = KtRxLinkedListIterator::cast(it);
    if (!own)
        KtRxModuleGlobal::moduleFatalError(Tavo::eNotThatKindOfClass);
    return own->curNode();
}

void KtRxLinkedList::unlink(KtRxListNode *node)
{
    if (node->prev)
        node->prev->next = node->next;
    else
        m_first = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_last = node->prev;
    --m_count;
    _pvFree(node);
}

KtRxIterator *KtRxLinkedList::newIterator() const
{
    return new KtRxLinkedListIterator(m_first);
}

KtRxObject *&KtRxLinkedList::addTail()
{
    return newNode(m_last, nullptr, nullptr)->object;
}

KtRxObject *&KtRxLinkedList::addTail(KtRxObject *obj)
{
    return newNode(m_last, nullptr, obj)->object;
}

KtRxObject *&KtRxLinkedList::addFront()
{
    return newNode(nullptr, m_first, nullptr)->object;
}

KtRxObject *&KtRxLinkedList::addFront(KtRxObject *obj)
{
    return newNode(nullptr, m_first, obj)->object;
}

KtRxObject *&KtRxLinkedList::addAfter(KtRxIterator *it)
{
    return addAfter(it, nullptr);
}

KtRxObject *&KtRxLinkedList::addAfter(KtRxIterator *it, KtRxObject *obj)
{
    if (!it || it->done())
        return addTail(obj);
    KtRxListNode *node = nodeOf(it);
    return newNode(node, node->next, obj)->object;
}

KtRxGenericCollection &KtRxLinkedList::insertTail(const KtRxGenericCollection &other)
{
    // Count first: appending a list to itself would otherwise walk into its own new nodes.
    int n = other.count();
    KtRxIterator *it = other.newIterator();
    for (int i = 0; i < n && !it->done(); ++i) {
        addTail(it->object());
        it->next();
    }
    delete it;
    return *this;
}

KtRxGenericCollection &KtRxLinkedList::insertFront(const KtRxGenericCollection &other)
{
    int n = other.count();
    KtRxIterator *it = other.newIterator();
    for (int i = 0; i < n && !it->done(); ++i) {
        if (i == 0)
            addFront(it->object());
        else
            newNode(m_first, m_first->next, it->object());
        it->next();
    }
    delete it;
    return *this;
}

KtRxGenericCollection &KtRxLinkedList::insertAt(KtRxIterator *it,
                                                const KtRxGenericCollection &other)
{
    if (!it)
        return insertTail(other);
    int n = other.count();
    KtRxIterator *source = other.newIterator();
    for (int i = 0; i < n && !source->done(); ++i) {
        addAfter(it, source->object());
        source->next();
    }
    delete source;
    return *this;
}

KtRxObject *KtRxLinkedList::removeTail()
{
    if (!m_last)
        return nullptr;
    KtRxObject *obj = m_last->object;
    unlink(m_last);
    return obj;
}

KtRxObject *KtRxLinkedList::removeFront()
{
    if (!m_first)
        return nullptr;
    KtRxObject *obj = m_first->object;
    unlink(m_first);
    return obj;
}

KtRxObject *KtRxLinkedList::removeAt(KtRxIterator *it)
{
    if (!it || it->done())
        return nullptr;
    KtRxListNode *node = nodeOf(it);
    KtRxObject *obj = node->object;
    unlink(node);
    return obj;
}

KtRxObject *KtRxLinkedList::removeAt(KtRxObject *obj)
{
    for (KtRxListNode *node = m_first; node; node = node->next) {
        if (node->object == obj) {
            unlink(node);
            return obj;
        }
    }
    return nullptr;
}

void KtRxLinkedList::removeAll()
{
    KtRxListNode *node = m_first;
    while (node) {
        KtRxListNode *next = node->next;
        _pvFree(node);
        node = next;
    }
    m_first = m_last = nullptr;
    m_count = 0;
}

KtRxObject *KtRxLinkedList::setTail(KtRxObject *obj)
{
    if (!m_last)
        return nullptr;
    KtRxObject *old = m_last->object;
    m_last->object = obj;
    return old;
}

KtRxObject *KtRxLinkedList::setFront(KtRxObject *obj)
{
    if (!m_first)
        return nullptr;
    KtRxObject *old = m_first->object;
    m_first->object = obj;
    return old;
}

KtRxObject *KtRxLinkedList::setAt(KtRxIterator *it, KtRxObject *obj)
{
    if (!it || it->done())
        return nullptr;
    KtRxListNode *node = nodeOf(it);
    KtRxObject *old = node->object;
    node->object = obj;
    return old;
}

KtRxObject *KtRxLinkedList::front() const
{
    return m_first ? m_first->object : nullptr;
}

KtRxObject *KtRxLinkedList::tail() const
{
    return m_last ? m_last->object : nullptr;
}

KtRxIterator *KtRxLinkedList::find(KtRxObject *obj) const
{
    KtRxListNode *node = m_first;
    while (node && node->object != obj)
        node = node->next;
    return new KtRxLinkedListIterator(node);
}

bool KtRxLinkedList::contains(const KtRxObject *obj) const
{
    for (KtRxListNode *node = m_first; node; node = node->next) {
        if (node->object == obj)
            return true;
        if (obj && node->object && node->object->isEqualTo(obj))
            return true;
    }
    return false;
}
