// The sizes of a table, the minimum sizes of its contents, its margins and the geometry of its
// cells.

#include "PvDbTableTestSupport.h"
