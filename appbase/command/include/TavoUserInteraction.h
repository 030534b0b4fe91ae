// The user interaction of a document: what the command line prints and asks.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdarg>

/// Prints on the command line of its document. Here the text is only formatted and handed to
/// displayText, which does nothing; the interaction of a document overrides it.
class PVAPPBASE_EXPORT TavoUserInteraction
{
public:
    TavoUserInteraction() = default;
    virtual ~TavoUserInteraction();
    TavoUserInteraction(const TavoUserInteraction &) = delete;
    TavoUserInteraction &operator=(const TavoUserInteraction &) = delete;

    /// Prints the formatted text ("%s" takes wide text).
    void printF(const wchar_t *format, ...);
    /// printF with an argument list; a format that cannot be formatted prints nothing.
    virtual void printVS(const wchar_t *format, va_list args);
    /// Shows length characters of text (all of them for -1) on the command line.
    virtual void displayText(const wchar_t *text, int length);
};
