# Copies the fonts the game draws with into OUT: Andika (Debian's
# fonts-sil-andika) and the colour emoji (fonts-noto-color-emoji), cut down to
# the emoji the game shows: EMOJI_SUBSET, a smaller font made from it
# (emoji_subset.py), or the whole font when none is given.
foreach(face Regular Bold Italic BoldItalic)
  set(file /usr/share/fonts/truetype/andika/Andika-${face}.ttf)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: install the Debian package fonts-sil-andika")
  endif()
  file(COPY ${file} DESTINATION ${OUT})
endforeach()
if(EMOJI_SUBSET)
  if(NOT EXISTS ${EMOJI_SUBSET})
    message(FATAL_ERROR "The emoji subset ${EMOJI_SUBSET} was not made")
  endif()
  file(COPY_FILE ${EMOJI_SUBSET} ${OUT}/NotoColorEmoji.ttf)
else()
  set(file /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: install the Debian package fonts-noto-color-emoji")
  endif()
  file(COPY ${file} DESTINATION ${OUT})
endif()
