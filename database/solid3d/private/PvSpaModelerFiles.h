#pragma once

// Not public: the temporary file SAT text passes through, and the modeler object, as the
// modeler-data filing uses them.

#include "PvDatabaseExport.h"

#include <cstddef>
#include <string>

class TavoSpaModeler;

/// The temporary file's name (made when there is none) for the modeler; empty when none can be
/// made.
std::wstring pvSpaTempFileForModeler();
/// Replaces the temporary file's content by bytes; false when it cannot be written.
bool pvSpaWriteTempFile(const std::string &bytes);
/// The temporary file's content; false when it cannot be read.
bool pvSpaReadTempFile(std::string &bytes);
/// The modeler object, null when the module cannot be had.
TavoSpaModeler *pvSpaModeler();
/// Whether bytes end with the end marker of binary modeler data ("End-of-ACIS-data", or with
/// "ASM" for asmMarker), in the forms the copy with format detection stops after.
bool pvSpaEndsWithModelerDataMarker(const std::string &bytes, bool asmMarker);
/// Whether bytes are binary modeler data that a drawing's object record can hold as they are:
/// the header, and the first end marker closing the data, as the reader of such records takes
/// it.
PVDATABASE_EXPORT bool pvSpaIsRawModelerData(const unsigned char *bytes, std::size_t length);
