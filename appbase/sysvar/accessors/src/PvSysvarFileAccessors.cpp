#include "PvSysvarFileAccessors.h"

#include "KtDbDatabase.h"
#include "KtString.h"
#include "KtTTFInfoGetter.h"
#include "PvCrtShims.h"
#include "PvSysvarAccess.h"
#include "PvSysvarHostServices.h"
#include "PvSysvarTextOut.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoFindPathNameUtil.h"
#include "TavoNameToRegVarLink.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "CStdStr.h"
#include "FilePath.h"

namespace {

// The stores of FONTALT, FONTMAP and DCTCUST, the terminator included.
constexpr std::size_t kFileStoreSize = kRegVarTextSize;
// The characters one read of a pattern file takes, and the longest pattern name compared.
constexpr int kFilePatternLineSize = 8195;
constexpr std::size_t kFilePatternNameSize = 323;
// The found paths of the pattern search, the terminator included.
constexpr int kFileFoundPathSize = 260;
// The host's file search answers into a buffer of this many characters.
constexpr int kFileHostFoundSize = 512;
// The byte that ends a pattern-file line as a line feed does.
constexpr int kFileLineDelete = 127;

// text into a store of kFileStoreSize characters; false, the store unchanged, when it does not
// fit.
bool fileStore(wchar_t *store, const wchar_t *text)
{
    const std::size_t length = std::wcslen(text);
    if (length >= kFileStoreSize)
        return false;
    std::wmemcpy(store, text, length + 1);
    return true;
}

wchar_t *fileRowStore(const PvSysvarLink *row)
{
    return row ? static_cast<wchar_t *>(row->storage) : nullptr;
}

// The store's text, at most its capacity when it holds no terminator.
std::wstring fileStoredText(const wchar_t *store)
{
    std::size_t length = 0;
    while (length < kFileStoreSize && store[length] != L'\0')
        ++length;
    return std::wstring(store, length);
}

// "." empties the store of a file variable: true when name is "." and the store was emptied.
bool fileEmptiedByDot(wchar_t *store, const wchar_t *name)
{
    if (std::wcscmp(name, L".") != 0)
        return false;
    store[0] = L'\0';
    return true;
}

bool fileSameNoCase(const wchar_t *a, const wchar_t *b)
{
    return CStdStr<wchar_t>(a).CompareNoCase(b) == 0;
}

// A variable read by name as the flat interface reads it; false when it cannot be read.
bool fileReadVar(const wchar_t *name, resbuf &rb)
{
    const PvSysvarLink *row = tavoFindSysvar(name);
    rb = resbuf{};
    return row && tavoGetSysvar(row, &rb, false) == RTNORM;
}

std::wstring fileReadTextVar(const wchar_t *name)
{
    resbuf rb;
    const bool read = fileReadVar(name, rb);
    std::wstring text;
    if (read && rb.restype == RTSTR && rb.resval.rstring)
        text = rb.resval.rstring;
    if (rb.restype == RTSTR)
        std::free(rb.resval.rstring);
    return text;
}

// MEASUREMENT as the flat interface reads it; 0 (imperial) when it cannot be read.
short fileMeasurement()
{
    resbuf rb;
    if (!fileReadVar(L"MEASUREMENT", rb))
        return 0;
    return rb.restype == RTSHORT ? rb.resval.rint : 0;
}

// The folder part of path, through its last "/" or "\"; the whole path when it has none.
std::wstring fileFolderOf(const std::wstring &path)
{
    const std::size_t last = path.find_last_of(L"/\\");
    return last == std::wstring::npos ? path : path.substr(0, last + 1);
}

// Takes the first file the search offers, as its folder and name, and declines the later ones.
class SearchResult : public AbstractFileProcessor
{
public:
    explicit SearchResult(std::wstring &result) : m_result(result) {}

    void ProcessFile(const wchar_t *folder, const WIN32_FIND_DATAW &data) override
    {
        if (!m_result.empty() || !folder)
            return;
        // The search ends a folder without separator with "", which names no folder here.
        std::wstring path(folder);
        while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
            path.pop_back();
        m_result = path + L"/" + data.cFileName;
    }

private:
    std::wstring &m_result;
};

} // namespace

wchar_t *pv_nfgets(wchar_t *buffer, int count, FILE *file)
{
    if (!buffer || !file || count < 1 || std::feof(file))
        return nullptr;
    int stored = 0;
    bool ended = false;
    for (;;) {
        const int byte = std::fgetc(file);
        if (byte == EOF) {
            ended = true;
            break;
        }
        if (byte == '\n' || byte == kFileLineDelete)
            break;
        if (byte == '\r')
            continue;
        if (stored >= count - 1)
            break;
        buffer[stored++] = static_cast<wchar_t>(static_cast<unsigned char>(byte));
    }
    buffer[stored] = L'\0';
    return ended && stored == 0 ? nullptr : buffer;
}

bool tavoPatternFileHasName(FILE *file, const wchar_t *name)
{
    if (!file || !name)
        return false;
    std::wstring line(kFilePatternLineSize, L'\0');
    while (pv_nfgets(&line[0], kFilePatternLineSize, file)) {
        const wchar_t *text = line.c_str();
        const wchar_t *comma = std::wcschr(text, L',');
        if (text[0] != L'*' || !comma)
            continue;
        std::wstring pattern(text + 1, comma);
        if (pattern.size() > kFilePatternNameSize)
            pattern.resize(kFilePatternNameSize);
        if (fileSameNoCase(pattern.c_str(), name))
            return true;
    }
    return false;
}

