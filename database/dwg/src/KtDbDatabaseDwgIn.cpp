// The database's entry for reading a DWG file: the file is opened through its loader, the
// loader reads the header part and the database repairs what it got. Every way out answers the
// real status, releases a file that was not read and clears the loading flag.
#include "KtDbDatabase.h"
#include "KtDbDictionaryVarImp.h"
#include "KtDbFilerController.h"
#include "KtDbGlobals.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDwgFileHandle.h"
#include "KtRxModuleGlobal.h"
#include "PvDbCaughtStatus.h"
#include "PvDwgR12Loader.h"
#include "PvException.h"

namespace {

// Takes back the header variables that a file of version keeps beside its header. A damaged
// entry of the round trip costs that reader's remaining entries, not the drawing: a thrown
// status is not passed on, and the readers' results are not looked at.
void dwgInResolveHeaderRoundTrip(KtDbDatabase *db, KtDbHeaderVar *header, int version,
                                 bool partialLoading)
{
    auto run = [](auto reader) {
        try {
            (void)reader();
        } catch (const PvException &) {
        }
    };
    if (version < 27 && partialLoading)
        run([db] { return ResolveHeaderForR21(db); });
    if (version > 23) {
        run([header] {
            return KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionaryForR18(header);
        });
        return;
    }
    if (version <= 21)
        run([header] {
            return KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionaryForR14(header);
        });
    run([header] { return KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionaryForR15(header); });
}

} // namespace

