#include "TavoBuildInCmdsResUtil.h"

#include "ITavoBuildInCommandContext.h"
#include "TavoInputMessages.h"

#include <cstdarg>
#include <stdexcept>

namespace {

// A string module raises for an id its table does not hold. Out of a command fiber that would
// end the process, so an unknown id is a text that is not there.
bool loadInto(std::uint32_t id, KtString &target)
{
    try {
        return target.loadString(id);
    } catch (const std::out_of_range &) {
        return false;
    }
}

} // namespace

KtString ktmdKtResourceString(std::uint32_t id)
{
    KtString text;
    (void)loadInto(id, text);
    return text;
}

bool ktmdKtResourceString(std::uint32_t id, KtString &target)
{
    return loadInto(id, target);
}

KtString ktmdKtResourceString(std::uint32_t id, const wchar_t *fallback)
{
    KtString text;
    if (!loadInto(id, text))
        text = fallback;
    return text;
}

KtString ktmdKtResourceStringF(std::uint32_t id, ...)
{
    KtString format;
    (void)loadInto(id, format);
    KtString result;
    va_list args;
    va_start(args, id);
    tavoFormatVS(result, format.kwszPtr(), args);
    va_end(args);
    return result;
}

PvBiCmdsResourceScope::PvBiCmdsResourceScope(ITavoBuildInCommandContext *context)
    : m_context(context)
{
    if (m_context != nullptr)
        m_switched = m_context->switchResource(kPvBiCmdsResModule);
}

PvBiCmdsResourceScope::~PvBiCmdsResourceScope()
{
    // The module stays loaded for the next command.
    if (m_switched)
        (void)m_context->restoreResource(false);
}
