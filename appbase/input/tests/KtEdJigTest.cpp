// The jigs and the drag-sequence class.

#include "KtEdJig.h"

#include <gtest/gtest.h>
