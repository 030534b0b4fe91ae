// The I/O manager of the internal interface layer.
#pragma once

#include "IOrelIOManager.h"
#include "OrelString.h"

/// Asks through the flat input functions or the active document's requester, prints through
/// ktutPrintf, and keeps the keyword the last request ended with and one paged print session.
class PVAPPBASE_EXPORT COrelIOManager : public IOrelIOManager
{
public:
    /// Lines printed into one page of a paged print session.
    static constexpr int kPaginalPageLines = 500;

    COrelIOManager();
    ~COrelIOManager() override;
    COrelIOManager(const COrelIOManager &) = delete;
    COrelIOManager &operator=(const COrelIOManager &) = delete;

    /// The initget controls of the flat input functions that the command framework's controls
    /// give: 0x2, 0x4, 0x8 and 0x80 stay, 0x100 becomes 0x1, and 0x10 is set when 0x40 is clear.
    static int convertUdEdJigToInitFlag(int controls);

    int initGet(int controls, const wchar_t *keywords) override;
    int getDistance(const KtGePoint3d *base, const wchar_t *prompt, double &value) override;
    int getOrientation(const KtGePoint3d *base, const wchar_t *prompt, double &value) override;
    int getAngle(const KtGePoint3d *base, const wchar_t *prompt, double &value,
                 bool baseOptional) override;
    /// Asks the active document's requester; its request settings are reset afterwards.
    int getAngleNoFix(const KtGePoint3d *base, const wchar_t *prompt, double &value,
                      bool baseOptional) override;
    int getPoint(const KtGePoint3d *base, const wchar_t *prompt, KtGePoint3d &point,
                 bool flag) override;
    int getReal(const wchar_t *prompt, double &value) override;
    int getInt(const wchar_t *prompt, int &value) override;
    int getString(int blanksAllowed, const wchar_t *prompt, OrelString &text) override;
    int getCorner(const KtGePoint3d *base, const wchar_t *prompt, KtGePoint3d &point,
                  bool flag) override;
    int askForPoint(const KtGePoint3d *base, const wchar_t *prompt, KtGePoint3d &point, int &source,
                    bool flag) override;
    int initialAskForPoint(const wchar_t *prompt, KtGePoint3d &point,
                           ITavoBuildInCommandContext &context) override;
    int jigAskForPoint(const wchar_t *prompt, KtGePoint3d &point, int &source, OrelString &text,
                       ITavoBuildInCommandContext *session) override;
    /// RTERROR for a null buffer or a size below 1.
    int getString(int blanksAllowed, const wchar_t *prompt, wchar_t *buffer, int size, bool flag,
                  ITavoBuildInCommandContext *session) override;
    int getDistanceKWord(int controls, const wchar_t *keywords, const KtGePoint3d *base,
                         const wchar_t *prompt, double &value, OrelString &keyword) override;
    /// RTERROR for a null type.
    int grRead(int track, int *type, resbuf *result) override;

    int setKeywords(int controls, const wchar_t *keywords) override;
    OrelString getKeywords() override;
    OrelString getLastKeywords() override;
    OrelString getKeyword() override;
    int getKeyword(OrelString &keyword) override;
    int getKeyword(const wchar_t *prompt, OrelString &answer) override;
    int findKeyword(const wchar_t *input, OrelString &keyword) override;
    int findKeywordAfterInput(const wchar_t *input, OrelString &keyword) override;
    int getKeywordIndex(const wchar_t *list, const wchar_t *input) override;
    int getKeywordIndexEx(const wchar_t *list, const wchar_t *input, OrelString &keyword) override;
    void setSnappingByKeywordsMode(bool on) override;

    void setUserInputControls(int controls) override;
    int getUserInputControls() override;
    bool validateUserInputControlBits(int controls) override;

    void errorPrompt(unsigned int id, short mode, const wchar_t *first = nullptr,
                     const wchar_t *second = nullptr, const wchar_t *third = nullptr) override;
    /// ktutPrintf.
    OrelPrintfProc orelPrintf() override;
    int orelDisplayAlert(const wchar_t *title, const wchar_t *text, unsigned int flags) override;
    int orelPrintPrompt(const wchar_t *text) override;
    int orelPrintFunc(va_list args, const wchar_t *format) override;
    int setLastPrompt(const wchar_t *text) override;
    int printOnStatus(int field, const wchar_t *text) override;
    int startPaginalPrintSession(ITavoBuildInCommandContext *owner) override;
    int getPaginalPrintSessionStatus() override;
    int orelPaginalPrint(const wchar_t *text) override;
    int endPaginalPrintSession(ITavoBuildInCommandContext *owner) override;

