// The main program's unit converters as a test loads them: each answers the code the test sets
// and writes a marked text, so that a caller which ignores the answer shows the mark.

#include <cwchar>

namespace {

int g_answer = 5100;

int convert(wchar_t *text)
{
    if (text)
        (void)std::swprintf(text, 64, L"%ls", g_answer == 5100 ? L"converted" : L"");
    return g_answer;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void pvDbTestSetUnitsAnswer(int answer)
{
    g_answer = answer;
}

extern "C" __attribute__((visibility("default"))) int ktdbRToS(double, int, int, wchar_t *text)
{
    return convert(text);
}

extern "C" __attribute__((visibility("default"))) int ktdbAngToS(double, int, int, wchar_t *text)
{
    return convert(text);
}
