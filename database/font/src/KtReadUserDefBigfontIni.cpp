// The reader of the user's big-font list.

#include "KtReadUserDefBigfontIni.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"

CReadUserDefBigfontIni *KtReadUserDefBigfontIni::GetInstance()
{
    static KtReadUserDefBigfontIni instance;
    return &instance;
}

void KtReadUserDefBigfontIni::ReadBigfontIni(const wchar_t *path,
                                             std::map<std::wstring, int> &fontMap)
{
    // One parser serves both layers; it opens the path as UTF-8, whatever the locale says.
    (void)PvCharMapper::readBigfontIniFile(path, fontMap);
}

bool KtReadUserDefBigfontIni::findFile(wchar_t *buffer, int bufferSize, const wchar_t *fileName)
{
    if (s_pServices == nullptr || buffer == nullptr || bufferSize <= 0 || fileName == nullptr)
        return false;
    return s_pServices->findFile(buffer, bufferSize, fileName, nullptr,
                                 KtDbHostApplicationServices::kDefault)
           == Tavo::eOk;
}
