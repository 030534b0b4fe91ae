#include "KtTableVariant.h"
