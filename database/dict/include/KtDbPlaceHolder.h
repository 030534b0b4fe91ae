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
    /// A plot style name travels by name: into the destination's plot style name dictionary
    /// (owner is a database) or into owner (a dictionary), mapped to an entry of the same key
    /// when there is one, else cloned under the key. Other placeholders, and every context
    /// that copies within a drawing, clone the common way. clone is null unless one was made.
    /// eOk, eInvalidOwnerObject for another owner, the status of the owner's lookup or of the
    /// destination's open, of the clone or of the store.
    Tavo::ErrorStatus wblockClone(KtRxObject *owner, KtDbObject *&clone, KtDbIdMapping &idMap,
                                  bool isPrimary = true) const override;
};
