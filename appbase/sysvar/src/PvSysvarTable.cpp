// The system-variable table, its static values, and the range test of a new value.
#include "PvSysvarAccessors.h"
#include "PvSysvarCommandAccessors.h"
#include "PvSysvarFileAccessors.h"
#include "PvSysvarLink.h"
#include "PvSysvarPointAccessors.h"
#include "PvSysvarProfileAccessors.h"
#include "PvSysvarStateAccessors.h"
#include "PvSysvarStatics.h"
#include "PvSysvarStyleAccessors.h"
#include "PvSysvarViewAccessors.h"
#include "TavoNameToRegVarLink.h"
#include "TavoResBuf.h"
#include "TavoSysvarUtility.h"
#include "TavoUserPreference.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Variables whose value comes from accessor functions name the pair in their row.
#define PV_SYSVAR_ACCESSORS(NAME) ktGet##NAME, ktSet##NAME
// Fills the getter and setter places of a row for a variable that has a getter but no setter; the
// rows that use it are flagged kSysvarReadOnly. It expands to two comma-separated initialisers, so
// it must stand exactly where the row expects the two function fields. The name is pasted as it
// stands: PV_SYSVAR_GETTER(AREA) becomes ktGetAREA, nullptr, and a misspelt name fails to compile.
#define PV_SYSVAR_GETTER(NAME) ktGet##NAME, nullptr
// Serves rows whose functions cannot be derived from the variable's name by pasting. _PV_TEXTOUT,
// for example, is read by ktGetPVTEXTOUT, while pasting would ask for ktGet_PV_TEXTOUT. It also
// takes a getter with nullptr as the setter, as the MORVAPREFIX row does.
#define PV_SYSVAR_PAIR(GETTER, SETTER) GETTER, SETTER
// Variables stored in a registry value point at the value the registry variable of that name
// keeps.
#define PV_SYSVAR_REGISTRY(NAME) &g_reg##NAME

// From here on stand the values that table rows point at, each with its start value. Pointers to
// short, double and wchar_t all go into the same row field, so the compiler does not check that
// the storage fits the row's type code: RTSHORT needs a short, RTREAL and RTANG a double, RTSTR a
// wchar_t array. Change a type here only together with its row. This one starts at 70, inside its
// row's 16 to 120.
short g_seACISOUTVER = 70;
// The row's 0_63 lets through every combination of the six lowest bits, since 32+16+8+4+2+1 is 63.
// checkRange refuses 64 and negative numbers.
short g_seAFLAGS = 0;
// The row names no accessor functions, so this short is the one place the row gives for the value.
// Code that assigns it directly does not pass through checkRange and has to keep to the row's 0
// and 1 itself.
short g_seCHAMMODE = 0;
// The row gives this address and a getter and setter as well. A change to how the value is kept
// therefore concerns ktGetCOPYMODE and ktSetCOPYMODE as much as this storage.
short g_seCOPYMODE = 0;
// The row's range is 1_255, so 0 is refused here, whereas the rows of g_seSELCROSSINGAREACOLOR and
// the other SEL colours begin at 0. Do not copy a value from one of those to this one without
// testing for 0.
short g_seCROSSINGAREACOLOR = 100;
// An array decays to a pointer to its first character, which is why the string rows carry no
// ampersand. No row states the length of its buffer, so whoever writes the text has to take the
// limit from the size constant used here and leave room for the terminator.
wchar_t g_seDEFLPLSTYLE[kSysvarDefLPlStyleSize] = L"NORMAL";
// Under this name and two others the dialogue prints a message instead of asking for a value while
// the working database reports a plot style mode. That test sits in the dialogue and not in the
// row, which stays flagged writable.
wchar_t g_seDEFPLSTYLE[kSysvarDefPlStyleSize] = L"BYLAYER";
// Starts at the top of its range 0_3, so the only changes checkRange accepts lead downwards.
short g_seDEMANDLOAD = 3;
// The row is read-only: the SETVAR dialogue prints the value and returns before it prompts. New
// values have to come from code that writes this variable, and the 0_1 of the row does not guard
// such a write.
short g_seDIASTAT = 1;
// The range 0_ has a lower bound and no upper one. checkRange accepts 0 itself, because the test
// is v < 0, and any larger number; -0.5 is refused.
double g_seDONUTID = 0.5;
// Each DONUT row is tested by itself against 0_. Nothing in checkRange compares this value with
// g_seDONUTID, so the start order of 0.5 below 1.0 is not a rule the table enforces.
double g_seDONUTOD = 1.0;
short g_seDRSTATE = 0;
// Starts at 1 within 0_3. The row has no accessors, so nothing named in the table is called when
// the value changes; code that depends on it has to read it when needed.
short g_seDWGCHECK = 1;
short g_seEDGEMODE = 0;
// The row is writable and its range string is empty. checkRange returns 0 for an empty range, so
// every short is accepted, and getShortRange returns false, so the dialogue falls back to the
// limits -32768 and 32767.
short g_seERRNO = 0;
short g_seEXPLMODE = 0;
short g_seFACETRATIO = 0;
// Together with DIASTAT, HIGHLIGHT and HPBOUND this is one of the two-state values that start at
// 1. A zero-filled start would change the behaviour of whatever reads them, so the initialiser
// matters.
short g_seFIELDDISPLAY = 1;
short g_seHIDEPRECISION = 0;
short g_seHIGHLIGHT = 1;
// The row's type is RTANG, which checkRange does not test: it looks at RTREAL, RTSHORT and RTLONG
// and returns 0 for the rest. Giving the row a range string would therefore not limit this angle;
// a limit has to be kept by the setter.
double g_seHPANG = 0.0;
short g_seHPBOUND = 1;
short g_seHPDOUBLE = 0;
// Five values are possible, 0 to 4. Both bounds are written in the row, so getShortRange can hand
// them to the dialogue, which then sets them as input limits before it asks.
short g_seHPDRAWORDER = 0;
// The row marks this value as saved in the drawing although it has storage and accessors. It is
// thus no header variable in the sense given above the table, which needs both of those to be
// absent. There is one copy for the whole process, not one for each drawing.
short g_seHPINHERIT = 0;
// Starts as an empty string, since the empty braces set all its characters to zero. The dialogue
// shows an empty string value as a pair of quotation marks, going by its own comparison for
// UCSBASE.
wchar_t g_seHPNAME[kSysvarTextStoreSize] = {};
// Three doubles are kept although the row's type is RTPOINT, a point of two coordinates. The point
// member of a resbuf has three elements, so the third here leaves room for a copy of the whole
// member. Shortening the array to two would let such a copy run past its end.
double g_seHPORIGIN[3] = {};
// The bound 1.0E-100_ stands for greater than zero in a notation that only knows inclusive bounds.
// With v = 0 the test 0 < 1.0E-100 holds and the value is refused; 0.001 passes. The start value
// must not be 0, or the variable would begin outside its own range.
double g_seHPSCALE = 1.0;
// Held to the same lower bound as g_seHPSCALE. An empty range would let 0 and negative spacings
// through, and 0_ would still let 0 through.
double g_seHPSPACE = 1.0;
short g_seHPSTYLE = 0;
// Accepts 0 to 20, the same range as the header variable INSUNITS. The three ranges are separate
// strings in the table, so a new unit number has to be allowed in each of them.
short g_seINSUNITSDEFSOURCE = 0;
short g_seINSUNITSDEFTARGET = 0;
short g_seLWUNITS = 1;
// The row has accessors next to this storage, while MEASUREMENT, whose row has neither and is
// saved in the drawing, is a header variable. The two are separate values with separate ranges,
// and checkRange does not compare them.
short g_seMEASUREINIT = 1;
// Four bits are allowed, 8+4+2+1 being 15. The sum is tested as one number, so a combination
// cannot be refused while the numbers on both sides of it are accepted.
short g_seMENUECHO = 0;
// Room for 2048 characters and the terminator. The SETVAR dialogue reads a string answer into 260
// characters, so at most 259 can be typed there, and longer texts have to come through another
// caller. The prompt also cuts the shown value, as it is built in a buffer of 128.
wchar_t g_seMODEMACRO[2049] = {};
// Allows three states, 0 to 2, so code that reads it must not treat it as a yes or no value,
// unlike its neighbour g_seNOMUTT with 0_1.
short g_seMTEXTFIXED = 0;
short g_seNOMUTT = 0;
// Read-only in the table yet marked as saved in the profile. The user cannot set it through the
// dialogue, and a program that keeps it up to date writes this variable.
short g_seOPMSTATE = 1;
short g_seOSNAPZ = 0;
short g_sePEDITACCEPT = 0;
// The range 3_ has no upper bound. getShortRange needs both ends and returns false for it, while
// checkRange can still test the lower one: 2 is refused, 3 and 4 pass.
short g_sePFACEVMAX = 4;
// Empty at the start, and the read-only row has neither getter nor setter. The value shown stays
// an empty string until some code writes into this buffer.
wchar_t g_sePLATFORM[kSysvarTextStoreSize] = {};
short g_sePLOTOFFSET = 0;
short g_sePLQUIET = 0;
short g_sePOPUPS = 1;
short g_sePRINTLOGINFO = 0;
// A modifiable array and not a pointer to a literal, so its text can be replaced in place at run
// time. The row is read-only and has no accessors, which makes this buffer the only source it
// names.
wchar_t g_sePRODUCT[kSysvarTextStoreSize] = L"MORVA";
// A separate buffer from g_sePRODUCT although both start with the same text. Replacing one leaves
// the other as it was, so code that renames the program has to write both if they are to agree.
wchar_t g_sePROGRAM[kSysvarTextStoreSize] = L"MORVA";
short g_sePROXYNOTICE = 1;
// Has three states, 0 to 2, whereas g_sePROXYNOTICE has two. The start value 1 lies in the middle
// here and at the top there.
short g_sePROXYSHOW = 1;
// Must stay above zero by the row's lower bound 1.0E-100. The dialogue reads it with getDistance
// and counts only RTNORM as an answer; on any other result nothing is written and the former scale
// remains.
double g_sePSVPSCALE = 1.0;
// Starts at 2, the highest value of 0_2. If the range were cut to 0_1, this start value would fall
// outside it without any message, since the initialiser is not tested against the row.
short g_seRECOVERYMODE = 2;
// A plain length of 256 characters, terminator included, not the size constant most of the text
// buffers share. A change to that constant does not reach this one.
wchar_t g_seREFEDITNAME[256] = {};
// Read-only and without accessors, as is SAVENAME. The two rows differ in their last field:
// SAVEFILE is marked as saved in the profile, SAVENAME as not saved.
wchar_t g_seSAVEFILE[kSysvarTextStoreSize] = {};
wchar_t g_seSAVENAME[kSysvarTextStoreSize] = {};
// The range 0_ sets no upper end, and the row is read-only. Being a short, the count cannot exceed
// 32767 whatever the range says.
short g_seSCREENBOXES = 0;
// A string row's range is empty and checkRange does not test strings anyway. Whether the text
// names something that exists is no question the table answers; that belongs to the setter named
// in the row.
wchar_t g_seSELCLT[kSysvarTextStoreSize] = L"Dashed2";
// The range 0_255 includes 0. The four SEL colours each have their own variable and row with the
// same bounds, so a change of range has to be made in four places to stay even.
short g_seSELCROSSINGAREACOLOR = 88;
short g_seSELCROSSINGFRAMECOLOR = 7;
// The lower bound 1.0E-100 keeps 0 and negative scales out. A NaN is refused as well, because
// checkRange tests for it as soon as a range has at least one bound.
double g_seSELLTSCALE = 1.0;
short g_seSELWINDOWAREACOLOR = 159;
short g_seSELWINDOWFRAMECOLOR = 7;
wchar_t g_seSELWLT[kSysvarTextStoreSize] = L"Continuous";
// The start value 11 is 8+2+1 within a range of five bits, 0 to 31. To switch one bit, change the
// sum and keep the others: without the 8 it would be 3.
short g_seSHORTCUTMENU = 11;
short g_seSOLIDCHECK = 1;
// Starts at 1 with the range 0_1 and has both storage and accessors. As with the other rows of
// that kind, the initialiser only sets what this storage holds first.
short g_seSTARTUP = 1;
short g_seTEXTEVAL = 0;
short g_seTPSTATE = 0;
short g_seUCSVP = 1;
// No accessors, and marked as saved in the profile. Since the row offers just this address, code
// that restores or stores the profile has to work on this short.
short g_seUSEDEGREESYM = 1;
// Starts at 10, 10, 0 against the origin in g_seVSMIN, so the two corners span an area from the
// outset. With zeros in both the extent would be empty for a reader that comes before the first
// real values.
double g_seVSMAX[3] = {10.0, 10.0, 0.0};
double g_seVSMIN[3] = {};
// The type is RTPOINT although three doubles are kept, as with g_seHPORIGIN. checkRange leaves
// points untested, so any coordinates are accepted as far as the range is concerned.
double g_seXREFINSPT[3] = {};
wchar_t g_seXREFSAVEPATH[kSysvarTextStoreSize] = {};
// The first two factors start at 1 and the third at 0. The row's type RTPOINT has two coordinates,
// so the 0 is no scale of its own. Should the row be changed to RT3DPOINT, the third start value
// would have to be looked at too, since a factor of 0 flattens whatever is multiplied by it.
double g_seXREFSCALE[3] = {1.0, 1.0, 0.0};
// Three doubles used as a point, with the same row type and the same start values as
// g_seXREFSCALE. Since points pass checkRange untested, values other than 0 and 1 are not kept out
// by the table.
double g_seXREFSPECIFY[3] = {1.0, 1.0, 0.0};
short g_seZOOMWHEEL = 0;
// The row reaches its functions through PV_SYSVAR_PAIR, because they are spelt ktGetRibbonTabHide
// and ktSetRibbonTabHide and do not follow the variable's name. A search for the full variable
// name will not find them.
short g_sePVRIBBONTABHIDE = 0;
// Belongs to PROGBARTYPE and not to PROGBAR. The latter has its own row, which points at a
// registry value.
short g_sePROGBARTYPE = 1;
// Read-only for the user, with no accessors; the code that shows or hides what it reports has to
// keep this short up to date itself. It starts at 1.
short g_seCLISTATE = 1;

