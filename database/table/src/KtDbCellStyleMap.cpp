#include "KtDbCellStyleMap.h"
