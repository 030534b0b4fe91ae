// The layers of the current drawing: listing, reading and switching their flags.

#include "PvLayerUtility.h"

#include "KtApDocImpManager.h"
#include "KtApDocManager.h"
#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbUcsConversion.h"
#include "KtDbViewport.h"
#include "KtEdFlatFunctions.h"
#include "KtRxModuleGlobal.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <functional>

// The working database as of the last getCurrentDb() call, or null. Walking the layers refreshes
// it, and writeLayer() and getAllLayerDate() read it straight after that.
KtDbDatabase *pCurDb = nullptr;

namespace {

// Lineweights of the lineweight index table, in hundredths of a millimetre.
constexpr int kLineWeights[32] = {0,   5,   9,  13, 15, 18, 20,  25,  30,  35,  40,
                                  50,  53,  60, 70, 80, 90, 100, 106, 120, 140, 158,
                                  200, 211, -1, -1, -1, -1, -1,  -1,  -2,  -3};

const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

QString flagText(bool value)
{
    return value ? kTrue : kFalse;
}

// Turns a copy handed over by the database into text and releases the copy.
QString takeText(wchar_t *copy)
{
    if (!copy)
        return QString();
    // The text is copied out before the buffer is released.
    const QString text = QString::fromWCharArray(copy);
    void *buffer = copy;
    ktutDelBuffer(buffer);
    return text;
}

QString recordName(const KtDbSymbolTableRecord *record)
{
    wchar_t *name = nullptr;
    if (record->getName(name) != Tavo::eOk)
        return QString();
    return takeText(name);
}

// Calls use with every layer record of the current drawing that opens for read, in table order;
// use answers false to keep the record open and stop the walk. Answers the record kept open, or
// null.
KtDbLayerTableRecord *walkLayers(const std::function<bool(KtDbLayerTableRecord *)> &use)
{
    KtDbDatabase *db = getCurrentDb();
    if (!db)
        return nullptr;
    KtDbLayerTable *table = nullptr;
    if (db->getSymbolTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return nullptr;
    KtDbLayerTableIterator *iterator = nullptr;
    // The table is closed as soon as the iterator exists, whether or not that succeeded, so no
    // later return leaves it open.
    const Tavo::ErrorStatus es = table->newIterator(iterator, true, true);
    (void)table->close();
    if (es != Tavo::eOk || !iterator)
        return nullptr;
    KtDbLayerTableRecord *kept = nullptr;
    for (iterator->start(true, true); !iterator->done(); iterator->step(true, true)) {
        KtDbLayerTableRecord *record = nullptr;
        if (iterator->getRecord(record, KtDb::kForRead, false) != Tavo::eOk || !record)
            continue;
        // A record kept here stays open for read, and the caller must close it. Records that do
        // not stop the walk are closed before the next step, so use must not store their pointers.
        if (!use(record)) {
            kept = record;
            break;
        }
        (void)record->close();
    }
    delete iterator;
    return kept;
}

void fillItem(KtDbLayerTableRecord *record, PvCc::LayerItemData &data)
{
    const KtCmColor colour = record->color();
    data.isOn = !record->isOff();
    data.isLocked = record->isLocked();
    data.isFrozen = record->isFrozen();
    data.color = QColor(colour.red(), colour.green(), colour.blue());
    data.name = recordName(record);
}

// The document of a drawing locked for write for a scope. A click in the panel comes from the
// application context, where an open drawing is only readable: without the lock every write is
// refused. A drawing no document holds (a batch run's, a test's) has no lock to take.
class DocumentWriteLock
{
public:
    explicit DocumentWriteLock(const KtDbDatabase *db)
    {
        KtApDocManager *manager = ktDocManagerPtr();
        KtApDocument *doc = manager && db ? manager->document(db) : nullptr;
        // The members are set only when the lock was granted, so the destructor never releases a
        // lock that was not taken. A refusal is not reported here; it shows when upgradeOpen()
        // fails.
        if (doc
            && manager->lockDocument(doc, KtAp::kDocLockWrite, nullptr, nullptr, false)
                       == Tavo::eOk) {
            m_manager = manager;
            m_doc = doc;
        }
    }

    ~DocumentWriteLock()
    {
        if (m_doc)
            (void)m_manager->unlockDocument(m_doc);
    }

    // A copy would unlock the document a second time.
    DocumentWriteLock(const DocumentWriteLock &) = delete;
    DocumentWriteLock &operator=(const DocumentWriteLock &) = delete;

private:
    KtApDocManager *m_manager = nullptr;
    KtApDocument *m_doc = nullptr;
};

// Opens the named layer for write, lets write set the flag and closes it; true when written.
bool writeLayer(const QString &name, const std::function<bool(KtDbLayerTableRecord *)> &write)
{
    // The lookup comes first because it also sets pCurDb, which the lock below needs. The lock is
    // declared after the record is found and released on return, when the record has already been
    // closed.
    KtDbLayerTableRecord *record = getLayerByName(name);
    if (!record)
        return false;
    const DocumentWriteLock lock(pCurDb);
    bool written = false;
    if (record->upgradeOpen() == Tavo::eOk) {
        // Success is what the callback answers; if the upgrade fails, the callback does not run
        // and the result stays false.
        written = write(record);
        (void)record->downgradeOpen();
    }
    (void)record->close();
    return written;
}

QString linetypeText(KtDbLayerTableRecord *record)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, record->linetypeObjectId(), KtDb::kForRead,
                           KtDbSymbolTableRecord::desc(), false)
                != Tavo::eOk
        || !object)
        return QString();
    const KtDbSymbolTableRecord *linetype = KtDbSymbolTableRecord::cast(object);
    const QString text = linetype ? recordName(linetype) : QString();
    (void)object->close();
    return text;
}

