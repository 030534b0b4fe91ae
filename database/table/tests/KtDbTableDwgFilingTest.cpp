// The table entity's DWG record: its legacy model of counts, sizes, cells and overrides.

#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>
