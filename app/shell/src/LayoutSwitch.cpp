// Switching between the model space and the layouts of the active drawing.
#include "LayoutSwitch.h"

#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtApLayoutManagerImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFunctions.h"
#include "KtDbLayout.h"
#include "KtDbTransactionManager.h"
#include "KtEdFlatFunctions.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <QSignalBlocker>
#include <QString>
#include <QVariant>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "CTavoDwgDoc.h"

namespace PVUI {

namespace {

// Longer names are cut to this many characters, followed by "...".
const std::size_t kShownNameLength = 31;

// The model layout's reserved name in its localised form; "Model" while none is known.
std::wstring modelLayoutName()
{
    const wchar_t *name = ktdbGetReservedString(KtDb::kReservedModel, true);
    return name && *name ? std::wstring(name) : std::wstring(L"Model");
}

// Compares without regard to case. A null second text equals nothing, not even an empty first one.
bool sameTextNoCase(const std::wstring &a, const wchar_t *b)
{
    return b
           && QString::fromStdWString(a).compare(QString::fromWCharArray(b), Qt::CaseInsensitive)
                      == 0;
}

// Copies the text with its terminator, so "Model" takes six wchar_t. The memory comes from malloc
// because freeRecord() returns it with free. The result is null when memory runs out, which
// newRecord() checks.
wchar_t *heapText(const std::wstring &text)
{
    auto *copy = static_cast<wchar_t *>(std::malloc((text.size() + 1) * sizeof(wchar_t)));
    if (copy)
        std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    return copy;
}

// The combo's text of a layout name: cut when longer than 31 characters, "&" doubled so that it
// shows as itself rather than as a shortcut mark.
std::wstring displayTextOf(const std::wstring &name, bool &shortened)
{
    // The cut comes before the doubling, so it cannot split a doubled "&", and the added marks do
    // not count towards the limit. A name of 40 characters becomes its first 31 plus "...", 34 in
    // all; "A&B" becomes "A&&B" and is not reported as shortened.
    shortened = name.size() > kShownNameLength;
    const std::wstring shown = shortened ? name.substr(0, kShownNameLength) + L"..." : name;
    std::wstring text;
    for (wchar_t c : shown) {
        text += c;
        if (c == L'&')
            text += L'&';
    }
    return text;
}

// Undoes newRecord(): the record was built by placement new in malloc memory, so its destructor is
// called by hand and the memory goes back through free, not delete. A record with one text missing
// is fine too, since free() accepts null.
void freeRecord(tagtabnode *record)
{
    if (!record)
        return;
    std::free(record->layoutName);
    std::free(record->displayText);
    record->~tagtabnode();
    std::free(record);
}

// Copies what the list needs out of the layout, so the record stays usable after the layout is
// closed. Returns null when memory runs out; otherwise the caller owns the record and gives it
// back through freeRecord().
tagtabnode *newRecord(const KtDbLayout *layout, const std::wstring &modelName)
{
    void *memory = std::malloc(sizeof(tagtabnode));
    if (!memory)
        return nullptr;
    auto *record = new (memory) tagtabnode;
    const int order = layout->getTabOrder();
    // A tab order of -1 becomes INT_MAX, so that resortLayoutDataList() puts the layout at the end
    // instead of the front.
    record->tabOrder = order == -1 ? INT_MAX : order;
    record->tabSelected = layout->getTabSelected();
    record->layoutId = layout->objectId();
    const wchar_t *stored = nullptr;
    std::wstring name = layout->getLayoutName(stored) == Tavo::eOk && stored ? stored : L"";
    // The model layout is stored under its localised name, the same form setCurrentLayoutIndex()
    // uses for the active tab; otherwise the two would not match.
    if (ktdbIsReservedString(name.c_str(), KtDb::kReservedModel))
        name = modelName;
    record->layoutName = heapText(name);
    record->displayText = heapText(displayTextOf(name, record->shortened));
    if (!record->layoutName || !record->displayText) {
        freeRecord(record);
        return nullptr;
    }
    return record;
}

CTavoDwgDoc *activeDocument()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->ActiveTavoDocument() : nullptr;
}

// The name and id of the drawing's current layout: the layout of its model space with TILEMODE
// on, else of its paper space. False when the block or its layout cannot be read or has no name.
bool currentLayoutOf(KtDbDatabase *db, std::wstring &name, KtDbObjectId &layoutId)
{
    // Goes from the block table to the block record and on to its layout. Each object opened on
    // the way is closed again on each path out, the table as soon as the record has been fetched.
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return false;
    KtDbBlockTableRecord *block = nullptr;
    const Tavo::ErrorStatus opened =
            table->getAt(db->tilemode() ? L"*Model_Space" : L"*Paper_Space", block, KtDb::kForRead);
    (void)table->close();
    if (opened != Tavo::eOk || !block)
        return false;
    if (!block->isLayout()) {
        (void)block->close();
        return false;
    }
    layoutId = block->getLayoutId();
    (void)block->close();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    const KtDbLayout *layout = KtDbLayout::cast(object);
    const wchar_t *stored = nullptr;
    if (layout && layout->getLayoutName(stored) == Tavo::eOk && stored)
        name = stored;
    (void)object->close();
    // An empty name is the sign of failure here, so the caller must pass in an empty string, as
    // updateContents() does.
    return !name.empty();
}

} // namespace

