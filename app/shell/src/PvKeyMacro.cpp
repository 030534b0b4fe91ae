// Typing into a document's input object: the built-in key macros and the modifier bits of keys.
#include "PvKeyMacro.h"

#include "ITavoCoreUserIO.h"

#include <QVector>

namespace PVUI {

namespace {

bool postMacroKey(ITavoCoreUserIO *input, uint value)
{
    TavoCoreUIO::InputEvent record;
    record.kind = 0x10000;
    record.value = static_cast<int32_t>(value);
    return input->postEvent(&record);
}

} // namespace

void pvPostBuiltInKeyMacro(ITavoCoreUserIO *input, const QString &macro)
{
    if (!input || macro.isEmpty())
        return;
    const QVector<uint> text = macro.toUcs4();
    for (int at = 0; at < text.size(); ++at) {
        if (text[at] != '^') {
            if (!postMacroKey(input, text[at]))
                return;
            continue;
        }
        if (at + 1 < text.size() && (text[at + 1] == 'c' || text[at + 1] == 'C')) {
            if (!postMacroKey(input, 3))
                return;
            ++at;
        }
    }
    const uint last = text.last();
    if (last != ' ' && last != ';')
        (void)postMacroKey(input, 32);
}

uint16_t pvInputModifiers(Qt::KeyboardModifiers modifiers)
{
    uint16_t bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= 0x3;
    if (modifiers & Qt::ControlModifier)
        bits |= 0xC;
    if (modifiers & Qt::AltModifier)
        bits |= 0x10;
    return bits;
}

} // namespace PVUI
