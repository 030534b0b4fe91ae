#pragma once

// Everything libPvDatabase offers its users.

#include "TavoErrorStatusText.h"
