// Structural edits of a table, text rotation and block cells.

#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>
