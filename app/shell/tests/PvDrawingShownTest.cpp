// Whole runs of the program on a corpus drawing on a real X server, as scripts/run starts it: the
// child opens the drawing from its command line, and once the view is painted the run looks at
// the picture the X server holds of the view (its box against the model-space extents seen
// through the active viewport), switches to "Layout1" and back, types commands at the command
// line, writes what it found into a report and closes the main window.

#include "KtApLayoutManagerImp.h"
#include "KtCmEntityColor.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRay.h"
#include "KtDbText.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtDbXline.h"
#include "KtEdCommandStack.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvApplication.h"
#include "PvDbDwgClasses.h"
#include "PvPictureCompare.h"
#include "PvQtFileDialog.h"
#include "PvShellRunSupport.h"
#include "PvShownStepRunner.h"
#include "PvSysvarValue.h"
#include "PvViewPictureBox.h"
#include "PvXServer.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoNameToRegVarLink.h"
#include "TavoViewport.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVector>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLineEditor.h"
#include "DrawingDoc.h"
#include "DrawingView.h"
#include "DrawingWindow.h"
#include "LayoutSwitch.h"
#include "QPvMessageCenter.h"
#include "Workbench.h"

namespace {

/// Set in the child only: the application object made there is watched.
bool g_watchTheRun = false;
/// The base name of the pictures kept under PV_SCREENSHOT_DIR ("sample_2013").
QString g_pictureName;
/// What a run does once the drawing shows: look at it and switch layouts, switch layouts
/// without measuring the model, type ZOOM, run the built-in commands that open drawings, set
/// variables and change the tab, or look at a drawing that opens on its layout and zoom to its
/// extents there.
enum class RunScript { kPictures, kLayout, kZoom, kCommands, kPaperSpace };
RunScript g_script = RunScript::kPictures;
/// The layout the run switches to or opens on.
QString g_layoutName;

/// How the open dialogs were set up, one line each: the proposed name, then the name filters.
QStringList g_dialogs;

/// Cancels every file dialog after writing down how it was set up.
int recordAndCancelFileDialog(PvQtFileDialog &dialog)
{
    const OPENFILENAMEW record = dialog.GetOFN();
    const QString name = record.lpstrFile ? QString::fromWCharArray(record.lpstrFile) : QString();
    // The filter the dialog starts on, then the whole list.
    g_dialogs << QFileInfo(name).fileName() + QLatin1Char('|')
                         + dialog.attributes().initialNameFilter + QLatin1Char('|')
                         + dialog.attributes().nameFilters.join(QLatin1Char(';'));
    return IDCANCEL;
}

/// Where the child writes its findings, one a line; "looked" first once the drawing showed.
QString g_report;

/// The width over the height the sheet of the layout the run switches to should have on screen;
/// 0 leaves its proportions unchecked.
double g_sheetAspect = 0.0;

/// Where the paper lies in a picture of a layout: the box of the pixels of the colour found most
/// often besides the grey around the sheet. That grey is left out of the count because a sheet
/// whose shape differs from the view's, a portrait one in a wide view, covers less of it than
/// the grey does. Empty when the sheet is centred (within two pixels each way), fills four fifths
/// of the view's width or height and, where g_sheetAspect is set, has those proportions within
/// 2 %; otherwise what is wrong.
QString sheetPlacement(const QImage &picture)
{
    constexpr QRgb kSurround = 0xA9A9A9;
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            if ((picture.pixel(x, y) & 0xFFFFFFu) != kSurround)
                ++counts[picture.pixel(x, y)];
    QRgb paper = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            paper = it.key();
        }
    const int w = picture.width();
    const int h = picture.height();
    // A sheet's paper is a ninth of the samples or more; the strokes and the icon on the grey
    // are not.
    if (9 * most < ((w + 2) / 3) * ((h + 2) / 3))
        return QStringLiteral("no sheet: the grey around the sheet covers nearly all the view");
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (picture.pixel(x, y) != paper)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const bool centred =
            std::abs(left - (w - 1 - right)) <= 2 && std::abs(top - (h - 1 - bottom)) <= 2;
    const bool fills = width >= 0.8 * w || height >= 0.8 * h;
    const bool shaped =
            g_sheetAspect <= 0.0 || std::abs(double(width) / height / g_sheetAspect - 1.0) <= 0.02;
    if (centred && fills && shaped)
        return {};
    return QStringLiteral("the sheet lies at (%1, %2)-(%3, %4) in a view of %5 x %6")
            .arg(left)
            .arg(top)
            .arg(right)
            .arg(bottom)
            .arg(w)
            .arg(h);
}

/// The colour index the runs give the model's UCS icon: one no drawing of the tests uses, so
/// that the icon, which is no part of the drawing, can be told from it.
constexpr short kIconColorIndex = 213;

/// The colours of what the view draws beside the drawing, 0xRRGGBB: the UCS icon, and the
/// grid's minor lines (faded halfway into the black background), major lines and axes.
QVector<QRgb> notDrawingColours()
{
    return {KtCmEntityColor::lookUpRGB(kIconColorIndex), 0x0E0E0E, 0x2D2D2D, 0x640000, 0x006400};
}

/// The extents of each model-space entity that has any, with its class name.
struct EntityBox
{
    QString kind;
    KtDbExtents extents;
    /// For a ray or a construction line, which have no extents: its base point and direction,
    /// and whether it runs both ways.
    bool unbounded = false;
    bool bothWays = false;
    KtGePoint3d base;
    KtGeVector3d direction;
};

QVector<EntityBox> modelExtents(KtDbDatabase *db)
{
    QVector<EntityBox> boxes;
    pvForEachModelSpaceEntity(db, [&boxes](KtDbEntity *entity) {
        EntityBox box;
        box.kind = QString::fromWCharArray(entity->isA()->name());
        if (const KtDbRay *ray = KtDbRay::cast(entity)) {
            box.unbounded = true;
            box.base = ray->basePoint();
            box.direction = ray->unitDir();
            boxes.append(box);
        } else if (const KtDbXline *line = KtDbXline::cast(entity)) {
            box.unbounded = box.bothWays = true;
            box.base = line->basePoint();
            box.direction = line->unitDir();
            boxes.append(box);
        } else if (entity->getGeomExtents(box.extents) == Tavo::eOk) {
            boxes.append(box);
        }
    });
    return boxes;
}

QString text(const QRectF &box);

/// The world point in the view's pixels.
bool toPixel(TavoViewport *viewport, KtGePoint3d point, QPointF &pixel)
{
    point.transformBy(viewport->wcs2dcsMtx());
    point.z = 0;
    KtGePoint3d out;
    if (!viewport->dcs2scs(point, out))
        return false;
    pixel = QPointF(out.x, out.y);
    return true;
}

