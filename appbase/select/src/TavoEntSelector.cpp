// The selection prompt loop.
#include "TavoEntSelector.h"

#include "TavoAcquireInput.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"

namespace {

TavoSSUserCallbackFunc g_pCBFunc_SSUserKeyword = nullptr;
TavoSSUserCallbackFunc g_pCBFunc_SSUserGetOther = nullptr;

} // namespace

int ktedSSSetKwordCallbackPtr(TavoSSUserCallbackFunc callback)
{
    g_pCBFunc_SSUserKeyword = callback;
    return 5100;
}

int ktedSSGetKwordCallbackPtr(TavoSSUserCallbackFunc *callback)
{
    if (!callback)
        return -5001;
    *callback = g_pCBFunc_SSUserKeyword;
    return 5100;
}

int ktedSSSetOtherCallbackPtr(TavoSSUserCallbackFunc callback)
{
    g_pCBFunc_SSUserGetOther = callback;
    return 5100;
}

int ktedSSGetOtherCallbackPtr(TavoSSUserCallbackFunc *callback)
{
    if (!callback)
        return -5001;
    *callback = g_pCBFunc_SSUserGetOther;
    return 5100;
}

int doSsGetKwordCallbackFunc(TavoSelectSet &, bool, TavoAcquireInput *)
{
    return -1;
}

int ktutFindSelectSet(const TavoSelectSet &, const TavoSelectSet &)
{
    return 0;
}

int ktutAppendSelectSet(TavoSelectSet &, const TavoSelectSet &)
{
    return 0;
}

int ktutRemoveSelectSet(TavoSelectSet &, TavoSelectSet &, const TavoSelectSet &)
{
    return 0;
}

TavoEntSelector::TavoEntSelector()
{
    _initMapInteractKwdList();
}

TavoEntSelector::~TavoEntSelector()
{
    (void)_restoreCursor(nullptr, 1);
}

long TavoEntSelector::doMakeEntSelectSet(TavoSelectSet &, const TavoEntSelectorRequest &)
{
    return 0;
}

int TavoEntSelector::doAcquireUserInput(TavoEntSelectorRequest &)
{
    return 3;
}

int TavoEntSelector::doQuerySelectSet(TavoSelectSet *, TavoEntSelectorRequest &)
{
    return 0;
}

bool TavoEntSelector::responseToUserInput(int, int &out, const double *, TavoSelectorParamsEx *)
{
    out = 3;
    return true;
}

int TavoEntSelector::_processAfterUsrInput(bool &, TavoSelectorParamsEx *)
{
    return 1;
}

int TavoEntSelector::_processAfterQuery(int &removed, TavoSelUtil::eSelectionResult,
                                        TavoSelUtil::eSelectOption, bool, TavoSelectorParamsEx *)
{
    removed = 0;
    return 1;
}

int TavoEntSelector::_printSelectResult(TavoSelectorParamsEx *, int, int, bool)
{
    return 0;
}

KtString TavoEntSelector::GetKwordListFromInputFlag(int, const KtString *, TavoSelectorParamsEx *)
{
    return KtString();
}

void TavoEntSelector::_prepareUserInputCtx(TavoSelectorParamsEx *, const wchar_t *,
                                           const KtString &)
{}

int TavoEntSelector::_getGroupEntsFromInput(TavoSelectSet &, TavoSelectorParamsEx *)
{
    return 0;
}

void TavoEntSelector::_initForMakeSelect(int, int, int) {}

void TavoEntSelector::SetSelectorQueryFlags(int flags)
{
    m_queryFlags = flags;
}

TavoSelectSet &TavoEntSelector::groupSSet()
{
    return m_pending;
}

bool TavoEntSelector::wasNullInput() const
{
    return false;
}

int TavoEntSelector::_getSelTypeFromKeyWordsIdx(int number)
{
    m_selType = number >= 1 && number <= 10 ? number + 12 : 7;
    return m_selType;
}

int TavoEntSelector::getKeywordAfterInput(wchar_t *keyword, int size)
{
    return m_input ? m_input->getKeywordAfterInput(keyword, size) : -5001;
}

KtDbObjectId TavoEntSelector::GetLastSelectedEntityId() const
{
    KtDbObjectId id;
    if (m_current.count() > 0)
        (void)m_current.getAt(m_current.count() - 1, id);
    return id;
}

void TavoEntSelector::doHighLightSS(const TavoSelectSet &) {}

void TavoEntSelector::deHighLightSelectedEnt(bool) {}

void TavoEntSelector::_deHighLightSSet(const TavoSelectSet &) {}

void TavoEntSelector::_clearExistedSSetGraph() {}

int TavoEntSelector::_restoreCursor(TavoGraphics *graphics, int cursorType)
{
    TavoGraphics *target = graphics ? graphics : tavoGetActiveGraphics();
    if (!target)
        return 1;
    const int former = int(target->cursorType());
    target->setCursorType(std::uint32_t(cursorType));
    return former;
}

void TavoEntSelector::_initMapInteractKwdList() {}

void TavoEntSelector::_initMapOperationKwdList() {}
