// A memory stream whose content ends inside a byte.
#include "PvBitFlatMemBuf.h"

PvBitFlatMemBuf::~PvBitFlatMemBuf() = default;