bool SearchSystemFile(const wchar_t *fileName, wchar_t *result, int resultSize,
                      const wchar_t *pathList)
{
    if (!fileName || !*fileName || !result || resultSize < 1 || !pathList)
        return false;
    std::wstring found;
    SearchResult first(found);
    if (*pathList)
        (void)FilePath(pathList).FindFiles(&first, fileName);
    if (found.empty() || found.size() >= static_cast<std::size_t>(resultSize)) {
        result[0] = L'\0';
        return false;
    }
    std::wmemcpy(result, found.c_str(), found.size() + 1);
    return true;
}

bool SearchHatchFile(const wchar_t *fileName, wchar_t *result, int resultSize)
{
    if (!fileName || !result || resultSize < 1)
        return false;
    const std::wstring drawingFolder = fileReadTextVar(L"DWGPREFIX");
    if (SearchSystemFile(fileName, result, resultSize, drawingFolder.c_str()))
        return true;
    CStdStr<wchar_t> standard;
    if (!TavoFindPathNameUtil::FindExactFileName(L"MORVA.PAT", &standard))
        (void)TavoFindPathNameUtil::FindExactFileName(L"MORVAiso.PAT", &standard);
    const std::wstring folder = fileFolderOf(standard.c_str());
    return SearchSystemFile(fileName, result, resultSize, folder.c_str());
}

bool ktGetHPNAME(short, const PvSysvarLink *, void *value)
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data || !value)
        return false;
    return pvSysvarTextOut(data->_hatchPatternName.c_str(), value);
}

bool ktSetHPNAME(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    std::wstring name = static_cast<const wchar_t *>(value);
    if (name == L".") {
        if (KtDbDatabase *db = pvSysvarWorkingDatabase())
            name = db->measurement() != 0 ? L"ANGLE" : L"ANSI31";
    }
    const wchar_t *patternFile = fileMeasurement() != 0 ? L"morvaiso.pat" : L"morva.pat";
    wchar_t path[kFileFoundPathSize] = {};
    if (!SearchHatchFile(patternFile, path, kFileFoundPathSize))
        return false;
    FILE *file = _wfopen(path, L"r");
    if (!file)
        return false;
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    const bool found = data && tavoPatternFileHasName(file, name.c_str());
    if (found)
        data->_hatchPatternName = name;
    (void)std::fclose(file);
    return found;
}

bool ktGetFONTALT(short, const PvSysvarLink *row, void *value)
{
    const wchar_t *store = fileRowStore(row);
    if (!store || !value)
        return false;
    return pvSysvarTextOut(fileStoredText(store).c_str(), value);
}

bool ktSetFONTALT(short, const PvSysvarLink *row, void *value)
{
    wchar_t *store = fileRowStore(row);
    if (!store || !value)
        return false;
    const auto *name = static_cast<const wchar_t *>(value);
    if (fileEmptiedByDot(store, name))
        return true;
    if (std::wcslen(name) >= kFileStoreSize)
        return false;
    KtTTFInfoGetter &fonts = KtTTFInfoGetter::get();
    KtString face;
    bool bold = false;
    bool italic = false;
    if (fonts.getFontInfoByFontFullName(KtString(name), face, bold, italic) && !face.isEmpty())
        return fileStore(store, name);
    wchar_t found[kFileHostFoundSize] = {};
    if (s_pServices
        && s_pServices->findFile(found, kFileHostFoundSize, name, nullptr,
                                 KtDbHostApplicationServices::kCompiledShapeFile)
                   == Tavo::eOk)
        return fileStore(store, name);
    face = KtString();
    if (fonts.getFontInfoByFileName(KtString(name), face, bold, italic) && !face.isEmpty())
        return fileStore(store, name);
    return false;
}

bool ktGetFONTMAP(short, const PvSysvarLink *row, void *value)
{
    const wchar_t *store = fileRowStore(row);
    if (!store || !value)
        return false;
    const std::wstring name = fileStoredText(store);
    CStdStr<wchar_t> found;
    if (name.empty() || !TavoFindPathNameUtil::FindExactFileName(name.c_str(), &found))
        return pvSysvarTextOut(L"", value);
    return pvSysvarTextOut(found.c_str(), value);
}

bool ktSetFONTMAP(short, const PvSysvarLink *row, void *value)
{
    wchar_t *store = fileRowStore(row);
    if (!store || !value)
        return false;
    const auto *name = static_cast<const wchar_t *>(value);
    if (fileEmptiedByDot(store, name))
        return true;
    CStdStr<wchar_t> found;
    if (!*name || !TavoFindPathNameUtil::FindExactFileName(name, &found))
        return false;
    return fileStore(store, found.c_str());
}

bool ktGetDCTCUST(short, const PvSysvarLink *row, void *value)
{
    wchar_t *store = fileRowStore(row);
    if (!store || !value)
        return false;
    const wchar_t *root = nullptr;
    if (store[0] == L'\0' && s_pServices && s_pServices->getRoamableRootFolder(root) == Tavo::eOk
        && root) {
        // Paths the application builds name their folders with "\"; the file layer reads
        // both separators.
        std::wstring path = root;
        if (!path.empty() && path.back() != L'/' && path.back() != L'\\')
            path += L'\\';
        path += L"support\\sample.cus";
        (void)fileStore(store, path.c_str());
    }
    return pvSysvarTextOut(fileStoredText(store).c_str(), value);
}

bool ktSetDCTCUST(short, const PvSysvarLink *row, void *value)
{
    wchar_t *store = fileRowStore(row);
    if (!store || !value)
        return false;
    const auto *name = static_cast<const wchar_t *>(value);
    if (fileSameNoCase(fileStoredText(store).c_str(), name))
        return true;
    return fileStore(store, name);
}
