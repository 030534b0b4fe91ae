// The application's layout manager: what plug-ins and the shell ask about layouts, forwarded to
// the database-side manager, plus the display preferences of layout tabs and paper, page setup,
// the device's paper and the viewports under a paper-space point.
#pragma once

#include "KtDbObjectId.h"
#include "KtEdFlatFunctions.h"
#include "KtRxObject.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <string>
#include <vector>

class KtDbDatabase;
class KtDbLayout;
class KtDbLayoutImp;
class KtDbLayoutManagerReactor;
class KtDbPlotSettings;
class KtGePoint3d;

namespace KtDb {
enum OpenMode : int;
}

/// Applies a default plot configuration to a layout opened for write. This system installs
/// none; a plug-in may.
class PVAPPBASE_EXPORT ITavoPageSetupService
{
public:
    virtual ~ITavoPageSetupService();
    virtual void applyDefaultPlotConfig(KtDbLayout *layout) = 0;
};

/// The application's layout manager; one instance per process (getInstance). Every layout
/// operation is the database-side manager's (TavoLayoutManager).
class PVAPPBASE_EXPORT KtApLayoutManagerImp : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtApLayoutManagerImp)

public:
    KtApLayoutManagerImp();
    ~KtApLayoutManagerImp() override;
    KtApLayoutManagerImp(const KtApLayoutManagerImp &) = delete;
    KtApLayoutManagerImp &operator=(const KtApLayoutManagerImp &) = delete;

    /// The process's manager, made on first use.
    static KtApLayoutManagerImp *getInstance();
    /// Deletes the manager; the next use makes a new one.
    static void releaseInstance();
    /// Registers the runtime classes of both layout managers (the shell's start-up).
    static void initial();
    /// Deletes both runtime classes again.
    static void uninitial();

    // Forwarded to TavoLayoutManager::getInstance().
    virtual Tavo::ErrorStatus setCurrentLayout(const wchar_t *name);
    virtual Tavo::ErrorStatus setCurrentLayoutId(KtDbObjectId layoutId);
    virtual const wchar_t *findActiveLayout(bool allowModel);
    virtual KtDbObjectId getActiveLayoutBTRId();
    virtual KtDbLayout *findLayoutNamed(const wchar_t *name, bool forWrite);
    virtual Tavo::ErrorStatus copyLayout(const wchar_t *sourceName, const wchar_t *newName);
    virtual Tavo::ErrorStatus deleteLayout(const wchar_t *name);
    virtual Tavo::ErrorStatus createLayout(const wchar_t *name, KtDbObjectId &layoutId,
                                           KtDbObjectId &blockId, KtDbDatabase *db = nullptr);
    virtual Tavo::ErrorStatus renameLayout(const wchar_t *oldName, const wchar_t *newName);
    virtual Tavo::ErrorStatus cloneLayout(KtDbLayout *layout, const wchar_t *newName,
                                          int tabOrder = 0);
    virtual KtDbObjectId getNonRectVPIdFromClipId(KtDbObjectId clipId);
    virtual bool isVpnumClipped(int number);
    virtual int countLayouts(KtDbDatabase *db = nullptr);
    virtual void addReactor(KtDbLayoutManagerReactor *reactor);
    virtual void removeReactor(KtDbLayoutManagerReactor *reactor);

    /// Shows the page setup of the layout of blockId (null: the active one) in window when
    /// show is set, applying the default plot configuration to a model layout without paper.
    /// False without a drawing, graphics or page-setup service, or when the layout does not
    /// open.
    virtual bool pageSetup(KtDbObjectId blockId, void *window, bool show);
    /// Lets the display device take the current paper (not in model space).
    virtual void updateCurrentPaper(bool flag);
    /// Nothing: the shell draws its own tabs.
    virtual void updateLayoutTabs();
    /// findActiveLayout(true).
    virtual const wchar_t *findActiveTab();
    /// Always true: the tabs cannot be hidden.
    virtual bool showTabs() const;
    /// Ignored.
    virtual void setShowTabs(bool show);
    virtual bool showPageSetup() const;
    virtual void setShowPageSetup(bool show);
    virtual bool createViewports() const;
    virtual void setCreateViewports(bool create);
    virtual bool showPaperBackground() const;
    virtual void setShowPaperBackground(bool show);
    virtual bool showPaperMargins() const;
    virtual void setShowPaperMargins(bool show);
    virtual bool showPrintBorder() const;
    virtual void setShowPrintBorder(bool show);
    /// "Layout" and the first number no layout of db (null: the working database) is named
    /// with, as a new heap text freed with _pvStrdupFree; null when the layout dictionary does
    /// not open.
    virtual wchar_t *getNextNewLayoutName(KtDbDatabase *db = nullptr);
    /// Lets the page-setup service apply its default plot configuration to the layout of
    /// blockId; nothing without a service.
    virtual void setDefaultPlotConfig(KtDbObjectId blockId);
    /// eNotImplementedYet; points stays as it is.
    virtual Tavo::ErrorStatus getClipBoundaryElaboration(KtDbObjectId viewportId,
                                                         std::vector<KtGePoint3d> &points);
    /// The viewports whose views hold the paper-space point. eNoDatabase without a database,
    /// ePointNotOnEntity in model space or when none holds it (ids untouched in model space),
    /// eInvalidInput without graphics, display device or paper-space view.
    virtual Tavo::ErrorStatus pointInViewports(const KtGePoint3d &paperPoint,
                                               std::vector<KtDbObjectId> &ids);

    /// The active layout block of db.
    KtDbObjectId getActiveLayoutBTRId(KtDbDatabase *db);

    /// The layout of the block blockId opened in mode; null on any failure.
    static KtDbLayout *openLayout(KtDbObjectId blockId, KtDb::OpenMode mode);
    /// Closes layout; null is ignored.
    static void closeLayout(KtDbLayout *layout);
    /// The implementation of the layout layoutId, opened in mode; null on failure. Close it
    /// with closeLayoutImpl.
    static KtDbLayoutImp *openLayoutImpl(KtDbObjectId layoutId, KtDb::OpenMode mode);
    static void closeLayoutImpl(KtDbLayoutImp *impl);
    /// The borders of a layout (opened for read and closed again) or of open plot settings (a
    /// layout among them): the paper's lower-left and upper-right corners and the printable
    /// area's, each a pair of doubles. eNullObjectPointer without an implementation; the open
    /// status.
    static Tavo::ErrorStatus getBorders(KtDbObjectId layoutId, double *paperLowerLeft,
                                        double *paperUpperRight, double *printableLowerLeft,
                                        double *printableUpperRight);
    static Tavo::ErrorStatus getBorders(KtDbPlotSettings *settings, double *paperLowerLeft,
                                        double *paperUpperRight, double *printableLowerLeft,
                                        double *printableUpperRight);
    /// lower gets the layout's name when its tab order lies in 1 to referenceTab - 1, higher
    /// when it lies above referenceTab (and is not the largest 32-bit value).
    static void GetNextLowerAndHighLayoutName(KtDbLayout *layout, int referenceTab,
                                              std::wstring &lower, std::wstring &higher);
    /// The layout to activate when the current paper layout goes: the last one met (in
    /// dictionary order) with a tab order above the current one's, else the last below it;
    /// neither model space, the current layout nor selected tabs count. A new heap text freed
    /// with _pvStrdupFree, or null.
    static wchar_t *GetNextTobeActiveLayoutName();

    /// Installs service (not owned; null: none) for page setup; answers the former one.
    ITavoPageSetupService *setPageSetupService(ITavoPageSetupService *service);

private:
    bool m_showTabs = true;
    bool m_showPrintBorder = true;
    bool m_showPaperMargins = true;
    bool m_showPaperBackground = true;
    bool m_showPageSetup = true;
    bool m_createViewports = true;
    ITavoPageSetupService *m_pPageSetup = nullptr;
};
