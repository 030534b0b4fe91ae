#pragma once

// Not public: recording an entity's graphics as a metafile for a file writer.

#include "PvDatabaseExport.h"

#include <vector>

class KtDbEntity;

/// Records the entity's graphics as a metafile of saveType into a new vector (the caller owns
/// it); data is null when nothing was recorded, an empty vector when the entity draws nothing.
PVDATABASE_EXPORT void createGrData(KtDbEntity *entity, std::vector<unsigned char> *&data,
                                    int saveType);
