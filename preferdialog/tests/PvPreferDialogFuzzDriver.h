#pragma once

// Runs the options pages' readers of outside text over arbitrary bytes; the first byte picks the
// reader:
//   0  the Files page: the lines of the rest are the stored search path MORVASEARCHPATH, FONTALT
//      and FONTMAP; the page shows them and applies them back, twice;
//   1  the General page: the lines of the rest typed key by key into the smoothness, crosshair
//      size, grip object limit and recent file count fields (their validators take or drop each
//      key), then applied;
//   2  the same lines set as the fields' texts past the validators, then applied.
// Each run works on a new drawing with the name maps and the configuration-data manager built
// for it. Shared by the fuzz harness and the test that replays its seeds; a QApplication must
// exist. Aborts when a page breaks what it promises.

#include "ITavoConfigDataManager.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtEdFlatFunctions.h"
#include "KtRxModuleGlobal.h"
#include "PvFilesOptionsPage.h"
#include "PvGeneralOptionsPage.h"
#include "PvSysvarAccess.h"
#include "TavoDocContext.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <QApplication>
#include <QByteArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "OrelInterfaceGetters.h"

inline void pvPdFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

/// A host that finds every file it is asked for (FONTALT takes only a font the host finds), with
/// the working database of the run.
class PvPdFuzzHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *found, int length, const wchar_t *name, KtDbDatabase *,
                               FindFileHint) override
    {
        if (!found || length < 1 || !name)
            return Tavo::eFileNotFound;
        std::wcsncpy(found, name, static_cast<std::size_t>(length - 1));
        found[length - 1] = L'\0';
        return Tavo::eOk;
    }
};

/// A new drawing as the working database, the name maps unless they stand already, and the
/// application contexts with their configuration-data manager, for the scope.
class PvPdFuzzScope
{
public:
    PvPdFuzzScope()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        ownMaps = !TavoNameToSysvarLink::GetInstance();
        if (ownMaps)
            (void)InitializeTavoSysVars();
        (void)TavoContextManager::InitTavoCtxMgr();
        db.reset(new KtDbDatabase(true, true));
        host.setWorkingDatabase(db.get());
        formerHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
    }

    ~PvPdFuzzScope()
    {
        (void)ktdbSetHostApplicationServices(formerHost);
        host.setWorkingDatabase(nullptr);
        db.reset();
        TavoContextManager::DestoryTavoCtxMgr();
        if (ownMaps)
            UninitializeTavoSysVars();
    }

    PvPdFuzzScope(const PvPdFuzzScope &) = delete;
    PvPdFuzzScope &operator=(const PvPdFuzzScope &) = delete;

private:
    PvPdFuzzHost host;
    std::unique_ptr<KtDbDatabase> db;
    KtDbHostApplicationServices *formerHost = nullptr;
    bool ownMaps = false;
};

/// The text of a result buffer, which is freed; unreadable unless it holds a text.
inline bool pvPdFuzzTakeText(bool read, resbuf &value, std::wstring &text)
{
    if (!read || value.restype != RTSTR)
        return false;
    text = value.resval.rstring ? value.resval.rstring : L"";
    void *buffer = value.resval.rstring;
    ktutDelBuffer(buffer);
    return true;
}

/// MORVASEARCHPATH as the configuration-data manager reads it.
inline std::wstring pvPdFuzzSearchPath()
{
    resbuf value = {};
    std::wstring text;
    pvPdFuzzCheck(pvPdFuzzTakeText(
            getConfigDataManager()->tavoGetRegVar(L"MORVASEARCHPATH", &value), value, text));
    return text;
}

inline std::wstring pvPdFuzzSysvarText(const wchar_t *name)
{
    resbuf value = {};
    std::wstring text;
    pvPdFuzzCheck(pvPdFuzzTakeText(ktedGetVar(name, &value) == RTNORM, value, text));
    return text;
}

inline bool pvPdFuzzStoreText(const wchar_t *name, const std::wstring &text)
{
    resbuf value = {};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<wchar_t *>(text.c_str());
    return getConfigDataManager()->tavoSetRegVar(name, &value);
}

