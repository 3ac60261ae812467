# Quality checks of the content tools and of the audio they build (label
# "content"). The vocabulary test reads the built assets, so run it after the
# content_audio target has been built.

find_package(Python3 3.9 COMPONENTS Interpreter REQUIRED)
find_program(CONTENT_FFMPEG ffmpeg REQUIRED)

set(content_tests_dir "${CMAKE_CURRENT_LIST_DIR}")
get_filename_component(content_tools_dir "${CMAKE_CURRENT_LIST_DIR}/../../tools/audio" ABSOLUTE)
get_filename_component(content_letters "${CMAKE_CURRENT_LIST_DIR}/../../content/data/letters.json" ABSOLUTE)

add_test(NAME content.trim
         COMMAND "${Python3_EXECUTABLE}" "${content_tests_dir}/test_trim.py"
                 --tools-dir "${content_tools_dir}"
         WORKING_DIRECTORY "${content_tests_dir}")

add_test(NAME content.letters_table
         COMMAND "${Python3_EXECUTABLE}" "${content_tests_dir}/test_letters_table.py"
                 --tools-dir "${content_tools_dir}" --letters "${content_letters}"
                 --emoji-font "${CONTENT_EMOJI_FONT}"
         WORKING_DIRECTORY "${content_tests_dir}")

add_test(NAME content.composer
         COMMAND "${Python3_EXECUTABLE}" "${content_tests_dir}/test_composer.py"
                 --tools-dir "${content_tools_dir}"
         WORKING_DIRECTORY "${content_tests_dir}")

add_test(NAME content.cache
         COMMAND "${Python3_EXECUTABLE}" "${content_tests_dir}/test_cache.py"
                 --tools-dir "${content_tools_dir}"
         WORKING_DIRECTORY "${content_tests_dir}")

add_test(NAME content.vocabulary
         COMMAND "${Python3_EXECUTABLE}" "${content_tests_dir}/test_vocabulary.py"
                 --audio-dir "${CMAKE_BINARY_DIR}/assets/audio" --letters "${content_letters}"
                 --ffmpeg "${CONTENT_FFMPEG}"
         WORKING_DIRECTORY "${content_tests_dir}")

set_tests_properties(content.trim content.letters_table content.composer content.cache content.vocabulary
                     PROPERTIES LABELS content ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)

find_program(CONTENT_FFPROBE ffprobe REQUIRED)
add_test(NAME content.splash_video
         COMMAND "${Python3_EXECUTABLE}" "${content_tests_dir}/test_splash.py"
                 --video "${CMAKE_BINARY_DIR}/assets/StreamingAssets/SplashScreenVideo.mp4"
                 --ffmpeg "${CONTENT_FFMPEG}" --ffprobe "${CONTENT_FFPROBE}"
                 --game "$<TARGET_FILE:alphabet-game>"
         WORKING_DIRECTORY "${content_tests_dir}")
set_tests_properties(content.splash_video PROPERTIES LABELS content
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
