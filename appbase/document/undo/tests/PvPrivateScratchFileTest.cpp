/*
 * Checks where private scratch files are put and who can reach them, using real folders and file
 * modes. The fixture redirects XDG_RUNTIME_DIR and TMPDIR to two temporary folders, and the tests
 * change the mode of the runtime folder to steer pvPrivateScratchFolder between a folder inside it
 * and one made under TMPDIR. The later tests create files in the runtime folder, first unlinked
 * ones known by descriptor only, then ones reserved by name.
 */
#include "PvPrivateScratchFile.h"

#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points XDG_RUNTIME_DIR and TMPDIR at folders of the test and puts them back afterwards.
class PvPrivateScratchFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(tmp.isValid());
        save("XDG_RUNTIME_DIR", m_runtime);
        save("TMPDIR", m_tmp);
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        ::setenv("TMPDIR", tmp.path().c_str(), 1);
    }

    void TearDown() override
    {
        restore("XDG_RUNTIME_DIR", m_runtime);
        restore("TMPDIR", m_tmp);
    }

    // lstat describes a link itself instead of what it points to. The result on failure,
    // mode_t(-1), has bits outside 07777 and so equals no real mode.
    static mode_t modeOf(const std::string &path)
    {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
    }

    PvTempDir runtime{"pvruntime"};
    PvTempDir tmp{"pvtmp"};

private:
    // An unset variable and an empty one are told apart by set, so that restore removes a variable
    // that was not there before. The value is copied because later setenv calls may invalidate the
    // pointer from getenv.
    struct Saved
    {
        bool set = false;
        std::string value;
    };

    static void save(const char *name, Saved &saved)
    {
        const char *value = std::getenv(name);
        saved.set = value != nullptr;
        saved.value = value ? value : "";
    }

    static void restore(const char *name, const Saved &saved)
    {
        if (saved.set)
            ::setenv(name, saved.value.c_str(), 1);
        else
            ::unsetenv(name);
    }

    Saved m_runtime;
    Saved m_tmp;
};

TEST_F(PvPrivateScratchFile, UsesTheRuntimeFolderOnlyWhenItIsPrivate)
{
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0700), 0);
    const std::string folder = pvPrivateScratchFolder();
    EXPECT_EQ(folder, runtime.path() + "/morva");
    EXPECT_EQ(modeOf(folder), mode_t(0700));

    // A runtime folder others can enter is passed over for a folder made under TMPDIR.
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0755), 0);
    const std::string made = pvPrivateScratchFolder();
    EXPECT_EQ(made.rfind(tmp.path() + "/morva-", 0), 0u) << made;
    EXPECT_EQ(modeOf(made), mode_t(0700));
    // The made folder is kept for the process.
    EXPECT_EQ(pvPrivateScratchFolder(), made);
}

TEST_F(PvPrivateScratchFile, RefusesAMorvaFolderThatIsNotAPrivateFolderOfTheUser)
{
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0700), 0);
    const std::string morva = runtime.path() + "/morva";

    struct Case
    {
        const char *name;
        bool link;
        mode_t mode;
    };

    const Case cases[] = {{"a link to a private folder", true, 0700},
                          {"a folder open to the group", false, 0750}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The link's target is itself a 0700 folder of the user, so being a link is the only
        // ground for refusal in that case.
        const std::string target = runtime.path() + "/elsewhere";
        ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
        if (c.link) {
            ASSERT_EQ(::symlink(target.c_str(), morva.c_str()), 0);
        } else {
            ASSERT_EQ(::mkdir(morva.c_str(), 0700), 0);
            // The mode given to mkdir passes through the umask, which could turn 0750 into 0700;
            // chmod sets it exactly.
            ASSERT_EQ(::chmod(morva.c_str(), c.mode), 0);
        }
        const std::string folder = pvPrivateScratchFolder();
        EXPECT_NE(folder, morva);
        EXPECT_EQ(folder.rfind(tmp.path() + "/", 0), 0u) << folder;
        ASSERT_EQ(c.link ? ::unlink(morva.c_str()) : ::rmdir(morva.c_str()), 0);
        ASSERT_EQ(::rmdir(target.c_str()), 0);
    }
}

TEST_F(PvPrivateScratchFile, CreatesUnlinkedOwnerOnlyFiles)
{
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0700), 0);
    const int first = pvCreatePrivateScratchFile("PU");
    const int second = pvCreatePrivateScratchFile("PU", ".thumbnail.cached");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    for (int fd : {first, second}) {
        struct stat st;
        ASSERT_EQ(::fstat(fd, &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
        EXPECT_EQ(st.st_nlink, 0u) << "the file is unlinked once open";
    }
    // Both are real, separate files that read back what was written.
    ASSERT_EQ(::write(first, "ab", 2), 2);
    ASSERT_EQ(::write(second, "c", 1), 1);
    char bytes[3] = {};
    // The read names offset 0 because the write left the file position at 2; asking for three
    // bytes and getting two shows that the other file's byte did not land here.
    EXPECT_EQ(::pread(first, bytes, 3, 0), 2);
    EXPECT_STREQ(bytes, "ab");
    ::close(first);
    ::close(second);

    // Nothing is left behind in the folder.
    const std::string folder = runtime.path() + "/morva";
    // rmdir refuses a folder that still has entries, so its success shows that both names are
    // gone.
    EXPECT_EQ(::rmdir(folder.c_str()), 0);

    errno = 0;
    EXPECT_EQ(pvCreatePrivateScratchFile("../PU"), -1);
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(PvPrivateScratchFile, ReservesANameForFilesOpenedByName)
{
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0700), 0);
    const std::string path = pvReservePrivateScratchFile("KR");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.rfind(runtime.path() + "/morva/KR", 0), 0u) << path;
    EXPECT_EQ(modeOf(path), mode_t(0600));
    // The same prefix must give a second, different name while the first file still exists.
    const std::string other = pvReservePrivateScratchFile("KR");
    EXPECT_NE(other, path);
    EXPECT_EQ(::unlink(path.c_str()), 0);
    EXPECT_EQ(::unlink(other.c_str()), 0);
    EXPECT_TRUE(pvReservePrivateScratchFile("a/b").empty());
}

} // namespace
