// The reader of the user's big-font list.

#include "KtReadUserDefBigfontIni.h"

CReadUserDefBigfontIni *KtReadUserDefBigfontIni::GetInstance()
{
    static KtReadUserDefBigfontIni instance;
    return &instance;
}

void KtReadUserDefBigfontIni::ReadBigfontIni(const wchar_t *, std::map<std::wstring, int> &) {}

bool KtReadUserDefBigfontIni::findFile(wchar_t *, int, const wchar_t *)
{
    return false;
}
