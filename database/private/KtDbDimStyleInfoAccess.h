#pragma once

// Not public: direct stores into a dimension variable set, past the setters' checks.

#include "KtDbDimStyleInfo.h"

#include <cstdint>

/// The storage of the variables that readers of damaged files keep as found, so that the audit
/// sees and reports them; nothing else should write a set without its setters.
class KtDbDimStyleInfoAccess
{
public:
    static std::int32_t &dimdec(KtDbDimStyleInfo &info) { return info.m_dimdec; }

    static std::int32_t &dimadec(KtDbDimStyleInfo &info) { return info.m_dimadec; }

    static std::int32_t &dimzin(KtDbDimStyleInfo &info) { return info.m_dimzin; }

    static KtDbHardPointerId &dimblk(KtDbDimStyleInfo &info) { return info.m_dimblk; }

    static double &dimaltf(KtDbDimStyleInfo &info) { return info.m_dimaltf; }

    static double &dimasz(KtDbDimStyleInfo &info) { return info.m_dimasz; }

    static double &dimjogang(KtDbDimStyleInfo &info) { return info.m_dimjogang; }

    static KtDb::LineWeight &dimlwd(KtDbDimStyleInfo &info) { return info.m_dimlwd; }
};
