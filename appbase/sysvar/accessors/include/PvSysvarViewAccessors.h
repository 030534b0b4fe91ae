// Accessors of the view, viewport and coordinate-system variables of the active view.
#pragma once

#include "PvAppBaseExport.h"

struct PvSysvarLink;

// The values are read from the active view when asked for and written back to the view and to
// the database viewport it shows (a viewport table record in model space, a viewport entity in
// paper space). Each accessor answers false for a null value and when an object on its path is
// missing, unless its comment says otherwise. Points are given and taken as three doubles, 2D
// points as two (SCREENSIZE writes a third, 0), 16-bit values as a short.

/// BACKZ: the back clip distance: of the active viewport table record in model space, of the
/// paper-space viewport in paper space. Read-only.
PVAPPBASE_EXPORT bool ktGetBACKZ(short type, const PvSysvarLink *row, void *value);
/// CVPORT: the viewport number of the active viewport's view. The setter makes the viewport of
/// that number current and answers true only when that succeeds.
PVAPPBASE_EXPORT bool ktGetCVPORT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCVPORT(short type, const PvSysvarLink *row, void *value);
/// GRIDDISPLAY: the grid flags of the object the active graphics view shows: 1 not bound to
/// the limits, 2 adaptive, 4 subdivision not restricted, 8 following the dynamic UCS. The setter
/// answers false when the object refuses a flag.
PVAPPBASE_EXPORT bool ktGetGRIDDISPLAY(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetGRIDDISPLAY(short type, const PvSysvarLink *row, void *value);
/// GRIDUNIT: the grid spacing of the object the active graphics view shows. The setter gives it
/// to the view first, then to the object, and answers false when the object refuses it.
PVAPPBASE_EXPORT bool ktGetGRIDUNIT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetGRIDUNIT(short type, const PvSysvarLink *row, void *value);
/// SCREENSIZE: width and height in pixels of the active viewport's view. Read-only.
PVAPPBASE_EXPORT bool ktGetSCREENSIZE(short type, const PvSysvarLink *row, void *value);
/// TARGET: the target of the object the view shows (the origin for an object that is neither a
/// viewport entity nor a record), in user coordinates; only as an RT3DPOINT. Read-only.
PVAPPBASE_EXPORT bool ktGetTARGET(short type, const PvSysvarLink *row, void *value);
/// UCSFOLLOW: the active graphics view's UCS-follow mode as 0 or 1; 0 without graphics or
/// view. The setter sets the view's mode and the database viewport's; false without a view or
/// when the viewport is of neither class or refuses.
PVAPPBASE_EXPORT bool ktGetUCSFOLLOW(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetUCSFOLLOW(short type, const PvSysvarLink *row, void *value);
/// UCSICON: the active graphics view's UCS icon bits; 3 without graphics or view. The setter
/// gives the view the bits and has its icon updated.
PVAPPBASE_EXPORT bool ktGetUCSICON(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetUCSICON(short type, const PvSysvarLink *row, void *value);
/// UCSORG, UCSXDIR, UCSYDIR: the UCS origin and axes of the working database, those of paper
/// space while paper space is viewed. Read-only.
PVAPPBASE_EXPORT bool ktGetUCSORG(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUCSXDIR(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetUCSYDIR(short type, const PvSysvarLink *row, void *value);
/// UCSVP: whether the active graphics view keeps a UCS of its own, as 0 or 1; 1 without a view,
/// false without active graphics. The setter needs the view.
PVAPPBASE_EXPORT bool ktGetUCSVP(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetUCSVP(short type, const PvSysvarLink *row, void *value);
/// VIEWCTR: the centre of the object the view shows (the origin for an object that is neither a
/// viewport entity nor a record), from display to user coordinates; only as an RT3DPOINT.
/// Read-only.
PVAPPBASE_EXPORT bool ktGetVIEWCTR(short type, const PvSysvarLink *row, void *value);
/// VIEWDIR: the view direction of the active viewport's view (position minus target) as a user
/// vector; only as an RT3DPOINT. Read-only.
PVAPPBASE_EXPORT bool ktGetVIEWDIR(short type, const PvSysvarLink *row, void *value);
/// VIEWMODE: 1 perspective, 2 front clipping, 4 back clipping, 8 UCS follow, 16 front clip at
/// the eye, of the active viewport's view. Read-only.
PVAPPBASE_EXPORT bool ktGetVIEWMODE(short type, const PvSysvarLink *row, void *value);
/// VIEWSIZE: the field height of the active viewport's view. Read-only.
PVAPPBASE_EXPORT bool ktGetVIEWSIZE(short type, const PvSysvarLink *row, void *value);
/// VIEWTWIST: the twist angle of the active viewport's view, radians. Read-only.
PVAPPBASE_EXPORT bool ktGetVIEWTWIST(short type, const PvSysvarLink *row, void *value);
/// VSMAX, VSMIN: the corners of the virtual boundary of the active viewport's view, in user
/// coordinates. Read-only.
PVAPPBASE_EXPORT bool ktGetVSMAX(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktGetVSMIN(short type, const PvSysvarLink *row, void *value);
/// WORLDUCS: 1 while the UCS of the active graphics' viewport is the world system (origin
/// within 1e-10 of 0 on every axis, x and y axes the world's under the global tolerance), else
/// 0; false only without active graphics or viewport. Read-only.
PVAPPBASE_EXPORT bool ktGetWORLDUCS(short type, const PvSysvarLink *row, void *value);
