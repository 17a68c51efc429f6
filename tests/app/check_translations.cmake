# Runs lupdate on the sources into a copy of the translation file and fails
# when the copy differs from the file: a text was added, changed or removed
# in the sources without the translation file following.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
get_filename_component(name "${TS_FILE}" NAME)
set(copy "${WORK_DIR}/${name}")
file(COPY_FILE "${TS_FILE}" "${copy}")
file(WRITE "${WORK_DIR}/sources.lst" "")
foreach(source IN LISTS SOURCES)
  file(APPEND "${WORK_DIR}/sources.lst" "${source}\n")
endforeach()
execute_process(
  COMMAND "${LUPDATE}" ${OPTIONS} -I "${INCLUDE_DIR}" "@${WORK_DIR}/sources.lst" -ts "${copy}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
file(READ "${TS_FILE}" original)
file(READ "${copy}" updated)
if(NOT original STREQUAL updated)
  execute_process(COMMAND diff -u "${TS_FILE}" "${copy}" OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "${TS_FILE} does not match the sources; run the update_translations target "
                      "and translate what is new:\n${difference}")
endif()
string(FIND "${updated}" "type=\"unfinished\"" unfinished)
if(NOT unfinished EQUAL -1)
  message(FATAL_ERROR "${TS_FILE} has unfinished translations")
endif()
