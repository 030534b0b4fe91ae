#pragma once

// Start-up and shut-down of the database library.

#include "PvCrtShims.h"
#include "PvDatabaseExport.h"
#include "PvWin32Types.h"

/// The library's one application object: registers everything the database library needs
/// before the first database exists and withdraws it again. The runtime-class system must be up.
class PVDATABASE_EXPORT PvDatabaseApp
{
public:
    PvDatabaseApp() = default;
    /// Shuts the library down unless that was done already.
    ~PvDatabaseApp();

    PvDatabaseApp(const PvDatabaseApp &) = delete;
    PvDatabaseApp &operator=(const PvDatabaseApp &) = delete;

    /// The process-wide instance.
    static PvDatabaseApp *ktdbAppInctance();

    /// Runs every start-up step once; true at once when already initialised. False, and not
    /// initialised, only when the graphics interface cannot register its classes.
    bool initializeApp();
    /// Runs every shut-down step; nothing when not initialised.
    void uninitializeApp();

    bool isInitialized() const { return m_initialized; }

    // The steps, each usable alone.
    /// The file-factory classes and service; true.
    static bool initDbServices();
    /// Registers the TrueType engine as "TT_FONT_ENGINE", initialises the font table and
    /// registers the font services as "KtDbFontService".
    static void initFontSys();
    /// The graphics interface's classes; the registration's result.
    static bool initGiLib();
    /// The database's runtime classes, then the class hierarchy; true.
    static bool initDbRx();
    /// The filer, loader and writer classes; true.
    static bool initDwgLoaders();
    /// Builds the process-wide DWG class map.
    static void initDwgClass();
    /// Attaches the protocol extensions to their classes; true.
    static bool initProtocolExt();
    /// Clears and fills the reserved-name tables.
    static void initKtDbReservedString();

    static void uninitProtocolExt();
    static void uninitDwgClass();
    static void uninitDwgLoaders();
    static void uninitDbRx();
    static void uninitGiLib();
    /// Removes the font services, then the engine; the font table stays (uninitFontTable).
    static void uninitFontSys();
    static void uninitDbServices();
    static void unInitKtDbReservedString();
    /// Releases the font table; the application calls it early in its own shut-down.
    static void uninitFontTable();

    static PvDatabaseApp smApp;

private:
    bool m_initialized = false;
};

/// The string module of the database library; null while it is not loaded.
extern "C" PVDATABASE_EXPORT HINSTANCE hKtDbResDll;

/// Binds the string module (found loaded, else loaded from the resource folder) into
/// hKtDbResDll and returns it; null when it cannot be found.
PVDATABASE_EXPORT HINSTANCE dll_init();
/// Frees the string module bound by dll_init.
PVDATABASE_EXPORT void dll_exit();
/// The entry point for hosts that call one: reason 1 binds, 0 frees the string module; true.
extern "C" PVDATABASE_EXPORT BOOL DllMain(HINSTANCE module, DWORD reason, void *reserved);

/// Brings the runtime-class system up, then the library; initializeApp's result.
extern "C" PVDATABASE_EXPORT bool ktdbXInit();
/// Shuts the library down, then the runtime-class system.
extern "C" PVDATABASE_EXPORT void ktdbXUninit();
