// The hot-key table: the keyboard file, the reserved function keys and the edits of the table.

#include "PVUIKeyboard.h"

#include "PvShellTestSupport.h"

#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char *const kKeyboardFile = "Settings/Default/Keyboard.ktui";

// A keyboard file of the resources folder with the given text, read into a new table.
struct KeyboardFixture
{
    // Checks nothing itself, since a fatal assertion cannot be used in a constructor. A test has
    // to look at written before it trusts the table.
    explicit KeyboardFixture(const QByteArray &text)
    {
        written = resources.ok && resources.write(QString::fromLatin1(kKeyboardFile), text);
        // Made after the file is written, because the table is read when the keyboard is
        // constructed.
        keyboard.reset(new PVUI::Keyboard(path()));
    }

    QString path() const { return resources.root() + QLatin1Char('/') + kKeyboardFile; }

    // Declared before keyboard, so it is there when path() is first called and is destroyed after
    // the table.
    PvShellResources resources;
    bool written = false;
    // A pointer, since the table can only be made in the constructor body, once the file exists.
    std::unique_ptr<PVUI::Keyboard> keyboard;
};

} // namespace

TEST(PVUIKeyboardTest, ReadsTheItemsOfTheKeyboardFileAndTheLaterOfTwoHotKeysWins)
{
    KeyboardFixture fixture(R"(<?xml version="1.0" encoding="UTF-8"?>
<Keyboard>
  <Item hotkey="Ctrl+O" action="ID_OPEN"/>
  <Item hotkey="Ctrl+P" action="ID_PLOT"/>
  <Other hotkey="Ctrl+X" action="ID_OTHER"/>
  <Item hotkey="Ctrl+O" action="ID_OPEN_LATER"/>
  <Item hotkey="Ctrl+Shift+P" action="ID_PLOT"/>
  <Group><Item hotkey="Ctrl+G" action="ID_NESTED"/></Group>
  <Item action="ID_NOKEY"/>
</Keyboard>
)");
    ASSERT_TRUE(fixture.written);
    const PVUI::Keyboard &keyboard = *fixture.keyboard;
    EXPECT_EQ(keyboard.objectName(), fixture.path());

    EXPECT_EQ(keyboard.action(QStringLiteral("Ctrl+O")), QStringLiteral("ID_OPEN_LATER"));
    // The later item replaced the whole entry of Ctrl+O, so looking up the first action finds no
    // hot key any more.
    EXPECT_EQ(keyboard.hotkey(QStringLiteral("ID_OPEN")), QString());
    EXPECT_EQ(keyboard.hotkey(QStringLiteral("ID_OPEN_LATER")), QStringLiteral("Ctrl+O"));
    // Two hot keys of one action: the menu item gets one of them.
    const QString plotKey = keyboard.hotkey(QStringLiteral("ID_PLOT"));
    EXPECT_TRUE(plotKey == QStringLiteral("Ctrl+P") || plotKey == QStringLiteral("Ctrl+Shift+P"))
            << plotKey.toStdString();
    // Only items right below the root count; an item without hot key is kept as it is.
    EXPECT_EQ(keyboard.action(QStringLiteral("Ctrl+X")), QString());
    EXPECT_EQ(keyboard.action(QStringLiteral("Ctrl+G")), QString());
    // The item without a hotkey attribute is stored under the empty string, which therefore also
    // turns up in hotkeys() below.
    EXPECT_EQ(keyboard.action(QString()), QStringLiteral("ID_NOKEY"));

    const QStringList hotkeys = keyboard.hotkeys();
    // Compared as sets because the order of the hot keys is not promised.
    EXPECT_EQ(QSet<QString>(hotkeys.begin(), hotkeys.end()),
              (QSet<QString>{QStringLiteral("Ctrl+O"), QStringLiteral("Ctrl+P"),
                             QStringLiteral("Ctrl+Shift+P"), QString()}));
    // One action for each hot key, repeats included: ID_OPEN_LATER, ID_PLOT twice and ID_NOKEY.
    EXPECT_EQ(keyboard.actions().size(), 4);
}

TEST(PVUIKeyboardTest, AFileThatCannotBeReadLeavesTheTableEmpty)
{
    const struct
    {
        const char *name;
        // Null and "" are different cases: null writes no file, "" writes an empty one. The root
        // row differs from a good file only in its small k, so the root's name is matched by case.
        const char *text; // null: no file at all
    } cases[] = {
            {"missing", nullptr},
            {"another root", "<keyboard><Item hotkey=\"Ctrl+O\" action=\"ID_OPEN\"/></keyboard>"},
            {"not well-formed", "<Keyboard><Item hotkey=\"Ctrl+O\" action=\"ID_OPEN\"></Keyboard>"},
            {"empty", ""},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row; with a shared one the missing file could be found from an
        // earlier row.
        PvShellResources resources;
        ASSERT_TRUE(resources.ok);
        const QString path = resources.root() + QLatin1Char('/') + kKeyboardFile;
        if (c.text) {
            ASSERT_TRUE(resources.write(QString::fromLatin1(kKeyboardFile), c.text));
        }
        PVUI::Keyboard keyboard(path);
        EXPECT_TRUE(keyboard.hotkeys().isEmpty());
        EXPECT_EQ(keyboard.hotkey(QStringLiteral("ID_OPEN")), QString());
        EXPECT_EQ(keyboard.objectName(), path);
        // The function keys have their commands whatever the file.
        EXPECT_EQ(keyboard.functionKeyDownCmd(PVUI::VeF2), QStringLiteral("^dynViewOn"));
    }
}

