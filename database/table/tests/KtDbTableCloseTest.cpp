// A table closing, reacting to its table style, auditing and listing itself, and the content operations it offers.

#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>
