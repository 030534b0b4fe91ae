// The input context of one request.

#include "TavoCoreUserInteractionCtx.h"

#include "KtApDocument.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoRuntimeContext.h"
#include "TavoSelectSet.h"

#include <limits>

namespace {

void coreCtxSetDefaultRanges(std::int64_t &intMin, std::int64_t &intMax, std::uint64_t &uintMin,
                             std::uint64_t &uintMax, double &realMin, double &realMax)
{
    intMin = std::numeric_limits<std::int64_t>::min();
    intMax = std::numeric_limits<std::int64_t>::max();
    uintMin = 0;
    uintMax = std::numeric_limits<std::uint64_t>::max();
    // The smallest positive normal double, not the most negative one.
    realMin = std::numeric_limits<double>::min();
    realMax = std::numeric_limits<double>::max();
}

} // namespace

TavoCoreUserInteractionCtx::TavoCoreUserInteractionCtx(TavoDocContext *docContext)
    : m_pDocContext(docContext)
{
    coreCtxSetDefaultRanges(m_intMin, m_intMax, m_uintMin, m_uintMax, m_realMin, m_realMax);
}

TavoCoreUserInteractionCtx::TavoCoreUserInteractionCtx(TavoRuntimeContext *runtimeContext,
                                                       TavoFiberDataExchangeInput *fdeInput)
    : m_pRuntimeContext(runtimeContext), m_pFDEInput(fdeInput)
{
    coreCtxSetDefaultRanges(m_intMin, m_intMax, m_uintMin, m_uintMax, m_realMin, m_realMax);
}

TavoCoreUserInteractionCtx::~TavoCoreUserInteractionCtx() = default;

TavoRuntimeContext *TavoCoreUserInteractionCtx::curRuntimeContext() const
{
    if (m_pRuntimeContext || !m_pDocContext)
        return m_pRuntimeContext;
    return m_pDocContext->tavoRuntimeContext();
}

KtApDocument *TavoCoreUserInteractionCtx::curDocument() const
{
    return m_pDocContext ? m_pDocContext->document() : nullptr;
}

KtEdInputPointManager *TavoCoreUserInteractionCtx::curIPManager() const
{
    KtApDocument *doc = curDocument();
    return doc ? doc->inputPointManager() : nullptr;
}

TavoViewport *TavoCoreUserInteractionCtx::tavoViewport() const
{
    TavoDocDataContext *data = m_pDocContext ? m_pDocContext->tavoDocDataContext() : nullptr;
    return data ? data->activeTavoVP() : nullptr;
}

TavoCoreUIO::TavoCoreUIOEventFilter *TavoCoreUserInteractionCtx::eventFilter()
{
    return &m_eventFilter;
}

const TavoCoreUIO::TavoCoreUIOEventFilter *TavoCoreUserInteractionCtx::eventFilter() const
{
    return &m_eventFilter;
}

void TavoCoreUserInteractionCtx::setInputIntRange(std::int64_t minimum, std::int64_t maximum)
{
    m_intMin = minimum;
    m_intMax = maximum;
}

void TavoCoreUserInteractionCtx::getInputIntRange(std::int64_t &minimum,
                                                  std::int64_t &maximum) const
{
    minimum = m_intMin;
    maximum = m_intMax;
}

void TavoCoreUserInteractionCtx::setInputUIntRange(std::uint64_t minimum, std::uint64_t maximum)
{
    m_uintMin = minimum;
    m_uintMax = maximum;
}

void TavoCoreUserInteractionCtx::getInputUIntRange(std::uint64_t &minimum,
                                                   std::uint64_t &maximum) const
{
    minimum = m_uintMin;
    maximum = m_uintMax;
}

void TavoCoreUserInteractionCtx::setInputRealRange(double minimum, double maximum)
{
    m_realMin = minimum;
    m_realMax = maximum;
}

void TavoCoreUserInteractionCtx::getInputRealRange(double &minimum, double &maximum) const
{
    minimum = m_realMin;
    maximum = m_realMax;
}

void TavoCoreUserInteractionCtx::setGetZ(bool getZ)
{
    m_getZ = getZ;
}

bool TavoCoreUserInteractionCtx::isGetZ() const
{
    return m_getZ;
}

void TavoCoreUserInteractionCtx::setRTFlag(std::uint32_t flags)
{
    m_rtFlags = flags;
}

std::uint32_t TavoCoreUserInteractionCtx::rtFlag() const
{
    return m_rtFlags;
}

