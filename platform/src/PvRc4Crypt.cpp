// RC4 on the system's crypto library for password-protected drawings.

// The stream cipher is kept by the library only in its low-level, deprecated interface.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "PvRc4Crypt.h"

#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvSecurityParams.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rc4.h>

namespace {

KtRxObject *pvRc4CryptCreate()
{
    return new PvRc4Crypt;
}

// The password as UTF-16LE bytes: characters past the 16-bit range become surrogate pairs.
std::vector<unsigned char> pvRc4PasswordBytes(const wchar_t *password)
{
    std::vector<unsigned char> bytes;
    for (const wchar_t *p = password; p != nullptr && *p != L'\0'; ++p) {
        auto code = static_cast<std::uint32_t>(*p);
        std::uint32_t units[2] = {code, 0};
        int count = 1;
        if (code > 0xFFFF && code <= 0x10FFFF) {
            code -= 0x10000;
            units[0] = 0xD800 + (code >> 10);
            units[1] = 0xDC00 + (code & 0x3FF);
            count = 2;
        }
        for (int i = 0; i < count; ++i) {
            bytes.push_back(static_cast<unsigned char>(units[i]));
            bytes.push_back(static_cast<unsigned char>(units[i] >> 8));
        }
    }
    return bytes;
}

} // namespace

KTRX_DEFINE_CLASS(PvRc4Crypt, PvCrypt, L"PvRc4Crypt", L"PvCrypt", 0, 0, 0, pvRc4CryptCreate,
                  nullptr, nullptr)

PvRc4Crypt::PvRc4Crypt() = default;

PvRc4Crypt::~PvRc4Crypt()
{
    wipeKey();
}

void PvRc4Crypt::wipeKey()
{
    if (!m_key.empty())
        OPENSSL_cleanse(m_key.data(), m_key.size());
    m_key.clear();
}

Tavo::ErrorStatus PvRc4Crypt::initialize(const SecurityParams &params)
{
    wipeKey();
    if (params.algorithmId != kAlgorithmRc4 || params.keyLength < 40 || params.keyLength > 128
        || params.keyLength % 8 != 0)
        return Tavo::eSecErrorCipherNotSupported;
    std::vector<unsigned char> password = pvRc4PasswordBytes(params.password);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    const int done = EVP_Digest(password.data(), password.size(), digest, &digestLength, EVP_sha1(),
                                nullptr);
    if (!password.empty())
        OPENSSL_cleanse(password.data(), password.size());
    const std::size_t keyBytes = static_cast<std::size_t>(params.keyLength / 8);
    if (done != 1 || digestLength < keyBytes) {
        OPENSSL_cleanse(digest, sizeof digest);
        return Tavo::eSecInitializationFailure;
    }
    m_key.assign(digest, digest + keyBytes);
    OPENSSL_cleanse(digest, sizeof digest);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvRc4Crypt::apply(unsigned char *data, std::uint32_t length) const
{
    if (m_key.empty())
        return Tavo::eSecInitializationFailure;
    if (length == 0)
        return Tavo::eOk;
    if (data == nullptr)
        return Tavo::eInvalidInput;
    RC4_KEY state;
    RC4_set_key(&state, static_cast<int>(m_key.size()), m_key.data());
    RC4(&state, length, data, data);
    OPENSSL_cleanse(&state, sizeof state);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvRc4Crypt::encryptData(unsigned char *data, std::uint32_t length)
{
    return apply(data, length);
}

Tavo::ErrorStatus PvRc4Crypt::decryptData(unsigned char *data, std::uint32_t length)
{
    return apply(data, length);
}

void pvCipherRegister()
{
    PvCrypt::rxInit();
    PvRc4Crypt::rxInit();
    ktrxBuildClassHierarchy();
    if (KtRxDictionary *registry = ktrxSysRegistry())
        (void)registry->atPut(L"PvCrypt", PvRc4Crypt::desc());
}

void pvCipherUnregister()
{
    KtRxDictionary *registry = ktrxSysRegistry();
    if (registry != nullptr && registry->at(L"PvCrypt") == PvRc4Crypt::desc())
        (void)registry->remove(L"PvCrypt");
}
