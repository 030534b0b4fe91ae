// A drawable for the model and node tests: it keeps the node it is given and answers a set id.
#pragma once

#include "KtGiDrawable.h"

class PvGsNodeTestDrawable : public KtGiDrawable
{
public:
    explicit PvGsNodeTestDrawable(KtDbObjectId id = KtDbObjectId()) : m_id(id) {}

    std::uint32_t setAttributes(KtGiDrawableTraits *) override { return 0; }

    bool worldDraw(KtGiWorldDraw *) override { return true; }

    void viewportDraw(KtGiViewportDraw *) override {}

    bool isPersistent() const override { return !m_id.isNull(); }

    KtDbObjectId id() const override { return m_id; }

    void setGsNode(KtGsNode *node) override
    {
        m_node = node;
        ++nodeCalls;
    }

    KtGsNode *gsNode() const override { return m_node; }

    int nodeCalls = 0;

private:
    KtDbObjectId m_id;
    KtGsNode *m_node = nullptr;
};

/// A distinct id per n that no database hands out; the tests only compare such ids.
inline KtDbObjectId pvGsTestId(int n)
{
    static char stubs[64];
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(stubs + n));
}
