# Seconds each of the longest tests takes in a sanitized build run by CTest on two cores (the
# peers' round trip drives a pool of its own as wide as the machine). Only the order they give
# matters: see pv_test_cost in PvTargets.cmake.
set(PV_TEST_COSTS
    PvDatabaseRoundTripPeers 90
    PvDatabaseDictTests 57
    PvDatabaseDxfTests 41
    PvDatabaseDwgTests 35
    PvDatabaseCurveTests 33
    PvDatabaseSymtabTests 28
    PvDatabaseEntityTests 23
    PvDatabaseRoundTripTests 20
    PvDatabaseTextTests 20
    PvDatabaseRoundTripTests-1 19
    PvDatabaseTxnTests 17
    PvDatabasePolylineTests 16
    PvDatabaseRoundTripTests-3 16
    PvDatabaseBlockTests 15
    PvDatabaseRoundTripTests-2 15
    MorvaViewerDrawingTests 13
    PvDatabaseHatchTests 13
    PvDatabaseRasterTests 12
    MorvaViewerTests 11
    MorvaViewerOpenRefusedTests 10
    PvDatabaseVectorizeTests 10
    PvGeometryTests 9
    PvDatabaseFontTests 9
    PvAppBaseViewTests 8
    MorvaViewerStartTests 8)
