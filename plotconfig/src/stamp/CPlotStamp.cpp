// The plot stamp's settings store: the current settings file, loading and saving the record,
// and the stamp's switch.

#include "CPlotStamp.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvHeap.h"
#include "PvKernel32.h"
#include "PvProgramPaths.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "CPssParse.h"
#include "MorvaConfig.h"

// Keeps the stamp's file name and on/off switch in the current profile of the configuration store,
// and moves the stamp record between m_data and a settings file. Reads go through StoredValue,
// which checks a block's type and size before its bytes are used; writes go through storeVariant,
// which builds the same block layout. Loading and saving both ask GetCurPssPath for the file, so a
// newly stored name takes effect at the next load or save. The source drawing name is static, so
// all stamp objects share it.
CStdStr<wchar_t> CPlotStamp::strSourceDrawingName;

namespace {

const wchar_t kPssFilenameValue[] = L"Config\\PlotStampFilename";
const wchar_t kPssOnValue[] = L"Config\\PlotStampOn";
constexpr int kRootFolderSize = 1024;
constexpr int kRootFolderNumber = 26;

// The store's value, its block released whatever it held.
struct StoredValue
{
    TavoVariant value;
    // Starts as a failure code, because payload takes 0 as success.
    int status = 1;

    explicit StoredValue(const wchar_t *name)
    {
        status = tavoConfig()->getValue(MorvaConfig::PathCurrentProfile, name, value);
    }

    ~StoredValue() { _pvFree(value.data); }

    // The destructor frees value.data, so a copy would free the same block twice.
    StoredValue(const StoredValue &) = delete;
    StoredValue &operator=(const StoredValue &) = delete;

    // The payload of a block: its first 32-bit word counts the whole block.
    bool payload(int type, std::size_t least, const char *&bytes, std::size_t &size) const
    {
        if (status != 0 || value.type != type || !value.data)
            return false;
        std::int32_t total = 0;
        std::memcpy(&total, value.data, 4);
        // A total below 4 cannot cover its own counter and would wrap round in the unsigned
        // subtraction. A stored int has a total of 8, which leaves a payload of 4 bytes.
        if (total < 4 || static_cast<std::size_t>(total) - 4 < least)
            return false;
        // This points into the block, so the bytes may be used only while this object lives.
        bytes = static_cast<const char *>(value.data) + 4;
        size = static_cast<std::size_t>(total) - 4;
        return true;
    }
};

// The stored settings file name; empty when none is stored or it is not a text.
CStdStr<wchar_t> storedPssPath()
{
    const StoredValue stored(kPssFilenameValue);
    const char *bytes = nullptr;
    std::size_t size = 0;
    if (!stored.payload(TavoVariant::kWideString, 0, bytes, size))
        return CStdStr<wchar_t>();
    // The text ends at its NUL or at the block's end, whichever comes first.
    std::size_t count = size / sizeof(wchar_t);
    std::vector<wchar_t> text(count);
    if (count > 0)
        std::memcpy(text.data(), bytes, count * sizeof(wchar_t));
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] == L'\0') {
            count = i;
            break;
        }
    }
    return CStdStr<wchar_t>(text.data(), count);
}

CStdStr<wchar_t> rootFolder()
{
    wchar_t root[kRootFolderSize] = {};
    if (GetRootFolder(root, kRootFolderSize, kRootFolderNumber) <= 0)
        return CStdStr<wchar_t>();
    return CStdStr<wchar_t>(root);
}

// A variant over a block this function's caller releases.
TavoVariant newVariant(int type, const void *payload, std::size_t size)
{
    TavoVariant variant;
    variant.type = type;
    variant.data = _pvMalloc(size + 4);
    if (!variant.data)
        return variant;
    const std::int32_t total = static_cast<std::int32_t>(size + 4);
    std::memcpy(variant.data, &total, 4);
    std::memcpy(static_cast<char *>(variant.data) + 4, payload, size);
    return variant;
}

// Returns 0 on success. A failed allocation gives 1 before the store is touched, and the block is
// released here whatever status setValue returns.
int storeVariant(const wchar_t *name, int type, const void *payload, std::size_t size)
{
    TavoVariant variant = newVariant(type, payload, size);
    if (!variant.data)
        return 1;
    const int status = tavoConfig()->setValue(MorvaConfig::PathCurrentProfile, name, variant);
    _pvFree(variant.data);
    return status;
}

using ProfileRootProc = bool (*)(wchar_t *, int);

ProfileRootProc s_profileRootProc = nullptr;

} // namespace

CPlotStamp::CPlotStamp()
{
    m_data.SetDefault();
}

CPlotStamp::~CPlotStamp() = default;

CPlotStamp &CPlotStamp::operator=(const CPlotStamp &other)
{
    m_data = other.m_data;
    return *this;
}

