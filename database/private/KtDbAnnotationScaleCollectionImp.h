#pragma once

// Not public: the contexts of the annotation-scale collections.

#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <map>
#include <string>
#include <vector>

class KtDbAnnotationScale;
class KtDbDatabase;
class KtDbObjectContext;
class KtDbObjectContextCollection;
class KtRxClass;

/// The contexts of one annotation-scale collection by name, its database and its current
/// context. Contexts taken out of the collection, and fetched copies no longer current, are
/// kept until the collection goes: records of annotative objects may still point at them.
class PVDATABASE_EXPORT KtDbAnnotationScaleCollectionImp
{
public:
    explicit KtDbAnnotationScaleCollectionImp(KtDbDatabase *db) : m_pDatabase(db) {}

    virtual ~KtDbAnnotationScaleCollectionImp();
    KtDbAnnotationScaleCollectionImp(const KtDbAnnotationScaleCollectionImp &) = delete;
    KtDbAnnotationScaleCollectionImp &operator=(const KtDbAnnotationScaleCollectionImp &) = delete;

    /// The implementation of a collection of this family; null for other collections.
    static KtDbAnnotationScaleCollectionImp *getImpl(const KtDbObjectContextCollection *collection);

    /// The runtime class of the collection's contexts.
    virtual KtRxClass *annotationContextClass() const;
    /// Whether context is of the collection's context class (or derived from it).
    virtual bool acceptsContext(const KtDbObjectContext *context) const;
    /// A new context of the collection's class standing for the SCALE object scaleId.
    virtual KtDbAnnotationScale *createAnnotation(const class KtDbObjectId &scaleId) const;

    Tavo::ErrorStatus addContext(const KtDbObjectContext *context, bool isUnitScale);
    Tavo::ErrorStatus removeContext(const KtString &name);
    /// Takes context under its name; false (and context left with the caller) when the name is
    /// held already or empty.
    bool enterContext(KtDbObjectContext *context);

    KtDbDatabase *database() const { return m_pDatabase; }

    void setDatabase(KtDbDatabase *db) { m_pDatabase = db; }

    KtDbDatabase *m_pDatabase = nullptr;
    KtDbAnnotationScale *m_pCurrent = nullptr;
    std::map<std::wstring, KtDbObjectContext *> m_contexts;
    /// Contexts no longer in the map, destroyed with the collection.
    std::vector<KtDbObjectContext *> m_retired;
};

/// The viewport collection's contexts.
class PVDATABASE_EXPORT KtDbAnnotationScaleViewCollectionImp
    : public KtDbAnnotationScaleCollectionImp
{
public:
    using KtDbAnnotationScaleCollectionImp::KtDbAnnotationScaleCollectionImp;

    KtRxClass *annotationContextClass() const override;
    bool acceptsContext(const KtDbObjectContext *context) const override;
    KtDbAnnotationScale *createAnnotation(const class KtDbObjectId &scaleId) const override;
};
