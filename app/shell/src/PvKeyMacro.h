// Typing into a document's input object: the built-in key macros and the modifier bits of keys.
#pragma once

#include <QString>

#include <cstdint>

class ITavoCoreUserIO;

namespace PVUI {

/// Posts macro to input as records of kind 0x10000 (x, y and modifiers 0): "^" followed by "c"
/// or "C" is one record of value 3 (both characters are used up), any other "^" is dropped,
/// every other character is a record of its own, and a macro whose last character is neither a
/// blank nor ";" gets one more record of value 32. Nothing is posted without an input object.
void pvPostBuiltInKeyMacro(ITavoCoreUserIO *input, const QString &macro);

/// The input record's modifier bits of a key: 0x3 Shift, 0xC Control, 0x10 Alt, combined;
/// other modifiers have none.
uint16_t pvInputModifiers(Qt::KeyboardModifiers modifiers);

} // namespace PVUI
