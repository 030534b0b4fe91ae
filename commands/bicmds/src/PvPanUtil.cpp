// PAN in its two forms: the view's pan target in real time, or a base point and a second point.

#include "PvPanUtil.h"

#include "ITavoBuildInCommandContext.h"
#include "KtDbFunctions.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtEdFlatFunctions.h"
#include "KtGeVector3d.h"
#include "KtGsView.h"
#include "PvCmdTargetScope.h"
#include "TavoAcquireInput.h"
#include "TavoBuildInCmdsResUtil.h"
#include "TavoCommandGlobal.h"
#include "TavoDocData.h"
#include "TavoDragCmdTarget.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoInputMessages.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoViewport.h"

#include <memory>

#include "CTavoDwgDoc.h"

namespace {

// The texts of PAN in the command string module.
constexpr std::uint32_t kPanRealTimeHint = 2351;
constexpr std::uint32_t kPanBasePointPrompt = 2352;
constexpr std::uint32_t kPanSecondPointPrompt = 2361;

// The command-target type of the view's pan target.
constexpr int kPanTargetType = 2;

// The command-source bits of the document data: a LISP expression runs the command (0x1), the
// command line came from a menu macro (0x4).
constexpr std::uint32_t kPanProgramSourceBits = 0x5;

// Two-dimensional points without null input, limits check or keywords; the blank rules only.
constexpr unsigned kPanPointFlags = 0x300000;
constexpr unsigned kPanOsnapCoordinates = 0x2000;
constexpr int kPanCursorType = 5;
constexpr int kPanStringSize = 255;

void panChangeFlags(TavoAcquireInput &input, unsigned flags)
{
    const unsigned old = input.ctxFlags();
    input.setCtxFlags(flags);
    input.onCtxFlagChange(old);
}

} // namespace

void PvPanUtil::doPanCmd()
{
    if (!m_pContext)
        return;
    TavoDocData *data = m_pContext->getDocData();
    const std::uint32_t source = data ? data->_scriptCmdLineState : 0;
    if (m_pContext->scriptWorking() || (source & kPanProgramSourceBits) != 0)
        doPanCmdLine();
    else
        panRealTime();
}

void PvPanUtil::panRealTime()
{
    const KtString hint = ktmdKtResourceString(kPanRealTimeHint);
    (void)ktutPrintf(L"%s", hint.kwszPtr());
    std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
    input->prompt(L"");

    // The target pans the view while the request waits; Enter, Esc or space end the request.
    PvCmdTargetScope<TavoDragCmdTarget> target(m_pContext, kPanTargetType);
    wchar_t text[kPanStringSize] = {};
    (void)input->getString(text, kPanStringSize);
}

void PvPanUtil::doPanCmdLine()
{
    const KtString basePrompt = ktmdKtResourceString(kPanBasePointPrompt);
    const KtString secondPrompt = ktmdKtResourceString(kPanSecondPointPrompt);
    prompt(basePrompt.kwszPtr());

    std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
    panChangeFlags(*input, kPanPointFlags);
    (void)input->setCursor(kPanCursorType);

    resbuf value{};
    const int got = ktedGetVar(L"OSNAPCOORD", &value);
    if ((got != Tavo::RTNORMAL || value.resval.rint != 0)
        && !input->hasCtxFlag(kPanOsnapCoordinates))
        panChangeFlags(*input, input->ctxFlags() | kPanOsnapCoordinates);

    double base[3] = {0.0, 0.0, 0.0};
    if (input->getPoint(base) != Tavo::RTNORMAL)
        return;
    input->prompt(secondPrompt.kwszPtr());

    double distance = 0.0;
    bool gotPoint = false;
    double displacement[3] = {0.0, 0.0, 0.0};
    (void)input->getDistAndDir(base, distance, &gotPoint, displacement, nullptr);
    // A typed number is a distance without a direction: there is nothing to pan by.
    if (!gotPoint || input->wasCanceled())
        return;

    ITavoBuildInCommandContext *running = TavoCommandGlobal::getInstance()->curBuildInCmdCtx();
    if (!running)
        running = m_pContext;
    const TavoViewport *viewport = running ? running->getActiveTavoVP() : nullptr;
    if (!viewport)
        return;
    // Only the direction and length count: the vector forms leave the origins out.
    KtGeVector3d move(displacement[0], displacement[1], displacement[2]);
    (void)viewport->ucs2wcs(move);
    KtGeVector3d inDcs;
    (void)viewport->wcs2dcs(move, inDcs);
    const double converted[3] = {inDcs.x, inDcs.y, inDcs.z};
    updateCurViewPortPos(converted);
}

void PvPanUtil::updateCurViewPortPos(const double *displacement)
{
    KtGsView *view = m_pContext ? m_pContext->activeGsView() : nullptr;
    if (!view || !displacement)
        return;
    KtGsClientViewInfo info;
    view->clientViewInfo(info);
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, info.viewportObjectId, KtDb::kForWrite, nullptr, false)
                != Tavo::eOk
        || !object)
        return;
    // The view centre goes the opposite way, so that the drawing moves with the displacement.
    const KtGePoint2d by(displacement[0], displacement[1]);
    if (object->isA() == KtDbViewport::desc()) {
        auto *entity = static_cast<KtDbViewport *>(object);
        (void)entity->setViewCenter(entity->viewCenter() - by.asVector());
    } else if (object->isA() == KtDbViewportTableRecord::desc()) {
        auto *record = static_cast<KtDbViewportTableRecord *>(object);
        record->setCenterPoint(record->centerPoint() - by.asVector());
    } else {
        (void)object->close();
        return;
    }
    (void)object->close();
    if (TavoGraphics *graphics = m_pContext->graphics())
        graphics->invalidate(2, false, false);
}
