// The table entity's DXF groups: its legacy model of counts, sizes, cells and overrides.

#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>