/// The box of the part of a ray or construction line inside shown (Liang-Barsky clipping of
/// the line through the pixels of its base point and of a point along it); null when it misses.
QRectF unboundedBox(TavoViewport *viewport, const EntityBox &entity, const QRectF &shown)
{
    QPointF from, along;
    if (!toPixel(viewport, entity.base, from)
        || !toPixel(viewport, entity.base + entity.direction, along))
        return {};
    const QPointF d = along - from;
    double t0 = entity.bothWays ? -1e300 : 0.0, t1 = 1e300;
    const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[4] = {from.x() - shown.left(), shown.right() - from.x(), from.y() - shown.top(),
                         shown.bottom() - from.y()};
    for (int i = 0; i < 4; ++i) {
        if (std::abs(p[i]) < 1e-12) {
            if (q[i] < 0)
                return {};
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return {};
    return QRectF(from + t0 * d, from + t1 * d).normalized();
}

/// The union of the model-space entities' extents in the view's pixels, clipped to the view; a
/// null box with the reason in why when there is none. outside lists the entities whose own box
/// reaches more than 2 pixels beyond drawn.
///
/// A box that holds the whole view says nothing of what shows in it: the example drawing's
/// reference of "bloko" scaled by 3256 x -1843 has a box around the view and all its lines far
/// outside it. Such boxes are left out of the union (and listed in enclosing). Rays and
/// construction lines have no extents: the part of each inside the view counts instead.
QRectF expectedBox(KtDbDatabase *db, const QSize &view, const QRect &drawn, QString &why,
                   QStringList &outside, QStringList &enclosing)
{
    const QVector<EntityBox> boxes = modelExtents(db);
    if (boxes.isEmpty()) {
        why = QStringLiteral("the model space has no extents");
        return {};
    }
    TavoViewport *viewport = tavoGetActiveViewport();
    if (!viewport) {
        why = QStringLiteral("no active viewport");
        return {};
    }
    const QRectF shown(QPointF(0, 0), QPointF(view.width() - 1, view.height() - 1));
    QRectF box;
    for (const EntityBox &entity : boxes) {
        QRectF own;
        if (entity.unbounded) {
            own = unboundedBox(viewport, entity, shown);
            if (!own.isNull())
                box = box.isNull() ? own : box.united(own);
            continue;
        }
        if (!pixelBox(viewport, entity.extents, own)) {
            why = QStringLiteral("dcs2scs failed");
            return {};
        }
        if (own.contains(shown)) {
            enclosing << entity.kind + QLatin1Char(' ') + text(own);
            continue;
        }
        box = box.isNull() ? own : box.united(own);
        // What lies beyond the view is not drawn in it; a line's box may have no width.
        own = QRectF(QPointF(std::max(own.left(), shown.left()), std::max(own.top(), shown.top())),
                     QPointF(std::min(own.right(), shown.right()),
                             std::min(own.bottom(), shown.bottom())));
        if (outside.size() < 5 && own.left() <= own.right() && own.top() <= own.bottom()
            && (own.left() < drawn.left() - 2 || own.right() > drawn.right() + 2
                || own.top() < drawn.top() - 2 || own.bottom() > drawn.bottom() + 2))
            outside << entity.kind + QLatin1Char(' ') + text(own);
    }
    box = box.intersected(shown);
    if (box.isEmpty()) {
        why = QStringLiteral("the extents lie outside the view");
        return {};
    }
    return box;
}

QString text(const QRectF &box)
{
    return QStringLiteral("(%1, %2)-(%3, %4)")
            .arg(box.left(), 0, 'f', 1)
            .arg(box.top(), 0, 'f', 1)
            .arg(box.right(), 0, 'f', 1)
            .arg(box.bottom(), 0, 'f', 1);
}

/// The findings of one watched run, and the state of its steps.
class RunWatcher : public QObject
{
public:
    explicit RunWatcher(QObject *parent) : QObject(parent) { m_clock.start(); }

    /// One tick of the watch: each step waits for what it needs and then moves on.
    void tick()
    {
        auto *app = qobject_cast<PVUI::Application *>(QCoreApplication::instance());
        if (!app || !app->workbench() || !app->mainWindow()
            || QThread::currentThread()->loopLevel() == 0)
            return;
        if (m_clock.elapsed() > 60000) {
            m_faults << QStringLiteral("step %1 timed out").arg(m_step);
            return finish(app);
        }
        switch (m_step) {
        case 0:
            return g_script == RunScript::kPaperSpace ? paperSpacePicture(app) : firstPicture(app);
        case 1:
            return chooseLayout(app, g_layoutName, 2);
        case 2:
            return sheetPicture(app);
        case 3:
            return chooseLayout(app, QStringLiteral("Model"), 4);
        case 4:
            return modelAgain(app);
        case 5:
            // The prompt is a text of the command string module.
            if (!QFile::exists(QCoreApplication::applicationDirPath()
                               + QStringLiteral("/../Resources/en-US/libPvBiCmdsRes.so"))) {
                m_skip = QStringLiteral("the command string module is not built");
                m_step = 7;
                return;
            }
            return typeCommand(app, QStringLiteral("ZOOM"), 6);
        case 6:
            // The last line of the main prompt.
            return expectPrompt(app,
                                QStringLiteral("[All/Center/Dynamic/Extents/Left/Previous/Scale/"
                                               "Window/Object] <real time>: "),
                                QStringLiteral("zoom-"), 8);
        case 8:
            // The menu item's macro types the command the same way.
            return chooseMenuItem(app, QStringLiteral("&Zoom"), 9);
        case 9:
            return expectPrompt(app,
                                QStringLiteral("[All/Center/Dynamic/Extents/Left/Previous/Scale/"
                                               "Window/Object] <real time>: "),
                                QStringLiteral("zoom-menu-"), 30);
        case 30:
            m_historyLines = historyLines().size();
            return chooseMenuItem(app, QStringLiteral("&Pan"), 31);
        case 31:
            return expectHistory(app, QStringLiteral("Press ESC or ENTER to exit"), 7);
        case 10:
            // A system variable's name typed as a command runs the system-variable command.
            return typeCommand(app, QStringLiteral("OSMODE"), 11);
        case 11:
            return expectPrompt(app, QStringLiteral("Enter OSMODE's new value"),
                                QStringLiteral("osmode-"), 21, false);
        case 21:
            // Inside the variable's prompt: AUDIT never runs transparently, ZOOM does.
            m_historyLines = historyLines().size();
            return typeCommand(app, QStringLiteral("'AUDIT"), 22);
        case 22:
            return transparentRefused(app, 23);
        case 23:
            m_historyLines = historyLines().size();
            return typeCommand(app, QStringLiteral("'ZOOM"), 24);
        case 24:
            return transparentRan(app, 12);
        case 12:
            return typeCommand(app, QStringLiteral("DXFIN"), 13);
        case 13:
            return dialogShown(app, 1, 14);
        case 14:
            return typeCommand(app, QStringLiteral("OPEN"), 15);
        case 15:
            return dialogShown(app, 2, 16);
        case 16:
            return chooseMenuItem(app, QStringLiteral("&Open..."), 17);
        case 17:
            return dialogShown(app, 3, 18);
        case 18:
            return chooseLayout(app, g_layoutName, 19);
        case 19:
            if (activeTab() != g_layoutName)
                return;
            return typeCommand(app, QStringLiteral("MODEL"), 20);
        case 20:
            return modelTabAfterModel(app);
        case 40:
            return typeCommand(app, QStringLiteral("ZOOM"), 41);
        case 41:
            return answerZoomWithExtents(app, 42);
        case 42:
            return paperSpaceExtentsShown(app);
        default:
            return finish(app);
        }
    }

private:
    PVUI::DrawingView *view(PVUI::Application *app) const
    {
        PVUI::DrawingWindow *window = app->workbench()->currentDrawingWindow();
        return window ? window->view() : nullptr;
    }

    /// The X server's picture of the view once two pictures 200 ms apart agree; null until then.
    QImage settledPicture(PVUI::DrawingView *shown)
    {
        QWindow *handle = shown ? shown->window()->windowHandle() : nullptr;
        if (!handle || !handle->isExposed() || !shown->isVisible())
            return {};
        const QImage picture = handle->screen()->grabWindow(shown->winId()).toImage();
        if (picture.isNull() || picture != m_lastPicture) {
            m_lastPicture = picture;
            return {};
        }
        m_lastPicture = QImage();
        return picture;
    }

    void keep(const QImage &picture, const QString &name)
    {
        const QString folder = qEnvironmentVariable("PV_SCREENSHOT_DIR");
        if (!folder.isEmpty() && !picture.save(folder + QStringLiteral("/viewer-") + name + ".png"))
            m_faults << QStringLiteral("the picture %1 was not saved in %2").arg(name, folder);
    }

    /// Beside the report: the picture and the world window of the view (the world points of the
    /// lower left and upper right pixel corners) for the independent renderer.
    void keepForReference(const QSize &size)
    {
        TavoViewport *viewport = tavoGetActiveViewport();
        KtGePoint3d corners[2] = {KtGePoint3d(0, size.height(), 0),
                                  KtGePoint3d(size.width(), 0, 0)};
        QStringList window;
        for (KtGePoint3d &corner : corners) {
            KtGePoint3d display, world;
            if (!viewport || !viewport->scs2dcs(corner, display)
                || !viewport->dcs2wcs(display, world))
                return;
            window << QString::number(world.x, 'g', 12) << QString::number(world.y, 'g', 12);
        }
        const QString base = QFileInfo(g_report).path();
        QFile file(base + QStringLiteral("/window.txt"));
        if (m_model.save(base + QStringLiteral("/model.png"))
            && file.open(QIODevice::WriteOnly | QIODevice::Text))
            file.write(QStringLiteral("%1 %2 %3\n")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(window.join(' '))
                               .toUtf8());
    }

    void firstPicture(PVUI::Application *app)
    {
        PVUI::DrawingView *shown = view(app);
        PVUI::DrawingDoc *doc = shown ? shown->dwgDoc() : nullptr;
        if (!doc || !doc->GetDatabase())
            return;
        // The pointer stays off the view: the graphics draw cross-hairs where it is.
        QCursor::setPos(0, 0);
        m_model = settledPicture(shown);
        if (m_model.isNull())
            return;
        m_looked = true;
        if (g_script == RunScript::kPictures)
            keep(m_model, g_pictureName);
        keepForReference(shown->size());
        m_step = g_script == RunScript::kZoom ? 5 : g_script == RunScript::kCommands ? 10 : 1;
        if (g_script == RunScript::kLayout)
            return;
        QString why;
        QStringList outside;
        const QRect drawn = drawnBox(m_model, {}, notDrawingColours());
        const QRectF expected =
                expectedBox(doc->GetDatabase(), shown->size(), drawn, why, outside, m_enclosing);
        if (m_model.size() != shown->size())
            m_faults << QStringLiteral("the picture is %1 x %2, the view %3 x %4")
                                .arg(m_model.width())
                                .arg(m_model.height())
                                .arg(shown->width())
                                .arg(shown->height());
        if (!why.isEmpty() || drawn.isNull()) {
            m_faults << QStringLiteral("no box: %1").arg(why.isEmpty() ? "nothing drawn" : why);
        } else {
            // Nothing is drawn beyond the extents. The extents may reach a little beyond what
            // is drawn, no more: a rotated block's or text's box holds the corners of its
            // rotated box, and a text's box its descent, where no ink need be.
            const double beyond = std::max(
                    {expected.left() - drawn.left(), expected.top() - drawn.top(),
                     drawn.right() - expected.right(), drawn.bottom() - expected.bottom()});
            const double wider = std::max(
                    {drawn.left() - expected.left(), drawn.top() - expected.top(),
                     expected.right() - drawn.right(), expected.bottom() - drawn.bottom()});
            const double looser = 2 + 0.01 * std::min(m_model.width(), m_model.height());
            if (beyond > 2 || wider > looser)
                m_faults << QStringLiteral("drawn %1, extents %2; beyond the drawn box: %3")
                                    .arg(text(drawn), text(expected), outside.join(", "));
        }
    }

    void chooseLayout(PVUI::Application *app, const QString &name, int next)
    {
        auto *combo = app->mainWindow()->findChild<PVUI::LayoutSwitchCombo *>();
        const int index = combo ? combo->findText(name) : -1;
        if (index < 0) {
            m_faults << QStringLiteral("the layout combo has no \"%1\"").arg(name);
            return finish(app);
        }
        // A user's choice in the list.
        combo->setCurrentIndex(index);
        m_step = next;
    }

    static QString activeTab()
    {
        const wchar_t *tab = KtApLayoutManagerImp::getInstance()->findActiveTab();
        return tab ? QString::fromWCharArray(tab) : QString();
    }

    static short tileMode()
    {
        short value = -1;
        return tavoGetShortSysvar(L"TILEMODE", value) ? value : short(-1);
    }

    void sheetPicture(PVUI::Application *app)
    {
        if (activeTab() != g_layoutName)
            return;
        const QImage sheet = settledPicture(view(app));
        if (sheet.isNull())
            return;
        // The sample's sheet is the one the documentation shows.
        keep(sheet, g_pictureName == QLatin1String("sample_2013")
                            ? QStringLiteral("layout1")
                            : QStringLiteral("layout1-") + g_pictureName);
        if (tileMode() != 0)
            m_faults << QStringLiteral("TILEMODE %1 on %2").arg(tileMode()).arg(g_layoutName);
        if (sheet == m_model)
            m_faults << QStringLiteral("the sheet looks like the model");
        // The layout's first view shows the whole sheet, in the middle of the view.
        const QString placement = sheetPlacement(sheet);
        if (!placement.isEmpty())
            m_faults << placement;
        m_step = 3;
    }

    /// The box of the paper-space entities other than viewports in the view's pixels, through
    /// the active viewport; null when there is none.
    static QRectF paperSpaceBox(KtDbDatabase *db)
    {
        TavoViewport *viewport = tavoGetActiveViewport();
        QRectF box;
        pvForEachSpaceEntity(db, L"*Paper_Space", [&](KtDbEntity *entity) {
            KtDbExtents extents;
            QRectF own;
            if (!viewport || KtDbViewport::cast(entity)
                || entity->getGeomExtents(extents) != Tavo::eOk
                || !pixelBox(viewport, extents, own))
                return;
            box = box.isNull() ? own : box.united(own);
        });
        return box;
    }

    /// A drawing whose entities all lie in paper space opens on its layout with its whole sheet
    /// in view and the entities drawn on it.
    void paperSpacePicture(PVUI::Application *app)
    {
        PVUI::DrawingView *shown = view(app);
        PVUI::DrawingDoc *doc = shown ? shown->dwgDoc() : nullptr;
        if (!doc || !doc->GetDatabase())
            return;
        QCursor::setPos(0, 0);
        const QImage sheet = settledPicture(shown);
        if (sheet.isNull())
            return;
        m_looked = true;
        m_model = sheet;
        keep(sheet, g_pictureName);
        if (activeTab() != g_layoutName || tileMode() != 0)
            m_faults << QStringLiteral("the drawing opens on \"%1\" with TILEMODE %2")
                                .arg(activeTab())
                                .arg(tileMode());
        const QString placement = sheetPlacement(sheet);
        if (!placement.isEmpty())
            m_faults << placement;
        // Inside the entities' box the picture holds their strokes, not the bare paper.
        const QRect box = paperSpaceBox(doc->GetDatabase())
                                  .toAlignedRect()
                                  .intersected(QRect(QPoint(0, 0), sheet.size()));
        const QRgb paper = backgroundOf(sheet);
        int ink = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                ink += sheet.pixel(x, y) != paper ? 1 : 0;
        if (box.width() < 50 || box.height() < 50 || ink < 500)
            m_faults << QStringLiteral("the paper-space entities cover (%1, %2)-(%3, %4) with %5 "
                                       "pixels drawn")
                                .arg(box.left())
                                .arg(box.top())
                                .arg(box.right())
                                .arg(box.bottom())
                                .arg(ink);
        m_step = 40;
    }

    /// Once ZOOM asks for its option, answers Extents; ZOOM that ends without asking ends the
    /// run.
    void answerZoomWithExtents(PVUI::Application *app, int next)
    {
        auto *editor = app->mainWindow()->findChild<PVUI::CommandLineEditor *>();
        const QString shown = editor ? editor->text() : QString();
        if (!shown.contains(QLatin1String("<real time>: "))) {
            if (m_promptClock.elapsed() < 10000)
                return;
            m_faults << QStringLiteral(
                                "ZOOM asked nothing: the edit line shows \"%1\"; history: %2")
                                .arg(shown, historyLines().join(" | "));
            return finish(app);
        }
        m_historyLines = historyLines().size();
        QTest::keyClicks(editor, QStringLiteral("E"));
        QTest::keyClick(editor, Qt::Key_Space);
        m_promptClock.start();
        m_step = next;
    }

    /// ZOOM Extents in paper space frames the paper-space entities: the view changes, and the
    /// letter answered the option.
    void paperSpaceExtentsShown(PVUI::Application *app)
    {
        // The option is taken once the edit line no longer shows it.
        auto *editor = app->mainWindow()->findChild<PVUI::CommandLineEditor *>();
        if (editor && editor->text().contains(QLatin1String("<real time>"))
            && m_promptClock.elapsed() < 10000)
            return;
        PVUI::DrawingView *shown = view(app);
        const QImage picture = settledPicture(shown);
        if (picture.isNull() || (picture == m_model && m_promptClock.elapsed() < 10000))
            return;
        keep(picture, g_pictureName + QStringLiteral("-extents"));
        if (picture == m_model)
            m_faults << QStringLiteral("ZOOM Extents left the picture as it was");
        if (newHistory().contains(QLatin1String("Unknown command")))
            m_faults << QStringLiteral("the letter after ZOOM was taken as a command: ")
                                + newHistory();
        const QRectF box =
                paperSpaceBox(shown->dwgDoc() ? shown->dwgDoc()->GetDatabase() : nullptr);
        // The extents hold the sheet's own viewport beside the entities: these lie within.
        const QRectF view(QPointF(-2, -2), QPointF(picture.width() + 1, picture.height() + 1));
        if (!view.contains(box) || box.height() < 0.5 * picture.height())
            m_faults << QStringLiteral("after ZOOM Extents the entities lie at %1 in a view of "
                                       "%2 x %3")
                                .arg(text(box))
                                .arg(picture.width())
                                .arg(picture.height());
        finish(app);
    }

    void modelAgain(PVUI::Application *app)
    {
        if (activeTab() != QLatin1String("Model"))
            return;
        const QImage model = settledPicture(view(app));
        if (model.isNull())
            return;
        if (tileMode() != 1)
            m_faults << QStringLiteral("TILEMODE %1 on Model").arg(tileMode());
        // Curves are divided into chords anew when the model comes back after a layout, and a
        // chord's end may then fall on the pixel beside the former one: the circle of the sample
        // differs in 58 pixels, each beside one of its former colour.
        if (!pvSameWithinOnePixel(model, m_model)) {
            m_faults << QStringLiteral("the model picture differs after the layout");
            keep(model, g_pictureName + QStringLiteral("-again"));
        }
        m_step = 7;
    }

    /// Types name and a blank at the command line as a user would; the prompt clock starts.
    void typeCommand(PVUI::Application *app, const QString &name, int next)
    {
        auto *editor = app->mainWindow()->findChild<PVUI::CommandLineEditor *>();
        if (!editor) {
            m_faults << QStringLiteral("no command line editor");
            return finish(app);
        }
        editor->setFocus();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Space);
        m_step = next;
        m_promptClock.start();
    }

    /// Triggers the item of the main window's menus with that text, as a click on it would.
    void chooseMenuItem(PVUI::Application *app, const QString &text, int next)
    {
        QMenuBar *bar = app->mainWindow()->menuBar();
        const QList<QAction *> menus = bar ? bar->actions() : QList<QAction *>();
        for (QAction *menu : menus) {
            const QList<QAction *> items =
                    menu->menu() ? menu->menu()->actions() : QList<QAction *>();
            for (QAction *item : items)
                if (item->text() == text) {
                    item->trigger();
                    m_step = next;
                    m_promptClock.start();
                    return;
                }
        }
        m_faults << QStringLiteral("no menu item \"%1\"").arg(text);
        finish(app);
    }

    /// Waits up to 10 s for the edit line to show prompt, then cancels the command with Esc.
    void expectPrompt(PVUI::Application *app, const QString &prompt, const QString &picture,
                      int next = 7, bool cancel = true)
    {
        auto *editor = app->mainWindow()->findChild<PVUI::CommandLineEditor *>();
        const QString shown = editor ? editor->text() : QString();
        if (!shown.contains(prompt)) {
            if (m_promptClock.elapsed() < 10000)
                return;
            m_faults << QStringLiteral("the edit line shows \"%1\" where \"%2\" was due")
                                .arg(shown, prompt);
            // What the window shows then, for the record.
            QMainWindow *window = app->mainWindow();
            keep(window->windowHandle()->screen()->grabWindow(window->winId()).toImage(),
                 picture + g_pictureName);
        }
        if (editor && cancel)
            QTest::keyClick(editor, Qt::Key_Escape);
        m_step = next;
    }

    /// The command line's history lines of the active document.
    static QStringList historyLines()
    {
        TavoDocContext *context = GetTavoAppCtxActiveDocContext();
        TavoDocDataContext *data = context ? context->tavoDocDataContext() : nullptr;
        const TavoCmdLineDataSrc *source = data ? data->cmdLineDataSrc() : nullptr;
        QStringList lines;
        for (int i = 0; source && i < source->NumberOfHistoryLines(false); ++i) {
            const TavoCmdLine *line = source->GetSingalLineAt(i, false);
            lines << QString::fromWCharArray(line && line->GetText() ? line->GetText() : L"");
        }
        return lines;
    }

    /// The history lines written since the count was taken.
    QString newHistory() const { return historyLines().mid(m_historyLines).join('\n'); }

    /// Waits up to 10 s for the history to gain text, then ends the command with Esc.
    void expectHistory(PVUI::Application *app, const QString &text, int next)
    {
        if (!newHistory().contains(text) && m_promptClock.elapsed() < 10000)
            return;
        if (!newHistory().contains(text))
            m_faults << QStringLiteral("the history shows \"%1\" where \"%2\" was due")
                                .arg(newHistory(), text);
        if (auto *editor = app->mainWindow()->findChild<PVUI::CommandLineEditor *>())
            QTest::keyClick(editor, Qt::Key_Escape);
        m_step = next;
    }

    /// A command typed with an apostrophe that may not run transparently goes to the waiting
    /// prompt as its text: the prompt asks again, and nothing resumes.
    void transparentRefused(PVUI::Application *app, int next)
    {
        auto *editor = app->mainWindow()->findChild<PVUI::CommandLineEditor *>();
        const QString shown = editor ? editor->text() : QString();
        if ((newHistory().isEmpty() || !shown.contains(QLatin1String("Enter OSMODE's new value")))
            && m_promptClock.elapsed() < 10000)
            return;
        if (newHistory().contains(QLatin1String("Resuming command")))
            m_faults << QStringLiteral("a refused transparent command ran: ") + newHistory();
        if (!shown.contains(QLatin1String("Enter OSMODE's new value")))
            m_faults
                    << QStringLiteral("the variable's prompt did not come back: \"%1\"").arg(shown);
        m_step = next;
    }

    /// A transparent command runs inside the waiting one, which then resumes. ZOOM's Extents
    /// answers its own prompt when it asks one.
    void transparentRan(PVUI::Application *app, int next)
    {
        auto *editor = app->mainWindow()->findChild<PVUI::CommandLineEditor *>();
        const QString history = newHistory();
        if (!history.contains(QLatin1String("Resuming command"))) {
            if (editor && !m_answered && editor->text().contains(QLatin1String("<real time>:"))) {
                m_answered = true;
                QTest::keyClicks(editor, QStringLiteral("E"));
                QTest::keyClick(editor, Qt::Key_Space);
            }
            if (m_promptClock.elapsed() < 10000)
                return;
            m_faults << QStringLiteral("'ZOOM did not run and resume: ") + history;
        }
        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
        m_step = next;
    }

    /// Waits up to 10 s for the count-th open dialog of the run.
    void dialogShown(PVUI::Application *app, int count, int next)
    {
        if (g_dialogs.size() < count && m_promptClock.elapsed() < 10000)
            return;
        if (g_dialogs.size() < count) {
            m_faults << QStringLiteral("no open dialog %1").arg(count);
            return finish(app);
        }
        m_step = next;
    }

    void modelTabAfterModel(PVUI::Application *app)
    {
        if (activeTab() != QLatin1String("Model") && m_promptClock.elapsed() < 10000)
            return;
        if (activeTab() != QLatin1String("Model") || tileMode() != 1)
            m_faults << QStringLiteral("after MODEL the tab is \"%1\" with TILEMODE %2")
                                .arg(activeTab())
                                .arg(tileMode());
        for (const QString &dialog : g_dialogs)
            m_faults << QStringLiteral("dialog ") + dialog;
        finish(app);
    }

    void finish(PVUI::Application *app)
    {
        if (m_done)
            return;
        m_done = true;
        QFile file(g_report);
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            if (m_looked)
                file.write("looked\n");
            for (const QString &box : m_enclosing)
                file.write("enclosing " + box.toUtf8() + '\n');
            if (!m_skip.isEmpty())
                file.write("skip " + m_skip.toUtf8() + '\n');
            for (const QString &fault : m_faults)
                file.write(fault.toUtf8() + '\n');
        }
        file.close();
        app->mainWindow()->close();
    }

    QElapsedTimer m_clock;
    QElapsedTimer m_promptClock;
    /// The history's length before the last transparent command was typed.
    int m_historyLines = 0;
    bool m_answered = false;
    QImage m_lastPicture;
    QImage m_model;
    QStringList m_faults;
    QStringList m_enclosing;
    /// Why a check could not be made.
    QString m_skip;
    int m_step = 0;
    bool m_looked = false;
    bool m_done = false;
};

