// The extended command module's entry: what the loader asks for by name.
#include "PvBiCmdsEx.h"
