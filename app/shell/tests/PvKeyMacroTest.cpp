// The built-in key macros the drawing view and the command line type, the records the
// document's fiber reads back from the user-input module, and the modifier bits of keys.
#include "PvKeyMacro.h"

#include "PvTypedRecordFixture.h"

#include <QString>

namespace {

constexpr int kMacroKind = TavoCoreUIO::kMenuText;

using PvKeyMacroTest = PvTypedRecordFixture;

} // namespace

TEST_F(PvKeyMacroTest, TypesEachCharacterCancelsForCaretCAndEndsWithABlank)
{
    // The numbers are character codes: 3 is the cancel character and 32 the blank. In "^^C" the
    // first caret is dropped without taking the second one along, so the second still pairs with C
    // and gives 3, followed by the closing 32. No blank is added after a macro that already ends
    // in a blank or a semicolon, nor for an empty one.
    const struct
    {
        const char *name;
        QString macro;
        std::vector<int> typed;
    } cases[] = {
            {"select all", QStringLiteral("^C^C_ai_selall"),
             pvTypedJoin({3, 3}, pvTypedJoin(pvTypedChars("_ai_selall"), {32}))},
            {"lower-case c cancels too", QStringLiteral("^c^cline"),
             pvTypedJoin({3, 3}, pvTypedJoin(pvTypedChars("line"), {32}))},
            {"other caret pairs lose the caret", QStringLiteral("^Xzoom"),
             pvTypedJoin(pvTypedChars("Xzoom"), {32})},
            {"a caret at the end is dropped, the blank still follows", QStringLiteral("_.erase^"),
             pvTypedJoin(pvTypedChars("_.erase"), {32})},
            {"two carets before c", QStringLiteral("^^C"), {3, 32}},
            {"ends in a blank", QStringLiteral("_.erase "), pvTypedChars("_.erase ")},
            {"ends in a semicolon", QStringLiteral("regen;"), pvTypedChars("regen;")},
            {"a cancel alone", QStringLiteral("^C"), {3, 32}},
            {"beyond 16 bits is one character", QString::fromUcs4(U"\U0001D538"), {0x1D538, 32}},
            {"empty", QString(), {}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's counter is set back so that each case is judged on its own.
        switches = 0;
        PVUI::pvPostBuiltInKeyMacro(input, c.macro);
        // The macro waits for the idle tick: nothing switches to the document.
        EXPECT_EQ(switches, 0);
        EXPECT_EQ(take(), pvTypedRecords(kMacroKind, c.typed));
    }
}

TEST_F(PvKeyMacroTest, NoInputObjectPostsNothing)
{
    PVUI::pvPostBuiltInKeyMacro(nullptr, QStringLiteral("^C^C_ai_selall"));
    // The fixture's own input object must stay empty as well: a null target is not replaced by
    // another one.
    EXPECT_FALSE(input->hasPendingEvents());
}

TEST_F(PvKeyMacroTest, AMacroTheQueueCannotHoldIsNotEndedByABlank)
{
    // The blank would run the part that fitted as a command of its own.
    const int capacity = TavoCoreUIO::InputQueue::kCapacity;
    // Five characters more than the queue holds are posted. The first kCapacity stay, and the rest
    // are lost together with the blank.
    PVUI::pvPostBuiltInKeyMacro(input, QString(capacity + 5, QLatin1Char('a')));
    const std::vector<PvTypedRecord> typed = take();
    // This must stop the test on failure, since back() on an empty vector is undefined.
    ASSERT_EQ(typed.size(), static_cast<std::size_t>(capacity));
    EXPECT_EQ(typed.back(), (PvTypedRecord{kMacroKind, 'a', 0}));
}

TEST(PvInputModifiers, EachModifierHasItsBits)
{
    // Shift and Control set two bits each and Alt sets one, with no overlap, so combined keys are
    // the OR of their bits: 0x3 | 0xC | 0x10 = 0x1F.
    const struct
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        uint16_t bits;
    } cases[] = {
            {"none", Qt::NoModifier, 0},
            {"Shift", Qt::ShiftModifier, 0x3},
            {"Control, the Command key", Qt::ControlModifier, 0xC},
            {"Alt, the Option key", Qt::AltModifier, 0x10},
            {"all three", Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 0x1F},
            {"Meta and the keypad have none", Qt::MetaModifier | Qt::KeypadModifier, 0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PVUI::pvInputModifiers(c.modifiers), c.bits);
    }
}
