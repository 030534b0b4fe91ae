#pragma once

// Not public: the base of the container iterators that object iterators walk with.

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbEntity;
class KtDbEntityContainer;
class KtDbStubContainer;

/// One walk over the entities of a container. Concrete iterators come with their containers.
class PVDATABASE_EXPORT KtDbSpaceIterator : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbSpaceIterator)
public:
    /// A new iterator over container's list started at its beginning (or end) with the skip
    /// flag; the caller deletes it. The last argument is not used.
    static KtDbSpaceIterator *createIterator(const KtDbEntityContainer *container, bool atBeginning,
                                             bool skipErased, bool unused);
    /// The same over a block's stub container.
    static KtDbSpaceIterator *createIterator(const KtDbStubContainer *container, bool atBeginning,
                                             bool skipErased, bool unused);

    virtual void start(bool atEnd, bool skipErased) = 0;
    virtual bool done() const = 0;
    virtual void step(bool backwards, bool skipErased) = 0;
    virtual Tavo::ErrorStatus setPosition(KtDbEntity *entity) = 0;
    virtual Tavo::ErrorStatus setPosition(KtDbObjectId id) = 0;
    virtual KtDbObjectId objectId() const = 0;
    /// The current entity opened in mode; null when it cannot be opened.
    virtual KtDbEntity *entity(KtDb::OpenMode mode, bool openErased) = 0;
};
