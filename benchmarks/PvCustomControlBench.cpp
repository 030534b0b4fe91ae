// The layer panel's refresh after a layer change on a drawing of 10,000 layers: the layer table's
// InitLayerModel and the layer combo box's slotUpdate, against the rows read by getAllLayerDate
// and put into a QStandardItemModel as 13 plain items each (unsorted, and sorted by name as the
// table shows them), and against the bare read.
#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "PvCcLayerComboBox.h"
#include "PvCcLayerTableWidget.h"
#include "PvLayerUtility.h"
#include "PvSysvarTestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QStandardItem>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kLayerCount = 10000;

// Discipline prefixes and element names of a building drawing's layer standard.
const wchar_t *const kDisciplines[] = {L"A", L"S", L"M", L"E", L"P", L"C", L"L", L"G"};
const wchar_t *const kElements[] = {L"WALL", L"DOOR", L"GLAZ", L"COLS", L"BEAM", L"DUCT",
                                    L"PIPE", L"LITE", L"POWR", L"ANNO", L"DIMS", L"HATC"};
const wchar_t *const kLinetypes[] = {L"DASHED", L"CENTER", L"HIDDEN", L"PHANTOM", L"DOT"};
const KtDb::LineWeight kWeights[] = {KtDb::kLnWtByLwDefault, KtDb::kLnWt013, KtDb::kLnWt018,
                                     KtDb::kLnWt025,         KtDb::kLnWt035, KtDb::kLnWt050,
                                     KtDb::kLnWt070,         KtDb::kLnWt100, KtDb::kLnWt211};

// Adds the dashed linetypes the layers use (names and a simple pattern; nothing draws them) and
// answers their ids after Continuous's.
std::vector<KtDbObjectId> addLinetypes(KtDbDatabase *db)
{
    std::vector<KtDbObjectId> ids{db->continuousLinetype()};
    KtDbLinetypeTable *table = nullptr;
    if (db->getSymbolTable(table, KtDb::kForWrite) != Tavo::eOk || !table)
        return ids;
    for (const wchar_t *name : kLinetypes) {
        auto *record = new KtDbLinetypeTableRecord;
        KtDbObjectId id;
        if (record->setName(name) != Tavo::eOk) {
            delete record;
            continue;
        }
        record->setNumDashes(2);
        record->setDashLengthAt(0, 0.5);
        record->setDashLengthAt(1, -0.25);
        record->setPatternLength(0.75);
        if (table->add(id, record) != Tavo::eOk) {
            delete record;
            continue;
        }
        (void)record->close();
        ids.push_back(id);
    }
    (void)table->close();
    return ids;
}

// 10,000 layers mixed as a real drawing's are: index and true colours, a few linetypes and
// lineweights, some layers off, frozen, locked, not plotted or frozen in new viewports, and a
// description on every third. The current layer lies in the middle of the table.
bool addLayers(KtDbDatabase *db)
{
    const std::vector<KtDbObjectId> linetypes = addLinetypes(db);
    KtDbLayerTable *table = nullptr;
    if (db->getSymbolTable(table, KtDb::kForWrite) != Tavo::eOk || !table)
        return false;
    KtDbObjectId current;
    const int disciplines = int(sizeof(kDisciplines) / sizeof(kDisciplines[0]));
    const int elements = int(sizeof(kElements) / sizeof(kElements[0]));
    const int weights = int(sizeof(kWeights) / sizeof(kWeights[0]));
    for (int i = 1; i < kLayerCount; ++i) {
        const wchar_t *element = kElements[(i / disciplines) % elements];
        wchar_t name[64];
        std::swprintf(name, 64, L"%ls-%ls-%04d", kDisciplines[i % disciplines], element, i);
        auto *record = new KtDbLayerTableRecord;
        if (record->setName(name) != Tavo::eOk) {
            delete record;
            (void)table->close();
            return false;
        }
        KtCmColor colour;
        if (i % 3 == 0)
            (void)colour.setRGB(static_cast<unsigned char>(i * 37 % 256),
                                static_cast<unsigned char>(i * 91 % 256),
                                static_cast<unsigned char>(i * 53 % 256));
        else
            (void)colour.setColorIndex(static_cast<unsigned short>(1 + i % 255));
        record->setColor(colour);
        record->setLinetypeObjectId(
                linetypes[std::size_t(i % 4 == 0 ? 1 + i / 4 % 5 : 0) % linetypes.size()]);
        record->setLineWeight(kWeights[i % weights]);
        const bool isCurrent = i == kLayerCount / 2;
        record->setIsOff(!isCurrent && i % 7 == 0);
        if (!isCurrent && i % 11 == 0)
            (void)record->setIsFrozen(true);
        record->setIsLocked(i % 5 == 0);
        if (i % 13 == 0)
            (void)record->setIsPlottable(false);
        record->setVPDFLT(i % 17 == 0);
        KtDbObjectId id;
        if (table->add(id, record) != Tavo::eOk) {
            delete record;
            (void)table->close();
            return false;
        }
        // The description is kept in the record's extended data, which needs it in the drawing.
        if (i % 3 == 1) {
            wchar_t text[96];
            std::swprintf(text, 96, L"%ls of level %d, issued for review", element, i % 40);
            (void)record->setDescription(text);
        }
        (void)record->close();
        if (isCurrent)
            current = id;
    }
    (void)table->close();
    return db->setClayer(current) == Tavo::eOk;
}

