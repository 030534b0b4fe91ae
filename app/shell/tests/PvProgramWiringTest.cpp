// The program as main starts it, offscreen on the bundled sample drawing, asked for every hook and
// host service the libraries reach through an installation: the unit tests install fakes of
// them, so only the running program shows that it installs the real ones. One run of the program
// answers the whole table; each row is a test of its own. A new row is a name and a function that
// answers an empty text when the program's answer is right, else what is wrong. The rows run in
// table order in the one program, on its event loop between two of its passes: a row may add to
// the drawing and its undo records, and leaves no command, drag or dialog behind.

#include "KtApDocument.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimAssocUtil.h"
#include "KtDbField.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayoutManager.h"
#include "KtDbMLeader.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbViewTableRecord.h"
#include "KtEdFlatFunctions.h"
#include "KtRxModuleGlobal.h"
#include "PvApplication.h"
#include "PvApplicationPrivate.h"
#include "PvKernel32.h"
#include "PvPlotDataManager.h"
#include "PvSystemPrinters.h"
#include "PvThumbnailImage.h"
#include "TavoCmdLifecycleService.h"
#include "TavoCommandStore.h"
#include "TavoDisplayState.h"
#include "TavoDocContext.h"
#include "TavoDynModuleManager.h"
#include "TavoGraphics.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSaveDrawing.h"
#include "TavoUndoController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QPrinterInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "CTavoDwgDoc.h"
#include "DrawingView.h"
#include "DrawingWindow.h"
#include "QPvMessageCenter.h"
#include "Workbench.h"

namespace {

/// One question to the running program: empty when its answer is right, else what is wrong.
struct WiringCheck
{
    const char *name;
    QString (*ask)();
};

void PrintTo(const WiringCheck &check, std::ostream *out)
{
    *out << check.name;
}

TavoInternalServices *internalServices()
{
    return s_pServices ? s_pServices->tavoInternalServices() : nullptr;
}

QString text(const wchar_t *value)
{
    return value ? QString::fromWCharArray(value) : QString();
}

// ---- The header's arrowheads, set by name as a user types them ----

QString arrowheadsByName()
{
    struct Case
    {
        const wchar_t *name;
        const wchar_t *value;
        const char *readBack;
    };

    const Case cases[] = {{L"DIMBLK", L"_DOT", "_DOT"},    {L"DIMBLK", L".", ""},
                          {L"DIMBLK1", L"_DOT", "_DOT"},   {L"DIMBLK2", L"_DOT", "_DOT"},
                          {L"DIMLDRBLK", L"_DOT", "_DOT"}, {L"DIMLDRBLK", L".", ""}};
    QStringList faults;
    // As the variable's command would, with the drawing locked and the change recorded.
    TavoUndoForDummyCmd command(L"DIMBLK", L"DIMBLK", nullptr, KtAp::kDocLockWrite);
    if (command.status() != Tavo::eOk)
        return QStringLiteral("the drawing cannot be locked");
    for (const Case &c : cases) {
        resbuf value{};
        value.restype = RTSTR;
        value.resval.rstring = const_cast<wchar_t *>(c.value);
        const QString what = text(c.name) + QStringLiteral(" \"") + text(c.value) + "\"";
        const int set = ktedSetVar(c.name, &value);
        if (set != RTNORM) {
            faults << what + QStringLiteral(" is refused (%1)").arg(set);
            continue;
        }
        resbuf read{};
        if (ktedGetVar(c.name, &read) != RTNORM || read.restype != RTSTR) {
            faults << what + QStringLiteral(" does not read back");
            continue;
        }
        const QString got = text(read.resval.rstring);
        (void)ktutRelRbItemContent(read);
        if (got.compare(QLatin1String(c.readBack), Qt::CaseInsensitive) != 0)
            faults << what + QStringLiteral(" reads back \"") + got + "\"";
    }
    // The block made for the name holds the built-in shape, not an empty stand-in.
    KtDbDatabase *db = ktdbWorkingDatabase();
    KtDbSymbolTable *table = nullptr;
    KtDbObjectId dot;
    if (db && db->getBlockTable(table, KtDb::kForRead) == Tavo::eOk) {
        (void)table->getAt(L"_DOT", dot);
        (void)table->close();
    }
    KtDbObject *object = nullptr;
    if (dot.isNull() || ktdbOpenKtDbObject(object, dot, KtDb::kForRead) != Tavo::eOk) {
        faults << QStringLiteral("no \"_DOT\" block");
    } else {
        KtDbBlockTableRecordIterator *it = nullptr;
        auto *block = KtDbBlockTableRecord::cast(object);
        if (!block || block->newIterator(it) != Tavo::eOk || !it || it->done())
            faults << QStringLiteral("the \"_DOT\" block is empty");
        delete it;
        (void)object->close();
    }
    return faults.join(QStringLiteral("; "));
}

/// The recomputors ask the editor for CVPORT through a lookup by name among the program's
/// images: the running program answers it with its own function.
QString editorVariablesByName()
{
    const auto found =
            reinterpret_cast<void *>(GetProcAddress(GetModuleHandle(nullptr), "ktedGetVar"));
    if (!found)
        return QStringLiteral("\"ktedGetVar\" is not found by name");
    if (found != reinterpret_cast<void *>(&ktedGetVar))
        return QStringLiteral("\"ktedGetVar\" by name is not the program's function");
    return {};
}

// ---- The internal services of the host, each against the subsystem that owns the answer ----

/// Records an undoable change of the open drawing outside any command, named "WIRING".
bool recordAChange()
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return false;
    TavoUndoForDummyCmd record(L"WIRING", L"WIRING", nullptr, KtAp::kDocLockWrite);
    if (record.status() != Tavo::eOk)
        return false;
    return db->setDimasz(db->dimasz() * 2.0) == Tavo::eOk;
}