    int setInputEventMask(int mask) override;
    std::intptr_t sendMessage(UINT message, std::uintptr_t wParam, LPARAM lParam) override;
    int setCursorTypeForced(int type) override;
    int setCursorTypeDelayed(int type) override;
    void setOsnapCursorDelayed(bool on) override;
    void setOsnapCursorForced(bool on) override;
    int callUserCallBackFunc(void *function, void *data) override;
    int executeUIDialog(OrelUIDialogProc function, void *parameters) override;
    /// Runs function at once: everything here runs on the UI thread.
    int executeUIAction(OrelUIActionProc function, std::int64_t first,
                        std::int32_t second) override;
    int executeUIAction(OrelUIDataActionProc function, void *data, std::int32_t value) override;
    int executeUIAction(OrelUITextActionProc function, const wchar_t *text,
                        std::int32_t value) override;
    int postUIAction(OrelUIDialogProc function, void *parameters) override;
    int executeInUIContext(OrelUIDialogProc function, void *parameters) override;
    int postToUIContext(OrelUIDialogProc function, void *parameters) override;
    int executeCommand(const wchar_t *name, bool flag, ITavoBuildInCommandContext *context,
                       bool flag2) override;
    bool invokeOrelHelp(const wchar_t *topic, int command, void *data) override;
    void cancelAllPending() override;
    bool terminateAll() override;
    int runCommandAsync(const wchar_t *command, int mode, int priority,
                        ITavoBuildInCommandContext *context) override;
    void executeInCommandContextAsync(OrelUIDialogProc function, void *parameters) override;
    void autoLoad(const wchar_t *name) override;
    int ssGet(const wchar_t *mode, const resbuf *filter, std::int64_t *name) override;
    int runScript(const wchar_t *path) override;
    int runCommandQueue() override;
    int runScriptBuffer(const wchar_t *text) override;
    bool isPointRequested() override;
    bool isInXYZMode() override;
    void setRecursiveCommandMode(bool on) override;
    void setCoordsDisplayMode(int mode, const KtGePoint3d *base) override;
    int getCoordsDisplayMode(KtGePoint3d *base) override;

    int getFileDialog(const wchar_t *title, const wchar_t *defaultName, const wchar_t *extensions,
                      int flags, resbuf *result, void *reserved, void *reserved2, int filterIndex,
                      bool flag) override;
    int getFileDialog(const wchar_t *title, const wchar_t *defaultName, const wchar_t *extensions,
                      int flags, resbuf *result, void *reserved, void *reserved2, int filterIndex,
                      bool flag, const wchar_t *dialogName, int &chosenFilter) override;
    void setKeywordAfterSelectSetRequest(const wchar_t *keyword) override;
    int findFile(const wchar_t *name, OrelString &path) override;
    int readFile(OrelString &name, KtDbDatabase *&database) override;
    bool isAllowShowFileDialog(int flags) override;
    bool convertFileXrefs(KtDbDatabase *database) override;
    int getColor(const wchar_t *prompt, KtCmColor &color) override;
    int getColor(int flags, const KtCmColor &initial, HWND window, KtCmColor &color) override;
    int getColorAsRGB(int flags, std::uint32_t initial, HWND window, std::uint32_t &rgb) override;
    int getLinetype(KtDbDatabase *database, const KtDbObjectId &current, HWND window,
                    KtDbObjectId &linetype, int flags) override;
    int getLineWeight(KtDbDatabase *database, KtDb::LineWeight current, HWND window,
                      KtDb::LineWeight &lineWeight, int flag) override;
    int getPrintStyle(KtDbDatabase *database, const wchar_t *current, HWND window,
                      OrelString &style, int flags) override;

    /// The keyword or text the last request ended with, without handing it out.
    const OrelString &keywordAfterInput() const { return m_keywordAfterInput; }

private:
    // Keeps the text of the last input as the keyword after input when status is -5005.
    void keepKeywordAfterInput(int status);
    /// Asks for a point through a flat point function (from base, null: none); point takes
    /// the answer on RTNORM.
    int askFlatPoint(int (*ask)(const double *, const wchar_t *, double *), const KtGePoint3d *base,
                     const wchar_t *prompt, KtGePoint3d &point);
    // The file dialog of both getFileDialog forms.
    int fileDialog(const wchar_t *title, const wchar_t *defaultName, const wchar_t *extensions,
                   int flags, resbuf *result, int *formatIndex, const wchar_t *dialogName);

    ITavoBuildInCommandContext *m_pPaginalOwner = nullptr; // null: no session open
    OrelString m_paginalText;
    int m_paginalLines = 0;
    int m_paginalStatus;
    OrelString m_keywordAfterInput;
};
