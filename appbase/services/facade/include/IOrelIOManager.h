// User input and command-line output of the internal interface layer.
#pragma once

#include "KtDb.h"
#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

#include <cstdint>

class KtDbDatabase;
class OrelString;
struct resbuf;

/// A printf-style function that writes to the command line; the length written or -1.
typedef int (*OrelPrintfProc)(const wchar_t *format, ...);
/// A function run as a UI action with the two values handed to executeUIAction.
typedef void (*OrelUIActionProc)(std::int64_t first, std::int32_t second);

/// Questions to the user on the current document's command line and output to it.
class PVAPPBASE_EXPORT IOrelIOManager
{
public:
    virtual ~IOrelIOManager();
    /// Sets the flags and keyword list of the next request.
    virtual void setKeywords(int flags, const wchar_t *keywords) = 0;
    /// Prompts and delivers the chosen keyword in answer (empty for Enter); the request's
    /// result code.
    virtual int getKeyword(const wchar_t *prompt, OrelString &answer) = 0;
    /// Reads the next input event; the request's result code.
    virtual int grRead(int track, int *type, resbuf *result) = 0;
    /// Runs action with the two values as a UI action.
    virtual void executeUIAction(OrelUIActionProc action, std::int64_t first,
                                 std::int32_t second) = 0;
    /// Asks nothing: RTCAN in every case, lineWeight untouched.
    virtual int getLineWeight(KtDbDatabase *database, KtDb::LineWeight current, HWND window,
                              KtDb::LineWeight &lineWeight, int flag) = 0;
    /// The function that prints formatted text on the command line.
    virtual OrelPrintfProc orelPrintf() = 0;
};