QString undoController()
{
    TavoInternalServices *services = internalServices();
    if (!services)
        return QStringLiteral("no internal services");
    KtDbUndoController *controller = services->getCurDocUndoController();
    if (!controller)
        return QStringLiteral("null with a drawing open");
    if (controller != static_cast<KtDbUndoController *>(curDocUndoController()))
        return QStringLiteral("not the current document's");
    return QString();
}

QString undoAndRedoAvailable()
{
    TavoInternalServices *services = internalServices();
    if (!services)
        return QStringLiteral("no internal services");
    if (!recordAChange())
        return QStringLiteral("no change could be recorded");
    QStringList faults;
    if (!services->pvIsUndoAvailable())
        faults << QStringLiteral("undo is not available after a recorded change");
    if (services->pvIsMultiRedoAvailable() != ktedIsMultiRedoAvailable())
        faults << QStringLiteral("multiple redo differs from the undo controller's");
    return faults.join(QStringLiteral("; "));
}

QString commandNames(int (TavoInternalServices::*list)(resbuf *&, int &),
                     bool (*recent)(std::vector<UndoCommandInfo> &, int))
{
    TavoInternalServices *services = internalServices();
    if (!services)
        return QStringLiteral("no internal services");
    if (!recordAChange())
        return QStringLiteral("no change could be recorded");
    std::vector<UndoCommandInfo> records;
    const bool listed = recent(records, 1000);
    resbuf *names = nullptr;
    int count = -1;
    const int status = (services->*list)(names, count);
    QString fault;
    if (listed != (status == RTNORMAL))
        fault = QStringLiteral("status %1 where the controller %2")
                        .arg(status)
                        .arg(listed ? "lists" : "refuses");
    else if (listed && count != int(records.size()))
        fault = QStringLiteral("%1 names for %2 records").arg(count).arg(records.size());
    else if (listed && !records.empty()
             && (!names || names->restype != RTSTR
                 || text(names->resval.rstring) != text(records.front().localName)))
        fault = QStringLiteral("the newest name is not \"%1\"")
                        .arg(text(records.front().localName));
    (void)ktutRelRb(names);
    return fault;
}

