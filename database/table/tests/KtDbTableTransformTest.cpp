// A table transformed, measured, drawn, edited by its grips, and the current cell moved.

#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>
