// The registry-backed variables: the variables of the current profile kept in the configuration
// store, by name.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"
#include "TavoSysVarKey.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "CStdStr.h"

class MorvaConfig;

/// One registry-backed variable. A row has either a getter and a setter or a storage pointer.
struct PvRegisterVarLink
{
    const wchar_t *name; ///< also the last part of its key in the configuration store
    void *storage;       ///< the value when the row has no accessors, else null
    Tavo::ErrorStatus (*getter)(void *target); ///< copies the current value to target, or null
    Tavo::ErrorStatus (*setter)(void *source); ///< applies a new value from source, or null
    short type; ///< 2 short, 3 64-bit integer, 4 double, 6 fixed wide text, 7 growable text
};

/// Capacities in wide characters, the terminator included, of the fixed text values.
constexpr int kRegVarTextSize = 260;
constexpr int kRegVarLongTextSize = 1024; ///< MENUNAME and INETLOCATION
constexpr int kRegVarMtJigStringSize = 11;
constexpr int kRegVarTmpFileExtSize = 21;

/// The rows of the registry-backed variables, in their fixed order; the table never changes.
PVAPPBASE_EXPORT extern PvRegisterVarLink regVarStorage[];
PVAPPBASE_EXPORT extern const int regVarStorageCount;

/// Capacity in wide characters, terminator included, of the fixed text value of a row of type 6
/// with storage.
PVAPPBASE_EXPORT int regVarTextCapacity(const PvRegisterVarLink &row);

/// A temporary path without its final separator, as the path defaults use it. "/" alone and a
/// drive root (a letter, a colon and a backslash) keep theirs, and a backslash goes only from a
/// path of three or more characters whose backslash does not follow a colon.
PVAPPBASE_EXPORT std::wstring regVarWithoutFinalSeparator(std::wstring path);

/// Fills the search path, the help file, the template folder and the two image paths from the
/// program's resource folder and the host's root folders.
PVAPPBASE_EXPORT void initMorvaPathRegVar();

/// The map from the name of a registry-backed variable to its row; one instance per process.
class PVAPPBASE_EXPORT TavoNameToRegVarLink
{
public:
    /// Creates the instance when there is none, which loads every variable; the instance.
    static TavoNameToRegVarLink *InitializeInstance();
    /// The instance, or null.
    static TavoNameToRegVarLink *GetInstance();
    /// Frees the instance and clears it; writes nothing back.
    static void DestroyInstance();

    /// Sets the path defaults, then loads every row from the current profile and fills the map.
    /// A profile that was never saved loads nothing: its names go to the completion index and
    /// OSMODE becomes 4133.
    void initialize();
    /// Fills the empty path variables with their defaults.
    void initDefaultRegVar();
    /// Reads one row from "Config\" + name of the current profile; a missing key leaves the
    /// variable as it is, except OSMODE, which becomes 4133.
    void loadRegVar(const wchar_t *name, PvRegisterVarLink *row);
    /// loadRegVar from the given store.
    static void loadRegVar(MorvaConfig &config, const wchar_t *name, PvRegisterVarLink *row);
    /// Reads every row from the given store: UNDOSNAPSHOT from "Editor Settings\UNDOSNAPSHOT",
    /// every other one through loadRegVar.
    static void loadRegVars(MorvaConfig &config);
    /// The row of name, or null. Case and trailing blanks of both names do not matter.
    PvRegisterVarLink *lookupRegVarLink(CStdStr<wchar_t> name) const;

    /// The number of rows in the map.
    int varNum() const { return static_cast<int>(m_map.size()); }

    /// Writes every row to the configuration store.
    void saveRegVar();
    /// saveRegVar on the instance; nothing when there is none.
    static void restoreRegVar();

private:
    TavoNameToRegVarLink();

    void insertRow(PvRegisterVarLink *row);

    std::unordered_map<TavoSysVarKey, PvRegisterVarLink *, PvSysVarKeyHashOp> m_map;
    // The same rows by their upper-cased names without trailing blanks, so that the rows whose
    // names hold small letters or end in a blank are found however the caller spells them.
    std::unordered_map<std::wstring, PvRegisterVarLink *> m_folded;