QString undoCommandNames()
{
    const QString fault =
            commandNames(&TavoInternalServices::pvGetUndoCommandNames, ktedGetUndoRecentCmds);
    if (!fault.isEmpty())
        return fault;
    // After a recorded change the undo list cannot be empty.
    resbuf *names = nullptr;
    int count = 0;
    const int status = internalServices()->pvGetUndoCommandNames(names, count);
    const QString first = names ? text(names->resval.rstring) : QString();
    (void)ktutRelRb(names);
    if (status != RTNORMAL || count < 1 || first != QLatin1String("WIRING"))
        return QStringLiteral(
                       "the recorded change is not listed (status %1, %2 names, first \"%3\")")
                .arg(status)
                .arg(count)
                .arg(first);
    return QString();
}

QString redoCommandNames()
{
    return commandNames(&TavoInternalServices::pvGetRedoCommandNames, ktedGetRedoRecentCmds);
}

QString synchDisplay()
{
    TavoInternalServices *services = internalServices();
    if (!services || !GetActiveGraphics())
        return QStringLiteral("no services or no active graphics");
    services->pvSynchTavoDisplay();
    return QString();
}

QString panOrZoom()
{
    TavoInternalServices *services = internalServices();
    if (!services)
        return QStringLiteral("no internal services");
    auto *app = qobject_cast<PVUI::Application *>(QCoreApplication::instance());
    const PVUI::DrawingWindow *window = app ? app->workbench()->currentDrawingWindow() : nullptr;
    QWidget *view = window ? window->view() : nullptr;
    if (!view)
        return QStringLiteral("no drawing view");
    QStringList faults;
    if (services->pvCurPanOrZoom())
        faults << QStringLiteral("panning at rest");
    // The middle button held down pans in real time until it is let go.
    const QPoint middle = view->rect().center();
    QTest::mousePress(view, Qt::MiddleButton, Qt::NoModifier, middle);
    QTest::mouseMove(view, middle + QPoint(12, 8));
    if (!services->pvCurPanOrZoom())
        faults << QStringLiteral("not panning while the middle button drags");
    QTest::mouseRelease(view, Qt::MiddleButton, Qt::NoModifier, middle + QPoint(12, 8));
    if (services->pvCurPanOrZoom())
        faults << QStringLiteral("still panning once the button is let go");
    return faults.join(QStringLiteral("; "));
}

QString inputPending()
{
    TavoInternalServices *services = internalServices();
    if (!services)
        return QStringLiteral("no internal services");
    return services->isInputPending() == ktedIsInputPending()
                   ? QString()
                   : QStringLiteral("differs from the active document context's");
}

QString printerInfo()
{
    TavoInternalServices *services = internalServices();
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!services || !db)
        return QStringLiteral("no internal services or no working database");
    // An unknown device leaves the settings as they are: the call must merely be answered.
    services->readPrinterInfoToPlotSettings(L"No such printer", nullptr);
    return QString();
}

/// The plot dialogs ask the system's own print server, and the PDF device lies in the Plotters
/// folder beside the program.
QString printSystem()
{
    QStringList faults;
    QStringList ids;
    for (const PvPrintSystem::Printer &printer : PvPrintSystem::current()->printers())
        ids << printer.id;
    if (ids != QPrinterInfo::availablePrinterNames())
        faults << QStringLiteral("the printers are not the print server's");
    if (PvPrintSystem::current()->defaultPrinter() != QPrinterInfo::defaultPrinterName())
        faults << QStringLiteral("the default printer is not the print server's");
    const QString pdfDevice = QString::fromStdWString(pvPlottersFilePath(L"DWG to PDF.pc5"));
    if (!QFileInfo(pdfDevice).isFile())
        faults << QStringLiteral("no PDF device at ") + pdfDevice;
    return faults.join(QStringLiteral("; "));
}

