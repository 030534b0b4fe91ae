// Test support of the print and page setup dialogs: a printer list of the test's own in place of
// the system's (a build machine has no printers), and an active drawing document over a new
// drawing with the program's host services, its layout manager and a settings store of the
// test's own, with helpers to add named page setups, to change a layout's page setup and to
// make a layout current.
#pragma once

#include "KtApLayoutManagerImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPlotSettings.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbTransactionManagerImp.h"
#include "PvDbTestHost.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotUtils.h"
#include "PvShellTestSupport.h"
#include "PvSystemPrinters.h"
#include "PvSysvarAccess.h"
#include "PvTestDocShell.h"
#include "TavoDocContext.h"
#include "TavoLayoutManager.h"

#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "QHostApplicationServices.h"

/// A printer list of the test's own, installed as the system's for the object's lifetime (the
/// system's own comes back when it goes). Printers and papers are plain fields a test edits.
class PvFakePrintSystem : public PvPrintSystem
{
public:
    PvFakePrintSystem() { PvPrintSystem::setCurrent(this); }

    ~PvFakePrintSystem() override
    {
        if (PvPrintSystem::current() == this)
            PvPrintSystem::setCurrent(nullptr);
    }

    PvFakePrintSystem(const PvFakePrintSystem &) = delete;
    PvFakePrintSystem &operator=(const PvFakePrintSystem &) = delete;

    QList<Printer> printers() const override { return printerList; }

    QString defaultPrinter() const override { return defaultPrinterId; }

    QList<Paper> papers(const QString &printerId) const override
    {
        return paperLists.value(printerId);
    }

    /// Adds a printer with papers; the first one added becomes the default printer.
    void addPrinter(const QString &id, const QString &location, const QString &name,
                    const QList<Paper> &paperList = standardPapers())
    {
        printerList.append(Printer{id, location, name});
        paperLists.insert(id, paperList);
        if (defaultPrinterId.isEmpty())
            defaultPrinterId = id;
    }

    /// A4 upright, 595.28 x 841.89 points, margins 18, 36, 18, 36 points (left, top, right,
    /// bottom): 6, 12, 6, 12 whole millimetres.
    static Paper a4()
    {
        return Paper{QStringLiteral("iso-a4"), QStringLiteral("A4"), QSizeF(595.28, 841.89),
                     QMarginsF(18, 36, 18, 36)};
    }

    /// US Letter upright, 612 x 792 points, margins 18, 18, 18, 36 points.
    static Paper letter()
    {
        return Paper{QStringLiteral("na-letter"), QStringLiteral("Letter"), QSizeF(612, 792),
                     QMarginsF(18, 18, 18, 36)};
    }

    /// A3 upright, 841.89 x 1190.55 points, margins of 18 points all round.
    static Paper a3()
    {
        return Paper{QStringLiteral("iso-a3"), QStringLiteral("A3"), QSizeF(841.89, 1190.55),
                     QMarginsF(18, 18, 18, 18)};
    }

    /// A4, Letter and A3, in that order.
    static QList<Paper> standardPapers() { return {a4(), letter(), a3()}; }

    QList<Printer> printerList;
    QString defaultPrinterId;
    QMap<QString, QList<Paper>> paperLists;
};

