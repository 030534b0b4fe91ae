// The editor's system variable reader as a test loads it: it answers CVPORT with the value the
// test sets and refuses every other name.

#include "TavoResBuf.h"

#include <cwchar>

namespace {
short g_cvport = 2;
} // namespace

extern "C" __attribute__((visibility("default"))) void pvDimTestSetCvport(int value)
{
    g_cvport = static_cast<short>(value);
}

extern "C" __attribute__((visibility("default"))) int ktedGetVar(const wchar_t *name, resbuf *value)
{
    if (name == nullptr || value == nullptr || std::wcscmp(name, L"CVPORT") != 0)
        return RS_ERROR;
    value->restype = 5003;
    value->resval.rint = g_cvport;
    return RS_NORMAL;
}
