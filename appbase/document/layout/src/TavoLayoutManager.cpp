// The application's layout manager on the database side: the undoable switch of the current
// layout, default and copy names, cloning and importing layouts.

#include "TavoLayoutManager.h"

#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtApLayoutManagerImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbHeaderVar.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtEditorImp.h"
#include "KtString.h"
#include "PvCrtShims.h"
#include "PvEscapeText.h"
#include "PvFileEx.h"
#include "PvHeap.h"
#include "PvMorvaResource.h"
#include "TavoActiveDocument.h"
#include "TavoDwgUndoFiler.h"
#include "TavoGraphics.h"
#include "TavoLayoutUtil.h"
#include "TavoPickfirstProc.h"
#include "TavoUndoController.h"

#include <cwchar>
#include <cwctype>
#include <limits>
#include <string>

#include "CTavoDwgDoc.h"

// Switches the current layout as one undoable step, and names, clones and imports layouts. A
// switch finds the target, tells the editor, changes the database and refreshes the screen between
// BeginLayoutSwitch and EndLayoutSwitch, then sends the closing notifications. Undo and redo read
// the recorded pair of names and go through the same setCurrentLayout. Undo recording is off
// between the two bracket calls, so they must stay paired. The current layout is worked out from
// TILEMODE and the space blocks, so it has to be read before a switch changes them.
KTRX_DEFINE_CLASS(TavoLayoutManager, KtDbLayoutManagerBase, L"TavoLayoutManager",
                  L"KtDbLayoutManagerBase", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

// The record type written both for the first switch and for each replay; the direction is not
// stored, it comes from which handler reads the record.
constexpr unsigned short kLayoutMgrSwitchRecord = 0x8013;
// Resource string with the stem of default layout names; defaultName and updateLayoutName use
// "Layout" when it is empty.
constexpr unsigned int kLayoutMgrTextId = 10831;
// Bounds, in characters, the part of an old name that is looked at and the text left after
// decoding its escapes; the limit of 256 units is applied later, when the suffix is known.
constexpr std::size_t kLayoutMgrMaxNameCopy = 2048;

TavoLayoutManager *g_layoutMgrInstance = nullptr;
// Holds the answer of defaultName, so a caller that needs the name past the next call has to copy
// it.
wchar_t s_defaultName[TavoLayoutManager::kDefaultNameBufferSize];

// The drawing on screen: the shell's active drawing document, or null.
CTavoDwgDoc *layoutMgrActiveDrawing()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->ActiveTavoDocument() : nullptr;
}

// The database a switch works on: the active drawing's, or the working database.
KtDbDatabase *layoutMgrSwitchDatabase()
{
    CTavoDwgDoc *doc = layoutMgrActiveDrawing();
    KtDbDatabase *db = doc ? doc->GetDatabase() : nullptr;
    return db ? db : ktdbWorkingDatabase();
}

TavoGraphics *layoutMgrActiveDrawingGraphics()
{
    CTavoDwgDoc *doc = layoutMgrActiveDrawing();
    CTavoDwgView *view = doc ? doc->GetDwgView() : nullptr;
    return view ? view->GetGraphics() : nullptr;
}

// The database of the document manager's current document, or null.
KtDbDatabase *layoutMgrCurrentDocumentDatabase()
{
    KtApDocManager *manager = ktDocManagerPtr();
    KtApDocument *doc = manager ? manager->curDocument() : nullptr;
    return doc ? doc->database() : nullptr;
}

// Whether text begins with the length characters of prefix, compared without regard to case.
bool layoutMgrBeginsWithNoCase(const wchar_t *text, const wchar_t *prefix, std::size_t length)
{
    // A text shorter than the prefix fails at its terminator, so nothing is read past its end. The
    // prefix itself must have at least length characters.
    for (std::size_t i = 0; i < length; ++i) {
        if (!text[i] || std::towlower(text[i]) != std::towlower(prefix[i]))
            return false;
    }
    return true;
}

