// The services the extended commands reach through their command context.
#include "PvBiCmdsExServices.h"

#include "ITavoBuildInCommandContext.h"
#include "TavoRtCodes.h"

#include <exception>
#include <string>

#include "IOrelIOManager.h"
#include "OrelInterfaceGetters.h"
#include "OrelString.h"

namespace {

// The printer formats into a buffer of 2,048 characters; a piece stays well inside it.
constexpr int kPrintPieceLength = 2000;

IOrelInterfaces *servicesRegistryOf(ITavoBuildInCommandContext *context)
{
    return context ? context->getIOrelInterfaces() : nullptr;
}

} // namespace

IOrelIOManager *bicmdsexIO(ITavoBuildInCommandContext *context)
{
    if (IOrelInterfaces *registry = servicesRegistryOf(context))
        return getIOManagerInterface(registry);
    return getIOManagerInterface();
}

IOrelSysvarManager *bicmdsexSysvars(ITavoBuildInCommandContext *context)
{
    if (IOrelInterfaces *registry = servicesRegistryOf(context))
        return getSysvarManagerInterface(registry);
    return getSysvarManager();
}

OrelString bicmdsexText(unsigned int id, const wchar_t *defaultText)
{
    OrelString text;
    try {
        text.loadString(id, defaultText);
    } catch (const std::exception &) {
        // The string module refuses an id it does not hold by raising; that is "no text".
        text = defaultText ? defaultText : L"";
    }
    return text;
}

int bicmdsexPrint(ITavoBuildInCommandContext *context, const OrelString &text)
{
    IOrelIOManager *io = bicmdsexIO(context);
    OrelPrintfProc print = io ? io->orelPrintf() : nullptr;
    if (!print)
        return RTFAILED;
    const std::wstring all = text.WChar_str() ? text.WChar_str() : L"";
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t length = all.size() - start;
        if (length > static_cast<std::size_t>(kPrintPieceLength)) {
            // End the piece after the last line end inside it; a line longer than a piece is
            // cut where the piece ends.
            const std::size_t lineEnd = all.rfind(L'\n', start + kPrintPieceLength - 1);
            length = (lineEnd != std::wstring::npos && lineEnd >= start)
                             ? lineEnd - start + 1
                             : static_cast<std::size_t>(kPrintPieceLength);
        }
        const std::wstring piece = all.substr(start, length);
        print(L"%ls", piece.c_str());
        start += length;
    }
    return RTNORMAL;
}
