#pragma once

// The cipher of password-protected drawings, reached through the runtime-class system.

#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

struct SecurityParams;

/// The interface of the cipher. The implementation lives in another library: the system
/// registry holds, under the key "PvCrypt", the runtime class of a class derived from this one
/// whose factory creates the cipher.
class PVDATABASE_EXPORT PvCrypt : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(PvCrypt)

    ~PvCrypt() override;

    /// Prepares the key from the password, provider, algorithm id and key length; called before
    /// any data passes. eSecErrorCipherNotSupported for an algorithm or key the cipher lacks.
    virtual Tavo::ErrorStatus initialize(const SecurityParams &params) = 0;
    /// Enciphers length bytes in place.
    virtual Tavo::ErrorStatus encryptData(unsigned char *data, std::uint32_t length) = 0;
    /// Deciphers length bytes in place, undoing encryptData under the same parameters.
    virtual Tavo::ErrorStatus decryptData(unsigned char *data, std::uint32_t length) = 0;
};