std::wstring layoutMgrTextOrEmpty(const wchar_t *text)
{
    return text ? std::wstring(text) : std::wstring();
}

// TILEMODE in the database alone: the header's setter would ask the application to switch
// spaces, which is what is being done here.
void layoutMgrSetTilemodeInDatabase(KtDbDatabase *db, bool on)
{
    (void)KtDbSystemInternals::getImpDatabase(db)->headerVar().setTilemodeOnlyDbValue(on, true);
}

// The layout of the current block of db: model space while TILEMODE is on, else paper space.
// Null when any of the objects does not open.
KtDbLayout *layoutMgrOpenCurrentLayout(KtDbDatabase *db)
{
    // The layout is returned open for reading and the caller must close it; on the paths that
    // answer null, whatever was opened here has been closed again.
    if (!db)
        return nullptr;
    KtDbObjectId modelSpace, paperSpace;
    ktdbLayoutSpaceBlocks(db, modelSpace, paperSpace);
    const KtDbObjectId blockId = db->tilemode() ? modelSpace : paperSpace;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, blockId, KtDb::kForRead) != Tavo::eOk || !object)
        return nullptr;
    const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    // The block is needed only for this id, so it is closed before the layout is opened and the
    // variable reused.
    const KtDbObjectId layoutId = block ? block->getLayoutId() : KtDbObjectId();
    (void)object->close();
    if (layoutId.isNull() || ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead) != Tavo::eOk
        || !object)
        return nullptr;
    if (KtDbLayout *layout = KtDbLayout::cast(object))
        return layout;
    (void)object->close();
    return nullptr;
}

// The controller of a switch record: the given one or the current document's, when it has a
// database.
TavoUndoController *layoutMgrSwitchController(TavoUndoController *controller)
{
    if (!controller)
        controller = curDocUndoController();
    return controller && controller->database() ? controller : nullptr;
}

// Writes a switch record from oldName to newName into controller's current buffer.
void layoutMgrWriteSwitchRecord(TavoUndoController *controller, const wchar_t *oldName,
                                const wchar_t *newName)
{
    TavoDwgUndoFiler *filer = controller->createTavoUndoFiler(kLayoutMgrSwitchRecord);
    if (!filer)
        return;
    // The replay reads the strings in this order, old name first. If either write fails the filer
    // is released uncommitted, so no half-written record reaches the buffer.
    if (filer->writeString(oldName) != Tavo::eOk || filer->writeString(newName) != Tavo::eOk) {
        controller->releaseTavoUndoFiler(filer);
        return;
    }
    // A controller that is not recording hands the filer back.
    if (controller->commitAndReleaseTavoUndoFiler(filer) == Tavo::eUndoOperationNotAvailable)
        controller->releaseTavoUndoFiler(filer);
}

// Both replay handlers: the two names, the record written again for the opposite replay, and
// the chosen layout made current.
void layoutMgrReplaySwitch(TavoUndoController *controller, TavoDwgUndoFiler *filer, bool toOld)
{
    if (!filer)
        return;
    KtString oldName, newName;
    if (filer->readString(oldName) != Tavo::eOk || filer->readString(newName) != Tavo::eOk)
        return;
    // The record must be written here, before the switch: while the controller is rolling back,
    // BeginLayoutSwitch writes none. The names keep their order in both directions. For a switch
    // from "Model" to "Layout1", undo rewrites that same pair and shows "Model", and redo rewrites
    // it again and shows "Layout1".
    if (TavoUndoController *target = controller ? controller : curDocUndoController())
        layoutMgrWriteSwitchRecord(target, oldName.kwszPtr(), newName.kwszPtr());
    const KtString &name = toOld ? oldName : newName;
    // An empty name means that no current layout was found when the switch was recorded; the
    // record is still passed on, but no layout is made current.
    if (!name.isEmpty())
        (void)TavoLayoutManager::getInstance()->setCurrentLayout(name.kwszPtr());
}

