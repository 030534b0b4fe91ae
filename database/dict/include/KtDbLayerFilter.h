#pragma once

// The indexes and the layer filter that drawing files carry: kept as data, never built.

#include "KtDbFilter.h"
#include "KtDbIndex.h"

class KtDbBlockTableRecord;
class KtDbLayerFilterImp;
class KtDbLayerIndexImp;
class KtDbLayerTable;
class KtDbSpatialIndexImp;
class KtString;

/// A spatial index read from a file. It removes itself from its dictionary and erases itself
/// as soon as a file has been read into it, so a drawing saved afterwards has none.
class PVDATABASE_EXPORT KtDbSpatialIndex : public KtDbIndex
{
    KTRX_DECLARE_CLASS(KtDbSpatialIndex)
public:
    KtDbSpatialIndex();
    ~KtDbSpatialIndex() override;

    /// Null.
    KtDbFilteredBlockIterator *newIterator(const KtDbFilter *filter) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus rebuildFull(KtDbIndexUpdateData *updateData) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus rebuildModified(KtDbBlockChangeIterator *changes) override;

private:
    KtDbSpatialIndexImp *imp() const;
};

/// The layer index of a block: per entry a layer name, a value and an owned object, kept as
/// read from the file.
class PVDATABASE_EXPORT KtDbLayerIndex : public KtDbIndex
{
    KTRX_DECLARE_CLASS(KtDbLayerIndex)
public:
    KtDbLayerIndex();
    ~KtDbLayerIndex() override;

    /// Null.
    KtDbFilteredBlockIterator *newIterator(const KtDbFilter *filter) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus rebuildFull(KtDbIndexUpdateData *updateData) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus rebuildModified(KtDbBlockChangeIterator *changes) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus compute(KtDbLayerTable *layers, KtDbBlockTableRecord *block);

    /// The number of entries.
    int numEntries() const;

private:
    KtDbLayerIndexImp *imp() const;
};

/// A list of layer names on a block reference, in the order added, duplicates allowed.
class PVDATABASE_EXPORT KtDbLayerFilter : public KtDbFilter
{
    KTRX_DECLARE_CLASS(KtDbLayerFilter)
public:
    KtDbLayerFilter();
    ~KtDbLayerFilter() override;

    /// The runtime class of KtDbLayerIndex.
    KtRxClass *indexClass() const override;
    /// Whether every name is a layer of the working database (or, without one, of the filter's
    /// own); false when there is no database or its layer table cannot be opened.
    virtual bool isValid() const;

    /// Appends a copy of name. eOk.
    Tavo::ErrorStatus add(const wchar_t *name);
    /// Removes the first name equal to name (letter case counts). eOk, also when none is.
    Tavo::ErrorStatus remove(const wchar_t *name);
    /// Points name at the stored name at position; eInvalidIndex outside 0..layerCount() - 1.
    Tavo::ErrorStatus getAt(int position, const wchar_t *&name) const;
    int layerCount() const;

private:
    KtDbLayerFilterImp *imp() const;
};
