/*
 * Reference-counted tree nodes that tie drawables to the scene graph. A parent holds a reference
 * to each child it lists, and a node deletes itself when its last reference is released, which in
 * turn releases its children.
 */
#include "PvGsNodeImpl.h"

#include "KtGiDrawable.h"

PvGsNodeImpl::~PvGsNodeImpl()
{
    m_pParentNode = nullptr;
    m_pDrawable = nullptr;
    // Every entry came from addChild, which takes only our own nodes.
    std::list<KtGsNode *> children;
    // The list is emptied first, so no child is still listed while it is being released.
    children.swap(m_subCacheList);
    for (KtGsNode *child : children)
        static_cast<PvGsNodeImpl *>(child)->release();
}

KtDbObjectId PvGsNodeImpl::objectId() const
{
    return m_pDrawable ? m_pDrawable->id() : KtDbObjectId();
}

bool PvGsNodeImpl::addChild(PvGsNodeImpl *node)
{
    if (!node)
        return false;
    m_subCacheList.push_back(node);
    node->addRef();
    return true;
}

bool PvGsNodeImpl::eraseChild(PvGsNodeImpl *node)
{
    if (!node)
        return false;
    const auto before = m_subCacheList.size();
    m_subCacheList.remove(node);
    if (m_subCacheList.size() != before)
        node->release();
    return true;
}

// Searches depth first and does not test the node itself. The children must form no loop, or the
// recursion would not end.
bool PvGsNodeImpl::findSubNode(const KtGsNode *node) const
{
    for (const KtGsNode *child : m_subCacheList) {
        if (child == node)
            return true;
        if (static_cast<const PvGsNodeImpl *>(child)->findSubNode(node))
            return true;
    }
    return false;
}

// From a count of 2 the node lives on; from 1 it unlinks its drawable and is deleted, so the
// caller must not touch it afterwards.
void PvGsNodeImpl::release()
{
    if (--m_referenceCount > 0)
        return;
    // A drawable that carries another node by now keeps it.
    if (m_pDrawable && m_pDrawable->gsNode() == this)
        m_pDrawable->setGsNode(nullptr);
    delete this;
}
