#include "KtDbTableContent.h"
