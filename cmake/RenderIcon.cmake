# Run at build time: twinform (PROGRAM) draws the icon's scene (CONTENT) into PICTURE on SDL's offscreen driver,
# which needs no display. The game's output goes to a log beside the picture, shown only when it fails.
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
# The sanitizers' leak report would count mesa's own allocations.
set(ENV{ASAN_OPTIONS} detect_leaks=0)
execute_process(COMMAND ${PROGRAM} --content-dir ${CONTENT} --data-dir ${CONTENT}/data --window 512x512 --frames 2
                        --screenshot ${PICTURE}
                OUTPUT_FILE ${PICTURE}.log ERROR_FILE ${PICTURE}.log RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${PICTURE})
  file(READ ${PICTURE}.log log)
  message(FATAL_ERROR "twinform could not draw the icon (${rc}):\n${log}")
endif()
