// The selection tests' harness: a drawing of the test shell with entities that the fake graphics
// picks and window-selects by their extents.
#include <gtest/gtest.h>
