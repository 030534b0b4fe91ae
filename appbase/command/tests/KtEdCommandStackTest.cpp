#include "KtEdCommandStack.h"

#include <gtest/gtest.h>
