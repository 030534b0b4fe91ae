// The legacy cell model of a table turned into its content after a load, and the override masks kept with it.

#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>
