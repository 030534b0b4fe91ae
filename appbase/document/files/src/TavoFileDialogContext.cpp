// One file dialog for a file-name request.

#include "TavoFileDialogContext.h"

#include "PvAfxResource.h"
#include "PvCrtShims.h"
#include "PvMorvaResource.h"
#include "PvQtFileDialog.h"
#include "TavoFileSelectContext.h"
#include "TavoSelectFileUtility.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"
#include "QPvMessageCenter.h"

namespace {

// Flags of the open-file-name record.
constexpr DWORD kOfnOverwritePrompt = 0x2;
constexpr DWORD kOfnHideReadOnly = 0x4;
constexpr DWORD kOfnAllowMultiSelect = 0x200;
constexpr DWORD kOfnFileMustExist = 0x1000;
constexpr DWORD kOfnExplorer = 0x80000;
// The size the record announces: the layout without the trailing extension fields.
constexpr DWORD kOfnRecordSize = 136;

// Texts of the main string module: a name refused when opening, and when saving.
constexpr unsigned int kTextInvalidFileName = 1204;
constexpr unsigned int kTextNullDrawingName = 1063;
constexpr unsigned int kTextDrawingFilter = 1222;
constexpr unsigned int kTextDxfFilter = 1223;
constexpr unsigned int kTextAllDrawingsFilter = 1220;

void lowerDialogText(wchar_t *text)
{
    for (; text && *text; ++text)
        *text = wchar_t(std::towlower(wint_t(*text)));
}

// The terminated text at pos of a buffer of size characters, read no further than its end.
std::wstring filterEntryAt(const wchar_t *buffer, std::size_t pos, std::size_t size)
{
    if (pos >= size)
        return std::wstring();
    return std::wstring(buffer + pos, wcsnlen(buffer + pos, size - pos));
}

// Shows that a name was refused because it does not fit the dialog's buffers.
void refuseDialogName(bool saving)
{
    const KtString text =
            pvGetMorvaResourceString(saving ? kTextNullDrawingName : kTextInvalidFileName);
    (void)AfxMessageBox(text.kwszPtr(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

TavoFileDialogContext::FilterNameMap TavoFileDialogContext::m_mapFilterNames;
wchar_t TavoFileDialogContext::s_ktCurWorkDir[TavoFileDialogContext::kCurDirBufferSize] = {};

TavoFileDialogContext::TavoFileDialogContext()
{
    m_filterBuf[0] = L'\0';
    if (m_mapFilterNames.empty())
        initFilerNamesMap();
}

TavoFileDialogContext::~TavoFileDialogContext()
{
    freeExtCopy();
}

void TavoFileDialogContext::freeExtCopy()
{
    std::free(m_pExtCopy);
    m_pExtCopy = nullptr;
}

void TavoFileDialogContext::initFilerNamesMap()
{
    m_mapFilterNames[KtString(L"dwg")] = kTextDrawingFilter;
    m_mapFilterNames[KtString(L"dxf")] = kTextDxfFilter;
}

int TavoFileDialogContext::selectFileNameFromDlg()
{
    freeExtCopy();
    m_pExtCopy = wcsdup(m_extNameLst.kwszPtr() ? m_extNameLst.kwszPtr() : L"");
    lowerDialogText(m_pExtCopy);
    if (!m_fileFilterLst.isEmpty()) {
        if (parseFileFilter(m_pExtCopy, m_fileFilterLst.kwszPtr()))
            diposeFilterEOS();
    } else {
        getFilterNamesFromExts(m_pExtCopy);
    }
    acquireCurrentDlgDir();
    acquireDlgInitFileName();
    return showFileDlgToSelectFile();
}

void TavoFileDialogContext::setupFileFilterLst(wchar_t *extensions, const wchar_t *filterList)
{
    if (parseFileFilter(extensions, filterList))
        diposeFilterEOS();
}

bool TavoFileDialogContext::parseFileFilter(wchar_t *extensions, const wchar_t *filterList)
{
    if (!extensions || !filterList)
        return false;
    lowerDialogText(extensions);
    std::wstring walk(extensions);
    std::wstring filters(filterList);
    std::wstring result;
    bool first = true;
    std::size_t at;
    while ((at = walk.find(L';')) != std::wstring::npos && at >= 1) {
        if (first) {
            // The extensions text keeps its first entry: the default extension.
            extensions[at] = L'\0';
            first = false;
        }
        const std::size_t bar = filters.find(L'|');
        if (bar != std::wstring::npos && bar >= 1) {
            result += filters.substr(0, bar);
            filters.erase(0, bar + 1);
        } else {
            result += L"*." + walk.substr(0, at);
        }
        result += L";;";
        walk.erase(0, at + 1);
    }
    result += filters;
    // The end-of-list conversion needs room for two terminators; a longer text is refused
    // whole, since a cut one would offer other patterns than asked for.
    if (result.size() + 2 > std::size_t(kFilterBufferSize)) {
        m_filterBuf[0] = L'\0';
        return false;
    }
    std::wmemcpy(m_filterBuf, result.c_str(), result.size() + 1);
    return true;
}

void TavoFileDialogContext::diposeFilterEOS()
{
    const std::size_t length = wcsnlen(m_filterBuf, kFilterBufferSize - 1);
    std::replace(m_filterBuf, m_filterBuf + length, L'|', L'\0');
    m_filterBuf[length] = L'\0';
    if (length + 1 < std::size_t(kFilterBufferSize))
        m_filterBuf[length + 1] = L'\0';
}

bool TavoFileDialogContext::isValidIndex(int first, int second, int length)
{
    return first < second && second == length - 1;
}

int TavoFileDialogContext::parseFileType(const wchar_t *extension, wchar_t *&out,
                                         const wchar_t *end, std::vector<unsigned int> &usedIds)
{
    if (!extension || !out || out > end)
        return -1;
    std::wstring description;
    std::wstring pattern;
    unsigned int textId = 0;
    const auto known = m_mapFilterNames.find(KtString(extension));
    if (known != m_mapFilterNames.end()) {
        textId = known->second;
        if (std::find(usedIds.begin(), usedIds.end(), textId) != usedIds.end())
            return 0;
        const KtString text = pvGetMorvaResourceString(textId);
        description = text.kwszPtr() ? text.kwszPtr() : L"";
        const int length = int(description.size());
        const std::size_t open = description.rfind(L'(');
        if (length > 0 && description.back() == L')' && open != std::wstring::npos
            && isValidIndex(int(open), length - 1, length))
            pattern = description.substr(open + 1, std::size_t(length) - open - 2);
    } else {
        description = std::wstring(L"*.") + extension;
        pattern = description;
    }
    const std::size_t needed = description.size() + pattern.size() + 2;
    if (needed > std::size_t(end - out))
        return -1;
    std::wmemcpy(out, description.c_str(), description.size() + 1);
    out += description.size() + 1;
    std::wmemcpy(out, pattern.c_str(), pattern.size() + 1);
    out += pattern.size() + 1;
    if (textId != 0 && usedIds.size() < std::size_t(kMaxRememberedTextIds))
        usedIds.push_back(textId);
    return 0;
}

void TavoFileDialogContext::getFilterNamesFromExts(wchar_t *extensions)
{
    if (!extensions)
        return;
    lowerDialogText(extensions);
    const std::wstring list(extensions);
    const std::size_t firstSemicolon = list.find(L';');
    if (firstSemicolon != std::wstring::npos && firstSemicolon >= 1)
        extensions[firstSemicolon] = L'\0';

    // The pairs of description and pattern, each terminated; one character stays for the
    // closing terminator.
    std::wmemset(m_filterBuf, L'\0', kFilterBufferSize);
    wchar_t *out = m_filterBuf;
    const wchar_t *end = m_filterBuf + kFilterBufferSize - 1;
    std::vector<unsigned int> usedIds;
    std::size_t from = 0;
    while (from < list.size()) {
        const std::size_t semicolon = list.find(L';', from);
        const std::size_t stop = semicolon == std::wstring::npos ? list.size() : semicolon;
        const std::wstring extension = list.substr(from, stop - from);
        if (extension.empty())
            break;
        // Entries that no longer fit are left out rather than cut.
        if (parseFileType(extension.c_str(), out, end, usedIds) != 0)
            break;
        if (semicolon == std::wstring::npos)
            break;
        from = semicolon + 1;
    }
    *out = L'\0';

    std::wstring joined;
    std::wstring patterns;
    int entries = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::wstring description = filterEntryAt(m_filterBuf, pos, kFilterBufferSize);
        if (description.empty())
            break;
        pos += description.size() + 1;
        const std::wstring pattern = filterEntryAt(m_filterBuf, pos, kFilterBufferSize);
        if (pattern.empty())
            break;
        pos += pattern.size() + 1;
        if (!joined.empty())
            joined += L";;";
        joined += description;
        if (!patterns.empty())
            patterns += L' ';
        patterns += pattern;
        ++entries;
    }
    // An open dialog of several kinds, asked for no kind in particular, starts on all of them
    // together, so that no kind the program reads is hidden until the user changes the filter;
    // left out when it would not fit.
    m_allKindsFirst = false;
    if (entries > 1 && !(m_flags & kTavoFileDlgSave) && m_filterIndex < 0) {
        const KtString all = pvGetMorvaResourceString(kTextAllDrawingsFilter);
        std::wstring together = all.kwszPtr() ? all.kwszPtr() : L"";
        together += L" (" + patterns + L");;" + joined;
        if (all.kwszPtr() && *all.kwszPtr() && together.size() < kFilterBufferSize - 1) {
            joined = together;
            m_allKindsFirst = true;
        }
    }
    std::wmemset(m_filterBuf, L'\0', kFilterBufferSize - 1);
    std::wmemcpy(m_filterBuf, joined.c_str(),
                 std::min<std::size_t>(joined.size(), kFilterBufferSize - 1));
}

void TavoFileDialogContext::acquireCurrentDlgDir()
{
    // A current folder longer than the buffer is not read at all.
    if (!_wgetcwd(s_ktCurWorkDir, kCurDirBufferSize))
        s_ktCurWorkDir[0] = L'\0';
    m_dialogDir = s_ktCurWorkDir;
    if (!m_initialDir.isEmpty()) {
        m_dialogDir = m_initialDir;
        const int length = m_dialogDir.length();
        if (length > 0 && m_dialogDir.kwszPtr()[length - 1] == L'\\')
            m_dialogDir = m_dialogDir.substr(length - 1);
    }
}

void TavoFileDialogContext::acquireDlgInitFileName()
{
    if (m_defFileName.isEmpty() && (m_flags & kTavoFileDlgSave)
        && !(m_flags & kTavoFileDlgNoDocDefault)) {
        GetDocDefNameByExtName(m_pExtCopy ? m_pExtCopy : L"", m_defFileName);
        return;
    }
    if (m_defFileName.isEmpty())
        return;
    CKtUiPathname folder;
    if (folder.Parse(m_dialogDir.kwszPtr()) != kPathOk || folder.type() != PT_DIRECTORY)
        return;
    CKtUiPathname name;
    if (name.ParseRelative(m_defFileName.kwszPtr(), &folder) != kPathOk)
        return;
    (void)name.AddExtensionIfNoMatch(m_extNameLst.kwszPtr());
    CStdStrW full;
    if (name.GetFullPath(full))
        m_defFileName = full.c_str();
}

int TavoFileDialogContext::getFileDlgFltIdx(const int *index)
{
    if (index && *index != -1)
        return *index + 1;
    CKtUiPathname name;
    if (name.Parse(m_defFileName.kwszPtr()) != kPathOk)
        return 1;
    CStdStrW extension;
    name.GetExtension(extension);
    std::size_t pos = 0;
    for (int number = 1;; ++number) {
        const std::wstring description = filterEntryAt(m_filterBuf, pos, kFilterBufferSize);
        // An empty description is the list's closing terminator: what follows it was never
        // written.
        if (description.empty())
            return 1;
        pos += description.size() + 1;
        const std::wstring pattern = filterEntryAt(m_filterBuf, pos, kFilterBufferSize);
        if (pattern.empty())
            return 1;
        pos += pattern.size() + 1;
        if (wcscasecmp(pattern.c_str() + std::min<std::size_t>(2, pattern.size()),
                       extension.c_str())
            == 0)
            return number;
    }
}

int TavoFileDialogContext::showFileDlgToSelectFile()
{
    const wchar_t *defExt = m_pExtCopy;
    if (m_pExtCopy && wcscasecmp(m_pExtCopy, L"slb") == 0)
        defExt = L"PFB";
    else if (m_flags & kTavoFileDlgNoDefaultExt)
        defExt = nullptr;
    if (m_pExtCopy && wcscasecmp(m_pExtCopy, L"dwg") == 0)
        m_flags |= kTavoFileDlgAskAgain;

    const bool open = !(m_flags & kTavoFileDlgSave);
    DWORD ofnFlags = kOfnExplorer | kOfnOverwritePrompt;
    if (!(m_flags & kTavoFileDlgReadOnly))
        ofnFlags |= kOfnHideReadOnly;
    if (open) {
        ofnFlags |= kOfnFileMustExist;
        if (m_flags & kTavoFileDlgMultiple)
            ofnFlags |= kOfnAllowMultiSelect;
    }

    const int fileSize = open ? kOpenFileBufferSize : kSaveFileBufferSize;
    // A starting name cut to the buffer would start the dialog on another file.
    if (m_defFileName.length() >= fileSize) {
        refuseDialogName(!open);
        m_dlgResult = IDCANCEL;
        freeExtCopy();
        return -1;
    }
    std::wstring fileBuffer(std::size_t(fileSize), L'\0');
    if (m_defFileName.kwszPtr())
        std::wmemcpy(&fileBuffer[0], m_defFileName.kwszPtr(), std::size_t(m_defFileName.length()));
    std::wstring titleBuffer(std::size_t(kFileTitleBufferSize), L'\0');

    PvQtFileDialog dialog(open, defExt, titleBuffer.c_str(), ofnFlags, m_filterBuf, nullptr);
    OPENFILENAMEW &record = dialog.GetOFN();
    record.lStructSize = kOfnRecordSize;
    record.hwndOwner = m_hOwner;
    record.hInstance = AfxGetResourceHandle();
    record.lpstrFilter = m_filterBuf;
    record.lpstrCustomFilter = nullptr;
    record.nFilterIndex = DWORD(getFileDlgFltIdx(&m_filterIndex));
    record.lpstrFile = &fileBuffer[0];
    record.nMaxFile = DWORD(fileSize);
    record.lpstrFileTitle = &titleBuffer[0];
    record.nMaxFileTitle = DWORD(kFileTitleBufferSize);
    record.lpstrInitialDir = m_dialogDir.kwszPtr();
    record.lpstrTitle = m_dialogCaption.kwszPtr();
    record.Flags = ofnFlags;
    record.nFileOffset = 0;
    record.nFileExtension = 0;
    record.lpstrDefExt = defExt;
    record.lCustData = LPARAM(m_flags);

    m_dlgResult = dialog.DoModal();
    if (m_dlgResult == IDOK) {
        const CStdStrW fileName = dialog.GetFileName();
        const CStdStrW pathName = dialog.GetPathName();
        std::vector<CStdStrW> chosen;
        bool fits = pathName.size() < std::size_t(fileSize)
                    && fileName.size() < std::size_t(kFileTitleBufferSize);
        if (m_pFileNames) {
            POSITION position = dialog.GetStartPosition();
            while (position) {
                chosen.push_back(dialog.GetNextPathName(position));
                fits = fits && chosen.back().size() < std::size_t(fileSize);
            }
        }
        if (!fits) {
            // The names would not fit the record's buffers; refused rather than cut.
            refuseDialogName(!open);
            m_dlgResult = IDCANCEL;
        } else {
            m_fileTitle = fileName.c_str();
            m_pathName = pathName.c_str();
            // The entry of all kinds together is no kind of its own: -1, as when none was set.
            m_filterIndex = int(record.nFilterIndex) - (m_allKindsFirst ? 2 : 1);
            if (m_filterIndex < -1)
                m_filterIndex = -1;
            if (m_pFileNames) {
                m_pFileNames->removeAll();
                ITavoAppInterface *app = GetTavoAppInterface();
                CTavoDocTemplate *docTemplate = app ? app->GetTavoDocTemplate() : nullptr;
                for (std::size_t i = 0; i < chosen.size(); ++i) {
                    m_pFileNames->append(KtString(chosen[i].c_str()));
                    // The first file is the answer; the others open after it.
                    if (i > 0 && docTemplate)
                        docTemplate->AppendDropOpenFile(chosen[i].c_str());
                }
            }
        }
    }
    freeExtCopy();
    return -1;
}

int TavoFileDialogContext::showCustomDlgToSelectFile()
{
    return showFileDlgToSelectFile();
}

int TavoFileDialogContext::showDeriveFileDlgToSelectFile()
{
    return showFileDlgToSelectFile();
}
