#pragma once

// The byte array of the database library: font shapes, coded pages, data-storage records.

#include <vector>

/// A growable array of bytes.
using PvBinaryData = std::vector<unsigned char>;