// A viewport that cannot be opened counts as not frozen, so the cell holds "true" or "false" and
// is never empty.
QString viewportFreezeText(KtDbDatabase *db, KtDbLayerTableRecord *record)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, ktdbGetCurVportId(db), KtDb::kForRead, KtDbViewport::desc(),
                           false)
                != Tavo::eOk
        || !object)
        return kFalse;
    const KtDbViewport *viewport = KtDbViewport::cast(object);
    const bool frozen = viewport && viewport->isLayerFrozenInViewport(record->objectId());
    (void)object->close();
    return flagText(frozen);
}

// Builds the 13 cells of a layer in a fixed order, from the current flag in column 0 and the name
// in column 1 to the description in column 12. Columns 2 to 4 turn the record's flags round, so
// "true" means on, thawed and unlocked. The colour cell joins display name and components: a layer
// displayed as "red" gives "ll*red;255,0,0".
QStringList layerRow(KtDbDatabase *db, KtDbLayerTableRecord *record)
{
    KtCmColor colour = record->color();
    const wchar_t *display = colour.colorNameForDisplay();
    QStringList row;
    row.reserve(13);
    row << flagText(record->objectId() == db->clayer()) << recordName(record)
        << flagText(!record->isOff()) << flagText(!record->isFrozen())
        << flagText(!record->isLocked())
        << QStringLiteral("ll*") + (display ? QString::fromWCharArray(display) : QString())
                    + QStringLiteral(";%1,%2,%3")
                              .arg(int(colour.red()))
                              .arg(int(colour.green()))
                              .arg(int(colour.blue()))
        << linetypeText(record) << StringByLineWeight(int(record->lineWeight()), false)
        << takeText(record->plotStyleName()) << flagText(record->isPlottable())
        << flagText(record->VPDFLT()) << viewportFreezeText(db, record)
        << takeText(record->description());
    return row;
}

} // namespace

KtDbDatabase *getCurrentDb()
{
    // Cleared first, so that missing services leave null and not the database of an earlier call.
    pCurDb = nullptr;
    if (!s_pServices)
        return nullptr;
    pCurDb = s_pServices->workingDatabase();
    return pCurDb;
}

// The record comes back open for read and the caller must close it; null means no match or no
// drawing. The match is case-sensitive: "walls" does not find "Walls".
KtDbLayerTableRecord *getLayerByName(const QString &name)
{
    return walkLayers([&name](KtDbLayerTableRecord *record) {
        return recordName(record).compare(name, Qt::CaseSensitive) != 0;
    });
}

int lineWeightByIndex(char index)
{
    // The cast keeps a negative char from indexing in front of the table: -1 becomes 255 and
    // answers -1. Index 3 gives 13, index 30 gives -2 and index 31 gives -3.
    const unsigned char byte = static_cast<unsigned char>(index);
    return byte > 31 ? -1 : kLineWeights[byte];
}