// The length of an escape at text (\U+XXXX or \M+nXXXX with n from 1 to 5), 0 when none starts
// there.
std::size_t layoutMgrEscapeLength(const wchar_t *text, std::size_t avail)
{
    // A negative answer means no \U+ escape starts here, and only then is the \M+ form tried.
    // avail keeps both parsers within the text that is left.
    if (PvEscapeText::parseUEscape(text, avail) >= 0)
        return PvEscapeText::kUEscapeLength;
    unsigned short code = 0;
    int digit = 0;
    if (PvEscapeText::parseMifEscape(text, avail, code, digit) && digit >= 1)
        return PvEscapeText::kMifEscapeLength;
    return 0;
}

// The escape as narrow text for the character decoders (its characters are all ASCII).
std::string layoutMgrNarrowEscape(const wchar_t *text, std::size_t length)
{
    std::string narrow;
    for (std::size_t i = 0; i < length; ++i)
        narrow += static_cast<char>(text[i]);
    return narrow;
}

// Replaces the escapes of base that decode by their characters; the others stay as written.
std::wstring layoutMgrDecodeEscapes(const std::wstring &base)
{
    std::wstring decoded;
    // Each pass takes either a whole escape or one character. An escape that parses but does not
    // decode gives up only its first character, and the scan goes on right behind it, so its text
    // is kept as written.
    for (std::size_t i = 0; i < base.size() && decoded.size() < kLayoutMgrMaxNameCopy;) {
        const std::size_t length = layoutMgrEscapeLength(base.c_str() + i, base.size() - i);
        wchar_t character = 0;
        const bool done =
                length == std::size_t(PvEscapeText::kUEscapeLength)
                        ? HqCharFormatter::parseCIF(layoutMgrNarrowEscape(&base[i], length).c_str(),
                                                    character)
                        : length != 0
                                  && HqCharFormatter::parseMIF(
                                          layoutMgrNarrowEscape(&base[i], length).c_str(),
                                          character);
        if (done) {
            decoded += character;
            i += length;
        } else {
            decoded += base[i];
            ++i;
        }
    }
    return decoded;
}

// The units of text: an escape still present counts as one.
std::size_t layoutMgrUnitCount(const std::wstring &text)
{
    std::size_t units = 0;
    // The counter steps once per pass while i jumps over a whole escape, so "Plan" followed by one
    // undecoded \U+XXXX counts as 5 units although it has more characters.
    for (std::size_t i = 0; i < text.size(); ++units) {
        const std::size_t length = layoutMgrEscapeLength(text.c_str() + i, text.size() - i);
        i += length ? length : 1;
    }
    return units;
}

// The first units of text, never splitting an escape.
std::wstring layoutMgrKeepUnits(const std::wstring &text, std::size_t units)
{
    // Steps through the text exactly as layoutMgrUnitCount does, so the cut at i falls between
    // units and the result never counts more than the requested number.
    std::size_t i = 0;
    for (std::size_t kept = 0; i < text.size() && kept < units; ++kept) {
        const std::size_t length = layoutMgrEscapeLength(text.c_str() + i, text.size() - i);
        i += length ? length : 1;
    }
    return text.substr(0, i);
}

} // namespace

// ---- The instance ---------------------------------------------------------------------------

TavoLayoutManager::TavoLayoutManager() = default;

TavoLayoutManager::~TavoLayoutManager() = default;

TavoLayoutManager *TavoLayoutManager::getInstance()
{
    if (!g_layoutMgrInstance)
        g_layoutMgrInstance = new TavoLayoutManager;
    return g_layoutMgrInstance;
}

void TavoLayoutManager::destroyInstance()
{
    delete g_layoutMgrInstance;
    // Without this reset getInstance would hand out the deleted object. Pointers obtained earlier
    // are dangling after this call.
    g_layoutMgrInstance = nullptr;
}

TavoLayoutManager *tavoGetLayoutManager()
{
    return TavoLayoutManager::getInstance();
}

