# How every target of the project is compiled, and the few functions that declare one.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_COMPILE_OPTIONS_PIE ${CMAKE_CXX_COMPILE_OPTIONS_PIC}) # one header serves both
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_INSTALL_RPATH $ORIGIN)
# In the build tree too: the path that CMake would pad for a later install has empty entries,
# which the loader takes for the working folder.
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

include_directories(${PROJECT_SOURCE_DIR})
add_compile_definitions(QT_NO_KEYWORDS)
# No fused multiply-add: results must not depend on the processor.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -ffp-contract=off
    -fno-semantic-interposition $<$<BOOL:${KS_WERROR}>:-Werror>)

if(KS_SANITIZE)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_compile_options(-fsanitize=${KS_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${KS_SANITIZE})
endif()

find_program(KS_CCACHE ccache)
if(KS_CCACHE)
    # These settings let checkouts in different folders share results, precompiled headers too.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_DEPEND=1 CCACHE_INODECACHE=1 ${KS_CCACHE})
endif()

find_program(KS_MOLD mold)
if(KS_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# Compiles cmake/pch/<name>.h once, for every target that names it as its PCH.
function(ks_precompiled_header name)
    file(CONFIGURE OUTPUT pch_${name}.cpp CONTENT "")
    add_library(ks_pch_${name} OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_BINARY_DIR}/pch_${name}.cpp)
    target_link_libraries(ks_pch_${name} PUBLIC ${ARGN})
    file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/pch/${name}.h headers REGEX "^#include")
    list(TRANSFORM headers REPLACE "^#include " "")
    target_precompile_headers(ks_pch_${name} PRIVATE ${headers})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/cmake/pch/${name}.h)
endfunction()

# Gives a target every source file under FOLDERS, its precompiled header and its libraries.
function(ks_fill_target target)
    cmake_parse_arguments(arg "" PCH "FOLDERS;EXCEPT;USES;PRIVATELY" ${ARGN})
    list(TRANSFORM arg_FOLDERS APPEND /*.cpp)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${arg_FOLDERS})
    foreach(excepted IN LISTS arg_EXCEPT)
        list(FILTER sources EXCLUDE REGEX "^${excepted}")
    endforeach()
    target_sources(${target} PRIVATE ${sources})
    target_link_libraries(${target} PUBLIC Qt6::Core ${arg_USES} PRIVATE ${arg_PRIVATELY})
    if(NOT arg_PCH)
        set(arg_PCH core)
    endif()
    get_target_property(precompiled ks_pch_${arg_PCH} LINK_LIBRARIES)
    target_link_libraries(${target} PRIVATE ${precompiled})
    target_precompile_headers(${target} REUSE_FROM ks_pch_${arg_PCH})
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
endfunction()

function(ks_library target)
    cmake_parse_arguments(arg SHARED "" "" ${ARGN})
    if(arg_SHARED)
        add_library(${target} SHARED)
    else()
        add_library(${target} STATIC)
    endif()
    ks_fill_target(${target} ${arg_UNPARSED_ARGUMENTS})
endfunction()

function(ks_executable target)
    add_executable(${target})
    ks_fill_target(${target} ${ARGN})
endfunction()
