#pragma once

// A persistent list of object ids.

#include "KtDbObject.h"

class KtDbIdBufferImp;
class KtDbIdBufferIterator;

/// An ordered list of object ids kept in the drawing, duplicates allowed. An external
/// reference saved unloaded to an R14 file carries one under "ACAD_UNLOAD".
class PVDATABASE_EXPORT KtDbIdBuffer : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbIdBuffer)
public:
    /// growLength is accepted for callers that pass one and has no effect.
    explicit KtDbIdBuffer(int growLength = 8);
    ~KtDbIdBuffer() override;

    /// Appends id to the list.
    Tavo::ErrorStatus addId(const KtDbObjectId &id);
    /// The number of ids listed.
    int numIds() const;
    /// Empties the list.
    void removeAll();
    /// No iterator is provided: null.
    KtDbIdBufferIterator *newIterator();

    /// The reserved byte, the count and the ids as soft pointers. A file filer leaves out the
    /// erased ids and counts only those it writes. The filer's status.
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// The reserved byte, the count and the ids. From a file the null ids are dropped; any
    /// other filer gives back exactly the ids written. eDwgObjectImproperlyRead for a negative
    /// count, else the filer's status.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    /// The subclass marker and a 330 group for every id, erased ones included.
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Every 330 group after the subclass marker appends its id; eOk when the marker is not
    /// there, else the filer's status.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;

private:
    KtDbIdBufferImp *imp() const;
};
