# The operator's and the publisher's addresses are build settings whose default is the demo
# site on loopback, at the demo ports. A default that CMake caches would stay on the old port
# when the build tree is configured again with other demo ports, and the client would open a
# port where no demo site runs; so the value the cache holds is moved along with the port for
# as long as it is the demo site's address. An address someone chose is never touched.

# Defines the cache setting `name` (an address) whose default follows the port setting `port`.
function(orvenhal_address_setting name port help)
  set(demo "http://127.0.0.1:${${port}}")
  set(previous "_${name}_DEMO_DEFAULT")
  if(DEFINED CACHE{${name}})
    set(value "$CACHE{${name}}")
    get_property(described CACHE ${name} PROPERTY HELPSTRING)
    if(DEFINED CACHE{${previous}})
      string(COMPARE EQUAL "${value}" "$CACHE{${previous}}" follows)
    elseif(described STREQUAL help)
      # A tree configured before the default was remembered: its default was the demo site's
      # address at some port (a value given with -D has CMake's help text instead).
      string(REGEX MATCH "^http://127\\.0\\.0\\.1:[0-9]+$" follows "${value}")
    else()
      set(follows OFF)
    endif()
    if(follows AND NOT value STREQUAL demo)
      message(STATUS "${name} follows ${port} to ${demo}")
      set(${name} "${demo}" CACHE STRING "${help}" FORCE)
    endif()
  else()
    set(${name} "${demo}" CACHE STRING "${help}")
  endif()
  set(${previous} "${demo}" CACHE INTERNAL "the demo site's address that ${name} defaulted to")
endfunction()
