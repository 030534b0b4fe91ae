// A registry variable set for the length of a test.
#pragma once

#include "PvSysvarValue.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <cstdint>

/// Sets the registry variable name to value while it lives, then puts the former value back.
class PvRegVarScope
{
public:
    PvRegVarScope(const wchar_t *name, std::int64_t value) : m_name(name)
    {
        m_saved = tavoGetRegVarValue(name, &m_former);
        resbuf rb = m_former;
        if (rb.restype == RTSHORT)
            rb.resval.rint = static_cast<short>(value);
        else
            rb.resval.rlong = static_cast<std::int32_t>(value);
        m_set = m_saved && tavoSetRegVarValue(name, &rb);
    }

    ~PvRegVarScope()
    {
        if (m_saved)
            (void)tavoSetRegVarValue(m_name, &m_former);
    }

    PvRegVarScope(const PvRegVarScope &) = delete;
    PvRegVarScope &operator=(const PvRegVarScope &) = delete;

    /// Whether the value was set.
    bool set() const { return m_set; }

private:
    const wchar_t *m_name;
    resbuf m_former{};
    bool m_saved = false;
    bool m_set = false;
};
