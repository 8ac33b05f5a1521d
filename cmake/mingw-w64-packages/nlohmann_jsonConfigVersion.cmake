# The version of Debian's package answers for the headers taken from it.
include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake OPTIONAL
        RESULT_VARIABLE plindo_found_version)
if(NOT plindo_found_version)
  set(PACKAGE_VERSION_UNSUITABLE TRUE)
endif()
