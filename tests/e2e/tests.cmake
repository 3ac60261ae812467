# End-to-end runs of the game binary.
add_test(NAME e2e.command_line
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/cli_test.sh $<TARGET_FILE:alphabet-game>)
set_tests_properties(e2e.command_line PROPERTIES LABELS e2e
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# Installing into a temporary prefix and running the installed game from an
# unrelated folder; the menu entry and the metainfo pass their validators.
add_test(NAME e2e.install
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(e2e.install PROPERTIES LABELS e2e
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# The bots play letter A through the real input path, headless.
add_test(NAME e2e.autoplay
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/autoplay_test.sh $<TARGET_FILE:alphabet-game>)
set_tests_properties(e2e.autoplay PROPERTIES LABELS e2e
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# The colouring scene painted through scripted drags and saved.
add_test(NAME e2e.colouring
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/colouring_test.sh $<TARGET_FILE:alphabet-game>)
set_tests_properties(e2e.colouring PROPERTIES LABELS e2e
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
