// What the shell, the controls, the cursor and the graphics module ask about the display state:
// spaces, colours, the drafting-mode toggles and the texts of the status line.
#pragma once

#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"

#include <cstdint>

class ITavoGsDevice;
class KtGsView;
struct PvGsHostServices;

// Space and views.

/// Whether the current drawing shows a layout: TILEMODE off in its header; false without one.
PVAPPBASE_EXPORT bool isPaperSpaceLayout();
/// The display device of the active document's graphics; null without a document or graphics.
PVAPPBASE_EXPORT ITavoGsDevice *tavoGetDisplayGsDevice();
/// The view of that device showing viewport number; null without document, device or view.
PVAPPBASE_EXPORT KtGsView *tavoGetGsViewByViewportNumber(int number);
/// Makes the view of the viewport entity id the active view of the active graphics, with the
/// notices a click gives. Nothing for an id that does not open or has no view.
PVAPPBASE_EXPORT void activateSmallVpById(KtDbObjectId id);
/// After layer changes: the active graphics drop their cached view geometry, repair and draw
/// the cursor again. Nothing without active graphics.
PVAPPBASE_EXPORT void pvSetLayerTableChanges();
/// The same without the cursor.
PVAPPBASE_EXPORT void invalidateGraphicCache();
/// Whether the active command target of the current drawing view is a real-time zoom (type 1) or pan (type 2) in the middle of a drag.
PVAPPBASE_EXPORT bool tavoCurPanOrZoom();

// Colours (0xRRGGBB) and scale. A colour variable holds an index 1 to 255, converted through
// the base palette (white without one), or a true colour shifted left by 8 bits.

/// The colour a colour-variable value stands for.
PVAPPBASE_EXPORT std::uint32_t tavoColorFromVariableValue(std::int64_t value);
/// The background of model space (BKGCOLOR, black when unreadable) or of layouts (PVPSCOLOR,
/// white when unreadable).
PVAPPBASE_EXPORT std::uint32_t getBKGColor(bool modelSpace);
/// The cross-hair colour of model space (_PV_USECROSSCOLOR) or of layouts
/// (_PV_PSUSECROSSCOLOR); white when the variable cannot be read.
PVAPPBASE_EXPORT std::uint32_t getUseCrossColor(bool modelSpace);
/// The print-preview background (PVPREVIEWCOLOR); white when unreadable.
PVAPPBASE_EXPORT std::uint32_t getPrintPreviewBKGColor();
/// LINEWEIGHTDISPLAYSCALE in steps of 0.05; 1.0 when it cannot be read.
PVAPPBASE_EXPORT double tavoGetLWDISPSCALE();
/// A colour 0xRRGGBB as a device colour (red in the lowest byte), and back.
PVAPPBASE_EXPORT std::uint32_t tavoRgbToDeviceColor(std::uint32_t rgb);

// Drafting modes of the status bar.

/// AUTOSNAP of the user preferences has flag 8 (polar tracking) set.
PVAPPBASE_EXPORT bool isPolarModeOn();
/// AUTOSNAP has flag 16 (object snap tracking) set.
PVAPPBASE_EXPORT bool isAutoTrackModeOn();
/// ORTHOMODE reads and is not 0.
PVAPPBASE_EXPORT bool isOrthoModeOn();
/// OSMODE reads and its flag 16384 (running snaps suppressed) is clear.
PVAPPBASE_EXPORT bool isOsnapModeOn();
/// SNAPMODE reads and is not 0.
PVAPPBASE_EXPORT bool isSnapModeOn();
/// GRIDMODE reads and is not 0.
PVAPPBASE_EXPORT bool isGridOn();
/// LWDISPLAY of the working drawing; false without one.
PVAPPBASE_EXPORT bool isDisplayLineWeight();
/// COORDS of the working drawing is not 0; false without one.
PVAPPBASE_EXPORT bool isCoordsOn();

// Status-line texts.

/// Copies length characters of src (-1: all of it) into dst of capacity characters, cut to
/// capacity - 1, and pads with blanks up to padTo so that the text covers a longer one shown
/// before; dst is always terminated. Nothing for a null dst or a capacity below 1; padTo is
/// kept below capacity.
PVAPPBASE_EXPORT void ktutCopyStringWithPaddingToOrderLen(wchar_t *dst, int capacity, int padTo,
                                                          const wchar_t *src, int length);
/// Whether command-line messages are shown: not while the document's message display is off,
/// NOMUTT is set, or a menu macro runs with MENUECHO flag 2. True without a document.
PVAPPBASE_EXPORT bool shouldDisplayMessage();
/// Whether typed input waits in the active document context; false without one.
PVAPPBASE_EXPORT bool ktedIsInputPending();

/// Puts getBKGColor, tavoGetLWDISPSCALE, tavoCurPanOrZoom and the UCS icon's deletion into
/// the table the graphics system asks.
PVAPPBASE_EXPORT void tavoFillDisplayStateHostServices(PvGsHostServices &services);
