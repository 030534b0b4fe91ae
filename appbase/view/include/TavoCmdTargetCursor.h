// The pointer shapes that the cursor tokens of the view command targets stand for.
#pragma once

#include "PvAppBaseExport.h"

#include <Qt>

/// The pointer shape of a command target's cursor token (what getCursor answers): 0 the open
/// hand, 1 the vertical resize arrow, 2 the move arrow. False for any other token, which leaves
/// the pointer as it is.
PVAPPBASE_EXPORT bool tavoCmdTargetCursorShape(const void *token, Qt::CursorShape &shape);
