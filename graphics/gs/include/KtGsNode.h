// The graphics node a drawable carries once a graphics model holds it.
#pragma once

class KtGiDrawable;

/// What the drawing side knows of a graphics node: its drawable, and how the drawable lets go
/// of it. Nodes are deleted only through their implementation.
class KtGsNode
{
public:
    /// The drawable of the node, or null once it let go.
    virtual KtGiDrawable *drawable() const = 0;
    virtual void setDrawableNull() = 0;

protected:
    ~KtGsNode() = default;
};
