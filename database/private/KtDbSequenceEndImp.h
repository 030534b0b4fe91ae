#pragma once

// Not public: the implementation of the sequence end.

#include "KtDbEntityImp.h"

/// The common entity data alone; the shadow flags are never set.
class PVDATABASE_EXPORT KtDbSequenceEndImp : public KtDbEntityImp
{
public:
    explicit KtDbSequenceEndImp(KtDbObject *facade);
    ~KtDbSequenceEndImp() override;

    /// The entity groups; a bag filer then gets the owner's id as group -2.
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The entity groups; read through a bag filer, the owning 2D polyline gets its default
    /// widths passed to its vertices.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;

    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    Tavo::ErrorStatus setCastShadows(bool on) override;
    Tavo::ErrorStatus setReceiveShadows(bool on) override;
};
