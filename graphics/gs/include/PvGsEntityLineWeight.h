// The lineweight an entity is drawn with, resolved through its layer and, for a block
// reference, through the entities of its block.
#pragma once

#include "KtDb.h"
#include "PvGraphicsExport.h"

class KtDbEntity;

/// The entity's lineweight: by block gives byBlockWeight, by layer the layer's weight (by layer
/// stays when the layer cannot be opened), the default weight (also when reached through the
/// layer or byBlockWeight) gives defaultWeight. A block reference answers the heaviest of that and
/// of every live entity of its block, each resolved with the reference's weight as its by-block
/// weight; a block that holds a reference to itself, directly or not, is not entered again. 0 for
/// a null entity.
PVGRAPHICS_EXPORT KtDb::LineWeight getEntityLineWeight(KtDbEntity *entity,
                                                       KtDb::LineWeight byBlockWeight,
                                                       KtDb::LineWeight defaultWeight);
