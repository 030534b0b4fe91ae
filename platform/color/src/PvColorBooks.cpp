// The colour books: the lookups that the database and the colour request load by name.
#include "PvColorBooks.h"

#include "PvCrtShims.h"

#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Keeps named colours in one list for the whole process and finds them by book and colour name.
// PvLoadColorBooks empties the list and refills it line by line through colorBookParseLine; the
// exported lookups scan it in file order, ignoring case. Until a load has succeeded the list is
// empty and the lookups answer false.
struct ColorBookEntry
{
    std::wstring book;
    std::wstring name;
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};

std::vector<ColorBookEntry> &colorBookEntries()
{
    static std::vector<ColorBookEntry> entries;
    return entries;
}

bool colorBookSameName(const std::wstring &a, const wchar_t *b)
{
    const std::size_t length = std::wcslen(b);
    if (a.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (pvTowUpper(a[i]) != pvTowUpper(b[i]))
            return false;
    }
    return true;
}

// A linear search, so of two lines with the same book and name the first one read wins. The
// pointer leads into the shared list and must not be kept across a load, which clears it.
const ColorBookEntry *colorBookFind(const wchar_t *book, const wchar_t *name)
{
    if (!book || !name)
        return nullptr;
    for (const ColorBookEntry &entry : colorBookEntries()) {
        if (colorBookSameName(entry.book, book) && colorBookSameName(entry.name, name))
            return &entry;
    }
    return nullptr;
}

// One component of "r,g,b": digits only, 0 to 255.
bool colorBookComponent(const std::wstring &text, unsigned char &value)
{
    // Three digits at most keep the number at 999 or less, so it cannot overflow before the range
    // test: "007" gives 7, "256" is refused, and a sign or a blank fails the digit test.
    if (text.empty() || text.size() > 3)
        return false;
    unsigned number = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        number = number * 10 + unsigned(c - L'0');
    }
    if (number > 255)
        return false;
    value = static_cast<unsigned char>(number);
    return true;
}

bool colorBookParseLine(const std::wstring &line, ColorBookEntry &entry)
{
    const std::size_t tab1 = line.find(L'\t');
    // A missing first tab makes tab2 npos too, so the next test covers both tabs.
    const std::size_t tab2 = tab1 == std::wstring::npos ? tab1 : line.find(L'\t', tab1 + 1);
    // A tab at position 0 means an empty book name, two adjacent tabs an empty colour name.
    if (tab2 == std::wstring::npos || tab1 == 0 || tab2 == tab1 + 1)
        return false;
    entry.book = line.substr(0, tab1);
    entry.name = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::wstring rgb = line.substr(tab2 + 1);
    const std::size_t comma1 = rgb.find(L',');
    const std::size_t comma2 = comma1 == std::wstring::npos ? comma1 : rgb.find(L',', comma1 + 1);
    if (comma2 == std::wstring::npos)
        return false;
    // In "10,20,30" the commas are at 2 and 5, which gives 10, 20 and 30. A third comma or a
    // trailing blank stays in the blue part and fails there.
    return colorBookComponent(rgb.substr(0, comma1), entry.red)
           && colorBookComponent(rgb.substr(comma1 + 1, comma2 - comma1 - 1), entry.green)
           && colorBookComponent(rgb.substr(comma2 + 1), entry.blue);
}

} // namespace

bool IsColorBookNameInBookList(const wchar_t *bookName)
{
    if (!bookName)
        return false;
    for (const ColorBookEntry &entry : colorBookEntries()) {
        if (colorBookSameName(entry.book, bookName))
            return true;
    }
    return false;
}

bool IsColorNameInColorBook(const wchar_t *bookName, const wchar_t *colorName)
{
    return colorBookFind(bookName, colorName) != nullptr;
}

bool GetColorFromColorBookName(const wchar_t *bookName, const wchar_t *colorName, KtCmColor &colour,
                               bool *)
{
    const ColorBookEntry *entry = colorBookFind(bookName, colorName);
    if (!entry)
        return false;
    // Filled aside, so colour is untouched if setRGB refuses the values.
    KtCmColor found;
    if (found.setRGB(entry->red, entry->green, entry->blue) != Tavo::eOk)
        return false;
    (void)found.setNames(entry->name.c_str(), entry->book.c_str());
    colour = found;
    return true;
}

int PvLoadColorBooks(const wchar_t *path)
{
    std::vector<ColorBookEntry> &entries = colorBookEntries();
    entries.clear();
    if (!path)
        return 0;
    std::ifstream file(pvWideToUtf8(path), std::ios::binary);
    if (!file)
        return -1;
    std::string bytes;
    while (std::getline(file, bytes)) {
        if (!bytes.empty() && bytes.back() == '\r')
            bytes.pop_back();
        // The '#' counts only as the first byte; after a blank it is part of a book name.
        if (bytes.empty() || bytes[0] == '#')
            continue;
        // A new entry for each line, as a malformed line can leave it partly filled.
        ColorBookEntry entry;
        if (colorBookParseLine(pvUtf8ToWide(bytes.c_str()), entry))
            entries.push_back(entry);
    }
    return int(entries.size());
}
