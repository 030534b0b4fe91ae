#pragma once

// The dynamic-block view of a block reference.

#include "KtDbBlockReference.h"
