// The application's layout manager: the database-side manager's operations, the display
// preferences of layouts, page setup, the device's paper and the viewports under a point.
#include "KtApLayoutManagerImp.h"

#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpObject.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPlotSettingsImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "PvHeap.h"
#include "PvMorvaResource.h"
#include "PvSysvarValue.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoLayoutManager.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "CTavoDwgDoc.h"

KTRX_DEFINE_CLASS(KtApLayoutManagerImp, KtRxObject, L"KtApLayoutManagerImp", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

namespace {

constexpr unsigned int kApLayoutsTextId = 10831;
constexpr int kApLayoutsNameBufferSize = 256;
// Sizes are compared with this tolerance instead of with zero, so tiny rounding noise still counts
// as no paper, while any real sheet size lies far above it.
constexpr double kApLayoutsNoPaper = 1e-10;

// Created by getInstance on first use and destroyed by releaseInstance. Null means there is no
// instance at the moment.
KtApLayoutManagerImp *g_apLayoutsInstance = nullptr;

TavoLayoutManager *apLayoutsDbLayouts()
{
    return TavoLayoutManager::getInstance();
}

// The database of the shell's MDI-active drawing, or the working database.
KtDbDatabase *apLayoutsMdiActiveDatabase()
{
    // Each step may come up empty: no application interface, no active drawing, or a drawing
    // without a database. All three end in the working database, so the result is null only when
    // that is null too.
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgDoc *doc = app ? app->ActiveMDIDocument() : nullptr;
    KtDbDatabase *db = doc ? doc->GetDatabase() : nullptr;
    return db ? db : ktdbWorkingDatabase();
}

// Gives a null id when there is no database or its block table cannot be opened, so callers can
// pass the result on and let the following open fail.
KtDbObjectId apLayoutsPaperSpaceOf(KtDbDatabase *db)
{
    KtDbBlockTable *table = nullptr;
    if (!db || db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return KtDbObjectId();
    // The id is copied out while the table is open, and the table is closed before returning, so
    // the caller has nothing to close.
    const KtDbObjectId id = table->paperSpaceId();
    (void)table->close();
    return id;
}

// On success the layout is returned open in the given mode and the caller must close it. A null
// result leaves nothing open, because an object that turns out not to be a layout is closed here.
KtDbLayout *apLayoutsOpenLayoutById(KtDbObjectId layoutId, KtDb::OpenMode mode)
{
    KtDbObject *object = nullptr;
    if (layoutId.isNull() || ktdbOpenKtDbObject(object, layoutId, mode) != Tavo::eOk || !object)
        return nullptr;
    if (KtDbLayout *layout = KtDbLayout::cast(object))
        return layout;
    (void)object->close();
    return nullptr;
}

} // namespace

ITavoPageSetupService::~ITavoPageSetupService() = default;

// ---- The instance ---------------------------------------------------------------------------

KtApLayoutManagerImp::KtApLayoutManagerImp() = default;

KtApLayoutManagerImp::~KtApLayoutManagerImp() = default;

// The instance is made on the first call and shared by later ones. After releaseInstance the next
// call makes a fresh one, with default preferences and without the page setup service installed
// before.
KtApLayoutManagerImp *KtApLayoutManagerImp::getInstance()
{
    if (!g_apLayoutsInstance)
        g_apLayoutsInstance = new KtApLayoutManagerImp;
    return g_apLayoutsInstance;
}

void KtApLayoutManagerImp::releaseInstance()
{
    delete g_apLayoutsInstance;
    // Without this reset getInstance would go on handing out the deleted object.
    g_apLayoutsInstance = nullptr;
}

void KtApLayoutManagerImp::initial()
{
    (void)TavoLayoutManager::rxInit();
    (void)KtApLayoutManagerImp::rxInit();
    // The hierarchy is built last, once both classes have been registered, so that it can link
    // them.
    ktrxBuildClassHierarchy();
}

// Undoes initial. Each class is looked up by name first, so one that is not registered is skipped
// and a second call does no harm.
void KtApLayoutManagerImp::uninitial()
{
    if (KtRxClass *cls = ktrxFindClass(L"TavoLayoutManager"))
        deleteKtRxClass(cls);
    if (KtRxClass *cls = ktrxFindClass(L"KtApLayoutManagerImp"))
        deleteKtRxClass(cls);
}

// Returns the service it replaces, so a caller can install its own for a while and put the former
// one back. The manager does not delete the replaced service. Passing null turns page setup off:
// pageSetup then returns false and setDefaultPlotConfig does nothing.
ITavoPageSetupService *KtApLayoutManagerImp::setPageSetupService(ITavoPageSetupService *service)
{
    ITavoPageSetupService *const former = m_pPageSetup;
    m_pPageSetup = service;
    return former;
}

// ---- Forwarded --------------------------------------------------------------------------------

Tavo::ErrorStatus KtApLayoutManagerImp::setCurrentLayout(const wchar_t *name)
{
    return apLayoutsDbLayouts()->setCurrentLayout(name);
}

Tavo::ErrorStatus KtApLayoutManagerImp::setCurrentLayoutId(KtDbObjectId layoutId)
{
    return apLayoutsDbLayouts()->setCurrentLayoutId(layoutId);
}

const wchar_t *KtApLayoutManagerImp::findActiveLayout(bool allowModel)
{
    return apLayoutsDbLayouts()->findActiveLayout(allowModel);
}

KtDbObjectId KtApLayoutManagerImp::getActiveLayoutBTRId()
{
    return apLayoutsDbLayouts()->getActiveLayoutBTRId();
}

KtDbObjectId KtApLayoutManagerImp::getActiveLayoutBTRId(KtDbDatabase *db)
{
    return apLayoutsDbLayouts()->getActiveLayoutBTRId(db);
}

KtDbLayout *KtApLayoutManagerImp::findLayoutNamed(const wchar_t *name, bool forWrite)
{
    return apLayoutsDbLayouts()->findLayoutNamed(name, forWrite);
}

Tavo::ErrorStatus KtApLayoutManagerImp::copyLayout(const wchar_t *sourceName,
                                                   const wchar_t *newName)
{
    return apLayoutsDbLayouts()->copyLayout(sourceName, newName);
}

Tavo::ErrorStatus KtApLayoutManagerImp::deleteLayout(const wchar_t *name)
{
    return apLayoutsDbLayouts()->deleteLayout(name);
}

Tavo::ErrorStatus KtApLayoutManagerImp::createLayout(const wchar_t *name, KtDbObjectId &layoutId,
                                                     KtDbObjectId &blockId, KtDbDatabase *db)
{
    return apLayoutsDbLayouts()->createLayout(name, layoutId, blockId, db);
}

Tavo::ErrorStatus KtApLayoutManagerImp::renameLayout(const wchar_t *oldName, const wchar_t *newName)
{
    return apLayoutsDbLayouts()->renameLayout(oldName, newName);
}

Tavo::ErrorStatus KtApLayoutManagerImp::cloneLayout(KtDbLayout *layout, const wchar_t *newName,
                                                    int tabOrder)
{
    return apLayoutsDbLayouts()->cloneLayout(layout, newName, tabOrder);
}

KtDbObjectId KtApLayoutManagerImp::getNonRectVPIdFromClipId(KtDbObjectId clipId)
{
    return apLayoutsDbLayouts()->getNonRectVPIdFromClipId(clipId);
}

bool KtApLayoutManagerImp::isVpnumClipped(int number)
{
    return apLayoutsDbLayouts()->isVpnumClipped(number);
}

int KtApLayoutManagerImp::countLayouts(KtDbDatabase *db)
{
    return apLayoutsDbLayouts()->countLayouts(db);
}

void KtApLayoutManagerImp::addReactor(KtDbLayoutManagerReactor *reactor)
{
    apLayoutsDbLayouts()->addReactor(reactor);
}

void KtApLayoutManagerImp::removeReactor(KtDbLayoutManagerReactor *reactor)
{
    apLayoutsDbLayouts()->removeReactor(reactor);
}

// ---- Display preferences ----------------------------------------------------------------------

void KtApLayoutManagerImp::updateLayoutTabs() {}

// Passes true for allowModel, so the model tab is an acceptable answer here, whereas callers of
// findActiveLayout choose for themselves.
const wchar_t *KtApLayoutManagerImp::findActiveTab()
{
    return findActiveLayout(true);
}

bool KtApLayoutManagerImp::showTabs() const
{
    return m_showTabs;
}

void KtApLayoutManagerImp::setShowTabs(bool) {}

bool KtApLayoutManagerImp::showPageSetup() const
{
    return m_showPageSetup;
}

void KtApLayoutManagerImp::setShowPageSetup(bool show)
{
    m_showPageSetup = show;
}

bool KtApLayoutManagerImp::createViewports() const
{
    return m_createViewports;
}

void KtApLayoutManagerImp::setCreateViewports(bool create)
{
    m_createViewports = create;
}

bool KtApLayoutManagerImp::showPaperBackground() const
{
    return m_showPaperBackground;
}

void KtApLayoutManagerImp::setShowPaperBackground(bool show)
{
    m_showPaperBackground = show;
}

bool KtApLayoutManagerImp::showPaperMargins() const
{
    return m_showPaperMargins;
}

void KtApLayoutManagerImp::setShowPaperMargins(bool show)
{
    m_showPaperMargins = show;
}

bool KtApLayoutManagerImp::showPrintBorder() const
{
    return m_showPrintBorder;
}

void KtApLayoutManagerImp::setShowPrintBorder(bool show)
{
    m_showPrintBorder = show;
}

// ---- Names ------------------------------------------------------------------------------------

wchar_t *KtApLayoutManagerImp::getNextNewLayoutName(KtDbDatabase *db)
{
    // A null database stands for the working one. The result is null when neither exists or the
    // layout dictionary cannot be opened.
    if (!db)
        db = ktdbWorkingDatabase();
    KtDbDictionary *dict = nullptr;
    if (!db || db->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return nullptr;
    // This local must stay alive through the loop, since stem points into its buffer whenever the
    // resource text is not empty.
    const KtString text = pvGetMorvaResourceString(kApLayoutsTextId);
    const wchar_t *stem = text.isEmpty() ? L"Layout" : text.kwszPtr();
    wchar_t name[kApLayoutsNameBufferSize] = {};
    // Tries stem plus 1, 2, 3 and so on until the dictionary lacks the name. With the stem
    // "Layout" and Layout1, Layout2 and Layout4 present, the loop stops at Layout3, so gaps are
    // filled first.
    for (int n = 1; n < std::numeric_limits<int>::max(); ++n) {
        (void)std::swprintf(name, kApLayoutsNameBufferSize, L"%ls%d", stem, n);
        if (!dict->has(name))
            break;
    }
    (void)dict->close();
    // The name lives in a stack buffer, so the caller receives a heap copy that it owns and has to
    // free.
    return _pvStrdup(name);
}

// Sorts one layout to the side of the reference tab it lies on, and leaves both strings alone if
// it fits neither. With a reference tab of 3, tab 2 sets lower and tab 5 sets higher, while tabs 0
// and 3 change nothing. A later call for the same side replaces the name stored earlier.
void KtApLayoutManagerImp::GetNextLowerAndHighLayoutName(KtDbLayout *layout, int referenceTab,
                                                         std::wstring &lower, std::wstring &higher)
{
    const wchar_t *name = nullptr;
    // A layout whose name cannot be read is passed over, leaving what earlier calls found.
    if (!layout || layout->getLayoutName(name) != Tavo::eOk || !name)
        return;
    const int tab = layout->getTabOrder();
    if (tab >= 1 && tab <= referenceTab - 1)
        lower = name;
    else if (tab > referenceTab && tab != std::numeric_limits<std::int32_t>::max())
        higher = name;
}

// Takes the layout of the paper space block as the current one, then walks the layout dictionary
// for candidates on both sides of its tab. Returns a heap copy that the caller frees, or null when
// the current layout cannot be found or no candidate remains.
wchar_t *KtApLayoutManagerImp::GetNextTobeActiveLayoutName()
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return nullptr;
    KtDbObject *object = nullptr;
    // Stays null if the paper space block cannot be opened. Opening the layout by a null id then
    // fails, and the function ends with null.
    KtDbObjectId currentLayoutId;
    if (ktdbOpenKtDbObject(object, apLayoutsPaperSpaceOf(db), KtDb::kForRead) == Tavo::eOk
        && object) {
        if (const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object))
            currentLayoutId = block->getLayoutId();
        (void)object->close();
    }
    KtDbLayout *current = apLayoutsOpenLayoutById(currentLayoutId, KtDb::kForRead);
    if (!current)
        return nullptr;
    // The tab order is all that is needed from the current layout, so it is closed before the walk
    // opens the others.
    const int referenceTab = current->getTabOrder();
    (void)current->close();

    KtDbDictionary *dict = nullptr;
    if (db->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return nullptr;
    std::wstring lower, higher;
    KtDbDictionaryIterator *it = dict->newIterator();
    for (; it && !it->done(); it->next()) {
        // The current layout is recognised by its id and skipped without being opened.
        if (it->objectId() == currentLayoutId)
            continue;
        KtDbLayout *layout = apLayoutsOpenLayoutById(it->objectId(), KtDb::kForRead);
        if (!layout)
            continue;
        const auto *impl =
                static_cast<const KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
        // The model layout and layouts whose tab is selected are not candidates. The name is
        // copied into the strings while the layout is still open, so closing it afterwards cannot
        // invalidate them.
        if (!(impl && impl->isModelLayout()) && !layout->getTabSelected())
            GetNextLowerAndHighLayoutName(layout, referenceTab, lower, higher);
        (void)layout->close();
    }
    // The iterator belongs to this function and is deleted while the dictionary it walks is still
    // open.
    delete it;
    (void)dict->close();
    // A layout to the right wins over one to the left. With tabs 1, 2 and 3 and tab 2 current, the
    // name of tab 3 is returned; with tab 3 current, only lower is filled and is used instead.
    const std::wstring &chosen = !higher.empty() ? higher : lower;
    return chosen.empty() ? nullptr : _pvStrdup(chosen.c_str());
}

// ---- Opening layouts --------------------------------------------------------------------------

KtDbLayout *KtApLayoutManagerImp::openLayout(KtDbObjectId blockId, KtDb::OpenMode mode)
{
    // The block and its layout are opened one after the other with the same mode, so a request for
    // writing also needs the block to be available for writing. The block is closed before the
    // layout is opened, which leaves the caller one object to close.
    KtDbObject *object = nullptr;
    if (blockId.isNull() || ktdbOpenKtDbObject(object, blockId, mode) != Tavo::eOk || !object)
        return nullptr;
    const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    const KtDbObjectId layoutId = block ? block->getLayoutId() : KtDbObjectId();
    (void)object->close();
    return apLayoutsOpenLayoutById(layoutId, mode);
}

void KtApLayoutManagerImp::closeLayout(KtDbLayout *layout)
{
    if (layout)
        (void)layout->close();
}

// Returns the implementation object while the layout behind it stays open. The caller must hand it
// to closeLayoutImpl, which finds the layout again through facade and closes it.
KtDbLayoutImp *KtApLayoutManagerImp::openLayoutImpl(KtDbObjectId layoutId, KtDb::OpenMode mode)
{
    KtDbLayout *layout = apLayoutsOpenLayoutById(layoutId, mode);
    return layout ? static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout))
                  : nullptr;
}

