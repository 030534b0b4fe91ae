# Target helpers: a folder's CMakeLists.txt lists sources and links, these do the rest.
#
#   pv_add_library(PvOsBase SOURCES ... LINKS ...)           shared library beside the program
#   pv_add_library(PvGraphics SOURCES ... LINKS ...)         also loaded by name at run time
#   pv_add_module(PvQPrinterDriver SOURCES ... LINKS ...)    run-time module, loaded by name
#   pv_add_module(PvBiCmdsRes RESOURCE SOURCES ...)           string module in ../Resources/en-US
#   pv_add_program(MorvaViewer SOURCES ... LINKS ...)         the program, in <build>/bin
#   pv_add_test(PvOsBaseTests SOURCES ... LINKS ... [PCH <Q...>]) GoogleTest program run by CTest,
#                                                            with PvTestSupport linked
#   pv_add_sources(PvGeometry a.cpp b.cpp)                   more sources from a sub-folder
#   pv_add_private_interface(PvGeometry)                     PvGeometryPrivate: the private/ headers
#
# The program, its libraries and modules, and the test programs all land in <build>/bin and find
# each other through $ORIGIN; <build>/Resources/en-US stands beside it as ../Resources/en-US.

include(GenerateExportHeader)
include(CheckLinkerFlag)

set(PV_BIN_DIR "${CMAKE_BINARY_DIR}/bin")
set(PV_RESOURCE_DIR "${CMAKE_BINARY_DIR}/Resources/en-US")
set(PV_EXPORT_DIR "${CMAKE_BINARY_DIR}/exports")
file(MAKE_DIRECTORY "${PV_BIN_DIR}" "${PV_RESOURCE_DIR}" "${PV_EXPORT_DIR}")

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PV_BIN_DIR}")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PV_BIN_DIR}")
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_BUILD_RPATH "$ORIGIN;$ORIGIN/../bin")
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_SKIP_BUILD_RPATH OFF)

