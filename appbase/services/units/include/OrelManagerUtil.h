// Small services of the internal interface layer: colour names, resource texts with a default,
// the process environment, the plug-in search path, string helpers and a recursive file lister.
#pragma once

#include "PvAppBaseExport.h"

#include <vector>

#include "OrelString.h"

class KtString;
class TgString;
class UdPathStringName;

/// The colour index of a colour name typed by the user ("red", "r", "BYLAYER", ...), compared
/// without regard to case with the fixed names and then with their resource texts; -1 for a
/// null text or a name that is none of them.
PVAPPBASE_EXPORT int standardColorIndex(const wchar_t *text);
/// The colour index of a typed colour: 7 for a null or empty text, the index of a colour name,
/// else the leading integer (0 without one) taken as an unsigned 16-bit number when it is at
/// most 256, and 7 otherwise.
PVAPPBASE_EXPORT int UdColor2Number(const wchar_t *text);
/// The text of id in the resource module, or defaultText when the module lacks it.
PVAPPBASE_EXPORT OrelString orelManagerResourceString(unsigned int id, const wchar_t *defaultText);

/// Reads the environment variable name; "ACAD", "OREL" and "MORVA" (any case) stand for the
/// registry variable MORVASEARCHPATH. Without a buffer the answer is the value's length plus 1.
/// With one, at most size - 1 characters are copied and terminated, and the answer is the number
/// copied; a buffer of size 0 or less is left alone and gets nothing. RTERROR, the buffer left
/// empty, for a null or empty name or a variable that is not set.
PVAPPBASE_EXPORT int OrelGetEnvironment(const wchar_t *name, wchar_t *buffer, int size);
/// Sets the process environment variable name to value (null: empty). RTNORM, or RTERROR for a
/// null or empty name, a name holding "=", or a failed write.
PVAPPBASE_EXPORT int OrelSetEnvironment(const wchar_t *name, const wchar_t *value);
/// There is no registry on this platform: always RTERROR, nothing read or written.
PVAPPBASE_EXPORT int OrelGetRegistryValue(const wchar_t *key, wchar_t *value);
PVAPPBASE_EXPORT int OrelSetRegistryValue(const wchar_t *key, const wchar_t *value);

/// Appends folder to the Windows-style "PATH" variable, joined by ";". The Windows-style
/// environment keeps nothing on this platform, so the call has no lasting effect.
PVAPPBASE_EXPORT void SetPathForVRXApps(const wchar_t *folder);
/// Removes every occurrence of folder from the Windows-style "PATH"; no lasting effect here.
PVAPPBASE_EXPORT void DelPathForVRXApps(const wchar_t *folder);

/// The characters of text from start to its end; empty for a start at or past the end, the
/// whole text for a negative start.
PVAPPBASE_EXPORT KtString ktStringExMid(const KtString &text, int start);
/// Upper-cases text by the current locale's character rules.
PVAPPBASE_EXPORT void ktStringExMakeUpper(KtString &text);
/// The index of the first pattern at or after start (a negative start counts as 0); -1 for a
/// null pattern, an empty text or no occurrence; the text's length for an empty pattern.
PVAPPBASE_EXPORT int ktStringExFind(const KtString &text, const wchar_t *pattern, int start);
/// Appends to pieces the parts of text between the occurrences of separator (empty ones only
/// with keepEmpty) and answers how many it appended; 0 for an empty separator or text, 1 with
/// the whole text when the separator does not occur.
PVAPPBASE_EXPORT int ktStringExSplitString(const wchar_t *text, const OrelString &separator,
                                           std::vector<TgString> &pieces, bool keepEmpty);

/// Lists the files below folder, its subfolders included, whose names match one of patterns
/// ("*" and "?", case ignored): a list of texts, each ended by a terminator, the list ended by
/// an empty text. Each file is appended as the folder, a backslash (when the folder does not
/// end with a separator) and the name. Answers the number appended; 0 without patterns or when
/// the folder cannot be read.
PVAPPBASE_EXPORT int orelSearchAnyFiles(const wchar_t *folder, const wchar_t *patterns,
                                        std::vector<TgString> &files);
/// Does nothing: the system has no font folder of its own to report.
PVAPPBASE_EXPORT void orelGetWinFontDir(UdPathStringName &path);