// ---- Passed to the base ---------------------------------------------------------------------

Tavo::ErrorStatus TavoLayoutManager::copyLayout(const wchar_t *sourceName, const wchar_t *newName)
{
    // The base class has to be named here and in the other forwarding methods: an unqualified call
    // would come back to the override and recurse without end.
    return KtDbLayoutManagerBase::copyLayout(sourceName, newName);
}

Tavo::ErrorStatus TavoLayoutManager::createLayout(const wchar_t *name, KtDbObjectId &layoutId,
                                                  KtDbObjectId &blockId, KtDbDatabase *db)
{
    return KtDbLayoutManagerBase::createLayout(name, layoutId, blockId, db);
}

Tavo::ErrorStatus TavoLayoutManager::renameLayout(const wchar_t *oldName, const wchar_t *newName)
{
    return KtDbLayoutManagerBase::renameLayout(oldName, newName);
}

Tavo::ErrorStatus TavoLayoutManager::cloneLayout(KtDbLayout *layout, const wchar_t *newName,
                                                 int tabOrder)
{
    return KtDbLayoutManagerBase::cloneLayout(layout, newName, tabOrder);
}

KtDbObjectId TavoLayoutManager::getNonRectVPIdFromClipId(KtDbObjectId clipId)
{
    return KtDbLayoutManagerBase::getNonRectVPIdFromClipId(clipId);
}

bool TavoLayoutManager::isVpnumClipped(int number)
{
    return KtDbLayoutManagerBase::isVpnumClipped(number);
}

int TavoLayoutManager::countLayouts(KtDbDatabase *db)
{
    return KtDbLayoutManagerBase::countLayouts(db);
}

void TavoLayoutManager::addReactor(KtDbLayoutManagerReactor *reactor)
{
    KtDbLayoutManagerBase::addReactor(reactor);
}

void TavoLayoutManager::removeReactor(KtDbLayoutManagerReactor *reactor)
{
    KtDbLayoutManagerBase::removeReactor(reactor);
}

// ---- Switching ------------------------------------------------------------------------------

