#pragma once

// Runs the custom controls' readers of outside text over arbitrary bytes; the first byte picks
// the reader:
//   0  search patterns typed into the layer panel's search field, one a line, then the field
//      left: the table's rows hidden are those whose names the pattern does not match;
//   1  the bytes as the column settings file the layer table reads when it is built; the
//      table is built and destroyed (writing the file again) and built once more;
//   2  the texts of a layer row, one a line, painted column by column into a picture and
//      clicked on their flag cells (a modal warning is answered by rejecting it);
//   3  lineweight values and table indexes, four bytes a value, turned into texts.
// A new drawing with a handful of layers is the working database of each run. Shared by the
// fuzz harness and the test that replays its seeds; a QApplication must exist. Aborts when a
// reader's answer breaks what it promises.

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvCustomControl.h"
#include "PvSysvarAccess.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

inline void pvCcFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

/// The layers of the drawing every run works on, besides "0".
inline QStringList pvCcFuzzLayerNames()
{
    return {QStringLiteral("Wall"),   QStringLiteral("wall2"),    QStringLiteral("WALL-Outer"),
            QStringLiteral("Layer1"), QStringLiteral("Layer12"),  QStringLiteral("Door 3"),
            QStringLiteral("a1b2"),   QStringLiteral("Defpoints")};
}

/// Whether name matches pattern as the search field means it, both taken as they are: a
/// pattern without a star matches the names starting with it; a star stands for any run of
/// characters otherwise. Matched by table, so that no pattern costs more than its length
/// times the name's.
inline bool pvCcFuzzGlob(const QString &name, const QString &pattern)
{
    if (!pattern.contains(QLatin1Char('*')))
        return name.startsWith(pattern);
    const int n = name.size();
    // matched[j]: the pattern read so far matches the first j characters of the name.
    QVector<char> matched(n + 1, 0);
    matched[0] = 1;
    for (const QChar p : pattern) {
        QVector<char> next(n + 1, 0);
        if (p == QLatin1Char('*')) {
            char any = 0;
            for (int j = 0; j <= n; ++j) {
                any = char(any | matched[j]);
                next[j] = any;
            }
        } else {
            for (int j = 1; j <= n; ++j)
                next[j] = char(matched[j - 1] && name.at(j - 1) == p);
        }
        matched.swap(next);
    }
    return matched[n] != 0;
}

/// A host whose only use is its working database.
class PvCcFuzzHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

/// A new drawing with the fuzz layers as the working database for the scope, with the
/// variable maps built for it unless they stand already.
class PvCcFuzzDrawing
{
public:
    PvCcFuzzDrawing()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        ownMaps = !TavoNameToSysvarLink::GetInstance();
        if (ownMaps)
            (void)InitializeTavoSysVars();
        db.reset(new KtDbDatabase(true, true));
        host.setWorkingDatabase(db.get());
        formerHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);

        KtDbLayerTable *table = nullptr;
        pvCcFuzzCheck(db->getSymbolTable(table, KtDb::kForWrite) == Tavo::eOk);
        for (const QString &name : pvCcFuzzLayerNames()) {
            auto *record = new KtDbLayerTableRecord;
            if (record->setName(name.toStdWString().c_str()) != Tavo::eOk
                || table->add(record) != Tavo::eOk) {
                delete record;
                continue;
            }
            (void)record->close();
        }
        (void)table->close();
    }

    ~PvCcFuzzDrawing()
    {
        (void)ktdbSetHostApplicationServices(formerHost);
        host.setWorkingDatabase(nullptr);
        db.reset();
        pCurDb = nullptr;
        if (ownMaps)
            UninitializeTavoSysVars();
    }

    PvCcFuzzDrawing(const PvCcFuzzDrawing &) = delete;
    PvCcFuzzDrawing &operator=(const PvCcFuzzDrawing &) = delete;

private:
    PvCcFuzzHost host;
    std::unique_ptr<KtDbDatabase> db;
    KtDbHostApplicationServices *formerHost = nullptr;
    bool ownMaps = false;
};