/// An active drawing document "Plan.dwg" over a new drawing (model space, "Layout1" and
/// "Layout2"), the working database of the program's own host services with their layout
/// manager, with the system variables, a settings store of the test's own and the document's
/// plot configuration context. A test that needs a drawing of its own calls openDrawing.
class PvPrintDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.ok);
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        KtApLayoutManagerImp::initial();
        sysvars = InitializeTavoSysVars();
        host = std::make_unique<QHostApplicationServices>();
        (void)ktdbSetHostApplicationServices(host.get());
        host->setWorkingTransactionManager(&transactions);
        openDrawing(std::make_unique<KtDbDatabase>(true, true));
    }

    void TearDown() override
    {
        closeDrawing();
        if (host) {
            host->setWorkingTransactionManager(nullptr);
            (void)ktdbSetHostApplicationServices(nullptr);
            host.reset();
        }
        TavoLayoutManager::destroyInstance();
        KtApLayoutManagerImp::releaseInstance();
        if (sysvars)
            UninitializeTavoSysVars();
    }

    /// Makes drawing the active document's drawing and the working database, in place of the
    /// one before; the document is called "Plan.dwg".
    void openDrawing(std::unique_ptr<KtDbDatabase> drawing)
    {
        closeDrawing();
        db = std::move(drawing);
        shell = std::make_unique<PvTestAppShell>();
        doc = pvTestAddDrawingDocument(*shell, nullptr, nullptr, db.get());
        doc->title = L"Plan.dwg";
        host->setWorkingDatabase(db.get());
        TavoDocContext *active = GetTavoAppCtxActiveDocContext();
        context = active ? active->getOrCreatePlotConfigContext() : nullptr;
    }

    void closeDrawing()
    {
        context = nullptr;
        doc = nullptr;
        if (shell) {
            shell->docTemplate.docs.clear();
            shell.reset();
        }
        TavoDocContext::UninitialSharedData();
        if (host)
            host->setWorkingDatabase(nullptr);
        db.reset();
    }

    /// The active document's plot configuration record.
    PvPlotConfigData &record() { return *context->getPlotConfigData(); }

    /// Makes the named layout ("Model" for model space) current; false when it cannot.
    bool setCurrentLayout(const wchar_t *name)
    {
        return KtApLayoutManagerImp::getInstance()->setCurrentLayout(name) == Tavo::eOk;
    }

    /// Runs edit on the named layout ("Model" for model space) open for write; false when it
    /// does not open.
    bool editLayout(const wchar_t *name, const std::function<void(KtDbLayout &)> &edit)
    {
        KtDbLayout *layout = KtApLayoutManagerImp::getInstance()->findLayoutNamed(name, true);
        if (!layout)
            return false;
        edit(*layout);
        return layout->close() == Tavo::eOk;
    }

    /// Writes data into the named layout's own page setup (copyPlotDataToPlotSettings: device,
    /// paper, size, margins, rotation, plot type, scale, origin, ...); false when the layout does
    /// not open.
    bool setLayoutPlotSettings(const wchar_t *name, const PvPlotConfigData &data)
    {
        return editLayout(name, [&data](KtDbLayout &layout) {
            // The record's flags carry the kind of page setup: model space keeps its own.
            PvPlotConfigData kept(data);
            kept.plotLayoutFlag =
                    layout.modelType() ? kept.plotLayoutFlag | 0x400 : kept.plotLayoutFlag & ~0x400;
            copyPlotDataToPlotSettings(&kept, &layout);
        });
    }

    /// A record for setLayoutPlotSettings: the device, the paper by name and size in
    /// millimetres, its printable area inset by margin on every side, and the rotation.
    static PvPlotConfigData plotData(const wchar_t *device, const wchar_t *paper, double width,
                                     double height, int rotation = 0, double margin = 0.0)
    {
        PvPlotConfigData data;
        data.plotConfig = device;
        data.paperSize = paper;
        data.paperSizeX = width;
        data.paperSizeY = height;
        data.leftMarginX = margin;
        data.leftMarginY = margin;
        data.rightMarginX = width - margin;
        data.rightMarginY = height - margin;
        data.printableWidth = width - 2 * margin;
        data.printableHeight = height - 2 * margin;
        data.printableArea = data.printableWidth * data.printableHeight;
        data.plotPaperUnits = 1;
        data.plotRotation = rotation;
        return data;
    }

    /// Adds a named page setup of model space (modelType) or of paper space to the drawing's
    /// plot-settings dictionary, after edit has filled it; its id, null when it could not be
    /// added.
    KtDbObjectId addPageSetup(const wchar_t *name, bool modelType,
                              const std::function<void(KtDbPlotSettings &)> &edit = {})
    {
        auto *setup = new KtDbPlotSettings(modelType);
        if (setup->setPlotSettingsName(name) != Tavo::eOk) {
            delete setup;
            return KtDbObjectId::kNull;
        }
        if (edit)
            edit(*setup);
        if (setup->addToPlotSettingsDict(db.get()) != Tavo::eOk) {
            delete setup;
            return KtDbObjectId::kNull;
        }
        const KtDbObjectId id = setup->objectId();
        (void)setup->close();
        return id;
    }

    /// A named page setup made from data (as setLayoutPlotSettings writes a layout's).
    KtDbObjectId addPageSetup(const wchar_t *name, bool modelType, const PvPlotConfigData &data)
    {
        return addPageSetup(name, modelType, [&data, name, modelType](KtDbPlotSettings &setup) {
            PvPlotConfigData kept(data);
            kept.plotLayoutFlag =
                    modelType ? kept.plotLayoutFlag | 0x400 : kept.plotLayoutFlag & ~0x400;
            copyPlotDataToPlotSettings(&kept, &setup);
            (void)setup.setPlotSettingsName(name);
        });
    }

    PvShellSettingsStore settings;
    bool sysvars = false;
    std::unique_ptr<QHostApplicationServices> host;
    KtDbTransactionManagerImp transactions{nullptr};
    std::unique_ptr<KtDbDatabase> db;
    std::unique_ptr<PvTestAppShell> shell;
    PvTestDwgDoc *doc = nullptr;
    PvPlotConfigContext *context = nullptr;
};
