# Run by "cmake --install" (VITRINE_SOURCES and VITRINE_DOCUMENTS set by
# CMakeLists.txt): copies README.md and docs/themes.md into the installed
# documents' folder, each link to a document that is not installed (the
# packaging, development and performance guides) turned into its text.
foreach(document README.md docs/themes.md)
  file(READ "${VITRINE_SOURCES}/${document}" texte)
  string(REGEX REPLACE "\\[([^]]*)\\]\\(((docs/)?(devices|development|performance)\\.md)(#[^)]*)?\\)"
         "\\1" texte "${texte}")
  message(STATUS "Installing: ${VITRINE_DOCUMENTS}/${document}")
  file(WRITE "${VITRINE_DOCUMENTS}/${document}" "${texte}")
endforeach()
