#pragma once

// Not public: the auxiliary header record a database keeps for its file.

#include "PvDatabaseExport.h"

#include <cstdint>

/// A 64-bit value and a pointer, both zero; nothing reads or writes them yet.
class PVDATABASE_EXPORT KtDbAuxHeader
{
public:
    KtDbAuxHeader() = default;

    virtual ~KtDbAuxHeader() {}

    std::int64_t m_value = 0;
    void *m_pData = nullptr;
};