void KtApLayoutManagerImp::closeLayoutImpl(KtDbLayoutImp *impl)
{
    if (KtDbObject *object = impl ? impl->facade() : nullptr)
        (void)object->close();
}

Tavo::ErrorStatus KtApLayoutManagerImp::getBorders(KtDbObjectId layoutId, double *paperLowerLeft,
                                                   double *paperUpperRight,
                                                   double *printableLowerLeft,
                                                   double *printableUpperRight)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead);
    // An open that reports success but yields no object is turned into an error, so the caller
    // never sees eOk with the corner arrays left unfilled.
    if (es != Tavo::eOk || !object)
        return es != Tavo::eOk ? es : Tavo::eNullObjectPointer;
    // The object need only be plot settings. One of another class gives eNullObjectPointer, and it
    // is still closed below because the result is held in a variable rather than returned at once.
    KtDbPlotSettings *settings = KtDbPlotSettings::cast(object);
    const Tavo::ErrorStatus result = settings
                                             ? getBorders(settings, paperLowerLeft, paperUpperRight,
                                                          printableLowerLeft, printableUpperRight)
                                             : Tavo::eNullObjectPointer;
    (void)object->close();
    return result;
}

Tavo::ErrorStatus KtApLayoutManagerImp::getBorders(KtDbPlotSettings *settings,
                                                   double *paperLowerLeft, double *paperUpperRight,
                                                   double *printableLowerLeft,
                                                   double *printableUpperRight)
{
    auto *impl = settings ? static_cast<KtDbPlotSettingsImp *>(
                         KtDbSystemInternals::getImpObject(settings))
                          : nullptr;
    if (!impl)
        return Tavo::eNullObjectPointer;
    return impl->getBorders(paperLowerLeft, paperUpperRight, printableLowerLeft,
                            printableUpperRight);
}

