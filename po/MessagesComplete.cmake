# Every message the engine and tessivane-shred mark has a translation in
# each language, none of them fuzzy: the marked messages, extracted afresh,
# are merged into a copy of each language's file, and msgfmt counts.
#   cmake -DXGETTEXT=... -DMSGMERGE=... -DMSGFMT=... -DSOURCE=<source tree> -DWORK=<scratch folder>
#         -P MessagesComplete.cmake
file(MAKE_DIRECTORY ${WORK})
set(POT ${WORK}/tessivane.pot)
execute_process(COMMAND ${CMAKE_COMMAND} -DXGETTEXT=${XGETTEXT} -DSOURCE=${SOURCE} -DPOT=${POT}
                        -P ${CMAKE_CURRENT_LIST_DIR}/Extract.cmake
                RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the messages could not be extracted")
endif()
file(GLOB translations ${SOURCE}/po/*.po)
if(NOT translations)
  message(FATAL_ERROR "no translations under ${SOURCE}/po")
endif()
foreach(po ${translations})
  get_filename_component(name ${po} NAME)
  set(merged ${WORK}/${name})
  execute_process(COMMAND ${MSGMERGE} --quiet --no-fuzzy-matching -o ${merged} ${po} ${POT}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "msgmerge failed on ${name}")
  endif()
  execute_process(COMMAND ${MSGFMT} --check --statistics -o /dev/null ${merged}
                  RESULT_VARIABLE status ERROR_VARIABLE statistics)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: msgfmt --check failed:\n${statistics}")
  endif()
  if(statistics MATCHES "fuzzy|untranslated")
    message(FATAL_ERROR "${name}: not every message is translated (${statistics}); the merged file is ${merged}")
  endif()
  message(STATUS "${name}: ${statistics}")
endforeach()
