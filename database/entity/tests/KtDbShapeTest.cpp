// Shapes.

#include "KtDbShape.h"

#include <gtest/gtest.h>
