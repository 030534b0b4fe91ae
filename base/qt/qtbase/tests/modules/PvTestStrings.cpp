// A string-table module for the tests: ids 1 to 3 have texts, 4 holds the longest text a
// loaded string may keep.

#include <string>

extern "C" __attribute__((visibility("default"))) const wchar_t *loadstring(unsigned int id)
{
    static const std::wstring longest(1500, L'x');
    switch (id) {
    case 1:
        return L"abcdef";
    case 2:
        return L"";
    case 3:
        return L"Gr\u00fc\u00dfe";
    case 4:
        return longest.c_str();
    default:
        return nullptr;
    }
}

extern "C" __attribute__((visibility("default"))) int pvTestValue()
{
    return 42;
}
