// The host application's service interface: everything the database library asks of the
// application that runs it.
#pragma once

#include "PvCodePage.h"
#include "PvRxHostServices.h"

#include <cstdarg>

class KtDbAbstractClipBoundaryDefinition;
class KtDbAppSystemVariables;
class KtDbAuditInfo;
class KtDbClipBoundaryArray;
class KtDbDatabase;
class KtDbDwgFiler;
class KtDbGlobals;
class KtDbLayoutManager;
class KtDbPlotSettingsValidator;
class KtDbTransactionManager;
class KtDbUndoController;
class KtGeMatrix3d;
class KtPwdCache;
class TavoInternalServices;
struct resbuf;

/// A progress meter the library drives while it reads, saves or converts; the base shows nothing.
class PVRX_EXPORT KtDbHostApplicationProgressMeter
{
public:
    KtDbHostApplicationProgressMeter() = default;
    virtual ~KtDbHostApplicationProgressMeter();
    KtDbHostApplicationProgressMeter(const KtDbHostApplicationProgressMeter &) = delete;
    KtDbHostApplicationProgressMeter &operator=(const KtDbHostApplicationProgressMeter &) = delete;

    virtual void start(const wchar_t *caption = nullptr);
    virtual void stop();
    virtual void meterProgress();
    virtual void setLimit(int max);
    /// The position shown in the status bar; -1 in the base (no status bar).
    virtual int setStatusBarProgressMeterPos(int pos);
};

/// The host hands one instance to ktdbSetHostApplicationServices; the libraries find it in
/// s_pServices and treat a missing one as a normal case. The members that make or reach
/// database objects are defined by the database library, which therefore holds this class's
/// virtual table: a host links libPvDatabase.
class PVRX_EXPORT KtDbHostApplicationServices : public PvRxHostServices
{
    KTRX_DECLARE_CLASS(KtDbHostApplicationServices)

public:
    /// The argument is not read. Creates the application's system variables with their
    /// defaults and an empty password cache; the code page is the process ANSI code page.
    explicit KtDbHostApplicationServices(int unused = 0);
    /// Frees the application's system variables and the password cache.
    ~KtDbHostApplicationServices() override;
    KtDbHostApplicationServices(const KtDbHostApplicationServices &) = delete;
    KtDbHostApplicationServices &operator=(const KtDbHostApplicationServices &) = delete;

    /// A new set of database globals that the caller deletes.
    virtual KtDbGlobals *createWorkingGlobals();
    /// Looks for the font file *fileName with findFile (a compiled shape file when bit 1 of
    /// fontType is set, else any font file). When found, *fileName gets a new copy of the path
    /// (ktutDelBuffer frees it) and the answer is true; the old text stays the caller's.
    virtual bool getSubstituteFont(wchar_t **fileName, const wchar_t *fontName, int fontType,
                                   int charset);

    KtDbDatabase *workingDatabase() const { return m_pWorkingDatabase; }

    /// Makes db the working database; with services registered, the working globals then take
    /// the ids of its model-space and paper-space blocks.
    void setWorkingDatabase(KtDbDatabase *db);

    /// Stores meter (not owned) in the working globals.
    void setWorkingProgressMeter(KtDbHostApplicationProgressMeter *meter);

    /// Null: the default globals serve (getDefaultGlobals).
    KtDbGlobals *workingGlobals() const { return m_pWorkingGlobals; }

    /// globals stays the caller's; null returns to the default globals.
    void setWorkingGlobals(KtDbGlobals *globals) { m_pWorkingGlobals = globals; }

    code_page_id systemCodePage() const { return m_systemCodePage; }

    void setSystemCodePage(code_page_id codePage) { m_systemCodePage = codePage; }

    /// The application's system variables (ATTDIA, OSMODE, …), owned by this object.
    KtDbAppSystemVariables *appSystemVariables() const { return m_pAppSysVars; }

    /// The passwords that opened protected drawings, owned by this object.
    KtPwdCache *passwordCache() const { return m_pPasswordCache; }

private:
    KtDbDatabase *m_pWorkingDatabase = nullptr;
    KtDbGlobals *m_pWorkingGlobals = nullptr;
    KtDbAppSystemVariables *m_pAppSysVars = nullptr;
    code_page_id m_systemCodePage = CPID_UNDEFINED;
    KtPwdCache *m_pPasswordCache = nullptr;
};

/// The minor version of the host application as its internal services report it; 1 when no
/// services, or services without internal services, are registered.
PVRX_EXPORT int ktdbHostAppMinorVersion();

/// Kept for plug-ins that report through it; does nothing.
PVRX_EXPORT void erabtErr(const wchar_t *format, va_list args);
