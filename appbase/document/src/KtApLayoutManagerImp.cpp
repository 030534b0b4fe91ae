// The application's layout manager, as far as the display of paper-space layouts is asked of it.
#include "KtApLayoutManagerImp.h"

namespace {

KtApLayoutManagerImp *g_layoutManagerImp = nullptr;

} // namespace

KtApLayoutManagerImp::~KtApLayoutManagerImp() = default;

KtApLayoutManagerImp *KtApLayoutManagerImp::getInstance()
{
    return g_layoutManagerImp;
}

KtApLayoutManagerImp *KtApLayoutManagerImp::setInstance(KtApLayoutManagerImp *manager)
{
    KtApLayoutManagerImp *const former = g_layoutManagerImp;
    g_layoutManagerImp = manager;
    return former;
}

bool KtApLayoutManagerImp::showPaperBackground() const
{
    return false;
}

bool KtApLayoutManagerImp::showPaperMargins() const
{
    return false;
}

bool KtApLayoutManagerImp::showPrintBorder() const
{
    return false;
}
