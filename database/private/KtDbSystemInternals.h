#pragma once

// Not public: the accessors through which the library reaches behind its facades.

#include "PvDatabaseExport.h"

class KtDbAnnotationScale;
class KtDbDatabase;
class KtDbDeepCloneFiler;
class KtDbEntityContainer;
class KtDbIdMapping;
class KtDbImpAnnotationScale;
class KtDbImpDatabase;
class KtDbImpDeepCloneFiler;
class KtDbImpIdMapping;
class KtDbImpObject;
class KtDbObject;
class KtDbObjectIterator;
class KtDbSpaceIterator;
class KtRxClass;

/// Static accessors only; the facades name it their friend.
class PVDATABASE_EXPORT KtDbSystemInternals
{
public:
    /// Null for a null object.
    static KtDbImpObject *getImpObject(KtDbObject *object);
    static const KtDbImpObject *getImpObject(const KtDbObject *object);

    /// getImpObject inline, for a caller that asks it for every object it reads; the object's
    /// class definition must be at hand.
    template <class Object> static KtDbImpObject *impObjectOf(Object *object)
    {
        return object ? object->m_pImpObject : nullptr;
    }

    static void setImpObject(KtDbObject *object, KtDbImpObject *imp);
    /// Null for a null database.
    static KtDbImpDatabase *getImpDatabase(const KtDbDatabase *db);
    /// Null for a null mapping or one whose implementation could not be made.
    static KtDbImpIdMapping *getImpIdMapping(const KtDbIdMapping *mapping);
    /// The mapping takes imp over and deletes the one it held; nothing for a null mapping.
    static void setImpIdMapping(KtDbIdMapping *mapping, KtDbImpIdMapping *imp);
    /// Null for a null filer.
    static KtDbImpDeepCloneFiler *getImpCloneFiler(const KtDbDeepCloneFiler *filer);
    /// The filer takes imp over and deletes the one it held; nothing for a null filer.
    static void setImpCloneFiler(KtDbDeepCloneFiler *filer, KtDbImpDeepCloneFiler *imp);
    /// The data object of an annotation scale; null for a null scale.
    static KtDbImpAnnotationScale *getImpAnnotationScale(const KtDbAnnotationScale *scale);
    /// A new data object for an annotation scale of class cls (KtDbAnnotationScale); null for
    /// any other class. The caller owns it.
    static KtDbImpAnnotationScale *createAnnotationScaleImp(const KtRxClass *cls,
                                                            KtDbAnnotationScale *scale);
    /// False for a null database; else whether its conversion meter runs.
    static bool isDatabaseConverting(const KtDbDatabase *db);
    /// False for a null database; else whether a drawing file is being read into it.
    static bool isDatabaseLoading(const KtDbDatabase *db);
    /// False for a null database; else whether a save is preparing its objects for the file
    /// or giving them back what they were before it.
    static bool isDatabaseSaving(const KtDbDatabase *db);

    /// An object iterator that owns inner; the caller deletes it.
    static KtDbObjectIterator *newKtDbObjectIterator(KtDbSpaceIterator *inner);
    /// An iterator over the sub-entities of object: the vertices or faces of a polyline or mesh,
    /// the attributes of a block reference, the entities of a block record (in its draw order
    /// when sorted and the block has one). Null for any other class.
    static KtDbObjectIterator *newKtDbObjectIterator(const KtDbImpObject *object, bool atBeginning,
                                                     bool skipErased, bool sorted);
    /// An iterator over container; sorted does not apply.
    static KtDbObjectIterator *newKtDbObjectIterator(const KtDbEntityContainer *container,
                                                     bool atBeginning, bool skipErased,
                                                     bool sorted);
};
