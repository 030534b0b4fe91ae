/*
 * Asks whether errors should be fixed, then audits the context's drawing and reports to the
 * command line, and to a log as well when AUDITCTL is not zero. In execute the resource scope
 * comes first, because the prompt texts are loaded while it is alive; the answer then decides the
 * fix flag, and the two overloads of generateLogFileName turn the drawing's file name into the
 * log's.
 */
#include "TavoAuditCmd.h"

#include "ITavoBuildInCommandContext.h"
#include "KtDbDatabase.h"
#include "KtDbFilesUtil.h"
#include "KtEdFlatFunctions.h"
#include "TavoAcquireInput.h"
#include "TavoAuditLogName.h"
#include "TavoBuildInCmdsResUtil.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"

namespace {

constexpr unsigned kFixErrorsPrompt = 200;
constexpr unsigned kFixErrorsKeywords = 201;
constexpr unsigned kFixErrorsDefault = 202;
constexpr int kAnswerYes = 0;
constexpr int kAnswerNo = 1;
constexpr int kPrintToCommandLine = 1;
constexpr int kPrintToCommandLineAndLog = 3;

} // namespace

KtString generateLogFileName(const wchar_t *drawingPath)
{
    const KtString path(drawingPath);
    if (path.isEmpty())
        return KtString();
    const int slash = path.findRev(L'/');
    const int dot = path.findRev(L'.');
    // A leading "." belongs to the name of a hidden file, not to an extension.
    const bool hasExtension = dot > slash + 1;
    // For /d/plan.dwg the slash is at 2 and the dot at 7, so the first seven characters are kept
    // and the log is /d/plan.adt. In /d/.plan the dot is at 3, not above 3, and the log is
    // /d/.plan.adt.
    KtString log = hasExtension ? path.substr(dot) : path;
    log.append(L".adt");
    return log;
}

KtString generateLogFileName(KtDbDatabase *database)
{
    const wchar_t *name = nullptr;
    if (!database || database->getFilename(name) != Tavo::eOk)
        return KtString();
    return generateLogFileName(name);
}

int TavoAuditCmd::execute(ITavoBuildInCommandContext *context)
{
    if (!context)
        return Tavo::RTFAILED;
    PvBiCmdsResourceScope texts(context);
    KtDbDatabase *database = context->database();
    if (!database)
        return Tavo::RTFAILED;

    TavoAcquireInput input;
    const unsigned flags = input.ctxFlags();
    const unsigned wanted = TavoAcquireInput::kKeywords | TavoAcquireInput::kAcceptNull;
    if ((flags & wanted) != wanted) {
        input.setCtxFlags(flags | wanted);
        // The call passes the flags as they were before the change, not the new ones.
        input.onCtxFlagChange(flags);
    }
    input.setKeywordList(ktmdKtResourceString(kFixErrorsKeywords).kwszPtr());
    KtString question;
    question.format(ktmdKtResourceString(kFixErrorsPrompt).kwszPtr(),
                    ktmdKtResourceString(kFixErrorsDefault).kwszPtr());
    input.prompt(question.kwszPtr());

    const int answer = input.getKeyWord();
    // An answer other than Yes, No or an empty one ends the command with that code before the
    // audit starts. RTNONE, the empty answer, goes on and audits without fixing.
    if (answer != kAnswerYes && answer != kAnswerNo && answer != Tavo::RTNONE)
        return answer;
    const bool fix = answer == kAnswerYes;

    resbuf auditctl = {};
    const bool logged =
            ktedGetVar(L"AUDITCTL", &auditctl) == Tavo::RTNORMAL && auditctl.resval.rint != 0;
    // An empty name (a drawing never saved) leaves the report on the command line only.
    const KtString log = logged ? generateLogFileName(database) : KtString();
    (void)ktdbAuditDatabase(database, logged ? kPrintToCommandLineAndLog : kPrintToCommandLine, fix,
                            logged ? log.kwszPtr() : nullptr);
    return Tavo::RTNORMAL;
}
