# Run with a person's own rights (./setup.sh run by root for that person): what root's install put into STAGE goes
# into the person's program folder FOLDER as an install puts it there, and the catalogue as an install treats it.
# The system's rules keep every step inside what the person may change.
file(GLOB _entries LIST_DIRECTORIES true RELATIVE "${STAGE}" "${STAGE}/*")
foreach(_entry IN LISTS _entries)
  if(NOT _entry STREQUAL "Velloran.vlb" AND NOT _entry MATCHES "\\.empty\\.vlb$")
    file(INSTALL "${STAGE}/${_entry}" DESTINATION "${FOLDER}" USE_SOURCE_PERMISSIONS)
  endif()
endforeach()
file(GLOB _catalogue "${STAGE}/*.empty.vlb")
set(_folder "${FOLDER}")
include("${CMAKE_CURRENT_LIST_DIR}/InstallCatalogue.cmake")
