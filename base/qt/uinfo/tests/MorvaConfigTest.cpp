// The configuration store.

#include "MorvaConfig.h"

#include "PvHeap.h"
#include "PvTestSupport.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The store lives in a folder of the run's own from the first test on, never in the user's
// settings. A copy of the program started by a test (a death test's child) inherits the folder.
class MorvaConfigSettingsFolder : public ::testing::Environment
{
public:
    // The first process makes the folder and publishes its path in the environment; a child
    // process finds the variable set and uses the same folder, so it sees what its parent or an
    // earlier child stored.
    void SetUp() override
    {
        static const char kInherited[] = "PV_UINFO_TEST_SETTINGS";
        const char *inherited = std::getenv(kInherited);
        // A variable that is set but empty counts as not set.
        if (inherited && *inherited) {
            use(inherited);
            return;
        }
        // Static, so that the folder object lives on after SetUp returns; the tests use the path
        // for the rest of the run.
        static const PvTempDir run("pvuinfo");
        ASSERT_TRUE(run.isValid()) << "no temporary folder could be made";
        // Has to be set before the first death test starts a child, since a child gets its
        // environment when it starts.
        ASSERT_EQ(::setenv(kInherited, run.path().c_str(), 1), 0);
        use(run.path());
    }

private:
    static void use(const std::string &folder)
    {
        // Qt applies a new path only to settings objects created afterwards, so this has to run
        // before a test opens the store.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(folder));
    }
};

// The initializer registers the environment before main runs the tests. GoogleTest takes ownership
// of the object, so nothing here deletes it.
const ::testing::Environment *const g_morvaConfigSettings =
        ::testing::AddGlobalTestEnvironment(new MorvaConfigSettingsFolder);

// A variant whose block holds `payload`; freed by the holder.
TavoVariant makeVariant(int type, const void *payload, std::size_t size)
{
    TavoVariant value;
    value.type = type;
    value.data = _pvMalloc(size + 4);
    // The size word counts itself: a 4-byte integer gives a block of 8, a double one of 12.
    const std::int32_t total = static_cast<std::int32_t>(size + 4);
    std::memcpy(value.data, &total, 4);
    // The payload starts at offset 4, which is not aligned for a double, so it is copied as bytes
    // instead of being assigned through a typed pointer.
    std::memcpy(static_cast<char *>(value.data) + 4, payload, size);
    return value;
}

TavoVariant intVariant(std::int32_t v)
{
    return makeVariant(TavoVariant::kInt, &v, 4);
}

// The terminator is part of the payload: "Work" gives 5 characters of 4 bytes, 20 in all, and a
// block size of 24.
TavoVariant textVariant(const std::wstring &text)
{
    return makeVariant(TavoVariant::kWideString, text.c_str(), (text.size() + 1) * 4);
}

std::int32_t blockSize(const TavoVariant &value)
{
    std::int32_t size = 0;
    std::memcpy(&size, value.data, 4);
    return size;
}

// T must be trivially copyable and the block must hold at least sizeof(T) bytes after its size
// word. The block must not be null, so callers check the result or the type first.
template <typename T> T payloadAs(const TavoVariant &value)
{
    T v;
    std::memcpy(&v, static_cast<const char *>(value.data) + 4, sizeof v);
    return v;
}

// Frees the block even when a failed ASSERT leaves the test early. Copies of a variant share one
// block, so only one Holder may own it.
struct Holder
{
    TavoVariant value;

    ~Holder() { _pvFree(value.data); }
};

} // namespace