QString fieldClasses()
{
    // Drawings read fields, their list, data links, table styles, the table data objects and
    // tables as objects of these classes.
    QStringList faults;
    for (const wchar_t *name :
         {L"AcDbField", L"AcDbFieldList", L"AcDbDataLink", L"AcDbTableStyle", L"AcDbCellStyleMap",
          L"AcDbFormattedTableData", L"AcDbTableContent", L"AcDbTableGeometry", L"AcDbDataTable",
          L"AcDbTableTemplate", L"AcDbTable"}) {
        KtRxClass *cls = ktrxFindClass(name);
        KtRxObject *made = cls ? cls->create() : nullptr;
        if (!made || made->isA() != cls)
            faults << QString::fromWCharArray(name) + QStringLiteral(" makes no object");
        delete made;
    }
    // The table entity is found by its file name too.
    KtRxClass *table = ktrxFindClass(L"AcDbTable");
    if (!table || !table->dxfName() || std::wstring(table->dxfName()) != L"ACAD_TABLE")
        faults << QStringLiteral("AcDbTable is not the ACAD_TABLE entity");
    // A field's code names its evaluator, which no module of the program registers.
    KtDbField field;
    if (field.setFieldCode(L"\\AcVar Filename \\f \"%fn2\"") != Tavo::eOk
        || std::wstring(field.evaluatorId()) != L"AcVar"
        || std::wstring(field.getFormat()) != L"%fn2" || field.evaluationStatus() != 4)
        faults << QStringLiteral("a field's code is not taken apart");
    return faults.join(QStringLiteral("; "));
}

QString blockAndShapeClasses()
{
    // Drawings read these entities and objects as their own classes, not as placeholders.
    QStringList faults;
    for (const wchar_t *name :
         {L"AcDbAttribute", L"AcDbAttributeDefinition", L"AcDbMInsertBlock", L"AcDbShape",
          L"AcDbHelix", L"AcDbBlockRepresentationData", L"AcDbDynamicBlockPurgePreventer"}) {
        KtRxClass *cls = ktrxFindClass(name);
        KtRxObject *made = cls ? cls->create() : nullptr;
        if (!made || made->isA() != cls)
            faults << QString::fromWCharArray(name) + QStringLiteral(" makes no object");
        delete made;
    }
    // Block grips and attribute display read the running program's variables.
    TavoInternalServices *services = internalServices();
    for (const wchar_t *name : {L"GRIPBLOCK", L"ATTMODE"}) {
        resbuf value{};
        if (!services || services->pvGetSystemVar(name, &value) != RTNORM)
            faults << QString::fromWCharArray(name) + QStringLiteral(" is not answered");
    }
    return faults.join(QStringLiteral("; "));
}

QString paletteHandle()
{
    TavoInternalServices *services = internalServices();
    if (!services)
        return QStringLiteral("no internal services");
    // The views of this platform draw in true colour and keep no palette.
    return services->getTavoPaletteHandle() == nullptr ? QString()
                                                       : QStringLiteral("a palette is answered");
}

QString commandStatus()
{
    TavoInternalServices *services = internalServices();
    ITavoAppInterface *app = GetTavoAppInterface();
    if (!services || !app)
        return QStringLiteral("no internal services or no application");
    if (!app->MorvaIsInQuiet())
        return QStringLiteral("the application is not quiet at rest");
    return services->pvGetCommandStatus() ? QString()
                                          : QStringLiteral("not quiet while the application is");
}

QString lineTypeDialog()
{
    TavoInternalServices *services = internalServices();
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!services || !db)
        return QStringLiteral("no internal services or no working database");
    wchar_t *name = nullptr;
    KtDbObjectId chosen;
    // This platform's dialog shows nothing and chooses nothing.
    const int status = services->setLineTypeDialog(db->celtype(), true, name, chosen);
    std::free(name);
    return status == RTERROR && !name ? QString()
                                      : QStringLiteral("status %1 without a dialog").arg(status);
}

QString regenLayers()
{
    TavoInternalServices *services = internalServices();
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!services || !db || !GetActiveGraphics())
        return QStringLiteral("no services, database or active graphics");
    const KtDbObjectId layer = db->clayer();
    services->pvRegenEntitiesInLayers(&layer, 1, 1);
    return QString();
}

QString currentView()
{
    TavoInternalServices *services = internalServices();
    if (!services)
        return QStringLiteral("no internal services");
    KtDbViewTableRecord asked;
    KtDbViewTableRecord owner;
    const int status = services->pvGetCurrentView(&asked);
    if (status != RTNORMAL)
        return QStringLiteral("status %1 with the drawing shown").arg(status);
    if (ktedGetCurrentView(&owner) != Tavo::eOk)
        return QStringLiteral("the graphics give no view");
    if (asked.height() <= 0.0 || std::abs(asked.height() - owner.height()) > 1e-9
        || std::abs(asked.width() - owner.width()) > 1e-9)
        return QStringLiteral("a view of %1 by %2, the graphics show %3 by %4")
                .arg(asked.width())
                .arg(asked.height())
                .arg(owner.width())
                .arg(owner.height());
    return QString();
}