Tavo::ErrorStatus KtDbImpDatabase::readDwgFile(const wchar_t *path, int shareMode,
                                               bool allowCodePageConversion,
                                               const wchar_t *password)
{
    KtDwgFileHandle *handle = createDwgFileHandle();
    if (handle == nullptr)
        return Tavo::eOutOfMemory;
    // A file that is missing, too new or damaged is told by the opening status.
    Tavo::ErrorStatus es =
            handle->prepareDwgReading(path, shareMode, allowCodePageConversion, password);
    if (es == Tavo::eOk) {
        if (const KtDbFilerController *controller = handle->controller())
            setOriginalFileVersion(controller->dwgVersion(), controller->maintenanceRelease());
        es = readDwgFile(handle, nullptr, true, allowCodePageConversion, password);
    }
    if (es != Tavo::eOk || m_pInputFile != handle) {
        // Not read, or read completely: the file is not needed any more.
        (void)KtDwgFileHandle::close(handle);
        return es;
    }
    m_ownsInputFile = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabase::readDwgFile(KtDwgFileHandle *handle, KtDbAuditInfo *auditInfo,
                                               bool auditAfterRead, bool allowCodePageConversion,
                                               const wchar_t *password)
{
    if (handle == nullptr || !handle->isReadyToRead())
        return Tavo::eFilerError;

    struct LoadingFlag
    {
        bool &flag;

        ~LoadingFlag() { flag = false; }
    } loading{m_loading};

    m_loading = true;

    KtDbFilerController *controller = handle->controller();
    if (controller == nullptr)
        return Tavo::eFilerError;
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        setFileName(controller->fileName().kwszPtr());
        (void)m_headerVar._setInsunits(KtDb::kUnitsUndefined);
        const code_page_id hostCodePage =
                s_pServices ? s_pServices->systemCodePage() : _getDefaultSystemCodePage();
        m_drawingCodePage = hostCodePage;
        m_loadCodePage = hostCodePage;
        controller->setAuditInfo(auditInfo);
        controller->setPassword(password);
        controller->setConvertCodePage(allowCodePageConversion);

        // The meter of the host's working globals (the default globals when it has none; none
        // without host services) runs while the file's sections are read: the loader stops it
        // in endDbLoading, also when the read fails. The globals keep it.
        KtDbGlobals *globals = nullptr;
        if (s_pServices)
            globals = s_pServices->workingGlobals() ? s_pServices->workingGlobals()
                                                    : getDefaultGlobals();

        struct MeterGuard
        {
            KtDbFilerController *controller;
            KtDbHostApplicationProgressMeter *meter;
            bool ended;

            ~MeterGuard()
            {
                // Reached also while a thrown status leaves the read: nothing may escape.
                if (!ended) {
                    try {
                        (void)controller->endDbLoading();
                    } catch (...) {
                    }
                }
            }
        } meterGuard{controller, globals ? globals->progressMeter() : nullptr, false};

        struct PostponedLists
        {
            bool &flag;

            ~PostponedLists() { flag = false; }
        } postponedLists{m_blockContainersPostponed};

        m_blockContainersPostponed = true;
        es = controller->startDbLoading(m_pOwner, meterGuard.meter);
        if (es != Tavo::eOk) {
            setFileName(nullptr);
            return es;
        }
        m_loadCodePage = m_drawingCodePage;
        m_pInputFile = handle;
        m_ownsInputFile = false;
        m_inputKind = 0;
        m_inputFileVersion = controller->dwgVersion();
        m_inputMaintenanceVersion = controller->maintenanceRelease();
        // The maintenance release is known only once the file header was read.
        setOriginalFileVersion(controller->dwgVersion(), controller->maintenanceRelease());

        const bool preR13 = PvDwgR12Loader::cast(controller) != nullptr;
        if (preR13) {
            meterGuard.ended = true;
            es = controller->endDbLoading();
            if (es != Tavo::eOk) {
                m_pInputFile = nullptr;
                return es;
            }
        }
        // The block records of R13 to R2000 files complete their entity lists before anything
        // walks a block's entities (the repairs below place layouts by what the spaces hold).
        postponedBlockContainerTrans();
        // A drawing the file leaves without a table, a space or the framing of a block is made
        // whole; one that cannot be is not handed out.
        if (completeLoadedDatabase() != Tavo::eOk) {
            m_pInputFile = nullptr;
            return Tavo::eDwgNeedsRecovery;
        }
        if (preR13) {
            m_pInputFile = nullptr;
            (void)composeloadAllObjectForR12(KtDb::kDwgCurrent);
            PvDwgR12Loader::completePaperSpace(m_pOwner);
        }
        dwgInResolveHeaderRoundTrip(m_pOwner, &m_headerVar, m_inputFileVersion,
                                    controller->supportsPartialLoading());
        if (auditInfo != nullptr) {
            (void)closeInput(false);
            if (auditAfterRead)
                (void)auditDatabase(auditInfo);
        }
    } catch (const PvErrorStatus &error) {
        // A damaged file stops the loader with a thrown status; the file is not kept.
        if (m_pInputFile == handle)
            m_pInputFile = nullptr;
        es = pvDbCaughtStatus(error, Tavo::eFilerError);
    } catch (const PvException &) {
        // A read past the end of a buffer or of the file.
        if (m_pInputFile == handle)
            m_pInputFile = nullptr;
        es = Tavo::eDwgNeedsRecovery;
    }
    return es;
}

Tavo::ErrorStatus KtDbDatabase::readDwgFile(const wchar_t *path, int shareMode,
                                            bool allowCodePageConversion, const wchar_t *password)
{
    return m_pImpl->readDwgFile(path, shareMode, allowCodePageConversion, password);
}

Tavo::ErrorStatus KtDbDatabase::readDwgFile(const wchar_t *, OpenMode, bool, const wchar_t *)
{
    // Reading goes through the form with a share mode; this one reads nothing.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDatabase::readDwgFile(KtDwgFileHandle *handle, bool allowCodePageConversion,
                                            const wchar_t *password)
{
    return m_pImpl->readDwgFile(handle, nullptr, true, allowCodePageConversion, password);
}

Tavo::ErrorStatus KtDbDatabase::readDwgFile(KtDwgFileHandle *handle, KtDbAuditInfo *auditInfo,
                                            bool auditAfterRead, bool allowCodePageConversion,
                                            const wchar_t *password)
{
    return m_pImpl->readDwgFile(handle, auditInfo, auditAfterRead, allowCodePageConversion,
                                password);
}
