# SISL, as scripts/build-sisl built it: the imported target PvSisl, and a copy of the library
# beside the program so that $ORIGIN finds it.
set(PV_SISL_DIR "${CMAKE_SOURCE_DIR}/build-deps/sisl-4.6.0" CACHE PATH
    "Where scripts/build-sisl installed SISL")
find_library(PV_SISL_LIBRARY NAMES sisl PATHS "${PV_SISL_DIR}/lib" NO_DEFAULT_PATH)
if(NOT PV_SISL_LIBRARY OR NOT EXISTS "${PV_SISL_DIR}/include/sisl.h")
    message(FATAL_ERROR "SISL was not found in ${PV_SISL_DIR}: run scripts/setup (or scripts/build-sisl)")
endif()

set(_pv_sisl_copy "${PV_BIN_DIR}/libsisl.so")
add_custom_command(OUTPUT "${_pv_sisl_copy}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PV_SISL_LIBRARY}" "${_pv_sisl_copy}"
    DEPENDS "${PV_SISL_LIBRARY}"
    COMMENT "Copying SISL beside the program")
add_custom_target(PvSislCopy DEPENDS "${_pv_sisl_copy}")

add_library(PvSisl SHARED IMPORTED GLOBAL)
set_target_properties(PvSisl PROPERTIES
    IMPORTED_LOCATION "${_pv_sisl_copy}"
    IMPORTED_SONAME "libsisl.so"
    INTERFACE_INCLUDE_DIRECTORIES "${PV_SISL_DIR}/include")
add_dependencies(PvSisl PvSislCopy)
