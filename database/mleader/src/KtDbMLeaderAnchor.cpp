// Anchoring a multileader's leaders to the rows of its text.

#include "KtDbMLeaderImp.h"
