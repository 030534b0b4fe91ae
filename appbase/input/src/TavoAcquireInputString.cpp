// The requester's string, name and number requests.

#include "TavoAcquireInput.h"
#include "TavoPromptStatus.h"

int TavoAcquireInput::getString(wchar_t *, int)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getString(bool, wchar_t *)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::_getString(wchar_t *, int, ITavoCoreUIOContext *)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::_getString(wchar_t *, int)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getSymbol(wchar_t *, int)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getSymbolCustomCase(wchar_t *, int, bool)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getKtDbBlockTableRecordId(KtDbObjectId &, wchar_t *, int, unsigned)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getKtDbDimStyleTableRecordId(KtDbObjectId &, wchar_t *, int, unsigned)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getKtDbLinetypeTableRecordId(KtDbObjectId &, wchar_t *, int, unsigned)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getKtDbRegAppTableRecordId(KtDbObjectId &, wchar_t *, int, unsigned)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getKtDbTextStyleTableRecordId(KtDbObjectId &, wchar_t *, int, unsigned)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getKtDbUCSTableRecordId(KtDbObjectId &, wchar_t *, int, unsigned)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getKtDbViewTableRecordId(KtDbObjectId &, wchar_t *, int, unsigned)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getKtDbViewportTableRecordId(KtDbObjectId &, wchar_t *, int, unsigned)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getKtDbLayerTableRecordId(KtDbObjectId &, wchar_t *, int, unsigned)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getReal(double &)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::_getReal(double &, ITavoCoreUIOContext *)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getInt32(int &)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::_getInt32(int &, ITavoCoreUIOContext *)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getInt16(short &)
{
    return Tavo::RTFAILED;
}
