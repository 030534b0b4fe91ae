#pragma once

// The 32-bit transparency word of entities and layers.

#include "PvDatabaseExport.h"

/// Alpha in bits 0-7 (0 clear .. 255 solid), the method in bits 24-31, zero between. The word is
/// filed unchanged.
class PVDATABASE_EXPORT KtCmTransparency
{
public:
    /// Other method values are stored as given.
    enum transparencyMethod : unsigned char { kByLayer = 0, kByAlpha = 2 };

    /// By layer, alpha 255.
    KtCmTransparency() = default;

    /// Sets bits 0-7 only; the method is kept.
    void setAlpha(unsigned char alpha) { m_word = (m_word & ~0xFFu) | alpha; }

    unsigned char alpha() const { return static_cast<unsigned char>(m_word & 0xFFu); }

    /// Sets byte 3 and clears bits 8-23; the alpha is kept for kByAlpha and cleared otherwise.
    void setMethod(transparencyMethod method)
    {
        unsigned int alphaBits = method == kByAlpha ? (m_word & 0xFFu) : 0u;
        m_word = (unsigned int)method << 24 | alphaBits;
    }

    transparencyMethod method() const { return static_cast<transparencyMethod>(m_word >> 24); }

    bool isByAlpha() const { return method() == kByAlpha; }

    bool isByLayer() const { return method() == kByLayer; }

    bool isClear() const { return isByAlpha() && alpha() == 0; }

    bool isSolid() const { return isByAlpha() && alpha() == 255; }

    /// Takes a filed word unchanged.
    void serializeIn(unsigned int word) { m_word = word; }

    /// The word as it is filed.
    unsigned int serializeOut() const { return m_word; }

    bool operator==(const KtCmTransparency &other) const { return m_word == other.m_word; }

    bool operator!=(const KtCmTransparency &other) const { return m_word != other.m_word; }

private:
    unsigned int m_word = 0x000000FFu;
};

static_assert(sizeof(KtCmTransparency) == 4, "the transparency word is filed as 4 bytes");
