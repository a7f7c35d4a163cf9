# Copies every file of SRC into DST unless DST already has it: the player's
# changes (records, sound setting, tournament state) survive every rebuild.
file(GLOB files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${files})
  if(NOT EXISTS ${DST}/${f})
    file(COPY ${SRC}/${f} DESTINATION ${DST})
  endif()
endforeach()
