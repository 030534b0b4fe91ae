#include "KtEdInputPointManager.h"

#include <gtest/gtest.h>
