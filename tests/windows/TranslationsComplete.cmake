# Every text the code marks for translation has a translation in each
# language: lupdate, run over the sources into a copy of a language's file,
# finds no text without one.
#   cmake -DLUPDATE=... -DSOURCE=<source tree> -DWORK=<scratch folder> -P TranslationsComplete.cmake
file(GLOB translations ${SOURCE}/app/translations/tessivane_*.ts)
if(NOT translations)
  message(FATAL_ERROR "no translations under ${SOURCE}/app/translations")
endif()
file(MAKE_DIRECTORY ${WORK})
foreach(source ${translations})
  get_filename_component(name ${source} NAME)
  set(copy ${WORK}/${name})
  configure_file(${source} ${copy} COPYONLY)
  execute_process(
    COMMAND ${LUPDATE} -silent -I ${SOURCE} -no-obsolete -locations none
            ${SOURCE}/app/windows ${SOURCE}/app/controls ${SOURCE}/app/model -ts ${copy}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}")
  endif()
  file(READ ${copy} text)
  string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\"" missing "${text}")
  list(LENGTH missing count)
  if(count GREATER 0)
    string(REPLACE ";" "\n" missing "${missing}")
    message(FATAL_ERROR "${name}: ${count} text(s) without a translation (lupdate's view in ${copy}):\n${missing}")
  endif()
  message(STATUS "${name}: every text of the code is translated")
endforeach()
