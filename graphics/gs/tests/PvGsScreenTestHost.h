// A host-services table for the graphics system tests that put their own answers into it.
#pragma once

#include "KtRxModuleGlobal.h"
#include "PvGsHostServices.h"
#include "TavoResBuf.h"

#include <map>
#include <string>

/// Installs system variables and the application answers for one test, with no host
/// application services (so no working drawing), and puts both back as they were when it goes.
class PvGsScreenTestHost
{
public:
    PvGsScreenTestHost() : m_saved(PvGsHostServices::instance()), m_savedServices(s_pServices)
    {
        s_pServices = nullptr;
        PvGsHostServices::instance().ktedGetVar = [this](const wchar_t *name, resbuf *value) {
            auto found = m_vars.find(name);
            if (found == m_vars.end())
                return RS_ERROR;
            *value = found->second;
            return RS_NORMAL;
        };
    }

    ~PvGsScreenTestHost()
    {
        PvGsHostServices::instance() = m_saved;
        s_pServices = m_savedServices;
    }

    PvGsScreenTestHost(const PvGsScreenTestHost &) = delete;
    PvGsScreenTestHost &operator=(const PvGsScreenTestHost &) = delete;

    void setShort(const wchar_t *name, short value)
    {
        resbuf rb = {};
        rb.restype = RB_SHORT;
        rb.resval.rint = value;
        m_vars[name] = rb;
    }

    void setReal(const wchar_t *name, double value)
    {
        resbuf rb = {};
        rb.restype = RB_REAL;
        rb.resval.rreal = value;
        m_vars[name] = rb;
    }

    void remove(const wchar_t *name) { m_vars.erase(name); }

    PvGsHostServices &services() { return PvGsHostServices::instance(); }

private:
    PvGsHostServices m_saved;
    KtDbHostApplicationServices *m_savedServices;
    std::map<std::wstring, resbuf> m_vars;
};
