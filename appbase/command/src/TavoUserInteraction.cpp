// The user interaction's printing.

#include "TavoUserInteraction.h"

#include "PvFormat.h"

TavoUserInteraction::~TavoUserInteraction() = default;

void TavoUserInteraction::printF(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    printVS(format, args);
    va_end(args);
}

void TavoUserInteraction::printVS(const wchar_t *format, va_list args)
{
    if (!format)
        return;
    // One command-line message; the formatter cuts what does not fit.
    wchar_t text[kFormatWorkSize] = {};
    wchar_t *cursor = text;
    va_list copy;
    va_copy(copy, args);
    const int written = OutputWithFormat(&cursor, kFormatWorkSize, format, &copy);
    va_end(copy);
    if (written < 0)
        return;
    displayText(text, -1);
}

void TavoUserInteraction::displayText(const wchar_t *, int) {}
