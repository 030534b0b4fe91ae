#pragma once

// The implementation of the shape entity.

#include "KtDbShape.h"
