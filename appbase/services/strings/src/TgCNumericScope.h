// Not public: shared by the sources of libPvAppBase that write or read numbers.
#pragma once

#include <locale.h>

/// For its lifetime the calling thread writes and reads numbers by the "C" rules whatever locale
/// the application set; the character conversions keep the current locale. A thread that has a
/// locale of its own is left as it is.
class TgCNumericScope
{
public:
    TgCNumericScope();
    TgCNumericScope(const TgCNumericScope &) = delete;
    TgCNumericScope &operator=(const TgCNumericScope &) = delete;
    ~TgCNumericScope();

private:
    locale_t m_previous = locale_t(0);
};
