#include "KtDbTable.h"