void watchTheRun()
{
    if (!g_watchTheRun)
        return;
    QCoreApplication *core = QCoreApplication::instance();
    pvTickEvery(new RunWatcher(core), 200);
}
Q_COREAPP_STARTUP_FUNCTION(watchTheRun)

/// Appends entity to the block record id; false when a step fails.
bool appendToBlock(const KtDbObjectId &id, KtDbEntity *entity)
{
    KtDbObject *object = nullptr;
    KtDbBlockTableRecord *record = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) == Tavo::eOk)
        record = KtDbBlockTableRecord::cast(object);
    const bool appended = record && record->appendKtDbEntity(entity) == Tavo::eOk;
    if (appended)
        (void)entity->close();
    else
        delete entity;
    if (object)
        (void)object->close();
    return appended;
}

/// The model space of db.
KtDbObjectId modelSpaceOf(KtDbDatabase &db)
{
    KtDbBlockTable *table = nullptr;
    KtDbObjectId id;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return id;
    (void)table->getAt(L"*Model_Space", id);
    (void)table->close();
    return id;
}

/// The active viewport of db shows the box from (0, 0) to (120, 80) in the proportions of the
/// program's view, without the coordinate-system icon (which would count as drawn).
bool frameThePlan(KtDbDatabase &db)
{
    KtDbViewportTable *table = nullptr;
    if (db.getViewportTable(table, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbViewportTableRecord *record = nullptr;
    const Tavo::ErrorStatus es = table->getAt(L"*Active", record, KtDb::kForWrite);
    (void)table->close();
    if (es != Tavo::eOk)
        return false;
    record->setCenterPoint(KtGePoint2d(60, 40));
    record->setHeight(90);
    record->setWidth(90 * 666.0 / 416.0);
    record->setIconEnabled(false);
    (void)record->close();
    return true;
}

/// Writes into folder, with the engine's own writers, the xref drawing PLAN.dwg (four walls, a
/// door line, a column circle and a room name, all on layer WALL), its DXF twin PLAN.dxf, and
/// host.dwg, whose only entity is a reference at the origin to its xref block PLAN saved with
/// storedPath; false when a step fails.
bool writeXrefDrawings(const QString &folder, const wchar_t *storedPath)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    ktdbRxInitDwgClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
    const std::wstring base = folder.toStdWString() + L'/';
    {
        KtDbDatabase plan(true, true);
        KtDbLayerTable *layers = nullptr;
        if (plan.getLayerTable(layers, KtDb::kForWrite) != Tavo::eOk)
            return false;
        auto *wall = new KtDbLayerTableRecord;
        (void)wall->setName(L"WALL");
        KtCmColor green;
        (void)green.setColorIndex(3);
        wall->setColor(green);
        KtDbObjectId wallId;
        const bool added = layers->add(wallId, wall) == Tavo::eOk;
        (void)layers->close();
        if (!added) {
            delete wall;
            return false;
        }
        (void)wall->close();
        const KtDbObjectId model = modelSpaceOf(plan);
        const KtGePoint3d corners[] = {KtGePoint3d(10, 10, 0), KtGePoint3d(110, 10, 0),
                                       KtGePoint3d(110, 70, 0), KtGePoint3d(10, 70, 0)};
        std::vector<KtDbEntity *> entities;
        for (int i = 0; i < 4; ++i)
            entities.push_back(new KtDbLine(corners[i], corners[(i + 1) % 4]));
        entities.push_back(new KtDbLine(KtGePoint3d(60, 10, 0), KtGePoint3d(60, 45, 0)));
        entities.push_back(new KtDbCircle(KtGePoint3d(85, 45, 0), KtGeVector3d::kZAxis, 8.0));
        entities.push_back(
                new KtDbText(KtGePoint3d(20, 50, 0), L"HALL", KtDbObjectId::kNull, 6.0, 0.0));
        for (KtDbEntity *entity : entities) {
            (void)entity->setLayer(wallId);
            if (!appendToBlock(model, entity))
                return false;
        }
        if (!frameThePlan(plan) || plan.saveAs((base + L"PLAN.dwg").c_str()) != Tavo::eOk
            || plan.dxfOut((base + L"PLAN.dxf").c_str()) != Tavo::eOk)
            return false;
    }
    KtDbDatabase host(true, true);
    KtDbBlockTable *blocks = nullptr;
    if (host.getBlockTable(blocks, KtDb::kForWrite) != Tavo::eOk)
        return false;
    auto *xref = new KtDbBlockTableRecord;
    (void)xref->setName(L"PLAN");
    KtDbObjectId xrefId;
    const bool added = blocks->add(xrefId, xref) == Tavo::eOk;
    (void)blocks->close();
    if (!added) {
        delete xref;
        return false;
    }
    (void)xref->setPathName(storedPath);
    (void)xref->setIsFromExternalReference(true);
    (void)xref->close();
    return appendToBlock(modelSpaceOf(host), new KtDbBlockReference(KtGePoint3d(), xrefId))
           && frameThePlan(host) && host.saveAs((base + L"host.dwg").c_str()) == Tavo::eOk;
}

class PvDrawingShownTest : public PvShellWindowRunTest
{
protected:
    void SetUp() override
    {
        PvShellWindowRunTest::SetUp();
        g_report = data.path() + QStringLiteral("/report.txt");
    }

    /// The drawing's path: an absolute one as it is, another under the corpus.
    static QString drawingPath(const char *drawing)
    {
        const QString path = QString::fromUtf8(drawing);
        return QFileInfo(path).isAbsolute() ? path : QStringLiteral(PV_CORPUS_DIR "/") + path;
    }

    /// Runs the program on the drawing (of the corpus, or an absolute path); the report's lines.
    QStringList runOn(const char *drawing, const QString &pictureName,
                      RunScript script = RunScript::kPictures,
                      const QString &layoutName = QStringLiteral("Layout1"))
    {
        const QString original = drawingPath(drawing);
        if (!QFile::exists(original))
            return {QStringLiteral("missing")};
        // A copy of the test's own: another test program opening the same drawing at the same
        // time holds it, and the program would then ask whether to open it read-only. A drawing
        // the test wrote in its own folder is opened where it lies, beside the files it names.
        const QString path = data.path() + QLatin1Char('/') + QFileInfo(original).fileName();
        if (QFileInfo(original) != QFileInfo(path) && !QFile::copy(original, path))
            return {QStringLiteral("the drawing was not copied")};
        char **argv = arguments({path.toUtf8()});
        EXPECT_EXIT(
                {
                    g_watchTheRun = true;
                    g_regUCSICONMSCOLOR = kIconColorIndex;
                    g_pictureName = pictureName;
                    g_script = script;
                    g_layoutName = layoutName;
                    g_sheetAspect = sheetAspect;
                    // ZOOM Extents on the sheet changes the drawing's view: closing it asks
                    // whether to save, and is told no.
                    if (script == RunScript::kPaperSpace)
                        (void)PvSetMessageBoxAnswerHook([](LPCWSTR, UINT) { return IDNO; });
                    if (script == RunScript::kCommands) {
                        (void)PvSetFileDialogAnswerHook(&recordAndCancelFileDialog);
                        // The zoom inside the variable's prompt changes the drawing's view:
                        // closing it asks whether to save, and is told no.
                        (void)PvSetMessageBoxAnswerHook([](LPCWSTR, UINT) { return IDNO; });
                    }
                    std::_Exit(PVUI::pvShellMain(argc, argv));
                },
                ::testing::ExitedWithCode(0), "");
        QFile file(g_report);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {QStringLiteral("no report")};
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // The boxes left out and the checks not made are told, not failed.
        for (int i = lines.size() - 1; i >= 0; --i)
            if (lines.at(i).startsWith(QLatin1String("enclosing "))
                || lines.at(i).startsWith(QLatin1String("skip "))) {
                std::printf("%s\n", qPrintable(lines.at(i)));
                if (lines.at(i).startsWith(QLatin1String("skip ")))
                    skipped = lines.at(i).mid(5);
                lines.removeAt(i);
            }
        return lines;
    }

    /// Runs the program on the drawing and has the independent renderer draw the same window's
    /// view; both shares of drawn pixels near the other picture's must pass their marks.
    /// referenceDrawing, where given, is what the reference draws in place of drawing: the DXF
    /// twin of a DWG, which the reference cannot read. without names DXF types the reference
    /// leaves out (comma-separated).
    void expectAgreesWithIndependentRenderer(const char *drawing, const QString &name,
                                             double referenceNearOurs, double oursNearReference,
                                             const char *referenceDrawing = nullptr,
                                             const char *without = nullptr)
    {
        const QString python = QStringLiteral("/usr/bin/python3");
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import ezdxf, matplotlib")});
        if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit
            || probe.exitCode() != 0)
            GTEST_SKIP() << "ezdxf or matplotlib is missing for /usr/bin/python3";
        const QStringList report = runOn(drawing, name);
        if (report == QStringList{QStringLiteral("missing")})
            GTEST_SKIP() << "corpus drawing missing";
        // The run's own findings (the drawn box against the extents among them) fail the
        // comparison as they fail every other run: a picture can agree with the reference and
        // still be framed off its contents.
        EXPECT_EQ(report.join('\n').toStdString(), "looked");
        const QString folder = data.path();
        QFile window(folder + QStringLiteral("/window.txt"));
        ASSERT_TRUE(window.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList numbers = QString::fromUtf8(window.readAll()).simplified().split(' ');
        ASSERT_EQ(numbers.size(), 6);
        QStringList arguments{QStringLiteral(PV_SOURCE_DIR "/scripts/reference-picture.py"),
                              drawingPath(referenceDrawing ? referenceDrawing : drawing),
                              folder + QStringLiteral("/reference.png")};
        arguments << numbers << QStringLiteral("--compare")
                  << folder + QStringLiteral("/model.png");
        if (without)
            arguments << QStringLiteral("--without") << QString::fromLatin1(without);
        QProcess reference;
        reference.start(python, arguments);
        ASSERT_TRUE(reference.waitForFinished(120000));
        const QString out = QString::fromUtf8(reference.readAllStandardOutput()).trimmed();
        ASSERT_EQ(reference.exitCode(), 0) << reference.readAllStandardError().toStdString();
        std::printf("%s\n", qPrintable(out));
        double ours = 0, theirs = 0;
        ASSERT_EQ(std::sscanf(out.toUtf8().constData(),
                              "ours_near_reference=%lf reference_near_ours=%lf", &ours, &theirs),
                  2);
        EXPECT_GT(ours, oursNearReference);
        EXPECT_GT(theirs, referenceNearOurs);
        const QString screenshots = qEnvironmentVariable("PV_SCREENSHOT_DIR");
        if (!screenshots.isEmpty())
            (void)QFile::copy(folder + QStringLiteral("/reference.png"),
                              screenshots + QStringLiteral("/reference-") + name + ".png");
    }

    QString skipped;
    /// The proportions the sheet of the layout runOn switches to must have; 0 leaves them
    /// unchecked.
    double sheetAspect = 0.0;
};

TEST_F(PvDrawingShownTest, TheSampleShowsItsExtentsAndSwitchesToTheSheetAndBack)
{
    const QStringList report =
            runOn("dxf/libredwg/test__test-data__sample_2013.dxf", QStringLiteral("sample_2013"));
    if (report == QStringList{QStringLiteral("missing")})
        GTEST_SKIP() << "corpus drawing missing";
    EXPECT_EQ(report.join('\n').toStdString(), "looked");
}

/// The shares above which the pictures agree: of the reference's drawn pixels those within 2
/// pixels of ours (1.000 measured: the lines, the circle and the text), and of ours those within
/// 2 pixels of the reference's (0.816 measured). Ours holds what the reference leaves out: the
/// UCS icon at the origin, and the text in the stroke font of txt.shx where the reference draws
/// a narrower outline face, both centred on the text's alignment point.
constexpr double kReferenceNearOurs = 0.95;
constexpr double kOursNearReference = 0.75;

TEST_F(PvDrawingShownTest, TheSampleAgreesWithAnIndependentRenderer)
{
    expectAgreesWithIndependentRenderer("dxf/libredwg/test__test-data__sample_2013.dxf",
                                        QStringLiteral("sample_2013"), kReferenceNearOurs,
                                        kOursNearReference);
}

/// The sixteen texts of every justification, left, centre, right, middle and aligned or fitted,
/// at each of the four vertical places, lie where the reference draws them: about their
/// alignment points, the aligned and fitted ones between their two points. Of ours, 0.968 of
/// the drawn pixels were measured within 2 pixels of the reference's, of the reference's 0.906
/// near ours (0.643 and 0.451 while each text was drawn from the first point the file left on
/// its alignment point). That was in a window of 750 x 500; in the window of its first size,
/// most of the screen, the reference's filled glyphs are wider than our strokes by more pixels,
/// and 0.934 and 0.791 were measured.
TEST_F(PvDrawingShownTest, TheTextAlignmentsAgreeWithAnIndependentRenderer)
{
    expectAgreesWithIndependentRenderer("dxf/ezdxf/examples_dxf__text_alignments.dxf",
                                        QStringLiteral("text_alignments"), 0.77, 0.9);
}

/// The attributes of a reference, one in each justification, whose first points the file holds
/// 7 right and 3 up of where any font puts them, stand about their alignment points as the
/// reference draws them: 0.808 of our pixels lie near the reference's and 0.723 of its near
/// ours (0.185 and 0.126 while attributes stood on the first points read).
TEST_F(PvDrawingShownTest, TheJustifiedAttributesAgreeWithAnIndependentRenderer)
{
    expectAgreesWithIndependentRenderer(
            PV_SOURCE_DIR "/database/block/tests/testdata/justified_attributes_2010.dxf",
            QStringLiteral("justified_attributes"), 0.65, 0.75);
}

/// The drawing's leaders, a spline with its arrowhead off running to a multiline text and a
/// straight path with a hook line running to a tolerance frame, and its multileader, a straight
/// line with its arrowhead and landing running to its text "LEADER", lie where the reference
/// draws them: of the reference's drawn pixels, 1.000 were measured within 2 pixels of ours
/// (0.945 while the multileader was not drawn, so the mark of 0.97 holds the multileader to its
/// place). Of ours, only 0.087 lie near the reference's, since ours also shows the grid the
/// drawing switches on, the UCS icon and the frames of its five images with their file names,
/// which the reference leaves out.
TEST_F(PvDrawingShownTest, TheLeaderDrawingAgreesWithAnIndependentRenderer)
{
    expectAgreesWithIndependentRenderer("dxf/libredwg/test__test-data__2010__Leader.dxf",
                                        QStringLiteral("leader_2010"), 0.97, 0.05);
}

/// The example drawing's rotated, aligned and ordinate dimensions, with their extension lines,
/// arrowheads and texts, lie where the reference draws them, with the rest of its model space:
/// of the reference's drawn pixels 0.915 were measured within 2 pixels of ours, of ours 0.841
/// near the reference's.
TEST_F(PvDrawingShownTest, TheDimensionExampleAgreesWithAnIndependentRenderer)
{
    expectAgreesWithIndependentRenderer("dxf/libredwg/test__test-data__example_2000.dxf",
                                        QStringLiteral("example_2000-dimensions"), 0.88, 0.8);
}

/// The DWG example with its dimensions of every kind, linear, ordinate, two-line angular and arc
/// length, lies where the reference draws the DXF twin: of the reference's drawn pixels 0.992
/// were measured within 2 pixels of ours, of ours 0.834 near the reference's (ours also shows the
/// ray and the construction line, which the reference leaves out). The reference fills the two
/// wipeouts with a grey of its own, where the view masks with its background: they are left out
/// of the reference.
TEST_F(PvDrawingShownTest, TheDwgDimensionExampleAgreesWithAnIndependentRenderer)
{
    expectAgreesWithIndependentRenderer("dwg/libredwg/test__test-data__example_2013.dwg",
                                        QStringLiteral("example_2013-dimensions"), 0.95, 0.8,
                                        "dxf/libredwg/test__test-data__example_2013.dxf",
                                        "WIPEOUT");
}

/// An R12 drawing ("AC1009") read by the pre-R13 loader lies where the reference draws its DXF
/// twin: point, line, arc, circle, aligned text, trace, the two inserts (one with its attribute
/// "4"), solid, attribute definition, polyline and aligned dimension. Of ours, 0.943 of the drawn
/// pixels were measured within 2 pixels of the reference's, of the reference's 0.900 near ours
/// (0.898 while the insert's attribute had no colour and was not drawn). Ours adds the UCS icon
/// and draws the texts in the stroke font of txt.shx where the reference draws a wider outline
/// face; neither draws the shape, whose shape file is not there.
TEST_F(PvDrawingShownTest, TheR12DwgAgreesWithAnIndependentRenderer)
{
    expectAgreesWithIndependentRenderer("dwg/libredwg/test__test-data__r11__entities-2d.dwg",
                                        QStringLiteral("r11_entities-2d"), 0.87, 0.9,
                                        "dxf/libredwg/test__test-data__r11__entities-2d.dxf");
}

/// A drawing of the "AC1003" generation with its five dimensions, linear, aligned, angular,
/// diameter and radius, and their circle, arc and lines: of ours 0.880 of the drawn pixels were
/// measured near the reference's, of the reference's 0.894 near ours. The texts differ: ours
/// draws the old special characters "%%127" and "%%129" of the dimension texts as a missing
/// glyph where the reference writes the code out, and ours sets the stroke font. In the window
/// of its first size, most of the screen, 0.878 and 0.857 were measured.
TEST_F(PvDrawingShownTest, TheOldestReadableDwgAgreesWithAnIndependentRenderer)
{
    expectAgreesWithIndependentRenderer("dwg/libredwg/test__test-data__r2.6__dim.dwg",
                                        QStringLiteral("r2.6_dim"), 0.84, 0.85,
                                        "dxf/libredwg/test__test-data__r2.6__dim.dxf");
}

/// A host drawing whose one xref was saved with the path "C:\Projects\Site\plan.DWG", which
/// lies nowhere: the open searches the host's folder for the last component without regard to
/// case, finds PLAN.dwg there and merges it, and the view shows PLAN's walls, door line, column
/// and room name in the colour of its layer WALL (green, as PLAN|WALL in the host). Against the
/// reference's picture of PLAN written as DXF, 0.948 of our drawn pixels were measured within 2
/// pixels of the reference's, and 0.777 of the reference's near ours: the reference draws the
/// room name in a wider outline face where ours strokes txt.shx (in the window of its first
/// size, most of the screen, 0.942 and 0.687). With a name found nowhere, the xref stays
/// unresolved and both shares were measured 0.
TEST_F(PvDrawingShownTest, AHostsXrefFoundBesideItAgreesWithAnIndependentRenderer)
{
    const QString folder = data.path();
    // The drawings are made in a child of their own, so that the run starts in a fresh process.
    EXPECT_EXIT({ std::_Exit(writeXrefDrawings(folder, L"C:\\Projects\\Site\\plan.DWG") ? 0 : 1); },
                ::testing::ExitedWithCode(0), "");
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/host.dwg")));
    const QByteArray host = (folder + QStringLiteral("/host.dwg")).toUtf8();
    const QByteArray plan = (folder + QStringLiteral("/PLAN.dxf")).toUtf8();
    expectAgreesWithIndependentRenderer(host.constData(), QStringLiteral("xref_host"), 0.66, 0.92,
                                        plan.constData());
}

/// A multiple insert of 5 x 5 cells, rotated by 15 degrees, each cell with its three attributes,
/// lies where the reference draws it: of the reference's drawn pixels 1.000 were measured within
/// 2 pixels of ours, of ours 0.857 near the reference's (ours adds the UCS icon and the grid).
TEST_F(PvDrawingShownTest, TheMultipleInsertAgreesWithAnIndependentRenderer)
{
    expectAgreesWithIndependentRenderer("dxf/ezdxf/examples_dxf__multi_insert_with_attribs.dxf",
                                        QStringLiteral("multi_insert"), 0.97, 0.8);
}

/// The picture runOn kept of the model and the world window it shows (window.txt: the world
/// points of its lower left and upper right pixel corners).
struct ShownModel
{
    QImage picture;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool read(const QString &folder)
    {
        picture =
                QImage(folder + QStringLiteral("/model.png")).convertToFormat(QImage::Format_RGB32);
        QFile window(folder + QStringLiteral("/window.txt"));
        if (picture.isNull() || !window.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        const QStringList numbers = QString::fromUtf8(window.readAll()).simplified().split(' ');
        if (numbers.size() != 6)
            return false;
        x0 = numbers[2].toDouble();
        y0 = numbers[3].toDouble();
        x1 = numbers[4].toDouble();
        y1 = numbers[5].toDouble();
        return x1 > x0 && y1 > y0;
    }

    double pixelsPerUnit() const { return picture.width() / (x1 - x0); }

    /// The world point in the picture's pixel coordinates, which the renderer rounds to the
    /// pixel it draws.
    QPointF pixelOf(double x, double y) const
    {
        return QPointF((x - x0) / (x1 - x0) * picture.width(),
                       (y1 - y) / (y1 - y0) * picture.height());
    }
};

/// Chinese text in a shape-font style whose big font (gbcbig.shx) is on no search path, and
/// whose shape fonts are missing too: the characters come from an installed face that holds
/// them, filled, where before each was the shape font's "?". Each Chinese row (a TEXT, then an
/// MTEXT) lies above a row of four "?" in the same style and size; the Chinese row holds far
/// more ink. The run's own check holds the drawn box to the extents of the texts.
TEST_F(PvDrawingShownTest, ChineseTextWhoseBigFontIsMissingIsDrawnFromAnInstalledFace)
{
    QProcess list;
    list.start(QStringLiteral("fc-list"),
               {QStringLiteral(":charset=623f 95f4 95e8 7a97"), QStringLiteral("file")});
    if (!list.waitForFinished(60000) || list.readAllStandardOutput().trimmed().isEmpty())
        GTEST_SKIP() << "no installed face holds the characters";
    const QStringList report = runOn(PV_SOURCE_DIR "/app/shell/testdata/cjk_big_font_missing.dxf",
                                     QStringLiteral("cjk_big_font_missing"));
    ASSERT_EQ(report.join('\n').toStdString(), "looked");

    ShownModel shown;
    ASSERT_TRUE(shown.read(data.path()));
    const QImage &picture = shown.picture;
    // The world points of the lower left and upper right pixel corners.
    const double x0 = shown.x0, y0 = shown.y0, x1 = shown.x1, y1 = shown.y1;
    ASSERT_GT(x1, x0);
    ASSERT_GT(y1, y0);
    const QRgb background = backgroundOf(picture);
    // The pixels unlike the background within a row of text 5 high from baseline y.
    const auto ink = [&](double baseline) {
        const int left = int((-1.0 - x0) / (x1 - x0) * picture.width());
        const int right = int((30.0 - x0) / (x1 - x0) * picture.width());
        const int top = int((y1 - (baseline + 7.0)) / (y1 - y0) * picture.height());
        const int bottom = int((y1 - (baseline - 2.0)) / (y1 - y0) * picture.height());
        int count = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, picture.height()); ++y)
            for (int x = std::max(left, 0); x < std::min(right, picture.width()); ++x)
                count += picture.pixel(x, y) != background ? 1 : 0;
        return count;
    };

    struct Row
    {
        const char *what;
        double chinese;
        double questionMarks;
    };

    for (const Row &row : {Row{"TEXT", 40.0, 30.0}, Row{"MTEXT", 18.0, 6.0}}) {
        SCOPED_TRACE(row.what);
        const int marks = ink(row.questionMarks);
        const int chinese = ink(row.chinese);
        std::printf("%s: %d pixels of ink, the question marks %d\n", row.what, chinese, marks);
        EXPECT_GT(marks, 0);
        EXPECT_GT(chinese, 3 * marks);
    }
}

