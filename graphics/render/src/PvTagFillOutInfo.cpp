// Ownership of the fill and text descriptions' parts.

#include "PvTagFillOutInfo.h"

#include "KtCmColor.h"
#include "PvDoTextOutRecordInfo.h"

#include <cwchar>

// Manages the heap arrays held by the fill and text descriptions: setters free the old array and
// copy the caller's data, and destructors release what is left.
PvTagFillOutInfo::~PvTagFillOutInfo()
{
    delete[] gradientName;
    delete[] colors;
}

void PvTagFillOutInfo::setGradientName(const wchar_t *name)
{
    // The old name is freed before the new one is read, so name must not point into it.
    delete[] gradientName;
    gradientName = nullptr;
    if (!name)
        return;
    const size_t n = std::wcslen(name);
    gradientName = new wchar_t[n + 1];
    std::wmemcpy(gradientName, name, n + 1);
}

void PvTagFillOutInfo::setColors(const KtCmColor *source, int count)
{
    delete[] colors;
    colors = nullptr;
    // Zero until the copy is complete, so the count never exceeds the colours present.
    colorCount = 0;
    if (!source || count <= 0)
        return;
    colors = new KtCmColor[count];
    for (int i = 0; i < count; ++i)
        colors[i] = source[i];
    colorCount = count;
}

// Using the setters gives the clone its own arrays, so neither object deletes the other's. The
// caller owns the result.
PvTagFillOutInfo *PvTagFillOutInfo::clone() const
{
    auto *other = new PvTagFillOutInfo;
    other->kind = kind;
    other->setGradientName(gradientName);
    other->setColors(colors, colorCount);
    other->shift = shift;
    other->angle = angle;
    other->fillMatrix = fillMatrix;
    other->view = view;
    return other;
}

PvDoTextOutRecordInfo::~PvDoTextOutRecordInfo()
{
    delete[] advances;
    delete font;
    delete[] text;
}

void PvDoTextOutRecordInfo::setText(const wchar_t *source, int count)
{
    delete[] text;
    if (!source || count < 0)
        count = 0;
    // Three characters take four slots; charCount excludes the terminator.
    text = new wchar_t[static_cast<size_t>(count) + 1];
    if (count > 0)
        std::wmemcpy(text, source, static_cast<size_t>(count));
    text[count] = L'\0';
    charCount = count;
}
