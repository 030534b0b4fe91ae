// Helpers private to the Win32-style layer (hidden: each library that holds the layer has its own).
#pragma once

#include <cstddef>
#include <string>

namespace pvwin32 {

/// UTF-8 of a wide name; null gives "".
std::string toUtf8(const wchar_t *text);
/// Copies at most size - 1 characters and a terminator; returns the characters copied. Nothing
/// is written for a null buffer or a size of 0.
std::size_t copyWide(const std::wstring &text, wchar_t *buffer, std::size_t size);
/// The program's path from /proc/self/exe; "" when it cannot be read or exceeds `limit` bytes.
std::string executablePath(std::size_t limit = 4096);
/// The program's folder without its final "/"; "" when unknown.
std::string executableFolder();

} // namespace pvwin32
