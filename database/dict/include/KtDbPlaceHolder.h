#pragma once

// An object without data that holds a dictionary entry.

#include "KtDbObject.h"

/// An object without data whose meaning is the key it stands under, such as a plot style name.
class PVDATABASE_EXPORT KtDbPlaceHolder : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbPlaceHolder)
public:
    KtDbPlaceHolder() = default;
    ~KtDbPlaceHolder() override = default;

    /// The common groups; up to R14 also the subclass marker. The filer's status.
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The common groups (their failure is answered); anything after the subclass marker is
    /// read and ignored. The filer's status.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
};