Tavo::ErrorStatus TavoLayoutManager::setCurrentLayout(const wchar_t *name)
{
    // The layout comes back open, so both ids are taken and it is closed before the switch starts
    // changing layouts.
    KtDbLayout *target = findLayoutNamed(name, false);
    if (!target)
        return Tavo::eSetFailed;
    const KtDbObjectId layoutId = target->objectId();
    const KtDbObjectId blockId = target->getBlockTableRecordId();
    (void)target->close();

    // The name is copied: the layout that holds it may change during the switch.
    const std::wstring oldName = layoutMgrTextOrEmpty(findActiveLayout(true));
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    if (editor)
        editor->fire_layoutToBeSwitched(oldName.c_str(), name);

    // When the working database is not the current document's, the base makes the whole switch,
    // and none of the undo bracket, viewport loading or screen refresh below takes place.
    if (layoutMgrCurrentDocumentDatabase() != ktdbWorkingDatabase())
        return KtDbLayoutManagerBase::setCurrentLayout(name);

    // This name goes into the undo record, while oldName goes to the notifications. It is read
    // from TILEMODE and the current block, so it must be taken before either changes; both names
    // are copied because layouts own such strings.
    const std::wstring leaving = layoutMgrTextOrEmpty(currentLayoutName());
    const std::wstring newName = name;
    const bool started = BeginLayoutSwitch(leaving.c_str(), newName.c_str(), nullptr);

    KtDbDatabase *db = layoutMgrSwitchDatabase();
    KtDbObjectId modelSpace, paperSpace;
    ktdbLayoutSpaceBlocks(db, modelSpace, paperSpace);
    if (db) {
        // Three cases: the target is model space, the block that already is the paper space, or
        // another paper layout, which must first be exchanged in. In the first and last,
        // currentLayoutId is asked before TILEMODE or the blocks change; later it would name the
        // layout being entered, and the viewport saved to the header would be the wrong one.
        if (blockId == modelSpace) {
            (void)TavoLayoutUtil::saveAcitveVp2DbHeader(db, currentLayoutId());
            layoutMgrSetTilemodeInDatabase(db, true);
        } else if (blockId == paperSpace) {
            (void)saveCurrentLayoutStatus(db);
            (void)saveCurrentVpsStatus(db);
            // TILEMODE has to be off before the viewports are loaded, because loadLayoutViewports
            // does nothing while it is on. The same order holds in the branch below.
            layoutMgrSetTilemodeInDatabase(db, false);
            TavoLayoutUtil::loadLayoutViewports(db, layoutId);
        } else {
            (void)TavoLayoutUtil::saveAcitveVp2DbHeader(db, currentLayoutId());
            (void)exchangeLayout(db, blockId);
            layoutMgrSetTilemodeInDatabase(db, false);
            TavoLayoutUtil::loadLayoutViewports(db, layoutId);
        }
    }

    if (TavoPickfirstProc *pickfirst = tavoGetPickfirstProc())
        pickfirst->doAction(TavoPickfirstProc::kClear);
    if (TavoGraphics *graphics = layoutMgrActiveDrawingGraphics()) {
        graphics->updateLayout();
        graphics->repairScreenRect(nullptr);
    }
    KtApLayoutManagerImp::getInstance()->updateLayoutTabs();
    // The bracket closes only after the selection, screen and tabs are updated, so database
    // changes those steps may make are not recorded. The notifications follow with recording
    // restored, so what listeners change is not hidden from undo.
    EndLayoutSwitch(started, nullptr);

    if (editor)
        editor->fire_layoutSwitched(oldName.c_str());
    sendLayoutSwitched(oldName.c_str(), getActiveLayoutBTRId());
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoLayoutManager::setCurrentLayoutId(KtDbObjectId layoutId)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead) != Tavo::eOk || !object)
        return Tavo::eSetFailed;
    const KtDbLayout *layout = KtDbLayout::cast(object);
    const wchar_t *name = nullptr;
    const bool named = layout && layout->getLayoutName(name) == Tavo::eOk && name;
    // The name belongs to the layout, so it is copied while the object is still open;
    // setCurrentLayout then opens and closes layouts by itself.
    const std::wstring text = named ? name : L"";
    (void)object->close();
    if (!named)
        return Tavo::eSetFailed;
    return setCurrentLayout(text.c_str());
}

const wchar_t *TavoLayoutManager::currentLayoutName() const
{
    // Answers null both when no current layout opens and when its name cannot be read. The string
    // stays the layout's after the close, so a caller about to change layouts must copy it first.
    KtDbLayout *layout = layoutMgrOpenCurrentLayout(layoutMgrSwitchDatabase());
    if (!layout)
        return nullptr;
    const wchar_t *name = nullptr;
    if (layout->getLayoutName(name) != Tavo::eOk)
        name = nullptr;
    (void)layout->close();
    return name;
}

KtDbObjectId TavoLayoutManager::currentLayoutId() const
{
    KtDbLayout *layout = layoutMgrOpenCurrentLayout(layoutMgrSwitchDatabase());
    if (!layout)
        return KtDbObjectId();
    const KtDbObjectId id = layout->objectId();
    (void)layout->close();
    return id;
}

bool BeginLayoutSwitch(const wchar_t *oldName, const wchar_t *newName,
                       TavoUndoController *controller)
{
    controller = layoutMgrSwitchController(controller);
    // True without a controller is harmless to the pairing: EndLayoutSwitch looks for one in the
    // same way, finds none and returns.
    if (!controller)
        return true;
    KtDbDatabase *db = controller->database();
    // With recording already off, false tells EndLayoutSwitch to leave it off and not to close a
    // command that was never opened.
    if (!db->undoRecording())
        return false;
    if (oldName && newName) {
        // During a replay the handler has already written the record, and the running undo or redo
        // does the grouping, so neither a command nor a second record is added. Recording is
        // turned off in both cases.
        if (!controller->isRollingBack()) {
            (void)controller->beginCommand(L"Layout switch", nullptr, false, 3);
            layoutMgrWriteSwitchRecord(controller, oldName, newName);
        }
        // The switch's own changes of the database are not recorded: its record replays it.
        db->disableUndoRecording(true);
    }
    return true;
}