TEST_F(PvDrawingShownTest, TheDwgExampleShowsItsExtentsAndSwitchesToTheSheetAndBack)
{
    const QStringList report =
            runOn("dwg/libredwg/test__test-data__example_2013.dwg", QStringLiteral("example_2013"));
    if (report == QStringList{QStringLiteral("missing")})
        GTEST_SKIP() << "corpus drawing missing";
    EXPECT_EQ(report.join('\n').toStdString(), "looked");
}

// A DXF example whose Layout1 keeps its paper and its viewports in the file.
TEST_F(PvDrawingShownTest, TheDxfExampleShowsItsExtentsAndSwitchesToTheSheetAndBack)
{
    const QStringList report =
            runOn("dxf/libredwg/test__test-data__example_2000.dxf", QStringLiteral("example_2000"));
    if (report == QStringList{QStringLiteral("missing")})
        GTEST_SKIP() << "corpus drawing missing";
    EXPECT_EQ(report.join('\n').toStdString(), "looked");
}

// An R11 drawing whose entities all lie in paper space (TILEMODE 0) opens on its layout with the
// whole sheet in view and its entities drawn on it; ZOOM asks for its option there, and Extents
// frames the entities.
TEST_F(PvDrawingShownTest, APaperSpaceOnlyR11DrawingShowsItsSheetAndZoomsToItsExtents)
{
    const QStringList report = runOn("dwg/libredwg/test__test-data__r11__ACEB10.dwg",
                                     QStringLiteral("r11_aceb10"), RunScript::kPaperSpace);
    if (report == QStringList{QStringLiteral("missing")})
        GTEST_SKIP() << "corpus drawing missing";
    EXPECT_EQ(report.join('\n').toStdString(), "looked");
}

