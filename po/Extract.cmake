# Extracts the marked messages of the engine and the front end into a
# template: _() and N_() mark a text, ngettext's pair a count's forms.
#   cmake -DXGETTEXT=... -DSOURCE=<source tree> -DPOT=<template> -P Extract.cmake
file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/app/shred/*.cpp ${SOURCE}/app/shred/*.h
     ${SOURCE}/app/cli/*.cpp ${SOURCE}/app/cli/*.h)
list(SORT sources)
execute_process(
  COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword=_ --keyword=N_ --keyword=P_:1,2 --keyword=TESSIVANE_MESSAGE --keyword=counted:2,3
          --add-comments=TRANSLATORS: --package-name=tessivane --msgid-bugs-address=
          --add-location=file --output=${POT} ${sources}
  WORKING_DIRECTORY ${SOURCE}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
