// The table's generated block: cells measured, rows and columns grown to fit, the block's entities reused in order, and the table broken into parts.

#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>
