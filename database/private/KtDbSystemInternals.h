#pragma once

// Not public: the accessors through which the library reaches behind its facades.

#include "PvDatabaseExport.h"

class KtDbDatabase;
class KtDbIdMapping;
class KtDbImpDatabase;
class KtDbImpIdMapping;
class KtDbImpObject;
class KtDbObject;
class KtDbObjectIterator;
class KtDbSpaceIterator;

/// Static accessors only; the facades name it their friend.
class PVDATABASE_EXPORT KtDbSystemInternals
{
public:
    /// Null for a null object.
    static KtDbImpObject *getImpObject(KtDbObject *object);
    static const KtDbImpObject *getImpObject(const KtDbObject *object);
    static void setImpObject(KtDbObject *object, KtDbImpObject *imp);
    /// Null for a null database.
    static KtDbImpDatabase *getImpDatabase(const KtDbDatabase *db);
    /// Null for a null mapping or one whose implementation could not be made.
    static KtDbImpIdMapping *getImpIdMapping(const KtDbIdMapping *mapping);
    /// False for a null database; else whether its conversion meter runs.
    static bool isDatabaseConverting(const KtDbDatabase *db);
    /// False for a null database; else whether a drawing file is being read into it.
    static bool isDatabaseLoading(const KtDbDatabase *db);

    /// An object iterator that owns inner; the caller deletes it.
    static KtDbObjectIterator *newKtDbObjectIterator(KtDbSpaceIterator *inner);
};
