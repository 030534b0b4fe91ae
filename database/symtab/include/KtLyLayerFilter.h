#pragma once

// The layer filter tree: the root that passes every layer, the filter of layers in use,
// property filters that select by expression and groups that list layers; and the manager that
// loads the tree from the drawing and stores it back.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtRxClass.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbDxfFiler;
class KtDbLayerTable;
class KtDbLayerTableRecord;
class KtLyBoolExpr;
class KtLyLayerFilterImp;
class KtLySystemInternals;

/// A filter of the layer filter tree. A filter owns the filters nested under it.
class PVDATABASE_EXPORT KtLyLayerFilter : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtLyLayerFilter)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    KtLyLayerFilter();
    /// Deletes its nested filters.
    ~KtLyLayerFilter() override;
    KtLyLayerFilter(const KtLyLayerFilter &) = delete;
    KtLyLayerFilter &operator=(const KtLyLayerFilter &) = delete;

    virtual const wchar_t *name() const;
    /// eInvalidInput, the name kept, for more than 254 characters or one of <>/\":;*+?|,
    virtual Tavo::ErrorStatus setName(const wchar_t *name);
    virtual bool allowRename() const;
    /// No image list, indices 29 and 30.
    virtual Tavo::ErrorStatus getImages(void *&imageList, unsigned int &expanded,
                                        unsigned int &collapsed) const;
    virtual KtLyLayerFilter *parent() const;
    virtual const KtArray<KtLyLayerFilter *> &getNestedFilters() const;
    /// Appends filter, which this filter then owns and parents; a filter nested elsewhere
    /// leaves its former parent. eInvalidInput for null, this filter or one above it.
    virtual Tavo::ErrorStatus addNested(KtLyLayerFilter *filter);
    /// Takes the first occurrence out; the caller owns the filter then, which has no parent
    /// once no occurrence is left.
    virtual Tavo::ErrorStatus removeNested(KtLyLayerFilter *filter);
    virtual Tavo::ErrorStatus generateNested();
    virtual bool dynamicallyGenerated() const;
    virtual bool allowNested() const;
    virtual bool allowDelete() const;
    virtual bool isProxy() const;
    virtual bool isIdFilter() const;
    /// The layer passes this filter and every filter above it.
    virtual bool filter(KtDbLayerTableRecord *layer) const;
    virtual Tavo::ErrorStatus showEditor();
    virtual const wchar_t *filterExpression() const;
    /// Empty text removes the expression; unparsable text changes nothing (eInvalidInput).
    virtual Tavo::ErrorStatus setFilterExpression(const wchar_t *expression);
    virtual const KtLyBoolExpr *filterExpressionTree() const;
    virtual bool compareTo(const KtLyLayerFilter *other) const;
    virtual Tavo::ErrorStatus readFrom(KtDbDxfFiler *filer);
    virtual Tavo::ErrorStatus writeTo(KtDbDxfFiler *filer) const;

    KtLyLayerFilterImp *imp() const { return m_pImp; }

protected:
    /// A filter without implementation, for classes that install their own.
    explicit KtLyLayerFilter(KtLySystemInternals *);
    void setImp(KtLyLayerFilterImp *imp);

private:
    KtLyLayerFilterImp *m_pImp = nullptr;
};

/// "All": passes every layer; neither renamed, deleted nor stored.
class PVDATABASE_EXPORT KtLyRootFilter : public KtLyLayerFilter
{
public:
    KTRX_DECLARE_CLASS(KtLyRootFilter)
    KtLyRootFilter();

    bool allowRename() const override { return false; }

    bool allowDelete() const override { return false; }

    bool dynamicallyGenerated() const override { return true; }

    bool filter(KtDbLayerTableRecord *layer) const override;
};

/// "All Used Layers": passes the layers in use; neither renamed, deleted nor stored.
class PVDATABASE_EXPORT KtLyInUseFilter : public KtLyLayerFilter
{
public:
    KTRX_DECLARE_CLASS(KtLyInUseFilter)
    KtLyInUseFilter();

    bool allowRename() const override { return false; }

    bool allowDelete() const override { return false; }

    bool dynamicallyGenerated() const override { return true; }

    bool filter(KtDbLayerTableRecord *layer) const override;
};

/// A filter that lists its layers.
class PVDATABASE_EXPORT KtLyLayerGroup : public KtLyLayerFilter
{
public:
    KTRX_DECLARE_CLASS(KtLyLayerGroup)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);
    KtLyLayerGroup();

    bool isIdFilter() const override { return true; }

    bool filter(KtDbLayerTableRecord *layer) const override;
    Tavo::ErrorStatus readFrom(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus writeTo(KtDbDxfFiler *filer) const override;
    virtual Tavo::ErrorStatus addLayerId(const KtDbObjectId &id);
    virtual Tavo::ErrorStatus removeLayerId(const KtDbObjectId &id);
    virtual const KtArray<KtDbObjectId> &layerIds() const;
};

PVDATABASE_EXPORT KtLyLayerFilter *makeKtLyLayerFilter();
PVDATABASE_EXPORT KtLyLayerFilter *makeKtLyRootFilter();
PVDATABASE_EXPORT KtLyLayerFilter *makeKtLyInUseFilter();
PVDATABASE_EXPORT KtLyLayerGroup *makeKtLyLayerGroup();

/// Loads the filter tree of a drawing and stores it back.
class PVDATABASE_EXPORT KtLyLayerFilterManager
{
public:
    virtual ~KtLyLayerFilterManager() = default;
    /// The tree that setFilters stored (the manager's); before that a tree loaded afresh, which
    /// belongs to the caller.
    virtual Tavo::ErrorStatus getFilters(KtLyLayerFilter *&root, KtLyLayerFilter *&current) = 0;
    /// Stores the tree in the drawing; the manager owns it from then on. eInvalidInput for a
    /// null root.
    virtual Tavo::ErrorStatus setFilters(KtLyLayerFilter *root, KtLyLayerFilter *current) = 0;
};

/// The manager of db, made on first use; null for a null database.
PVDATABASE_EXPORT KtLyLayerFilterManager *ktlyGetLayerFilterManager(KtDbDatabase *db);
/// The filter or one above it selects on the property USED.
PVDATABASE_EXPORT bool ktlyUsesUsed(const KtLyLayerFilter *filter);
PVDATABASE_EXPORT void ktlySetLayerUsed(KtDbLayerTableRecord *layer);
PVDATABASE_EXPORT void ktlySetAllLayersUsed(KtDbLayerTable *table);
/// The flat filter's pattern as relations of prefix joined by OR.
PVDATABASE_EXPORT KtString splitLegacyFilter(const KtString &pattern, const KtString &prefix);
