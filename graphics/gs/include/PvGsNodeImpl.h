// The graphics system's node of a drawable: scene-graph roots and their children.
#pragma once

#include "KtDbObjectId.h"
#include "KtGsNode.h"
#include "PvGraphicsExport.h"

#include <list>

/// A counted node. It lives while its count is positive: one reference from its creation (held
/// by the drawable that carries it), one for each root entry of a model and one for each parent
/// that lists it. The last release detaches it from its drawable and deletes it, releasing each
/// child once.
class PVGRAPHICS_EXPORT PvGsNodeImpl : public KtGsNode
{
public:
    /// Count 1, the drawable given (not owned), no parent, no children.
    explicit PvGsNodeImpl(KtGiDrawable *drawable = nullptr) : m_pDrawable(drawable) {}

    virtual ~PvGsNodeImpl();
    PvGsNodeImpl(const PvGsNodeImpl &) = delete;
    PvGsNodeImpl &operator=(const PvGsNodeImpl &) = delete;

    KtGiDrawable *drawable() const override { return m_pDrawable; }

    void setDrawableNull() override { m_pDrawable = nullptr; }

    /// Borrowed; the caller gives the node to the drawable (setGsNode).
    void setDrawable(KtGiDrawable *drawable) { m_pDrawable = drawable; }

    KtGsNode *parentNode() const { return m_pParentNode; }

    void setParentNode(KtGsNode *parent) { m_pParentNode = parent; }

    /// The child nodes, in drawing order.
    const std::list<KtGsNode *> &getSubCacheList() const { return m_subCacheList; }

    int referenceCount() const { return m_referenceCount; }

    /// Takes one more reference.
    void addRef() { ++m_referenceCount; }

    /// The drawable's id; the drawable must be set.
    KtDbObjectId objectId() const;

    /// Lists node as a child and takes a reference of it; false for null. The child's parent
    /// is not set.
    bool addChild(PvGsNodeImpl *node);
    /// Removes every entry of node and, when there was one, releases one reference of it; false
    /// for null.
    bool eraseChild(PvGsNodeImpl *node);
    /// Whether node is a child or a descendant, depth first.
    bool findSubNode(const KtGsNode *node) const;

    /// Drops one reference; the last one tells the drawable it has no node any more
    /// (setGsNode(null)) and deletes the node.
    void release();

private:
    KtGiDrawable *m_pDrawable = nullptr;
    KtGsNode *m_pParentNode = nullptr;
    int m_referenceCount = 1;
    std::list<KtGsNode *> m_subCacheList;
};