// Takes either a lineweight or, with isIndex, a table index of which the low byte counts. Index 3
// becomes 13 and reads "0.13 mm" when the units are millimetres. The three negative values are
// names, not widths, and return before the unit is looked up.
QString StringByLineWeight(int value, bool isIndex)
{
    if (isIndex) {
        const unsigned char byte = static_cast<unsigned char>(value & 0xFF);
        if (byte >= 32)
            return QStringLiteral("Layer");
        value = kLineWeights[byte];
    }
    switch (value) {
    case -3:
        return QStringLiteral("Default");
    case -2:
        return QStringLiteral("Block");
    case -1:
        return QStringLiteral("Layer");
    default:
        break;
    }
    resbuf units{};
    // If the variable cannot be read, the text falls back to millimetres.
    const bool inches = ktedGetVar(L"LWUNITS", &units) == RTNORMAL && units.resval.rint != 1;
    return lineWeightWidthText(value, inches);
}

// The value is in hundredths of a millimetre, and an inch has 2540 of them: 25 reads as 0.25 mm or
// 0.010 inches.
QString lineWeightWidthText(int value, bool inches)
{
    if (inches)
        return QString::asprintf("%1.3f \"", double(float(value) / 2540.0f));
    return QString::asprintf("%1.2f mm", double(float(value) / 100.0f));
}

PvLayerUtility::~PvLayerUtility() = default;

// The caller owns the returned list and must delete it. Without a drawing the list is empty, not
// null.
QList<PvCc::LayerItemData> *PvLayerUtility::getAllLayer()
{
    auto *items = new QList<PvCc::LayerItemData>;
    (void)walkLayers([items](KtDbLayerTableRecord *record) {
        PvCc::LayerItemData data;
        fillItem(record, data);
        items->append(data);
        return true;
    });
    return items;
}

// When this answers false, data is left as it was passed in.
bool PvLayerUtility::getCurrentLayer(PvCc::LayerItemData &data)
{
    KtDbDatabase *db = getCurrentDb();
    if (!db)
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, db->clayer(), KtDb::kForRead, false) != Tavo::eOk || !object)
        return false;
    KtDbLayerTableRecord *record = KtDbLayerTableRecord::cast(object);
    if (record)
        fillItem(record, data);
    (void)object->close();
    // The record is closed by now; the pointer is only compared with null and no longer followed.
    return record != nullptr;
}

void PvLayerUtility::setCurrenLayer(PvCc::LayerItemData) {}

void PvLayerUtility::setLayerByData(PvCc::LayerItemData) {}

// The flag tells whether the layer is to be on: true switches it on, false off. The answer is true
// once the record could be opened for write.
bool PvLayerUtility::setLayerOff(const QString &name, bool on)
{
    return writeLayer(name, [on](KtDbLayerTableRecord *record) {
        record->setIsOff(!on);
        return true;
    });
}

bool PvLayerUtility::setLayerLock(const QString &name, bool locked)
{
    return writeLayer(name, [locked](KtDbLayerTableRecord *record) {
        record->setIsLocked(locked);
        return true;
    });
}

bool PvLayerUtility::setLayerFrozen(const QString &name, bool frozen)
{
    return writeLayer(name, [frozen](KtDbLayerTableRecord *record) {
        // The record's own status decides the answer, so a refused change comes back as false.
        return record->setIsFrozen(frozen) == Tavo::eOk;
    });
}

bool PvLayerUtility::setLayerPlot(const QString &name, bool plottable)
{
    // "Defpoints" never plots: the record takes the value and still reads false.
    return writeLayer(name, [plottable](KtDbLayerTableRecord *record) {
        // Reading the value back catches a record that reports success without changing.
        return record->setIsPlottable(plottable) == Tavo::eOk && record->isPlottable() == plottable;
    });
}

// Appends to rows without clearing them, so a caller that refills a list must empty it first. The
// answer counts the rows added by this call, 0 without a drawing.
int PvLayerUtility::getAllLayerDate(QList<QStringList> &rows)
{
    int count = 0;
    (void)walkLayers([&rows, &count](KtDbLayerTableRecord *record) {
        rows.append(layerRow(pCurDb, record));
        ++count;
        return true;
    });
    return count;
}

// A variable that cannot be read counts as not being in model space.
bool PvLayerUtility::isModelSpace()
{
    resbuf value{};
    return ktedGetVar(L"TILEMODE", &value) == RTNORMAL && value.resval.rint == 1;
}