// Relies on the profile list having no value of its own, which makes path 4 stand for the profile
// "Default".
TEST(MorvaConfig, IntegerUnderTheCurrentProfile)
{
    MorvaConfig *config = tavoConfig();
    ASSERT_NE(config, nullptr);
    Holder stored{intVariant(4133)};
    EXPECT_EQ(config->setValue(MorvaConfig::PathCurrentProfile, L"Config\\OSMODE", stored.value),
              0);

    // A second settings object in the same process sees the change at once, because Qt shares the
    // data of objects on the same store. The full key shows how the path is built: version,
    // language, "Profiles", profile, then the item.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "belnik", "MorvaViewer");
    EXPECT_EQ(settings.value("2017/en-US/Profiles/Default/Config/OSMODE").toInt(), 4133);

    for (const wchar_t *item :
         {L"Config\\OSMODE", L"\\Config\\OSMODE\\", L"Config\\\\OSMODE", L"\\Config\\\\OSMODE\\"}) {
        // The length tells the spellings apart in a failure message: 13, 15, 14 and 16 characters.
        SCOPED_TRACE(std::wstring(item).size());
        // A new Holder for each spelling, so a value read in an earlier round cannot hide a failed
        // read.
        Holder read;
        EXPECT_EQ(config->getValue(MorvaConfig::PathCurrentProfile, item, read.value), 0);
        EXPECT_EQ(read.value.type, TavoVariant::kInt);
        ASSERT_NE(read.value.data, nullptr);
        EXPECT_EQ(blockSize(read.value), 8);
        EXPECT_EQ(payloadAs<std::int32_t>(read.value), 4133);
    }
    // These calls ask about groups: "Config" exists only because OSMODE was stored below it.
    EXPECT_TRUE(config->isItemExist(MorvaConfig::PathCurrentProfile, L"Config"));
    EXPECT_TRUE(config->isItemExist(MorvaConfig::PathCurrentProfile, L"\\Config\\"));
    EXPECT_FALSE(config->isItemExist(MorvaConfig::PathCurrentProfile, L"Nothing"));
}

// The value with the empty name in the profile list selects the profile. The test switches it and
// watches which group path 4 reads and writes.
TEST(MorvaConfig, TheCurrentProfilesSettingsFollowTheProfileList)
{
    MorvaConfig *config = tavoConfig();
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "belnik", "MorvaViewer");
    Holder stored{intVariant(7)};
    Holder work{textVariant(L"Work")};
    // Has to come before the write through path 4, which would otherwise go to "Default".
    ASSERT_EQ(config->setValue(MorvaConfig::PathProfiles, L"", work.value), 0);
    ASSERT_EQ(config->setValue(MorvaConfig::PathCurrentProfile, L"Switch\\Value", stored.value), 0);
    EXPECT_EQ(settings.value("2017/en-US/Profiles/Work/Switch/Value").toInt(), 7);
    EXPECT_FALSE(settings.contains("2017/en-US/Profiles/Default/Switch/Value"));

    // A stored name that is no single key below the list leaves the settings at Default.
    struct Case
    {
        const char *what;
        TavoVariant name;
    };

    // Each name breaks one condition: no text, a level separator of either kind, a value that is
    // not text, and 256 characters where 255 are the most allowed.
    Case cases[] = {
            {"empty", textVariant(L"")},
            {"key path", textVariant(L"Work\\Switch")},
            {"store path", textVariant(L"Work/Switch")},
            {"number", intVariant(3)},
            {"too long", textVariant(std::wstring(256, L'w'))},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(config->setValue(MorvaConfig::PathProfiles, L"", c.name), 0);
        Holder read;
        // Switch\Value was stored only under "Work". A result of 1 therefore shows that path 4 has
        // gone back to "Default".
        EXPECT_EQ(config->getValue(MorvaConfig::PathCurrentProfile, L"Switch\\Value", read.value),
                  1);
        EXPECT_FALSE(config->isItemExist(MorvaConfig::PathCurrentProfile, L"Switch"));
        // Case has no destructor that frees its block, so the loop does it once the name is stored
        // and no longer needed.
        _pvFree(c.name.data);
    }
    // Selecting "Work" again brings its settings back, which shows that the bad names changed only
    // the selection.
    ASSERT_EQ(config->setValue(MorvaConfig::PathProfiles, L"", work.value), 0);
    EXPECT_TRUE(config->isItemExist(MorvaConfig::PathCurrentProfile, L"Switch"));
    // A name written by another hand ends at a terminator inside it, as its readers see it.
    settings.setValue("2017/en-US/Profiles", QString::fromStdWString(std::wstring(L"Work\0/x", 7)));
    // The stored text has 7 characters: "Work", a terminator and "/x". Cut at the terminator it
    // names "Work"; taken whole it would contain a slash and select "Default".
    EXPECT_TRUE(config->isItemExist(MorvaConfig::PathCurrentProfile, L"Switch"));
    // Removing the selection also puts path 4 back to "Default" for the tests that follow; the
    // restart test reads its result from "Profiles/Default".
    EXPECT_EQ(config->removeValue(MorvaConfig::PathProfiles, L""), 0);
    EXPECT_FALSE(config->isItemExist(MorvaConfig::PathCurrentProfile, L"Switch"));
}