void EndLayoutSwitch(bool started, TavoUndoController *controller)
{
    controller = layoutMgrSwitchController(controller);
    if (!controller)
        return;
    // Recording goes back to what it was: on after a started switch, still off when it was off
    // before. It is restored before endCommand, and the rollback test matches the one in
    // BeginLayoutSwitch, so a command is closed only if one was opened.
    controller->database()->disableUndoRecording(!started);
    if (started && !controller->isRollingBack())
        (void)controller->endCommand(false);
}

void SwitchLayoutUndoHandler(TavoUndoController *controller, TavoDwgUndoFiler *filer)
{
    layoutMgrReplaySwitch(controller, filer, true);
}

void SwitchLayoutRedoHandler(TavoUndoController *controller, TavoDwgUndoFiler *filer)
{
    layoutMgrReplaySwitch(controller, filer, false);
}

// ---- Names ----------------------------------------------------------------------------------

const wchar_t *TavoLayoutManager::defaultName()
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    KtDbDictionary *dict = nullptr;
    if (!db || db->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return nullptr;
    const KtString text = pvGetMorvaResourceString(kLayoutMgrTextId);
    const wchar_t *stem = text.isEmpty() ? L"Layout" : text.kwszPtr();
    // Tries 1, 2, 3 and so on, rescanning the dictionary for each number. A name counts as taken
    // when an entry merely begins with it: with "Layout1" and "Layout2" present the answer is
    // "Layout3", and with "Layout12" alone it is "Layout2", because "Layout12" begins with
    // "Layout1".
    for (int n = 1; n < std::numeric_limits<int>::max(); ++n) {
        (void)std::swprintf(s_defaultName, kDefaultNameBufferSize, L"%ls%d", stem, n);
        const std::size_t length = std::wcslen(s_defaultName);
        bool taken = false;
        KtDbDictionaryIterator *it = dict->newIterator();
        for (; it && !it->done() && !taken; it->next()) {
            const wchar_t *entry = it->name();
            taken = entry && layoutMgrBeginsWithNoCase(entry, s_defaultName, length);
        }
        // The iterator is made anew for each number and owned here; deleting it after the loop
        // also covers the early stop at a match.
        delete it;
        if (!taken)
            break;
    }
    (void)dict->close();
    return s_defaultName;
}

Tavo::ErrorStatus TavoLayoutManager::updateLayoutName(KtDbObjectId layoutId)
{
    const KtString text = pvGetMorvaResourceString(kLayoutMgrTextId);
    // A local buffer leaves the text last returned by defaultName untouched. Number 1 is used
    // without a search for a free one, and the base's rename decides the status.
    wchar_t name[kDefaultNameBufferSize];
    (void)std::swprintf(name, kDefaultNameBufferSize, L"%ls%d",
                        text.isEmpty() ? L"Layout" : text.kwszPtr(), 1);
    return KtDbLayoutManagerBase::renameLayout(layoutId, name);
}

