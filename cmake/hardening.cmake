# Debian's hardening flags, as dpkg-buildflags gives them to every package Debian builds with
# hardening=+all: fortified libc calls, a strong stack protector, format-string checks, and a
# read-only relocation table bound at start-up (-z relro -z now). Position-independent
# executables are the compiler's default on Debian, so they need no flag.
#
# Only the hardening part is taken: the optimisation and debug flags stay the build type's, and
# the reproducibility flags (which name the source folder) are left to whoever builds the
# distribution's package. Off for the sanitizer and fuzzing builds, whose run-time checks the
# fortified calls would get in the way of, and by default where dpkg-buildflags is missing.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(ORVENHAL_SANITIZE OR ORVENHAL_TSAN OR ORVENHAL_FUZZ OR NOT DPKG_BUILDFLAGS)
  set(ORVENHAL_HARDENING_DEFAULT OFF)
else()
  set(ORVENHAL_HARDENING_DEFAULT ON)
endif()
option(ORVENHAL_HARDENING "Build with Debian's hardening flags (dpkg-buildflags, hardening=+all)"
       ${ORVENHAL_HARDENING_DEFAULT})
if(NOT ORVENHAL_HARDENING AND NOT DPKG_BUILDFLAGS)
  message(STATUS "Built without Debian's hardening flags: no dpkg-buildflags (dpkg-dev)")
endif()

if(ORVENHAL_HARDENING)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "ORVENHAL_HARDENING needs dpkg-buildflags (Debian's dpkg-dev); install "
                        "it or configure with -DORVENHAL_HARDENING=OFF")
  endif()
  foreach(flags CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
              "DEB_${flags}_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${flags}
      OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dpkg-buildflags --get ${flags} failed")
    endif()
    separate_arguments(ORVENHAL_HARDENING_${flags} UNIX_COMMAND "${value}")
  endforeach()
  # glibc fortifies only optimised code and warns (an error here) without optimisation.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${ORVENHAL_HARDENING_CPPFLAGS}>"
                      ${ORVENHAL_HARDENING_CXXFLAGS})
  add_link_options(${ORVENHAL_HARDENING_LDFLAGS})
endif()