// A layout saved with a view of part of its sheet opens with the whole sheet in view.
TEST_F(PvDrawingShownTest, ALayoutSavedOnPartOfItsSheetOpensOnTheWholeSheet)
{
    const QStringList report =
            runOn("dxf/libredwg/test__test-data__2013__gh109_1.dxf", QStringLiteral("gh109_1"),
                  RunScript::kLayout, QStringLiteral("layout1"));
    if (report == QStringList{QStringLiteral("missing")})
        GTEST_SKIP() << "corpus drawing missing";
    EXPECT_EQ(report.join('\n').toStdString(), "looked");
}

// A drawing whose file keeps no viewport table, with header extents that hold nothing, and five
// lines 400 wide and 100 high far from the origin: it opens with the lines across the view, as
// ZOOM Extents frames them, and keeps that view after a switch to Layout1 and back. Before, it
// opened on a view of the origin and showed nothing but the coordinate-system icon.
TEST_F(PvDrawingShownTest, ADrawingThatSavedNoActiveViewOpensOnItsContents)
{
    const QStringList report = runOn(PV_SOURCE_DIR "/app/shell/testdata/no_active_view.dxf",
                                     QStringLiteral("no_active_view"), RunScript::kLayout);
    ASSERT_EQ(report.join('\n').toStdString(), "looked");

    ShownModel shown;
    ASSERT_TRUE(shown.read(data.path()));
    const QImage &picture = shown.picture;
    // The world points of the lower left and upper right pixel corners.
    const double x0 = shown.x0, y0 = shown.y0, x1 = shown.x1, y1 = shown.y1;
    std::printf("the view shows (%g, %g)-(%g, %g)\n", x0, y0, x1, y1);
    // The lines' box lies inside the view and fills its width, the wider side of the box.
    EXPECT_LT(x0, 10000.0);
    EXPECT_GT(x1, 10400.0);
    EXPECT_LT(y0, 5000.0);
    EXPECT_GT(y1, 5100.0);
    EXPECT_GT(400.0 / (x1 - x0), 0.95);

    // The strokes, with the icon's corner left out: across the view's width, a quarter as high
    // as wide, in the middle of its height.
    const int w = picture.width();
    const int h = picture.height();
    const QRect drawn = drawnBox(picture, {QRect(0, h - 160, 160, 160)});
    ASSERT_FALSE(drawn.isNull()) << "nothing drawn";
    std::printf("drawn (%d, %d)-(%d, %d) in a view of %d x %d\n", drawn.left(), drawn.top(),
                drawn.right(), drawn.bottom(), w, h);
    EXPECT_GT(drawn.width(), 0.95 * w);
    EXPECT_NEAR(drawn.height(), drawn.width() / 4.0, 4.0);
    EXPECT_NEAR(drawn.center().y(), h / 2.0, 3.0);
}