wchar_t *TavoLayoutManager::getLayoutNameFromOldWithDefFormat(const wchar_t *name)
{
    if (!name)
        return nullptr;
    std::wstring base(name, std::min(std::wcslen(name), kLayoutMgrMaxNameCopy));

    // "Name(7)" goes on with "Name(8)"; any other name gets " (2)", " (3)", ...
    long long number = 2;
    const wchar_t *form = L" (%lld)";
    // The search finds the first parenthesis, and everything from there to the closing one at the
    // end must be digits. "A(b)(3)" therefore counts as an ordinary name and gives "A(b)(3) (2)",
    // and "Plan()" fails the length test and gives "Plan() (2)".
    const std::size_t open = base.find(L'(');
    if (open != std::wstring::npos && base.size() >= open + 3 && base.back() == L')') {
        const std::wstring digits = base.substr(open + 1, base.size() - open - 2);
        bool allDigits = !digits.empty();
        long long value = 0;
        for (wchar_t c : digits) {
            // The number must fit 32 bits. The first comparison lets the exact one run only near
            // the limit: 2147483647 is accepted and goes on with 2147483648, held in a long long,
            // while a written 2147483648 is refused and the name gets " (2)" instead.
            if (c < L'0' || c > L'9'
                || value > (std::numeric_limits<std::int32_t>::max() - 9) / 10
                           && value * 10 + (c - L'0') > std::numeric_limits<std::int32_t>::max()) {
                allDigits = false;
                break;
            }
            value = value * 10 + (c - L'0');
        }
        if (allDigits) {
            // Only the text from the parenthesis on is cut, so a space before it stays. "Layout1
            // (2)" leaves "Layout1 " and, with the form that has no space of its own, becomes
            // "Layout1 (3)".
            base.erase(open);
            number = value + 1;
            form = L"(%lld)";
        }
    }
    // Decoding comes after the number is split off and before the length is measured, so a decoded
    // escape is an ordinary character in the count.
    base = layoutMgrDecodeEscapes(base);

    for (;; ++number) {
        wchar_t suffix[32];
        (void)std::swprintf(suffix, 32, form, number);
        const std::size_t suffixLength = std::wcslen(suffix);
        // The stem is taken afresh from base for every number, since a longer suffix leaves less
        // room. A name of 256 units keeps 252 before " (2)" and 251 before " (10)".
        std::wstring stem = base;
        if (layoutMgrUnitCount(stem) + suffixLength > std::size_t(kMaxCopyNameLength))
            stem = layoutMgrKeepUnits(stem, std::size_t(kMaxCopyNameLength) - suffixLength);
        const std::wstring candidate = stem + suffix;
        // A layout found under the candidate name comes back open and must be closed before the
        // next number is tried. The loop ends only when a name is free, and the caller then owns
        // the returned copy.
        KtDbLayout *existing = findLayoutNamed(candidate.c_str(), false);
        if (!existing)
            return _pvStrdup(candidate.c_str());
        (void)existing->close();
    }
}

// ---- Activating, cloning and importing ------------------------------------------------------

Tavo::ErrorStatus TavoLayoutManager::candidateActivateLayout(KtDbObjectId &layoutId, bool &created,
                                                             KtDbDatabase *db,
                                                             const KtDbObjectId *excludedId)
{
    Tavo::ErrorStatus es =
            KtDbLayoutManagerBase::candidateActivateLayout(layoutId, created, db, excludedId);
    // The id decides, not the status: when the base found a layout, its status and its value of
    // created go back unchanged.
    if (!layoutId.isNull())
        return es;
    wchar_t *name = KtApLayoutManagerImp::getInstance()->getNextNewLayoutName(db);
    KtDbObjectId blockId;
    es = createLayout(name, layoutId, blockId, db);
    // The proposed name is a heap string owned here; it is freed whether or not createLayout
    // succeeded.
    _pvStrdupFree(name);
    if (es == Tavo::eOk)
        created = true;
    return es;
}

