// The editor's registration of application names as a test loads it: it records the names it
// is asked for and registers nothing itself.

#include <string>

namespace {
std::wstring g_regAppNames;
} // namespace

extern "C" __attribute__((visibility("default"))) int ktdbRegApp(const wchar_t *appName)
{
    g_regAppNames += appName ? appName : L"(null)";
    g_regAppNames += L";";
    return -5001;
}

/// The names asked for since the last call, each followed by ";"; the record starts again.
extern "C" __attribute__((visibility("default"))) const wchar_t *pvDimTestTakeRegAppNames()
{
    static std::wstring taken;
    taken = g_regAppNames;
    g_regAppNames.clear();
    return taken.c_str();
}