    static TavoNameToRegVarLink *m_s_pName2RegVarLink;
};

// The values that the rows with storage keep, each named after its variable. The system-variable
// table points at the same values.
PVAPPBASE_EXPORT extern short g_regAPBOX;
PVAPPBASE_EXPORT extern short g_regAPERTURE;
PVAPPBASE_EXPORT extern short g_regAUDITCTL;
PVAPPBASE_EXPORT extern short g_regCMDDIA;
PVAPPBASE_EXPORT extern wchar_t g_regDCTCUST[kRegVarTextSize];
PVAPPBASE_EXPORT extern wchar_t g_regDCTMAIN[kRegVarTextSize];
PVAPPBASE_EXPORT extern short g_regDRAGP1;
PVAPPBASE_EXPORT extern short g_regDRAGP2;
PVAPPBASE_EXPORT extern short g_regDTEXTED;
PVAPPBASE_EXPORT extern wchar_t g_regFONTALT[kRegVarTextSize];
PVAPPBASE_EXPORT extern wchar_t g_regFONTMAP[kRegVarTextSize];
PVAPPBASE_EXPORT extern short g_regGRIPADSORB;
PVAPPBASE_EXPORT extern short g_regGRIPBLOCK;
PVAPPBASE_EXPORT extern short g_regGRIPCOLOR;
PVAPPBASE_EXPORT extern short g_regGRIPHOT;
PVAPPBASE_EXPORT extern short g_regGRIPHOVER;
PVAPPBASE_EXPORT extern short g_regGRIPOBJLIMIT;
PVAPPBASE_EXPORT extern short g_regGRIPS;
PVAPPBASE_EXPORT extern short g_regGRIPSIZE;
PVAPPBASE_EXPORT extern short g_regGRIPTIPS;
PVAPPBASE_EXPORT extern double g_regHPGAPTOL; ///< the row HPGHPTOL
PVAPPBASE_EXPORT extern short g_regHPORIGINMODE;
PVAPPBASE_EXPORT extern short g_regHPSEPARATE;
PVAPPBASE_EXPORT extern short g_regIMAGEHLT;
PVAPPBASE_EXPORT extern wchar_t g_regINETLOCATION[kRegVarLongTextSize];
PVAPPBASE_EXPORT extern short g_regISAVEBAK;
PVAPPBASE_EXPORT extern short g_regISAVEPERCENT;
PVAPPBASE_EXPORT extern short g_regLAYOUTREGENCTL;
PVAPPBASE_EXPORT extern wchar_t g_regLOGFILEPATH[kRegVarTextSize];
PVAPPBASE_EXPORT extern short g_regMAXSORT;
PVAPPBASE_EXPORT extern short g_regMBUTTONPAN;
PVAPPBASE_EXPORT extern short g_regMENUCTL;
PVAPPBASE_EXPORT extern wchar_t g_regMENUNAME[kRegVarLongTextSize];
PVAPPBASE_EXPORT extern wchar_t g_regMTEXTED[kRegVarTextSize];
PVAPPBASE_EXPORT extern wchar_t g_regMTJIGSTRING[kRegVarMtJigStringSize];
PVAPPBASE_EXPORT extern short g_regOFFSETGAPTYPE;
PVAPPBASE_EXPORT extern short g_regOLEHIDE;
PVAPPBASE_EXPORT extern short g_regOSNAPCOORD;
PVAPPBASE_EXPORT extern short g_regOSNAPHATCH;
PVAPPBASE_EXPORT extern short g_regOSNAPNODELEGACY;
PVAPPBASE_EXPORT extern short g_regPAPERUPDATE;
PVAPPBASE_EXPORT extern short g_regPICKADD;
PVAPPBASE_EXPORT extern short g_regPICKAUTO;
PVAPPBASE_EXPORT extern short g_regPICKBOX;
PVAPPBASE_EXPORT extern short g_regPICKDRAG;
PVAPPBASE_EXPORT extern short g_regPLINETYPE;
PVAPPBASE_EXPORT extern short g_regPLOTROTMODE;
PVAPPBASE_EXPORT extern double g_regPOLARDIST;
PVAPPBASE_EXPORT extern short g_regPROJMODE;
PVAPPBASE_EXPORT extern short g_regPROPOBJLIMIT;
PVAPPBASE_EXPORT extern short g_regPROXYWEBSEARCH;
PVAPPBASE_EXPORT extern short g_regRASTERDPI;
PVAPPBASE_EXPORT extern short g_regRASTERPREVIEW;
PVAPPBASE_EXPORT extern short g_regREMEMBERFOLDERS;
PVAPPBASE_EXPORT extern short g_regRTDISPLAY;
PVAPPBASE_EXPORT extern wchar_t g_regSAVEFILEPATH[kRegVarTextSize];
PVAPPBASE_EXPORT extern short g_regSELECTIONAREA;
PVAPPBASE_EXPORT extern short g_regSELECTIONAREAOPACITY;
PVAPPBASE_EXPORT extern short g_regSELECTIONPREVIEW;
PVAPPBASE_EXPORT extern short g_regSELECTIONCYCLING;
PVAPPBASE_EXPORT extern short g_regTEXTFILL;
PVAPPBASE_EXPORT extern short g_regTOOLTIPS;
PVAPPBASE_EXPORT extern short g_regTRACKPATH;
PVAPPBASE_EXPORT extern short g_regTRIMMODE;
PVAPPBASE_EXPORT extern short g_regUCSAXISANG;
PVAPPBASE_EXPORT extern short g_regUCSORTHO;
PVAPPBASE_EXPORT extern short g_regUCSVIEW;
PVAPPBASE_EXPORT extern short g_regWINDOWAREACOLOR;
PVAPPBASE_EXPORT extern short g_regXLOADCTL;
PVAPPBASE_EXPORT extern wchar_t g_regXLOADPATH[kRegVarTextSize];
PVAPPBASE_EXPORT extern short g_regZOOMFACTOR;
PVAPPBASE_EXPORT extern std::int64_t g_reg_PV_USECROSSCOLOR;
PVAPPBASE_EXPORT extern std::int64_t g_regBKGCOLOR;
PVAPPBASE_EXPORT extern std::int64_t g_regPVPSCOLOR;
PVAPPBASE_EXPORT extern short g_reg_PV_USECROSSTAIN;
PVAPPBASE_EXPORT extern short g_reg_PV_PSUSECROSSTAIN;
PVAPPBASE_EXPORT extern std::int64_t g_reg_PV_PSUSECROSSCOLOR;
PVAPPBASE_EXPORT extern std::int64_t g_regPVPREVIEWCOLOR;
PVAPPBASE_EXPORT extern short g_reg_PV_VHIDEMTEXWARNING;
PVAPPBASE_EXPORT extern short g_regFILETYPEASSOC;
PVAPPBASE_EXPORT extern short g_regOPTCURSEL;
PVAPPBASE_EXPORT extern short g_regSHOWRECENTFILELISTFULLPATH;
PVAPPBASE_EXPORT extern short g_regONLYSAVECURRENTDOC;
PVAPPBASE_EXPORT extern short g_regMRUFILECNT;
PVAPPBASE_EXPORT extern short g_regDEFAULTPLOTSETING;
PVAPPBASE_EXPORT extern wchar_t g_regDEFAULTDEVICENAME[kRegVarTextSize];
PVAPPBASE_EXPORT extern wchar_t g_regDEFAULTPLOTSTYLE[kRegVarTextSize];
PVAPPBASE_EXPORT extern wchar_t g_regPLOTTOFILELOCATION[kRegVarTextSize];
PVAPPBASE_EXPORT extern wchar_t g_regPLOTCONFIGPATH[kRegVarTextSize];
PVAPPBASE_EXPORT extern wchar_t g_regPLOTDESCRIPTIONPATH[kRegVarTextSize];
PVAPPBASE_EXPORT extern wchar_t g_regPLOTSTYLEPATH[kRegVarTextSize];
PVAPPBASE_EXPORT extern wchar_t g_regTOOLPALETTEPATH[kRegVarTextSize];
PVAPPBASE_EXPORT extern short g_regPSTYLEPOLICY;
PVAPPBASE_EXPORT extern short g_regSCROLLBARS;
PVAPPBASE_EXPORT extern short g_reg_PV_TEXTOUT;
PVAPPBASE_EXPORT extern short g_regUNDOSNAPSHOT;
PVAPPBASE_EXPORT extern wchar_t g_regPlotStampFilename[kRegVarTextSize];
PVAPPBASE_EXPORT extern short g_regBACKGROUNDPLOT;
PVAPPBASE_EXPORT extern short g_reg_PV_DISPSETUPDIALOG;
PVAPPBASE_EXPORT extern short g_regDoubleClickEditEnable;
PVAPPBASE_EXPORT extern short g_regUCSICONMSCOLOR; ///< colour of the UCS icon in model space
PVAPPBASE_EXPORT extern short g_regUCSICONPSCOLOR; ///< colour of the UCS icon in a layout
PVAPPBASE_EXPORT extern short g_regUCSICONSIZE;    ///< size of the UCS icon
PVAPPBASE_EXPORT extern short g_regUCSICON2D3D;    ///< style of the UCS icon
PVAPPBASE_EXPORT extern short g_regDYNMODE;
PVAPPBASE_EXPORT extern short g_regDBLCLKEDIT;
PVAPPBASE_EXPORT extern std::int64_t g_regMAXARRAY; ///< the most copies an array may make
PVAPPBASE_EXPORT extern short g_regLIGHTTRIM;
PVAPPBASE_EXPORT extern short g_regTRIMALLMAXNESTEDBLOCKLEVEL;
PVAPPBASE_EXPORT extern short g_reg_PV_DISPAPERBACKGROUND;
PVAPPBASE_EXPORT extern short g_reg_PV_DISPAPERSHADOW;
PVAPPBASE_EXPORT extern wchar_t g_regCOPYCLIPFORMATS[kRegVarTextSize];
PVAPPBASE_EXPORT extern short g_reg_PV_DISPLOTABLEAREA;
PVAPPBASE_EXPORT extern wchar_t g_regTMPFILEXT[kRegVarTmpFileExtSize];
PVAPPBASE_EXPORT extern short g_regZOOMDISPHATCH;
PVAPPBASE_EXPORT extern short g_regXREFTYPE;
PVAPPBASE_EXPORT extern short g_regLAYSTATEOPTIONS;
PVAPPBASE_EXPORT extern short g_regACADLSPASDOC;
PVAPPBASE_EXPORT extern short g_regLOGFILEMODE;
PVAPPBASE_EXPORT extern short g_regHYPERLINKOPTIONS;
PVAPPBASE_EXPORT extern short g_regPUBLISHALLSHEETS;
PVAPPBASE_EXPORT extern short g_regWBLOCKSAVEASTYPEIDX;
PVAPPBASE_EXPORT extern short g_regWBLOCKEXSAVEASTYPEIDX;
PVAPPBASE_EXPORT extern short g_regPVCMDLINE;
PVAPPBASE_EXPORT extern short g_regPVMLEADERCREATEMODE;
PVAPPBASE_EXPORT extern short g_regSCRLHIST;
PVAPPBASE_EXPORT extern short g_regLISTSCROLL;
PVAPPBASE_EXPORT extern short g_regLISTSORT;

// Registry values of system variables that the profile does not keep: neither loaded nor saved.
PVAPPBASE_EXPORT extern short g_regBINDTYPE;
PVAPPBASE_EXPORT extern short g_regCLEANSCREENSTATE;
PVAPPBASE_EXPORT extern wchar_t g_regCPROFILE[kRegVarTextSize];
PVAPPBASE_EXPORT extern short g_regPROGBAR;
PVAPPBASE_EXPORT extern short g_regXFADECTL;
PVAPPBASE_EXPORT extern short g_reg_PVBLOCKOPTIONS;
