# Debian packages its JSON library, which is header-only, for the build machine alone. The
# headers serve Windows as well, seen through a folder that holds nothing else: the
# cross-compiler must not find the build machine's C library headers beside them.
set(plindo_host_headers ${CMAKE_BINARY_DIR}/host-headers)
if(NOT EXISTS ${plindo_host_headers}/nlohmann)
  file(MAKE_DIRECTORY ${plindo_host_headers})
  file(CREATE_LINK /usr/include/nlohmann ${plindo_host_headers}/nlohmann SYMBOLIC)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${plindo_host_headers})
endif()
