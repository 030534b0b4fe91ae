// The numbers under which the interface registry hands out the services of the internal
// interface layer.
#pragma once

namespace OrelInterfaceIID {

/// A service's number. Numbers 5, 11 and 16 to 20 are unused and answer null, as does every
/// value outside 0 to 23; the fixed underlying type lets a caller pass any int.
enum OrelIID : int {
    kIOManager = 0,                ///< IOrelIOManager: user input and command-line output
    kSysvarManager = 1,            ///< IOrelSysvarManager: system variables by name
    kEntityManager = 2,            ///< IOrelEntityManager: registered from outside, or null
    kGUIManager = 3,               ///< IOrelGUIManager: colour picking, on/off prompts, snaps
    kServicesManager = 4,          ///< IOrelServicesManager: conversions, transforms, drawing
    kDocInternal = 6,              ///< IOrelDocInternal: the active document's database
    kViewInternal = 7,             ///< IOrelViewInternal: drawing surface and regeneration
    kMainInternal = 8,             ///< IOrelMainInternal: closing flag, support paths
    kDCDrawSupportInternal = 9,    ///< IOrelDCDrawSupportInternal: drawing into a bitmap
    kGlobalVariablesInternal = 10, ///< IOrelGlobalVariablesInternal: grip-drag state
    kDocMgmtService = 12,          ///< IOrelDocMgmtService: document enumeration
    kClipboardManagerSession = 13, ///< IOrelClipboardManagerSession: a new session per lookup
    kClipboardEventInterface = 14, ///< IOrelClipboardEventInterface: the event broadcaster
    kFontManager = 15,             ///< never registered: always null
    kConfigDataManager = 21,       ///< ITavoConfigDataManager: configuration data and paths
    kTransformer = 22,             ///< IOrelTransformer: view and UCS matrices
    kEditor = 23                   ///< IOrelEditor: editor notifications
};

} // namespace OrelInterfaceIID
