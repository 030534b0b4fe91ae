// The generic collection as a doubly linked list of nodes on the library heap.
#pragma once

#include "KtRxGenericCollection.h"

struct KtRxListNode
{
    KtRxListNode *prev;
    KtRxListNode *next;
    KtRxObject *object;
};

class PVRX_EXPORT KtRxLinkedListIterator : public KtRxIterator, public KtBaseClassWithNew
{
public:
    KTRX_DECLARE_CLASS(KtRxLinkedListIterator)
    using KtBaseClassWithNew::operator new;
    using KtBaseClassWithNew::operator delete;

    explicit KtRxLinkedListIterator(KtRxListNode *node = nullptr) : m_node(node) {}

    bool done() const override { return m_node == nullptr; }

    bool next() override;

    /// Null when done.
    KtRxObject *object() const override { return m_node ? m_node->object : nullptr; }

    KtRxListNode *curNode() const { return m_node; }

private:
    KtRxListNode *m_node;
};

class PVRX_EXPORT KtRxLinkedList : public KtRxGenericCollection, public KtBaseClassWithNew
{
public:
    KTRX_DECLARE_CLASS(KtRxLinkedList)
    using KtBaseClassWithNew::operator new;
    using KtBaseClassWithNew::operator delete;

    KtRxLinkedList();
    ~KtRxLinkedList() override;
    KtRxLinkedList(const KtRxLinkedList &) = delete;
    KtRxLinkedList &operator=(const KtRxLinkedList &) = delete;

    KtRxIterator *newIterator() const override;
    KtRxObject *&addTail() override;
    KtRxObject *&addTail(KtRxObject *obj) override;
    KtRxObject *&addFront() override;
    KtRxObject *&addFront(KtRxObject *obj) override;
    KtRxObject *&addAfter(KtRxIterator *it) override;
    KtRxObject *&addAfter(KtRxIterator *it, KtRxObject *obj) override;
    KtRxGenericCollection &insertTail(const KtRxGenericCollection &other) override;
    KtRxGenericCollection &insertFront(const KtRxGenericCollection &other) override;
    KtRxGenericCollection &insertAt(KtRxIterator *it, const KtRxGenericCollection &other) override;
    KtRxObject *removeTail() override;
    KtRxObject *removeFront() override;
    /// The iterator still names the released node afterwards and is good only for deletion.
    KtRxObject *removeAt(KtRxIterator *it) override;
    KtRxObject *removeAt(KtRxObject *obj) override;
    void removeAll() override;
    KtRxObject *setTail(KtRxObject *obj) override;
    KtRxObject *setFront(KtRxObject *obj) override;
    KtRxObject *setAt(KtRxIterator *it, KtRxObject *obj) override;
    KtRxObject *front() const override;
    KtRxObject *tail() const override;
    KtRxIterator *find(KtRxObject *obj) const override;

    bool isEmpty() const override { return m_first == nullptr; }

    int count() const override { return m_count; }

    bool contains(const KtRxObject *obj) const override;

private:
    KtRxListNode *newNode(KtRxListNode *prev, KtRxListNode *next, KtRxObject *obj);
    KtRxListNode *nodeOf(KtRxIterator *it) const;
    void unlink(KtRxListNode *node);

    KtRxListNode *m_first;
    KtRxListNode *m_last;
    int m_count;
};
