// Password protection: the security records, the security section, the password search and the
// cipher passes, against a small cipher registered for the tests.

#include "PvDwgFileSecurity.h"

#include "KtDbDatabase.h"
#include "KtDbFilerController.h"
#include "KtPwdCache.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtString.h"
#include "PvCrypt.h"
#include "PvDbTestHost.h"
#include "PvDwgTestSupport.h"
#include "PvFlatMemBuf.h"
#include "PvSecurityParams.h"
#include "PvSleep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// Adds a running byte keyed by the password, so each password gives another stream; algorithm
// ids other than the default are refused.
class SecurityTestCrypt : public PvDwgRunningByteCrypt
{
public:
    KTRX_DECLARE_CLASS(SecurityTestCrypt)

    SecurityTestCrypt() : PvDwgRunningByteCrypt(0x5A, 31) {}

    Tavo::ErrorStatus initialize(const SecurityParams &params) override
    {
        if (params.algorithmId != 0x6801)
            return Tavo::eSecErrorCipherNotSupported;
        return PvDwgRunningByteCrypt::initialize(params);
    }
};

KtRxObject *securityTestCryptCreate()
{
    return new SecurityTestCrypt;
}

} // namespace

KTRX_DEFINE_CLASS(SecurityTestCrypt, PvCrypt, L"PvDwgSecurityTestCrypt", L"PvCrypt", 0, 0, 0,
                  securityTestCryptCreate, nullptr, nullptr)

namespace {

// Counts the pauses instead of sleeping.
class CountingSecurity : public PvDwgFileSecurity
{
public:
    std::vector<std::uint32_t> pauses;

protected:
    void pause(std::uint32_t milliseconds) override { pauses.push_back(milliseconds); }
};

// Hands out the passwords of a list, then answers false.
class PasswordHost : public PvDbTestHost
{
public:
    std::deque<std::wstring> answers;
    int asked = 0;

