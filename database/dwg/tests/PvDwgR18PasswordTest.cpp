// Password-protected 2004 drawings: what the writer puts in the file for a password, and the
// load with the right password, a wrong one and none, on the platform cipher.
#include "KtDbDictionary.h"
#include "KtDbSystemInternals.h"
#include "KtDbVbaProject.h"
#include "KtDwgFileHandle.h"
#include "PvDbDwgClasses.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDwgFileSecurity.h"
#include "PvDwgR18FileController.h"
#include "PvDwgR18FileLoader.h"
#include "PvDwgTestSupport.h"
#include "PvFlatMemBuf.h"
#include "PvRc4Crypt.h"
#include "PvSecurityParams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Global because the hook is a plain function with no argument to carry a context. Tests that
// count pauses must clear it first.
std::vector<std::uint32_t> g_r18pwPauses;

// Takes the place of the real wait, so a refused password costs the tests no time while its length
// can still be checked.
void r18pwCountPause(std::uint32_t milliseconds)
{
    g_r18pwPauses.push_back(milliseconds);
}

// The container of a written file, maps read, no password needed for them.
struct R18pwContainer
{
    PvDwgR18FileController container;
    PvFlatMemBuf file;

    // The checks are EXPECT because the ASSERT macros return from the function and can't be used
    // in a constructor. After a failure here the tests go on with maps that may be empty.
    explicit R18pwContainer(const std::string &bytes)
    {
        file.writeBytes(bytes.data(), std::uint32_t(bytes.size()));
        container.setRawStream(&file);
        EXPECT_TRUE(container.loadHeaderPage());
        EXPECT_NO_THROW(container.loadPagesMap());
        EXPECT_NO_THROW(container.loadSectionsMap());
    }

    // Answers null for a section the map does not have, which the tests use to show that none was
    // written. Only the map is consulted; no page is read.
    const PvDwgR18FileSection *at(PvSectionMap::SectionType type) const
    {
        return static_cast<const PvDwgR18FileSection *>(container.sectionMap().at(type));
    }
};

class PvDwgR18PasswordTest : public PvDbSaveLoadDrawingTest
{
protected:
    PvDwgR18PasswordTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        ktdbRxInitDwgClasses();
        pvCipherRegister();
        g_r18pwPauses.clear();
        // The hook is shared by the whole process, so the former one is kept and put back in
        // TearDown.
        m_formerHook = PvDwgFileSecurity::setPauseHook(r18pwCountPause);
    }

    void TearDown() override
    {
        (void)PvDwgFileSecurity::setPauseHook(m_formerHook);
        // One test has already unregistered the cipher by this point, so a second call has to be
        // harmless.
        pvCipherUnregister();
        // The list also names files whose save was meant to fail and that may not exist; the
        // result of the removal is therefore ignored.
        for (const std::wstring &path : m_paths)
            std::remove(std::string(path.begin(), path.end()).c_str());
        PvDbSaveLoadDrawingTest::TearDown();
    }

    // Saves the test drawing (as 2004 unless told) with flags and password; answers the file's
    // path.
    std::wstring saveProtected(const char *name, std::uint64_t flags, const wchar_t *password,
                               Tavo::ErrorStatus expected = Tavo::eOk,
                               KtDb::KtDbDwgVersion version = KtDb::kDwgAC1018)
    {
        SecurityParams params;
        params.flags = flags;
        // The field is not const, so a literal needs the cast; the test itself never writes
        // through it.
        params.password = const_cast<wchar_t *>(password);
        EXPECT_TRUE(db->setSecurityParams(&params));
        const std::wstring path = tempPath(name, ".dwg");
        // Noted before the save, so whatever a failed save leaves behind is removed as well.
        m_paths.push_back(path);
        EXPECT_EQ(db->saveAs(path.c_str(), false, version), expected);
        return path;
    }

private:
    PvDwgFileSecurity::PauseHook m_formerHook = nullptr;
    std::vector<std::wstring> m_paths;
};

} // namespace