// A DXF file an editor saved with a UTF-8 byte-order mark before its first group: it opens on
// its line, circle and text, framed as it saved no view. Before, it was refused as damaged.
TEST_F(PvDrawingShownTest, ADxfFileSavedWithAByteOrderMarkIsShown)
{
    const QStringList report = runOn(PV_SOURCE_DIR "/app/shell/testdata/byte_order_mark.dxf",
                                     QStringLiteral("byte_order_mark"), RunScript::kLayout);
    ASSERT_EQ(report.join('\n').toStdString(), "looked");

    ShownModel shown;
    ASSERT_TRUE(shown.read(data.path()));
    // The box of the line and the circle, (101.5, 97.75)-(112.75, 108.5), lies in the view and
    // fills its height, the view being wider than the box.
    std::printf("the view shows (%g, %g)-(%g, %g)\n", shown.x0, shown.y0, shown.x1, shown.y1);
    EXPECT_LT(shown.x0, 101.5);
    EXPECT_GT(shown.x1, 112.75);
    EXPECT_LT(shown.y0, 97.75);
    EXPECT_GT(shown.y1, 108.5);
    EXPECT_GT(10.75 / (shown.y1 - shown.y0), 0.9);
    const QImage &picture = shown.picture;
    const int h = picture.height();
    const QRect drawn = drawnBox(picture, {QRect(0, h - 160, 160, 160)});
    ASSERT_FALSE(drawn.isNull()) << "nothing drawn";
    EXPECT_GT(drawn.height(), 0.9 * h);
}

// ZOOM typed and chosen from the View menu shows its main prompt; PAN from the menu starts the
// real-time pan.
TEST_F(PvDrawingShownTest, ZoomAndPanShowTheirFirstPromptsTypedOrFromTheViewMenu)
{
    const QStringList report = runOn("dxf/libredwg/test__test-data__sample_2013.dxf",
                                     QStringLiteral("sample_2013-zoom"), RunScript::kZoom);
    if (report == QStringList{QStringLiteral("missing")})
        GTEST_SKIP() << "corpus drawing missing";
    EXPECT_EQ(report.join('\n').toStdString(), "looked");
    if (!skipped.isEmpty())
        GTEST_SKIP() << qPrintable(skipped);
}

