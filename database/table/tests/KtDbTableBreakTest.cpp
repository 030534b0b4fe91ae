// A cell of several contents laid out as one block, and a table broken into parts.

#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>
