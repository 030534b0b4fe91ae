#pragma once

// Which entities hold modeler data.

#include "PvDatabaseExport.h"

class KtDbObject;

/// Whether object is an entity that holds modeler data (a solid, body or region, or a class
/// derived from them); false for null. Such entities are cloned again instead of being filed
/// into a memory backup.
PVDATABASE_EXPORT bool ktdbIsAcisEntity(const KtDbObject *object);
