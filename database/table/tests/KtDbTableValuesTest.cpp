// Cell values, their text and the fields that compute them.

#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>