TEST_F(PvDwgR18PasswordTest, ProtectedDrawingReopensWithItsPasswordOnly)
{
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());
    const std::uint64_t flags =
            PvSecurityParamsUtil::kDataFlag | PvSecurityParamsUtil::kPropertiesFlag;
    const std::wstring path = saveProtected("pw_both", flags, L"Tr0ub4dor");
    const std::string bytes = pvDwgFileContents(path);
    ASSERT_GT(bytes.size(), 0x100u);
    // The data bit counts 1 and the properties bit 2, and the header word carries both.
    EXPECT_EQ(pvDwgWord32(bytes, 0x18), 3u) << "the security flags in the file header";
    {
        R18pwContainer file(bytes);
        ASSERT_NE(file.at(PvSectionMap::kSecurity), nullptr);
        // This section has to be readable before there is a key, so it can't be enciphered itself.
        EXPECT_EQ(file.at(PvSectionMap::kSecurity)->m_encryption, 0u);

        // 1 marks the enciphered sections. 2 is no sign of a password: the VBA project of an
        // unprotected drawing has it as well.
        const struct
        {
            PvSectionMap::SectionType type;
            std::uint32_t encryption;
        } expected[] = {{PvSectionMap::kObjects, 1},   {PvSectionMap::kHandles, 1},
                        {PvSectionMap::kClasses, 1},   {PvSectionMap::kHeader, 1},
                        {PvSectionMap::kPreview, 1},   {PvSectionMap::kSummaryInfo, 1},
                        {PvSectionMap::kAuxHeader, 0}, {PvSectionMap::kTemplate, 0},
                        {PvSectionMap::kAppInfo, 0},   {PvSectionMap::kFileDepList, 2}};

        for (const auto &c : expected) {
            const PvDwgR18FileSection *section = file.at(c.type);
            ASSERT_NE(section, nullptr) << c.type;
            EXPECT_EQ(section->m_encryption, c.encryption) << section->m_name.kszPtr();
        }
        // Read without the key, an enciphered page fails its data checksum and stays zero.
        file.container.initSecurity();
        PvDwgR18FileSection *header = file.container.section(PvSectionMap::kHeader);
        ASSERT_NE(header, nullptr);
        // Starts as 0xFF, so the 0 below shows that the read filled the byte and did not merely
        // leave it.
        unsigned char first = 0xFF;
        header->rewind();
        header->readBytes(&first, 1);
        EXPECT_EQ(first, 0);
        EXPECT_GT(file.container.damagedPages(), 0);
    }

    // The right password: the whole drawing, and the database keeps the settings to save again.
    {
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, L"Tr0ub4dor"), Tavo::eOk);
        // After a successful read the file stays open until closeInput, so the loader can still be
        // looked at here and no longer afterwards.
        KtDwgFileHandle *input = read.inputFiler();
        ASSERT_NE(input, nullptr);
        const auto *loader = PvDwgR18FileLoader::cast(input->controller());
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->securityParams().password, nullptr) << "the loader's copy is wiped";
        EXPECT_EQ(loader->damagedPages(), 0);
        // Closed before the snapshot, so the comparison sees the drawing as it is without the file
        // behind it.
        EXPECT_EQ(read.closeInput(true), Tavo::eOk);
        saveLoadExpectSame(before, saveLoadSnapshot(&read));
        // The clone belongs to the caller and is given back through disposeSecurityParams.
        SecurityParams *kept = read.cloneSecurityParams();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->flags, flags);
        ASSERT_NE(kept->password, nullptr);
        EXPECT_STREQ(kept->password, L"Tr0ub4dor");
        KtDbDatabase::disposeSecurityParams(kept);
        EXPECT_TRUE(g_r18pwPauses.empty());
    }

    // A wrong password and none: refused before any object, one pause for the wrong one only.
    const struct
    {
        const char *name;
        const wchar_t *password;
        std::size_t pauses;
    } refused[] = {{"wrong", L"tr0ub4dor", 1}, {"none", nullptr, 0}, {"empty", L"", 0}};

    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        g_r18pwPauses.clear();
        KtDbDatabase read(false, true);
        // The count of a fresh database, taken first because it need not be zero.
        const long long objects = KtDbSystemInternals::getImpDatabase(&read)->approxNumObjects();
        EXPECT_EQ(read.readDwgFile(path.c_str(), 32, false, c.password),
                  Tavo::eSecErrorDecryptingData);
        // A refused read leaves no file attached to the database.
        EXPECT_EQ(read.inputFiler(), nullptr);
        EXPECT_EQ(KtDbSystemInternals::getImpDatabase(&read)->approxNumObjects(), objects);
        // An ASSERT, since the next check reads the first element.
        ASSERT_EQ(g_r18pwPauses.size(), c.pauses);
        if (c.pauses != 0) {
            EXPECT_EQ(g_r18pwPauses[0], PvDwgFileSecurity::kWrongPasswordPause);
        }
    }
}

