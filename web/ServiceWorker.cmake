# Writes the service worker (SITE/service-worker.js) from its template
# (TEMPLATE): every file of the site in its list, and a version made from
# their contents, so that a new build replaces the cached game.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files service-worker.js)
list(SORT files)
set(list "'./'")
set(hashes "")
foreach(f ${files})
  string(APPEND list ", './${f}'")
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${f}:${h}\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 WEB_VERSION)
set(WEB_FILES "${list}")
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