LayoutSwitchCombo::LayoutSwitchCombo(QWidget *parent) : QComboBox(parent)
{
    setFrame(true);
    setFixedHeight(22);
}

LayoutSwitchCombo::~LayoutSwitchCombo() = default;

// From here on a change of the combo's index switches the layout, whether the user or the code
// made it. Code that moves the index for display must block the combo's signals, as the methods
// below do.
LayoutSwitchCtrl::LayoutSwitchCtrl(LayoutSwitchCombo *combo, QObject *parent)
    : LayoutSwitchCtrlInterface(parent), m_combo(combo)
{
    if (m_combo)
        connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &LayoutSwitchCtrl::setCurrentLayoutIndex);
}

LayoutSwitchCtrl::~LayoutSwitchCtrl()
{
    // The combo may outlive the records its entries point at: it forgets them first.
    if (m_combo) {
        // Keeps the index change made by clear() from calling back into a controller that is being
        // destroyed.
        const QSignalBlocker blocker(m_combo);
        m_combo->clear();
    }
    clearItemsData();
}

// Rebuilds the records from the drawing's layout dictionary and refills the combo box from them.
// What must be readable is opened first: on an early return the old records and entries stay as
// they were. Afterwards combo row i stands for m_items[i], which setCurrentLayoutIndex() and
// selectEntryNamed() rely on.
void LayoutSwitchCtrl::updateContents()
{
    const std::wstring modelName = modelLayoutName();
    CTavoDwgDoc *doc = activeDocument();
    KtDbDatabase *db = doc ? doc->GetDatabase() : nullptr;
    if (!db)
        return;
    std::wstring currentName;
    KtDbObjectId currentId;
    if (!currentLayoutOf(db, currentName, currentId))
        return;
    KtDbDictionary *dictionary = nullptr;
    if (db->getLayoutDictionary(dictionary, KtDb::kForRead) != Tavo::eOk || !dictionary)
        return;

    clearItemsData();
    KtApDocument *document = doc->GetKtApDocument();
    KtDbTransactionManager *transactions = document ? document->transactionManager() : nullptr;
    KtDbDictionaryIterator *it = dictionary->newIterator();
    for (; it && !it->done(); it->next()) {
        KtDbObject *object = nullptr;
        bool inTransaction = false;
        Tavo::ErrorStatus status = it->getObject(object, KtDb::kForRead);
        // A layout a command holds open for write is read through a transaction instead.
        if (status == Tavo::eWasOpenForWrite && transactions) {
            KtTransaction *transaction = transactions->startTransaction();
            // Recorded even if the read that follows fails, so that a started transaction is ended
            // in either case. An object obtained this way belongs to the transaction and is not
            // closed by hand.
            inTransaction = transaction != nullptr;
            status = transaction
                             ? transaction->getObject(object, it->objectId(), KtDb::kForRead, true)
                             : status;
        }
        if (status == Tavo::eOk && object) {
            if (const KtDbLayout *layout = KtDbLayout::cast(object)) {
                // A layout whose record could not be made is left out; the rest of the list is
                // still built.
                if (tagtabnode *record = newRecord(layout, modelName)) {
                    // Placed at the front, the model layout keeps first place in the sort below
                    // unless another record has a smaller tab order.
                    if (sameTextNoCase(modelName, record->displayText))
                        m_items.prepend(record);
                    else
                        m_items.append(record);
                }
            }
        }
        if (inTransaction)
            (void)transactions->endTransaction();
        else if (status == Tavo::eOk && object)
            (void)object->close();
    }
    delete it;
    (void)dictionary->close();

    // Must come before the combo is filled, because rows and records are matched by position.
    resortLayoutDataList(m_items);

    if (!m_combo)
        return;
    // Refilling is no choice of the user's: the index changes it makes switch nothing.
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    // If no record carries the current layout's id, the first entry is shown.
    int current = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        // The entry carries a plain pointer to the record; m_items stays the owner.
        tagtabnode *record = m_items.at(i);
        m_combo->addItem(QIcon(), QString::fromWCharArray(record->displayText),
                         QVariant::fromValue(static_cast<void *>(record)));
        if (record->layoutId == currentId)
            current = i;
    }
    // An empty list selects nothing, which a combo box expresses as -1.
    m_combo->setCurrentIndex(m_items.isEmpty() ? -1 : current);
}