// The 2010 and 2013 files keep the 2004 container, and with it the password.
TEST_F(PvDwgR18PasswordTest, LaterGenerationsKeepTheirPassword)
{
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1024, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(int(version));
        const std::wstring path = saveProtected("pw_later", PvSecurityParamsUtil::kDataFlag,
                                                L"s3cret", Tavo::eOk, version);
        {
            // The inner block destroys this database before the same file is tried with the wrong
            // password.
            KtDbDatabase read(false, true);
            ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, L"s3cret"), Tavo::eOk);
            EXPECT_EQ(read.closeInput(true), Tavo::eOk);
            saveLoadExpectSame(before, saveLoadSnapshot(&read));
        }
        g_r18pwPauses.clear();
        KtDbDatabase read(false, true);
        // Again only the case of one letter differs, which must be enough to refuse.
        EXPECT_EQ(read.readDwgFile(path.c_str(), 32, false, L"S3cret"),
                  Tavo::eSecErrorDecryptingData);
        EXPECT_EQ(read.inputFiler(), nullptr);
        EXPECT_EQ(g_r18pwPauses.size(), 1u);
    }
}

TEST_F(PvDwgR18PasswordTest, FlagsDecideWhatIsEnciphered)
{
    const struct
    {
        const char *name;
        std::uint64_t flags;
        const wchar_t *password;
        // Expected word at offset 0x18 of the file. It tells what was really applied and not what
        // was asked for: the properties flag alone ends up as 0.
        std::uint32_t headerFlags;
        bool security;
        std::uint32_t objects;
        // With the data flag alone the preview stays readable; only the properties flag, as in the
        // first test, enciphers it.
        std::uint32_t preview;
    } cases[] = {
            {"data only", PvSecurityParamsUtil::kDataFlag, L"pw", 1, true, 1, 0},
            // The password belongs to the data bit: without it the drawing is not protected.
            {"properties only", PvSecurityParamsUtil::kPropertiesFlag, L"pw", 0, false, 0, 0},
            {"flags without a password", PvSecurityParamsUtil::kDataFlag, nullptr, 0, false, 0, 0},
            {"password without flags", 0, L"pw", 0, false, 0, 0},
    };

    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = saveProtected(c.name, c.flags, c.password);
        const std::string bytes = pvDwgFileContents(path);
        ASSERT_GT(bytes.size(), 0x100u);
        EXPECT_EQ(pvDwgWord32(bytes, 0x18), c.headerFlags);
        {
            R18pwContainer file(bytes);
            // The security section is present exactly when the drawing is protected.
            EXPECT_EQ(file.at(PvSectionMap::kSecurity) != nullptr, c.security);
            ASSERT_NE(file.at(PvSectionMap::kObjects), nullptr);
            EXPECT_EQ(file.at(PvSectionMap::kObjects)->m_encryption, c.objects);
            ASSERT_NE(file.at(PvSectionMap::kPreview), nullptr);
            EXPECT_EQ(file.at(PvSectionMap::kPreview)->m_encryption, c.preview);
        }
        KtDbDatabase read(false, true);
        // The same password is passed in all cases; for the drawings that ended up unprotected it
        // is not needed and does no harm.
        ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, L"pw"), Tavo::eOk);
        EXPECT_EQ(read.closeInput(true), Tavo::eOk);
        saveLoadExpectSame(before, saveLoadSnapshot(&read));
    }
}

