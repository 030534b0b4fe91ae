// Free helpers of typed-input parsing: degrees to radians and the prefixes of a command string.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdint>

/// Prefix bits of a command string.
enum TavoCmdStrPrefix : std::uint8_t {
    kCmdPrefixUntranslated = 0x1, ///< a leading "_": the name is not translated
    kCmdPrefixTransparent = 0x2,  ///< a leading apostrophe: a transparent command
    kCmdPrefixBuiltIn = 0x4,      ///< a leading ".": the built-in command of that name
    kCmdPrefixLisp = 0x8,         ///< a leading "(" or "!": a LISP expression
};

/// degrees × π / 180.
PVAPPBASE_EXPORT double pvAngleToRadian(double degrees);

/// The first character of text after its leading prefix characters ("_", apostrophe, ".", "("
/// or "!", in any order and number), with their bits in states; the start of text when it holds
/// prefix characters only (and null for a null text).
PVAPPBASE_EXPORT const wchar_t *tavoGetCmdStrPrefixStates(const wchar_t *text,
                                                          std::uint8_t &states);
