// The application information record: its fixed fields, the texts built from the version, and
// the record and the revision history as the 2004 writer stores and the loader passes over them.
#include "PvDbAppInfo.h"

#include "PvDwgR18FileLoader.h"
#include "PvDwgR18FileWriter.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

void appInfoTestVersion(unsigned char versionBytes[4])
{
    versionBytes[0] = 7;
    versionBytes[1] = 1;
    versionBytes[2] = 42;
    versionBytes[3] = 9;
}

// Puts the hook back whatever the test does.
struct AppInfoHookScope
{
    // The old hook is saved in the initializer, before the body overwrites the global; the other
    // way round the destructor would put the test's own hook back.
    explicit AppInfoHookScope(PvDbVersionBytesFunc hook) : saved(g_pVInternalFunc)
    {
        g_pVInternalFunc = hook;
    }

    ~AppInfoHookScope() { g_pVInternalFunc = saved; }

    PvDbVersionBytesFunc saved;
};

} // namespace

TEST(PvDbAppInfo, TextsFollowTheVersionBytes)
{
    struct Case
    {
        const char *name;
        PvDbVersionBytesFunc hook;
        const char *version;
        const char *build;
        const char *registry;
    };

    const Case cases[] = {
            {"no hook", nullptr, "3.2.0.0", "build_version=\"0.0\"", "registry_version=\"3.2\""},
            {"hook", appInfoTestVersion, "7.1.42.9", "build_version=\"42.9\"",
             "registry_version=\"7.1\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The scope comes before the record, so the hook is in place while the record is
        // constructed. Both live for one pass of the loop, and the previous hook is back before
        // the next case starts.
        AppInfoHookScope scope(c.hook);
        const PvDbAppInfo info;
        EXPECT_EQ(info.classVersion(), 2u);
        EXPECT_STREQ(info.name().kszPtr(), "AppInfoDataList");
        EXPECT_EQ(info.word(), 3u);
        EXPECT_STREQ(info.versionText().kszPtr(), c.version);
        const std::string product = info.productInformation().kszPtr();
        // rfind with position 0 can match only at the start, so this is a prefix test; it answers
        // npos, not 0, when the text begins otherwise.
        EXPECT_EQ(product.rfind("<ProductInformation name =\"MORVA Viewer\" ", 0), 0u) << product;
        EXPECT_NE(product.find(c.build), std::string::npos) << product;
        EXPECT_NE(product.find(c.registry), std::string::npos) << product;
        EXPECT_NE(product.find("install_id_string=\"MORVA\" registry_localeID=\"1033\"/>"),
                  std::string::npos)
                << product;
        EXPECT_FALSE(info.comment().isEmpty());
        for (int i = 0; i < 3; ++i) {
            for (std::uint32_t k = 0; k < PvDbAppInfo::kReservedLength; ++k)
                EXPECT_EQ(info.reserved(i)[k], 0) << i << ":" << k;
        }
    }
}

namespace {

// What a loader answers for the bytes of a section: eOk with the stream at its end, or the
// status thrown.
template <class Read>
Tavo::ErrorStatus appInfoLoad(const std::vector<unsigned char> &bytes, Read read, bool &atEnd)
{
    PvFlatMemBuf section;
    if (!bytes.empty())
        section.writeBytes(bytes.data(), std::uint32_t(bytes.size()));
    // Writing leaves the position behind the last byte, and the loader has to start at the first.
    section.rewind();
    PvDwgR18FileLoader loader;
    loader.setStream(&section);
    try {
        const Tavo::ErrorStatus es = read(loader);
        // Reached only when the read returns normally. After a throw atEnd keeps the caller's
        // value, so it says something only together with a returned status.
        atEnd = section.tell() == section.length();
        return es;
    } catch (const PvErrorStatus &error) {
        return error.errorType();
    }
}

} // namespace

TEST(PvDbAppInfo, TheLoaderPassesOverTheRecordAndTheRevisionHistory)
{
    PvFlatMemBuf written;
    {
        // The inner block destroys the writer before the buffer is measured and copied.
        PvDwgR18FileWriter writer;
        writer.setStream(&written);
        writer.writeAppInfo();
    }
    std::vector<unsigned char> record(written.length());
    written.getBytes(0, record.data(), std::uint32_t(record.size()));
    // Built from the byte range and not from a C string, so the NULs inside the record do not end
    // the text and the search below reaches the product information.
    const std::string text(record.begin(), record.end());
    // The name leads, its count including the terminating NUL.
    ASSERT_GT(record.size(), 2u + 16u + 4u);
    // The count is 15 letters plus the NUL, 16, with its low byte first. It fills bytes 0 and 1,
    // so the name starts at offset 2; the explicit length 16 keeps the NUL in the expected string
    // too.
    EXPECT_EQ(record[0], 16);
    EXPECT_EQ(text.substr(2, 16), std::string("AppInfoDataList", 16));
    EXPECT_NE(text.find("<ProductInformation name =\"MORVA Viewer\""), std::string::npos);

    auto appInfo = [](PvDwgR18FileLoader &loader) { return loader.loadAppInfo(); };
    auto revHistory = [](PvDwgR18FileLoader &loader) { return loader.loadRevHistory(); };
    // Both bytes of the count are cleared and the rest stays as written, so the count alone causes
    // the refusal.
    std::vector<unsigned char> noName = record;
    noName[0] = 0;
    noName[1] = 0;
    // The size check above guarantees more than 22 bytes, so taking three off the end stays within
    // the record.
    const std::vector<unsigned char> cut(record.begin(), record.end() - 3);

    struct Case
    {
        const char *name;
        bool appInfo;
        std::vector<unsigned char> bytes;
        Tavo::ErrorStatus expected;
    };

    // A word here is 4 bytes: 12 bytes hold exactly three and 8 bytes fall one short. With 40
    // bytes, 28 follow the third word, and the loader must still finish at the end of the section.
    const Case cases[] = {
            {"written record", true, record, Tavo::eOk},
            {"a count of 0", true, noName, Tavo::eDwgObjectImproperlyRead},
            {"cut short", true, cut, Tavo::eDwgNeedsRecovery},
            {"three words", false, std::vector<unsigned char>(12, 0), Tavo::eOk},
            {"three words and more", false, std::vector<unsigned char>(40, 0), Tavo::eOk},
            {"two words", false, std::vector<unsigned char>(8, 0), Tavo::eDwgNeedsRecovery},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool atEnd = false;
        // The two lambdas have different types, so the choice is made between two calls of the
        // template and not between two readers.
        const Tavo::ErrorStatus es = c.appInfo ? appInfoLoad(c.bytes, appInfo, atEnd)
                                               : appInfoLoad(c.bytes, revHistory, atEnd);
        EXPECT_EQ(es, c.expected);
        if (c.expected == Tavo::eOk) {
            EXPECT_TRUE(atEnd);
        }
    }
}
