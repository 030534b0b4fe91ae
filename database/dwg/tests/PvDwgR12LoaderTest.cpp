// The loader of R12 and older files: version checks, header, tables and damaged files.
#include "PvDwgR12Loader.h"

#include <gtest/gtest.h>
