/*
 * Delivers the active document's active command names as one text, joined in index order without a
 * separator; fails without a document or output buffer.
 */
#include "PvSysvarCommandAccessors.h"

#include "PvSysvarTextOut.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"

#include <string>

bool ktGetCMDNAMES(short, const PvSysvarLink *, void *value)
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data || !value)
        return false;
    std::wstring joined;
    for (int i = 0; i < data->activeCommandCount(); ++i)
        joined += data->activeCommand(i);
    return pvSysvarTextOut(joined.c_str(), value);
}