QString resourceInstance()
{
    TavoInternalServices *services = internalServices();
    if (!services)
        return QStringLiteral("no internal services");
    HINSTANCE module = services->getMorvaResourceInstance();
    if (!module)
        return QStringLiteral("null with the string module loaded");
    return module == ktedGetTavoResourceInstance() ? QString()
                                                   : QStringLiteral("not the string module");
}

// ---- Documents ----

QString documentQuiescent()
{
    KtApDocument *doc = GetTavoAppCtxActiveKtApDocument();
    TavoDocContext *context = doc ? static_cast<TavoDocContext *>(doc->contextPtr()) : nullptr;
    if (!context)
        return QStringLiteral("no active document context");
    QStringList faults;
    if (!doc->isQuiescent())
        faults << QStringLiteral("busy at rest");
    context->setCmdDepth(context->cmdDepth() + 1);
    if (doc->isQuiescent())
        faults << QStringLiteral("at rest while a command runs");
    context->setCmdDepth(context->cmdDepth() - 1);
    return faults.join(QStringLiteral("; "));
}

// ---- Saving ----

/// The pixels of a preview's device-independent bitmap (24 or 32 bits a pixel); null when the
/// bytes hold no such bitmap.
QImage previewPicture(const std::vector<std::uint8_t> &bytes)
{
    auto number = [&bytes](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | bytes[at + std::size_t(i)];
        return value;
    };
    if (bytes.size() < 40 || number(0, 4) != 40)
        return QImage();
    const std::uint32_t width = number(4, 4);
    const std::uint32_t height = number(8, 4);
    const std::uint32_t bits = number(14, 2);
    if (width == 0 || height == 0 || width > 4096 || height > 4096 || (bits != 24 && bits != 32))
        return QImage();
    const std::size_t stride = (std::size_t(width) * (bits / 8) + 3) & ~std::size_t(3);
    if (bytes.size() < 40 + stride * height)
        return QImage();
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t *row = bytes.data() + 40 + stride * (height - 1 - y);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t *pixel = row + x * (bits / 8);
            image.setPixel(int(x), int(y), qRgb(pixel[2], pixel[1], pixel[0]));
        }
    }
    return image;
}

int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

/// The folder of the run's own files.
QString g_folder;

QString savedThumbnail()
{
    const QString path = g_folder + QStringLiteral("/saved.dwg");
    // The write of the working database that the save commands end in.
    if (!saveCurrentDwg(path.toStdWString().c_str(), false, true, false, nullptr, KtDb::kDwgAC1018,
                        nullptr))
        return QStringLiteral("the drawing was not saved as ") + path;
    KtDbDatabase reloaded(false, true);
    // A reader keeps the preview of the file only when asked to, as a file dialog's would.
    reloaded.setRetainOriginalThumbnailBitmap(true);
    const Tavo::ErrorStatus es = reloaded.readDwgFile(path.toStdWString().c_str());
    if (es != Tavo::eOk)
        return QStringLiteral("the saved drawing does not read back (status %1)").arg(int(es));
    const PvThumbnailImage *thumbnail = reloaded.thumbnail();
    if (!thumbnail || thumbnail->data[PvThumbnailImage::kBitmap].empty())
        return QStringLiteral("the saved drawing has no thumbnail");
    const QImage picture = previewPicture(thumbnail->data[PvThumbnailImage::kBitmap]);
    if (picture.isNull())
        return QStringLiteral("the thumbnail is no bitmap");
    // The plate's outline and its label on the background.
    if (colourCount(picture) < 3)
        return QStringLiteral("the thumbnail of %1 by %2 is blank")
                .arg(picture.width())
                .arg(picture.height());
    return QString();
}

// ---- The built-in command module ----

