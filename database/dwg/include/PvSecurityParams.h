#pragma once

// The security settings of a drawing, as the database, the loaders and the writers pass them.

#include "PvDatabaseExport.h"

#include <cstdint>

/// Twelve 64-bit words. The record owns its password and provider name when flag 0x1 is set and
/// the five further texts when flag 0x10 is set; it is copied and freed only through
/// PvSecurityParamsUtil.
struct SecurityParams
{
    std::uint64_t size = 96;
    std::uint64_t flags = 0;
    wchar_t *password = nullptr;
    std::uint64_t providerType = 0;
    wchar_t *providerName = nullptr;
    std::uint64_t algorithmId = 0x6801;
    std::uint64_t keyLength = 40;
    wchar_t *texts[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};

static_assert(sizeof(SecurityParams) == 96, "twelve 64-bit words");

/// Copies and frees security records; every text is a NUL-terminated wide string allocated with
/// new[].
class PVDATABASE_EXPORT PvSecurityParamsUtil
{
public:
    enum : std::uint64_t { kDataFlag = 0x1, kPropertiesFlag = 0x2, kTextsFlag = 0x10 };

    /// Frees target and, with a source, makes it a copy of source; 0.
    static int copyWChar(wchar_t *&target, const wchar_t *source);
    /// Wipes and frees target and clears it.
    static void releaseParamter(wchar_t *&target);
    /// Frees target, then makes it a buffer of n + 1 characters, not cleared; 0.
    static int newWCharBuffer(wchar_t *&target, std::uint32_t n);
    /// false for no source. Else disposes of target's record and makes it a deep copy of source
    /// (the texts only where the flags say they are owned); true.
    static bool copySecurityParams(const SecurityParams *source, SecurityParams *&target);
    /// Nothing for null; else frees the owned texts, wipes the record and frees it.
    static void disposeSecurityParams(const SecurityParams *params);
};
