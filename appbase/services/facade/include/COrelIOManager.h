// The I/O manager of the internal interface layer.
#pragma once

#include <string>

#include "IOrelIOManager.h"

/// Keeps the keyword list of the next request. Until the command line's input requests exist
/// the questions answer RTERROR and deliver nothing; output goes to the command line.
class PVAPPBASE_EXPORT COrelIOManager : public IOrelIOManager
{
public:
    COrelIOManager();
    ~COrelIOManager() override;
    COrelIOManager(const COrelIOManager &) = delete;
    COrelIOManager &operator=(const COrelIOManager &) = delete;

    void setKeywords(int flags, const wchar_t *keywords) override;
    /// RTERROR, answer untouched; the keyword list is used up.
    int getKeyword(const wchar_t *prompt, OrelString &answer) override;
    /// RTERROR, result untouched.
    int grRead(int track, int *type, resbuf *result) override;
    /// Runs action at once: everything here runs on the UI thread. Nothing for a null action.
    void executeUIAction(OrelUIActionProc action, std::int64_t first, std::int32_t second) override;
    int getLineWeight(KtDbDatabase *database, KtDb::LineWeight current, HWND window,
                      KtDb::LineWeight &lineWeight, int flag) override;
    /// Formats through vswprintf_s into 2048 characters (longer text is cut) and prints it
    /// with ktedPrompt; RTERROR's -1 when there is no active document.
    OrelPrintfProc orelPrintf() override;

    /// The flags and keywords set for the next request.
    int keywordFlags() const { return m_keywordFlags; }

    const std::wstring &keywords() const { return m_keywords; }

private:
    int m_keywordFlags = 0;
    std::wstring m_keywords;
};
