// What the typed-text fuzz drivers of the application layer start from: a new drawing made the
// working database of a host, and the fuzzer's bytes as typed characters.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/// A new drawing made the working database of a host installed for the scope.
class PvFuzzWorkingDrawing
{
public:
    PvFuzzWorkingDrawing()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        m_db = std::make_unique<KtDbDatabase>(true, true);
        m_host.setWorkingDatabase(m_db.get());
        m_saved = s_pServices;
        (void)ktdbSetHostApplicationServices(&m_host);
    }

    ~PvFuzzWorkingDrawing()
    {
        (void)ktdbSetHostApplicationServices(m_saved);
        m_host.setWorkingDatabase(nullptr);
    }

    PvFuzzWorkingDrawing(const PvFuzzWorkingDrawing &) = delete;
    PvFuzzWorkingDrawing &operator=(const PvFuzzWorkingDrawing &) = delete;

private:
    class Host : public KtDbHostApplicationServices
    {
    public:
        Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                                   FindFileHint) override
        {
            return Tavo::eFileNotFound;
        }
    };

    Host m_host;
    std::unique_ptr<KtDbDatabase> m_db;
    KtDbHostApplicationServices *m_saved = nullptr;
};

/// The bytes from first on as typed characters, the high bit making a wide character, and the
/// terminator.
inline std::vector<wchar_t> pvFuzzTypedChars(const uint8_t *data, size_t size, size_t first = 0)
{
    std::vector<wchar_t> chars;
    chars.reserve(size + 1);
    for (size_t i = first; i < size; ++i)
        chars.push_back(data[i] & 0x80 ? wchar_t(0x4E00 + data[i]) : wchar_t(data[i]));
    chars.push_back(L'\0');
    return chars;
}
