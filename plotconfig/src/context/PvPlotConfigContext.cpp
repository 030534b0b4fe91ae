// The plot configuration context of one drawing.

#include "PvPlotConfigContext.h"

#include "PvPlotConfigData.h"
#include "PvPlotConfigParser.h"

#include <unordered_set>

#include "CPlotStamp.h"

namespace {

std::unordered_set<const PvPlotConfigContext *> &plotConfigLiveContexts()
{
    static std::unordered_set<const PvPlotConfigContext *> contexts;
    return contexts;
}

} // namespace

PvPlotConfigContext::PvPlotConfigContext()
    : m_pData(new PvPlotConfigData(this)),
      m_pParser(new PvPlotConfigParser(m_pData)),
      m_pStamp(new CPlotStamp)
{
    (void)plotConfigLiveContexts().insert(this);
}

bool PvPlotConfigContext::isLive(const PvPlotConfigContext *context)
{
    return context && plotConfigLiveContexts().count(context) != 0;
}

PvPlotConfigContext::~PvPlotConfigContext()
{
    (void)plotConfigLiveContexts().erase(this);
    delete m_pData;
    m_pData = nullptr;
    delete m_pParser;
    m_pParser = nullptr;
    delete m_pStamp;
    m_pStamp = nullptr;
}

void PvPlotConfigContext::setPlotConfigData(const PvPlotConfigData &data)
{
    m_pData->copyFrom(data);
    // copyFrom takes the source's owner too; this record still belongs to this context, and the
    // source's context may go before it.
    m_pData->context = this;
}