// ---- Page setup and paper ---------------------------------------------------------------------

void KtApLayoutManagerImp::setDefaultPlotConfig(KtDbObjectId blockId)
{
    // Checked before the open, so without a service the layout is not opened for writing at all.
    if (!m_pPageSetup)
        return;
    KtDbLayout *layout = openLayout(blockId, KtDb::kForWrite);
    if (!layout)
        return;
    // The service receives the layout open for writing and must leave it open, since it is closed
    // right after the call.
    m_pPageSetup->applyDefaultPlotConfig(layout);
    (void)layout->close();
}

// Prepares the layout of the given block, requests the page setup command if show is set, and
// redraws if display flags of the layout have changed. True means that the database, graphics,
// service and layout were available, not that any setting was changed.
bool KtApLayoutManagerImp::pageSetup(KtDbObjectId blockId, void *, bool show)
{
    KtDbDatabase *db = apLayoutsMdiActiveDatabase();
    TavoGraphics *graphics = GetActiveGraphics();
    if (!db || !graphics)
        return false;
    // A null block id stands for the active layout of the drawing. It is resolved once here, so
    // the later steps all work on the same block.
    if (blockId.isNull())
        blockId = getActiveLayoutBTRId(db);
    if (!m_pPageSetup)
        return false;

    KtDbLayout *layout = openLayout(blockId, KtDb::kForRead);
    if (!layout)
        return false;
    // Both start at zero, so if the call leaves them untouched the layout is treated as having no
    // paper.
    double width = 0.0, height = 0.0;
    (void)layout->getPlotPaperSize(width, height);
    // The state from before the page setup is saved now, because the layout must be closed before
    // setDefaultPlotConfig can open it for writing. The two layout flags are compared again
    // further down.
    const bool modelSpace = db->tilemode();
    const bool plotStyles = layout->showPlotStyles();
    const bool viewportsFirst = layout->drawViewportsFirst();
    (void)layout->close();
    // Defaults are applied only in model space and only if both sides are practically zero: 0 by 0
    // qualifies, 210 by 0 does not.
    if (modelSpace && std::fabs(width) < kApLayoutsNoPaper && std::fabs(height) < kApLayoutsNoPaper)
        setDefaultPlotConfig(blockId);
    // The page setup is made on the paper, not through a viewport.
    const bool throughViewport = !modelSpace && isViewingModelSpace();
    // Paired with the switch back near the end. An early return added between the two would leave
    // the user in paper space.
    if (throughViewport)
        (void)ktedPspace();

    if (show) {
        KtApDocManager *manager = ktDocManagerPtr();
        if (KtApDocument *doc = manager ? manager->curDocument() : nullptr)
            (void)manager->sendStringToExecute(doc, L"PAGESETUP\r", true);
        updateLayoutTabs();
        // The device paper is refreshed only if this block is still the active layout in paper
        // space; another layout's paper is not the one on the device.
        if (!modelSpace && blockId == getActiveLayoutBTRId(db))
            updateCurrentPaper(false);
    }

    // The layout is opened afresh, since the earlier pointer was closed and the flags have to be
    // read in their present state. If it can no longer be opened, the redraw is skipped but the
    // switch back to the viewport still happens.
    if ((layout = openLayout(blockId, KtDb::kForRead)) != nullptr) {
        const bool changed = layout->showPlotStyles() != plotStyles
                             || layout->drawViewportsFirst() != viewportsFirst;
        (void)layout->close();
        if (changed) {
            graphics->invalidate(4, true, true);
            graphics->drawCursor();
        }
    }
    if (throughViewport)
        (void)ktedMspace();
    return true;
}

