// The last-used folders.

#include "COrelPaths.h"

#include "PvKernel32.h"

#include <string>

namespace {

// GetOrelPaths creates this shared object on its first call, and the destructor clears the pointer
// when that object is deleted.
COrelPaths *s_orelPaths = nullptr;

bool orelPathIsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

/// The user's documents folder with a trailing "/", empty when the system names none.
OrelString orelPathDocumentsFolder()
{
    wchar_t folder[MAX_PATH] = L"";
    if (!SHGetSpecialFolderPath(nullptr, folder, 5, FALSE) || !folder[0])
        return OrelString();
    std::wstring text(folder);
    // The text has at least one character here, since an empty folder returned above, so back() is
    // valid.
    if (!orelPathIsSeparator(text.back()))
        text += L'/';
    return OrelString(text.c_str());
}

} // namespace

COrelPaths *COrelPaths::GetOrelPaths()
{
    if (!s_orelPaths)
        s_orelPaths = new COrelPaths;
    return s_orelPaths;
}

COrelPaths::COrelPaths()
{
    // The array needs its full length before the next line may assign an element.
    m_paths.setLogicalLength(kPathTypeCount);
    m_paths[kWorkPath] = orelPathDocumentsFolder();
}

COrelPaths::~COrelPaths()
{
    // Only the shared object resets the pointer, after which GetOrelPaths makes a new one.
    // Deleting another instance leaves it alone.
    if (s_orelPaths == this)
        s_orelPaths = nullptr;
}

// Keeps only the folder part of the path, up to and including its last separator: "C:/a/b.txt" is
// stored as "C:/a/". A null path or a kind out of range changes nothing.
void COrelPaths::setLastUsedPath(const wchar_t *path, LastUsedPathType kind)
{
    if (!path || kind < 0 || kind >= kPathTypeCount)
        return;
    std::wstring text(path);
    for (wchar_t &c : text) {
        if (c == L'|')
            c = L' ';
    }
    // "/" stays: the file system splits on both separators.
    const std::size_t last = text.find_last_of(L"/\\");
    // A name without a separator, or with its only one at the very start as in "/b.txt", leaves
    // the stored folder unchanged.
    if (last == std::wstring::npos || last == 0)
        return;
    m_paths[kind] = text.substr(0, last + 1).c_str();
}

OrelString COrelPaths::getLastUsedPath(LastUsedPathType kind) const
{
    if (kind < 0 || kind >= kPathTypeCount)
        return OrelString();
    OrelString text = m_paths[kind];
    // A kind with no folder yet falls back to the default one. If that is empty too, the answer is
    // empty and gets no separator.
    if (text.isEmpty())
        text = m_paths[kDefaultPath];
    if (text.isEmpty())
        return text;
    const wchar_t *wide = text.WChar_str();
    if (!orelPathIsSeparator(wide[text.getLength() - 1]))
        text = (std::wstring(wide) + L'\\').c_str();
    return text;
}

void COrelPaths::readFromXMLFile(const wchar_t *) {}

void COrelPaths::saveToXMLFile(const wchar_t *) {}

bool COrelPaths::readFromRegistry()
{
    return false;
}

void COrelPaths::saveToRegistry() {}

void COrelPaths::readDefault() {}

// Works in place and keeps the length, as each character is exchanged for one other: "a/b|c"
// becomes "a\b c".
void ChangeSlashToBackslashAndRemovePipe(OrelString &text)
{
    std::wstring changed(text.WChar_str());
    for (wchar_t &c : changed) {
        if (c == L'/')
            c = L'\\';
        else if (c == L'|')
            c = L' ';
    }
    text = changed.c_str();
}