const wchar_t *const kBuiltInCommands[] = {L"ZOOM",    L"PAN",  L"3DORBIT", L"VIEWRES",
                                           L"MODEL",   L"OPEN", L"DXFIN",   L"AUDIT",
                                           L"RECOVER", L"DIST", L"OSNAP"};

/// The factory the command store runs for a typed name; null when there is none.
ITavoCommandFactory *commandFactory(const wchar_t *name)
{
    TavoCommandStoreImpl *store = TavoCommandStoreImpl::GetInstance();
    std::unique_ptr<TavoCmdLifecycleService> service(store ? store->findCommandByGlobalName(name)
                                                           : nullptr);
    auto *builtIn = dynamic_cast<TavoBuildInCmdLifecycleService *>(service.get());
    return builtIn ? builtIn->factory() : nullptr;
}

QString builtInCommands()
{
    QStringList faults;
    for (const wchar_t *name : kBuiltInCommands) {
        ITavoCommandFactory *factory = commandFactory(name);
        if (!factory)
            faults << text(name) + QStringLiteral(" is not registered");
        else if (text(factory->module()) != QLatin1String("PvBiCmds.dll"))
            faults << text(name) + QStringLiteral(" comes from ") + text(factory->module());
    }
    TavoCommandStoreImpl *store = TavoCommandStoreImpl::GetInstance();
    ITavoCommandFactory *variables = store ? store->sysVarCommandFactory() : nullptr;
    if (!variables || text(variables->module()) != QLatin1String("PvBiCmds.dll"))
        faults << QStringLiteral("the system-variable command is not the module's");
    return faults.join(QStringLiteral("; "));
}

/// After shut-down: the module is unloaded, its library unmapped and its commands gone.
QString builtInCommandsGone()
{
    QStringList faults;
    TavoWin32DynModuleManager *modules = GetTavoDynModuleManager();
    if (modules && modules->isBuildInCmdModuleLoaded(L"PvBiCmds.dll"))
        faults << QStringLiteral("the module is still loaded");
    if (void *library = dlopen("libPvBiCmds.so", RTLD_NOW | RTLD_NOLOAD)) {
        dlclose(library);
        faults << QStringLiteral("the library is still mapped");
    }
    for (const wchar_t *name : kBuiltInCommands)
        if (commandFactory(name))
            faults << text(name) + QStringLiteral(" is still registered");
    TavoCommandStoreImpl *store = TavoCommandStoreImpl::GetInstance();
    if (store && store->sysVarCommandFactory())
        faults << QStringLiteral("the system-variable command is still registered");
    return faults.join(QStringLiteral("; "));
}

/// The current document's watcher of associative dimensions, made by the program's maker and
/// handed to the editor, so that dimensions follow their geometry when a command ends.
QString dimAssocReactor()
{
    const KtDimAssocReactor *reactor = KtDbDimAssocUtil::getCurDimAssocReactor();
    if (!reactor)
        return QStringLiteral("the current document has no associativity watcher");
    if (static_cast<const KtEditorReactor *>(reactor) != getDimAssocReactor())
        return QStringLiteral("the watcher is not the document's own");
    return QString();
}

