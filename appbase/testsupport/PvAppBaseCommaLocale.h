// Test support: a locale whose decimal separator is a comma, made current for a scope.
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

/// Makes a decimal-comma locale current until restore() or the end of the scope. Machines
/// without one installed build it under $TMPDIR from the locale sources, when they have them;
/// found() says whether any could be made current (a test skips when not).
class PvCommaLocaleScope
{
public:
    /// folder names the scratch folder under $TMPDIR, one per test program.
    explicit PvCommaLocaleScope(const char *folder) : m_saved(std::setlocale(LC_ALL, nullptr))
    {
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            m_found = m_found || std::setlocale(LC_ALL, name) != nullptr;
        const char *tmp = std::getenv("TMPDIR");
        if (m_found || tmp == nullptr)
            return;
        const std::string path = std::string(tmp) + "/" + folder;
        const std::string command = "mkdir -p '" + path + "' && localedef -i de_DE -f UTF-8 '"
                                    + path + "/de' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            setenv("LOCPATH", path.c_str(), 1);
            m_found = std::setlocale(LC_ALL, "de") != nullptr;
        }
    }

    PvCommaLocaleScope(const PvCommaLocaleScope &) = delete;
    PvCommaLocaleScope &operator=(const PvCommaLocaleScope &) = delete;

    ~PvCommaLocaleScope() { restore(); }

    bool found() const { return m_found; }

    /// Puts the locale of before back; later calls do nothing.
    void restore()
    {
        if (m_restored)
            return;
        m_restored = true;
        unsetenv("LOCPATH");
        std::setlocale(LC_ALL, m_saved.c_str());
    }

private:
#if defined(__SANITIZE_ADDRESS__)
    // The C library loses the search path of a locale built while LOCPATH is set.
    __lsan::ScopedDisabler m_keepsPath;
#endif
    std::string m_saved;
    bool m_found = false;
    bool m_restored = false;
};