TEST_F(PvDwgR18PasswordTest, WithoutACipherProtectedDrawingsAreNeitherWrittenNorRead)
{
    // Written while the cipher is still registered; the same file is read again at the end, when
    // it no longer is.
    const std::wstring path = saveProtected("pw_cipher", PvSecurityParamsUtil::kDataFlag, L"pw");
    {
        // Flags cleared in the file header: the security section is not read, and enciphered
        // sections without a key are refused instead of read as garbage.
        std::string bytes = pvDwgFileContents(path);
        // The flags word takes the bytes 0x18 to 0x1B, so the file has to reach beyond them.
        ASSERT_GT(bytes.size(), 0x1Cu);
        // The flags are 1 here and fit in the low byte, so clearing this one byte clears the whole
        // word.
        bytes[0x18] = 0;
        const std::wstring cleared = tempPath("pw_cleared", ".dwg");
        {
            std::ofstream out(std::string(cleared.begin(), cleared.end()), std::ios::binary);
            out.write(bytes.data(), std::streamsize(bytes.size()));
        }
        KtDbDatabase read(false, true);
        // The cipher is registered at this point. The status comes from the missing key, and
        // giving the right password doesn't help, because the cleared flags keep it from being
        // used.
        EXPECT_EQ(read.readDwgFile(cleared.c_str(), 32, false, L"pw"),
                  Tavo::eSecErrorCipherNotSupported);
        // Removed by hand, since this path did not come from saveProtected and is not in the
        // fixture's list.
        std::remove(std::string(cleared.begin(), cleared.end()).c_str());
    }
    // From here on both directions must fail, the save as well as the read.
    pvCipherUnregister();
    // Saving in the clear what was meant to be protected would give the data away.
    (void)saveProtected("pw_nocipher", PvSecurityParamsUtil::kDataFlag, L"pw",
                        Tavo::eSecErrorCipherNotSupported);
    KtDbDatabase read(false, true);
    // The missing cipher is noticed before the password is tried, so no pause is made although a
    // password was given.
    EXPECT_EQ(read.readDwgFile(path.c_str(), 32, false, L"pw"), Tavo::eSecErrorCipherNotSupported);
    EXPECT_TRUE(g_r18pwPauses.empty());
}

TEST_F(PvDwgR18PasswordTest, VbaProjectHasItsOwnSectionAndComesBack)
{
    std::vector<unsigned char> project(100);
    for (std::size_t i = 0; i < project.size(); ++i)
        project[i] = static_cast<unsigned char>(i * 7 + 3);
    // A fatal failure inside the helper would only leave the helper; this wrapper stops the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(pvDwgAddVbaProject(*db, project));
    // Saved without protection, so the section values below owe nothing to a password.
    const std::wstring path = saveProtected("vba", 0, nullptr);
    const std::string bytes = pvDwgFileContents(path);
    ASSERT_GT(bytes.size(), 0x100u);
    EXPECT_NE(pvDwgWord32(bytes, 0x24), 0u) << "the project's offset";
    {
        R18pwContainer file(bytes);
        auto *section = const_cast<PvDwgR18FileSection *>(file.at(PvSectionMap::kVbaProject));
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->pageSize(), 256u) << "100 bytes, rounded to 32, and 128";
        EXPECT_EQ(section->m_encryption, 2u);
        // The project is framed by 16 bytes in front and 4 behind, 120 in all, which fits in one
        // page of 256.
        EXPECT_EQ(section->length(), 16u + 100u + 4u);
        // The twelve sections of a plain drawing and this one.
        EXPECT_EQ(file.container.sectionMap().numEntries(), 13);
    }

    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
    auto *loader = PvDwgR18FileLoader::cast(read.inputFiler()->controller());
    ASSERT_NE(loader, nullptr);
    // Goes in as the number of bytes wanted and comes back as the number delivered.
    std::uint32_t size = 100;
    unsigned char *data = nullptr;
    ASSERT_EQ(loader->getVbaProjectData(size, data), Tavo::eOk);
    ASSERT_EQ(size, 100u);
    EXPECT_EQ(std::vector<unsigned char>(data, data + size), project);
    // After the 16 bytes in front the section has 104 left, so 105 is the smallest size that must
    // be refused.
    size = 105; // the 4 bytes after the project are the section's, one more is not
    EXPECT_EQ(loader->getVbaProjectData(size, data), Tavo::eDwgNeedsRecovery);
    EXPECT_EQ(size, 0u);
    // The pointer still held the first result, so null shows that a failed call clears both
    // outputs and leaves no stale address.
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(read.closeInput(true), Tavo::eOk);

    // Checked after the input was closed, so the project comes from the database and not from the
    // loader's section.
    EXPECT_EQ(pvDwgVbaProjectOf(read), project);
}
