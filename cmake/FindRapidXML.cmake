# RapidXML, which reads the project files of MPLAB X, is one header that Debian installs for
# the build machine (librapidxml-dev). A cross-build sees the same header through a folder
# that holds nothing else: the cross-compiler must not find the build machine's C library
# headers beside it.
find_path(RapidXML_INCLUDE_DIR rapidxml/rapidxml.hpp NO_CMAKE_FIND_ROOT_PATH)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RapidXML REQUIRED_VARS RapidXML_INCLUDE_DIR)

if(RapidXML_FOUND AND NOT TARGET RapidXML::RapidXML)
  set(plindo_rapidxml_headers ${RapidXML_INCLUDE_DIR})
  if(CMAKE_CROSSCOMPILING)
    set(plindo_rapidxml_headers ${CMAKE_BINARY_DIR}/host-headers)
    if(NOT EXISTS ${plindo_rapidxml_headers}/rapidxml)
      file(MAKE_DIRECTORY ${plindo_rapidxml_headers})
      file(CREATE_LINK ${RapidXML_INCLUDE_DIR}/rapidxml ${plindo_rapidxml_headers}/rapidxml
           SYMBOLIC)
    endif()
  endif()
  add_library(RapidXML::RapidXML INTERFACE IMPORTED)
  set_target_properties(RapidXML::RapidXML PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${plindo_rapidxml_headers})
endif()