set(PV_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

if(PV_SANITIZE)
    set(PV_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_compile_options(${PV_SANITIZER_FLAGS} ${PV_SANITIZE_DEBUG_INFO})
    add_link_options(${PV_SANITIZER_FLAGS})
endif()

# What only has to compile and link, never runs under the sanitizers (the benchmarks, read in a
# release build; the header checks, which emit no code) is built without their instrumentation
# and without debug information: in a sanitized build that is most of its cost. It still links
# against the sanitized libraries, so a benchmark that no longer builds fails the build as before.
function(_pv_compile_only target)
    if(PV_SANITIZE)
        target_compile_options(${target} PRIVATE -fno-sanitize=all -g0)
    endif()
endfunction()

# The harnesses see coverage only of code compiled for it: every library of the tree is.
if(PV_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Start-up of a program: the loader binds the libraries' references to their own functions (the
# vtables alone hold tens of thousands) by name, through every library's symbol tables, unless a
# library binds them when it is linked; what is left to relocate by address is packed. Both
# leave fewer pages of the libraries resident and less work before main.
set(PV_LIBRARY_LINK_OPTIONS)
foreach(flag -Wl,-Bsymbolic-functions -Wl,-z,pack-relative-relocs)
    string(MAKE_C_IDENTIFIER "PV_LINKER_HAS${flag}" var)
    check_linker_flag(CXX "${flag}" ${var})
    if(${var})
        list(APPEND PV_LIBRARY_LINK_OPTIONS ${flag})
    endif()
endforeach()

# A library that lists the functions its loads run (cmake/text-order/<Name>.txt, written by
# scripts/text-order) places them first in its code, in that order. The kernel maps a library's
# file in runs around every page a process touches: a load scattered over the whole of a large
# library keeps nearly all of it resident, the same load in one stretch keeps only that stretch.
# A stale list costs memory, never behaviour.
option(PV_TEXT_ORDER "Place the listed functions of a library first in its code" ON)
set(PV_TEXT_ORDER_DIR "${CMAKE_CURRENT_LIST_DIR}/text-order")

# The linker's own script for a shared library, as the compiler's driver links one: the listed
# functions go at the head of its .text, so that the library keeps one code section (tools that
# read a library's symbols and lines by its .text find all of them) and every other rule stays.
if(PV_TEXT_ORDER)
    execute_process(
        COMMAND ${CMAKE_CXX_COMPILER} -shared -fPIC -Wl,--verbose -x c++ /dev/null
                -o "${CMAKE_BINARY_DIR}/pv-ld-probe.so"
        OUTPUT_VARIABLE _pv_ld_verbose ERROR_QUIET RESULT_VARIABLE _pv_ld_result)
    file(REMOVE "${CMAKE_BINARY_DIR}/pv-ld-probe.so")
    string(REGEX MATCH "\n=+\n(.*)\n=+\n" _pv_ld_match "${_pv_ld_verbose}")
    set(PV_DEFAULT_SHARED_SCRIPT "${CMAKE_MATCH_1}")
    string(FIND "${PV_DEFAULT_SHARED_SCRIPT}" "*(.text.hot .text.hot.*)" _pv_ld_hot)
    if(NOT _pv_ld_result EQUAL 0 OR _pv_ld_hot LESS 0)
        message(STATUS "The linker's script has no place for an order of functions: none is kept")
        set(PV_DEFAULT_SHARED_SCRIPT "")
    endif()
endif()

function(_pv_text_order target)
    set(list "${PV_TEXT_ORDER_DIR}/${target}.txt")
    if(NOT PV_TEXT_ORDER OR NOT EXISTS "${list}" OR PV_DEFAULT_SHARED_SCRIPT STREQUAL "")
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list}")
    file(STRINGS "${list}" names REGEX "^[^#]")
    list(TRANSFORM names PREPEND "    *(.text.")
    list(TRANSFORM names APPEND ")")
    list(JOIN names "\n" body)
    string(REPLACE "*(.text.hot .text.hot.*)" "*(.text.hot .text.hot.*)\n${body}" content
                   "${PV_DEFAULT_SHARED_SCRIPT}")
    set(script "${CMAKE_BINARY_DIR}/text-order/${target}.ld")
    file(CONFIGURE OUTPUT "${script}" CONTENT "${content}\n" @ONLY)
    target_compile_options(${target} PRIVATE -ffunction-sections)
    target_link_options(${target} PRIVATE "LINKER:-T,${script}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${script}")
endfunction()

# Settings every target of ours shares.
function(_pv_common target)
    target_compile_options(${target} PRIVATE ${PV_WARNINGS})
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        C_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    if(PV_HEAP_USE_CRT)
        target_compile_definitions(${target} PRIVATE PV_HEAP_USE_CRT=1)
    endif()
endfunction()

# Sources of a library, module or program compile as batches of PV_UNITY_BATCH_SIZE: file-local
# names must therefore be unique within the target. Header checks never batch.
function(_pv_unity target)
    if(PV_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON
            UNITY_BUILD_BATCH_SIZE ${PV_UNITY_BATCH_SIZE})
        # A source included into a batch is no longer the main file, and GCC then warns about
        # every test fixture of an anonymous namespace; it means nothing here.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
endfunction()

# A library: include/ is public, the export header <Name>Export.h defines <NAME>_EXPORT.
function(_pv_library_common target)
    string(TOUPPER "${target}" upper)
    generate_export_header(${target}
        BASE_NAME ${upper}
        EXPORT_MACRO_NAME ${upper}_EXPORT
        EXPORT_FILE_NAME "${PV_EXPORT_DIR}/${target}Export.h")
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/include")
        target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include")
    endif()
    target_include_directories(${target} PUBLIC "${PV_EXPORT_DIR}")
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_options(${target} PRIVATE ${PV_LIBRARY_LINK_OPTIONS})
    _pv_common(${target})
    _pv_text_order(${target})
endfunction()

function(pv_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    _pv_library_common(${name})
    _pv_unity(${name})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
endfunction()

function(pv_add_module name)
    cmake_parse_arguments(ARG "RESOURCE" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    _pv_library_common(${name})
    _pv_unity(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    if(ARG_RESOURCE)
        set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${PV_RESOURCE_DIR}")
    endif()
endfunction()

# A program: an executable in <build>/bin beside its libraries, which it finds through $ORIGIN,
# with ../Resources beside bin/.
function(pv_add_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    _pv_common(${name})
    _pv_unity(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
endfunction()

# PCH names further heavy system headers to precompile (Qt's, for the shim tests); GoogleTest's
# are always precompiled.
function(pv_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PCH" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    _pv_common(${name})
    _pv_unity(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} PvTestSupport GTest::gtest GTest::gmock
            GTest::gtest_main)
    if(PV_PRECOMPILE_HEADERS)
        target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${ARG_PCH})
    endif()
    # Fixtures sit in testdata/ beside the test sources.
    list(GET ARG_SOURCES 0 first)
    get_filename_component(testdir "${first}" DIRECTORY)
    get_filename_component(testdir "${testdir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    target_compile_definitions(${name} PRIVATE
        PV_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        PV_TESTDATA_DIR="${testdir}/testdata"
        PV_CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/corpus"
        PV_FUZZ_SEED_DIR="${PROJECT_SOURCE_DIR}/fuzz/corpus")
    set(work "${CMAKE_BINARY_DIR}/testwork/${name}")
    file(MAKE_DIRECTORY "${work}/config" "${work}/tmp")
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY "${work}")
    set_tests_properties(${name} PROPERTIES
        TIMEOUT 600
        ENVIRONMENT "XDG_CONFIG_HOME=${work}/config;TMPDIR=${work}/tmp;QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    pv_test_cost(${name})
endfunction()

# A parallel CTest run that starts its longest tests last ends with them alone on the machine:
# the tests of PV_TEST_COSTS (cmake/PvTestCosts.cmake, seconds in a sanitized two-core run) start
# first. CTest's own record of an earlier run in the same build takes over from these.
include(PvTestCosts)
function(pv_test_cost)
    foreach(name ${ARGN})
        list(FIND PV_TEST_COSTS ${name} at)
        if(at GREATER -1)
            math(EXPR at "${at} + 1")
            list(GET PV_TEST_COSTS ${at} cost)
            set_tests_properties(${name} PROPERTIES COST ${cost})
        endif()
    endforeach()
endfunction()

# Adds sources, named relative to the calling folder, to a target defined elsewhere: a library
# defined in its top folder takes the sources of each topic folder this way.
function(pv_add_sources target)
    set(files)
    foreach(file ${ARGN})
        get_filename_component(abs "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND files "${abs}")
    endforeach()
    target_sources(${target} PRIVATE ${files})
endfunction()

# Headers another library of the tree or a test may use but a user of the library may not sit in
# the library's private/ folder. The INTERFACE target <Lib>Private puts that folder on the include
# path of whoever links it (and links the library itself); classes declared there are exported,
# classes declared only under src/ are not.
function(pv_add_private_interface lib)
    add_library(${lib}Private INTERFACE)
    target_include_directories(${lib}Private INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/private")
    target_link_libraries(${lib}Private INTERFACE ${lib})
    target_include_directories(${lib} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/private")
endfunction()

# A benchmark program: built with the project, never registered with CTest.
function(pv_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    if(NOT ARG_SOURCES)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    _pv_common(${name})
    _pv_unity(${name})
    _pv_compile_only(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Compiles each public and private header of a library as the only include of a generated file,
# so a header that does not stand alone breaks the build. The headers are those of each given
# folder's include/ and private/, the library's own folder when none is given. Public headers see
# only the library's public include path; private ones also see <Lib>Private (made before this).
function(pv_check_headers target)
    set(dirs ${ARGN})
    if(NOT dirs)
        get_target_property(dirs ${target} SOURCE_DIR)
    endif()
    set(public)
    set(private)
    foreach(dir ${dirs})
        file(GLOB found CONFIGURE_DEPENDS "${dir}/include/*.h")
        list(APPEND public ${found})
        file(GLOB found CONFIGURE_DEPENDS "${dir}/private/*.h")
        list(APPEND private ${found})
    endforeach()
    _pv_header_check(${target}HeaderCheck "${public}" ${target})
    if(private)
        _pv_header_check(${target}PrivateHeaderCheck "${private}" ${target}Private)
    endif()
endfunction()

function(_pv_header_check name headers link)
    set(gen "${CMAKE_CURRENT_BINARY_DIR}/${name}")
    set(sources)
    foreach(header ${headers})
        get_filename_component(stem "${header}" NAME_WE)
        set(file "${gen}/${stem}.cpp")
        if(NOT EXISTS "${file}")
            file(WRITE "${file}" "#include \"${stem}.h\"\n")
        endif()
        list(APPEND sources "${file}")
    endforeach()
    add_library(${name} OBJECT ${sources})
    target_link_libraries(${name} PRIVATE ${link})
    _pv_common(${name})
    _pv_compile_only(${name})
endfunction()
