// The RC4 cipher: its key stream, its parameters, and protected drawings' security sections
// written and read through it as the registry hands it out.

#include "PvRc4Crypt.h"

#include "KtDbFilerController.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvDbTestHost.h"
#include "PvDwgFileSecurity.h"
#include "PvFlatMemBuf.h"
#include "PvSecurityParams.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

class PvRc4CryptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        pvCipherRegister();
    }

    void TearDown() override { pvCipherUnregister(); }

    static SecurityParams paramsFor(const wchar_t *password, std::uint64_t keyLength = 40)
    {
        SecurityParams params;
        params.flags = PvSecurityParamsUtil::kDataFlag;
        params.password = const_cast<wchar_t *>(password);
        params.keyLength = keyLength;
        return params;
    }

    static std::vector<unsigned char> sectionFor(const wchar_t *password)
    {
        const SecurityParams params = paramsFor(password);
        PvDwgFileSecurity writer;
        EXPECT_EQ(writer.prepareWriting(&params), Tavo::eOk);
        PvFlatMemBuf stream;
        EXPECT_EQ(writer.writeSecurity(&stream), Tavo::eOk);
        std::vector<unsigned char> bytes(stream.length());
        stream.getBytes(0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        return bytes;
    }

    static Tavo::ErrorStatus readWith(const std::vector<unsigned char> &section,
                                      const wchar_t *password)
    {
        PvFlatMemBuf stream;
        stream.writeBytes(section.data(), static_cast<std::uint32_t>(section.size()));
        stream.rewind();
        KtDbFilerController controller;
        PvDwgFileSecurity loader;
        loader.setSecurityFlags(PvSecurityParamsUtil::kDataFlag);
        loader.setPassword(KtString(password));
        return loader.readSecurity(&controller, &stream);
    }
};

TEST_F(PvRc4CryptTest, KeyStreamFollowsTheDigestOfThePassword)
{
    // RC4 keyed with the leading bytes of SHA-1 over "Key" in UTF-16LE.
    const struct
    {
        std::uint64_t keyLength;
        std::vector<unsigned char> cipher;
    } cases[] = {{40, {0x76, 0x3C, 0xF5, 0xCC, 0x18, 0x0D, 0x57, 0x20, 0x92}},
                 {128, {0x9D, 0xD8, 0x29, 0xFA, 0xD1, 0xAB, 0x39, 0x53, 0x7B}}};

    for (const auto &c : cases) {
        PvRc4Crypt crypt;
        ASSERT_EQ(crypt.initialize(paramsFor(L"Key", c.keyLength)), Tavo::eOk);
        std::vector<unsigned char> data = {'P', 'l', 'a', 'i', 'n', 't', 'e', 'x', 't'};
        ASSERT_EQ(crypt.encryptData(data.data(), 9), Tavo::eOk);
        EXPECT_EQ(data, c.cipher) << c.keyLength;
        // Each call starts afresh, so deciphering undoes it.
        ASSERT_EQ(crypt.decryptData(data.data(), 9), Tavo::eOk);
        EXPECT_EQ(std::string(data.begin(), data.end()), "Plaintext");
    }
}

TEST_F(PvRc4CryptTest, RefusesOtherAlgorithmsAndKeysAndDataBeforeTheKey)
{
    PvRc4Crypt crypt;
    unsigned char byte = 0;
    EXPECT_NE(crypt.encryptData(&byte, 1), Tavo::eOk);
    SecurityParams params = paramsFor(L"pw");
    params.algorithmId = 0x6610;
    EXPECT_EQ(crypt.initialize(params), Tavo::eSecErrorCipherNotSupported);
    for (const std::uint64_t keyLength : {0, 32, 44, 136}) {
        EXPECT_EQ(crypt.initialize(paramsFor(L"pw", keyLength)), Tavo::eSecErrorCipherNotSupported)
                << keyLength;
    }
    EXPECT_NE(crypt.decryptData(&byte, 1), Tavo::eOk) << "a refused key leaves none";
}

TEST_F(PvRc4CryptTest, RegistryHandsOutTheCipher)
{
    KtRxClass *entry = KtRxClass::cast(ktrxSysRegistry()->at(L"PvCrypt"));
    ASSERT_NE(entry, nullptr);
    std::unique_ptr<KtRxObject> made(entry->create());
    EXPECT_NE(PvCrypt::cast(made.get()), nullptr);
    PvDwgFileSecurity security;
    security.initSecurity();
    EXPECT_NE(PvRc4Crypt::cast(security.cipher()), nullptr);
}

TEST_F(PvRc4CryptTest, ProtectedSectionOpensWithItsPasswordOnly)
{
    const std::vector<unsigned char> section = sectionFor(L"r\u00e9ponse");
    EXPECT_EQ(readWith(section, L"r\u00e9ponse"), Tavo::eOk);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(readWith(section, L"reponse"), Tavo::eSecErrorDecryptingData);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
    EXPECT_GE(waited.count(), 2000) << "one pause after the wrong password";
    EXPECT_LT(waited.count(), 3500) << "and only one";
}

} // namespace