// A variable's name runs the system-variable command, inside whose prompt 'AUDIT is refused and
// 'ZOOM runs; DXFIN's open dialog proposes the drawing as
// DXF and lists DXF files only, and the next OPEN's, typed or from the File menu, starts on every
// drawing kind together; MODEL on a layout tab brings the model tab back.
TEST_F(PvDrawingShownTest, BuiltInCommandsTypedAtTheCommandLineOpenSetAndSwitch)
{
    const QStringList report = runOn("dwg/libredwg/test__test-data__example_2013.dwg",
                                     QStringLiteral("example_2013-commands"), RunScript::kCommands);
    if (report == QStringList{QStringLiteral("missing")})
        GTEST_SKIP() << "corpus drawing missing";
    EXPECT_EQ(report.join('\n').toStdString(),
              "looked\n"
              "dialog test__test-data__example_2013.dxf|DXF (*.dxf)|DXF (*.dxf)\n"
              "dialog test__test-data__example_2013.dwg|All drawings (*.dwg *.dxf *.dwt)|"
              "All drawings (*.dwg *.dxf *.dwt);Drawing (*.dwg);DXF (*.dxf);*.dwt\n"
              "dialog test__test-data__example_2013.dwg|All drawings (*.dwg *.dxf *.dwt)|"
              "All drawings (*.dwg *.dxf *.dwt);Drawing (*.dwg);DXF (*.dxf);*.dwt");
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Children fork from a process without threads or an application object.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    return RUN_ALL_TESTS();
}

/// A table of three rows and three columns, its title merged over the first row, lies where the
/// reference draws it, grid lines and cell texts: of the reference's drawn pixels 1.000 were
/// measured within 2 pixels of ours, of ours 0.826 near the reference's (ours adds the UCS icon,
/// and draws the texts in the stroke font of txt.shx).
TEST_F(PvDrawingShownTest, TheTableAgreesWithAnIndependentRenderer)
{
    expectAgreesWithIndependentRenderer("dxf/ezdxf/examples_dxf__acad_table_simple.dxf",
                                        QStringLiteral("acad_table_simple"), 0.97, 0.75);
}

/// Two subdivision meshes, their edges at level 0, lie where the reference draws them, beside
/// the drawing's lines, polylines and ellipses. The reference draws the plan, so the run opens a
/// copy whose active viewport looks down the Z axis (the drawing itself looks from the
/// south-west). Of the reference's drawn pixels 0.987 were measured within 2 pixels of ours, of
/// ours 0.492 near the reference's: ours shows the grid the drawing switches on and the UCS icon.
/// The surfaces keep no edges in a DXF file, so ours leaves them to a modeler; the reference
/// draws the graphics the file keeps for them, of which only the plane surface's isolines lie
/// apart from the meshes.
TEST_F(PvDrawingShownTest, TheMeshDrawingAgreesWithAnIndependentRenderer)
{
    QFile corpus(drawingPath("dxf/libredwg/test__test-data__2004__Surface.dxf"));
    if (!corpus.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "corpus drawing missing";
    QStringList lines = QString::fromLatin1(corpus.readAll()).split(QStringLiteral("\r\n"));
    // The view direction of the "*Active" viewport record: groups 16, 26 and 36.
    const int active = lines.indexOf(QStringLiteral("*Active"));
    ASSERT_GT(active, 0);
    int replaced = 0;
    for (int i = active + 1; i + 1 < lines.size() && lines.at(i).trimmed() != QLatin1String("0");
         i += 2) {
        const QString code = lines.at(i).trimmed();
        if (code == QLatin1String("16") || code == QLatin1String("26")
            || code == QLatin1String("36")) {
            lines[i + 1] =
                    code == QLatin1String("36") ? QStringLiteral("1.0") : QStringLiteral("0.0");
            ++replaced;
        }
    }
    ASSERT_EQ(replaced, 3);
    const QString plan = data.path() + QStringLiteral("/surface_plan.dxf");
    QFile copy(plan);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(lines.join(QStringLiteral("\r\n")).toLatin1());
    copy.close();
    const QByteArray path = plan.toUtf8();
    expectAgreesWithIndependentRenderer(path.constData(), QStringLiteral("surface_2004"), 0.0, 0.0);
}

/// Two multiline texts of three columns each, beside the frames the drawing draws around their
/// columns: a static text whose column breaks start each column's text at its frame's top, and
/// a dynamic one whose text flows on into the next column when one of its heights is full; each
/// column's background is filled to its height. Of the reference's drawn pixels 0.815 were
/// measured within 2 pixels of ours (0.392 while all the text ran down the first column, 0.605
/// while only the first column's background was filled): the reference fills a fourth static
/// column and cuts the last dynamic one to its text. Of ours 0.884 lie near the reference's
/// (0.659 before); ours adds the UCS icon and the frames' outlines.
TEST_F(PvDrawingShownTest, TheColumnTextsAgreeWithAnIndependentRenderer)
{
    expectAgreesWithIndependentRenderer(
            "dxf/ezdxf/integration_tests__data__mtext_framed_columns.dxf",
            QStringLiteral("mtext_framed_columns"), 0.75, 0.8);
}

/// The runs of the picture's columns (or rows) that hold a pixel `ink` takes as ink, from first
/// to last; a run ends where more than `gap` columns (rows) without ink follow.
template <typename Ink>
static std::vector<std::pair<int, int>> inkedRuns(const QImage &picture, const Ink &ink,
                                                  bool columns, int gap)
{
    const int across = columns ? picture.width() : picture.height();
    const int along = columns ? picture.height() : picture.width();
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < across; ++i) {
        bool inked = false;
        for (int j = 0; j < along && !inked; ++j)
            inked = columns ? ink(i, j) : ink(j, i);
        if (!inked)
            continue;
        if (runs.empty() || i - runs.back().second > gap)
            runs.emplace_back(i, i);
        else
            runs.back().second = i;
    }
    return runs;
}

