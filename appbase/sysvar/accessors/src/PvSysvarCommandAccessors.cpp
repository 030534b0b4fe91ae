#include "PvSysvarCommandAccessors.h"

#include "TavoActiveDocument.h"
#include "TavoDocData.h"

#include <cstddef>
#include <cwchar>
#include <string>

namespace {

// The characters of the getter's text buffer, its terminator included.
constexpr std::size_t kCmdNamesBufferSize = 2049;

} // namespace

bool ktGetCMDNAMES(short, const PvSysvarLink *, void *value)
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data || !value)
        return false;
    std::wstring joined;
    for (int i = 0; i < data->activeCommandCount(); ++i)
        joined += data->activeCommand(i);
    if (joined.size() >= kCmdNamesBufferSize)
        joined.resize(kCmdNamesBufferSize - 1);
    auto *buffer = static_cast<wchar_t *>(value);
    std::wmemcpy(buffer, joined.c_str(), joined.size() + 1);
    return true;
}
