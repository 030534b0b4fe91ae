#pragma once

// One fuzz input through the class-section reader: the bytes become a script of DXF groups,
// mostly the codes a CLASS record uses, read into a fresh class dictionary.

#include "KtDbClassDictionary.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvDbClassesFakeFiler.h"

#include <cstddef>
#include <cstdint>

namespace PvDbClassesFuzz {

inline void drive(const uint8_t *data, size_t size)
{
    using namespace PvDbClassesTest;
    static const bool started = [] {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        return true;
    }();
    (void)started;
    if (size < 2)
        return;
    static const short kCodes[] = {0, 1, 2, 3, 90, 91, 280, 281, 0, 999};
    RecordingDxfFiler filer(data[0] % 2 ? 23 : 31, data[1] % 9);
    size_t pos = 2;
    while (pos < size && filer.script.size() < 256) {
        const uint8_t head = data[pos++];
        const short code = kCodes[head % 10];
        if (code < 10 || code == 999) {
            // A text: "CLASS" or a short name from the input.
            if (head & 0x80) {
                filer.script.push_back(textGroup(code, L"CLASS"));
                continue;
            }
            std::wstring text;
            size_t length = pos < size ? data[pos++] % 24 : 0;
            for (; length > 0 && pos < size; --length)
                text.push_back(wchar_t(data[pos++]));
            filer.script.push_back(textGroup(code, text.c_str()));
        } else {
            long long value = 0;
            for (int i = 0; i < 4 && pos < size; ++i)
                value |= (long long)data[pos++] << (8 * i);
            filer.script.push_back(numberGroup(code, (int32_t)value));
        }
    }
    KtDbClassDictionaryEx classes;
    (void)classes.dxfin(&filer);
    RecordingDxfFiler out(31, 8);
    (void)classes.dxfOut(&out);
}

} // namespace PvDbClassesFuzz
