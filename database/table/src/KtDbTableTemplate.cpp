#include "KtDbTableTemplate.h"