TEST(PVUIKeyboardTest, TheFunctionKeysOneToTwelveAreReserved)
{
    // The first character is not looked at, so "X5" counts like "F5". What follows must be digits
    // alone with a value from 1 to 12: "F05" is 5, while "F+5", "F 5" and "F1x" are refused.
    const struct
    {
        const char *text;
        bool reserved;
    } cases[] = {
            {"F1", true},   {"F12", true},  {"X5", true},   {"F05", true},  {"F0", false},
            {"F13", false}, {"F", false},   {"", false},    {"F-1", false}, {"F+5", false},
            {"F 5", false}, {"FF5", false}, {"F1x", false},
    };

    PVUI::Keyboard keyboard(QStringLiteral("no such file"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PVUI::Keyboard::isReservedKey(QString::fromLatin1(c.text)), c.reserved);
        // An empty table still knows the reserved keys.
        EXPECT_EQ(keyboard.exists(QString::fromLatin1(c.text)), c.reserved);
    }
}

TEST(PVUIKeyboardTest, InsertRemoveAndClearEditTheTableOnly)
{
    PVUI::Keyboard keyboard(QStringLiteral("no such file"));
    EXPECT_FALSE(keyboard.insert(QString(), QStringLiteral("ID_OPEN")));
    EXPECT_FALSE(keyboard.insert(QStringLiteral("Ctrl+O"), QString()));
    // A refused insert leaves no entry behind, neither under the empty key nor with an empty
    // action.
    EXPECT_TRUE(keyboard.hotkeys().isEmpty());

    EXPECT_TRUE(keyboard.insert(QStringLiteral("Ctrl+O"), QStringLiteral("ID_OPEN")));
    // Inserting a key that is already there succeeds and replaces its action; the return value
    // does not tell the two apart.
    EXPECT_TRUE(keyboard.insert(QStringLiteral("Ctrl+O"), QStringLiteral("ID_QOPEN")));
    EXPECT_EQ(keyboard.action(QStringLiteral("Ctrl+O")), QStringLiteral("ID_QOPEN"));
    EXPECT_TRUE(keyboard.exists(QStringLiteral("Ctrl+O")));

    EXPECT_TRUE(keyboard.remove(QStringLiteral("Ctrl+O")));
    // The result says whether there was an entry to remove, so the second call gives false.
    EXPECT_FALSE(keyboard.remove(QStringLiteral("Ctrl+O")));
    EXPECT_FALSE(keyboard.exists(QStringLiteral("Ctrl+O")));

    keyboard.setFunctionKeyCmd(PVUI::VeF14, QStringLiteral("up"), QStringLiteral("down"));
    // Gives clear() an entry to take out; without it the empty table below would prove nothing.
    EXPECT_TRUE(keyboard.insert(QStringLiteral("Ctrl+S"), QStringLiteral("ID_SAVE")));
    keyboard.clear();
    EXPECT_TRUE(keyboard.hotkeys().isEmpty());
    // Clearing drops the hot keys and keeps the function-key commands. Reading with 14 what was
    // set with VeF14 also shows that the functions take the plain key number.
    EXPECT_EQ(keyboard.functionKeyUpCmd(14), QStringLiteral("up"));
    EXPECT_EQ(keyboard.functionKeyDownCmd(PVUI::VeF14), QStringLiteral("down"));
    EXPECT_TRUE(keyboard.sync());
}

TEST(PVUIKeyboardTest, FunctionKeysOutsideOneToFourteenHaveNoCommands)
{
    PVUI::Keyboard keyboard(QStringLiteral("no such file"));

    // Keys 1, 5 and 14 are in range but have no command until one is set; 2, 3 and 4 come with
    // theirs. Keys 0, 15 and -1 are out of range and read as empty.
    const struct
    {
        int key;
        const char *up;
        const char *down;
    } cases[] = {
            {0, "", ""},
            {1, "", ""},
            {2, "^dynViewOff", "^dynViewOn"},
            {3, "^dynLineOff", "^dynLineOn"},
            {4, "^dynNormOff", "^dynNormOn"},
            {5, "", ""},
            {14, "", ""},
            {15, "", ""},
            {-1, "", ""},
    };

    // Setting a key just outside either end is ignored, so the rows for 15 and 0 still expect
    // empty commands and the neighbours 14 and 1 stay untouched.
    keyboard.setFunctionKeyCmd(15, QStringLiteral("up"), QStringLiteral("down"));
    keyboard.setFunctionKeyCmd(0, QStringLiteral("up"), QStringLiteral("down"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(keyboard.functionKeyUpCmd(c.key), QString::fromLatin1(c.up));
        EXPECT_EQ(keyboard.functionKeyDownCmd(c.key), QString::fromLatin1(c.down));
    }
}
