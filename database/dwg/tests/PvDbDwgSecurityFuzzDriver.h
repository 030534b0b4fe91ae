#pragma once

// Fuzz driver of the readers of protected drawings' outside bytes: the security section and the
// texts of the string stream and of proxy data.

#include "KtString.h"
#include "PvDwgFileSecurity.h"
#include "PvDwgProxyAuxFiler.h"
#include "PvDwgR21StreamFiler.h"
#include "PvFlatMemBuf.h"
#include "TavoErrorStatus.h"

#include <cstddef>
#include <cstdint>

/// A security that does not wait after a wrong password.
class PvFuzzDwgSecurity : public PvDwgFileSecurity
{
protected:
    void pause(std::uint32_t) override {}
};

/// The bytes as a security section, then as a string stream and as inline proxy texts, read to
/// their end. Answers 0, or 1 for a status no reader gives or a text reader that does not move
/// on.
inline int pvFuzzDbDwgSecurity(const std::uint8_t *data, std::size_t size)
{
    PvFlatMemBuf bytes;
    if (size > 0)
        bytes.writeBytes(data, static_cast<std::uint32_t>(size));
    bytes.rewind();

    PvFuzzDwgSecurity security;
    security.setPassword(KtString(L"password"));
    const Tavo::ErrorStatus es = security.readSecurity(nullptr, &bytes);
    if (es != Tavo::eOk && es != Tavo::eDwgNeedsRecovery && es != Tavo::eSecErrorCipherNotSupported
        && es != Tavo::eSecErrorDecryptingData)
        return 1;

    // Each text takes at least the bits of its count, so the loops end.
    PvDwgR21StreamFiler strings;
    strings.openR(&bytes, nullptr);
    while (strings.tellBit() < static_cast<long long>(strings.length())) {
        const long long before = strings.tellBit();
        KtString text;
        (void)strings.readString(text);
        if (strings.tellBit() <= before)
            return 1;
    }
    PvDwgProxyAuxFiler proxy;
    PvFlatMemBuf handles;
    proxy.openR(&bytes, nullptr, nullptr);
    while (proxy.tellBit() < static_cast<long long>(proxy.length())) {
        const long long before = proxy.tellBit();
        KtString text;
        (void)proxy.readString(text);
        if (proxy.tellBit() <= before)
            return 1;
    }
    proxy.close();
    return 0;
}
