// KtValueFiling
#include "KtValueImp.h"
