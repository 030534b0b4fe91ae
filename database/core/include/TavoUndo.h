#pragma once

// Record codes shared by the object model, the undo recorders and the undo controller.

namespace TavoUndo {

/// The 16-bit codes of undo records and of the sub-records inside an object's undo data.
enum OptionCode : unsigned short {
    kReactorRemoved = 0x0001,
    kReactorAdded = 0x0002,
    kObjectRecord = 0x8002,
    kFullState = 0x8003,
    kPartial = 0x8004,
    kAppend = 0x8005,
    kErase = 0x8007,
    kUnerase = 0x8008,
    kUnappend = 0x800A,
    kNonObjectRecord = 0x800B,
    kHeaderVariable = 0x800C,
    kStubRedirected = 0x8014,
    kStubRedirectionUndone = 0x8015,
    kIdSwap = 0x8016,
    kHandOver = 0x8019
};

/// The editor's undo control values; the editor's controller gives them their meaning.
enum eControl : int;

} // namespace TavoUndo