TEST(MorvaConfig, ValuesKeepTheirKindInTheProcess)
{
    MorvaConfig *config = tavoConfig();
    const double real = 2.5;
    const unsigned char raw[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The leading zero and the 0xff would be lost or changed if the bytes were handled as text.
    const unsigned char bytes[3] = {0, 0xff, 7};

    struct Case
    {
        const char *what;
        TavoVariant value;
        int type;
        std::int32_t size; // 0: no block
    };

    // The sizes include the 4-byte size word. The five letters of the first text and its
    // terminator make 4 + 6 * 4 = 28, and the empty text still has its terminator, 4 + 4 = 8.
    // Empty bytes come back with no block at all.
    std::vector<Case> cases = {
            {"double", makeVariant(TavoVariant::kDouble, &real, 8), TavoVariant::kDouble, 12},
            {"text", textVariant(L"Gr\u00fc\u00dfe"), TavoVariant::kWideString, 4 + 6 * 4},
            {"empty text", textVariant(L""), TavoVariant::kWideString, 8},
            {"bytes", makeVariant(TavoVariant::kBytes, bytes, 3), TavoVariant::kBytes, 7},
            {"empty bytes", makeVariant(TavoVariant::kBytes, bytes, 0), TavoVariant::kBytes, 0},
            {"raw comes back as bytes", makeVariant(TavoVariant::kRaw, raw, 8), TavoVariant::kBytes,
             12},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The description doubles as the value's name, so the cases do not overwrite each other.
        // Widening it character by character is enough because the descriptions are plain ASCII.
        const std::wstring item =
                std::wstring(L"Kinds\\") + std::wstring(c.what, c.what + std::strlen(c.what));
        EXPECT_EQ(config->setValue(MorvaConfig::PathSettings, item.c_str(), c.value), 0);
        Holder read;
        EXPECT_EQ(config->getValue(MorvaConfig::PathSettings, item.c_str(), read.value), 0);
        EXPECT_EQ(read.value.type, c.type);
        if (c.size == 0) {
            EXPECT_EQ(read.value.data, nullptr);
        } else {
            ASSERT_NE(read.value.data, nullptr);
            EXPECT_EQ(blockSize(read.value), c.size);
            // Skips the size word, which was compared above, and checks just the payload.
            EXPECT_EQ(std::memcmp(static_cast<char *>(read.value.data) + 4,
                                  static_cast<char *>(c.value.data) + 4, c.size - 4),
                      0);
        }
        _pvFree(c.value.data);
    }
}

TEST(MorvaConfig, ReadingReusesOrReplacesTheBlock)
{
    MorvaConfig *config = tavoConfig();
    Holder stored{intVariant(7)};
    ASSERT_EQ(config->setValue(MorvaConfig::PathUserConfig, L"Reuse", stored.value), 0);

    Holder read{intVariant(1)};
    // Remembered to prove that an integer is read into the block already there: a caller's pointer
    // to it stays valid.
    void *const block = read.value.data;
    EXPECT_EQ(config->getValue(MorvaConfig::PathUserConfig, L"Reuse", read.value), 0);
    EXPECT_EQ(read.value.data, block);
    EXPECT_EQ(payloadAs<std::int32_t>(read.value), 7);

    // A text block is not reused. getValue frees it and puts a new integer block in the variant,
    // which this Holder then frees.
    Holder text{textVariant(L"previous")};
    EXPECT_EQ(config->getValue(MorvaConfig::PathUserConfig, L"Reuse", text.value), 0);
    EXPECT_EQ(text.value.type, TavoVariant::kInt);
    EXPECT_EQ(payloadAs<std::int32_t>(text.value), 7);

    // A missing value leaves the variant as it was.
    EXPECT_EQ(config->getValue(MorvaConfig::PathUserConfig, L"Missing\\Value", read.value), 1);
    // After the failed read both the block and the 7 from the earlier read are still there.
    EXPECT_EQ(read.value.data, block);
    EXPECT_EQ(payloadAs<std::int32_t>(read.value), 7);
}

TEST(MorvaConfig, BadPathsAndUnsupportedCalls)
{
    MorvaConfig *config = tavoConfig();
    Holder value{intVariant(1)};
    EXPECT_EQ(config->getValue(9, L"Config\\X", value.value), 1);
    EXPECT_EQ(config->setValue(9, L"Config\\X", value.value), 1);
    EXPECT_EQ(config->addItem(9, L"Config"), 1);
    EXPECT_EQ(config->addValue(9, L"Config", L"X", value.value), 1);
    EXPECT_FALSE(config->isItemExist(9, L"Config"));
    EXPECT_EQ(config->getValue(-1, L"Config\\X", value.value), 1);
    EXPECT_EQ(config->addItem(MorvaConfig::PathFileList, L"Recent"), 0);

    const std::wstring longItem(1024, L'a');
    EXPECT_EQ(config->setValue(MorvaConfig::PathSettings, longItem.c_str(), value.value), 1);

    // Iterators that no findItem has filled are at their end, so every call on them gives 4 and
    // leaves the caller's buffer alone.
    MorvaConfig::ItemIterator items;
    MorvaConfig::ValueIterator values;
    EXPECT_EQ(items.step(), 4);
    EXPECT_EQ(values.step(), 4);
    wchar_t name[8] = L"kept";
    EXPECT_EQ(items.name(name, 8), 4);
    EXPECT_STREQ(name, L"kept");
    EXPECT_EQ(config->findItem(9, L"Kinds", items), 1);
    EXPECT_EQ(config->findItem(MorvaConfig::PathSettings, longItem.c_str(), values), 1);
    EXPECT_EQ(config->removeItem(9, L"Kinds"), 1);
    // Path 0 adds no key of its own, so with an empty name nothing is left to name a value.
    EXPECT_EQ(config->removeValue(MorvaConfig::PathNone, L""), 1);
    EXPECT_EQ(config->getValue(MorvaConfig::PathNone, L"", value.value), 1);
    // No path names the whole store.
    EXPECT_EQ(config->removeItem(MorvaConfig::PathNone, L""), 1);
    // The failed findItem above left `items` unchanged, so it is still at its end and gives 4, not
    // 1.
    EXPECT_EQ(config->getValue(items, L"X", value.value), 4);
    EXPECT_EQ(config->setValue(items, L"X", value.value), 4);
}

namespace {
std::vector<std::wstring> subKeys(MorvaConfig &config, int path, const wchar_t *item)
{
    std::vector<std::wstring> names;
    MorvaConfig::ItemIterator it;
    // The marker keeps a refused search apart from a key without sub-keys, which gives an empty
    // list.
    if (config.findItem(path, item, it) != 0)
        return {L"<not started>"};
    // A found iterator already stands on its first entry, so the name is read before the first
    // step. For an empty key name() gives 4, nothing is added, and step() ends the loop.
    do {
        wchar_t name[1024];
        if (it.name(name, 1024) == 0)
            names.push_back(name);
    } while (it.step() == 0);
    return names;
}
} // namespace

TEST(MorvaConfig, IteratesSubKeysAndValues)
{
    MorvaConfig *config = tavoConfig();
    Holder one{intVariant(1)};
    Holder text{textVariant(L"a description")};
    ASSERT_EQ(config->setValue(MorvaConfig::PathFileList, L"Walk\\First\\A", one.value), 0);
    ASSERT_EQ(config->setValue(MorvaConfig::PathFileList, L"Walk\\First\\Deep\\B", one.value), 0);
    ASSERT_EQ(config->setValue(MorvaConfig::PathFileList, L"Walk\\Second\\C", one.value), 0);
    // A value named like a sub-key lies beside it, not inside it.
    ASSERT_EQ(config->setValue(MorvaConfig::PathFileList, L"Walk\\First", text.value), 0);

    // "First" is listed once, for its sub-key; the value of the same name is not a sub-key and
    // adds no entry.
    EXPECT_EQ(subKeys(*config, MorvaConfig::PathFileList, L"\\Walk\\"),
              (std::vector<std::wstring>{L"First", L"Second"}));
    // Only the direct child is listed: A is a value of this key, and B lies one level further
    // down.
    EXPECT_EQ(subKeys(*config, MorvaConfig::PathFileList, L"Walk\\First"),
              (std::vector<std::wstring>{L"Deep"}));
    // A key that does not exist is no error: the search succeeds with the iterator at its end.
    EXPECT_TRUE(subKeys(*config, MorvaConfig::PathFileList, L"Nowhere").empty());

    MorvaConfig::ItemIterator items;
    ASSERT_EQ(config->findItem(MorvaConfig::PathFileList, L"Walk", items), 0);
    wchar_t tiny[5];
    EXPECT_EQ(items.name(tiny, 5), 1); // "First" needs 6 characters
    Holder read;
    // The iterator stands on "First", so this reads Walk\First\Deep\B.
    EXPECT_EQ(config->getValue(items, L"Deep\\B", read.value), 0);
    EXPECT_EQ(payloadAs<std::int32_t>(read.value), 1);
    Holder two{intVariant(2)};
    // Separators around the name do not matter here either: this overwrites Walk\First\A, as the
    // read through the full path confirms.
    EXPECT_EQ(config->setValue(items, L"\\A\\", two.value), 0);
    EXPECT_EQ(config->getValue(MorvaConfig::PathFileList, L"Walk\\First\\A", read.value), 0);
    EXPECT_EQ(payloadAs<std::int32_t>(read.value), 2);
    EXPECT_EQ(config->getValue(items, L"Missing", read.value), 1);

    // The values directly in the key, read and replaced in place.
    MorvaConfig::ValueIterator values;
    // "Walk" has one direct value, the text stored as "First"; A, B and C belong to its sub-keys.
    ASSERT_EQ(config->findItem(MorvaConfig::PathFileList, L"Walk", values), 0);
    wchar_t name[16];
    ASSERT_EQ(values.key(name, 16), 0);
    EXPECT_STREQ(name, L"First");
    EXPECT_EQ(values.value(read.value), 0);
    EXPECT_EQ(read.value.type, TavoVariant::kWideString);
    // The new value may have another type: the text becomes an integer under the same name.
    EXPECT_EQ(values.setValue(two.value), 0);
    // There was only one value, so the step reaches the end, and value() then gives 4 as well.
    EXPECT_EQ(values.step(), 4);
    EXPECT_EQ(values.value(read.value), 4);
    EXPECT_EQ(config->getValue(MorvaConfig::PathFileList, L"Walk\\First", read.value), 0);
    EXPECT_EQ(read.value.type, TavoVariant::kInt);
}

// "Gone" is used both as a value and as a sub-key, so each kind of removal can be seen to leave
// the other one alone.
TEST(MorvaConfig, RemovesAKeyOrAValueAlone)
{
    MorvaConfig *config = tavoConfig();
    Holder one{intVariant(1)};
    Holder text{textVariant(L"kept apart")};
    ASSERT_EQ(config->setValue(MorvaConfig::PathProfiles, L"Gone\\Config\\OSMODE", one.value), 0);
    ASSERT_EQ(config->setValue(MorvaConfig::PathProfiles, L"Gone", text.value), 0);
    ASSERT_EQ(config->setValue(MorvaConfig::PathProfiles, L"Stays\\Config\\OSMODE", one.value), 0);

    // The value alone: the sub-key of the same name keeps its settings, with their kinds.
    EXPECT_EQ(config->removeValue(MorvaConfig::PathProfiles, L"Gone"), 0);
    Holder read;
    EXPECT_EQ(config->getValue(MorvaConfig::PathProfiles, L"Gone", read.value), 1);
    EXPECT_EQ(config->getValue(MorvaConfig::PathProfiles, L"Gone\\Config\\OSMODE", read.value), 0);
    // The type has to survive too: an integer that lost its type record would come back as
    // something else.
    EXPECT_EQ(read.value.type, TavoVariant::kInt);
    EXPECT_EQ(config->removeValue(MorvaConfig::PathProfiles, L"Gone"), 0); // nothing left: still 0

    // The value with the empty name is the key's own, beside its sub-keys.
    ASSERT_EQ(config->setValue(MorvaConfig::PathProfiles, L"", text.value), 0);
    // A lone backslash has only empty levels, so it names the same value as the empty item.
    EXPECT_EQ(config->getValue(MorvaConfig::PathProfiles, L"\\", read.value), 0);
    EXPECT_EQ(read.value.type, TavoVariant::kWideString);
    // While it is stored, this value also selects the current profile, so its removal puts path 4
    // back to "Default".
    EXPECT_EQ(config->removeValue(MorvaConfig::PathProfiles, L""), 0);
    EXPECT_EQ(config->getValue(MorvaConfig::PathProfiles, L"", read.value), 1);
    EXPECT_EQ(config->getValue(MorvaConfig::PathProfiles, L"Stays\\Config\\OSMODE", read.value), 0);

    // The key with everything below it; its neighbour stays.
    ASSERT_EQ(config->setValue(MorvaConfig::PathProfiles, L"Gone", text.value), 0);
    // Takes away the sub-key with its Config\OSMODE, while the value "Gone" set just before stays
    // readable below.
    EXPECT_EQ(config->removeItem(MorvaConfig::PathProfiles, L"\\Gone\\"), 0);
    EXPECT_EQ(config->getValue(MorvaConfig::PathProfiles, L"Gone\\Config\\OSMODE", read.value), 1);
    EXPECT_FALSE(config->isItemExist(MorvaConfig::PathProfiles, L"Gone\\Config"));
    EXPECT_EQ(config->getValue(MorvaConfig::PathProfiles, L"Gone", read.value), 0);
    // Earlier tests leave profiles of their own in the list, so single names are counted instead
    // of comparing the whole list.
    const std::vector<std::wstring> left = subKeys(*config, MorvaConfig::PathProfiles, L"");
    EXPECT_EQ(std::count(left.begin(), left.end(), L"Gone"), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), L"Stays"), 1);
}

