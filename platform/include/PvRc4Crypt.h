#pragma once

// The cipher of password-protected drawings: RC4 keyed from the password.

#include "PvCipherExport.h"
#include "PvCrypt.h"

#include <cstdint>
#include <vector>

/// RC4 (algorithm id 0x6801) with a key of the parameters' key length in bits (40 to 128, a
/// multiple of 8): the leading bytes of the SHA-1 digest of the password in UTF-16LE. Every
/// encryptData and decryptData call starts the key stream afresh, so pages pass in any order.
/// The provider type and name are taken as they come and play no part.
class PVCIPHER_EXPORT PvRc4Crypt : public PvCrypt
{
public:
    KTRX_DECLARE_CLASS(PvRc4Crypt)

    static constexpr std::uint64_t kAlgorithmRc4 = 0x6801;

    PvRc4Crypt();
    /// Wipes the key.
    ~PvRc4Crypt() override;

    /// eSecErrorCipherNotSupported for another algorithm or key length; eOk with the key ready.
    Tavo::ErrorStatus initialize(const SecurityParams &params) override;
    Tavo::ErrorStatus encryptData(unsigned char *data, std::uint32_t length) override;
    Tavo::ErrorStatus decryptData(unsigned char *data, std::uint32_t length) override;

private:
    Tavo::ErrorStatus apply(unsigned char *data, std::uint32_t length) const;
    void wipeKey();

    std::vector<unsigned char> m_key;
};

/// Registers PvRc4Crypt and puts its class in the system registry under "PvCrypt", where the
/// drawing loaders and writers find it; the runtime system must be started.
PVCIPHER_EXPORT void pvCipherRegister();
/// Takes the entry out of the system registry again when it is this cipher's.
PVCIPHER_EXPORT void pvCipherUnregister();
