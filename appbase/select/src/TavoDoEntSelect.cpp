#include "ITavoDoEntSelect.h"
#include "TavoAcquireInput.h"
#include "TavoDoEntSelectContext.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoPromptStatus.h"
#include "TavoSelectSet.h"

// ---- TavoDoEntSelectContext -------------------------------------------------------------------

TavoDoEntSelectContext::TavoDoEntSelectContext(TavoEntSelectParameter *parameter)
    : m_parameter(parameter)
{
    m_groupIds.setGrowLength(8);
}

TavoDoEntSelectContext::~TavoDoEntSelectContext()
{
    m_resultSet.clear();
    m_groupSet.clear();
}

int TavoDoEntSelectContext::updateSelType()
{
    if (m_requester && m_requester->status() == Tavo::RTPICKS)
        m_selType = 5;
    else if (m_requester && m_requester->isShiftHolding())
        m_selType = 9;
    else
        m_selType = 10;
    return m_selType;
}

// ---- ITavoDoEntSelect -------------------------------------------------------------------------

ITavoDoEntSelect::ITavoDoEntSelect(TavoDoEntSelectContext &context) : m_context(context) {}

ITavoDoEntSelect::~ITavoDoEntSelect() = default;

ITavoDoEntSelect *ITavoDoEntSelect::createDoEntSelect(TavoDoEntSelectContext &context)
{
    switch (context.selType()) {
    case 4:
        return new TavoDoPickfirstEntSelect(context);
    case 5:
        return new TavoDoCurEntSSetSelect(context);
    case 6:
        return new TavoDoEntInputEntSelect(context);
    case 8:
        return new TavoDoPreviousEntSelect(context);
    case 9:
    case 10:
        return new TavoDoSingleEntSelect(context);
    case 13:
    case 15:
    case 16:
        return new TavoDoMultipleEntSelect(context);
    case 14:
        return new TavoDoLastEntSelect(context);
    case 17:
    case 22:
        return new TavoDoAllEntSelect(context);
    case 18:
    case 19:
    case 20:
        return new TavoDoFenceEntSelect(context);
    case 21:
        return new TavoDoGroupEntSelect(context);
    default:
        return new TavoDummyEntSelect(context);
    }
}

void ITavoDoEntSelect::_handleGroupAndHatchMembers(TavoSelectSet &, TavoSelectSet &,
                                                   KtArray<KtDbObjectId> &, int)
{}

// ---- TavoBaseEntSelect ------------------------------------------------------------------------

TavoSelectSet &TavoBaseEntSelect::doSelect()
{
    if (!prepareDoEntSelectEnv())
        return m_context.resultSet();
    TavoSelectSet set;
    applySelect(set);
    doGroup(set);
    (void)doExclude(set);
    actionAfterExclude(set);
    return m_context.resultSet();
}

void TavoBaseEntSelect::applySelect(TavoSelectSet &) {}

void TavoBaseEntSelect::doGroup(TavoSelectSet &) {}

TavoSelectSet &TavoBaseEntSelect::doExclude(TavoSelectSet &)
{
    return m_context.resultSet();
}

void TavoBaseEntSelect::postDoSelect(TavoSelectSet &, TavoEntSelector *) {}

bool TavoBaseEntSelect::prepareDoEntSelectEnv()
{
    m_context.resultSet().clear();
    m_graphics = tavoGetActiveGraphics();
    return m_graphics != nullptr;
}

void TavoBaseEntSelect::actionAfterExclude(TavoSelectSet &) {}

void TavoBaseEntSelect::_doExclude(TavoSelectSet &, int, bool) {}

void TavoBaseEntSelect::_checkSSExclude(TavoSelectSet &, int) {}

// ---- The modes --------------------------------------------------------------------------------

void TavoDoSingleEntSelect::applySelect(TavoSelectSet &) {}

void TavoDoSingleEntSelect::postDoSelect(TavoSelectSet &, TavoEntSelector *) {}

void TavoDoFenceEntSelect::applySelect(TavoSelectSet &) {}

void TavoDoFenceEntSelect::postDoSelect(TavoSelectSet &, TavoEntSelector *) {}

void TavoDoMultipleEntSelect::applySelect(TavoSelectSet &) {}

void TavoDoPickfirstEntSelect::applySelect(TavoSelectSet &) {}

void TavoDoPickfirstEntSelect::postDoSelect(TavoSelectSet &, TavoEntSelector *) {}

void TavoDoPickfirstEntSelect::actionAfterExclude(TavoSelectSet &) {}

bool TavoDoBaseEntSelectWithPrepareEnv::prepareDoEntSelectEnv()
{
    m_context.resultSet().clear();
    return true;
}

void TavoDoCurEntSSetSelect::applySelect(TavoSelectSet &) {}

void TavoDoCurEntSSetSelect::doGroup(TavoSelectSet &) {}

void TavoDoEntInputEntSelect::applySelect(TavoSelectSet &) {}

void TavoDoLastEntSelect::applySelect(TavoSelectSet &) {}

TavoSelectSet &TavoDoGroupEntSelect::doSelect()
{
    m_context.resultSet().clear();
    return m_context.resultSet();
}

void TavoDoGroupEntSelect::applySelect(TavoSelectSet &) {}

void TavoDoGroupEntSelect::actionAfterExclude(TavoSelectSet &) {}

void TavoDoPreviousEntSelect::applySelect(TavoSelectSet &) {}

void TavoDoAllEntSelect::applySelect(TavoSelectSet &) {}

bool TavoDoAllEntSelect::_getAllEntFromSpace(KtArray<KtDbObjectId> &, int &, int &, int &, int &)
{
    return false;
}

TavoSelectSet &TavoDummyEntSelect::doSelect()
{
    (void)prepareDoEntSelectEnv();
    return m_context.resultSet();
}