// Carries out a choice made in the combo box. The index is negative when nothing is selected, and
// then there is nothing to switch to. The document is locked for write around the switch; without
// the lock no switch is tried.
void LayoutSwitchCtrl::setCurrentLayoutIndex(int index)
{
    if (index < 0)
        return;
    KtApDocImpManager *manager = getKtApDocImpManager();
    if (!manager
        || manager->lockCurDocument(L"PVLAYOUTOPER", KtAp::kDocLockWrite, true, false) != Tavo::eOk)
        return;
    KtApLayoutManagerImp *layouts = KtApLayoutManagerImp::getInstance();
    const wchar_t *active = layouts ? layouts->findActiveTab() : nullptr;
    tagtabnode *record = index < m_items.size() ? m_items.at(index) : nullptr;
    if (active && record && record->displayText && record->layoutName) {
        // Brings the active tab's name into the form the records use: the reserved model name
        // gives way to its localised form. If it then equals the chosen name, the layout is
        // already active and no switch is made; if a switch is refused, the combo goes back to
        // this name.
        const std::wstring activeName = ktdbIsReservedString(active, KtDb::kReservedModel)
                                                ? modelLayoutName()
                                                : std::wstring(active);
        // The layout is named by its id: the shown text may be cut or carry doubled "&".
        if (!sameTextNoCase(activeName, record->layoutName)
            && layouts->setCurrentLayoutId(record->layoutId) != Tavo::eOk)
            selectEntryNamed(activeName);
    }
    (void)manager->unlockCurDocument();
}

// Moves the combo box to the named layout without switching to it. The comparison uses the full
// layoutName, since the shown text may be cut. When no record matches, the selection stays as it
// is.
void LayoutSwitchCtrl::selectEntryNamed(const std::wstring &name)
{
    if (!m_combo)
        return;
    for (int i = 0; i < m_items.size(); ++i) {
        if (sameTextNoCase(name, m_items.at(i)->layoutName)) {
            // Without the blocker the index change would run setCurrentLayoutIndex() again, from
            // inside its own failure path.
            const QSignalBlocker blocker(m_combo);
            m_combo->setCurrentIndex(i);
            return;
        }
    }
}

void LayoutSwitchCtrl::slotUpdateContents()
{
    updateContents();
}

// Frees the records and empties the list but leaves the combo box alone; its entries point at
// these records, so the caller has to clear it as well.
void LayoutSwitchCtrl::clearItemsData()
{
    for (tagtabnode *record : qAsConst(m_items))
        freeRecord(record);
    m_items.clear();
}

// Sorts in place by ascending tab order, swapping whenever a later record is smaller than the one
// at i. Orders 3, 1, 2 become 1, 3, 2 in the first round and 1, 2, 3 in the second. Records that
// had no order carry INT_MAX and end up last.
void LayoutSwitchCtrl::resortLayoutDataList(QList<tagtabnode *> &records)
{
    for (int i = 0; i < records.size(); ++i)
        for (int j = i + 1; j < records.size(); ++j)
            if (records.at(j)->tabOrder < records.at(i)->tabOrder)
                records.swapItemsAt(i, j);
}

// Tells whether a layout command may run now. Without a document context the answer is yes. A
// running command (depth above 0) or a locked active view makes it no. If the data context,
// viewport or graphics is missing, the view counts as not locked.
bool LayoutSwitchCtrl::CanDoLayoutCommand()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    if (!context)
        return true;
    if (context->cmdDepth() > 0)
        return false;
    TavoDocDataContext *data = context->tavoDocDataContext();
    TavoViewport *viewport = data ? data->activeTavoVP() : nullptr;
    // The active viewport's view is its graphics' active view.
    TavoGraphics *graphics = viewport ? viewport->graphics() : nullptr;
    return !(graphics && graphics->isViewLocked(graphics->activeGsView()));
}

} // namespace PVUI
