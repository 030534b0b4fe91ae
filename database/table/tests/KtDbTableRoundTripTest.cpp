// Tables and table styles kept through older file versions in round-trip records.

#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>
