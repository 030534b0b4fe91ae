#pragma once

// Object contexts: the named settings (annotation scales ...) that annotative objects keep
// data for, the collections that hold them and the database's manager of those collections.

#include "KtRxClass.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <map>
#include <string>

class KtDbObject;
class KtDbObjectContextCollectionIterator;

/// An abstract context: a name, a number that identifies it within its collection and the name
/// of that collection.
class PVDATABASE_EXPORT KtDbObjectContext : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbObjectContext)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    KtDbObjectContext() = default;
    ~KtDbObjectContext() override = default;

    virtual Tavo::ErrorStatus getName(KtString &name) const = 0;
    virtual void setName(const KtString &name) = 0;
    virtual long long uniqueIdentifier() const = 0;
    virtual KtString collectionName() const = 0;
};

/// The walk over the contexts of a collection in name order.
class PVDATABASE_EXPORT KtDbObjectContextCollectionIterator : public KtRxObject
{
public:
    KtDbObjectContextCollectionIterator() = default;
    ~KtDbObjectContextCollectionIterator() override = default;

    /// The class registered as "KtDbObjectContextCollectionIterator": none, so null.
    static KtRxClass *desc();
    KtRxClass *isA() const override;

    virtual Tavo::ErrorStatus start() = 0;
    virtual bool next() = 0;
    virtual bool done() const = 0;
    /// A new copy of the current context (the caller deletes it).
    virtual Tavo::ErrorStatus getContext(KtDbObjectContext *&context) const = 0;
};

/// The abstract collection of the contexts of one kind in a database.
class PVDATABASE_EXPORT KtDbObjectContextCollection : public KtRxObject
{
public:
    KtDbObjectContextCollection() = default;
    ~KtDbObjectContextCollection() override = default;

    /// The class registered as "KtDbObjectContextCollection": none, so null.
    static KtRxClass *desc();
    KtRxClass *isA() const override;

    virtual KtString name() const = 0;
    virtual KtDbObjectContext *currentContext(const KtDbObject *object) const = 0;
    virtual Tavo::ErrorStatus setCurrentContext(const KtDbObjectContext *context) = 0;
    virtual Tavo::ErrorStatus addContext(const KtDbObjectContext *context) = 0;
    virtual Tavo::ErrorStatus removeContext(const KtString &name) = 0;
    virtual Tavo::ErrorStatus lockContext(const KtDbObjectContext *context) = 0;
    virtual Tavo::ErrorStatus unlockContext() = 0;
    virtual bool locked() const = 0;
    /// The context of that name (owned by the collection), or null.
    virtual KtDbObjectContext *getContext(const KtString &name) const = 0;
    virtual bool hasContext(const KtString &name) const = 0;
    /// A new iterator; the caller deletes it.
    virtual KtDbObjectContextCollectionIterator *newIterator() const = 0;
};

/// The context collections of one database by name; it owns the collections registered with it.
class PVDATABASE_EXPORT KtDbObjectContextManager : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbObjectContextManager)
    /// The same registration with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

public:
    KtDbObjectContextManager() = default;
    ~KtDbObjectContextManager() override;
    KtDbObjectContextManager(const KtDbObjectContextManager &) = delete;
    KtDbObjectContextManager &operator=(const KtDbObjectContextManager &) = delete;

    /// eInvalidInput for a null collection or an empty name. A name registered already keeps
    /// its collection (the new one stays with the caller); otherwise the manager takes it.
    Tavo::ErrorStatus registerContextCollection(const KtString &name,
                                                KtDbObjectContextCollection *collection);
    /// eOk when an entry was removed (the collection goes back to the caller), else eKeyNotFound.
    Tavo::ErrorStatus unregisterContextCollection(const KtString &name);
    /// The registered collection or null.
    KtDbObjectContextCollection *contextCollection(const KtString &name) const;

private:
    std::map<std::wstring, KtDbObjectContextCollection *> m_collections;
};

class KtDbAnnotationScaleCollectionImp;
class KtDbObjectId;
class KtDbScale;

/// Fills the two annotation-scale collections of the scale list's database from the SCALE
/// objects of that list, once: nothing happens while the annotation-scale collection holds any.
PVDATABASE_EXPORT void ktdbInitializeRuntimeAnnotationCollection(const KtDbObjectId &scaleListId);
/// Enters an annotation scale made from scale in collection unless it holds one of that name.
PVDATABASE_EXPORT void
ktdbAddRuntimeScaleInternalFromAnnotationScale(KtDbScale *scale,
                                               KtDbAnnotationScaleCollectionImp *collection);
/// The same with a viewport annotation scale.
PVDATABASE_EXPORT void
ktdbAddRuntimeScaleInternalFromAnnotationScaleView(KtDbScale *scale,
                                                   KtDbAnnotationScaleCollectionImp *collection);
