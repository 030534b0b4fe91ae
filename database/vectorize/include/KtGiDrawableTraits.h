// The traits object a drawable's setAttributes writes into.
#pragma once

#include "KtGiSubEntityTraits.h"

/// Adds what a drawable sets up once for itself before it draws.
class PVDATABASE_EXPORT KtGiDrawableTraits : public KtGiSubEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiDrawableTraits)
public:
    ~KtGiDrawableTraits() override;

    /// Does nothing here.
    virtual void setupForEntity(KtDbEntity *entity) { (void)entity; }

    /// Does nothing here.
    virtual void addLight(const KtDbObjectId &lightId) { (void)lightId; }

    /// Does nothing here.
    virtual void setLayerFlags(std::uint8_t flags) { (void)flags; }
};
