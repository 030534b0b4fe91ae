// The state that the command machinery shares across documents.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoObjectService.h"

class ITavoBuildInCommandContext;
class TavoCmdDemandLoader;
struct TavoDummyCmdCtx;

/// Created on first use and destroyed at shut-down with the application's globals. Owns the
/// object service, the demand loader and the dummy built-in command context.
class PVAPPBASE_EXPORT TavoCommandGlobal
{
public:
    static TavoCommandGlobal *getInstance();
    static void releaseInstance();

    /// Set and cleared by the input layer while it asks for input.
    int inputRequested() const { return m_inputRequested; }

    void setInputRequested(int requested) { m_inputRequested = requested; }

    /// While set, the object service's walk also stops at spline-frame and control vertices.
    int allVertices() const { return m_allVertices; }

    void setAllVertices(int all) { m_allVertices = all; }

    /// The context of the built-in command that runs, or null.
    ITavoBuildInCommandContext *curBuildInCmdCtx() const { return m_pCurCmdCtx; }

    void setCurBuildInCmdCtx(ITavoBuildInCommandContext *context) { m_pCurCmdCtx = context; }

    /// The current built-in command context, or else the dummy context bound to the active
    /// document (the object service then follows it).
    ITavoBuildInCommandContext *getDummyCmdCtx();

    TavoObjectService *objectService() { return &m_objectService; }

    TavoCmdDemandLoader *demandLoader() const { return m_pDemandLoader; }

    /// Set before RECOVER and the input manager run a command through the demand loader.
    unsigned char isRecovering() const { return m_recovering; }

    void setIsRecovering(unsigned char recovering) { m_recovering = recovering; }

    /// Set by DXFIN; read and cleared by the open-drawing dialog.
    unsigned char dxfInput() const { return m_dxfInput; }

    void setDxfInput(unsigned char dxfIn) { m_dxfInput = dxfIn; }

    /// Whether RECOVER repaired the drawing; cleared when a document's command fiber starts.
    unsigned char recoverCmdFixed() const { return m_recoverFixed; }

    void setRecoverCmdFixed(unsigned char fixed) { m_recoverFixed = fixed; }

private:
    TavoCommandGlobal();
    ~TavoCommandGlobal();
    TavoCommandGlobal(const TavoCommandGlobal &) = delete;
    TavoCommandGlobal &operator=(const TavoCommandGlobal &) = delete;

    int m_inputRequested = 0;
    int m_allVertices = 1;
    ITavoBuildInCommandContext *m_pCurCmdCtx = nullptr;
    TavoObjectService m_objectService;
    TavoCmdDemandLoader *m_pDemandLoader;
    TavoDummyCmdCtx *m_pDummyCtx = nullptr; // made on first use
    unsigned char m_recovering = 0;
    unsigned char m_dxfInput = 0;
    unsigned char m_recoverFixed = 0;
};
