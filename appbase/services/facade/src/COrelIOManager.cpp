// The I/O manager of the internal interface layer.

#include "COrelIOManager.h"

#include "KtEdPrompt.h"
#include "PvCrtShims.h"
#include "TavoRtCodes.h"

#include <cstdarg>

#include "OrelString.h"

namespace {

// The room of one formatted print; longer text is cut.
constexpr std::size_t kOrelPrintRoom = 2048;

int orelPrintToCommandLine(const wchar_t *format, ...)
{
    if (!format)
        return -1;
    wchar_t buffer[kOrelPrintRoom];
    va_list args;
    va_start(args, format);
    const int length = vswprintf_s(buffer, kOrelPrintRoom, format, args);
    va_end(args);
    if (length < 0)
        return -1;
    return ktedPrompt(buffer) == RTNORM ? length : -1;
}

} // namespace

IOrelIOManager::~IOrelIOManager() = default;

COrelIOManager::COrelIOManager() = default;

COrelIOManager::~COrelIOManager() = default;

void COrelIOManager::setKeywords(int flags, const wchar_t *keywords)
{
    m_keywordFlags = flags;
    m_keywords = keywords ? keywords : L"";
}

int COrelIOManager::getKeyword(const wchar_t *, OrelString &)
{
    // A keyword list serves one request.
    m_keywordFlags = 0;
    m_keywords.clear();
    return RTERROR;
}

int COrelIOManager::grRead(int, int *, resbuf *)
{
    return RTERROR;
}

void COrelIOManager::executeUIAction(OrelUIActionProc action, std::int64_t first,
                                     std::int32_t second)
{
    if (action)
        action(first, second);
}

int COrelIOManager::getLineWeight(KtDbDatabase *, KtDb::LineWeight, HWND, KtDb::LineWeight &, int)
{
    return RTCAN;
}

OrelPrintfProc COrelIOManager::orelPrintf()
{
    return &orelPrintToCommandLine;
}
