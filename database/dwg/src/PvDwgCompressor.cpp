// The coder interface's out-of-line destructor, which anchors its virtual table.
#include "PvDwgCompressor.h"

PvDwgCompressor::~PvDwgCompressor() = default;
