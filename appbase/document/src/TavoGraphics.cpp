#include "TavoGraphics.h"

#include "CTavoDwgDoc.h"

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

TavoGraphics *CTavoDwgView::GetGraphics() const
{
    return nullptr;
}
