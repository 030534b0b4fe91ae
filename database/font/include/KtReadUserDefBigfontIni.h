#pragma once

// The reader of the user's big-font list (BIGFONT.INI).

#include "PvCharMapper.h"
#include "PvDatabaseExport.h"

#include <map>
#include <string>

/// Finds BIGFONT.INI through the host application and reads it with the mapper's parser.
class PVDATABASE_EXPORT KtReadUserDefBigfontIni : public CReadUserDefBigfontIni
{
public:
    /// The single reader.
    static CReadUserDefBigfontIni *GetInstance();

    /// Adds the entries of the file at path; a file that does not open adds nothing.
    void ReadBigfontIni(const wchar_t *path, std::map<std::wstring, int> &fontMap) override;
    /// The host's findFile with no database and the default hint; false without host services.
    bool findFile(wchar_t *buffer, int bufferSize, const wchar_t *fileName) override;
};
