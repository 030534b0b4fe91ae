// The system-variable service of the internal interface layer.

#include "OrelSysvarManager.h"

#include <gtest/gtest.h>
