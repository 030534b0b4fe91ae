// SAT text coding, the modeler save version of a drawing version, and the temporary file that
// SAT text passes through.

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "PvCrtShims.h"
#include "PvSpaModelerData.h"
#include "PvSpaModelerFiles.h"
#include "PvSpaModelerMgr.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "IPvFile.h"
#include "IPvFileFactory.h"

namespace {

// The folder (mode 0700) and the file in it; empty while none is made.
std::string g_spaTempFolder;
std::string g_spaTempFile;

// The temporary file is read and written in pieces of this many bytes.
constexpr std::size_t kSpaFilePiece = 4095;

// A filer that reports no version counts as this one (which maps to 0).
constexpr int kSpaUnknownVersion = 32766;

bool spaIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The modeler save version of the drawing version a DWG or DXF filer reports.
template <typename Filer> int spaAfVerOfFiler(Filer *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgVersionUnknown;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    if (!filer || filer->dwgVersion(version, release) != Tavo::eOk
        || version == KtDb::kDwgVersionUnknown)
        return PvAfVerByDwgVer(kSpaUnknownVersion);
    return PvAfVerByDwgVer(static_cast<int>(version));
}

// The temporary file of name opened through the factory; null when it cannot be.
IPvFile *spaOpenTempFile(IPvFileFactory *factory, const std::string &name, int createMode,
                         std::uint32_t accessMode)
{
    const std::wstring wide = pvUtf8ToWide(name.c_str());
    IPvFile *file = nullptr;
    if (factory->create(file, wide.c_str(), createMode, accessMode, PvIO::eShareRead, 0) != 0)
        return nullptr;
    return file;
}

} // namespace

void pvSpaCodeSatText(char *text, std::size_t length, bool tabsToSpaces)
{
    if (!text)
        return;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 33 && c <= 126)
            text[i] = static_cast<char>(159 - c);
        else if (tabsToSpaces && c == '\t')
            text[i] = ' ';
    }
}

std::string pvSpaCodeSatText(const std::string &text, bool tabsToSpaces)
{
    std::string coded = text;
    if (!coded.empty())
        pvSpaCodeSatText(&coded[0], coded.size(), tabsToSpaces);
    return coded;
}

int PvAfVerByDwgVer(int version)
{
    if (version < 22)
        return 16;
    if (version <= 23)
        return 40;
    if (version <= 31)
        return 70;
    return 0;
}

int PvAfVerByDwgVer(KtDbDwgFiler *filer)
{
    return spaAfVerOfFiler(filer);
}

int PvAfVerByDwgVer(KtDbDxfFiler *filer)
{
    return spaAfVerOfFiler(filer);
}

int pvSpaSatVersionOf(const char *text, std::size_t length)
{
    if (!text)
        return 0;
    std::size_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    long long version = 0;
    for (; i < length && spaIsDigit(text[i]); ++i) {
        version = version * 10 + (text[i] - '0');
        if (version > 0x7FFFFFFF)
            return 0x7FFFFFFF;
    }
    return static_cast<int>(version);
}

void pvSpaFixDecimalCommas(char *text, std::size_t length, char previous, char next)
{
    if (!text)
        return;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != ',')
            continue;
        const char before = i > 0 ? text[i - 1] : previous;
        const char after = i + 1 < length ? text[i + 1] : next;
        if (spaIsDigit(before) && spaIsDigit(after))
            text[i] = '.';
    }
}

std::string pvSpaPrepareTempFileName()
{
    if (!g_spaTempFile.empty())
        return g_spaTempFile;
    const char *base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/pvspaXXXXXX";
    // mkdtemp makes the folder with mode 0700: the file in it is the process's own.
    if (!mkdtemp(&folder[0]))
        return std::string();
    std::string file = folder + "/PAXXXXXX";
    const int fd = mkstemp(&file[0]);
    if (fd < 0) {
        (void)rmdir(folder.c_str());
        return std::string();
    }
    (void)close(fd);
    g_spaTempFolder = folder;
    g_spaTempFile = file;
    // A process that ends without the library's shut-down still leaves no modeler text behind.
    static const bool removedAtExit = std::atexit(pvSpaReleaseTempFileName) == 0;
    (void)removedAtExit;
    return g_spaTempFile;
}

std::string pvSpaTempFileName()
{
    return g_spaTempFile;
}

void pvSpaReleaseTempFileName()
{
    if (!g_spaTempFile.empty())
        (void)std::remove(g_spaTempFile.c_str());
    if (!g_spaTempFolder.empty())
        (void)rmdir(g_spaTempFolder.c_str());
    g_spaTempFile.clear();
    g_spaTempFolder.clear();
}

std::wstring pvSpaTempFileForModeler()
{
    const std::string name = pvSpaPrepareTempFileName();
    return pvUtf8ToWide(name.c_str());
}

bool pvSpaWriteTempFile(const std::string &bytes)
{
    const std::string name = pvSpaPrepareTempFileName();
    if (name.empty())
        return false;
    // Through the database's file factory where one is registered, as every plain file.
    if (IPvFileFactory *factory = pvFileFactory()) {
        IPvFile *file = spaOpenTempFile(factory, name, PvIO::eCreateAlways, PvIO::eWrite);
        if (!file)
            return false;
        bool written = true;
        for (std::size_t at = 0; at < bytes.size() && written; at += kSpaFilePiece) {
            const std::uint32_t n = static_cast<std::uint32_t>(
                    bytes.size() - at < kSpaFilePiece ? bytes.size() - at : kSpaFilePiece);
            written = file->write(bytes.data() + at, n) == n;
        }
        file->close(true);
        factory->destory(file);
        return written;
    }
    std::FILE *file = std::fopen(name.c_str(), "wb");
    if (!file)
        return false;
    const bool written =
            bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

bool pvSpaReadTempFile(std::string &bytes)
{
    bytes.clear();
    const std::string name = pvSpaTempFileName();
    if (name.empty())
        return false;
    char buffer[kSpaFilePiece];
    if (IPvFileFactory *factory = pvFileFactory()) {
        IPvFile *file = spaOpenTempFile(factory, name, PvIO::eOpenExisting, PvIO::eRead);
        if (!file)
            return false;
        std::uint32_t got = 0;
        while ((got = file->read(buffer, kSpaFilePiece)) > 0)
            bytes.append(buffer, got);
        file->close(false);
        factory->destory(file);
        return true;
    }
    std::FILE *file = std::fopen(name.c_str(), "rb");
    if (!file)
        return false;
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    (void)std::fclose(file);
    return !failed;
}

TavoSpaModeler *pvSpaModeler()
{
    return getSpaModelerMgr()->getTavoSpaModeler();
}