TEST(MorvaConfig, AddValueUsesTheWholeItemAsFolder)
{
    MorvaConfig *config = tavoConfig();
    Holder value{intVariant(12)};
    // The last level of the item stays part of the folder: the value ends up at
    // Recent\Files\Count, where setValue would have taken "Files" as the value's name.
    EXPECT_EQ(config->addValue(MorvaConfig::PathFileList, L"\\Recent\\Files\\", L"Count",
                               value.value),
              0);
    Holder read;
    EXPECT_EQ(config->getValue(MorvaConfig::PathFileList, L"Recent\\Files\\Count", read.value), 0);
    EXPECT_EQ(payloadAs<std::int32_t>(read.value), 12);
    EXPECT_TRUE(config->isItemExist(MorvaConfig::PathFileList, L"Recent\\Files"));
}

namespace {
// The writing and the reading process share these names and the number, so both always mean the
// same entries.
const wchar_t *const kRestartInt = L"Restart\\OSMODE";
const wchar_t *const kRestartReal = L"Restart\\Scale";
const wchar_t *const kRestartText = L"Restart\\Number";
const double kReal = 0.1 + 0.2; // needs all 17 digits

// Runs in a process of its own: the settings cache of this one must not answer.
[[noreturn]] void writeRestartValues()
{
    {
        // A store of its own instead of tavoConfig(), because its destructor has to run before the
        // exit call below: std::exit does not destroy local objects.
        MorvaConfig config;
        Holder i{intVariant(4133)};
        Holder r{makeVariant(TavoVariant::kDouble, &kReal, 8)};
        Holder t{intVariant(9)};
        // The text looks like a number, so only the type record can tell the reader that it is not
        // an integer.
        Holder text{textVariant(L"77")};
        bool ok =
                config.setValue(MorvaConfig::PathCurrentProfile, kRestartInt, i.value) == 0
                && config.setValue(MorvaConfig::PathCurrentProfile, kRestartReal, r.value) == 0
                // a text that overwrites an integer reads back as text
                && config.setValue(MorvaConfig::PathCurrentProfile, kRestartText, t.value) == 0
                && config.setValue(MorvaConfig::PathCurrentProfile, kRestartText, text.value) == 0;
        // Any other exit code than 0 fails the EXPECT_EXIT that started this process.
        if (!ok)
            std::exit(1);
    } // the settings are written when the store goes
    std::exit(0);
}

// The number of values that did not come back as written.
int readRestartValues()
{
    MorvaConfig config;
    Holder i, r, t;
    int failures = 0;
    // The order of the conditions matters: the payload is touched only after the read succeeded
    // and the type is known, so a missing block is never read.
    if (config.getValue(MorvaConfig::PathCurrentProfile, kRestartInt, i.value) != 0
        || i.value.type != TavoVariant::kInt || payloadAs<std::int32_t>(i.value) != 4133) {
        std::fprintf(stderr, "integer: type %d\n", i.value.type);
        ++failures;
    }
    if (config.getValue(MorvaConfig::PathCurrentProfile, kRestartReal, r.value) != 0
        || r.value.type != TavoVariant::kDouble
        || std::memcmp(static_cast<char *>(r.value.data) + 4, &kReal, 8) != 0) { // every bit
        std::fprintf(stderr, "double: type %d\n", r.value.type);
        ++failures;
    }
    // Adding 1 to the wide pointer steps over the 4-byte size word to the first character.
    if (config.getValue(MorvaConfig::PathCurrentProfile, kRestartText, t.value) != 0
        || t.value.type != TavoVariant::kWideString
        || std::wstring(static_cast<const wchar_t *>(t.value.data) + 1) != L"77") {
        std::fprintf(stderr, "text: type %d\n", t.value.type);
        ++failures;
    }
    // Used as the exit code of the reading process, so 0 means that all three values came back.
    return failures;
}
} // namespace

// Each step runs in a freshly started copy of this program, as the next session of the viewer
// would.
TEST(MorvaConfig, NumbersKeepTheirTypeAcrossARestart)
{
    // In this style the child starts the program anew and runs up to this test. A plain fork would
    // inherit the settings already cached in memory, and the file would not be put to the test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Has to finish before the reading step, which finds the values only in the file that this
    // process leaves behind.
    EXPECT_EXIT(writeRestartValues(), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(readRestartValues()), testing::ExitedWithCode(0), "");

    // What another reader of the file sees: the number as plain text.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "belnik", "MorvaViewer");
    EXPECT_EQ(settings.value("2017/en-US/Profiles/Default/Restart/OSMODE").toString(), "4133");
}
