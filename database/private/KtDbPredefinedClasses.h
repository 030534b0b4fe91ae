// Not public: for the library's folders and its tests.
// The runtime classes of the fixed DWG object types and their class numbers.
#pragma once

#include "PvDatabaseExport.h"

#include <cstddef>

class KtRxClass;

struct KtDbPredefinedClass
{
    unsigned short number;
    KtRxClass *(*desc)();
};

/// The fixed classes in the order a class map adds them.
PVDATABASE_EXPORT const KtDbPredefinedClass *ktdbPredefinedClasses(std::size_t &count);
/// Starts the library as a program does (PvDatabaseApp::initializeApp): every runtime class of
/// the database, the filers, the class map, the protocol extensions and the font system. The
/// runtime system must be up.
PVDATABASE_EXPORT void ktdbRxInitPredefinedClasses();
/// True for the registered classes whose own fields are not filed yet (null is none of them):
/// the loaders keep their records as placeholders that write them back as read, and no
/// placeholder turns into an object of such a class. A class leaves the list once its filing
/// is built.
PVDATABASE_EXPORT bool pvDbClassFilingPending(const KtRxClass *cls);
