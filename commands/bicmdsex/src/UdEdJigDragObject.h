// The application's drag object as a jig drives it: every drag callback goes to the jig.
#pragma once

#include "KtEdJig.h"

class UdEdJig;

/// The drag object of a jig that answers isReadyKtEdJig true; owned by that jig.
class KtEdJigEx : public KtEdDrag
{
public:
    explicit KtEdJigEx(UdEdJig *owner) : m_owner(owner) {}

    /// The jig's entities, or its jigEntities while it has none.
    KtArray<KtDbEntity *> entities() const override;
    int sampler() override;
    bool update() override;
    KtDbEntity *entity() const override;

    /// Drags every entity of entities() instead of the one of entity().
    void setMultipleEntities(bool on) { m_multipleEntities = on; }

    bool multipleEntities() const { return m_multipleEntities; }

    UdEdJig *owner() const { return m_owner; }

private:
    UdEdJig *m_owner;
};
