// The extended walk over one symbol table.

#include "KtDbSymbolTableExIterator.h"
