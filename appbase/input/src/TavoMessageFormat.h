// Formatting and loading of the command-line messages of the input layer (not public).
#pragma once

#include <cstdarg>

class OrelString;

/// Characters of a formatted message, the terminator included.
constexpr int kTavoMessageSize = 512;

/// Formats into text (kTavoMessageSize characters) through the drawing's formatter; a longer
/// result is cut at kTavoMessageSize - 1 characters. False, with text empty, for a null or
/// empty format or a format that fails.
bool tavoFormatMessageText(wchar_t *text, const wchar_t *format, va_list args);

/// Loads the text of id from the string module current now; false when it has none.
bool tavoLoadMessageText(unsigned int id, OrelString &text);
