// Password protection of the paged drawing files.

#include "PvDwgFileSecurity.h"

#include "KtDbDatabase.h"
#include "KtDbFilerController.h"
#include "KtDbHostApplicationServices.h"
#include "KtPwdCache.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvCrypt.h"
#include "PvSleep.h"
#include "PvStreamBuf.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace {

constexpr std::uint32_t kSecuritySectionMark = 0x0C;
constexpr std::uint32_t kSecuritySectionSignature = 0xABCDABCD;
constexpr std::uint32_t kHostPasswordLength = 1024;

PvDwgFileSecurity::PauseHook s_securityPauseHook = nullptr;

// The check sequence: what a right key deciphers the check block to.
const unsigned char kCheckSequence[PvDwgFileSecurity::kCheckLength] = {
        'M', 'o', 'r', 'v', 'a', 'S', 'e', 'c', 'u', 'r', 'e', 'C', 'h', 'e', 'c', 'k'};

// Clears memory so that the compiler cannot drop the stores.
void securityWipe(void *data, std::size_t bytes)
{
    volatile unsigned char *p = static_cast<volatile unsigned char *>(data);
    for (std::size_t i = 0; i < bytes; ++i)
        p[i] = 0;
}

std::uint64_t securityRemaining(PvStreamBuf *stream)
{
    const std::uint64_t length = stream->length();
    const std::uint64_t at = stream->tell();
    return at < length ? length - at : 0;
}

bool securityReadRL(PvStreamBuf *stream, std::uint32_t &value)
{
    if (securityRemaining(stream) < 4)
        return false;
    unsigned char bytes[4];
    stream->readBytes(bytes, 4);
    value = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
            | std::uint32_t(bytes[3]) << 24;
    return true;
}

void securityWriteRL(PvStreamBuf *stream, std::uint32_t value)
{
    const unsigned char bytes[4] = {
            static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    stream->writeBytes(bytes, 4);
}

// Frees the texts the parameters own, the password wiped first.
void securityReleaseTexts(SecurityParams &params)
{
    PvSecurityParamsUtil::releaseParamter(params.password);
    PvSecurityParamsUtil::releaseParamter(params.providerName);
    for (wchar_t *&text : params.texts)
        PvSecurityParamsUtil::releaseParamter(text);
}

} // namespace

PvDwgFileSecurity::PvDwgFileSecurity() = default;

PvDwgFileSecurity::~PvDwgFileSecurity()
{
    securityReleaseTexts(m_params);
    delete m_pCipher;
}

const unsigned char *PvDwgFileSecurity::checkSequence()
{
    return kCheckSequence;
}

void PvDwgFileSecurity::initSecurity()
{
    KtRxDictionary *registry = ktrxSysRegistry();
    if (registry == nullptr)
        return;
    KtRxClass *entry = KtRxClass::cast(registry->at(L"PvCrypt"));
    if (entry == nullptr)
        return;
    KtRxObject *made = entry->create();
    PvCrypt *cipher = PvCrypt::cast(made);
    if (cipher == nullptr)
        delete made;
    delete m_pCipher;
    m_pCipher = cipher;
}

void PvDwgFileSecurity::setPassword(const KtString &password)
{
    (void)PvSecurityParamsUtil::copyWChar(m_params.password, password.kwszPtr());
}

void PvDwgFileSecurity::clearPassword()
{
    PvSecurityParamsUtil::releaseParamter(m_params.password);
}

bool PvDwgFileSecurity::checkPassword(const unsigned char *block, std::uint32_t length)
{
    if (m_pCipher == nullptr || block == nullptr || length < kCheckLength)
        return false;
    std::vector<unsigned char> copy(block, block + length);
    bool right = m_pCipher->initialize(m_params) == Tavo::eOk
                 && m_pCipher->decryptData(copy.data(), length) == Tavo::eOk
                 && std::memcmp(copy.data(), kCheckSequence, kCheckLength) == 0;
    securityWipe(copy.data(), copy.size());
    return right;
}

bool PvDwgFileSecurity::tryPassword(const wchar_t *password, const unsigned char *block,
                                    std::uint32_t length)
{
    (void)PvSecurityParamsUtil::copyWChar(m_params.password, password);
    if (checkPassword(block, length))
        return true;
    PvSecurityParamsUtil::releaseParamter(m_params.password);
    return false;
}

