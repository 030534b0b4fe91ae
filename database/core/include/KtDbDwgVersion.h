#pragma once

// The DWG generation numbers that databases, filers, readers and writers compare.

namespace KtDb {

/// A DWG file generation; the values between the named ones belong to pre-release formats and
/// version tests compare the numbers.
enum KtDbDwgVersion : int {
    kDwgVersionUnknown = 0,
    kDwgAC1009 = 16, ///< R11/R12; every value below 17 is pre-R13
    kDwgAC1010 = 17,
    kDwgAC1012 = 19, ///< R13
    kDwgAC1013 = 20, ///< the later R13 release
    kDwgAC1014 = 21, ///< R14
    kDwgAC1015 = 23, ///< 2000
    kDwgAC1018 = 25, ///< 2004
    kDwgAC1021 = 27, ///< 2007
    kDwgAC1024 = 29, ///< 2010
    kDwgAC1027 = 31, ///< 2013; what a new database reports
    kDwgCurrent = kDwgAC1027
};

/// The maintenance release within a generation; a new database reports 8.
enum MaintenanceReleaseVersion : int { kMaintenanceRelease0 = 0, kMaintenanceReleaseCurrent = 8 };

} // namespace KtDb
