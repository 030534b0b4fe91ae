// The services the extended commands reach through their command context.
#pragma once

#include "PvBiCmdsExApi.h"

class IOrelIOManager;
class IOrelSysvarManager;
class ITavoBuildInCommandContext;
class OrelString;

/// The input and output service of the context's registry; with no context, or a context
/// without a registry, the process-wide one. Null when there is none.
PVBICMDSEX_API_CXX IOrelIOManager *bicmdsexIO(ITavoBuildInCommandContext *context);

/// The system-variable service, found as bicmdsexIO finds the input and output service.
PVBICMDSEX_API_CXX IOrelSysvarManager *bicmdsexSysvars(ITavoBuildInCommandContext *context);

/// The text of id in the current string-table module, or defaultText (empty when null) when the
/// module does not hold it; an id the module refuses never escapes as an exception.
PVBICMDSEX_API_CXX OrelString bicmdsexText(unsigned int id, const wchar_t *defaultText = nullptr);

/// Prints text on the context's command line as typed: it is never read as a format, and a text
/// longer than the printer's buffer goes out in pieces, split at line ends where it can.
/// Answers 5100, or -5001 when there is no input and output service.
PVBICMDSEX_API_CXX int bicmdsexPrint(ITavoBuildInCommandContext *context, const OrelString &text);