Tavo::ErrorStatus PvDwgFileSecurity::readSecurity(KtDbFilerController *controller,
                                                  PvStreamBuf *stream)
{
    if (stream == nullptr)
        return Tavo::eInvalidInput;
    std::uint32_t skipped = 0;
    std::uint32_t providerType = 0;
    std::uint32_t nameBytes = 0;
    for (int i = 0; i < 3; ++i) {
        if (!securityReadRL(stream, skipped))
            return Tavo::eDwgNeedsRecovery;
    }
    if (!securityReadRL(stream, providerType) || !securityReadRL(stream, nameBytes)
        || nameBytes > securityRemaining(stream))
        return Tavo::eDwgNeedsRecovery;
    std::vector<unsigned char> name(nameBytes);
    if (nameBytes > 0)
        stream->readBytes(name.data(), nameBytes);
    std::uint32_t algorithmId = 0;
    std::uint32_t keyLength = 0;
    std::uint32_t blockLength = 0;
    if (!securityReadRL(stream, algorithmId) || !securityReadRL(stream, keyLength)
        || !securityReadRL(stream, blockLength) || blockLength > securityRemaining(stream))
        return Tavo::eDwgNeedsRecovery;
    std::vector<unsigned char> block(blockLength);
    if (blockLength > 0)
        stream->readBytes(block.data(), blockLength);

    m_params.providerType = providerType;
    PvSecurityParamsUtil::releaseParamter(m_params.providerName);
    if (nameBytes > 0) {
        const std::uint32_t units = nameBytes / 2;
        (void)PvSecurityParamsUtil::newWCharBuffer(m_params.providerName, units);
        for (std::uint32_t i = 0; i < units; ++i)
            m_params.providerName[i] = wchar_t(name[2 * i] | name[2 * i + 1] << 8);
        m_params.providerName[units] = L'\0';
    }
    m_params.algorithmId = algorithmId;
    m_params.keyLength = keyLength;

    initSecurity();
    if (m_pCipher == nullptr)
        return Tavo::eSecErrorCipherNotSupported;
    // A cipher that lacks the algorithm or key length refuses every password alike.
    if (m_pCipher->initialize(m_params) != Tavo::eOk)
        return Tavo::eSecErrorCipherNotSupported;

    bool right = false;
    bool triedWrong = false;
    if (m_params.password != nullptr && m_params.password[0] != L'\0') {
        // A password given beforehand is the only one tried.
        right = checkPassword(block.data(), blockLength);
        if (!right) {
            PvSecurityParamsUtil::releaseParamter(m_params.password);
            triedWrong = true;
        }
    } else if (s_pServices != nullptr) {
        // The passwords that opened drawings before come first, then the host is asked.
        KtPwdCache *cache = s_pServices->passwordCache();
        if (cache != nullptr) {
            KtPwdIterator *it = cache->newIterator();
            for (; it != nullptr && !right && !it->done(); it->next()) {
                KtString cached;
                it->get(cached);
                right = tryPassword(cached.kwszPtr(), block.data(), blockLength);
            }
            delete it;
        }
        const wchar_t *fileName = nullptr;
        KtDbDatabase *db = controller != nullptr ? controller->database() : nullptr;
        if (db != nullptr)
            (void)db->getFilename(fileName);
        std::vector<wchar_t> answer(kHostPasswordLength, L'\0');
        while (!right
               && s_pServices->getPassword(fileName, 0, answer.data(), kHostPasswordLength)) {
            answer[kHostPasswordLength - 1] = L'\0';
            right = tryPassword(answer.data(), block.data(), blockLength);
            triedWrong = triedWrong || !right;
            if (right && cache != nullptr)
                cache->add(KtString(answer.data()));
            securityWipe(answer.data(), answer.size() * sizeof(wchar_t));
        }
    }
    if (!right) {
        // No object of the drawing is read with a key that does not fit.
        if (triedWrong)
            pause(kWrongPasswordPause);
        return Tavo::eSecErrorDecryptingData;
    }
    KtDbDatabase *db = controller != nullptr ? controller->database() : nullptr;
    if (db != nullptr)
        (void)db->setSecurityParams(&m_params, true);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileSecurity::writeSecurity(PvStreamBuf *stream)
{
    if (stream == nullptr)
        return Tavo::eInvalidInput;
    if (m_pCipher == nullptr)
        return Tavo::eSecErrorCipherNotSupported;
    unsigned char block[kCheckLength];
    std::memcpy(block, kCheckSequence, kCheckLength);
    if (m_pCipher->encryptData(block, kCheckLength) != Tavo::eOk)
        return Tavo::eSecErrorEncryptingData;
    securityWriteRL(stream, kSecuritySectionMark);
    securityWriteRL(stream, 0);
    securityWriteRL(stream, kSecuritySectionSignature);
    securityWriteRL(stream, static_cast<std::uint32_t>(m_params.providerType));
    const std::size_t units =
            m_params.providerName != nullptr ? std::wcslen(m_params.providerName) : 0;
    securityWriteRL(stream, static_cast<std::uint32_t>(units * 2));
    for (std::size_t i = 0; i < units; ++i) {
        const auto unit = static_cast<std::uint32_t>(m_params.providerName[i]);
        const unsigned char bytes[2] = {static_cast<unsigned char>(unit),
                                        static_cast<unsigned char>(unit >> 8)};
        stream->writeBytes(bytes, 2);
    }
    securityWriteRL(stream, static_cast<std::uint32_t>(m_params.algorithmId));
    securityWriteRL(stream, static_cast<std::uint32_t>(m_params.keyLength));
    securityWriteRL(stream, kCheckLength);
    stream->writeBytes(block, kCheckLength);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileSecurity::prepareWritingFor(const KtDbDatabase &database)
{
    SecurityParams *params = database.cloneSecurityParams();
    const Tavo::ErrorStatus es = prepareWriting(params);
    KtDbDatabase::disposeSecurityParams(params);
    return es;
}

Tavo::ErrorStatus PvDwgFileSecurity::prepareWriting(const SecurityParams *params)
{
    // The copy is made before the old texts go, so the parameters may be this security's own.
    SecurityParams fresh;
    if (params != nullptr) {
        fresh.size = params->size;
        fresh.flags = params->flags;
        if ((params->flags & PvSecurityParamsUtil::kDataFlag) != 0) {
            fresh.providerType = params->providerType;
            fresh.algorithmId = params->algorithmId;
            fresh.keyLength = params->keyLength;
            (void)PvSecurityParamsUtil::copyWChar(fresh.password, params->password);
            (void)PvSecurityParamsUtil::copyWChar(fresh.providerName, params->providerName);
        }
        if ((params->flags & PvSecurityParamsUtil::kTextsFlag) != 0) {
            for (int i = 0; i < 5; ++i)
                (void)PvSecurityParamsUtil::copyWChar(fresh.texts[i], params->texts[i]);
        }
    }
    securityReleaseTexts(m_params);
    m_params = fresh;
    if (!isProtected())
        return Tavo::eOk;
    initSecurity();
    if (m_pCipher == nullptr || m_pCipher->initialize(m_params) != Tavo::eOk)
        return Tavo::eSecErrorCipherNotSupported;
    return Tavo::eOk;
}

bool PvDwgFileSecurity::isProtected() const
{
    return m_params.flags != 0 && m_params.password != nullptr && m_params.password[0] != L'\0';
}

Tavo::ErrorStatus PvDwgFileSecurity::encryptData(unsigned char *data, std::uint32_t length)
{
    if (m_pCipher == nullptr)
        return Tavo::eSecErrorCipherNotSupported;
    if (length == 0)
        return Tavo::eOk;
    return m_pCipher->encryptData(data, length) == Tavo::eOk ? Tavo::eOk
                                                             : Tavo::eSecErrorEncryptingData;
}

Tavo::ErrorStatus PvDwgFileSecurity::decryptData(unsigned char *data, std::uint32_t length)
{
    if (m_pCipher == nullptr)
        return Tavo::eSecErrorCipherNotSupported;
    if (length == 0)
        return Tavo::eOk;
    return m_pCipher->decryptData(data, length) == Tavo::eOk ? Tavo::eOk
                                                             : Tavo::eSecErrorDecryptingData;
}

PvDwgFileSecurity::PauseHook PvDwgFileSecurity::setPauseHook(PauseHook hook)
{
    const PauseHook former = s_securityPauseHook;
    s_securityPauseHook = hook;
    return former;
}

void PvDwgFileSecurity::pause(std::uint32_t milliseconds)
{
    if (s_securityPauseHook != nullptr) {
        s_securityPauseHook(milliseconds);
        return;
    }
    PvSleep(milliseconds);
}