// Alphabetical by name, later additions at the end; a row keeps its index for the whole run.
// Rows with neither accessors nor storage that are saved in the drawing are header variables.
PvSysvarLink sysvarStorage[] = {
        {L"ACISOUTVER", RTSHORT, kSysvarWritable, &g_seACISOUTVER, "16_120",
         PV_SYSVAR_ACCESSORS(ACISOUTVER), kSysvarNotSaved},
        {L"AFLAGS", RTSHORT, kSysvarWritable, &g_seAFLAGS, "0_63", nullptr, nullptr,
         kSysvarNotSaved},
        {L"ANGBASE", RTANG, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(ANGBASE),
         kSysvarSavedInDrawing},
        {L"ANGDIR", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"APBOX", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(APBOX), "0_1", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"APERTURE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(APERTURE), "1_50", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"AREA", RTREAL, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(AREA), kSysvarNotSaved},
        {L"ATTDIA", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(ATTDIA),
         kSysvarSavedInProfile},
        {L"ATTMODE", RTSHORT, kSysvarWritable, nullptr, "0_2", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"ATTREQ", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(ATTREQ),
         kSysvarSavedInProfile},
        {L"AUDITCTL", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(AUDITCTL), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"AUNITS", RTSHORT, kSysvarWritable, nullptr, "0_4", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"AUPREC", RTSHORT, kSysvarWritable, nullptr, "0_8", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"AUTOSNAP", RTSHORT, kSysvarWritable, &g_tavoUserPreference.AUTOSNAP, "0_63",
         PV_SYSVAR_ACCESSORS(AUTOSNAP), kSysvarSavedInProfile},
        {L"BACKGROUNDPLOT", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(BACKGROUNDPLOT), "0_3",
         PV_SYSVAR_ACCESSORS(BACKGROUNDPLOT), kSysvarNotSaved},
        {L"BACKZ", RTREAL, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(BACKZ),
         kSysvarSavedInDrawing},
        {L"BINDTYPE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(BINDTYPE), "0_1",
         PV_SYSVAR_ACCESSORS(BINDTYPE), kSysvarNotSaved},
        {L"BLIPMODE", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(BLIPMODE),
         kSysvarSavedInProfile},
        {L"CDATE", RTREAL, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(CDATE), kSysvarNotSaved},
        {L"CECOLOR", RTSTR, kSysvarWritable | kSysvarNoNoneHint, nullptr, "",
         PV_SYSVAR_ACCESSORS(CECOLOR), kSysvarSavedInDrawing},
        {L"CELTSCALE", RTREAL, kSysvarWritable, nullptr, "1.0E-100_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"CELTYPE", RTSTR, kSysvarWritable | kSysvarNoNoneHint, nullptr, "",
         PV_SYSVAR_ACCESSORS(CELTYPE), kSysvarSavedInDrawing},
        {L"CELWEIGHT", RTSHORT, kSysvarWritable, nullptr, "-3_211", PV_SYSVAR_ACCESSORS(CELWEIGHT),
         kSysvarSavedInDrawing},
        {L"CHAMFERA", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"CHAMFERB", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"CHAMFERC", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"CHAMFERD", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"CHAMMODE", RTSHORT, kSysvarWritable, &g_seCHAMMODE, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"CIRCLERAD", RTREAL, kSysvarWritable, nullptr, "0_", PV_SYSVAR_ACCESSORS(CIRCLERAD),
         kSysvarNotSaved},
        {L"CLAYER", RTSTR, kSysvarWritable | kSysvarNoNoneHint, nullptr, "",
         PV_SYSVAR_ACCESSORS(CLAYER), kSysvarSavedInDrawing},
        {L"CMDACTIVE", RTSHORT, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(CMDACTIVE),
         kSysvarNotSaved},
        {L"CMDDIA", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(CMDDIA), "0_1", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"CMDECHO", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(CMDECHO),
         kSysvarNotSaved},
        {L"CMDNAMES", RTSTR, kSysvarReadOnly, nullptr, "", ktGetCMDNAMES, nullptr, kSysvarNotSaved},
        {L"CMLEADERSTYLE", RTSTR, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(CMLEADERSTYLE),
         kSysvarSavedInDrawing},
        {L"CMLJUST", RTSHORT, kSysvarWritable, nullptr, "0_2", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"CMLSCALE", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"CMLSTYLE", RTSTR, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(CMLSTYLE),
         kSysvarSavedInDrawing},
        {L"COORDS", RTSHORT, kSysvarWritable, nullptr, "0_2", PV_SYSVAR_ACCESSORS(COORDS),
         kSysvarSavedInProfile},
        {L"COPYMODE", RTSHORT, kSysvarWritable, &g_seCOPYMODE, "0_1", PV_SYSVAR_ACCESSORS(COPYMODE),
         kSysvarNotSaved},
        {L"CPLOTSTYLE", RTSTR, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(CPLOTSTYLE),
         kSysvarSavedInProfile},
        {L"CPROFILE", RTSTR, kSysvarReadOnly, PV_SYSVAR_REGISTRY(CPROFILE), "",
         PV_SYSVAR_GETTER(CPROFILE), kSysvarNotSaved},
        {L"CROSSINGAREACOLOR", RTSHORT, kSysvarWritable, &g_seCROSSINGAREACOLOR, "1_255",
         PV_SYSVAR_ACCESSORS(CROSSINGAREACOLOR), kSysvarNotSaved},
        {L"CTAB", RTSTR, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(CTAB), kSysvarNotSaved},
        {L"CTABLESTYLE", RTSTR, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(CTABLESTYLE),
         kSysvarSavedInDrawing},
        {L"CURSORSIZE", RTSHORT, kSysvarWritable, nullptr, "1_100", PV_SYSVAR_ACCESSORS(CURSORSIZE),
         kSysvarNotSaved},
        {L"CVPORT", RTSHORT, kSysvarWritable | kSysvarNoUndo, nullptr, "1_",
         PV_SYSVAR_ACCESSORS(CVPORT), kSysvarSavedInDrawing},
        {L"DATE", RTREAL, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(DATE), kSysvarNotSaved},
        {L"DBMOD", RTSHORT, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(DBMOD), kSysvarNotSaved},
        {L"DCTCUST", RTSTR, kSysvarWritable, PV_SYSVAR_REGISTRY(DCTCUST), "",
         PV_SYSVAR_ACCESSORS(DCTCUST), kSysvarSavedInProfile},
        {L"DCTMAIN", RTSTR, kSysvarWritable, PV_SYSVAR_REGISTRY(DCTMAIN), "", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"DEFLPLSTYLE", RTSTR, kSysvarWritable, g_seDEFLPLSTYLE, "",
         PV_SYSVAR_ACCESSORS(DEFLPLSTYLE), kSysvarSavedInProfile},
        {L"DEFPLSTYLE", RTSTR, kSysvarWritable, g_seDEFPLSTYLE, "", PV_SYSVAR_ACCESSORS(DEFPLSTYLE),
         kSysvarSavedInProfile},
        {L"DELOBJ", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(DELOBJ),
         kSysvarSavedInProfile},
        {L"DEMANDLOAD", RTSHORT, kSysvarWritable, &g_seDEMANDLOAD, "0_3", nullptr, nullptr,
         kSysvarNotSaved},
        {L"DIASTAT", RTSHORT, kSysvarReadOnly, &g_seDIASTAT, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"DIMADEC", RTSHORT, kSysvarWritable, nullptr, "-1_8", PV_SYSVAR_ACCESSORS(DIMADEC),
         kSysvarSavedInDrawing},
        {L"DIMALT", RTSHORT, kSysvarWritable | kSysvarOnOff, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMALTD", RTSHORT, kSysvarWritable, nullptr, "0_8", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMALTF", RTREAL, kSysvarWritable, nullptr, "1.0E-100_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMALTRND", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMALTTD", RTSHORT, kSysvarWritable, nullptr, "0_8", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMALTTZ", RTSHORT, kSysvarWritable, nullptr, "0_15", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMALTU", RTSHORT, kSysvarWritable, nullptr, "1_8", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMALTZ", RTSHORT, kSysvarWritable, nullptr, "0_15", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMAPOST", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMARCSYM", RTSHORT, kSysvarWritable, nullptr, "0_2", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMASO", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMASSOC", RTSHORT, kSysvarWritable, nullptr, "0_2", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMASZ", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMATFIT", RTSHORT, kSysvarWritable, nullptr, "0_3", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMAUNIT", RTSHORT, kSysvarWritable, nullptr, "0_4", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMAZIN", RTSHORT, kSysvarWritable, nullptr, "0_3", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMBLK", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMBLK1", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMBLK2", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMCEN", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMCLRD", RTSHORT, kSysvarWritable, nullptr, "0_256", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMCLRE", RTSHORT, kSysvarWritable, nullptr, "0_256", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMCLRT", RTSHORT, kSysvarWritable, nullptr, "0_256", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMDEC", RTSHORT, kSysvarWritable, nullptr, "0_8", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMDLE", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMDLI", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMDSEP", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMEXE", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMEXO", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMFIT", RTSHORT, kSysvarWritable, nullptr, "0_5", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMFRAC", RTSHORT, kSysvarWritable, nullptr, "0_2", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMGAP", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMJOGANG", RTANG, kSysvarWritable, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMJUST", RTSHORT, kSysvarWritable, nullptr, "0_4", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMLDRBLK", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMLFAC", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMLIM", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMLUNIT", RTSHORT, kSysvarWritable, nullptr, "1_6", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMLWD", RTSHORT, kSysvarWritable, nullptr, "-3_211", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMLWE", RTSHORT, kSysvarWritable, nullptr, "-3_211", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMPOST", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMRND", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMSAH", RTSHORT, kSysvarWritable | kSysvarOnOff, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMSCALE", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMSD1", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMSD2", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMSE1", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMSE2", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMSHO", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMSOXD", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMSTYLE", RTSTR, kSysvarReadOnly, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMTAD", RTSHORT, kSysvarWritable, nullptr, "0_3", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTDEC", RTSHORT, kSysvarWritable, nullptr, "0_8", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTFAC", RTREAL, kSysvarWritable, nullptr, "1.0E-100_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTIH", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTIX", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTM", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMTMOVE", RTSHORT, kSysvarWritable, nullptr, "0_2", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTOFL", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTOH", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTOL", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTOLJ", RTSHORT, kSysvarWritable, nullptr, "0_2", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTP", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMTSZ", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTVP", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMTXSTY", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMTXT", RTREAL, kSysvarWritable, nullptr, "1.0E-100_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTZIN", RTSHORT, kSysvarWritable, nullptr, "0_15", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMUNIT", RTSHORT, kSysvarWritable, nullptr, "1_8", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMUPT", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMZIN", RTSHORT, kSysvarWritable, nullptr, "0_15", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DISPSILH", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DISTANCE", RTREAL, kSysvarReadOnly, nullptr, "0_", PV_SYSVAR_GETTER(DISTANCE),
         kSysvarNotSaved},
        {L"DONUTID", RTREAL, kSysvarWritable, &g_seDONUTID, "0_", PV_SYSVAR_ACCESSORS(DONUTID),
         kSysvarNotSaved},
        {L"DONUTOD", RTREAL, kSysvarWritable, &g_seDONUTOD, "0_", PV_SYSVAR_ACCESSORS(DONUTOD),
         kSysvarNotSaved},
        {L"DRAGMODE", RTSHORT, kSysvarWritable, nullptr, "0_2", PV_SYSVAR_ACCESSORS(DRAGMODE),
         kSysvarSavedInProfile},
        {L"DRAGP1", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(DRAGP1), "0_32767", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"DRAGP2", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(DRAGP2), "0_32767", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"DRAWORDERCTL", RTSHORT, kSysvarWritable, nullptr, "0_3", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DRSTATE", RTSHORT, kSysvarReadOnly, &g_seDRSTATE, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"DTEXTED", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(DTEXTED), "0_2", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"DWGCHECK", RTSHORT, kSysvarWritable, &g_seDWGCHECK, "0_3", nullptr, nullptr,
         kSysvarNotSaved},
        {L"DWGCODEPAGE", RTSTR, kSysvarReadOnly, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DWGNAME", RTSTR, kSysvarReadOnly, nullptr, "", PV_SYSVAR_ACCESSORS(DWGNAME),
         kSysvarNotSaved},
        {L"DWGPREFIX", RTSTR, kSysvarReadOnly, nullptr, "", PV_SYSVAR_ACCESSORS(DWGPREFIX),
         kSysvarNotSaved},
        {L"DWGTITLED", RTSHORT, kSysvarReadOnly, nullptr, "0_1", PV_SYSVAR_ACCESSORS(DWGTITLED),
         kSysvarNotSaved},
        {L"EDGEMODE", RTSHORT, kSysvarWritable, &g_seEDGEMODE, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"ELEVATION", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"ERRNO", RTSHORT, kSysvarWritable, &g_seERRNO, "", PV_SYSVAR_ACCESSORS(ERRNO),
         kSysvarNotSaved},
        {L"EXPERT", RTSHORT, kSysvarWritable, nullptr, "0_5", PV_SYSVAR_ACCESSORS(EXPERT),
         kSysvarNotSaved},
        {L"EXPLMODE", RTSHORT, kSysvarWritable, &g_seEXPLMODE, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"EXTMAX", RT3DPOINT, kSysvarReadOnly, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"EXTMIN", RT3DPOINT, kSysvarReadOnly, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"EXTNAMES", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"FACETRATIO", RTSHORT, kSysvarWritable, &g_seFACETRATIO, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"FACETRES", RTREAL, kSysvarWritable, nullptr, "0.01_10", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"FIELDDISPLAY", RTSHORT, kSysvarWritable, &g_seFIELDDISPLAY, "0_1",
         PV_SYSVAR_ACCESSORS(FIELDDISPLAY), kSysvarNotSaved},
        {L"FIELDEVAL", RTSHORT, kSysvarWritable, nullptr, "0_31", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"FILEDIA", RTSHORT, kSysvarWritable, &g_tavoUserPreference.FILEDIA, "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"FILLETRAD", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"FILLMODE", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"FONTALT", RTSTR, kSysvarWritable, PV_SYSVAR_REGISTRY(FONTALT), "",
         PV_SYSVAR_ACCESSORS(FONTALT), kSysvarSavedInProfile},
        {L"FONTMAP", RTSTR, kSysvarWritable, PV_SYSVAR_REGISTRY(FONTMAP), "",
         PV_SYSVAR_ACCESSORS(FONTMAP), kSysvarSavedInProfile},
        {L"FRONTZ", RTREAL, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(FRONTZ),
         kSysvarSavedInDrawing},
        {L"FULLOPEN", RTSHORT, kSysvarReadOnly, nullptr, "", PV_SYSVAR_ACCESSORS(FULLOPEN),
         kSysvarNotSaved},
        {L"GRIDDISPLAY", RTSHORT, kSysvarWritable, nullptr, "0_15",
         PV_SYSVAR_ACCESSORS(GRIDDISPLAY), kSysvarSavedInDrawing},
        {L"GRIDMODE", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"GRIDUNIT", RTPOINT, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(GRIDUNIT),
         kSysvarSavedInDrawing},
        {L"GRIPADSORB", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(GRIPADSORB), "0_10", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"GRIPBLOCK", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(GRIPBLOCK), "0_1",
         PV_SYSVAR_ACCESSORS(GRIPBLOCK), kSysvarSavedInProfile},
        {L"GRIPCOLOR", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(GRIPCOLOR), "1_255",
         PV_SYSVAR_ACCESSORS(GRIPCOLOR), kSysvarSavedInProfile},
        {L"GRIPHOT", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(GRIPHOT), "1_255",
         PV_SYSVAR_ACCESSORS(GRIPHOT), kSysvarSavedInProfile},
        {L"GRIPHOVER", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(GRIPHOVER), "1_255", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"GRIPOBJLIMIT", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(GRIPOBJLIMIT), "0_32767",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"GRIPS", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(GRIPS), "0_1",
         PV_SYSVAR_ACCESSORS(GRIPS), kSysvarSavedInProfile},
        {L"GRIPSIZE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(GRIPSIZE), "1_255",
         PV_SYSVAR_ACCESSORS(GRIPSIZE), kSysvarSavedInProfile},
        {L"GRIPTIPS", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(GRIPTIPS), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"HALOGAP", RTSHORT, kSysvarWritable, nullptr, "0_100", PV_SYSVAR_ACCESSORS(HALOGAP),
         kSysvarSavedInDrawing},
        {L"HANDLES", RTSHORT, kSysvarReadOnly, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"HIDEPRECISION", RTSHORT, kSysvarWritable, &g_seHIDEPRECISION, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"HIDETEXT", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"HIGHLIGHT", RTSHORT, kSysvarWritable, &g_seHIGHLIGHT, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"HPANG", RTANG, kSysvarWritable, &g_seHPANG, "", PV_SYSVAR_ACCESSORS(HPANG),
         kSysvarNotSaved},
        {L"HPASSOC", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(HPASSOC),
         kSysvarNotSaved},
        {L"HPBOUND", RTSHORT, kSysvarWritable, &g_seHPBOUND, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"HPDOUBLE", RTSHORT, kSysvarWritable, &g_seHPDOUBLE, "0_1", PV_SYSVAR_ACCESSORS(HPDOUBLE),
         kSysvarNotSaved},
        {L"HPDRAWORDER", RTSHORT, kSysvarWritable, &g_seHPDRAWORDER, "0_4",
         PV_SYSVAR_ACCESSORS(HPDRAWORDER), kSysvarNotSaved},
        {L"HPGAPTOL", RTREAL, kSysvarWritable, PV_SYSVAR_REGISTRY(HPGAPTOL), "0_5000",
         PV_SYSVAR_ACCESSORS(HPGAPTOL), kSysvarSavedInProfile},
        {L"HPINHERIT", RTSHORT, kSysvarWritable, &g_seHPINHERIT, "0_1",
         PV_SYSVAR_ACCESSORS(HPINHERIT), kSysvarSavedInDrawing},
        {L"HPNAME", RTSTR, kSysvarWritable, g_seHPNAME, "", PV_SYSVAR_ACCESSORS(HPNAME),
         kSysvarNotSaved},
        {L"HPORIGIN", RTPOINT, kSysvarWritable, g_seHPORIGIN, "", PV_SYSVAR_ACCESSORS(HPORIGIN),
         kSysvarSavedInDrawing},
        {L"HPORIGINMODE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(HPORIGINMODE), "0_5",
         PV_SYSVAR_ACCESSORS(HPORIGINMODE), kSysvarSavedInProfile},
        {L"HPSCALE", RTREAL, kSysvarWritable, &g_seHPSCALE, "1.0E-100_",
         PV_SYSVAR_ACCESSORS(HPSCALE), kSysvarNotSaved},
        {L"HPSEPARATE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(HPSEPARATE), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"HPSPACE", RTREAL, kSysvarWritable, &g_seHPSPACE, "1.0E-100_",
         PV_SYSVAR_ACCESSORS(HPSPACE), kSysvarNotSaved},
        {L"HPSTYLE", RTSHORT, kSysvarWritable, &g_seHPSTYLE, "0_2", PV_SYSVAR_ACCESSORS(HPSTYLE),
         kSysvarNotSaved},
        {L"HYPERLINKBASE", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"IGNOREOSNAPTANPER", RTSHORT, kSysvarWritable, nullptr, "-1_0",
         PV_SYSVAR_ACCESSORS(IGNOREOSNAPTANPER), kSysvarNotSaved},
        {L"IMAGEHLT", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(IMAGEHLT), "0_1",
         PV_SYSVAR_ACCESSORS(IMAGEHLT), kSysvarSavedInProfile},
        {L"INDEXCTL", RTSHORT, kSysvarWritable, nullptr, "0_3", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"INETLOCATION", RTSTR, kSysvarWritable, PV_SYSVAR_REGISTRY(INETLOCATION), "",
         PV_SYSVAR_ACCESSORS(INETLOCATION), kSysvarSavedInProfile},
        {L"INPUTHISTORYMODE", RTSHORT, kSysvarWritable, nullptr, "0_15",
         PV_SYSVAR_ACCESSORS(INPUTHISTORYMODE), kSysvarSavedInProfile},
        {L"INSBASE", RT3DPOINT, kSysvarWritable, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"INSNAME", RTSTR, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(INSNAME),
         kSysvarNotSaved},
        {L"INSUNITS", RTSHORT, kSysvarWritable, nullptr, "0_20", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"INSUNITSDEFSOURCE", RTSHORT, kSysvarWritable, &g_seINSUNITSDEFSOURCE, "0_20",
         PV_SYSVAR_ACCESSORS(INSUNITSDEFSOURCE), kSysvarNotSaved},
        {L"INSUNITSDEFTARGET", RTSHORT, kSysvarWritable, &g_seINSUNITSDEFTARGET, "0_20",
         PV_SYSVAR_ACCESSORS(INSUNITSDEFSOURCE), kSysvarNotSaved},
        {L"INTERSECTIONCOLOR", RTSHORT, kSysvarWritable, nullptr, "0_257", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"INTERSECTIONDISPLAY", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"ISAVEBAK", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(ISAVEBAK), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"ISAVEPERCENT", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(ISAVEPERCENT), "0_100",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"ISLASTCMDPT", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(ISLASTCMDPT),
         kSysvarNotSaved},
        {L"ISOLINES", RTSHORT, kSysvarWritable, nullptr, "0_2047", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"LASTANGLE", RTREAL, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(LASTANGLE),
         kSysvarNotSaved},
        {L"LASTCMDPT", RT3DPOINT, kSysvarWritable, nullptr, "", ktGetLASTCMDPT, ktSetLASTCMDPT,
         kSysvarNotSaved},
        {L"LASTPOINT", RT3DPOINT, kSysvarWritable, nullptr, "", ktGetLASTPOINT, ktSetLASTPOINT,
         kSysvarNotSaved},
        {L"LASTPROMPT", RTSTR, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(LASTPROMPT),
         kSysvarNotSaved},
        {L"LAYLOCKFADECTL", RTSHORT, kSysvarWritable, nullptr, "-90_90",
         PV_SYSVAR_ACCESSORS(LAYLOCKFADECTL), kSysvarNotSaved},
        {L"LAYOUTREGENCTL", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(LAYOUTREGENCTL), "0_2",
         PV_SYSVAR_ACCESSORS(LAYOUTREGENCTL), kSysvarSavedInProfile},
        {L"LENSLENGTH", RTREAL, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(LENSLENGTH),
         kSysvarSavedInDrawing},
        {L"LIMCHECK", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"LIMMAX", RTPOINT, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"LIMMIN", RTPOINT, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"LOCALE", RTSTR, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(LOCALE), kSysvarNotSaved},
        {L"LOGFILEMODE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(LOGFILEMODE), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"LOGFILENAME", RTSTR, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(LOGFILENAME),
         kSysvarNotSaved},
        {L"LOGFILEPATH", RTSTR, kSysvarWritable, PV_SYSVAR_REGISTRY(LOGFILEPATH), "",
         PV_SYSVAR_ACCESSORS(LOGFILEPATH), kSysvarSavedInProfile},
        {L"LOGINNAME", RTSTR, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(LOGINNAME),
         kSysvarNotSaved},
        {L"LTSCALE", RTREAL, kSysvarWritable, nullptr, "1.0E-100_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"LUNITS", RTSHORT, kSysvarWritable, nullptr, "1_5", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"LUPREC", RTSHORT, kSysvarWritable, nullptr, "0_8", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"LWDEFAULT", RTSHORT, kSysvarWritable, nullptr, "0_211", PV_SYSVAR_ACCESSORS(LWDEFAULT),
         kSysvarNotSaved},
        {L"LWDISPLAY", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(LWDISPLAY),
         kSysvarSavedInDrawing},
        {L"LWUNITS", RTSHORT, kSysvarWritable, &g_seLWUNITS, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"MAXACTVP", RTSHORT, kSysvarWritable, nullptr, "2_64", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"MAXSORT", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(MAXSORT), "0_32767", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"MBUTTONPAN", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(MBUTTONPAN), "0_1",
         PV_SYSVAR_ACCESSORS(MBUTTONPAN), kSysvarSavedInProfile},
        {L"MEASUREINIT", RTSHORT, kSysvarWritable, &g_seMEASUREINIT, "0_1",
         PV_SYSVAR_ACCESSORS(MEASUREINIT), kSysvarNotSaved},
        {L"MEASUREMENT", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"MENUCTL", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(MENUCTL), "0_1", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"MENUECHO", RTSHORT, kSysvarWritable, &g_seMENUECHO, "0_15",
         PV_SYSVAR_ACCESSORS(MENUECHO), kSysvarNotSaved},
        {L"MENUNAME", RTSTR, kSysvarReadOnly, PV_SYSVAR_REGISTRY(MENUNAME), "", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"MIRRTEXT", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"MODEMACRO", RTSTR, kSysvarWritable, g_seMODEMACRO, "", PV_SYSVAR_ACCESSORS(MODEMACRO),
         kSysvarNotSaved},
        {L"MTEXTED", RTSTR, kSysvarWritable, PV_SYSVAR_REGISTRY(MTEXTED), "",
         PV_SYSVAR_ACCESSORS(MTEXTED), kSysvarSavedInProfile},
        {L"MTEXTFIXED", RTSHORT, kSysvarWritable, &g_seMTEXTFIXED, "0_2", nullptr, nullptr,
         kSysvarNotSaved},
        {L"MTJIGSTRING", RTSTR, kSysvarWritable, PV_SYSVAR_REGISTRY(MTJIGSTRING), "",
         PV_SYSVAR_ACCESSORS(MTJIGSTRING), kSysvarSavedInProfile},
        {L"MYDOCUMENTSPREFIX", RTSTR, kSysvarReadOnly, nullptr, "",
         PV_SYSVAR_GETTER(MYDOCUMENTSPREFIX), kSysvarNotSaved},
        {L"NOMUTT", RTSHORT, kSysvarWritable, &g_seNOMUTT, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"OBSCUREDCOLOR", RTSHORT, kSysvarWritable, nullptr, "0_256", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"OBSCUREDLTYPE", RTSHORT, kSysvarWritable, nullptr, "0_11", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"OFFSETDIST", RTREAL, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(OFFSETDIST),
         kSysvarNotSaved},
        {L"OFFSETGAPTYPE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(OFFSETGAPTYPE), "0_2",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"OLEFRAME", RTSHORT, kSysvarWritable, nullptr, "0_2", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"OLEHIDE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(OLEHIDE), "0_3",
         PV_SYSVAR_ACCESSORS(OLEHIDE), kSysvarSavedInProfile},
        {L"OLESTARTUP", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"OPMSTATE", RTSHORT, kSysvarReadOnly, &g_seOPMSTATE, "0_1", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"ORTHOMODE", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"OSMODE", RTSHORT, kSysvarWritable, nullptr, "0_32767", PV_SYSVAR_ACCESSORS(OSMODE),
         kSysvarSavedInProfile},
        {L"OSNAPCOORD", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(OSNAPCOORD), "0_2", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"OSNAPHATCH", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(OSNAPHATCH), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"OSNAPNODELEGACY", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(OSNAPNODELEGACY), "0_1",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"OSNAPZ", RTSHORT, kSysvarWritable, &g_seOSNAPZ, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"PALETTEOPAQUE", RTSHORT, kSysvarWritable, nullptr, "0_3",
         PV_SYSVAR_ACCESSORS(PALETTEOPAQUE), kSysvarNotSaved},
        {L"PDMODE", RTSHORT, kSysvarWritable, nullptr, "0_100", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"PDSIZE", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"PEDITACCEPT", RTSHORT, kSysvarWritable, &g_sePEDITACCEPT, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"PELLIPSE", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"PERIMETER", RTREAL, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(PERIMETER),
         kSysvarNotSaved},
        {L"PFACEVMAX", RTSHORT, kSysvarReadOnly, &g_sePFACEVMAX, "3_", nullptr, nullptr,
         kSysvarNotSaved},
        {L"PICKADD", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PICKADD), "0_2", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"PICKAUTO", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PICKAUTO), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"PICKBOX", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PICKBOX), "0_50", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"PICKDRAG", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PICKDRAG), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"PICKFIRST", RTSHORT, kSysvarWritable, &g_tavoUserPreference.PICKFIRST, "0_1",
         PV_SYSVAR_ACCESSORS(PICKFIRST), kSysvarSavedInProfile},
        {L"PICKSTYLE", RTSHORT, kSysvarWritable, nullptr, "0_3", PV_SYSVAR_ACCESSORS(PICKSTYLE),
         kSysvarSavedInProfile},
        {L"PLATFORM", RTSTR, kSysvarReadOnly, g_sePLATFORM, "", nullptr, nullptr, kSysvarNotSaved},
        {L"PLINEGEN", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"PLINETYPE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PLINETYPE), "0_2", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"PLINEWID", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"PLOTOFFSET", RTSHORT, kSysvarWritable, &g_sePLOTOFFSET, "0_1",
         PV_SYSVAR_ACCESSORS(PLOTOFFSET), kSysvarSavedInProfile},
        {L"PLOTROTMODE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PLOTROTMODE), "0_2",
         PV_SYSVAR_ACCESSORS(PLOTROTMODE), kSysvarSavedInProfile},
        {L"PLQUIET", RTSHORT, kSysvarWritable, &g_sePLQUIET, "0_1", PV_SYSVAR_ACCESSORS(PLQUIET),
         kSysvarSavedInProfile},
        {L"POLARADDANG", RTSTR, kSysvarWritable, g_tavoUserPreference.POLARADDANG, "",
         PV_SYSVAR_ACCESSORS(POLARADDANG), kSysvarSavedInProfile},
        {L"POLARANG", RTANG, kSysvarWritable, &g_tavoUserPreference.POLARANG, "",
         PV_SYSVAR_ACCESSORS(POLARANG), kSysvarSavedInProfile},
        {L"POLARDIST", RTREAL, kSysvarWritable, PV_SYSVAR_REGISTRY(POLARDIST), "",
         PV_SYSVAR_ACCESSORS(POLARDIST), kSysvarSavedInProfile},
        {L"POLARMODE", RTSHORT, kSysvarWritable, &g_tavoUserPreference.POLARMODE, "0_15", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"POLYSIDES", RTSHORT, kSysvarWritable, nullptr, "3_1024", PV_SYSVAR_ACCESSORS(POLYSIDES),
         kSysvarNotSaved},
        {L"POPUPS", RTSHORT, kSysvarReadOnly, &g_sePOPUPS, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"PRINTLOGINFO", RTSHORT, kSysvarWritable, &g_sePRINTLOGINFO, "0_1", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"PRODUCT", RTSTR, kSysvarReadOnly, g_sePRODUCT, "", nullptr, nullptr, kSysvarNotSaved},
        {L"PROGRAM", RTSTR, kSysvarReadOnly, g_sePROGRAM, "", nullptr, nullptr, kSysvarNotSaved},
        {L"PROJECTNAME", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"PROJMODE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PROJMODE), "0_2", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"PROPOBJLIMIT", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PROPOBJLIMIT), "0_32767",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"PROXYGRAPHICS", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"PROXYNOTICE", RTSHORT, kSysvarWritable, &g_sePROXYNOTICE, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"PROXYSHOW", RTSHORT, kSysvarWritable, &g_sePROXYSHOW, "0_2", nullptr, nullptr,
         kSysvarNotSaved},
        {L"PROXYWEBSEARCH", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PROXYWEBSEARCH), "0_1",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"PSLTSCALE", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"PSTYLEMODE", RTSHORT, kSysvarReadOnly, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"PSVPSCALE", RTREAL, kSysvarWritable, &g_sePSVPSCALE, "1.0E-100_", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"PUBLISHALLSHEETS", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PUBLISHALLSHEETS), "0_1",
         PV_SYSVAR_ACCESSORS(PUBLISHALLSHEETS), kSysvarNotSaved},
        {L"PUCSBASE", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"QTEXTMODE", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"RASTERDPI", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(RASTERDPI), "100_32767",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"RASTERPREVIEW", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(RASTERPREVIEW), "0_1",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"RECOVERYMODE", RTSHORT, kSysvarWritable, &g_seRECOVERYMODE, "0_2",
         PV_SYSVAR_ACCESSORS(RECOVERYMODE), kSysvarSavedInProfile},
        {L"REFEDITNAME", RTSTR, kSysvarReadOnly, g_seREFEDITNAME, "", PV_SYSVAR_GETTER(REFEDITNAME),
         kSysvarNotSaved},
        {L"REGENMODE", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"REMEMBERFOLDERS", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(REMEMBERFOLDERS), "0_1",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"RTDISPLAY", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(RTDISPLAY), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"SAVEFILE", RTSTR, kSysvarReadOnly, g_seSAVEFILE, "", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"SAVEFILEPATH", RTSTR, kSysvarWritable, PV_SYSVAR_REGISTRY(SAVEFILEPATH), "",
         PV_SYSVAR_ACCESSORS(SAVEFILEPATH), kSysvarSavedInProfile},
        {L"SAVENAME", RTSTR, kSysvarReadOnly, g_seSAVENAME, "", nullptr, nullptr, kSysvarNotSaved},
        {L"SAVETIME", RTSHORT, kSysvarWritable, &g_tavoUserPreference.SAVETIME, "0_600", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"SCREENBOXES", RTSHORT, kSysvarReadOnly, &g_seSCREENBOXES, "0_", nullptr, nullptr,
         kSysvarNotSaved},
        {L"SCREENMODE", RTSHORT, kSysvarReadOnly, nullptr, "0_2", PV_SYSVAR_GETTER(SCREENMODE),
         kSysvarNotSaved},
        {L"SCREENSIZE", RTPOINT, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(SCREENSIZE),
         kSysvarNotSaved},
        {L"SELCLT", RTSTR, kSysvarWritable, g_seSELCLT, "", PV_SYSVAR_ACCESSORS(SELCLT),
         kSysvarSavedInProfile},
        {L"SELCROSSINGAREACOLOR", RTSHORT, kSysvarWritable, &g_seSELCROSSINGAREACOLOR, "0_255",
         PV_SYSVAR_ACCESSORS(SELCROSSINGAREACOLOR), kSysvarSavedInProfile},
        {L"SELCROSSINGFRAMECOLOR", RTSHORT, kSysvarWritable, &g_seSELCROSSINGFRAMECOLOR, "0_255",
         PV_SYSVAR_ACCESSORS(SELCROSSINGFRAMECOLOR), kSysvarSavedInProfile},
        {L"SELECTIONAREA", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(SELECTIONAREA), "0_1",
         PV_SYSVAR_ACCESSORS(SELECTIONAREA), kSysvarSavedInProfile},
        {L"SELECTIONAREAOPACITY", RTSHORT, kSysvarWritable,
         PV_SYSVAR_REGISTRY(SELECTIONAREAOPACITY), "0_100",
         PV_SYSVAR_ACCESSORS(SELECTIONAREAOPACITY), kSysvarSavedInProfile},
        {L"SELECTIONCYCLING", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(SELECTIONCYCLING), "0_1",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"SELECTIONPREVIEW", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(SELECTIONPREVIEW), "0_3",
         PV_SYSVAR_ACCESSORS(SELECTIONPREVIEW), kSysvarSavedInProfile},
        {L"SELLTSCALE", RTREAL, kSysvarWritable, &g_seSELLTSCALE, "1.0E-100_", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"SELWINDOWAREACOLOR", RTSHORT, kSysvarWritable, &g_seSELWINDOWAREACOLOR, "0_255",
         PV_SYSVAR_ACCESSORS(SELWINDOWAREACOLOR), kSysvarSavedInProfile},
        {L"SELWINDOWFRAMECOLOR", RTSHORT, kSysvarWritable, &g_seSELWINDOWFRAMECOLOR, "0_255",
         PV_SYSVAR_ACCESSORS(SELWINDOWFRAMECOLOR), kSysvarSavedInProfile},
        {L"SELWLT", RTSTR, kSysvarWritable, g_seSELWLT, "", PV_SYSVAR_ACCESSORS(SELWLT),
         kSysvarSavedInProfile},
        {L"SHADEDGE", RTSHORT, kSysvarWritable, nullptr, "0_3", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SHADEDIF", RTSHORT, kSysvarWritable, nullptr, "0_100", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SHORTCUTMENU", RTSHORT, kSysvarWritable, &g_seSHORTCUTMENU, "0_31",
         PV_SYSVAR_ACCESSORS(SHORTCUTMENU), kSysvarNotSaved},
        {L"SHOWLAYERUSAGE", RTSHORT, kSysvarWritable, nullptr, "0_1",
         PV_SYSVAR_ACCESSORS(SHOWLAYERUSAGE), kSysvarNotSaved},
        {L"SHPNAME", RTSTR, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(SHPNAME),
         kSysvarNotSaved},
        {L"SKETCHINC", RTREAL, kSysvarWritable, nullptr, "1.0E-100_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SNAPANG", RTANG, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"SNAPBASE", RTPOINT, kSysvarWritable, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SNAPISOPAIR", RTSHORT, kSysvarWritable, nullptr, "0_2", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SNAPMODE", RTSHORT, kSysvarWritable, nullptr, "0_2", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SNAPSTYL", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SNAPTYPE", RTSHORT, kSysvarWritable, &g_tavoUserPreference.SNAPTYPE, "0_1",
         PV_SYSVAR_ACCESSORS(SNAPTYPE), kSysvarSavedInProfile},
        {L"SNAPUNIT", RTPOINT, kSysvarWritable, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SOLIDCHECK", RTSHORT, kSysvarWritable, &g_seSOLIDCHECK, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"SORTENTS", RTSHORT, kSysvarWritable, nullptr, "0_127", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SPLFRAME", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SPLINESEGS", RTSHORT, kSysvarWritable, nullptr, "-32768_32767", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SPLINETYPE", RTSHORT, kSysvarWritable, nullptr, "1_20", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"STARTUP", RTSHORT, kSysvarWritable, &g_seSTARTUP, "0_1", PV_SYSVAR_ACCESSORS(STARTUP),
         kSysvarNotSaved},
        {L"SURFTAB1", RTSHORT, kSysvarWritable, nullptr, "2_32766", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SURFTAB2", RTSHORT, kSysvarWritable, nullptr, "2_32766", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SURFTYPE", RTSHORT, kSysvarWritable, nullptr, "|5|6|8|", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SURFU", RTSHORT, kSysvarWritable, nullptr, "2_200", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SURFV", RTSHORT, kSysvarWritable, nullptr, "2_200", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"SYSCODEPAGE", RTSTR, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(SYSCODEPAGE),
         kSysvarNotSaved},
        {L"TABLETOOLBAR", RTSHORT, kSysvarWritable, nullptr, "0_2",
         PV_SYSVAR_ACCESSORS(TABLETOOLBAR), kSysvarNotSaved},
        {L"TABMODE", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(TABMODE),
         kSysvarNotSaved},
        {L"TARGET", RT3DPOINT, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(TARGET),
         kSysvarSavedInDrawing},
        {L"TDCREATE", RTREAL, kSysvarReadOnly, nullptr, "2440000.0_2470000.0", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"TDINDWG", RTREAL, kSysvarReadOnly, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"TDUCREATE", RTREAL, kSysvarReadOnly, nullptr, "2440000.0_2470000.0", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"TDUPDATE", RTREAL, kSysvarReadOnly, nullptr, "2440000.0_2470000.0", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"TDUSRTIMER", RTREAL, kSysvarReadOnly, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"TDUUPDATE", RTREAL, kSysvarReadOnly, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"TEMPPREFIX", RTSTR, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(TEMPPREFIX),
         kSysvarNotSaved},
        {L"TEXTEVAL", RTSHORT, kSysvarWritable, &g_seTEXTEVAL, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"TEXTFILL", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(TEXTFILL), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"TEXTQLTY", RTSHORT, kSysvarWritable, nullptr, "0_100", PV_SYSVAR_ACCESSORS(TEXTQLTY),
         kSysvarNotSaved},
        {L"TEXTSIZE", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"TEXTSTYLE", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"THICKNESS", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"TILEMODE", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(TILEMODE),
         kSysvarSavedInDrawing},
        {L"TOOLTIPS", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(TOOLTIPS), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"TPSTATE", RTSHORT, kSysvarReadOnly, &g_seTPSTATE, "0_1", nullptr, nullptr,
         kSysvarNotSaved},
        {L"TRACEWID", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"TRACKPATH", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(TRACKPATH), "0_3", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"TRAYICONS", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(TRAYICONS),
         kSysvarNotSaved},
        {L"TRAYNOTIFY", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(TRAYNOTIFY),
         kSysvarNotSaved},
        {L"TRAYTIMEOUT", RTSHORT, kSysvarWritable, nullptr, "0_10",
         PV_SYSVAR_ACCESSORS(TRAYTIMEOUT), kSysvarNotSaved},
        {L"TRIMMODE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(TRIMMODE), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"TSPACEFAC", RTREAL, kSysvarWritable, nullptr, "0.25_4", PV_SYSVAR_ACCESSORS(TSPACEFAC),
         kSysvarNotSaved},
        {L"TSPACETYPE", RTSHORT, kSysvarWritable, nullptr, "1_2", PV_SYSVAR_ACCESSORS(TSPACETYPE),
         kSysvarNotSaved},
        {L"TSTACKALIGN", RTSHORT, kSysvarWritable, nullptr, "0_2", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"TSTACKSIZE", RTSHORT, kSysvarWritable, nullptr, "25_125", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"UCSAXISANG", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(UCSAXISANG), "5_180",
         PV_SYSVAR_ACCESSORS(UCSAXISANG), kSysvarSavedInProfile},
        {L"UCSBASE", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"UCSFOLLOW", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(UCSFOLLOW),
         kSysvarSavedInDrawing},
        {L"UCSICON", RTSHORT, kSysvarWritable, nullptr, "0_3", PV_SYSVAR_ACCESSORS(UCSICON),
         kSysvarSavedInDrawing},
        {L"UCSNAME", RTSTR, kSysvarReadOnly, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"UCSORG", RT3DPOINT, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(UCSORG),
         kSysvarSavedInDrawing},
        {L"UCSORTHO", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(UCSORTHO), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"UCSVIEW", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(UCSVIEW), "0_1", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"UCSVP", RTSHORT, kSysvarWritable, &g_seUCSVP, "0_1", PV_SYSVAR_ACCESSORS(UCSVP),
         kSysvarNotSaved},
        {L"UCSXDIR", RT3DPOINT, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(UCSXDIR),
         kSysvarSavedInDrawing},
        {L"UCSYDIR", RT3DPOINT, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(UCSYDIR),
         kSysvarSavedInDrawing},
        {L"UNDOCTL", RTSHORT, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(UNDOCTL),
         kSysvarNotSaved},
        {L"UNDOMARKS", RTSHORT, kSysvarReadOnly, nullptr, "0_", PV_SYSVAR_GETTER(UNDOMARKS),
         kSysvarNotSaved},
        {L"UNITMODE", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"UPDATETHUMBNAIL", RTSHORT, kSysvarWritable, nullptr, "0_31", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"USEDEGREESYM", RTSHORT, kSysvarWritable, &g_seUSEDEGREESYM, "0_1", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"USERI1", RTSHORT, kSysvarWritable, nullptr, "-32768_32767", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"USERI2", RTSHORT, kSysvarWritable, nullptr, "-32768_32767", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"USERI3", RTSHORT, kSysvarWritable, nullptr, "-32768_32767", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"USERI4", RTSHORT, kSysvarWritable, nullptr, "-32768_32767", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"USERI5", RTSHORT, kSysvarWritable, nullptr, "-32768_32767", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"USERR1", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"USERR2", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"USERR3", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"USERR4", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"USERR5", RTREAL, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"USERS1", RTSTR, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(USERS1),
         kSysvarNotSaved},
        {L"USERS2", RTSTR, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(USERS2),
         kSysvarNotSaved},
        {L"USERS3", RTSTR, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(USERS3),
         kSysvarNotSaved},
        {L"USERS4", RTSTR, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(USERS4),
         kSysvarNotSaved},
        {L"USERS5", RTSTR, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(USERS5),
         kSysvarNotSaved},
        {L"VERNUM", RTSTR, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(VERNUM), kSysvarNotSaved},
        {L"VIEWCTR", RT3DPOINT, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(VIEWCTR),
         kSysvarSavedInDrawing},
        {L"VIEWDIR", RT3DPOINT, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(VIEWDIR),
         kSysvarSavedInDrawing},
        {L"VIEWMODE", RTSHORT, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(VIEWMODE),
         kSysvarSavedInDrawing},
        {L"VIEWSIZE", RTREAL, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(VIEWSIZE),
         kSysvarSavedInDrawing},
        {L"VIEWTWIST", RTANG, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(VIEWTWIST),
         kSysvarSavedInDrawing},
        {L"VISRETAIN", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"VPMAXIMIZEDSTATE", RTSHORT, kSysvarReadOnly, nullptr, "0_1",
         PV_SYSVAR_GETTER(VPMAXIMIZEDSTATE), kSysvarNotSaved},
        {L"VSMAX", RT3DPOINT, kSysvarReadOnly, g_seVSMAX, "", PV_SYSVAR_GETTER(VSMAX),
         kSysvarNotSaved},
        {L"VSMIN", RT3DPOINT, kSysvarReadOnly, g_seVSMIN, "", PV_SYSVAR_GETTER(VSMIN),
         kSysvarNotSaved},
        {L"WINDOWAREACOLOR", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(WINDOWAREACOLOR), "0_255",
         PV_SYSVAR_ACCESSORS(WINDOWAREACOLOR), kSysvarSavedInProfile},
        {L"WMFBKGND", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(WMFBKGND),
         kSysvarNotSaved},
        {L"WMFFOREGND", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(WMFFOREGND),
         kSysvarNotSaved},
        {L"WORLDUCS", RTSHORT, kSysvarReadOnly, nullptr, "0_1", PV_SYSVAR_GETTER(WORLDUCS),
         kSysvarNotSaved},
        {L"WORLDVIEW", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"WSCURRENT", RTSTR, kSysvarWritable, nullptr, "", PV_SYSVAR_ACCESSORS(WSCURRENT),
         kSysvarSavedInProfile},
        {L"XCLIPFRAME", RTSHORT, kSysvarWritable, nullptr, "0_2", PV_SYSVAR_ACCESSORS(XCLIPFRAME),
         kSysvarSavedInDrawing},
        {L"XEDIT", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"XFADECTL", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(XFADECTL), "0_90",
         PV_SYSVAR_ACCESSORS(XFADECTL), kSysvarNotSaved},
        {L"XLOADCTL", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(XLOADCTL), "0_2", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"XLOADPATH", RTSTR, kSysvarWritable, PV_SYSVAR_REGISTRY(XLOADPATH), "",
         PV_SYSVAR_ACCESSORS(XLOADPATH), kSysvarSavedInProfile},
        {L"XREFANGLE", RTSHORT, kSysvarWritable, &g_tavoUserPreference.XREFNOTIFY, "0_2", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"XREFCTL", RTSHORT, kSysvarWritable, &g_tavoUserPreference.XREFCTL, "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"XREFINSPT", RTPOINT, kSysvarWritable, g_seXREFINSPT, "", PV_SYSVAR_ACCESSORS(XREFINSPT),
         kSysvarSavedInProfile},
        {L"XREFNOTIFY", RTSHORT, kSysvarWritable, &g_tavoUserPreference.XREFNOTIFY, "0_2", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"XREFSAVEPATH", RTSTR, kSysvarWritable, g_seXREFSAVEPATH, "",
         PV_SYSVAR_ACCESSORS(XREFSAVEPATH), kSysvarSavedInProfile},
        {L"XREFSCALE", RTPOINT, kSysvarWritable, g_seXREFSCALE, "", PV_SYSVAR_ACCESSORS(XREFSCALE),
         kSysvarSavedInProfile},
        {L"XREFSPECIFY", RTPOINT, kSysvarWritable, g_seXREFSPECIFY, "",
         PV_SYSVAR_ACCESSORS(XREFSPECIFY), kSysvarSavedInProfile},
        {L"XREFTYPE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(XREFTYPE), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"ZOOMFACTOR", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(ZOOMFACTOR), "3_100", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"ZOOMWHEEL", RTSHORT, kSysvarWritable, &g_seZOOMWHEEL, "0_1",
         PV_SYSVAR_ACCESSORS(ZOOMWHEEL), kSysvarSavedInProfile},
        {L"_PVBLOCKOPTIONS", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(_PVBLOCKOPTIONS), "",
         nullptr, nullptr, kSysvarNotSaved},
        {L"_PV_DISPAPERBACKGROUND", RTSHORT, kSysvarWritable,
         PV_SYSVAR_REGISTRY(_PV_DISPAPERBACKGROUND), "0_1",
         PV_SYSVAR_PAIR(ktGetDISPAPERBACKGROUND, ktSetDISPAPERBACKGROUND), kSysvarSavedInProfile},
        {L"_PV_DISPAPERSHADOW", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(_PV_DISPAPERSHADOW),
         "0_1", PV_SYSVAR_PAIR(ktGetDISPAPERSHADOW, ktSetDISPAPERSHADOW), kSysvarSavedInProfile},
        {L"_PV_DISPLOTABLEAREA", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(_PV_DISPLOTABLEAREA),
         "0_1", PV_SYSVAR_PAIR(ktGetDISPLOTABLEAREA, ktSetDISPLOTABLEAREA), kSysvarSavedInProfile},
        {L"DIMTFILL", RTSHORT, kSysvarWritable, nullptr, "0_2", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTFILLCLR", RTSHORT, kSysvarWritable, nullptr, "0_256", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMFXLON", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMTXTDIRECTION", RTSHORT, kSysvarWritable, nullptr, "0_1", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMFXL", RTREAL, kSysvarWritable, nullptr, "0_", nullptr, nullptr,
         kSysvarSavedInDrawing},
        {L"DIMLTYPE", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMLTEX1", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"DIMLTEX2", RTSTR, kSysvarWritable, nullptr, "", nullptr, nullptr, kSysvarSavedInDrawing},
        {L"SKPOLY", RTSHORT, kSysvarWritable, nullptr, "0_1", PV_SYSVAR_ACCESSORS(SKPOLY),
         kSysvarSavedInDrawing},
        {L"_PV_VHIDEMTEXWARNING", RTSHORT, kSysvarWritable,
         PV_SYSVAR_REGISTRY(_PV_VHIDEMTEXWARNING), "0_15",
         PV_SYSVAR_PAIR(ktGetVHIDEMTEXWARNING, ktSetVHIDEMTEXWARNING), kSysvarSavedInProfile},
        {L"PVRIBBONTABHIDE", RTSHORT, kSysvarWritable, &g_sePVRIBBONTABHIDE, "0_1",
         PV_SYSVAR_PAIR(ktGetRibbonTabHide, ktSetRibbonTabHide), kSysvarSavedInProfile},
        {L"FILETYPEASSOC", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(FILETYPEASSOC), "0_2",
         PV_SYSVAR_ACCESSORS(FILETYPEASSOC), kSysvarSavedInProfile},
        {L"SDI", RTSHORT, kSysvarWritable, nullptr, "0_3", PV_SYSVAR_ACCESSORS(SDI),
         kSysvarSavedInProfile},
        {L"PROGBARTYPE", RTSHORT, kSysvarWritable, &g_sePROGBARTYPE, "0_1",
         PV_SYSVAR_PAIR(ktGetProgBarType, ktSetProgBarType), kSysvarSavedInProfile},
        {L"_PV_TEXTOUT", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(_PV_TEXTOUT), "0_1",
         PV_SYSVAR_PAIR(ktGetPVTEXTOUT, ktSetPVTEXTOUT), kSysvarSavedInProfile},
        {L"_PV_DISPSETUPDIALOG", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(_PV_DISPSETUPDIALOG),
         "0_1", PV_SYSVAR_PAIR(ktGetPVDISPSETUPDIALOG, ktSetPVDISPSETUPDIALOG),
         kSysvarSavedInProfile},
        {L"UNDOSNAPSHOT", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(UNDOSNAPSHOT), "0_1",
         PV_SYSVAR_ACCESSORS(UNDOSNAPSHOT), kSysvarSavedInProfile},
        {L"DYNMODE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(DYNMODE), "0_3",
         PV_SYSVAR_ACCESSORS(DYNMODE), kSysvarSavedInProfile},
        {L"LIGHTTRIM", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(LIGHTTRIM), "0_1",
         PV_SYSVAR_ACCESSORS(LIGHTTRIM), kSysvarSavedInProfile},
        {L"TRIMALLMAXNESTEDBLOCKLEVEL", RTSHORT, kSysvarWritable,
         PV_SYSVAR_REGISTRY(TRIMALLMAXNESTEDBLOCKLEVEL), "0_100",
         PV_SYSVAR_ACCESSORS(TRIMALLMAXNESTEDBLOCKLEVEL), kSysvarSavedInProfile},
        {L"MORVAPREFIX", RTSTR, kSysvarReadOnly, nullptr, "",
         PV_SYSVAR_PAIR(ktGetMorvasearchpath, nullptr), kSysvarSavedInProfile},
        {L"PAPERUPDATE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PAPERUPDATE), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"PSTYLEPOLICY", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PSTYLEPOLICY), "0_1",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"DBLCLKEDIT", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(DBLCLKEDIT), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"ZOOMDISPHATCH", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(ZOOMDISPHATCH), "0_1",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"ACADLSPASDOC", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(ACADLSPASDOC), "0_1",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"HYPERLINKOPTIONS", RTSHORT, kSysvarWritable | kSysvarYesNo,
         PV_SYSVAR_REGISTRY(HYPERLINKOPTIONS), nullptr, nullptr, nullptr, kSysvarSavedInProfile},
        {L"PVCMDLINE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PVCMDLINE), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"WBLOCKSAVEASTYPEIDX", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(WBLOCKSAVEASTYPEIDX),
         "", nullptr, nullptr, kSysvarSavedInProfile},
        {L"WBLOCKEXSAVEASTYPEIDX", RTSHORT, kSysvarWritable,
         PV_SYSVAR_REGISTRY(WBLOCKEXSAVEASTYPEIDX), "", nullptr, nullptr, kSysvarSavedInProfile},
        {L"PVMLEADERCREATEMODE", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PVMLEADERCREATEMODE),
         "", nullptr, nullptr, kSysvarSavedInProfile},
        {L"COPYCLIPFORMATS", RTSTR, kSysvarWritable, PV_SYSVAR_REGISTRY(COPYCLIPFORMATS), "",
         nullptr, nullptr, kSysvarSavedInProfile},
        {L"CLISTATE", RTSHORT, kSysvarReadOnly, &g_seCLISTATE, "0_1", nullptr, nullptr,
         kSysvarSavedInProfile},
        {L"IGNOREMENUWQUOTE", RTSHORT, kSysvarWritable, nullptr, "0_1",
         PV_SYSVAR_ACCESSORS(IGNOREMENUWQUOTE), kSysvarNotSaved},
        {L"PROGBAR", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(PROGBAR), "0_1",
         PV_SYSVAR_PAIR(ktGetProgBar, ktSetProgBar), kSysvarNotSaved},
        {L"CLEANSCREENSTATE", RTSHORT, kSysvarReadOnly, PV_SYSVAR_REGISTRY(CLEANSCREENSTATE), "0_1",
         PV_SYSVAR_ACCESSORS(CLEANSCREENSTATE), kSysvarNotSaved},
        {L"SVNREVS", RTSTR, kSysvarReadOnly, nullptr, "", PV_SYSVAR_GETTER(SVNREVS),
         kSysvarNotSaved},
        {L"ACADVER", RTSTR, kSysvarReadOnly, nullptr, "", PV_SYSVAR_PAIR(ktGetAcadVer, nullptr),
         kSysvarNotSaved},
        // LIST's settings: the command lines the command line keeps, and the listing's modes
        // (1 scroll, 0 paginate; 1 sort, 0 sequential), kept with the user's profile.
        {L"SCRLHIST", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(SCRLHIST), "1_2048", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"LISTSCROLL", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(LISTSCROLL), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
        {L"LISTSORT", RTSHORT, kSysvarWritable, PV_SYSVAR_REGISTRY(LISTSORT), "0_1", nullptr,
         nullptr, kSysvarSavedInProfile},
};

