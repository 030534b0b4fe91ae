// Cell properties of single cells, cell types and the edge overrides shared by neighbouring cells.

#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>
