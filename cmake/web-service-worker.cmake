# Writes the page's service worker: the list of the files it keeps and a
# version made of their contents, so that every build that changes a file
# has a worker of its own and replaces the cache of the one before.
#
#   cmake -DPAGE=... -DFILES=a,b,c -DTEMPLATE=....js.in -DOUTPUT=....js -P web-service-worker.cmake
cmake_minimum_required(VERSION 3.21)
string(REPLACE "," ";" files "${FILES}")
set(digests "")
set(names "")
foreach(name IN LISTS files)
  file(SHA256 "${PAGE}/${name}" digest)
  string(APPEND digests "${name} ${digest}\n")
  if(names)
    string(APPEND names ", ")
  endif()
  string(APPEND names "'${name}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 ZANDRIX_PAGE_VERSION)
set(ZANDRIX_PAGE_FILES "[${names}]")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
