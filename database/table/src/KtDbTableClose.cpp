// A table closing, reacting to its table style, auditing and listing itself, and the content operations it offers.

#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
