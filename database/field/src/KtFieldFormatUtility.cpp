// KtFieldFormatUtility
#include "KtFieldFormatUtility.h"

#include "KtValue.h"
