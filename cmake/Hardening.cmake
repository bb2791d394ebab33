# Debian's hardening flags for the program as it is packaged and shipped: `dpkg-buildflags` with
# hardening=+all gives fortified functions (_FORTIFY_SOURCE), the stack protector, stack-clash
# protection, format-security as an error, PIE, RELRO and bind-now.
# On by default for an optimised build (RelWithDebInfo, Release) when dpkg-buildflags is there;
# off for the sanitizer and fuzzing trees, which keep their own instrumentation, and for Debug
# (fortification needs the optimiser). Only the hardening flags are taken: the optimisation
# level, the debug information and the path maps stay the build type's own, so checkouts in
# different folders still share compiled objects through ccache.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
set(zk_harden_default OFF)
if(DPKG_BUILDFLAGS AND NOT ZK_SANITIZE AND NOT ZK_FUZZ
   AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$")
    set(zk_harden_default ON)
endif()
option(ZK_HARDEN "Build with Debian's hardening flags from dpkg-buildflags" ${zk_harden_default})

if(ZK_HARDEN)
    if(NOT DPKG_BUILDFLAGS)
        message(FATAL_ERROR "ZK_HARDEN needs dpkg-buildflags (package dpkg-dev)")
    endif()
    set(zk_hardening_compile_flags)
    set(zk_hardening_link_flags)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^(-g[0-9]*|-O[0-9sgz]?|-f(file|debug|macro)-prefix-map=.*)$")
        if(kind STREQUAL "LDFLAGS")
            list(APPEND zk_hardening_link_flags ${flags})
        else()
            list(APPEND zk_hardening_compile_flags ${flags})
        endif()
    endforeach()
    # Debian 12's dpkg-buildflags has no stack-clash feature yet (later releases add it to
    # hardening=+all); its compiler has the flag.
    if(NOT "-fstack-clash-protection" IN_LIST zk_hardening_compile_flags)
        list(APPEND zk_hardening_compile_flags -fstack-clash-protection)
    endif()
    add_compile_options(${zk_hardening_compile_flags})
    add_link_options(${zk_hardening_link_flags})
    message(STATUS "Hardening: ${zk_hardening_compile_flags} ${zk_hardening_link_flags}")
endif()
