#pragma once

// A test font for the text decoders: besides what the fake font holds, the lead bytes of its
// double-byte pairs and the face name of its logical font are what the test sets.

#include "PvTestFakeFont.h"
#include "PvWin32Types.h"

#include <cwchar>
#include <set>
#include <string>

class PvTestFaceFont : public PvTestFakeFont
{
public:
    using PvTestFakeFont::PvTestFakeFont;

    bool isValidLeadByte(unsigned short value) override { return leads.count(value) != 0; }

    /// The logical font named face; none while face is empty.
    void getLogFontW(tagLOGFONTW **logFont) override
    {
        if (face.empty()) {
            *logFont = nullptr;
            return;
        }
        std::wmemset(m_logFont.lfFaceName, 0, 32);
        std::wcsncpy(m_logFont.lfFaceName, face.c_str(), 31);
        *logFont = &m_logFont;
    }

    std::set<unsigned short> leads;
    std::wstring face;

private:
    tagLOGFONTW m_logFont = {};
};
