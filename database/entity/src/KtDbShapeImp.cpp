// The shape entity: its data, filing, drawing and editing.

#include "KtDbShapeImp.h"
