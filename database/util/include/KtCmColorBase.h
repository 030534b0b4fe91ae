/*
 * Gives callers one data-free set of pure virtual calls to read and change a colour without
 * knowing its class; KtCmColor implements them over a KtCmEntityColor word and two names.
 */
#pragma once

// The abstract colour of the public interface.

#include "KtCmEntityColor.h"
#include "PvDatabaseExport.h"

/// A colour word with an optional colour name and colour-book name. The virtual order is part of
/// the interface.
class PVDATABASE_EXPORT KtCmColorBase
{
public:
    virtual ~KtCmColorBase();

    virtual KtCmEntityColor::ColorMethod colorMethod() const = 0;
    virtual Tavo::ErrorStatus setColorMethod(KtCmEntityColor::ColorMethod method) = 0;
    virtual bool isByColor() const = 0;
    virtual bool isByLayer() const = 0;
    virtual bool isByBlock() const = 0;
    virtual bool isByACI() const = 0;
    virtual bool isByPen() const = 0;
    virtual bool isForeground() const = 0;
    virtual unsigned int color() const = 0;
    virtual Tavo::ErrorStatus setColor(unsigned int word) = 0;
    virtual Tavo::ErrorStatus setRGB(unsigned char red, unsigned char green,
                                     unsigned char blue) = 0;
    // In KtCmColor the single-component setters need a true colour, so an index colour such as
    // 0xC3000007 must go through setRGB first.
    virtual Tavo::ErrorStatus setRed(unsigned char red) = 0;
    virtual Tavo::ErrorStatus setGreen(unsigned char green) = 0;
    virtual Tavo::ErrorStatus setBlue(unsigned char blue) = 0;
    virtual unsigned char red() const = 0;
    virtual unsigned char green() const = 0;
    virtual unsigned char blue() const = 0;
    // Unsigned, so cast back to short before testing for negative indices: the frozen-layer marker
    // -32700 reads 32836.
    virtual unsigned short colorIndex() const = 0;
    virtual Tavo::ErrorStatus setColorIndex(unsigned short index) = 0;
    virtual unsigned short penIndex() const = 0;
    virtual Tavo::ErrorStatus setPenIndex(unsigned short index) = 0;
    // The colour name comes first here, while dictionary keys put the book first.
    virtual Tavo::ErrorStatus setNames(const wchar_t *colorName, const wchar_t *bookName) = 0;
    virtual const wchar_t *colorName() const = 0;
    virtual const wchar_t *bookName() const = 0;
    // Not const because KtCmColor stores the text it makes inside the colour; copy it before
    // calling again.
    virtual const wchar_t *colorNameForDisplay() = 0;
    virtual bool hasColorName() const = 0;
    virtual bool hasBookName() const = 0;
};
