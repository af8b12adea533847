# Writes SITE_DIR/sw.js from TEMPLATE: the list of the site's files and a
# version that changes whenever any of them does.
#   cmake -DSITE_DIR=... -DTEMPLATE=... -P stamp_service_worker.cmake
file(GLOB site_files RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
list(REMOVE_ITEM site_files sw.js .copied)
list(SORT site_files)
set(digests "")
set(SITE_FILES "\"./\"")
foreach(name ${site_files})
  file(SHA256 ${SITE_DIR}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  string(APPEND SITE_FILES ", \"${name}\"")
endforeach()
string(SHA256 SITE_VERSION "${digests}")
string(SUBSTRING ${SITE_VERSION} 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${SITE_DIR}/sw.js @ONLY)
