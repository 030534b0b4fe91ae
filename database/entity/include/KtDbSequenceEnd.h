#pragma once

// The end marker of the sub-entities that a polyline, mesh or block reference owns.

#include "KtDbEntity.h"

class KtDbSystemInternals;

/// The end marker of the sub-entities that a polyline, mesh or block reference owns. It has no
/// data beyond the common entity properties, draws nothing and never casts or receives shadows.
class PVDATABASE_EXPORT KtDbSequenceEnd : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbSequenceEnd)
public:
    KtDbSequenceEnd();
    ~KtDbSequenceEnd() override;

    /// False.
    bool castShadows() const override;
    /// Does nothing; eOk.
    Tavo::ErrorStatus setCastShadows(bool on) override;
    /// False.
    bool receiveShadows() const override;
    /// Does nothing; eOk.
    Tavo::ErrorStatus setReceiveShadows(bool on) override;

protected:
    explicit KtDbSequenceEnd(KtDbSystemInternals *internals);
};
