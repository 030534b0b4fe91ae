// The graphics system's node of a drawable, with the nodes of the drawables drawn below it.
#pragma once

#include "KtGsNode.h"
#include "PvGraphicsExport.h"

#include <list>

/// The node a graphics model attaches to a drawable. Its child nodes are drawn after the
/// drawable, into the drawable's display object. The drawable and the parent are not owned.
class PVGRAPHICS_EXPORT PvGsNodeImpl : public KtGsNode
{
public:
    explicit PvGsNodeImpl(KtGiDrawable *drawable = nullptr) : m_pDrawable(drawable) {}

    virtual ~PvGsNodeImpl();
    PvGsNodeImpl(const PvGsNodeImpl &) = delete;
    PvGsNodeImpl &operator=(const PvGsNodeImpl &) = delete;

    KtGiDrawable *drawable() const override { return m_pDrawable; }

    void setDrawable(KtGiDrawable *drawable) { m_pDrawable = drawable; }

    void setDrawableNull() override { m_pDrawable = nullptr; }

    KtGsNode *parentNode() const { return m_pParentNode; }

    void setParentNode(KtGsNode *node) { m_pParentNode = node; }

    /// The child nodes, in drawing order.
    std::list<KtGsNode *> &getSubCacheList() { return m_subCacheList; }

    const std::list<KtGsNode *> &getSubCacheList() const { return m_subCacheList; }

private:
    KtGiDrawable *m_pDrawable = nullptr;
    KtGsNode *m_pParentNode = nullptr;
    int m_referenceCount = 1;
    std::list<KtGsNode *> m_subCacheList;
};
