// The helix facade.

#include "KtDbHelix.h"
