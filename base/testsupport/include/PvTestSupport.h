// Shared test helpers: a temporary folder per test, a child without root's rights and the
// fixture folders of the tree.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

/// Widens UTF-8 text to a wide string (one wchar_t per code point, as on Linux). A byte that
/// does not start a well-formed sequence becomes U+FFFD.
inline std::wstring pvWiden(const std::string &utf8)
{
    std::wstring wide;
    wide.reserve(utf8.size());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t least = 0; // the smallest value a sequence of this length may carry
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC0 && lead < 0xE0) {
            length = 2;
            code = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            code = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = i + k < n ? static_cast<unsigned char>(utf8[i + k]) : 0;
            if ((next & 0xC0) != 0x80) {
                length = 0;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        const bool wellFormed =
                length > 0 && code >= least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        wide += wellFormed ? static_cast<wchar_t>(code) : L'\uFFFD';
        i += wellFormed ? length : 1;
    }
    return wide;
}

/// A fresh folder under $TMPDIR (or /tmp when that is unset), removed with everything in it when
/// the object goes, read-only folders included. isValid() tells whether it could be made.
class PvTempDir
{
public:
    explicit PvTempDir(const std::string &prefix = "pvtest") : PvTempDir(prefix, tempRoot()) {}

    ~PvTempDir()
    {
        if (m_path.empty())
            return;
        namespace fs = std::filesystem;
        std::error_code ec;
        // A test may leave folders without write or search permission; without them the
        // entries below could not be removed by a user other than root.
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        for (fs::recursive_directory_iterator it(m_path, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(m_path, ec);
    }

    PvTempDir(const PvTempDir &) = delete;
    PvTempDir &operator=(const PvTempDir &) = delete;

    bool isValid() const { return !m_path.empty(); }

    /// The folder, without a trailing separator; empty when it could not be made.
    const std::string &path() const { return m_path; }

    /// A name inside the folder (which need not exist).
    std::string path(const std::string &name) const { return m_path + "/" + name; }

    std::wstring wpath() const { return pvWiden(m_path); }

    std::wstring wpath(const std::string &name) const { return pvWiden(path(name)); }

    /// Writes content to the named file, replacing it; true when all of it was written.
    bool writeFile(const std::string &name, const std::string &content) const
    {
        std::ofstream out(path(name), std::ios::binary);
        out << content;
        out.close();
        return !out.fail();
    }

    /// The named file's bytes; empty when it cannot be read.
    std::string readFile(const std::string &name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

protected:
    /// A fresh folder in parent.
    PvTempDir(const std::string &prefix, const std::string &parent)
    {
        std::string pattern = parent + "/" + prefix + "-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()))
            m_path = buffer.data();
    }

private:
    static std::string tempRoot()
    {
        const char *tmp = std::getenv("TMPDIR");
        return tmp && *tmp ? tmp : "/tmp";
    }

    std::string m_path;
};

/// A fresh folder that every user may enter and list (mode 0755), for the files a test hands to
/// a child that has given up root's rights (pvRunAsNobody). It is made in /tmp, never in
/// $TMPDIR: the test driver points that into the build tree, which may lie below a folder only
/// its owner may enter (a clone in a `mktemp -d` folder or in the super-user's home).
/// isValid() is false when it could not be made or opened to all.
class PvReachableTempDir : public PvTempDir
{
public:
    explicit PvReachableTempDir(const std::string &prefix = "pvtest") : PvTempDir(prefix, "/tmp")
    {
        m_open = PvTempDir::isValid() && ::chmod(path().c_str(), 0755) == 0;
    }

    bool isValid() const { return m_open; }

private:
    bool m_open = false;
};

/// The user and group id of "nobody", the unprivileged user a test becomes to see a file's
/// permissions hold.
constexpr unsigned kPvNobodyId = 65534;

/// Runs check without root's rights and gives its answer. Under root it runs in a child process
/// that has given up those rights (user and group nobody, no supplementary groups), and the
/// answer is false when the child could not drop the rights or ended otherwise; the files check
/// uses must then lie where nobody can reach them: in a PvReachableTempDir. Any other user runs
/// it in place.
inline bool pvRunAsNobody(const std::function<bool()> &check)
{
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kPvNobodyId) != 0
            || ::setuid(kPvNobodyId) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// A fixture that gives each test a fresh temporary folder named after the test suite. A
/// fixture that overrides SetUp starts with ASSERT_NO_FATAL_FAILURE(PvTempDirTest::SetUp()).
class PvTempDirTest : public ::testing::Test
{
protected:
    PvTempDirTest() : m_temp(suiteName()) {}

    void SetUp() override { ASSERT_TRUE(m_temp.isValid()) << "no temporary folder could be made"; }

    const PvTempDir &tempDir() const { return m_temp; }

    /// The folder, without a trailing separator.
    const std::string &dir() const { return m_temp.path(); }

    std::wstring wdir() const { return m_temp.wpath(); }

    std::string path(const std::string &name) const { return m_temp.path(name); }

    std::wstring wpath(const std::string &name) const { return m_temp.wpath(name); }

    bool writeFile(const std::string &name, const std::string &content) const
    {
        return m_temp.writeFile(name, content);
    }

    std::string readFile(const std::string &name) const { return m_temp.readFile(name); }

private:
    static std::string suiteName()
    {
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? info->test_suite_name() : "pvtest";
        // Parameterised suites are named "Prefix/Suite": keep the name to one component.
        for (char &c : name) {
            if (c == '/')
                c = '_';
        }
        return name;
    }

    PvTempDir m_temp;
};

/// The folder of the running test program (from /proc/self/exe), without a trailing slash; the
/// libraries and modules of the build sit beside it.
inline std::string pvProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// Fixture folders. PV_TESTDATA_DIR is the testdata/ folder beside a program's test sources;
// PV_CORPUS_DIR is the shared drawing corpus beside the source tree, which tests only read.
// The test build passes both.

#ifdef PV_TESTDATA_DIR
inline std::string pvTestDataDir()
{
    return PV_TESTDATA_DIR;
}

inline std::string pvTestDataPath(const std::string &name)
{
    return pvTestDataDir() + "/" + name;
}
#endif

#ifdef PV_FUZZ_SEED_DIR
/// One seed input of a fuzz harness: its file name and bytes.
struct PvFuzzSeed
{
    std::string name;
    std::vector<std::uint8_t> bytes;
};

/// The seeds of fuzz/corpus/<folder>, sorted by name, for the tests that replay them through the
/// harness's driver.
inline std::vector<PvFuzzSeed> pvFuzzSeeds(const std::string &folder)
{
    std::vector<PvFuzzSeed> seeds;
    std::error_code ec;
    for (const auto &entry :
         std::filesystem::directory_iterator(std::string(PV_FUZZ_SEED_DIR) + "/" + folder, ec)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.push_back({entry.path().filename().string(),
                         std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                                   std::istreambuf_iterator<char>())});
    }
    std::sort(seeds.begin(), seeds.end(),
              [](const PvFuzzSeed &a, const PvFuzzSeed &b) { return a.name < b.name; });
    return seeds;
}
#endif

#ifdef PV_CORPUS_DIR
/// The corpus folder: the environment's PV_CORPUS_DIR when set (a checkout elsewhere), else the
/// one beside the source tree.
inline std::string pvCorpusDir()
{
    if (const char *dir = std::getenv("PV_CORPUS_DIR"); dir != nullptr && *dir != '\0')
        return dir;
    return PV_CORPUS_DIR;
}

/// A file of the corpus, named as in its INDEX.tsv (e.g. "dxf/ezdxf/....dxf").
inline std::string pvCorpusPath(const std::string &name)
{
    return pvCorpusDir() + "/" + name;
}
#endif

/// A time limit a test measures a product operation against: as given in an optimised build,
/// five times as long when the sanitizers slow every memory access down.
inline double pvTimeLimit(double seconds)
{
#if defined(__SANITIZE_ADDRESS__)
    return seconds * 5;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return seconds * 5;
#else
    return seconds;
#endif
#else
    return seconds;
#endif
}
