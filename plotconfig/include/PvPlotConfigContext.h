// What printing needs for one drawing: its plot configuration record, the parser bound to that
// record and its plot stamp.
#pragma once

#include "PvPlotConfigExport.h"

class CPlotStamp;
class PvPlotConfigData;
class PvPlotConfigParser;

/// Owns one record (whose context is this object), one parser bound to it and one plot stamp,
/// for the context's whole life. Callers never free them or keep them beyond the context.
class PVPLOTCONFIG_EXPORT PvPlotConfigContext
{
public:
    PvPlotConfigContext();
    ~PvPlotConfigContext();

    /// Whether context is a context that exists now (null is none): a dialog that keeps one
    /// while its document may close asks before it reaches through it.
    static bool isLive(const PvPlotConfigContext *context);

    PvPlotConfigContext(const PvPlotConfigContext &) = delete;
    PvPlotConfigContext &operator=(const PvPlotConfigContext &) = delete;

    PvPlotConfigData *getPlotConfigData() { return m_pData; }

    const PvPlotConfigData *getPlotConfigData() const { return m_pData; }

    PvPlotConfigParser *getPlotConfigParser() { return m_pParser; }

    const PvPlotConfigParser *getPlotConfigParser() const { return m_pParser; }

    CPlotStamp *getPlotStamp() { return m_pStamp; }

    const CPlotStamp *getPlotStamp() const { return m_pStamp; }

    /// Copies data into the owned record (PvPlotConfigData::copyFrom), which keeps this context
    /// as its owner; the context's own record changes nothing.
    void setPlotConfigData(const PvPlotConfigData &data);

private:
    PvPlotConfigData *m_pData = nullptr;
    PvPlotConfigParser *m_pParser = nullptr;
    CPlotStamp *m_pStamp = nullptr;
};
