// The empty block shared by every vector of every element type.
#include "PvVector.h"

// Set up before any other static object, so that static vectors of this library may use it.
__attribute__((init_priority(101))) PVOSBASE_EXPORT PvVectorBlock gEmptyVectorData = {
        1, 0, 0, 8, reinterpret_cast<void *>(~uintptr_t(0))};
PvVectorBlock *const gpEmptyVectorData = &gEmptyVectorData;
