// The layer panel's refresh after a layer change: the layer table's reload and the layer combo
// box's refill on a drawing of 10,000 layers, against filling a QStandardItemModel with the
// same 13 texts per row.
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvCcLayerComboBox.h"
#include "PvCcLayerTableWidget.h"
#include "PvLayerUtility.h"
#include "PvSysvarAccess.h"

#include <QApplication>
#include <QList>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times three ways of putting 10,001 layer rows into a Qt widget or model: the layer table's
// reload, the combo box's refill, and a plain item model filled from texts read beforehand. The
// benchmarks first call benchDrawing, whose first call builds the application, the working
// database and its layers, and whose later calls return the remembered result. The widgets are
// handed no database here, so that call must come before they are made.
constexpr int kLayerCount = 10000;

class BenchHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

// The widget application and a drawing of kLayerCount layers besides "0" as the working
// database, made once for the program and kept to its end.
bool benchDrawing()
{
    // The static initialiser runs the set-up once, so a failure is remembered too and skips the
    // later benchmarks instead of being tried again.
    static const bool ready = [] {
        // The platform plugin is chosen when the QApplication is constructed, so this default must
        // be set before it; a value already in the environment wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication refers to argc and argv for its whole life, so they cannot be plain locals
        // of the lambda.
        static int argc = 1;
        static char name[] = "PvCcLayerListBench";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        if (!InitializeTavoSysVars())
            return false;
        auto *db = new KtDbDatabase(true, true);
        auto *host = new BenchHost;
        host->setWorkingDatabase(db);
        (void)ktdbSetHostApplicationServices(host);
        KtDbLayerTable *table = nullptr;
        if (db->getSymbolTable(table, KtDb::kForWrite) != Tavo::eOk)
            return false;
        bool added = true;
        for (int i = 1; i <= kLayerCount; ++i) {
            auto *record = new KtDbLayerTableRecord;
            const std::wstring layer = QStringLiteral("Layer%1").arg(i).toStdWString();
            // The add is tried only once the name is set. A record that fails either step is
            // deleted here; the loop goes on, but the set-up then reports failure.
            if (record->setName(layer.c_str()) != Tavo::eOk || table->add(record) != Tavo::eOk) {
                delete record;
                added = false;
                continue;
            }
            (void)record->close();
        }
        (void)table->close();
        return added;
    }();
    return ready;
}

void layerTableReload(benchmark::State &state)
{
    if (!benchDrawing()) {
        state.SkipWithError("no drawing");
        return;
    }
    PvCc::LayerTableWidget table;
    for (auto _ : state) {
        table.InitLayerModel();
        benchmark::DoNotOptimize(table.model()->rowCount());
    }
    state.SetItemsProcessed(state.iterations() * (kLayerCount + 1));
}

void layerComboRefill(benchmark::State &state)
{
    if (!benchDrawing()) {
        state.SkipWithError("no drawing");
        return;
    }
    PvCc::LayerComboBox combo;
    for (auto _ : state) {
        combo.slotUpdate();
        benchmark::DoNotOptimize(combo.count());
    }
    state.SetItemsProcessed(state.iterations() * (kLayerCount + 1));
}

// The same rows, read once, put into a plain item model on every round.
void standardItemModelFill(benchmark::State &state)
{
    if (!benchDrawing()) {
        state.SkipWithError("no drawing");
        return;
    }
    QList<QStringList> rows;
    // The rows are read before the timed loop, so this baseline holds no database cost. The count
    // must be 10,001, the made layers and "0", to match the items reported below.
    if (PvLayerUtility().getAllLayerDate(rows) != kLayerCount + 1) {
        state.SkipWithError("layers not read");
        return;
    }
    QStandardItemModel model(0, 13);
    for (auto _ : state) {
        model.removeRows(0, model.rowCount());
        for (const QStringList &row : rows) {
            QList<QStandardItem *> items;
            items.reserve(13);
            for (int column = 0; column < 13; ++column)
                items << new QStandardItem(row.value(column));
            // The model takes ownership of the items, and removeRows deletes them at the start of
            // the next round, so that clearing is timed as well.
            model.appendRow(items);
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * (kLayerCount + 1));
}

} // namespace

BENCHMARK(layerTableReload)->Unit(benchmark::kMillisecond);
BENCHMARK(layerComboRefill)->Unit(benchmark::kMillisecond);
BENCHMARK(standardItemModelFill)->Unit(benchmark::kMillisecond);
