#include "OrelString.h"

#include <gtest/gtest.h>
