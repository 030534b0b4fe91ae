// The pointer shapes of the view command targets' cursor tokens.
#include "TavoCmdTargetCursor.h"

#include <cstdint>

bool tavoCmdTargetCursorShape(const void *token, Qt::CursorShape &shape)
{
    switch (reinterpret_cast<std::uintptr_t>(token)) {
    case 0:
        shape = Qt::OpenHandCursor;
        return true;
    case 1:
        shape = Qt::SizeVerCursor;
        return true;
    case 2:
        shape = Qt::SizeAllCursor;
        return true;
    default:
        return false;
    }
}