KtDbObjectId TavoLayoutManager::cloneLayout(KtDbDatabase *targetDb, KtDbLayout *layout,
                                            const wchar_t *newName, int)
{
    if (!layout)
        return KtDbObjectId();
    const wchar_t *sourceName = nullptr;
    if (layout->getLayoutName(sourceName) != Tavo::eOk)
        sourceName = nullptr;
    const std::wstring name = layoutMgrTextOrEmpty(sourceName);
    const KtDbObjectId layoutId = layout->objectId();
    // Reactors told of a coming copy hear exactly one closing message, either the abort or the
    // completed copy. The source name is copied because it is used again after the cloning.
    sendLayoutToBeCopied(name.c_str(), layoutId);

    KtDbObjectId copyId;
    KtDbIdMapping idMap;
    if (targetDb && idMap.setDestDb(targetDb) == Tavo::eOk) {
        KtArray<KtDbObjectId> blocks, layouts;
        const KtDbObjectId sourceBlock = layout->getBlockTableRecordId();
        blocks.append(sourceBlock);
        layouts.append(layoutId);
        Tavo::ErrorStatus es;
        // Within one database both objects are deep cloned and the copied layout keeps the
        // source's owner; between databases they are wblock cloned. In both cases the block goes
        // first and shares idMap with the layout, so the layout can be tied to the copied block.
        if (layout->database() == targetDb) {
            es = targetDb->deepCloneObjects(blocks, targetDb->blockTableId(), idMap, true);
            if (es == Tavo::eOk)
                es = targetDb->deepCloneObjects(layouts, layout->ownerId(), idMap, false);
        } else {
            es = targetDb->wblockCloneObjects(blocks, targetDb->blockTableId(), idMap,
                                              KtDb::kDrcIgnore, true);
            // A block the target has already (its own paper space of that name) stays the
            // target's: a layout made on it would share another layout's block, so nothing is
            // copied.
            KtDbIdPair blockPair(sourceBlock, KtDbObjectId(), false);
            // The clone call can succeed without making a new block, so the map is asked as well.
            // The status set here only keeps the layout from being cloned; the caller sees just a
            // null id.
            if (es == Tavo::eOk && (!idMap.compute(blockPair) || !blockPair.isCloned())) {
                targetDb->abortDeepClone(idMap);
                es = Tavo::eDuplicateRecordName;
            }
            if (es == Tavo::eOk) {
                // Only the layout is cloned with name mangling, so a layout of the same name in
                // the target does not stop the copy, which may then carry a different name.
                es = targetDb->wblockCloneObjects(layouts, targetDb->layoutDictionaryId(), idMap,
                                                  KtDb::kDrcMangleName, false);
            }
        }
        // Only a layout the clone made is a copy; one mapped onto the target's own is not.
        KtDbIdPair pair(layoutId, KtDbObjectId(), false);
        if (es == Tavo::eOk && idMap.compute(pair) && pair.isCloned())
            copyId = pair.value();
    }
    if (copyId.isNull())
        sendAbortLayoutCopy(name.c_str(), layoutId);
    else
        sendLayoutCopied(name.c_str(), layoutId, newName, copyId);
    return copyId;
}

Tavo::ErrorStatus TavoLayoutManager::importLayout(KtDbObjectId layoutId, KtDbDatabase *sourceDb,
                                                  KtDbDatabase *targetDb)
{
    // Missing arguments, a layout that does not open and a failed insert all answer eOk as well,
    // so the status does not tell whether anything was imported.
    if (!sourceDb || !targetDb || layoutId.isNull())
        return Tavo::eOk;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead) != Tavo::eOk || !object)
        return Tavo::eOk;
    const KtDbLayout *layout = KtDbLayout::cast(object);
    const KtDbObjectId blockId = layout ? layout->getBlockTableRecordId() : KtDbObjectId();
    (void)object->close();
    std::wstring blockName;
    // The variable is used again here, which relies on the layout having been closed above. The
    // block's name is copied before the block is closed; if it cannot be read the name stays empty
    // and nothing is inserted.
    if (ktdbOpenKtDbObject(object, blockId, KtDb::kForRead) == Tavo::eOk && object) {
        const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
        const wchar_t *text = nullptr;
        if (block && block->getName(text) == Tavo::eOk)
            blockName = layoutMgrTextOrEmpty(text);
        (void)object->close();
    }
    if (!blockName.empty()) {
        KtDbObjectId insertedId;
        (void)targetDb->insert(insertedId, blockName.c_str(), L"*Paper_Space", sourceDb, true);
    }
    return Tavo::eOk;
}
