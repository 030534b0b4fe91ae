// The graphics system's node of a drawable.
#pragma once

class KtGiDrawable;

/// What the graphics system keeps for a drawable it draws as a root or below one; the drawable
/// holds it (KtGiDrawable::setGsNode) without owning it. Nodes are deleted only through the
/// graphics system's own class, never through this interface.
class KtGsNode
{
public:
    /// The drawable the node stands for, or null once it has been taken away.
    virtual KtGiDrawable *drawable() const = 0;
    /// Forgets the drawable, which is going away before the node.
    virtual void setDrawableNull() = 0;

protected:
    KtGsNode() = default;
    ~KtGsNode() = default;
    KtGsNode(const KtGsNode &) = default;
    KtGsNode &operator=(const KtGsNode &) = default;
};