/// Multileaders, their per-scale records and their styles are classes of the running program;
/// multileaders and their records are made by their classes, and a multileader's own record is
/// the one the object-context protocol answers as current.
QString mleaderClasses()
{
    QStringList faults;

    struct Named
    {
        const wchar_t *name;
        const wchar_t *parent;
    };

    const Named classes[] = {{L"AcDbMLeader", L"AcDbEntity"},
                             {L"AcDbMLeaderObjectContextData", L"AcDbAnnotScaleObjectContextData"},
                             {L"AcDbMLeaderStyle", L"AcDbObject"}};
    for (const Named &named : classes) {
        KtRxClass *cls = ktrxFindClass(named.name);
        if (!cls) {
            faults << text(named.name) + QStringLiteral(" is not registered");
            continue;
        }
        if (!cls->myParent() || std::wstring(cls->myParent()->name()) != named.parent)
            faults << text(named.name) + QStringLiteral(" is not below ") + text(named.parent);
        std::unique_ptr<KtRxObject> made(cls->create());
        if (!made || made->isA() != cls)
            faults << text(named.name) + QStringLiteral(" is not made by its class");
    }
    if (!faults.isEmpty())
        return faults.join(QStringLiteral("; "));
    if (KtDbMLeader::desc() != ktrxFindClass(L"AcDbMLeader")
        || KtDbMLeaderObjectContextData::desc() != ktrxFindClass(L"AcDbMLeaderObjectContextData")
        || KtDbMLeaderStyle::desc() != ktrxFindClass(L"AcDbMLeaderStyle"))
        return QStringLiteral("a registered multileader class is not the library's own");
    KtDbMLeader mleader;
    KtDbObjectContextPE *protocol = KtDbObjectContextPE::getObjectContextPE(&mleader);
    KtDbObjectContextData *current =
            protocol ? protocol->getCurrentContextDataEx(&mleader, L"ACDB_ANNOTATIONSCALES", true)
                     : nullptr;
    if (!current || current != getMLeaderAnnoScaleDefaultContextData(&mleader))
        faults << QStringLiteral("a multileader's own record is not its current one");
    return faults.join(QStringLiteral("; "));
}

const WiringCheck kChecks[] = {
        {"ArrowheadsByName", arrowheadsByName},
        {"EditorVariablesByName", editorVariablesByName},
        {"CurDocUndoController", undoController},
        {"UndoAndRedoAvailable", undoAndRedoAvailable},
        {"UndoCommandNames", undoCommandNames},
        {"RedoCommandNames", redoCommandNames},
        {"SynchDisplay", synchDisplay},
        {"CurPanOrZoom", panOrZoom},
        {"InputPending", inputPending},
        {"PrinterInfoToPlotSettings", printerInfo},
        {"PrintSystem", printSystem},
        {"FieldClasses", fieldClasses},
        {"BlockAndShapeClasses", blockAndShapeClasses},
        {"PaletteHandle", paletteHandle},
        {"CommandStatus", commandStatus},
        {"LineTypeDialog", lineTypeDialog},
        {"RegenEntitiesInLayers", regenLayers},
        {"CurrentView", currentView},
        {"ResourceInstance", resourceInstance},
        {"DocumentQuiescent", documentQuiescent},
        {"SavedThumbnail", savedThumbnail},
        {"DimAssocReactor", dimAssocReactor},
        {"MLeaderClasses", mleaderClasses},
        {"BuiltInCommands", builtInCommands},
};

/// Asked once the program's main has returned, in the same process.
const WiringCheck kAfterShutDown[] = {
        {"BuiltInCommandsGoneAfterShutDown", builtInCommandsGone},
};

// ---- The run ----

/// Set in the child only: the application made there is asked once the sample shows.
bool g_askTheProgram = false;
QString g_sample;
QString g_report;

