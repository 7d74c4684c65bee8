# Run by "cmake --install" (VITRINE_SOURCES and VITRINE_DOCUMENTS set by
# CMakeLists.txt): copies README.md and docs/themes.md into the installed
# documents' folder, each link to a document that is not installed (the
# packaging, development and performance guides) turned into its text, and
# without VITRINE_DOC_PICTURES each picture into its caption and the file it
# is in the sources.
foreach(document README.md docs/themes.md)
  file(READ "${VITRINE_SOURCES}/${document}" texte)
  string(REGEX REPLACE "\\[([^]]*)\\]\\(((docs/)?(devices|development|performance)\\.md)(#[^)]*)?\\)"
         "\\1" texte "${texte}")
  if(NOT VITRINE_DOC_PICTURES)
    string(REGEX REPLACE "!\\[([^]]*)\\]\\((docs/)?images/([^)]*)\\)"
           "(picture left out of this archive: \\1, docs/images/\\3 in the sources)" texte "${texte}")
  endif()
  message(STATUS "Installing: ${VITRINE_DOCUMENTS}/${document}")
  file(WRITE "${VITRINE_DOCUMENTS}/${document}" "${texte}")
endforeach()
