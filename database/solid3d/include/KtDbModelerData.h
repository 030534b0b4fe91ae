#pragma once

// Which entities hold modeler data.

#include "PvDatabaseExport.h"
#include "TavoSpaModeler.h"

class KtDbObject;

/// Whether object is an entity that holds modeler data: a kind of body, region, 3D solid or
/// surface (tested in that order); false for null. When body is given it receives the entity's
/// modeler body (null for an empty entity). Such entities are cloned again instead of being
/// filed into a memory backup.
PVDATABASE_EXPORT bool ktdbIsAcisEntity(const KtDbObject *object, TavoSpaBody **body = nullptr);
