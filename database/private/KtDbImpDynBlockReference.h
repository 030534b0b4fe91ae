#pragma once

// The implementation of the dynamic-block view of a block reference.

#include "KtDbDynBlockReference.h"
