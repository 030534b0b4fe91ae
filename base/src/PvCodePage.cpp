// Drawing code-page ids and their translation to Windows code-page numbers.
#include "PvCodePage.h"

#include "PvCrtShims.h"

const int PvCodePageMapper::arrAnsiTavoCpMapper[CPID_COUNT] = {
        0,     20127, 28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, // 0-9
        28599, 437,   850,   852,   855,   857,   860,   861,   863,   864,   // 10-19
        865,   869,   932,   10000, 10002, 949,   1361,  866,   1250,  1251,  // 20-29
        1252,  20936, 1253,  1254,  1255,  1256,  1257,  874,   932,   936,   // 30-39
        949,   950,   1361,  0,     1258,  65001,                             // 40-45
};

int PvCodePageMapper::tavoCpToAnsiCp(code_page_id id)
{
    // 3 is what callers have always received for "no specific code page"; ascii is folded into
    // it because 20127 is not a code page the text code handles.
    if (id <= CPID_ASCII || id >= CPID_COUNT)
        return 3;
    const int ansiCp = arrAnsiTavoCpMapper[id];
    return ansiCp == 0 ? 3 : ansiCp;
}

code_page_id PvCodePageMapper::ansiCpToTavoCp(int ansiCp)
{
    // From the top so that the ANSI ids win over the older DOS and Macintosh aliases.
    for (int id = CPID_COUNT - 1; id >= 1; --id) {
        if (arrAnsiTavoCpMapper[id] == ansiCp)
            return static_cast<code_page_id>(id);
    }
    return CPID_UNDEFINED;
}

int PvCodePageMapper::currentSystemAnsiCp()
{
    return static_cast<int>(GetACP());
}
