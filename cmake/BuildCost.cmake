# What keeps a full build of the tree cheap; included at the end of the top-level CMakeLists.txt,
# once every folder has added its targets.
#
# - With ZK_PCH the Qt headers of the window are parsed once per build tree, not once per file:
#   zk_ui precompiles the QCustomPlot, Qt Widgets and Qt Print Support headers, and every program
#   that links zk_ui (the window's tests, the program, the window benchmarks) reuses them. GCC
#   takes a precompiled header only where the macros it was made with are defined the same way,
#   so only targets that link zk_ui itself share it, and it holds no Qt Test header (Qt Test
#   defines a different QT_TESTCASE_BUILDDIR in every folder). Off by default: ccache finds no
#   object of another checkout when every checkout has its own precompiled header, and a build
#   without it shows a missing #include.
# - The benchmarks are no test and no part of the program: `all` leaves them out; the target
#   `benchmarks` builds them all, or build one by name.
# - A fuzzing tree (ZK_FUZZ) builds the fuzz targets and what they link, nothing else.
# - With ZK_UNITY every library compiles its sources in batches (one Qt header parse per batch
#   instead of one per file). A file-local helper in a library must then have a name no other
#   file of that library uses. The test programs stay one file per compiler run: their files are
#   small and each may keep its own helpers.

# Every target that the folder `dir` and its sub-folders define, in `out`.
function(zk_targets_below out dir)
    get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
        zk_targets_below(below ${sub})
        list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

zk_targets_below(zk_every_target ${PROJECT_SOURCE_DIR})

# ccache caches files compiled with a precompiled header only when it may ignore the header's
# defines and the fresh time stamps of the header (and GCC passes the header on with -E).
function(zk_cache_with_precompiled_header target)
    if(NOT CCACHE_PROGRAM)
        return()
    endif()
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
endfunction()

if(ZK_PCH AND TARGET zk_ui)
    target_precompile_headers(zk_ui PRIVATE <qcustomplot.h> <QtWidgets/QtWidgets>
        <QtPrintSupport/QtPrintSupport>)
    zk_cache_with_precompiled_header(zk_ui)
    foreach(target ${zk_every_target})
        get_target_property(type ${target} TYPE)
        get_target_property(links ${target} LINK_LIBRARIES)
        if(type STREQUAL "EXECUTABLE" AND "zk_ui" IN_LIST links)
            target_precompile_headers(${target} REUSE_FROM zk_ui)
            zk_cache_with_precompiled_header(${target})
            # A test's moc file is mostly empty (the test includes its own .moc): loading the
            # header would cost more than it saves.
            get_target_property(binary_dir ${target} BINARY_DIR)
            set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endif()

if(ZK_UNITY)
    foreach(target ${zk_every_target})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
            set_property(TARGET ${target} PROPERTY UNITY_BUILD ON)
        endif()
    endforeach()
endif()

set(zk_benchmarks)
foreach(target ${zk_every_target})
    get_target_property(folder ${target} SOURCE_DIR)
    if(folder MATCHES "^${PROJECT_SOURCE_DIR}/bench/")
        set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL TRUE)
        list(APPEND zk_benchmarks ${target})
    endif()
endforeach()
if(zk_benchmarks)
    add_custom_target(benchmarks DEPENDS ${zk_benchmarks})
endif()

if(ZK_FUZZ)
    foreach(target ${zk_every_target})
        get_target_property(type ${target} TYPE)
        get_target_property(folder ${target} SOURCE_DIR)
        if(NOT folder MATCHES "^${PROJECT_SOURCE_DIR}/fuzz/"
           AND NOT type STREQUAL "INTERFACE_LIBRARY")
            set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL TRUE)
        endif()
    endforeach()
endif()
