// Text laid out in a cell for any rotation and attachment, and the backgrounds and contents of a row put into the table's block.

#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>
