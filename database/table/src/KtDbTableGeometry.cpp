#include "KtDbTableGeometry.h"