void KtApLayoutManagerImp::updateCurrentPaper(bool)
{
    KtDbDatabase *db = apLayoutsMdiActiveDatabase();
    TavoGraphics *graphics = GetActiveGraphics();
    // With tilemode on, model space is shown and there is no sheet to update. Without a display
    // device there is nothing to receive the paper information.
    if (!db || db->tilemode() || !graphics || !graphics->hasDisplayDevice())
        return;
    // Starts at 0, so if the variable cannot be read and mode is left alone, the flag passed below
    // is false. Only the value 2 makes it true.
    short mode = 0;
    (void)tavoGetShortSysvar(L"PLOTROTMODE", mode);
    graphics->updateDevicePaperInfo(db, mode == 2);
}

Tavo::ErrorStatus KtApLayoutManagerImp::getClipBoundaryElaboration(KtDbObjectId,
                                                                   std::vector<KtGePoint3d> &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtApLayoutManagerImp::pointInViewports(const KtGePoint3d &paperPoint,
                                                         std::vector<KtDbObjectId> &ids)
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    // Viewports are searched only in paper space, so in model space the answer is the same as for
    // a point that hits none.
    if (db->tilemode())
        return Tavo::ePointNotOnEntity;
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics || !graphics->hasDisplayDevice())
        return Tavo::eInvalidInput;
    // Ids already in the caller's vector are kept, so a hit shows as growth and not as a vector
    // that is not empty. Entering with 2 ids and leaving with 2 gives ePointNotOnEntity; leaving
    // with 3 gives eOk.
    const std::size_t before = ids.size();
    if (!graphics->viewportsAtPaperPoint(paperPoint, ids))
        return Tavo::eInvalidInput;
    return ids.size() > before ? Tavo::eOk : Tavo::ePointNotOnEntity;
}