    bool getPassword(const wchar_t *, int, wchar_t *password, unsigned int length) override
    {
        ++asked;
        if (answers.empty())
            return false;
        std::wcsncpy(password, answers.front().c_str(), length);
        answers.pop_front();
        return true;
    }
};

std::vector<unsigned char> securityStreamBytes(PvFlatMemBuf &stream)
{
    std::vector<unsigned char> bytes(stream.length());
    if (!bytes.empty())
        stream.getBytes(0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

class PvDwgFileSecurityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        PvCrypt::rxInit();
        SecurityTestCrypt::rxInit();
        ktrxBuildClassHierarchy();
        m_former = ktrxSysRegistry()->at(L"PvCrypt");
        registerCipher(SecurityTestCrypt::desc());
        (void)ktdbSetHostApplicationServices(&host);
    }

    void TearDown() override
    {
        (void)ktdbSetHostApplicationServices(nullptr);
        if (m_former != nullptr)
            (void)ktrxSysRegistry()->atPut(L"PvCrypt", m_former);
        else
            (void)ktrxSysRegistry()->remove(L"PvCrypt");
    }

    static void registerCipher(KtRxObject *entry)
    {
        if (entry != nullptr)
            (void)ktrxSysRegistry()->atPut(L"PvCrypt", entry);
        else
            (void)ktrxSysRegistry()->remove(L"PvCrypt");
    }

    // The security section of a drawing protected with password.
    static std::vector<unsigned char> protectedSection(const wchar_t *password,
                                                       const wchar_t *provider = nullptr)
    {
        SecurityParams params;
        params.flags = PvSecurityParamsUtil::kDataFlag;
        params.password = const_cast<wchar_t *>(password);
        params.providerName = const_cast<wchar_t *>(provider);
        params.providerType = 24;
        PvDwgFileSecurity writer;
        EXPECT_EQ(writer.prepareWriting(&params), Tavo::eOk);
        PvFlatMemBuf stream;
        EXPECT_EQ(writer.writeSecurity(&stream), Tavo::eOk);
        return securityStreamBytes(stream);
    }

    static void fill(PvFlatMemBuf &stream, const std::vector<unsigned char> &bytes)
    {
        if (!bytes.empty())
            stream.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        stream.rewind();
    }

    PasswordHost host;

private:
    KtRxObject *m_former = nullptr;
};

TEST(PvSecurityParamsUtilTest, CopiesOnlyWhatTheFlagsOwnAndBuffersHoldNPlusOne)
{
    wchar_t password[] = L"secret";
    wchar_t provider[] = L"provider";
    SecurityParams source;
    source.flags = PvSecurityParamsUtil::kPropertiesFlag;
    source.password = password;
    source.providerName = provider;
    source.providerType = 7;
    SecurityParams *copy = nullptr;
    ASSERT_TRUE(PvSecurityParamsUtil::copySecurityParams(&source, copy));
    EXPECT_EQ(copy->size, 96u);
    EXPECT_EQ(copy->flags, PvSecurityParamsUtil::kPropertiesFlag);
    EXPECT_EQ(copy->password, nullptr);
    EXPECT_EQ(copy->providerName, nullptr);
    EXPECT_EQ(copy->providerType, 0u);
    EXPECT_EQ(copy->algorithmId, 0u);

    source.flags = PvSecurityParamsUtil::kDataFlag;
    ASSERT_TRUE(PvSecurityParamsUtil::copySecurityParams(&source, copy));
    ASSERT_NE(copy->password, nullptr);
    EXPECT_NE(copy->password, password);
    EXPECT_STREQ(copy->password, L"secret");
    EXPECT_STREQ(copy->providerName, L"provider");
    EXPECT_EQ(copy->providerType, 7u);
    EXPECT_EQ(copy->algorithmId, 0x6801u);
    EXPECT_EQ(copy->keyLength, 40u);
    EXPECT_FALSE(PvSecurityParamsUtil::copySecurityParams(nullptr, copy));
    EXPECT_STREQ(copy->password, L"secret") << "no source leaves the target alone";
    PvSecurityParamsUtil::disposeSecurityParams(copy);

    wchar_t *buffer = nullptr;
    EXPECT_EQ(PvSecurityParamsUtil::newWCharBuffer(buffer, 3), 0);
    std::wmemcpy(buffer, L"abc", 4);
    EXPECT_EQ(PvSecurityParamsUtil::copyWChar(buffer, buffer), 0);
    EXPECT_STREQ(buffer, L"abc") << "a text copied onto itself stays";
    EXPECT_EQ(PvSecurityParamsUtil::copyWChar(buffer, nullptr), 0);
    EXPECT_EQ(buffer, nullptr);
}

TEST(PvSleepTest, NoWaitReachesOneSecond)
{
    const struct
    {
        std::uint32_t ms;
        std::vector<std::uint32_t> steps;
    } cases[] = {{0, {}}, {500, {500}}, {999, {999}}, {1000, {999, 1}}, {2000, {999, 999, 2}}};

    for (const auto &c : cases)
        EXPECT_EQ(pvSleepSteps(c.ms), c.steps) << c.ms;
}

TEST_F(PvDwgFileSecurityTest, SectionHoldsTheFieldsAndAnEncipheredCheckBlock)
{
    const std::vector<unsigned char> bytes = protectedSection(L"pw", L"Ab");
    const std::vector<unsigned char> head = {0x0C, 0,    0, 0, 0,  0, 0, 0, 0xCD, 0xAB, 0xCD, 0xAB,
                                             24,   0,    0, 0, 4,  0, 0, 0, 'A',  0,    'b',  0,
                                             1,    0x68, 0, 0, 40, 0, 0, 0, 16,   0,    0,    0};
    ASSERT_EQ(bytes.size(), head.size() + 16);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    EXPECT_NE(std::memcmp(bytes.data() + head.size(), PvDwgFileSecurity::checkSequence(), 16), 0)
            << "the check block is enciphered";

    // Without a provider name the length is 0 and no name bytes follow.
    const std::vector<unsigned char> bare = protectedSection(L"pw");
    ASSERT_EQ(bare.size(), head.size() - 4 + 16);
    EXPECT_EQ(bare[16], 0);
    EXPECT_EQ(bare[20], 1);
    EXPECT_EQ(bare[21], 0x68);
}

TEST_F(PvDwgFileSecurityTest, RightPasswordGivesTheDatabaseTheParametersAndDeciphersPages)
{
    KtDbDatabase db(false, true);
    KtDbFilerController controller;
    controller.setDatabase(&db);
    PvFlatMemBuf stream;
    fill(stream, protectedSection(L"right", L"Ab"));

    CountingSecurity loader;
    loader.setSecurityFlags(PvSecurityParamsUtil::kDataFlag);
    loader.setPassword(KtString(L"right"));
    ASSERT_EQ(loader.readSecurity(&controller, &stream), Tavo::eOk);
    EXPECT_TRUE(loader.pauses.empty());
    EXPECT_EQ(host.asked, 0);
    EXPECT_STREQ(loader.securityParams().providerName, L"Ab");
    EXPECT_EQ(loader.securityParams().providerType, 24u);
    SecurityParams *given = db.cloneSecurityParams();
    ASSERT_NE(given, nullptr);
    EXPECT_STREQ(given->password, L"right");
    KtDbDatabase::disposeSecurityParams(given);

    // A page enciphered by a writer with the same password comes back.
    SecurityParams params;
    params.flags = PvSecurityParamsUtil::kDataFlag;
    params.password = const_cast<wchar_t *>(L"right");
    PvDwgFileSecurity writer;
    ASSERT_EQ(writer.prepareWriting(&params), Tavo::eOk);
    // Its own parameters handed back keep the password.
    ASSERT_EQ(writer.prepareWriting(&writer.securityParams()), Tavo::eOk);
    EXPECT_STREQ(writer.securityParams().password, L"right");
    std::vector<unsigned char> page(300);
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<unsigned char>(i * 7);
    const std::vector<unsigned char> plain = page;
    ASSERT_EQ(writer.encryptData(page.data(), 300), Tavo::eOk);
    EXPECT_NE(page, plain);
    ASSERT_EQ(loader.decryptData(page.data(), 300), Tavo::eOk);
    EXPECT_EQ(page, plain);
}

TEST_F(PvDwgFileSecurityTest, WrongPasswordPausesOnceAndStops)
{
    KtDbDatabase db(false, true);
    KtDbFilerController controller;
    controller.setDatabase(&db);
    PvFlatMemBuf stream;
    fill(stream, protectedSection(L"right"));
    host.answers = {L"right"};

    CountingSecurity loader;
    loader.setSecurityFlags(PvSecurityParamsUtil::kDataFlag);
    loader.setPassword(KtString(L"wrong"));
    EXPECT_EQ(loader.readSecurity(&controller, &stream), Tavo::eSecErrorDecryptingData);
    EXPECT_EQ(loader.pauses, std::vector<std::uint32_t>{2000});
    EXPECT_EQ(host.asked, 0) << "a password given beforehand is the only one tried";
    EXPECT_EQ(db.cloneSecurityParams(), nullptr);
    EXPECT_EQ(loader.securityParams().password, nullptr) << "the wrong password is not kept";
}

TEST_F(PvDwgFileSecurityTest, EmptyPasswordAsksTheHostUntilOneFits)
{
    KtDbDatabase db(false, true);
    KtDbFilerController controller;
    controller.setDatabase(&db);
    PvFlatMemBuf stream;
    fill(stream, protectedSection(L"right"));
    host.answers = {L"first", L"right", L"unused"};

    CountingSecurity loader;
    loader.setSecurityFlags(PvSecurityParamsUtil::kDataFlag);
    loader.setPassword(KtString(L""));
    ASSERT_EQ(loader.readSecurity(&controller, &stream), Tavo::eOk);
    EXPECT_EQ(host.asked, 2);
    EXPECT_STREQ(loader.securityParams().password, L"right");

    // A host with no password (and only a remembered one that does not fit): nothing is read,
    // with no pause as nothing wrong was given.
    PvFlatMemBuf again;
    fill(again, protectedSection(L"another"));
    host.answers.clear();
    CountingSecurity other;
    EXPECT_EQ(other.readSecurity(&controller, &again), Tavo::eSecErrorDecryptingData);
    EXPECT_TRUE(other.pauses.empty());
}

TEST_F(PvDwgFileSecurityTest, HostPasswordCacheIsTriedFirstAndKeepsAnsweredPasswords)
{
    KtDbDatabase db(false, true);
    KtDbFilerController controller;
    controller.setDatabase(&db);
    KtPwdCache *cache = host.passwordCache();
    ASSERT_NE(cache, nullptr);

    // The host's answer that fits is remembered.
    PvFlatMemBuf stream;
    fill(stream, protectedSection(L"right"));
    host.answers = {L"right"};
    CountingSecurity first;
    first.setSecurityFlags(PvSecurityParamsUtil::kDataFlag);
    ASSERT_EQ(first.readSecurity(&controller, &stream), Tavo::eOk);
    EXPECT_EQ(host.asked, 1);

    // The next drawing opens from the cache, a wrong cached one first, without asking.
    cache->add(KtString(L"other"));
    PvFlatMemBuf again;
    fill(again, protectedSection(L"other"));
    host.answers = {L"unused"};
    CountingSecurity second;
    second.setSecurityFlags(PvSecurityParamsUtil::kDataFlag);
    ASSERT_EQ(second.readSecurity(&controller, &again), Tavo::eOk);
    EXPECT_EQ(host.asked, 1);
    EXPECT_STREQ(second.securityParams().password, L"other");
    EXPECT_TRUE(second.pauses.empty());
}

TEST_F(PvDwgFileSecurityTest, MissingOrRefusingCipherIsNotSupported)
{
    const std::vector<unsigned char> bytes = protectedSection(L"right");
    KtDbFilerController controller;

    registerCipher(nullptr);
    CountingSecurity loader;
    loader.setPassword(KtString(L"right"));
    PvFlatMemBuf stream;
    fill(stream, bytes);
    EXPECT_EQ(loader.readSecurity(&controller, &stream), Tavo::eSecErrorCipherNotSupported);
    EXPECT_FALSE(loader.checkPassword(bytes.data() + bytes.size() - 16, 16));
    unsigned char page[4] = {1, 2, 3, 4};
    EXPECT_EQ(loader.decryptData(page, 4), Tavo::eSecErrorCipherNotSupported);
    EXPECT_TRUE(loader.pauses.empty());

    // An entry that is not a cipher class, and a writer that cannot encipher.
    registerCipher(KtDbFilerController::desc());
    SecurityParams params;
    params.flags = PvSecurityParamsUtil::kDataFlag;
    params.password = const_cast<wchar_t *>(L"pw");
    PvDwgFileSecurity writer;
    EXPECT_EQ(writer.prepareWriting(&params), Tavo::eSecErrorCipherNotSupported);
    PvFlatMemBuf out;
    EXPECT_EQ(writer.writeSecurity(&out), Tavo::eSecErrorCipherNotSupported);
    EXPECT_EQ(out.length(), 0u);

    // An algorithm the cipher lacks.
    registerCipher(SecurityTestCrypt::desc());
    std::vector<unsigned char> other = bytes;
    other[20] = 0x10;
    PvFlatMemBuf odd;
    fill(odd, other);
    CountingSecurity reader;
    reader.setPassword(KtString(L"right"));
    EXPECT_EQ(reader.readSecurity(&controller, &odd), Tavo::eSecErrorCipherNotSupported);
}

TEST_F(PvDwgFileSecurityTest, UnprotectedWritersMakeNoCipher)
{
    SecurityParams params;
    params.password = const_cast<wchar_t *>(L"pw");
    PvDwgFileSecurity writer;
    EXPECT_EQ(writer.prepareWriting(&params), Tavo::eOk) << "flags 0";
    EXPECT_FALSE(writer.isProtected());
    EXPECT_EQ(writer.cipher(), nullptr);
    EXPECT_EQ(writer.prepareWriting(nullptr), Tavo::eOk);
    EXPECT_EQ(writer.securityParams().algorithmId, 0x6801u);
    EXPECT_EQ(writer.securityParams().keyLength, 40u);
}

TEST_F(PvDwgFileSecurityTest, DamagedSectionsAnswerNeedsRecovery)
{
    const std::vector<unsigned char> bytes = protectedSection(L"right", L"Ab");
    KtDbFilerController controller;
    std::vector<std::vector<unsigned char>> damaged;
    for (const std::size_t cut :
         {std::size_t(0), std::size_t(10), std::size_t(22), std::size_t(35), bytes.size() - 1})
        damaged.emplace_back(bytes.begin(), bytes.begin() + long(cut));
    std::vector<unsigned char> longName = bytes;
    longName[16] = 0xFF;
    longName[19] = 0x7F;
    damaged.push_back(longName);
    std::vector<unsigned char> longBlock = bytes;
    longBlock[32] = 17;
    damaged.push_back(longBlock);
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        PvFlatMemBuf stream;
        fill(stream, damaged[i]);
        CountingSecurity loader;
        loader.setPassword(KtString(L"right"));
        EXPECT_EQ(loader.readSecurity(&controller, &stream), Tavo::eDwgNeedsRecovery) << i;
        EXPECT_TRUE(loader.pauses.empty()) << i;
    }

    // A short check block is a wrong password, not a crash.
    std::vector<unsigned char> shortBlock(bytes.begin(), bytes.end() - 8);
    shortBlock[32] = 8;
    PvFlatMemBuf stream;
    fill(stream, shortBlock);
    CountingSecurity loader;
    loader.setPassword(KtString(L"right"));
    EXPECT_EQ(loader.readSecurity(&controller, &stream), Tavo::eSecErrorDecryptingData);
}

} // namespace