// A stored name wins without a check that its file exists. Otherwise the working drawing decides:
// with a root of D:/app/ a non-metric drawing gives D:/app/Support/Inches.pss, while a metric one,
// or no drawing at all, gives mm.pss. The root has to end in a separator, since none is added
// here.
CStdStr<wchar_t> CPlotStamp::GetCurPssPath()
{
    const CStdStr<wchar_t> stored = storedPssPath();
    if (!stored.empty())
        return stored;
    CStdStr<wchar_t> path = rootFolder();
    const KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (db && db->measurement() != KtDb::kMetric)
        path += L"Support/Inches.pss";
    else
        path += L"Support/mm.pss";
    return path;
}

CStdStr<wchar_t> CPlotStamp::GetCurPssDir()
{
    const CStdStr<wchar_t> stored = storedPssPath();
    if (stored.empty()) {
        CStdStr<wchar_t> folder = rootFolder();
        folder += L"Support/";
        return folder;
    }
    // The parts are as long as the path at most; the joined folder never is longer.
    std::vector<wchar_t> drive(stored.size() + 1), dir(stored.size() + 1);
    // With no buffers for name and extension these are dropped, so D:/sets/a.pss comes back as
    // D:/sets/.
    _wsplitpath(stored.c_str(), drive.data(), dir.data(), nullptr, nullptr);
    wchar_t folder[MAX_PATH] = {};
    _wmakepath(folder, drive.data(), dir.data(), nullptr, nullptr);
    return CStdStr<wchar_t>(folder);
}

// Adds one flag for each access test that passes; 0 means the file does not exist.
// UpDatePlotStampFromPss tests the sum with &, so the flags have to be separate bits.
int CPlotStamp::GetCurPssAccess()
{
    const CStdStr<wchar_t> path = GetCurPssPath();
    if (_waccess(path.c_str(), 0) != 0)
        return 0;
    int access = kExists;
    if (_waccess(path.c_str(), 2) == 0)
        access += kWritable;
    if (_waccess(path.c_str(), 4) == 0)
        access += kReadable;
    if (_waccess(path.c_str(), 6) == 0)
        access += kReadWritable;
    return access;
}

// The stored size includes the closing NUL. An empty path is therefore stored as a lone NUL, which
// storedPssPath reads as no name, and the default file applies again.
bool CPlotStamp::SetCurPssPath(CStdStr<wchar_t> path)
{
    return storeVariant(kPssFilenameValue, TavoVariant::kWideString, path.c_str(),
                        (path.size() + 1) * sizeof(wchar_t))
           == 0;
}

// A switch that is missing, of another type or shorter than 4 bytes counts as off.
bool CPlotStamp::IsPrintPlotStamp()
{
    const StoredValue stored(kPssOnValue);
    const char *bytes = nullptr;
    std::size_t size = 0;
    if (!stored.payload(TavoVariant::kInt, 4, bytes, size))
        return false;
    std::int32_t on = 0;
    std::memcpy(&on, bytes, 4);
    return on != 0;
}

void CPlotStamp::SetPlotStampStatas(int on)
{
    const std::int32_t value = on;
    (void)storeVariant(kPssOnValue, TavoVariant::kInt, &value, 4);
}

void CPlotStamp::SetSourceDrawingName(CStdStr<wchar_t> name)
{
    strSourceDrawingName = name;
}

// Until the text has been read, each early return leaves m_data as it was. Codes from
// ReadPssStrFromFile are passed on unchanged, so they share this method's range of results.
int CPlotStamp::UpDatePlotStampFromPss()
{
    const int access = GetCurPssAccess();
    if (!(access & kExists))
        return kNoFile;
    if (!(access & kWritable))
        return kNotWritable;
    std::string text;
    const int read = CPssParse::ReadPssStrFromFile(text, GetCurPssPath());
    if (read != CPssParse::kReadOk)
        return read;
    // The parser sets just the fields the text names, so the defaults go in first to cover the
    // rest. A parse that fails midway leaves defaults mixed with the values read up to that point.
    m_data.SetDefault();
    return CPssParse::PssToPlotStampData(text, m_data) ? kLoaded : kParseFailed;
}

int CPlotStamp::SavePlotStampData()
{
    std::string text;
    (void)CPssParse::PlotStampDataToPss(m_data, text);
    return CPssParse::WritePssStrToFile(text, GetCurPssPath()) ? kSaved : kNotSaved;
}

bool getRegCurrentProfileRoot(wchar_t *buffer, int size)
{
    // Only a successful lookup is remembered; after a failure the next call searches again.
    if (!s_profileRootProc) {
        // The main program exports the function under its compiler's decorated name.
        if (HMODULE program = GetModuleHandle(L"MORVA.exe"))
            s_profileRootProc = reinterpret_cast<ProfileRootProc>(
                    GetProcAddress(program, "?getRegCurrentProfileRoot@@YA_NPA_WH@Z"));
    }
    if (!s_profileRootProc)
        return false;
    return s_profileRootProc(buffer, size);
}