/// The layer table's column settings file.
inline QString pvCcFuzzSettingsFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("BELnik"),
                     QStringLiteral("MorvaViewer"))
            .fileName();
}

/// The table's frozen view of the status and name columns.
inline QTableView *pvCcFuzzFrozenView(PvCc::LayerTableWidget &table)
{
    auto *frozen = table.findChild<QTableView *>(QStringLiteral("frozenTable"));
    pvCcFuzzCheck(frozen != nullptr);
    return frozen;
}

/// Each row of the table (and of its frozen view) is hidden just when its name does not match
/// the pattern, letter case aside.
inline void pvCcFuzzCheckRows(PvCc::LayerTableWidget &table, const QString &pattern)
{
    QTableView *frozen = pvCcFuzzFrozenView(table);
    const QAbstractItemModel *model = table.model();
    const QString lowered = pattern.toLower();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = model->index(row, 1).data().toString().toLower();
        const bool hidden = !pvCcFuzzGlob(name, lowered);
        pvCcFuzzCheck(table.isRowHidden(row) == hidden);
        pvCcFuzzCheck(frozen->isRowHidden(row) == hidden);
    }
}

inline void pvCcFuzzSearch(const QByteArray &bytes)
{
    PvCc::LayerTableWidget table;
    PvCc::SearchLayerEdit edit;
    QObject::connect(&edit, &PvCc::SearchLayerEdit::searchTextChanged, &table,
                     &PvCc::LayerTableWidget::slotSearchLayer);
    pvCcFuzzCheck(table.model()->rowCount() == pvCcFuzzLayerNames().size() + 1);
    QString last;
    for (const QByteArray &line : bytes.split('\n')) {
        last = QString::fromUtf8(line);
        edit.setText(last);
        // The field shows what was typed, up to its longest text.
        last = edit.text();
        pvCcFuzzCheckRows(table, last);
    }
    // Leaving the field: a lone star or nothing clears it and shows every row; any other
    // pattern stays with its rows.
    edit.slotLoseFocus();
    const bool cleared = last.isEmpty() || last == QLatin1String("*");
    pvCcFuzzCheck(edit.text() == (cleared ? QString() : last));
    pvCcFuzzCheckRows(table, cleared ? QString() : last);
}

inline void pvCcFuzzSettings(const QByteArray &bytes)
{
    const QString file = pvCcFuzzSettingsFile();
    pvCcFuzzCheck(QDir().mkpath(QFileInfo(file).absolutePath()));
    {
        QFile out(file);
        pvCcFuzzCheck(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        pvCcFuzzCheck(out.write(bytes) == bytes.size());
    }
    // The file the first table writes back gives the second the same columns.
    QVector<bool> hidden;
    for (int round = 0; round < 2; ++round) {
        PvCc::LayerTableWidget table;
        // The viewport freeze column never shows from the menu, whatever the file says.
        pvCcFuzzCheck(table.isColumnHidden(11));
        pvCcFuzzCheck(table.model()->columnCount() == 13);
        for (int column = 0; column < 13; ++column) {
            if (round == 0)
                hidden << table.isColumnHidden(column);
            else
                pvCcFuzzCheck(hidden.at(column) == table.isColumnHidden(column));
        }
    }
    (void)QFile::remove(file);
}

/// Answers every modal dialog by rejecting it, while a click may open one.
class PvCcFuzzModalAnswer
{
public:
    PvCcFuzzModalAnswer()
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        timer.start();
    }

private:
    QTimer timer;
};

