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

# The bots play the whole alphabet from the main screen, and one letter with
# a screenshot at 1280x720.
add_test(NAME e2e.alphabet
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/alphabet_test.sh $<TARGET_FILE:alphabet-game> alphabet)
add_test(NAME e2e.letter_screenshot
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/alphabet_test.sh $<TARGET_FILE:alphabet-game> letter)
set_tests_properties(e2e.alphabet e2e.letter_screenshot PROPERTIES LABELS e2e
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# The monkey on every screen and in every mini-game, then the bot wins. The
# menu screens are opened by scripted taps (as in the README's screenshot
# commands); a slot of several games is pinned to one by the seed, which
# picks the variant (a new game in a slot may need new seeds: the test
# names the game it expected).
set(monkey_cases
    "main|-|--autoplay A --monkey 120@4"
    "selection|-|--autoplay A --tap 640,440@4.5 --monkey 120@7"
    "settings|-|--autoplay A --tap 1190,90@4.5 --monkey 120@5.5"
    "gate|-|--autoplay A --tap 1190,90@4.5 --tap 540,603@5.5 --monkey 120@6.5"
    "egg|egg tapping|--game UpperTappingGame_0"
    "balls|pop the balls|--game UpperTappingGame_1"
    "tracing|letter tracing|--game TracingGame_0"
    "jigsaw|jigsaw car|--game UpperObjectGame_0 --seed 5"
    "robot|charge the robot|--game UpperObjectGame_0 --seed 1"
    "tangram|tangram letter|--game UpperObjectGame_0 --seed 3"
    "boat|boat pictures|--game UpperObjectGame_0 --seed 4"
    "seesaw|see-saw sorting|--game SortingGame_0 --seed 5"
    "upperlower|upper and lower sorting|--game SortingGame_0 --seed 1"
    "rope|rope letters|--game SortingGame_0 --seed 4"
    # The monkey sorts every capital first: the bot's wrong move uses a small letter.
    "rope_capitals_gone|rope letters|--seed 24 --start-letter R --game SortingGame_0 --autoplay R --monkey 60@5")
foreach(case IN LISTS monkey_cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 expected)
    list(GET fields 2 argtext)
    if(argtext MATCHES "^--game")  # a mini-game on its game screen, letter A
        string(APPEND argtext " --start-letter A --autoplay A --monkey 120@3")
    endif()
    separate_arguments(args UNIX_COMMAND "${argtext}")
    add_test(NAME e2e.monkey.${name}
             COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/monkey_test.sh $<TARGET_FILE:alphabet-game>
                     "${expected}" ${args})
    set_tests_properties(e2e.monkey.${name} PROPERTIES LABELS "e2e;monkey"
                         ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endforeach()

# The colouring scene painted through scripted drags and saved.
add_test(NAME e2e.colouring
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/colouring_test.sh $<TARGET_FILE:alphabet-game>)
set_tests_properties(e2e.colouring PROPERTIES LABELS e2e
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# A read-only data folder and a damaged preferences file: the game plays on
# and reports each once.
add_test(NAME e2e.faults
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/faults_test.sh $<TARGET_FILE:alphabet-game>)
set_tests_properties(e2e.faults PROPERTIES LABELS e2e
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# Against a local promotion server serving hostile inputs (huge pictures,
# 9,000 entries, a link with a line break, a download cut off): bounded
# memory, one error line per refused input, nothing left staged.
add_test(NAME e2e.hostile_promo
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/hostile_test.sh $<TARGET_FILE:alphabet-game>
                 ${CMAKE_SOURCE_DIR}/tools/promo-server/promo-server)
set_tests_properties(e2e.hostile_promo PROPERTIES LABELS e2e
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# Progress across runs: the bots play A to C, a fresh start's selection
# screen shows their stars; with a daily limit of 15 minutes the whole
# alphabet stops at the break screen after the game in progress.
add_test(NAME e2e.progress
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/progress_test.sh $<TARGET_FILE:alphabet-game>)
set_tests_properties(e2e.progress PROPERTIES LABELS e2e
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
