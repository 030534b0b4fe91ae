#pragma once

// Questions about the TrueType faces installed on the machine: full names, style names, bold
// and italic, and the face behind a file name.

#include "KtArray.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvFontEnumerator.h"

#include <vector>

/// The faces of the last enumeration, and queries that enumerate again when the list does not
/// answer them. One instance serves the process (get); the last query is shared by all.
class PVDATABASE_EXPORT KtTTFInfoGetter
{
public:
    KtTTFInfoGetter();

    /// Enumerates the TrueType faces of face (every face for null or empty) unless the query
    /// equals the last one and the list is not empty; the number of faces listed.
    int fillFontsInfo(const wchar_t *face, unsigned char charSet, bool bold, bool italic,
                      bool pitch, HDC dc);
    bool getFontFullNameByFontName(const KtString &face, bool bold, bool italic,
                                   KtString &fullName);
    bool isExistFontFullName(const KtString &fullName);
    /// Always false: no face-to-file mapping exists.
    bool getFontFileNameByFontFullName(const KtString &fullName, KtString &fileName);
    /// Appends the file name and extension of path to out; 0.
    int removePathFromFileName(const KtString &path, KtString &out);
    bool getFontInfoByFileName(const KtString &fileName, KtString &face, bool &bold, bool &italic);
    bool getFontInfoByFontFullName(const KtString &fullName, KtString &face, bool &bold,
                                   bool &italic);
    bool getFontInfoByFontFullName(const KtString &fullName, KtString &face, bool &bold,
                                   bool &italic, unsigned char &charSet, bool &pitch);
    /// record holds the last record examined, even when the answer is false.
    bool getFontInfo(const KtString &face, const KtString &style, tagENUMLOGFONTEXW &record);
    /// The local name of a global face name; a leading '@' (a vertical face) is kept. Clears
    /// the list.
    bool getLocalNameByGlobalName(const KtString &globalName, KtString &localName);
    bool getStyleNameByFontName(const KtString &face, bool bold, bool italic, bool unused,
                                KtString &style);
    bool getStyleListByFontName(const KtString &face, KtArray<KtString> &fullNames);
    /// Does nothing.
    void appendDefaultPath(const KtString &path);

    static KtTTFInfoGetter &get();

    /// The faces of the last enumeration.
    const std::vector<tagENUMLOGFONTEXW> &faces() const { return m_faces; }

    /// Enumerations run so far (by every instance).
    static int enumerationCount();

private:
    static int addFace(const tagENUMLOGFONTEXW *face, unsigned fontType, const wchar_t *file,
                       LPARAM param);
    /// The first record whose face name, slant and bold state match; null when none does.
    const tagENUMLOGFONTEXW *findByFace(const KtString &face, bool bold, bool italic) const;
    const tagENUMLOGFONTEXW *findByFullName(const KtString &fullName) const;

    std::vector<tagENUMLOGFONTEXW> m_faces;
};
