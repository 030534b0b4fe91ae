#pragma once

// The implementation of the helix entity.

#include "KtDbHelix.h"