void writeReport(const std::map<std::string, QString> &answers, bool append = false)
{
    QFile file(g_report);
    if (!file.open((append ? QIODevice::Append : QIODevice::WriteOnly) | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (const auto &answer : answers)
        out << answer.first.c_str() << '\t'
            << (answer.second.isEmpty() ? QStringLiteral("ok") : answer.second) << '\n';
}

/// Once the loop runs and the sample has shown for a moment, asks every row, writes the report
/// and closes the main window as a user would.
void askTheRunningProgram()
{
    if (!g_askTheProgram)
        return;
    auto *clock = new QElapsedTimer;
    clock->start();
    auto *shown = new QElapsedTimer;
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, QCoreApplication::instance(), [timer, clock, shown] {
        auto *app = qobject_cast<PVUI::Application *>(QCoreApplication::instance());
        if (!app || !app->workbench() || !app->mainWindow()
            || QThread::currentThread()->loopLevel() == 0)
            return;
        const PVUI::DrawingWindow *window = app->workbench()->currentDrawingWindow();
        const bool open = window && QFileInfo(window->drawingFullPath()) == QFileInfo(g_sample);
        if (open && !shown->isValid())
            shown->start();
        // The view draws its first picture in the passes after the window shows.
        if (!(open && shown->elapsed() > 1500) && clock->elapsed() < 30000)
            return;
        timer->stop();
        std::map<std::string, QString> answers;
        for (const WiringCheck &check : kChecks)
            answers[check.name] = open ? check.ask() : QStringLiteral("the sample never showed");
        writeReport(answers);
        app->mainWindow()->close();
    });
    timer->start(20);
}
Q_COREAPP_STARTUP_FUNCTION(askTheRunningProgram)

/// The run of the whole program, made once for all rows.
class PvProgramWiringTest : public ::testing::TestWithParam<WiringCheck>
{
public:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        if (!s_folder->isValid()) {
            s_failure = "no temporary folder";
            return;
        }
        const QString base = s_folder->path();
        g_folder = base;
        g_sample = base + QStringLiteral("/sample.dxf");
        g_report = base + QStringLiteral("/report.txt");
        if (!QFile::copy(QStringLiteral(PV_SOURCE_DIR "/app/shell/Resources/Samples/sample.dxf"),
                         g_sample)) {
            s_failure = "the bundled sample cannot be copied";
            return;
        }
        qputenv("XDG_CONFIG_HOME", base.toLocal8Bit() + "/config");
        qputenv("XDG_DATA_HOME", base.toLocal8Bit() + "/data");
        qputenv("XDG_CACHE_HOME", base.toLocal8Bit() + "/cache");
        qputenv("QT_QPA_PLATFORM", "offscreen");
        run();
        readReport();
    }

    static void TearDownTestSuite() { s_folder.reset(); }

protected:
    static void run()
    {
        const pid_t child = ::fork();
        if (child < 0) {
            s_failure = "the program cannot be started";
            return;
        }
        if (child == 0) {
            QByteArray program("MorvaViewer");
            QByteArray drawing = g_sample.toUtf8();
            char *argv[] = {program.data(), drawing.data(), nullptr};
            int argc = 2;
            g_askTheProgram = true;
            // The rows change the drawing: closing it asks whether to save, and is told no.
            (void)PvSetMessageBoxAnswerHook([](LPCWSTR, UINT) { return IDNO; });
            const int code = PVUI::pvShellMain(argc, argv);
            std::map<std::string, QString> answers;
            for (const WiringCheck &check : kAfterShutDown)
                answers[check.name] = check.ask();
            writeReport(answers, true);
            std::_Exit(code);
        }
        // A run under the sanitizers starts in some seconds; two minutes mean it hangs.
        int status = 0;
        QElapsedTimer clock;
        clock.start();
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (clock.elapsed() > 120000) {
                (void)::kill(child, SIGKILL);
                (void)::waitpid(child, &status, 0);
                s_failure = "the program did not end within two minutes";
                return;
            }
            ::usleep(20000);
        }
        s_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static void readReport()
    {
        QFile file(g_report);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            const int tab = line.indexOf(QLatin1Char('\t'));
            if (tab > 0)
                s_answers[line.left(tab).toStdString()] = line.mid(tab + 1).toStdString();
        }
    }

    static std::unique_ptr<QTemporaryDir> s_folder;
    static std::string s_failure;
    static int s_exitCode;
    static std::map<std::string, std::string> s_answers;
};

std::unique_ptr<QTemporaryDir> PvProgramWiringTest::s_folder;
std::string PvProgramWiringTest::s_failure;
int PvProgramWiringTest::s_exitCode = -1;
std::map<std::string, std::string> PvProgramWiringTest::s_answers;

TEST_P(PvProgramWiringTest, TheRunningProgramAnswers)
{
    ASSERT_TRUE(s_failure.empty()) << s_failure;
    const auto answer = s_answers.find(GetParam().name);
    ASSERT_NE(answer, s_answers.end()) << "not asked: the run ended with code " << s_exitCode;
    EXPECT_EQ(answer->second, "ok");
}

INSTANTIATE_TEST_SUITE_P(Program, PvProgramWiringTest, ::testing::ValuesIn(kChecks),
                         [](const ::testing::TestParamInfo<WiringCheck> &info) {
                             return std::string(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(ShutDown, PvProgramWiringTest, ::testing::ValuesIn(kAfterShutDown),
                         [](const ::testing::TestParamInfo<WiringCheck> &info) {
                             return std::string(info.param.name);
                         });

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