/// Two multileaders with their text frames on and red text in white frames: three paragraphs of
/// 8-unit text, and the same three paragraphs without a text height of their own, which are
/// drawn one unit high, in a drawing whose TEXTSIZE is 0.2. Each frame's top line runs above its
/// text's ink and its bottom line below it, across the whole width of the ink (before, the
/// second frame was measured at TEXTSIZE: a small box over the first letter of its text).
TEST_F(PvDrawingShownTest, AMultileadersFrameRunsAboveAndBelowItsText)
{
    const QStringList report =
            runOn(PV_SOURCE_DIR "/database/mleader/tests/testdata/framed-multileaders-2013.dxf",
                  QStringLiteral("framed_multileaders"));
    ASSERT_FALSE(report.isEmpty());
    ASSERT_EQ(report.first().toStdString(), "looked") << report.join('\n').toStdString();
    const QImage picture = QImage(data.path() + QStringLiteral("/model.png"))
                                   .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    auto red = [&](int x, int y) {
        const QColor c = picture.pixelColor(x, y);
        return c.red() > 150 && c.green() < 100 && c.blue() < 100;
    };
    auto white = [&](int x, int y) {
        const QColor c = picture.pixelColor(x, y);
        return c.red() > 150 && c.green() > 150 && c.blue() > 150;
    };
    // The columns holding red ink, in runs apart by more than 80 pixels: one run a text.
    const std::vector<std::pair<int, int>> runs = inkedRuns(picture, red, true, 80);
    ASSERT_EQ(runs.size(), 2u) << "the two texts";
    for (const auto &run : runs) {
        SCOPED_TRACE("the text at x " + std::to_string(run.first));
        int top = picture.height();
        int bottom = -1;
        for (int x = run.first; x <= run.second; ++x)
            for (int y = 0; y < picture.height(); ++y)
                if (red(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // A frame line is a row white across the ink's columns (a pixel's give at each end).
        auto framed = [&](int y) {
            for (int x = run.first + 1; x < run.second; ++x)
                if (!white(x, y) && !white(x, y - 1) && !white(x, y + 1))
                    return false;
            return true;
        };
        int above = -1;
        for (int y = top - 1; y > 0 && above < 0; --y)
            if (framed(y))
                above = y;
        int below = -1;
        for (int y = bottom + 1; y + 1 < picture.height() && below < 0; ++y)
            if (framed(y))
                below = y;
        std::printf("ink %d..%d, frame lines %d and %d\n", top, bottom, above, below);
        EXPECT_GE(above, 0) << "no frame line above the text";
        EXPECT_GE(below, 0) << "no frame line below the text";
        // The frames' lines lie within a few gaps of the ink, not at another text's frame.
        EXPECT_LT(top - above, (bottom - top) / 2);
        EXPECT_LT(below - bottom, (bottom - top) / 2);
    }
}

/// Four texts whose styles name TrueType files the drawing does not bring: two installed under
/// their own names (DejaVuSans.ttf, LiberationSans-Regular.ttf) and two Windows core font files
/// (times.ttf, courbd.ttf), which stand for Times New Roman and bold Courier New, whose metric
/// twins are installed. Each is drawn filled from an installed face: much of a text's ink lies
/// amid ink on every side, as hardly any of a stroke font's lines does (before, all four were
/// drawn in the stroke font).
TEST_F(PvDrawingShownTest, TextsOfTrueTypeFilesTheDrawingDoesNotBringAreDrawnFilled)
{
    for (const char *face :
         {"dejavu/DejaVuSans.ttf", "liberation/LiberationSans-Regular.ttf",
          "liberation/LiberationSerif-Regular.ttf", "liberation/LiberationMono-Bold.ttf"})
        if (!QFile::exists(QStringLiteral("/usr/share/fonts/truetype/") + QLatin1String(face)))
            GTEST_SKIP() << face << " is not installed";
    const QStringList report =
            runOn(PV_SOURCE_DIR "/app/shell/tests/testdata/installed-ttf-styles.dxf",
                  QStringLiteral("installed_ttf_styles"));
    ASSERT_FALSE(report.isEmpty());
    ASSERT_EQ(report.first().toStdString(), "looked") << report.join('\n').toStdString();
    const QImage picture = QImage(data.path() + QStringLiteral("/model.png"))
                                   .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    auto ink = [&](int x, int y) {
        const QColor c = picture.pixelColor(x, y);
        return c.red() > 100 && c.green() > 100 && c.blue() > 100;
    };
    // The rows holding ink, in runs apart by more than 10 rows: one run taller than 40 rows a
    // text (the UCS icon's label is shorter).
    std::vector<std::pair<int, int>> runs = inkedRuns(picture, ink, false, 10);
    runs.erase(std::remove_if(
                       runs.begin(), runs.end(),
                       [](const std::pair<int, int> &run) { return run.second - run.first <= 40; }),
               runs.end());
    ASSERT_EQ(runs.size(), 4u) << "the four texts";
    for (const auto &run : runs) {
        SCOPED_TRACE("the text at y " + std::to_string(run.first));
        int inked = 0;
        int inside = 0;
        for (int y = std::max(run.first, 1); y <= run.second && y + 1 < picture.height(); ++y)
            for (int x = 1; x + 1 < picture.width(); ++x) {
                if (!ink(x, y))
                    continue;
                ++inked;
                bool surrounded = true;
                for (int dy = -1; dy <= 1 && surrounded; ++dy)
                    for (int dx = -1; dx <= 1 && surrounded; ++dx)
                        surrounded = ink(x + dx, y + dy);
                inside += surrounded ? 1 : 0;
            }
        ASSERT_GT(inked, 0);
        const double share = static_cast<double>(inside) / inked;
        std::printf("rows %d..%d: %d inked, %.3f amid ink\n", run.first, run.second, inked, share);
        EXPECT_GT(share, 0.3);
    }
}

// An R14 DXF drawing keeps the paper of its paper space as the header's limits alone: its
// layout opens on a sheet on them, whole and centred (before, a grey view with no sheet).
TEST_F(PvDrawingShownTest, AnR14DrawingsLayoutOpensOnASheetOnItsPaperLimits)
{
    const QStringList report = runOn("dxf/libredwg/test__test-data__example_r14.dxf",
                                     QStringLiteral("example_r14"), RunScript::kLayout);
    if (report == QStringList{QStringLiteral("missing")})
        GTEST_SKIP() << "corpus drawing missing";
    EXPECT_EQ(report.join('\n').toStdString(), "looked");
}

// A drawing as ezdxf writes it, with a sheet on each of its two layouts: the default Layout1
// keeps a paper of 420 x 297 mm turned a quarter (plot rotation 1) and no viewport, so it is a
// portrait sheet 297 wide in a wide view; "Sheet" is a page set up on 420 x 297 mm, unturned,
// with margins of 10 and a viewport onto the model. Each opens on its whole sheet, centred and
// in its paper's proportions (before, the portrait sheet was taken for the grey around it).
TEST_F(PvDrawingShownTest, TheLayoutsOfAnEzdxfDrawingOpenOnTheirWholeSheets)
{
    const struct
    {
        const char *layout;
        double aspect;
    } cases[] = {{"Layout1", 297.0 / 420.0}, {"Sheet", 420.0 / 297.0}};

    for (const auto &one : cases) {
        SCOPED_TRACE(one.layout);
        // Each run opens a fresh copy of the fixture.
        (void)QFile::remove(data.path() + QStringLiteral("/ezdxf_layouts.dxf"));
        sheetAspect = one.aspect;
        const QStringList report = runOn(PV_SOURCE_DIR "/app/shell/testdata/ezdxf_layouts.dxf",
                                         QStringLiteral("ezdxf_") + QLatin1String(one.layout),
                                         RunScript::kLayout, QLatin1String(one.layout));
        EXPECT_EQ(report.join('\n').toStdString(), "looked");
    }
}

// A polyface mesh of two triangles whose shared diagonal is invisible in both, drawn after a
// green SOLID: only its four outer edges show; the triangles' insides are the background and the
// diagonal is not drawn (before, the mesh took the fill the SOLID left and was drawn filled).
TEST_F(PvDrawingShownTest, APolyfaceMeshAfterAFillShowsOnlyItsVisibleEdges)
{
    const QStringList report = runOn(PV_SOURCE_DIR "/app/shell/testdata/polyface_after_fill.dxf",
                                     QStringLiteral("polyface_after_fill"));
    ASSERT_FALSE(report.isEmpty());
    ASSERT_EQ(report.first().toStdString(), "looked") << report.join('\n').toStdString();
    ShownModel shown;
    ASSERT_TRUE(shown.read(data.path()));
    const QRgb background = backgroundOf(shown.picture);
    // The mesh covers the square (20, 0)-(40, 20); its diagonal runs from (20, 0) to (40, 20).
    const QPointF from = shown.pixelOf(20, 0), to = shown.pixelOf(40, 20);
    const double side = to.x() - from.x();
    ASSERT_GT(side, 100.0);
    const auto drawnNear = [&](QPointF at, int reach) {
        for (int y = int(at.y()) - reach; y <= int(at.y()) + reach; ++y)
            for (int x = int(at.x()) - reach; x <= int(at.x()) + reach; ++x)
                if (shown.picture.rect().contains(x, y) && shown.picture.pixel(x, y) != background)
                    return true;
        return false;
    };
    for (double t : {0.25, 0.5, 0.75}) {
        SCOPED_TRACE("along the edges at " + std::to_string(t));
        EXPECT_TRUE(drawnNear(QPointF(from.x() + t * side, from.y()), 2)) << "bottom";
        EXPECT_TRUE(drawnNear(QPointF(to.x(), from.y() + t * (to.y() - from.y())), 2)) << "right";
        EXPECT_TRUE(drawnNear(QPointF(from.x() + t * side, to.y()), 2)) << "top";
        EXPECT_TRUE(drawnNear(QPointF(from.x(), from.y() + t * (to.y() - from.y())), 2)) << "left";
    }
    // Inside the square, 4 pixels clear of its edges, nothing is drawn: no face and, within 2
    // pixels of the diagonal, no edge.
    int drawnInside = 0, onDiagonal = 0;
    for (int y = int(to.y()) + 4; y <= int(from.y()) - 4; ++y)
        for (int x = int(from.x()) + 4; x <= int(to.x()) - 4; ++x) {
            // The diagonal rises to the right: in pixels, x - from.x == from.y - y.
            const double off = std::fabs((x - from.x()) - (from.y() - y)) / std::sqrt(2.0);
            const QRgb pixel = shown.picture.pixel(x, y);
            if (off <= 2.0)
                onDiagonal += pixel != background ? 1 : 0;
            else
                drawnInside += pixel != background ? 1 : 0;
        }
    std::printf("the mesh %g pixels wide: %d pixels drawn inside, %d drawn on the diagonal\n", side,
                drawnInside, onDiagonal);
    EXPECT_EQ(drawnInside, 0);
    EXPECT_EQ(onDiagonal, 0);
}

/// How far the drawn pixels of a circular curve stray from it, in pixels beyond its half width,
/// and the widest gap along it between drawn pixels, in degrees.
struct CurveStray
{
    double farthest = 0;
    double widestGap = 0;
    int pixels = 0;
};

/// The pixels unlike the background within reach of the world arc about centre (cx, cy) of the
/// radius from start through sweep degrees, a degree clear of its ends.
CurveStray strayOf(const ShownModel &shown, double cx, double cy, double radius, double start,
                   double sweep, double halfWidth)
{
    const QRgb background = backgroundOf(shown.picture);
    const double scale = shown.pixelsPerUnit();
    const QPointF centre = shown.pixelOf(cx, cy);
    const double r = radius * scale, half = halfWidth * scale, reach = half + 5.0;
    CurveStray stray;
    std::vector<double> angles;
    for (int y = int(centre.y() - r - reach); y <= int(centre.y() + r + reach); ++y)
        for (int x = int(centre.x() - r - reach); x <= int(centre.x() + r + reach); ++x) {
            if (!shown.picture.rect().contains(x, y) || shown.picture.pixel(x, y) == background)
                continue;
            const double dx = x - centre.x(), dy = centre.y() - y;
            const double d = std::hypot(dx, dy);
            double angle = std::atan2(dy, dx) * 180.0 / M_PI - start;
            while (angle < 0)
                angle += 360.0;
            if (std::fabs(d - r) > reach || angle < 1.0 || angle > sweep - 1.0)
                continue;
            ++stray.pixels;
            stray.farthest = std::max(stray.farthest, std::fabs(d - r) - half);
            angles.push_back(angle);
        }
    std::sort(angles.begin(), angles.end());
    for (std::size_t i = 1; i < angles.size(); ++i)
        stray.widestGap = std::max(stray.widestGap, angles[i] - angles[i - 1]);
    if (!angles.empty())
        stray.widestGap =
                std::max({stray.widestGap, angles.front() - 1.0, sweep - 1.0 - angles.back()});
    return stray;
}

// At about a pixel a unit, in a view whose circle zoom percent is 50, arcs of 30 and 45 units
// and a 3-unit wide polyline's bulge arc of 48 units lie as close to their true circles all along
// them as full circles of 30 and 45 units do: within 1.75 pixels, a chord's sag of about a pixel
// (the circles' own at this percent) and the rounding to pixels. The circles measure 1.52 and
// 1.38, the arcs 1.55, 1.34 and 0.79; before, when the arcs took fewer chords than their
// circles' share (two where three were due), they measured 2.84, 2.16 and 2.30.
TEST_F(PvDrawingShownTest, ArcsLieAsCloseToTheirCirclesAsFullCirclesOfTheirSizeDo)
{
    const QStringList report = runOn(PV_SOURCE_DIR "/app/shell/testdata/arcs_beside_a_circle.dxf",
                                     QStringLiteral("arcs_beside_a_circle"));
    ASSERT_FALSE(report.isEmpty());
    ASSERT_EQ(report.first().toStdString(), "looked") << report.join('\n').toStdString();
    ShownModel shown;
    ASSERT_TRUE(shown.read(data.path()));
    std::printf("%.3f pixels a unit\n", shown.pixelsPerUnit());
    ASSERT_GT(shown.pixelsPerUnit(), 0.8);

    struct Curve
    {
        const char *what;
        double cx, cy, radius, start, sweep, halfWidth;
    };

    const Curve curves[] = {
            {"the circle of 30", 0, 300, 30, 0, 360, 0},
            {"the arc of 30 and 86 degrees", 80, 300, 30, 0, 86, 0},
            {"the circle of 45", 0, 180, 45, 0, 360, 0},
            {"the quarter arc of 45", 110, 180, 45, 0, 90, 0},
            {"the bulge arc of 48 and 68 degrees", 250, 220, 48, 60, 68, 1.5},
    };
    for (const Curve &c : curves) {
        SCOPED_TRACE(c.what);
        const CurveStray stray =
                strayOf(shown, c.cx, c.cy, c.radius, c.start, c.sweep, c.halfWidth);
        std::printf("%s: %d pixels, %.2f pixels off at most, gaps of %.2f degrees at most\n",
                    c.what, stray.pixels, stray.farthest, stray.widestGap);
        EXPECT_LE(stray.farthest, 1.75);
        EXPECT_LT(stray.widestGap, 3.0);
    }
}
