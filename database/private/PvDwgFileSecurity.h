#pragma once

// Password protection of the paged drawing files: the parameters, the cipher, the security
// section and the password check.

#include "PvDatabaseExport.h"
#include "PvSecurityParams.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbFilerController;
class KtString;
class PvCrypt;
class PvStreamBuf;

/// The security of a 2004-or-later file controller: holds the parameters (owning their texts)
/// and the cipher (owned, created by initSecurity from the class registered as "PvCrypt").
class PVDATABASE_EXPORT PvDwgFileSecurity
{
public:
    /// Bytes of the check block as written.
    static constexpr std::uint32_t kCheckLength = 16;
    /// The wait after a wrong password.
    static constexpr std::uint32_t kWrongPasswordPause = 2000;

    PvDwgFileSecurity();
    PvDwgFileSecurity(const PvDwgFileSecurity &) = delete;
    PvDwgFileSecurity &operator=(const PvDwgFileSecurity &) = delete;
    /// Wipes and frees the texts and deletes the cipher.
    virtual ~PvDwgFileSecurity();

    /// Creates the cipher from the registry; without a usable entry the cipher stays as it was
    /// (none for a new security).
    void initSecurity();
    /// Replaces the password by a copy of password (the old one wiped).
    void setPassword(const KtString &password);
    /// Wipes and drops the password; the cipher keeps the key made from it.
    void clearPassword();
    /// True when the cipher, keyed with the current password, deciphers the first 16 bytes of
    /// block to the check sequence; false without a cipher or for a shorter block.
    bool checkPassword(const unsigned char *block, std::uint32_t length);

    /// Reads the security section from stream and settles the password: the one set before, else
    /// those the host gives. A right one hands the parameters to the controller's database and
    /// answers eOk. No cipher, or one that lacks the algorithm: eSecErrorCipherNotSupported. No
    /// right password: eSecErrorDecryptingData, after one pause when a wrong one was tried. A
    /// section whose lengths overrun it: eDwgNeedsRecovery.
    Tavo::ErrorStatus readSecurity(KtDbFilerController *controller, PvStreamBuf *stream);
    /// Writes the security section to stream, the check block enciphered with the cipher, which
    /// prepareWriting has keyed. eSecErrorCipherNotSupported without a cipher.
    Tavo::ErrorStatus writeSecurity(PvStreamBuf *stream);

    /// A writer's start: copies the database's parameters (none gives the defaults); when the
    /// flags are not 0 and a password is set, creates and keys the cipher. eOk also when nothing
    /// is to be enciphered; eSecErrorCipherNotSupported when no cipher can be made or keyed.
    Tavo::ErrorStatus prepareWriting(const SecurityParams *params);
    /// prepareWriting with a copy of database's parameters, released after.
    Tavo::ErrorStatus prepareWritingFor(const KtDbDatabase &database);
    /// True when the writer is to make a security section: flags not 0 and a password set.
    bool isProtected() const;

    /// The page coders' passes over the data of an enciphered section, in place.
    Tavo::ErrorStatus encryptData(unsigned char *data, std::uint32_t length);
    Tavo::ErrorStatus decryptData(unsigned char *data, std::uint32_t length);

    /// The file header's security flags, stored by a loader before readSecurity.
    void setSecurityFlags(std::uint64_t flags) { m_params.flags = flags; }

    const SecurityParams &securityParams() const { return m_params; }

    PvCrypt *cipher() const { return m_pCipher; }

    /// The fixed sequence of the check block.
    static const unsigned char *checkSequence();

    /// Called in place of the wait after a wrong password when set (null: PvSleep); answers
    /// the hook it replaces. For tests that count the waits of a whole load.
    using PauseHook = void (*)(std::uint32_t milliseconds);
    static PauseHook setPauseHook(PauseHook hook);

protected:
    /// The wait after a wrong password (PvSleep, or the pause hook); a test may count it instead.
    virtual void pause(std::uint32_t milliseconds);

private:
    bool tryPassword(const wchar_t *password, const unsigned char *block, std::uint32_t length);

    PvCrypt *m_pCipher = nullptr;
    SecurityParams m_params;
};