inline void pvCcFuzzCells(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    QStandardItemModel model(2, 13);
    const QStringList zero = {QStringLiteral("true"),
                              QStringLiteral("0"),
                              QStringLiteral("true"),
                              QStringLiteral("true"),
                              QStringLiteral("true"),
                              QStringLiteral("ll*white;255,255,255"),
                              QStringLiteral("Continuous"),
                              QStringLiteral("Default"),
                              QStringLiteral("Color_7"),
                              QStringLiteral("true"),
                              QStringLiteral("false"),
                              QStringLiteral("false"),
                              QString()};
    for (int column = 0; column < 13; ++column) {
        model.setData(model.index(0, column), zero.at(column));
        model.setData(model.index(1, column), QString::fromUtf8(lines.value(column)));
    }

    PvCc::LayerDelegate delegate;
    QWidget view;
    QImage image(240, 24, QImage::Format_ARGB32_Premultiplied);
    // The 14th line's bytes pick the cell width and the states painted.
    const QByteArray shape = lines.value(13);
    const int width = 1 + (shape.isEmpty() ? 80 : static_cast<unsigned char>(shape.at(0)) % 239);
    for (int pass = 0; pass < 2; ++pass) {
        for (int column = 0; column < 13; ++column) {
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.initFrom(&view);
            option.rect = QRect(0, 0, width, 22);
            option.fontMetrics = view.fontMetrics();
            if (pass == 1)
                option.state |= QStyle::State_Selected | QStyle::State_HasFocus;
            delegate.paint(&painter, option, model.index(1, column));
        }
        if (pass == 1)
            break;
        // A release inside each flag cell of the row, with any dialog it opens answered.
        PvCcFuzzModalAnswer answer;
        for (const int column : {0, 2, 3, 4, 9, 10, 5, 7}) {
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, width, 22);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            const QVariant before = model.index(1, column).data();
            (void)delegate.editorEvent(&release, &model, option, model.index(1, column));
            const QVariant after = model.index(1, column).data();
            if (after == before)
                continue;
            // A cell that flipped shows what the layer of the row's name now holds.
            pvCcFuzzCheck(after.type() == QVariant::Bool && after.toBool() != before.toBool());
            KtDbLayerTableRecord *layer = getLayerByName(model.index(1, 1).data().toString());
            pvCcFuzzCheck(layer != nullptr);
            const bool shown = after.toBool();
            switch (column) {
            case 2:
                pvCcFuzzCheck(layer->isOff() == !shown);
                break;
            case 3:
                pvCcFuzzCheck(layer->isFrozen() == !shown);
                break;
            case 4:
                pvCcFuzzCheck(layer->isLocked() == !shown);
                break;
            case 9:
                pvCcFuzzCheck(layer->isPlottable() == shown);
                break;
            default:
                pvCcFuzzCheck(false);
            }
            (void)layer->close();
        }
    }
    (void)delegate.lineWeightIndexMap(QString::fromUtf8(lines.value(7)));
}

inline void pvCcFuzzLineWeights(const QByteArray &bytes)
{
    for (int at = 0; at < bytes.size(); at += 4) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
            bits |= std::uint32_t(static_cast<unsigned char>(bytes.at(at + i))) << (8 * i);
        const int value = static_cast<int>(bits);
        const char index = static_cast<char>(bits & 0xFF);
        const int weight = lineWeightByIndex(index);
        // Past the table's 32 entries no lineweight; in it a width or one of the three codes.
        if ((bits & 0xFF) > 31)
            pvCcFuzzCheck(weight == -1);
        else
            pvCcFuzzCheck(weight >= -3 && weight <= 211);
        const QString byIndex = StringByLineWeight(value, true);
        pvCcFuzzCheck(!byIndex.isEmpty());
        if ((bits & 0xFF) > 31)
            pvCcFuzzCheck(byIndex == QLatin1String("Layer"));
        else
            pvCcFuzzCheck(byIndex == StringByLineWeight(weight, false));
        pvCcFuzzCheck(!StringByLineWeight(value, false).isEmpty());
        pvCcFuzzCheck(lineWeightWidthText(value, false).endsWith(QLatin1String(" mm")));
        pvCcFuzzCheck(lineWeightWidthText(value, true).endsWith(QLatin1String(" \"")));
    }
}

inline int pvCcFuzz(const std::uint8_t *data, std::size_t size)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || size == 0
        || size > (1u << 20))
        return 0;
    PvCcFuzzDrawing drawing;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), int(size - 1));
    switch (data[0] % 4) {
    case 0:
        pvCcFuzzSearch(rest);
        break;
    case 1:
        pvCcFuzzSettings(rest);
        break;
    case 2:
        pvCcFuzzCells(rest);
        break;
    default:
        pvCcFuzzLineWeights(rest);
        break;
    }
    return 0;
}
