// Helices.

#include "KtDbHelix.h"

#include <gtest/gtest.h>
