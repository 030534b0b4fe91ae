// The application's process-wide state that belongs to no document.
#pragma once

#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

#include <cstdint>

class COrelInternalInterfaces;
class COrelInternalServicesManager;
class KtDbUCSInfo;
class TavoCommandGlobal;
class TavoTextBoard;
class TavoUserInterrupter;

/// A member of the context manager, reached through tavoGetGlobalVars: the UCS waiting to be
/// applied, the grip-drag state, the standard colour names, the window font records, the
/// command line's objects made on first use, and the objects of the internal interface layer.
/// Everything runs on the UI thread; nothing is locked.
class PVAPPBASE_EXPORT TavoGlobalVars
{
public:
    /// The standard colours by their index.
    enum IndexedColors {
        kByLayer = 0,
        kByBlock = 1,
        kRed = 2,
        kYellow = 3,
        kGreen = 4,
        kCyan = 5,
        kBlue = 6,
        kMagenta = 7,
        kWhite = 8
    };

    /// The number of window categories that keep a record.
    static constexpr int kWindowCategoryCount = 6;

    /// A window category's record: its font handle, none at first.
    struct WindowProperties
    {
        HFONT font = nullptr;
    };

    /// Sets the initial values, then creates the internal services manager and the interface
    /// registry over it.
    TavoGlobalVars();
    /// Releases the command globals, the text board and the user interrupter, deinitializes and
    /// destroys the services manager, frees the registry, the UCS copy and the window records.
    ~TavoGlobalVars();
    TavoGlobalVars(const TavoGlobalVars &) = delete;
    TavoGlobalVars &operator=(const TavoGlobalVars &) = delete;

    /// The UCS to apply after the last unlock, or null. Owned here.
    const KtDbUCSInfo *ucsToApply() const { return m_pUcsToApply; }

    /// Keeps a copy of ucs; null deletes the copy.
    void setUcsToApply(const KtDbUCSInfo *ucs);

    /// The factor of the conversion of a line weight into pixels; 10 at first.
    short lineWeightDisplayScale() const { return m_lineWeightDisplayScale; }

    void setLineWeightDisplayScale(short scale) { m_lineWeightDisplayScale = scale; }

    /// Whether documents may be activated; on at first.
    bool multiDocumentActivation() const { return m_multiDocActivation != 0; }

    void setMultiDocumentActivation(bool enabled) { m_multiDocActivation = enabled ? 1 : 0; }

    /// Whether a grip drag runs.
    bool isDragging() const { return m_dragging != 0; }

    void setDragging(bool dragging) { m_dragging = dragging ? 1 : 0; }

    const KtGePoint3d &startGripDragPoint() const { return m_startGripDragPoint; }

    void setStartGripDragPoint(const KtGePoint3d &point) { m_startGripDragPoint = point; }

    const KtGePoint3d &endGripDragPoint() const { return m_endGripDragPoint; }

    void setEndGripDragPoint(const KtGePoint3d &point) { m_endGripDragPoint = point; }

    /// The entity whose grip is edited; null at first.
    KtDbObjectId gripEditEntity() const { return m_gripEditEntity; }

    void setGripEditEntity(KtDbObjectId id) { m_gripEditEntity = id; }

    /// 2 at first; 1 means that the main window is closing.
    std::uint8_t mainWindowState() const { return m_mainWindowState; }

    void setMainWindowState(std::uint8_t state) { m_mainWindowState = state; }

    /// The name of the standard colour index: the global upper-case name, or with local the
    /// text of the application string module (loaded once per process). Null above 8.
    const wchar_t *getStdIndexedColor(int index, bool local);

    const wchar_t *getStdIndexedColorByLayer(bool local) { return getStdIndexedColor(0, local); }

    const wchar_t *getStdIndexedColorByBlock(bool local) { return getStdIndexedColor(1, local); }

    /// The command-globals singleton.
    TavoCommandGlobal *getCommandGlobal() const;
    /// Null without an active document context; else the text board, made on first use and
    /// bound to the active document's command line on each request.
    TavoTextBoard *textBoard();
    /// The user interrupter, made on first use.
    TavoUserInterrupter *userInterrupter();
    /// The record of category, made empty on first use; null outside 0 to 5.
    WindowProperties *getWindowProperties(int category);
    /// Loads nothing: font stays as it was.
    void loadWindowsFont(int category, HFONT &font);
    /// Deletes each record and its font handle.
    void clearWindowProperties();

    /// The internal services manager, owned here.
    COrelInternalServicesManager *internalServicesManager() const { return m_pServicesManager; }

    /// The interface registry over it, owned here; what getOrelInterfaces answers.
    COrelInternalInterfaces *internalInterfaces() const { return m_pInterfaces; }

private:
    KtDbUCSInfo *m_pUcsToApply = nullptr;
    short m_lineWeightDisplayScale = 10;
    std::uint8_t m_multiDocActivation = 1;
    std::int32_t m_colorNameIds[9];
    TavoTextBoard *m_pTextBoard = nullptr;
    TavoUserInterrupter *m_pUserInterrupter = nullptr;
    std::uint8_t m_dragging = 0;
    KtGePoint3d m_startGripDragPoint;
    KtGePoint3d m_endGripDragPoint;
    KtDbObjectId m_gripEditEntity;
    std::uint8_t m_mainWindowState = 2;
    WindowProperties *m_windowProperties[kWindowCategoryCount] = {};
    COrelInternalServicesManager *m_pServicesManager = nullptr;
    COrelInternalInterfaces *m_pInterfaces = nullptr;
};

/// The context manager's global variables, or null without a context manager.
PVAPPBASE_EXPORT TavoGlobalVars *tavoGetGlobalVars();
