// Progress of long work on large pictures, reported through the working progress meter.

#include "KtDbImageAutoProgress.h"

#include "KtDbGlobals.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbRasterImageDefImp.h"
#include "KtRxModuleGlobal.h"
#include "PvDbCommonRasterImageDef.h"

namespace {
// The highest step seen so far (plus one) and whether a step of 1 or more came; one pair for
// the process, like the imaging services.
int g_autoProgressCounter = 0;
// Once true it stays true: the reset by -1 clears the counter alone.
bool g_autoProgressBegun = false;

KtDbHostApplicationProgressMeter *autoProgressMeter()
{
    // Null without host services or working globals; the callback then still keeps its counter but
    // shows nothing.
    if (!s_pServices || !s_pServices->workingGlobals())
        return nullptr;
    return s_pServices->workingGlobals()->progressMeter();
}
} // namespace

KtDbImageAutoProgress::KtDbImageAutoProgress(RasterImageDefImp *def) : m_def(def)
{
    if (!m_def)
        return;
    // Smaller pictures return before save(), so m_active stays false and the destructor has
    // nothing to undo.
    const KtGeVector2d size = m_def->size();
    if (size.x * size.y < kLargePicturePixels)
        return;
    (void)callbackBigRasterImageProgress(-1);
    save();
}

KtDbImageAutoProgress::~KtDbImageAutoProgress()
{
    restore();
}

void KtDbImageAutoProgress::save()
{
    if (m_active || !m_def)
        return;
    // Both replaced handlers are kept so that restore() can put them back.
    m_previousServices = RasterImageDefImp::getImagingServices()->setProgressHandler(
            &KtDbImageAutoProgress::servicesCallback);
    // Remembered so that restore() can tell whether the definition still holds the same picture.
    m_picture = m_def->picture();
    m_previousPicture = m_picture ? m_picture->setLoadProgressHandler(
                                &KtDbImageAutoProgress::callbackBigRasterImageProgress)
                                  : nullptr;
    m_active = true;
}

void KtDbImageAutoProgress::restore()
{
    if (!m_active)
        return;
    // Cleared so that a second call, such as the destructor's after an explicit restore(), returns
    // at the test above.
    m_active = false;
    (void)RasterImageDefImp::getImagingServices()->setProgressHandler(m_previousServices);
    // The work may have replaced the picture; a freed one is not touched.
    if (m_picture && m_picture == m_def->picture())
        (void)m_picture->setLoadProgressHandler(m_previousPicture);
    m_picture = nullptr;
    m_previousServices = nullptr;
    m_previousPicture = nullptr;
}

// Expects steps that count down. After a reset, 100 sets the counter to 101 and starts the meter
// with that limit; 40 is below the counter and moves the bar to 60; 0 stops the meter and clears
// the counter for the next run.
unsigned KtDbImageAutoProgress::callbackBigRasterImageProgress(int p)
{
    if (p == -1) {
        g_autoProgressCounter = 0;
        return 0;
    }
    if (p >= 1)
        g_autoProgressBegun = true;
    // Zeros that come before the first step of 1 or more are ignored.
    if (!g_autoProgressBegun)
        return 0;
    KtDbHostApplicationProgressMeter *meter = autoProgressMeter();
    // A step at or above the counter starts the meter anew, with a higher limit.
    if (g_autoProgressCounter <= p) {
        g_autoProgressCounter = p + 1;
        if (meter) {
            meter->setLimit(g_autoProgressCounter);
            meter->start(L"正在处理图像...");
        }
    } else if (p != 0) {
        if (meter)
            (void)meter->setStatusBarProgressMeterPos(100 - p);
    } else {
        if (meter)
            meter->stop();
        g_autoProgressCounter = 0;
    }
    return 0;
}

unsigned int KtDbImageAutoProgress::servicesCallback(int p)
{
    return callbackBigRasterImageProgress(p);
}

unsigned (*RasterImageDefImp::setProgressProc(unsigned (*proc)(int)))(int)
{
    // Hands back the handler it replaced, or null when there is no picture to set it on.
    return m_picture ? m_picture->setLoadProgressHandler(proc) : nullptr;
}