// Divides the size of the whole array by the size of one row, which works only where the array's
// length is known, as it is after the initialiser above. Rows are addressed by indexes from 0 to
// this count minus 1. The cast turns the unsigned result of sizeof into the int the constant is
// declared with.
const int sysvarStorageCount = static_cast<int>(sizeof(sysvarStorage) / sizeof(sysvarStorage[0]));

// Stops the build when a row is added or dropped without a deliberate change of the number. It
// tests the count alone: two rows swapped, or one inserted in the middle with another removed,
// would still pass and shift indexes. Add new rows at the end and raise the number by as many.
static_assert(sizeof(sysvarStorage) / sizeof(sysvarStorage[0]) == 488, "488 system variables");

// Range strings

namespace {

// Knows the six white-space characters of the C locale without asking the locale. Unlike isspace
// it also takes a negative char, for which the library function is undefined, so no cast is needed
// at the call.
bool sysvarRangeIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Returns the first character at or after p that is no white space, or p itself when there is none
// to skip. The text must be terminated: the terminator is not white space, so it ends the loop,
// and a text of blanks alone yields a pointer to an empty string. The callers rely on that to
// recognise an empty bound.
const char *sysvarRangeSkipSpace(const char *p)
{
    // No end pointer is needed. Within a range the walk stops at the latest at the underscore or
    // the terminator, as neither counts as white space.
    while (sysvarRangeIsSpace(*p))
        ++p;
    // Points into the caller's text, so it stays valid just as long as the range string does.
    return p;
}

// atof of the C locale whatever locale the application set: the bounds are written with a point.
// Reads the longest number at the start of [p, end) after white space; 0 when there is none.
double sysvarRangeAtof(const char *p, const char *end)
{
    // The skip does not look at end, but end is an underscore or the terminator at both places it
    // comes from, and the skip cannot pass either. p can therefore equal end afterwards and never
    // exceed it, which the tests below assume.
    p = sysvarRangeSkipSpace(p);
    // std::from_chars does not accept a leading plus sign, while atof does. Without this step +5
    // would be taken for no number at all and read as 0.
    if (p < end && *p == '+') {
        // Moves past the plus only. A minus sign is left in place because std::from_chars reads it
        // itself.
        ++p;
        // Once the plus is gone, std::from_chars would accept a minus that follows it and read +-5
        // as -5. atof finds no number in such a text, so it has to give 0.
        if (p < end && *p == '-')
            return 0.0; // a second sign ends the number before it starts
    }
    // Set beforehand because std::from_chars leaves the variable untouched when it fails. It is
    // not read on the error paths below, which return values of their own.
    double value = 0.0;
    // Reads up to the first character that does not belong to the number and needs no terminator,
    // so a lower bound can be read straight out of the range string. For 1.0E-100_ the end is the
    // underscore and the result 1e-100; for 0_5000 it is 0. The decimal sign is a point whatever
    // locale is set, where atof under a comma locale would stop after the 1 of 1.5.
    const std::from_chars_result result = std::from_chars(p, end, value);
    // This error says that a number was found and does not fit, but not whether it was too large
    // or too small, and no value comes with it. The exponent in the text has to decide.
    if (result.ec == std::errc::result_out_of_range) {
        // strtod's answers for a magnitude beyond a double: 0 below, infinity above
        const char *e = p;
        // Looks for the exponent letter in either case. Without one, e arrives at end and the
        // number counts as too large.
        while (e < end && *e != 'e' && *e != 'E')
            ++e;
        // A minus sign right after the exponent letter marks a magnitude too small for a double:
        // 1E-400 is tiny, 1E400 is not. The two tests against end come first, so that the
        // character after the letter is read only if it lies inside the number's text.
        const bool tiny = e < end && e + 1 < end && e[1] == '-';
        // A plus sign has been skipped by now, so a negative number is sure to have its minus at p
        // itself.
        const bool negative = *p == '-';
        // Zero keeps the sign of the text. In the comparisons of checkRange -0.0 and 0.0 are
        // equal, so the sign does not alter any verdict there.
        if (tiny)
            return negative ? -0.0 : 0.0;
        // An upper bound of infinity refuses nothing, since no value is greater than it; 1E400 as
        // an upper bound thus works like none. A lower bound of minus infinity is the mirror case,
        // as no value is less than it.
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    // What remains is a text that does not begin with a number, for which atof gives 0. A bound of
    // that kind is treated as 0 and not as absent, so a slip in a range string changes the limit
    // and raises no error.
    if (result.ec != std::errc())
        return 0.0;
    // Characters after the number are ignored, because the position where std::from_chars stopped
    // is not looked at. Blanks between a bound and the underscore do no harm for that reason.
    return value;
}

// The form for a number that runs to the end of its string: the upper bound of a range and a
// single element of a list. A lower bound must use the other form with the underscore as its end.
double sysvarRangeAtof(const char *p)
{
    // Takes the terminator as the end, so p must not be null. For an empty string both pointers
    // are equal and the result is 0.
    return sysvarRangeAtof(p, p + std::strlen(p));
}

// Compares a list element with the value; integers by atoi, reals within 1e-10.
bool sysvarRangeListMatch(const resbuf *value, const char *element)
{
    // The caller has let through RTREAL, RTSHORT and RTLONG only. The type decides which member of
    // the union is read; reading another one would compare bytes that belong to a different
    // representation.
    switch (value->restype) {
    // Reals are compared by their difference, because a typed or computed value need not be the
    // same double as the one the text gives.
    case RTREAL: {
        // The element goes through the locale-free reader, so a list of reals with decimal points
        // works under any locale. The integer cases can use atoi, as they have no decimal sign to
        // misread.
        const double d = value->resval.rreal - sysvarRangeAtof(element);
        // The tolerance is absolute, not relative to the size of the number: for an element 5 the
        // values from about 4.9999999999 to 5.0000000001 match. A NaN makes both comparisons false
        // and so matches no element.
        return d >= -1e-10 && d <= 1e-10;
    }
    // The short is widened to int before the comparison, so an element beyond the range of a short
    // does not wrap round to a short that happens to fit; it just never matches.
    case RTSHORT:
        return value->resval.rint == std::atoi(element);
    // Takes RTLONG, the last of the three types the caller lets through. Another type added to the
    // filter in checkRange would land here and be read as a long, so it would need a case of its
    // own.
    default:
        return value->resval.rlong == std::atoi(element);
    }
}

// Tests a value against a list of single permitted values and returns 0 for a match, -1 otherwise.
// The range must begin with a bar. For the |5|6|8| of SURFTYPE the elements are 5, 6 and 8: a
// value of 6 matches at the second, while 7 goes through all three and is refused, though it lies
// between two of them.
int sysvarCheckList(const resbuf *value, const char *range)
{
    // Steps over the opening bar, which only marks the string as a list. Left in, it would yield
    // an empty element at the front, and atoi reads that as 0.
    const char *p = range + 1;
    // A bar and nothing more is a list without values, so it refuses every value. This differs
    // from an empty range string, which checkRange accepts for every value.
    if (*p == '\0')
        return -1;
    // p stands at the start of an element in each round. A list that closes with a bar leaves p at
    // the terminator, which ends the loop before an empty element could be read as 0.
    while (*p != '\0') {
        // Null means that the last element is not closed by a bar and runs to the end of the
        // string. Both ways of writing are read alike, |5|6|8 and |5|6|8|.
        const char *bar = std::strchr(p, '|');
        // For |5|6|8| each length is 1. The cast is for the pointer difference, which is signed
        // but cannot be negative here, since the bar is searched from p onwards.
        const std::size_t length = bar ? static_cast<std::size_t>(bar - p) : std::strlen(p);
        // A working copy on the stack, needed because the range text is const and its elements are
        // not terminated one by one.
        char element[1024];
        // Keeps one place for the terminator, so at most 1023 characters are copied. A longer
        // element is cut and compared by what is left of it, which for a number of ordinary length
        // makes no difference.
        const std::size_t kept = length < sizeof(element) - 1 ? length : sizeof(element) - 1;
        // kept may be 0 when two bars stand side by side. The copy then does nothing, and the
        // empty element is compared as 0.
        std::memcpy(element, p, kept);
        // Has to come after the copy and before the comparison, because both atoi and the
        // one-argument sysvarRangeAtof read up to a terminator.
        element[kept] = '\0';
        // The first match settles it, so repeated elements do no harm and the order of the list
        // affects only the number of rounds.
        if (sysvarRangeListMatch(value, element))
            return 0;
        // Without this exit the line below would step on from a null pointer. It is reached after
        // the last element has been compared, so that element is not lost.
        if (!bar)
            break;
        // Continues behind the bar, which at the end of a closed list is the terminator.
        p = bar + 1;
    }
    // Reached when the list has run out, by either way of leaving the loop.
    return -1;
}

} // namespace

// Decides whether a new value fits the range string of a table row: 0 means it may be set, -1 that
// it is refused. A range is a list that starts with a bar, or a lower and an upper bound on either
// side of an underscore, both inclusive and either of them optional. It changes nothing and does
// not clamp: for the 3_100 of ZOOMFACTOR the value 2 gives -1 and is not turned into 3.
int TavoSysvarUtility::checkRange(const resbuf *value, const char *range)
{
    // A missing value is refused, and this comes before the range is looked at, so it holds for
    // variables without a range too.
    if (!value)
        return -1;
    // A null range sets no limit. HYPERLINKOPTIONS has one; there the dialogue itself sets the
    // limits 0 and 1 from the row's yes/no flag, so a value that comes by another way is not
    // limited here.
    if (!range)
        return 0;
    // The type is taken from the value and not from the table row. A caller has to set restype
    // before the call, or the wrong member of the union is compared.
    const short type = value->restype;
    // Strings, points and angles have no numeric bounds in this notation and are accepted whatever
    // the range says. Their checks, where needed, belong to the setter of the variable.
    if (type != RTREAL && type != RTSHORT && type != RTLONG)
        return 0;
    // Looks at the very first character, before any white space is skipped. A list written with a
    // leading blank would therefore be read as a pair of bounds, be found to have no underscore,
    // and limit nothing.
    if (range[0] == '|')
        return sysvarCheckList(value, range);

    // Blanks before the lower bound are dropped here so that the tests below for an empty range
    // and for a missing bound see the first character that counts.
    const char *lower = sysvarRangeSkipSpace(range);
    // An empty string, or one of blanks only, sets no limit. Most string, angle and point rows
    // carry the empty string, as do shorts such as ERRNO.
    if (*lower == '\0')
        return 0;
    // The underscore separates the bounds and leaves the minus sign to the numbers. In -3_211 the
    // lower bound is -3; with a hyphen as the separator that text could not be split plainly.
    const char *underscore = std::strchr(lower, '_');
    // A single number without an underscore is no range and limits nothing. To allow exactly one
    // value, write it twice, as in 5_5, or as a list of one.
    if (!underscore)
        return 0;
    // False for a range that starts with the underscore, such as _10. The flag is needed because a
    // missing bound would be read as the number 0 and would then refuse every negative value.
    const bool hasLower = underscore != lower;
    // Points at the terminator if nothing but blanks follows. The upper bound runs to the end of
    // the string, so a second underscore would merely end its number.
    const char *upper = sysvarRangeSkipSpace(underscore + 1);
    // For 0_ this is false and the value has no upper limit. Read as a number, the missing bound
    // would be 0 and nearly everything would be refused.
    const bool hasUpper = *upper != '\0';

    // All three types follow the same pattern, lower bound first, and differ in the member they
    // read and the function that reads the bounds.
    switch (type) {
    case RTREAL: {
        // Taken as a double without rounding. Unlike the list comparison there is no tolerance
        // here: with the 0.25_4 of TSPACEFAC a value just above 4 is refused.
        const double v = value->resval.rreal;
        // A NaN compares false with every bound and would pass them all.
        if (v != v && (hasLower || hasUpper))
            return -1;
        // Passes the underscore as the end, so that the reader sees the lower bound only. The
        // comparison is strict, which makes the bound itself a permitted value: for the 0.01_10 of
        // FACETRES, 0.01 < 0.01 is false and 0.01 passes.
        if (hasLower && v < sysvarRangeAtof(lower, underscore))
            return -1;
        // The upper bound reaches to the end of the string, so the one-argument form is enough.
        // Infinity is refused by a finite bound here, but passes a range such as 0_ that has none.
        if (hasUpper && v > sysvarRangeAtof(upper))
            return -1;
        return 0;
    }
    // Kept apart from the short, because the value sits in the wider member of the union and its
    // bounds may exceed what a short can hold.
    case RTLONG: {
        const long v = value->resval.rlong;
        // atol stops by itself at the underscore, so the lower bound needs no end pointer. It also
        // stops at a decimal point: a bound written 1.5 would count as 1 for an integer variable.
        if (hasLower && v < std::atol(lower))
            return -1;
        // Read from the place behind the underscore. With hasUpper false the number is not read at
        // all, and the value passes.
        if (hasUpper && v > std::atol(upper))
            return -1;
        return 0;
    }
    // Only RTSHORT can arrive here, since the filter above has turned the other types away. A
    // default is used so that every path through the switch returns.
    default: {
        // Widened to int, which is the type atoi returns. A bound of 32767, as in the row of
        // OSMODE, is then compared without any wrap.
        const int v = value->resval.rint;
        // For the -90_90 of LAYLOCKFADECTL atoi gives -90; a value of -91 is refused here and -90
        // goes on to the upper bound.
        if (hasLower && v < std::atoi(lower))
            return -1;
        // With the 1_255 of GRIPCOLOR, 255 passes and 256 is refused.
        if (hasUpper && v > std::atoi(upper))
            return -1;
        return 0;
    }
    }
}

// Takes a range apart into two integers for the input limits of the SETVAR dialogue. It returns
// true only when both bounds are present; otherwise min and max keep what the caller put there.
// setvarReadShort then uses the full span of a short, or 0 and 1 for on/off and yes/no rows. A
// half-open range such as the 1_ of CVPORT is thus not limited while typing, and its lower bound
// is tested by checkRange instead.
bool TavoSysvarUtility::getShortRange(const char *range, int &min, int &max)
{
    // Lets a row without a range be passed on directly. The answer is the same as for an empty
    // range: there are no limits to set.
    if (!range)
        return false;
    // Uses the same steps as checkRange so that both read a range string alike. A change to the
    // notation has to be made in both functions, or the prompt would offer values that the check
    // refuses.
    const char *lower = sysvarRangeSkipSpace(range);
    // Covers an empty range and one without a lower bound. Without the underscore test atoi would
    // read a missing bound as 0 and present it as a real limit.
    if (*lower == '\0' || *lower == '_')
        return false;
    // No test for a leading bar is needed here. A list such as |5|6|8| contains no underscore and
    // so gives no limits; its gaps could not be expressed by a lowest and a highest value anyway.
    const char *underscore = std::strchr(lower, '_');
    if (!underscore)
        return false;
    // Skips blanks so that an upper bound made of nothing but blanks is recognised as missing by
    // the next test.
    const char *upper = sysvarRangeSkipSpace(underscore + 1);
    // A half-open range ends here, for example the 3_ of PFACEVMAX. Nothing has been stored yet,
    // so the caller is not left with one bound taken from the range and one of its own.
    if (*upper == '\0')
        return false;
    // Both results are stored only after every test has passed. atoi ends at the underscore, so
    // 5_180 gives 5 here and 180 in the line that follows.
    min = std::atoi(lower);
    // The pair is not put in order: a range written with the larger number first would be handed
    // on just like that, and checkRange would refuse every value for it.
    max = std::atoi(upper);
    // The bounds are returned as int and not cut down to a short, although the values they limit
    // are shorts. A row has to keep its numbers within -32768 and 32767 for both to be reachable.
    return true;
}