// The application, the name maps and the drawing, made once for the whole run and kept to the
// end of the process (the offscreen platform dislikes a teardown at exit). Settings, the layer
// table's column choices among them, go to a temporary folder of the run's own.
struct BenchDrawing
{
    BenchDrawing()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", pvSysvarSettingsFolder("config").toLocal8Bit());
        pvSysvarUseSettingsFolder("config");
        static int argc = 1;
        static char name[] = "PvCustomControlBench";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
        maps = new PvSysvarMapsScope;
        drawing = new PvSysvarTestDrawing;
        ready = maps->started && addLayers(drawing->database());
    }

    PvSysvarMapsScope *maps = nullptr;
    PvSysvarTestDrawing *drawing = nullptr;
    bool ready = false;
};

const BenchDrawing &benchDrawing()
{
    static const BenchDrawing *drawing = new BenchDrawing;
    return *drawing;
}

bool skipWithoutDrawing(benchmark::State &state)
{
    if (benchDrawing().ready)
        return false;
    state.SkipWithError("the drawing of 10,000 layers could not be made");
    return true;
}

// What the event loop does right after a refresh is part of it: the events the new widgets
// posted (layout requests, polish) are delivered and the widgets let go of are deleted. Left
// alone, they would pile up from one refresh to the next as no running program lets them.
void finishRefresh()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void layerTableInitLayerModel(benchmark::State &state)
{
    if (skipWithoutDrawing(state))
        return;
    PvCc::LayerTableWidget table;
    table.resize(300, 500);
    for (auto _ : state) {
        table.InitLayerModel();
        finishRefresh();
    }
    state.counters["rows"] = table.model() ? table.model()->rowCount() : 0;
    state.SetItemsProcessed(state.iterations() * kLayerCount);
}

void layerComboBoxSlotUpdate(benchmark::State &state)
{
    if (skipWithoutDrawing(state))
        return;
    PvCc::LayerComboBox combo;
    for (auto _ : state) {
        combo.slotUpdate();
        finishRefresh();
    }
    state.counters["rows"] = combo.count();
    state.SetItemsProcessed(state.iterations() * kLayerCount);
}

// The baseline: the same rows read into a list and put into a standing model as plain items;
// with argument 1 the model is then sorted by name, as the panel shows it.
void standardItemModelFromRows(benchmark::State &state)
{
    if (skipWithoutDrawing(state))
        return;
    const bool sorted = state.range(0) != 0;
    PvLayerUtility utility;
    QStandardItemModel model(0, 13);
    for (auto _ : state) {
        model.setRowCount(0);
        QList<QStringList> rows;
        (void)utility.getAllLayerDate(rows);
        for (const QStringList &row : rows) {
            QList<QStandardItem *> items;
            items.reserve(row.size());
            for (const QString &text : row)
                items.append(new QStandardItem(text));
            model.appendRow(items);
        }
        if (sorted)
            model.sort(1, Qt::AscendingOrder);
        finishRefresh();
    }
    state.counters["rows"] = model.rowCount();
    state.SetItemsProcessed(state.iterations() * kLayerCount);
}

// The read alone: every layer's 13 texts from the drawing into a list.
void getAllLayerDateAlone(benchmark::State &state)
{
    if (skipWithoutDrawing(state))
        return;
    PvLayerUtility utility;
    int count = 0;
    for (auto _ : state) {
        QList<QStringList> rows;
        count = utility.getAllLayerDate(rows);
        benchmark::DoNotOptimize(rows.size());
    }
    state.counters["rows"] = count;
    state.SetItemsProcessed(state.iterations() * kLayerCount);
}

} // namespace

BENCHMARK(layerTableInitLayerModel)->Unit(benchmark::kMillisecond);
BENCHMARK(layerComboBoxSlotUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(standardItemModelFromRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(getAllLayerDateAlone)->Unit(benchmark::kMillisecond);
