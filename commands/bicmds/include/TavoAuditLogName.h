// The name of the audit log that AUDIT writes beside a drawing.
#pragma once

#include "KtString.h"
#include "PvBiCmdsApi.h"

class KtDbDatabase;

/// The audit log of the drawing at drawingPath: the path with the file name's extension (its
/// last ".") replaced by ".adt", or with ".adt" appended when the file name has none. A "." in
/// a folder name never counts, so a log never lands beside, or over, another folder's file.
/// Empty for a null or empty path.
PVBICMDS_API_CXX KtString generateLogFileName(const wchar_t *drawingPath);
/// The audit log of database's drawing file; empty when the database is null or has no file
/// name (a drawing never saved).
PVBICMDS_API_CXX KtString generateLogFileName(KtDbDatabase *database);
