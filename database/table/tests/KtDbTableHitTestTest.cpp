// What a pick on a table hits, the pick of the table and its sub-selection.

#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>
