#include "TavoGraphics.h"

TavoGraphics::~TavoGraphics() = default;

KtGsView *TavoGraphics::activeGsView() const
{
    return nullptr;
}

TavoViewport *TavoGraphics::activeTavoViewport() const
{
    return nullptr;
}

bool TavoGraphics::isPaperSpaceView(const KtGsView *) const
{
    return false;
}

TavoUcsSaveList *TavoGraphics::ucsPaperSpaceSaveList(KtGsView *) const
{
    return nullptr;
}
