// The colour object of the colour library.
#pragma once

#include "KtCmColor.h"
#include "PvColorExport.h"

#include <string>

/// A colour given by its colour index or by red, green and blue, with an optional name, held as
/// a database colour. A new object is by layer (index 256).
class PVCOLOR_EXPORT CpvColor
{
public:
    /// How SetColor reads its arguments.
    enum Method {
        kByIndex = 0,   ///< the index: 0 by block, 1 to 255 a colour index, 256 by layer
        kTrueColor = 1, ///< the value: red in bits 0-7, green in 8-15, blue in 16-23
    };

    CpvColor();
    explicit CpvColor(const KtCmColor &color);
    virtual ~CpvColor();
    CpvColor(const CpvColor &other);
    CpvColor &operator=(const CpvColor &other);

    /// Sets the colour by method and keeps the name (null for none) beside it. False, the colour
    /// and name unchanged, for an unknown method or an index outside 0 to 256.
    bool SetColor(int method, int index, unsigned long value, const wchar_t *name);

    /// kTrueColor for a colour given by its components, kByIndex otherwise.
    int GetColorMethod() const;
    bool IsTrueColor() const;
    bool IsByLayer() const;
    bool IsByBlock() const;
    /// 0 by block, 256 by layer, the colour index, or the nearest index of a true colour.
    int GetColorIndex() const;
    /// Red in bits 0-7, green in 8-15, blue in 16-23: the components of a true colour, the
    /// base palette's of an index (by layer as the foreground, by block as index 7).
    unsigned long GetRGB() const;
    unsigned char Red() const;
    unsigned char Green() const;
    unsigned char Blue() const;
    /// The name given to SetColor; null when there is none.
    const wchar_t *GetName() const;

    /// The database colour held; it carries no name of this object.
    const KtCmColor &ktColor() const { return m_color; }

private:
    KtCmColor m_color;
    std::wstring m_name;
    bool m_hasName = false;
};
