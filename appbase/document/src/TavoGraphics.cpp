/*
 * Gives the graphics object its neutral answers: no active view or viewport, no paper space, no
 * save list, and drawing calls that do nothing. With these answers TavoDocData falls back to its
 * model space data and its own UCS list.
 */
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

int TavoGraphics::addShortTermDrawable(ITavoShortTermDrawable *)
{
    return 0;
}

void TavoGraphics::removeShortTermDrawable(ITavoShortTermDrawable *) {}

void TavoGraphics::repairScreenRect(const KtGsDCRect *) {}

void TavoGraphics::drawCursor() {}

std::uint32_t TavoGraphics::cursorColor() const
{
    return 0xFFFFFF;
}

void TavoGraphics::clearHoverHL(bool) {}

void TavoGraphics::snapshot() {}

void TavoGraphics::highlightSelectionSet(const TavoSelectSet *, bool) {}

TavoGraphics *CTavoDwgView::GetGraphics() const
{
    // With a null result, TavoDocDataContext caches nothing and asks again next time.
    return nullptr;
}