/// The entries the page shows for a text: one per ";"-ended piece, then the piece after the last
/// ";" unless it is empty; "Empty" alone for an empty text.
inline QStringList pvPdFuzzPieces(const std::wstring &text)
{
    if (text.empty())
        return {QStringLiteral("Empty")};
    QStringList pieces = QString::fromStdWString(text).split(QLatin1Char(';'));
    if (pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

/// The search path the page writes for a stored one: every piece once, in the order of its first
/// showing, each ended by ";", an empty one too.
inline bool pvPdFuzzSearchPathWritten(const std::wstring &stored, const std::wstring &written)
{
    if (stored.empty())
        return written.empty();
    std::vector<std::wstring> kept;
    for (const QString &piece : pvPdFuzzPieces(stored)) {
        const std::wstring wide = piece.toStdWString() + L';';
        if (std::find(kept.begin(), kept.end(), wide) == kept.end())
            kept.push_back(wide);
    }
    std::wstring expected;
    for (const std::wstring &piece : kept)
        expected += piece;
    return written == expected;
}

/// A font text the page writes for a stored one: the same, without a last ";".
inline std::wstring pvPdFuzzFontWritten(std::wstring stored)
{
    if (!stored.empty() && stored.back() == L';')
        stored.pop_back();
    return stored;
}

inline QStringList pvPdFuzzShown(PvFilesOptionsPage &page, int heading)
{
    auto *tree = page.widget()->findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
    pvPdFuzzCheck(tree && tree->topLevelItemCount() == 3);
    QStringList texts;
    const QTreeWidgetItem *item = tree->topLevelItem(heading);
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

/// A text of outside bytes as a variable can hold it: a NUL would end it.
inline std::wstring pvPdFuzzLineText(const QByteArray &line)
{
    std::wstring text = QString::fromUtf8(line).toStdWString();
    text.erase(std::remove(text.begin(), text.end(), L'\0'), text.end());
    return text;
}

inline void pvPdFuzzFiles(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    const wchar_t *const names[] = {L"MORVASEARCHPATH", L"FONTALT", L"FONTMAP"};
    std::wstring stored[3];
    for (int i = 0; i < 3; ++i) {
        const std::wstring text = pvPdFuzzLineText(lines.value(i));
        // The search path is stored as it comes, of any length.
        const bool taken = pvPdFuzzStoreText(names[i], text);
        if (i == 0)
            pvPdFuzzCheck(taken && pvPdFuzzSearchPath() == text);
        stored[i] = i == 0 ? pvPdFuzzSearchPath() : pvPdFuzzSysvarText(names[i]);
    }

    QWidget parent;
    std::wstring written[3];
    for (int round = 0; round < 2; ++round) {
        PvFilesOptionsPage page;
        pvPdFuzzCheck(page.createPage(&parent) != nullptr);
        for (int i = 0; i < 3; ++i)
            pvPdFuzzCheck(pvPdFuzzShown(page, i) == pvPdFuzzPieces(stored[i]));
        page.apply();
        pvPdFuzzCheck(pvPdFuzzSearchPathWritten(stored[0], page.searchPath()));
        pvPdFuzzCheck(pvPdFuzzSearchPath() == page.searchPath());
        pvPdFuzzCheck(page.alternateFont() == pvPdFuzzFontWritten(stored[1]));
        pvPdFuzzCheck(page.fontMap() == pvPdFuzzFontWritten(stored[2]));
        const std::wstring now[3] = {page.searchPath(), pvPdFuzzSysvarText(L"FONTALT"),
                                     pvPdFuzzSysvarText(L"FONTMAP")};
        // The font variables hold what the page wrote; "." (which the page writes for an empty
        // text, and shows as an entry when it is stored) empties them.
        for (int i = 1; i < 3; ++i) {
            const std::wstring &font = i == 1 ? page.alternateFont() : page.fontMap();
            pvPdFuzzCheck(now[i] == font || (now[i].empty() && (font.empty() || font == L".")));
        }
        // What the first round wrote, shown and applied again, stays as it is, but that a font
        // text loses one more last ";" (an empty piece names no font).
        if (round == 1) {
            pvPdFuzzCheck(now[0] == written[0]);
            for (int i = 1; i < 3; ++i)
                pvPdFuzzCheck(now[i] == written[i] || now[i] == pvPdFuzzFontWritten(written[i]));
        }
        for (int i = 0; i < 3; ++i)
            written[i] = stored[i] = now[i];
    }
}

/// A 16-bit system variable; -32768 when it cannot be read.
inline int pvPdFuzzShortSysvar(const wchar_t *name)
{
    resbuf value = {};
    if (ktedGetVar(name, &value) != RTNORM || value.restype != RTSHORT)
        return -32768;
    return value.resval.rint;
}

inline int pvPdFuzzRecentFileCount()
{
    resbuf value = {};
    if (!getConfigDataManager()->tavoGetRegVar(L"MRUFILECNT", &value) || value.restype != RTSHORT)
        return -32768;
    return value.resval.rint;
}

/// A setting the page writes from a field, with the range of values it may hold.
struct PvPdFuzzField
{
    const char *edit;
    int lowest;
    int highest;
    int (*read)();
};

inline void pvPdFuzzGeneral(const QByteArray &bytes, bool typed)
{
    const PvPdFuzzField fields[] = {
            {"m_ArcAndCirSmoothLineEdit", 1, 20000,
             [] { return getConfigDataManager()->getZoomPercent(); }},
            {"m_CrosshairSizeLineEdit", 1, 100, [] { return pvPdFuzzShortSysvar(L"CURSORSIZE"); }},
            {"m_ObjSelOfGripLineEdit", 0, 32767,
             [] { return pvPdFuzzShortSysvar(L"GRIPOBJLIMIT"); }},
            {"m_NumOfRecFilesLineEdit", 0, 9, [] { return pvPdFuzzRecentFileCount(); }},
    };
    const QList<QByteArray> lines = bytes.split('\n');
    int before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = fields[i].read();

    QWidget parent;
    PvGeneralOptionsPage page;
    pvPdFuzzCheck(page.createPage(&parent) != nullptr);
    QString texts[4];
    for (int i = 0; i < 4; ++i) {
        auto *edit = page.widget()->findChild<QLineEdit *>(QLatin1String(fields[i].edit));
        pvPdFuzzCheck(edit != nullptr);
        const QString line = QString::fromUtf8(lines.value(i));
        if (typed) {
            // Each character typed as a key of its own; the validator takes or drops it.
            edit->clear();
            for (const QChar c : line) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                (void)QApplication::sendEvent(edit, &press);
                (void)QApplication::sendEvent(edit, &release);
            }
        } else {
            edit->setText(line);
        }
        texts[i] = edit->text();
    }
    page.apply();

    for (int i = 0; i < 4; ++i) {
        const int after = fields[i].read();
        // Nothing outside the setting's range is written: it keeps its own value otherwise.
        pvPdFuzzCheck(after == before[i]
                      || (after >= fields[i].lowest && after <= fields[i].highest));
        bool ok = false;
        const int number = texts[i].toInt(&ok, 10);
        // A number in range is written, except the smoothness, which goes to the active
        // document's viewport only.
        if (i > 0 && ok && number >= fields[i].lowest && number <= fields[i].highest)
            pvPdFuzzCheck(after == number);
    }
}

inline int pvPdFuzz(const std::uint8_t *data, std::size_t size)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || size == 0
        || size > (1u << 20))
        return 0;
    PvPdFuzzScope scope;
    if (!getConfigDataManager())
        std::abort();
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), int(size - 1));
    switch (data[0] % 3) {
    case 0:
        pvPdFuzzFiles(rest);
        break;
    case 1:
        pvPdFuzzGeneral(rest, true);
        break;
    default:
        pvPdFuzzGeneral(rest, false);
        break;
    }
    return 0;
}