std::uint32_t TavoCoreUserInteractionCtx::addRTFlag(std::uint32_t bits)
{
    m_rtFlags |= bits;
    return m_rtFlags;
}

std::uint32_t TavoCoreUserInteractionCtx::removeRTFlag(std::uint32_t bits)
{
    m_rtFlags &= ~bits;
    return m_rtFlags;
}

bool TavoCoreUserInteractionCtx::hasRTFlag(std::uint32_t bits) const
{
    return (m_rtFlags & bits) != 0;
}

TavoFiberDataExchangeInput *TavoCoreUserInteractionCtx::curFDEInput() const
{
    if (m_pFDEInput || !m_pDocContext)
        return m_pFDEInput;
    return m_pDocContext->tavoFDEInput();
}

bool TavoCoreUserInteractionCtx::inputCharacterIsOk() const
{
    return m_inputCharacterIsOk;
}

void TavoCoreUserInteractionCtx::setInputCharacterIsOk(bool ok)
{
    m_inputCharacterIsOk = ok;
}

bool TavoCoreUserInteractionCtx::fillEventQueueFromAppMsgPumper()
{
    return m_pDocContext && m_pDocContext->fillEventQueue();
}

void TavoCoreUserInteractionCtx::setNoOrtho()
{
    m_noOrtho = true;
}

bool TavoCoreUserInteractionCtx::noOrtho() const
{
    return m_noOrtho;
}

bool TavoCoreUserInteractionCtx::isOsnapEnable() const
{
    return m_osnapEnable;
}

bool TavoCoreUserInteractionCtx::enableOsnap(bool enable)
{
    const bool previous = m_osnapEnable;
    m_osnapEnable = enable;
    return previous;
}

bool TavoCoreUserInteractionCtx::isHoverHLEnabled() const
{
    return m_hoverHLEnabled;
}

void TavoCoreUserInteractionCtx::enableHoverHL(bool enable)
{
    m_hoverHLEnabled = enable;
}

bool TavoCoreUserInteractionCtx::doGraphicsUpdate() const
{
    return m_doGraphicsUpdate;
}

void TavoCoreUserInteractionCtx::setDoGraphicsUpdate(bool update)
{
    m_doGraphicsUpdate = update;
}

bool TavoCoreUserInteractionCtx::isTextEvalAsLisp() const
{
    return m_textEvalAsLisp;
}

void TavoCoreUserInteractionCtx::setTextEvalAsLisp(bool lisp)
{
    m_textEvalAsLisp = lisp;
}

void TavoCoreUserInteractionCtx::setAcquireType(std::int32_t type)
{
    m_acquireType = type;
}

std::int32_t TavoCoreUserInteractionCtx::getAcquireType() const
{
    return m_acquireType;
}

void TavoCoreUserInteractionCtx::setAcceptKeyWord(bool accept)
{
    m_acceptKeyWord = accept;
}

bool TavoCoreUserInteractionCtx::getAcceptKeyWord() const
{
    return m_acceptKeyWord;
}

bool TavoCoreUserInteractionCtx::isJigOrthoModeEnable() const
{
    return m_jigOrthoModeEnable;
}

bool TavoCoreUserInteractionCtx::enableJigOrthoMode(bool enable)
{
    const bool previous = m_jigOrthoModeEnable;
    m_jigOrthoModeEnable = enable;
    return previous;
}

void TavoCoreUserInteractionCtx::copyFrom(const TavoCoreUserInteractionCtx *other)
{
    if (!other || !other->m_pDocContext || other == this)
        return;
    m_intMin = other->m_intMin;
    m_intMax = other->m_intMax;
    m_uintMin = other->m_uintMin;
    m_uintMax = other->m_uintMax;
    m_realMin = other->m_realMin;
    m_realMax = other->m_realMax;
    setRTFlag(other->m_rtFlags);
    m_getZ = other->m_getZ;
    m_inputCharacterIsOk = other->m_inputCharacterIsOk;
    m_noOrtho = other->m_noOrtho;
    m_osnapEnable = other->m_osnapEnable;
    m_hoverHLEnabled = other->m_hoverHLEnabled;
    m_textEvalAsLisp = other->m_textEvalAsLisp;
    m_anyBlankTerminates = true;
    m_initialBlankTerminates = true;
    delete m_pSelectionSet;
    m_pSelectionSet = nullptr;
    m_entityName[0] = 0;
    m_entityName[1] = 0;
    m_pickedFlags = 0;
    m_bHasPickPoint = false;
    setPickedPoint(nullptr);
}
