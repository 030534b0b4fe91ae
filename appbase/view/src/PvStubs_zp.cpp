// Answers of the UCS functions until they are built: nothing is changed.

#include "TavoUcsFunctions.h"

Tavo::ErrorStatus changeUcs(const KtDbUCSInfo &)
{
    return Tavo::eNullPtr;
}

bool ucsCoincideWcs()
{
    return false;
}

void updateViewTwistAngle(KtDbViewportTableRecord *, KtDbViewport *) {}
